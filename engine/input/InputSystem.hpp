#pragma once
// The input service: at the start of every frame it applies the events that came in since the
// last one (devices and injections), lets on-screen controls write the virtual layer, and turns
// the result into held / pressed-this-frame / released-this-frame state. Game code reads it
// through the Input facade.
#include <bitset>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/EngineSystem.hpp"
#include "engine/input/DeviceState.hpp"
#include "engine/input/InputBindings.hpp"
#include "engine/input/InputLayer.hpp"

namespace engine {

class Engine;

// Something that emulates input every frame (the touch rig). It runs after device events are
// applied and writes into a virtual layer that starts empty each frame.
class InputProvider {
  public:
    virtual ~InputProvider() = default;
    virtual void WriteVirtualInput(InputLayer& layer) = 0;
};

// Injections wait in the same queue as device events, so they take effect frame by frame.
struct InjectedAxisEvent {
    std::string name;
    float value = 0.f;
    bool clear = false;
};
struct InjectedButtonEvent {
    std::string name;
    bool down = true;
};
struct InjectedKeyEvent {
    KeyCode key = KeyCode::None;
    bool down = true;
};
struct InjectedReleaseAllEvent {};
using QueuedInput = std::variant<InputEvent, InjectedAxisEvent, InjectedButtonEvent,
                                 InjectedKeyEvent, InjectedReleaseAllEvent>;

class InputSystem : public EngineSystem {
  public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The installed system, or null (Input then reads as idle).
    static InputSystem* current() { return current_; }

    void OnFrameStart() override;
    void OnAfterUpdate() override;  // eases the key axes even in frames nobody reads them

    // Applied at the start of the next frame, in order. One control changes at most once a
    // frame: a key pressed and released between two frames is seen held for one frame.
    void Queue(QueuedInput event);

    void AddProvider(InputProvider* provider);
    void RemoveProvider(InputProvider* provider);

    InputBindings& bindings() { return bindings_; }
    const DeviceState& devices() const { return devices_; }
    const InputLayer& injected() const { return injected_; }
    const InputLayer& virtualLayer() const { return virtual_; }

    // ---- reads (merged over devices, injections and the virtual layer) ----
    bool Key(KeyCode k) const { return Bit(keys_, k); }
    bool KeyDown(KeyCode k) const { return Bit(keyDown_, k); }
    bool KeyUp(KeyCode k) const { return Bit(keyUp_, k); }
    bool AnyKey() const;
    bool AnyKeyDown() const;
    // Unknown names log an error once and read false.
    bool Button(std::string_view name) const;
    bool ButtonDown(std::string_view name) const;
    bool ButtonUp(std::string_view name) const;
    bool HasButton(std::string_view name) const;
    // Unknown names log an error once and read 0.
    float Axis(std::string_view name, bool raw);
    bool HasAxis(std::string_view name) const;

    // The pointer the injections move (screen pixels, origin bottom left).
    Vector2 injectedPointer{0.f};

  private:
    struct ButtonState {
        bool held = false, down = false, up = false;
        bool was = false;  // held in the last frame
    };
    static bool Bit(const std::bitset<kKeyCodeCount>& b, KeyCode k) {
        return k != KeyCode::None && b.test(static_cast<size_t>(k));
    }
    void ApplyQueue();
    void Apply(const QueuedInput& event);
    void Resolve();
    void EnsureAxes();
    // This frame's pixels of pointer motion: the mouse, and the oldest finger no control holds.
    Vector2 PointerMotion() const;
    const ButtonState* FindButton(std::string_view name) const;
    void WarnOnce(const char* what, std::string_view name) const;

    static inline InputSystem* current_ = nullptr;

    InputBindings bindings_;
    DeviceState devices_;
    InputLayer injected_;
    InputLayer virtual_;
    std::vector<QueuedInput> queue_;
    std::vector<InputProvider*> providers_;

    std::bitset<kKeyCodeCount> keys_, keyDown_, keyUp_;
    std::map<std::string, ButtonState, std::less<>> buttons_;

    long frame_ = 0;
    long axesFrame_ = -1;
    std::vector<float> smoothed_;  // per key binding, eased toward its keys
    std::vector<float> value_, raw_;
    mutable std::set<std::string, std::less<>> warned_;
};

// Adds the input system to the engine (once; later calls keep the first).
void InstallInput(Engine& engine);

}  // namespace engine
