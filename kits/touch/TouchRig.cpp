#include "kits/touch/TouchRig.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/EventSystem.hpp"

namespace kits {

LONGSHOT_COMPONENT(TouchRig, engine::Behaviour)

void TouchRig::Reflect(engine::TypeBuilder<TouchRig>& t) {
    t.field("useMouse", &TouchRig::useMouse).field("showWidgets", &TouchRig::showWidgets);
}

void TouchRig::OnEnable() {
    active_ = this;
    Register();
}

void TouchRig::OnDisable() {
    Unregister();
    ReleaseAll();
    if (active_ == this) active_ = nullptr;
}

void TouchRig::Update() {
    if (!registeredWith_) Register();
}

void TouchRig::Register() {
    engine::InputSystem* sys = engine::InputSystem::current();
    if (!sys || sys == registeredWith_) return;
    sys->AddProvider(this);
    registeredWith_ = sys;
}

void TouchRig::Unregister() {
    // The system may already be gone when the engine shuts down.
    if (registeredWith_ && registeredWith_ == engine::InputSystem::current())
        registeredWith_->RemoveProvider(this);
    registeredWith_ = nullptr;
}

void TouchRig::ReleaseAll() {
    interfaceHeld_.clear();
    for (auto& [id, control] : captures_)
        if (control) control->Release();
    captures_.clear();
    mouseWasDown_ = false;
}

std::vector<TouchControl*> TouchRig::Controls() const {
    std::vector<TouchControl*> out;
    for (TouchControl* c : gameObject().GetComponentsInChildren<TouchControl>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

std::vector<TouchRig::Pointer> TouchRig::GatherPointers(const engine::DeviceState& devices) {
    std::vector<Pointer> out;
    for (const auto& f : devices.fingers) {
        Pointer p;
        p.id = f.touch.fingerId;
        p.position = f.touch.position;
        p.delta = f.touch.deltaPosition;
        p.began = f.touch.phase == engine::TouchPhase::Began;
        p.ended = f.touch.phase == engine::TouchPhase::Ended ||
                  f.touch.phase == engine::TouchPhase::Canceled;
        out.push_back(p);
    }
    const bool mouseDown = devices.keys.test(static_cast<size_t>(engine::KeyCode::Mouse0));
    if (useMouse && (mouseDown || mouseWasDown_)) {
        Pointer p;
        p.id = kMousePointer;
        p.position = devices.mousePosition;
        p.delta = devices.mouseDelta;
        p.began = mouseDown && !mouseWasDown_;
        p.ended = !mouseDown;
        out.push_back(p);
    }
    mouseWasDown_ = useMouse && mouseDown;
    return out;
}

void TouchRig::WriteVirtualInput(engine::InputLayer& layer) {
    if (!registeredWith_) return;
    const auto w = static_cast<float>(engine::Screen::width);
    const auto h = static_cast<float>(engine::Screen::height);
    const std::vector<TouchControl*> controls = Controls();
    for (TouchControl* c : controls) c->Layout(w, h);

    const std::vector<Pointer> pointers = GatherPointers(registeredWith_->devices());
    // Every pointer a control held during this frame, the ones lifting now included: dragging
    // a control must not also turn the view through the pointer axes.
    auto claim = [&layer](int id) {
        if (id == kMousePointer)
            layer.mouseLookSuppressed = true;
        else
            layer.claimedTouches.push_back(id);
    };
    // Fingers already held by a control: follow them, or let go when they lift or vanish.
    for (auto it = captures_.begin(); it != captures_.end();) {
        const Pointer* p = nullptr;
        for (const Pointer& q : pointers)
            if (q.id == it->first && !q.began) p = &q;
        TouchControl* c = it->second.get();
        if (!c || !c->isActiveAndEnabled() || c->pointer() != it->first) {
            it = captures_.erase(it);
            continue;
        }
        claim(it->first);
        if (p && p->delta != engine::Vector2(0.f)) c->PointerMove(p->position, p->delta);
        if (!p || p->ended) {
            c->Release();
            it = captures_.erase(it);
            continue;
        }
        ++it;
    }
    // Fingers on a control of the interface stay its own until they lift.
    std::erase_if(interfaceHeld_, [&](int id) {
        for (const Pointer& q : pointers)
            if (q.id == id && !q.began) {
                claim(id);
                return q.ended;
            }
        return true;
    });
    // New fingers go to what they land on: anything of the interface that takes touches (a
    // button, or a panel's backdrop, which covers the game while it shows) over the rig's
    // controls, then buttons over sticks over the look pad, and among equals the one drawn last
    // (on top).
    for (const Pointer& p : pointers) {
        if (!p.began || p.ended || captures_.count(p.id)) continue;
        if (const auto* ui = engine::ui::EventSystem::current; ui && ui->RaycastTop(p.position)) {
            interfaceHeld_.push_back(p.id);
            claim(p.id);
            continue;
        }
        TouchControl* best = nullptr;
        for (TouchControl* c : controls)
            if (!c->pressed() && c->Hits(p.position) &&
                (!best || c->hitPriority() >= best->hitPriority()))
                best = c;
        if (!best) continue;
        best->Press(p.id, p.position);
        captures_[p.id] = engine::Ref<TouchControl>(best);
        claim(p.id);
    }
    for (TouchControl* c : controls) c->WriteInput(layer);
}

std::vector<TouchWidget> TouchRig::Widgets() const {
    const auto w = static_cast<float>(engine::Screen::width);
    const auto h = static_cast<float>(engine::Screen::height);
    std::vector<TouchWidget> out;
    for (TouchControl* c : Controls()) {
        c->Layout(w, h);
        TouchWidget v = c->View();
        v.visible = v.visible && showWidgets;
        out.push_back(v);
    }
    return out;
}

}  // namespace kits
