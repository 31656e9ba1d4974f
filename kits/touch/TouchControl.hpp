#pragma once
// The base of the rig's on-screen controls. The rig lays each one out on the screen, hands it
// the pointer (finger or mouse) that went down on it until that pointer lifts, and asks it every
// frame to write what it emulates into Input's virtual layer.
#include "engine/core/Component.hpp"
#include "engine/input/InputLayer.hpp"
#include "kits/touch/TouchRect.hpp"
#include "kits/touch/TouchWidget.hpp"

namespace kits {

class TouchControl : public engine::Behaviour {
  public:
    TouchRect rect;
    bool visible = true;  // drawn; hidden controls still work

    static constexpr int kNoPointer = -1000;

    bool pressed() const { return pointer_ != kNoPointer; }
    int pointer() const { return pointer_; }
    const ScreenRect& screenRect() const { return screenRect_; }
    // Pixels per unit of position and size (the screen's short side).
    float unit() const { return unit_; }

    // Which control takes a pointer that lands where several overlap: higher first.
    virtual int hitPriority() const = 0;
    virtual bool Hits(engine::Vector2 point) const { return screenRect_.Contains(point); }
    virtual TouchWidget View() const;

    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<TouchControl>& t);

  protected:
    virtual void PointerDown(engine::Vector2 /*point*/) {}
    virtual void PointerMove(engine::Vector2 /*point*/, engine::Vector2 /*delta*/) {}
    virtual void PointerUp() {}
    virtual void WriteInput(engine::InputLayer& /*layer*/) {}

  private:
    friend class TouchRig;
    void Layout(float screenWidth, float screenHeight);
    void Press(int pointer, engine::Vector2 point);
    void Release();

    int pointer_ = kNoPointer;
    ScreenRect screenRect_;
    float unit_ = 1.f;
};

}  // namespace kits
