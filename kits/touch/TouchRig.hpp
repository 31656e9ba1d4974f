#pragma once
// The touch-control rig: the manager of the on-screen controls below it (TouchJoystick,
// TouchLookPad, TouchButton). At the start of every frame it gives each new finger (and the
// mouse's left button, with useMouse) to the control it went down on, follows it until it
// lifts, and writes what the controls emulate into Input's virtual layer, so game code reads
// "Horizontal", "Mouse X", "Fire1" or LeftShift without knowing where they came from. A finger
// that goes down on a control of the interface (a slider, a button, a dial) belongs to that
// control until it lifts: no control of the rig takes it and it turns nothing.
#include <map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/input/InputSystem.hpp"
#include "kits/touch/TouchControl.hpp"
#include "kits/touch/TouchWidget.hpp"

namespace kits {

class TouchRig : public engine::Behaviour, public engine::InputProvider {
  public:
    bool useMouse = true;  // the mouse's left button is one more finger
    bool showWidgets = true;

    static constexpr int kMousePointer = -1;

    // The rig enabled last, or null.
    static TouchRig* active() { return active_; }

    // The controls as the renderer draws them, laid out on the current screen.
    std::vector<TouchWidget> Widgets() const;
    std::vector<TouchControl*> Controls() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;  // joins an input system installed after the rig woke
    void WriteVirtualInput(engine::InputLayer& layer) override;
    static void Reflect(engine::TypeBuilder<TouchRig>& t);

  private:
    struct Pointer {
        int id = 0;
        engine::Vector2 position{0.f};
        engine::Vector2 delta{0.f};
        bool began = false;
        bool ended = false;
    };
    void Register();
    void Unregister();
    std::vector<Pointer> GatherPointers(const engine::DeviceState& devices);
    void ReleaseAll();

    static inline TouchRig* active_ = nullptr;
    engine::InputSystem* registeredWith_ = nullptr;
    std::map<int, engine::Ref<TouchControl>> captures_;  // pointer -> control it went down on
    std::vector<int> interfaceHeld_;  // pointers that went down on a control of the interface
    bool mouseWasDown_ = false;
};

}  // namespace kits
