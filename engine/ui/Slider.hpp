#pragma once
// A slider between minValue and maxValue, optionally in whole numbers (rounded half to even).
// Every write clamps (and rounds); onValueChanged runs once per actual change. Pressing or
// dragging on it sets the value from the pointer's place along the track: the parent rectangle
// of the handle (or of the fill) when those are set, its own rectangle otherwise. It positions
// its fill and handle objects; without either it draws a plain fill and handle itself.
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine::ui {

struct UiDrawList;
struct UiVisit;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable,
                     public IDragHandler,
                     public IInitializePotentialDragHandler {
  public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    FloatEvent onValueChanged;
    // Colours of the parts it draws itself.
    Color fillColor{0.35f, 0.65f, 1.f, 1.f};
    Color handleColor = Color::white();

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool on);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(min_, max_, t)); }

    // The track the pointer moves along, in screen pixels.
    Rect trackRect() const;
    // Sets the value from a screen point on the track (what a press or a drag does).
    void SetValueFromScreenPoint(Vector2 screenPoint);

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    // Its own fill and handle, when it has no objects for them.
    void AppendParts(UiDrawList& list, const UiVisit& at) const;
    static void Reflect(TypeBuilder<Slider>& t);

  private:
    float Conform(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    bool horizontal() const {
        return direction == SliderDirection::LeftToRight ||
               direction == SliderDirection::RightToLeft;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft ||
               direction == SliderDirection::TopToBottom;
    }

    float min_ = 0.f, max_ = 1.f, value_ = 0.f;
    bool whole_ = false;
};

}  // namespace engine::ui
