#pragma once
// An image element: a colour, optionally a sprite (a texture's content path), drawn whole or
// filled part-way (loading bars, radial dials). fillAmount is always within 0..1.
#include <string>

#include "engine/ui/FillMethod.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine::ui {

class Image final : public Graphic {
  public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

    void Awake() override { SetFillAmount(fillAmount_); }  // content may hold any number
    void AppendDraw(UiDrawList& list, const UiVisit& at) const override;
    static void Reflect(TypeBuilder<Image>& t);

  private:
    float fillAmount_ = 1.f;
};

}  // namespace engine::ui
