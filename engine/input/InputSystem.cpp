/*
 * Turns queued events into the input state that game code reads during a frame. OnFrameStart
 * applies the queue to the device state and the injected layer, lets providers fill the virtual
 * layer, then Resolve merges the three into keys and named buttons with their press and release
 * edges. Axes are computed separately, at the first read of a frame or after the update at the
 * latest. A control may press or release only once per frame; further changes stay queued in
 * order, so short taps are not lost.
 */
#include "engine/input/InputSystem.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace engine {

namespace {

// The control an event changes, so a second change of it waits for the next frame.
struct Control {
    int kind = 0;  // 1 device key, 2 finger, 3 injected button, 4 injected key
    // Key code for kinds 1 and 4, finger id for kind 2, and 0 for kind 3, which is told apart by
    // name.
    int64_t code = 0;
    std::string name;
    // Gives the ordering that std::set needs in ApplyQueue.
    auto operator<=>(const Control&) const = default;
};
struct ControlChange {
    Control control;
    bool transition = false;  // a press or a release (a finger's move is not)
};

// Mouse and gamepad buttons become key codes, so they share kind 1 with the keyboard. Events with
// no control to track, such as mouse motion, wheel, stick axes and focus, give nullopt and are
// never held back by a control.
std::optional<ControlChange> ChangeOf(const QueuedInput& q) {
    if (const auto* e = std::get_if<InputEvent>(&q)) {
        // A repeat is no transition, but it still names its key, so it waits behind a held-back
        // change of that key.
        if (const auto* k = std::get_if<KeyEvent>(e))
            return ControlChange{{1, static_cast<int64_t>(k->key), {}}, !k->repeat};
        if (const auto* b = std::get_if<MouseButtonEvent>(e))
            return ControlChange{{1, static_cast<int64_t>(MouseKey(b->button)), {}}, true};
        if (const auto* g = std::get_if<GamepadButtonEvent>(e))
            return ControlChange{{1, static_cast<int64_t>(GamepadKey(g->button)), {}}, true};
        if (const auto* t = std::get_if<TouchEvent>(e))
            return ControlChange{{2, t->fingerId, {}}, t->action != TouchAction::Move};
        return std::nullopt;
    }
    if (const auto* b = std::get_if<InjectedButtonEvent>(&q))
        return ControlChange{{3, 0, b->name}, true};
    if (const auto* k = std::get_if<InjectedKeyEvent>(&q))
        return ControlChange{{4, static_cast<int64_t>(k->key), {}}, true};
    return std::nullopt;
}

// Injected pointer and touch actions arrive wrapped in InputEvent and therefore count as device
// events here.
bool IsInjection(const QueuedInput& q) {
    return !std::holds_alternative<InputEvent>(q);
}

// Keeps the sign, and on a tie keeps a: 0.5 against -0.5 gives 0.5.
float MaxAbs(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

}  // namespace

InputSystem::InputSystem() : bindings_(InputBindings::Defaults()) {
    order = -1000;  // before every other service: the frame's input comes first
    current_ = this;
}

InputSystem::~InputSystem() {
    // Another system may have become current since; destroying this one must not unset it.
    if (current_ == this) current_ = nullptr;
}

void InstallInput(Engine& engine) {
    // Calling it again is harmless: an engine that already has the system keeps it.
    if (!engine.GetSystem<InputSystem>()) engine.AddSystem<InputSystem>();
}

void InputSystem::Queue(QueuedInput event) {
    queue_.push_back(std::move(event));
}

void InputSystem::AddProvider(InputProvider* provider) {
    // Adding twice has no effect. The pointer is called through each frame, so the provider must
    // be removed before it is destroyed.
    if (std::find(providers_.begin(), providers_.end(), provider) == providers_.end())
        providers_.push_back(provider);
}

void InputSystem::RemoveProvider(InputProvider* provider) {
    std::erase(providers_, provider);
}

// The order matters. Old motion is dropped before new events add theirs, the virtual layer is
// emptied so that providers must restate what they hold each frame, and Resolve comes last to see
// all three sources. Raising frame_ marks the axis values as stale.
void InputSystem::OnFrameStart() {
    ++frame_;
    devices_.BeginFrame();
    ApplyQueue();
    virtual_.Clear();
    // The loop walks a copy, and the lookup skips a provider that an earlier one removed in this
    // same pass. One added during the pass is first called next frame.
    const auto providers = providers_;  // a provider may remove itself
    for (InputProvider* p : providers)
        if (std::find(providers_.begin(), providers_.end(), p) != providers_.end())
            p->WriteVirtualInput(virtual_);
    Resolve();
}

void InputSystem::OnAfterUpdate() {
    // Key axes must ease even in frames where nobody reads them; if one was read, this does
    // nothing.
    EnsureAxes();
}

// If a press and a release of R are both queued, the press is applied this frame and the release
// next frame, so the tap reads as held for one frame.
void InputSystem::ApplyQueue() {
    std::vector<QueuedInput> later;
    std::set<Control> changed, heldBack;
    bool injectionsHeldBack = false;
    for (QueuedInput& q : queue_) {
        const bool injection = IsInjection(q);
        // Once a release-all is waiting, later injections wait too; otherwise it would wipe out
        // presses queued after it. Device events carry on.
        if (injection && injectionsHeldBack) {
            later.push_back(std::move(q));
            continue;
        }
        if (std::holds_alternative<InjectedReleaseAllEvent>(q)) {
            // Letting go of everything injected waits while an injection pressed this frame.
            const bool pending = std::any_of(changed.begin(), changed.end(),
                                             [](const Control& c) { return c.kind >= 3; });
            if (pending) {
                injectionsHeldBack = true;
                later.push_back(std::move(q));
                continue;
            }
        }
        if (auto change = ChangeOf(q)) {
            // After one change of a control is held back, its later events follow it, even finger
            // moves. With Down, Move, Up, Move queued, the first two apply now and the last two
            // next frame.
            if (heldBack.count(change->control) ||
                (change->transition && changed.count(change->control))) {
                heldBack.insert(change->control);
                later.push_back(std::move(q));
                continue;
            }
            if (change->transition) changed.insert(change->control);
        }
        Apply(q);
    }
    // Held-back events now lead the queue, so they are replayed before anything queued from here
    // on.
    queue_ = std::move(later);
}

void InputSystem::Apply(const QueuedInput& q) {
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, InputEvent>) {
                // The height is read when the event is applied, not when it was queued.
                devices_.Apply(e, static_cast<float>(Screen::height));
            } else if constexpr (std::is_same_v<E, InjectedAxisEvent>) {
                if (e.clear)
                    injected_.ClearAxis(e.name);
                else
                    injected_.SetAxis(e.name, e.value);
            } else if constexpr (std::is_same_v<E, InjectedButtonEvent>) {
                injected_.SetButton(e.name, e.down);
            } else if constexpr (std::is_same_v<E, InjectedKeyEvent>) {
                // KeyCode::None stands for an unused slot in the bindings, so its bit is left
                // alone.
                if (e.key != KeyCode::None) injected_.SetKey(e.key, e.down);
            } else if constexpr (std::is_same_v<E, InjectedReleaseAllEvent>) {
                injected_.Clear();
            }
        },
        q);
}

void InputSystem::Resolve() {
    // Last frame's merged keys, kept for the edges below. Edges come from the merged state: a key
    // released on the device while an injection holds it gives no key-up.
    const auto previous = keys_;
    keys_ = devices_.keys | injected_.keys | virtual_.keys;
    for (const auto& [pad, key] : bindings_.gamepadKeys)
        if (devices_.keys.test(static_cast<size_t>(GamepadKey(pad))))
            keys_.set(static_cast<size_t>(key));
    keyDown_ = keys_ & ~previous;
    keyUp_ = previous & ~keys_;

    // Entries are kept after release, both to detect the up edge and so that a name once seen
    // stays known.
    for (auto& [name, s] : buttons_) {
        s.was = s.held;
        s.held = false;
    }
    auto state = [this](std::string_view name) -> ButtonState& {
        auto it = buttons_.find(name);
        if (it == buttons_.end()) it = buttons_.emplace(std::string(name), ButtonState{}).first;
        return it->second;
    };
    for (const ButtonBinding& b : bindings_.buttons) {
        ButtonState& s = state(b.name);
        for (KeyCode k : b.keys) s.held = s.held || Key(k);
        // The comparison is strict: at the default threshold a trigger at exactly 0.5 is not held.
        for (GamepadAxis t : b.triggers)
            if (t != GamepadAxis::Count)
                s.held =
                    s.held || devices_.gamepad[static_cast<size_t>(t)] > bindings_.triggerThreshold;
    }
    // Layers can only add a hold, never cancel one from a binding. A name without a binding gets
    // an entry here.
    for (const std::string& n : injected_.buttons) state(n).held = true;
    for (const std::string& n : virtual_.buttons) state(n).held = true;
    // Edges wait until every source has been counted, so handing a button from one source to
    // another shows no release.
    for (auto& [name, s] : buttons_) {
        s.down = s.held && !s.was;
        s.up = !s.held && s.was;
    }
}

void InputSystem::EnsureAxes() {
    // Once per frame only: a second pass would advance the key easing twice.
    if (axesFrame_ == frame_) return;
    axesFrame_ = frame_;
    // Unscaled time keeps easing and stick speed independent of the game's time scale.
    const float dt = Time::unscaledDeltaTime;
    const size_t n = bindings_.axes.size();
    // Smoothed values carry over between frames, while the results are rebuilt from zero.
    smoothed_.resize(n, 0.f);
    value_.assign(n, 0.f);
    raw_.assign(n, 0.f);
    for (size_t i = 0; i < n; ++i) {
        const AxisBinding& b = bindings_.axes[i];
        const float sign = b.invert ? -1.f : 1.f;
        float v = 0.f, raw = 0.f;
        switch (b.source) {
            case AxisSource::Keys: {
                // Opposite keys held together cancel to 0, and the axis then eases back by
                // gravity.
                const float target = ((Key(b.positive) || Key(b.altPositive)) ? 1.f : 0.f) -
                                     ((Key(b.negative) || Key(b.altNegative)) ? 1.f : 0.f);
                float& s = smoothed_[i];
                if (target != 0.f) {
                    // With s at -0.6 and the positive key now held, s restarts at 0; at
                    // sensitivity 3 and a 0.02 s frame it then reaches 0.06.
                    if (b.snap && s * target < 0.f) s = 0.f;
                    s = Mathf::MoveTowards(s, target, b.sensitivity * dt);
                } else {
                    s = Mathf::MoveTowards(s, 0.f, b.gravity * dt);
                }
                v = s;
                raw = target;
                break;
            }
            case AxisSource::MouseX:
            case AxisSource::MouseY: {
                const Vector2 d = PointerMotion();
                // No easing or clamping: 25 pixels at 0.1 give 2.5, the same for raw and smoothed
                // reads.
                v = raw = (b.source == AxisSource::MouseX ? d.x : d.y) * b.sensitivity;
                break;
            }
            case AxisSource::Wheel:
                v = raw = devices_.wheel.y * b.sensitivity;
                break;
            case AxisSource::Gamepad: {
                // Count means no axis; it would index past the end of the array, so the binding
                // reads 0.
                if (b.gamepadAxis == GamepadAxis::Count) break;
                // With a dead zone of 0.19, a stick at 0.595 becomes 0.405 / 0.81 = 0.5.
                float a = devices_.gamepad[static_cast<size_t>(b.gamepadAxis)];
                // Rescaled past the dead zone, so the stick still reaches 1.
                if (std::fabs(a) <= b.dead)
                    a = 0.f;
                else if (b.dead < 1.f)
                    a = (a - std::copysign(b.dead, a)) / (1.f - b.dead);
                // With perSecond, scale 10 and a 0.02 s frame, full deflection gives 0.2, as 2
                // mouse pixels would.
                v = raw = a * b.sensitivity * (b.perSecond ? dt : 1.f);
                break;
            }
        }
        value_[i] = v * sign;
        raw_[i] = raw * sign;
    }
}

// Suppression silences only the mouse; fingers are filtered one by one by their claims. The first
// unclaimed finger, which is the oldest, adds its motion to the mouse's and the rest are ignored.
Vector2 InputSystem::PointerMotion() const {
    Vector2 d = virtual_.mouseLookSuppressed ? Vector2(0.f) : devices_.mouseDelta;
    if (!bindings_.touchMovesPointerAxes) return d;
    for (const DeviceState::Finger& f : devices_.fingers) {
        if (virtual_.Claims(f.touch.fingerId)) continue;
        return d + f.touch.deltaPosition;
    }
    return d;
}

float InputSystem::Axis(std::string_view name, bool raw) {
    EnsureAxes();
    bool known = false;
    float v = 0.f;
    // The second bound covers bindings added after this frame's values were computed.
    for (size_t i = 0; i < bindings_.axes.size() && i < value_.size(); ++i) {
        if (bindings_.axes[i].name != name) continue;
        known = true;
        v = MaxAbs(v, raw ? raw_[i] : value_[i]);
    }
    // Layer values compete by magnitude and do not override: an injected -0.5 loses to a held
    // key's 1, and an injected 0 silences nothing. They are the same for raw and smoothed reads.
    for (const InputLayer* layer : {&injected_, &virtual_}) {
        auto it = layer->axes.find(name);
        if (it == layer->axes.end()) continue;
        known = true;
        v = MaxAbs(v, it->second);
    }
    if (!known) WarnOnce("axis", name);
    return v;
}

bool InputSystem::HasAxis(std::string_view name) const {
    for (const AxisBinding& b : bindings_.axes)
        if (b.name == name) return true;
    // A name that only a layer supplies is defined just while that layer holds it.
    return injected_.axes.count(name) || virtual_.axes.count(name);
}

const InputSystem::ButtonState* InputSystem::FindButton(std::string_view name) const {
    auto it = buttons_.find(name);
    if (it != buttons_.end()) return &it->second;
    // A bound button has no entry before the first Resolve; it then reads as idle without an
    // error.
    if (!HasButton(name)) WarnOnce("button", name);
    return nullptr;
}

bool InputSystem::HasButton(std::string_view name) const {
    if (buttons_.count(name)) return true;
    for (const ButtonBinding& b : bindings_.buttons)
        if (b.name == name) return true;
    return false;
}

bool InputSystem::Button(std::string_view name) const {
    const ButtonState* s = FindButton(name);
    return s && s->held;
}
bool InputSystem::ButtonDown(std::string_view name) const {
    const ButtonState* s = FindButton(name);
    return s && s->down;
}
bool InputSystem::ButtonUp(std::string_view name) const {
    const ButtonState* s = FindButton(name);
    return s && s->up;
}

bool InputSystem::AnyKey() const {
    if (keys_.any()) return true;
    // Named buttons are checked too, since one held by a trigger or a layer may have no key set.
    return std::any_of(buttons_.begin(), buttons_.end(),
                       [](const auto& b) { return b.second.held; });
}

bool InputSystem::AnyKeyDown() const {
    if (keyDown_.any()) return true;
    return std::any_of(buttons_.begin(), buttons_.end(),
                       [](const auto& b) { return b.second.down; });
}

void InputSystem::WarnOnce(const char* what, std::string_view name) const {
    // Axes and buttons share this set, so a name is logged once, for whichever kind was asked
    // first.
    if (warned_.count(name)) return;
    warned_.emplace(name);
    LogError("Input {} '{}' is not set up", what, name);
}

}  // namespace engine
