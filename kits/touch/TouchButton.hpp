#pragma once
// An on-screen button that holds a named button ("Fire1", "Fire2", "Jump") or a key
// ("LeftShift", "R", "Q", "Z", "X", "C", "V") while a finger or the mouse is down on it, so
// game code reads it through Input like the real thing.
#include <optional>
#include <string>

#include "engine/input/KeyCode.hpp"
#include "kits/touch/TouchControl.hpp"

namespace kits {

class TouchButton : public TouchControl {
  public:
    std::string button = "Fire1";  // a named button, else a key name
    std::string label;             // for drawing; the button's name when empty
    std::string icon;              // for drawing: a picture's content path, drawn over the label
    // A tap latches it on and the next tap lets go (hold breath without keeping a thumb on it).
    bool toggle = false;

    // Whether it holds its button or key now.
    bool on() const { return toggle ? latched_ : pressed(); }

    int hitPriority() const override { return 2; }
    TouchWidget View() const override;
    static void Reflect(engine::TypeBuilder<TouchButton>& t);

    void OnDisable() override;

  protected:
    void PointerDown(engine::Vector2 point) override;
    void WriteInput(engine::InputLayer& layer) override;

  private:
    // What `button` names, looked up again when it changes.
    std::string resolvedName_;
    bool resolved_ = false;
    bool isNamedButton_ = false;
    std::optional<engine::KeyCode> key_;
    bool latched_ = false;
};

}  // namespace kits
