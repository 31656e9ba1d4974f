/*
 * Turns pointer samples into hover, press, click and drag events on the game objects under the
 * pointer. Each frame OnFrameStart pulls samples from the source and routes them to Down, Move or
 * Up; the scripted calls enter those same routines directly. They hit-test with RaycastTop, pick a
 * receiver by walking up the parents, and call its handlers through Execute. What a pointer
 * remembers between calls sits in its entry in pointers_, as Ref handles because a handler may
 * destroy objects. Load must run after those handles change, since handlers read the plain
 * pointers it copies into the event data.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/PointerInput.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiTree.hpp"

namespace engine::ui {

namespace {

template <typename I>
bool HasHandler(const GameObject& go) {
    // A disabled handler does not count, so the event passes on to the nearest parent with an
    // enabled one.
    for (const auto& c : go.components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// The receiver of an event: the hit object or the nearest parent with a handler for it.
template <typename I>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* go = from; go;) {
        if (HasHandler<I>(*go)) return go;
        Transform* parent = go->transform().parent();
        go = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

// Calls fn on every enabled handler of the object; returns whether there was one.
template <typename I, typename Fn>
bool Execute(GameObject* go, const char* what, Fn fn) {
    if (!go) return false;
    const Ref<GameObject> self(go);
    // The targets are collected as handles before the first call, because a handler may add or
    // remove components and so upset a loop over components().
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (auto& ref : targets) {
        Component* c = ref.get();
        // Checked again right before the call: an earlier handler in this loop may have destroyed
        // or disabled this one.
        if (!c || !c->isActiveAndEnabled()) continue;
        any = true;
        // An exception is logged and swallowed here, so the remaining handlers still run and the
        // caller can finish updating the pointer's state.
        try {
            fn(*dynamic_cast<I*>(c));
        } catch (const std::exception& ex) {
            // The handler may have destroyed its object: name it only if it is still there.
            GameObject* alive = self.get();
            LogError("{} on '{}' failed: {}", what, alive ? alive->name : "(destroyed)", ex.what());
        }
    }
    return any;
}

bool IsHit(const Graphic& g, Vector2 p, const UiVisit& v) {
    return g.enabled() && g.raycastTarget && g.Raycast(p, v);
}

}  // namespace

EventSystem::EventSystem() {
    order = 100;  // after the input module has read this frame's events
    source_ = InputPointerSource();
    current = this;
}

EventSystem::~EventSystem() {
    // A newer system may have taken over as current; destroying an older one must not clear it.
    if (current == this) current = nullptr;
}

// ---- hits ----

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) const {
    std::vector<RaycastResult> hits;
    VisitCanvases([&](const UiVisit& v) {
        if (!v.blocksRaycasts) return;
        for (const auto& c : v.object->components())
            if (auto* g = AsGraphic(c.get()); g && IsHit(*g, p, v))
                hits.push_back({v.object, g, v.canvas});
    });
    std::reverse(hits.begin(), hits.end());  // drawn last is on top
    return hits;
}

GameObject* EventSystem::RaycastTop(Vector2 p) const {
    // Canvases are visited in drawing order, so each later hit overwrites the earlier one and the
    // last is on top. This matches the first entry of RaycastAll without building the list.
    GameObject* top = nullptr;
    VisitCanvases([&](const UiVisit& v) {
        if (!v.blocksRaycasts) return;
        for (const auto& c : v.object->components())
            if (auto* g = AsGraphic(c.get()); g && IsHit(*g, p, v)) top = v.object;
    });
    return top;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [id, ptr] : pointers_) {
        if (pointerId != -2 && id != pointerId) continue;
        // Hit-tests the last recorded position afresh rather than trusting the stored enter
        // object. An id that has no entry yields false.
        if (RaycastTop(ptr.data.position)) return true;
    }
    return false;
}

const PointerEventData* EventSystem::pressedPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // The result points into the map's entry, and its contents change as further events arrive.
    return it != pointers_.end() && it->second.pressed ? &it->second.data : nullptr;
}

bool EventSystem::anyPointerPressed() const {
    for (const auto& [id, ptr] : pointers_)
        if (ptr.pressed) return true;
    return false;
}

std::vector<Vector2> EventSystem::heldPositions() const {
    std::vector<Vector2> out;
    for (const auto& [id, ptr] : pointers_)
        if (ptr.pressed) out.push_back(ptr.data.position);
    return out;
}

std::optional<Vector2> EventSystem::ScreenCenterOf(const GameObject& object) {
    if (auto r = ScreenRectOf(object)) return r->center();
    return std::nullopt;
}

// ---- pointer state machine ----

EventSystem::Pointer& EventSystem::Get(int id) {
    // Creates the entry on first use. References to it stay valid while handlers bring in other
    // pointers, because std::map does not move its nodes.
    Pointer& p = pointers_[id];
    p.data.pointerId = id;
    return p;
}

void EventSystem::Load(Pointer& p) {
    p.data.pointerEnter = p.enter.get();
    p.data.pointerPress = p.press.get();
    p.data.rawPointerPress = p.rawPress.get();
    p.data.pointerDrag = p.drag.get();
}

void EventSystem::Down(Pointer& p, Vector2 pos) {
    PointerEventData& d = p.data;
    p.pressed = true;
    d.position = d.pressPosition = pos;
    d.delta = Vector2(0.f);
    d.dragging = false;
    // Set again for each press; an OnInitializePotentialDrag handler may clear it to have the drag
    // begin at the next Move.
    d.useDragThreshold = true;
    d.eligibleForClick = true;
    // Handlers may destroy what was hit: it is read back through its handle after each.
    p.enter = p.rawPress = RaycastTop(pos);
    Hover(p, p.enter.get());
    GameObject* downHandler = FindHandler<IPointerDownHandler>(p.enter.get());
    p.press = downHandler;
    Load(p);
    Execute<IPointerDownHandler>(downHandler, "OnPointerDown",
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // When nothing up the chain handles the down, the click receiver becomes the press, so a
    // widget with just a click handler can still be clicked.
    if (p.press.unset()) p.press = FindHandler<IPointerClickHandler>(p.enter.get());
    // Searched separately from the press, so the two may differ: a button inside a draggable panel
    // gets the press while the panel gets the drag.
    p.drag = FindHandler<IDragHandler>(p.enter.get());
    Load(p);
    Execute<IInitializePotentialDragHandler>(
        p.drag.get(), "OnInitializePotentialDrag",
        [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(Pointer& p, Vector2 pos) {
    PointerEventData& d = p.data;
    // The delta must be taken before the old position is overwritten.
    d.delta = pos - d.position;
    d.position = pos;
    if (!p.pressed) return;
    p.enter = RaycastTop(pos);
    Hover(p, p.enter.get());
    // Nothing here takes drags, or the receiver was destroyed, perhaps by a hover handler just
    // now.
    if (!p.drag.get()) return;
    Load(p);
    // Distance is measured from the press point, not from the last step, so slow movement adds up.
    // With a threshold of 10 and a press at (100, 100), a move to (105, 105) is about 7.1 away and
    // waits; (106, 108) is exactly 10 and begins the drag.
    if (!d.dragging &&
        (!d.useDragThreshold || glm::length(pos - d.pressPosition) >= pixelDragThreshold)) {
        Execute<IBeginDragHandler>(p.drag.get(), "OnBeginDrag",
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    if (!d.dragging) return;
    // Later moves of the same drag come through here again with a null press, for which Execute
    // does nothing.
    if (GameObject* press = p.press.get(); press != p.drag.get()) {
        // A drag on something else cancels the press: no click at the release.
        Load(p);
        Execute<IPointerUpHandler>(press, "OnPointerUp",
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        p.press = nullptr;
        p.rawPress = nullptr;
    }
    Load(p);
    Execute<IDragHandler>(p.drag.get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(d); });
}

GameObject* EventSystem::Up(Pointer& p, Vector2 pos) {
    PointerEventData& d = p.data;
    d.delta = pos - d.position;
    d.position = pos;
    p.enter = RaycastTop(pos);
    Load(p);
    Execute<IPointerUpHandler>(p.press.get(), "OnPointerUp",
                               [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    Ref<GameObject> clicked;  // the click's handlers may destroy it
    // Read again after the up handlers, which may have destroyed it.
    GameObject* press = p.press.get();
    // The click receiver under the release point must be the very object that took the press.
    // Pressing button A and releasing over button B finds B, which differs from A, so neither is
    // clicked.
    if (press && d.eligibleForClick && FindHandler<IPointerClickHandler>(p.enter.get()) == press) {
        ++d.clickCount;
        clicked = press;
        Load(p);
        Execute<IPointerClickHandler>(press, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    // The drag ends after the up and the click, so handlers of those two still see dragging as
    // true.
    if (d.dragging) {
        Load(p);
        Execute<IEndDragHandler>(p.drag.get(), "OnEndDrag",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    // Recorded for every release, whether or not a handler took it; the immediate-mode buttons
    // test these positions until the frame ends.
    releases_.push_back({d.pressPosition, pos});
    p.pressed = false;
    d.dragging = false;
    d.eligibleForClick = false;
    p.press = p.rawPress = p.drag = nullptr;
    // Loaded once more so that the event data keeps no plain pointers to the receivers just
    // dropped.
    Load(p);
    if (d.pointerId != kMousePointer) Hover(p, nullptr);  // a lifted finger is over nothing
    return clicked.get();
}

// Compares the hit object and its parents with the objects already entered, and notifies just the
// difference. Moving from button A to button B in one panel gives the chain B, panel: A is exited,
// B is entered, and the panel, being in both, hears nothing.
void EventSystem::Hover(Pointer& p, GameObject* hit) {
    // Handles throughout: an enter or exit handler may destroy objects of either chain.
    std::vector<Ref<GameObject>> chain;
    for (GameObject* go = hit; go;) {
        chain.emplace_back(go);
        Transform* parent = go->transform().parent();
        go = parent ? &parent->gameObject() : nullptr;
    }
    auto contains = [](const std::vector<Ref<GameObject>>& list, const GameObject* go) {
        for (const Ref<GameObject>& r : list)
            if (r.get() == go) return true;
        return false;
    };
    // Exit what the pointer left, innermost first (the chain was entered outermost first);
    // keep what it is still over.
    std::vector<Ref<GameObject>> stay, leaving;
    for (const Ref<GameObject>& ref : p.hovered) {
        GameObject* go = ref.get();
        // A destroyed object drops out of the list without an exit event.
        if (!go) continue;
        (contains(chain, go) ? stay : leaving).push_back(ref);
    }
    Load(p);
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it)
        Execute<IPointerExitHandler>(it->get(), "OnPointerExit",
                                     [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    // Enter what it is newly over, outermost first.
    p.hovered = stay;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject* go = it->get();
        if (!go || contains(stay, go)) continue;
        // Listed before its handlers run, and after its parents, which keeps the outermost-first
        // order that the exit loop reverses.
        p.hovered.push_back(*it);
        Execute<IPointerEnterHandler>(go, "OnPointerEnter",
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
    }
}

// ---- scripted pointers ----

void EventSystem::PointerDown(Vector2 pos, int id) {
    Pointer& p = Get(id);
    // A second down without an up first releases the old press where it was, so its receiver is
    // not left pressed.
    if (p.pressed) Up(p, p.data.position);
    Down(p, pos);
}

void EventSystem::PointerMove(Vector2 pos, int id) {
    Move(Get(id), pos);
}

GameObject* EventSystem::PointerUp(Vector2 pos, int id) {
    Pointer& p = Get(id);
    if (!p.pressed) return nullptr;
    return Up(p, pos);
}

GameObject* EventSystem::ClickObject(GameObject& object) {
    if (!object.activeInHierarchy()) return nullptr;
    LayoutGroup::ArrangeAll();  // a scripted tap between frames sees the panel as drawn next
    auto centre = ScreenCenterOf(object);
    if (!centre) return nullptr;
    constexpr int kClickPointer = kScriptedPointer - 1;  // a drag may hold the scripted one
    PointerDown(*centre, kClickPointer);
    return PointerUp(*centre, kClickPointer);
}

// ---- the frame ----

void EventSystem::OnFrameStart() {
    // Without a source the release pass at the end is skipped as well.
    if (!source_) return;
    samples_.clear();
    source_(samples_);
    for (const PointerSample& s : samples_) {
        Pointer& p = Get(s.id);
        // A pointer that is down and has not moved matches no branch and gets no event.
        if (s.pressedThisFrame) {
            if (p.pressed) Up(p, p.data.position);
            Down(p, s.position);
        } else if (p.pressed && s.position != p.data.position) {
            Move(p, s.position);
        } else if (!p.pressed) {
            p.data.delta = s.position - p.data.position;
            p.data.position = s.position;
            if (s.id == kMousePointer) {
                p.enter = RaycastTop(s.position);  // the mouse hovers
                Hover(p, p.enter.get());
            }
        }
        // Tested after the press, so a tap that starts and ends within one frame gives both Down
        // and Up. A sample that is simply no longer held counts as released too.
        if (p.pressed && (s.releasedThisFrame || !s.held)) Up(p, s.position);
    }
    // Pointers the input no longer reports (a touch that ended) are released where they were.
    for (auto& [id, p] : pointers_) {
        // Scripted pointers, with ids at or below kScriptedPointer, are not expected in the
        // samples; without this test a scripted press would be released at the next frame.
        if (!p.pressed || id <= kScriptedPointer) continue;
        bool seen = false;
        for (const PointerSample& s : samples_) seen = seen || s.id == id;
        if (!seen) Up(p, p.data.position);
    }
}

}  // namespace engine::ui
