/*
 * Registers the image's content fields and turns an image into one draw item, carrying its tinted
 * colour, clip, sprite and fill settings.
 */
#include "engine/ui/Image.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/ui/UiDrawList.hpp"
#include "engine/ui/UiTree.hpp"

LONGSHOT_ENUM(engine::ui::ImageType, "Simple", "Sliced", "Tiled", "Filled")
LONGSHOT_ENUM(engine::ui::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180",
              "Radial360")

namespace engine::ui {

LONGSHOT_COMPONENT(Image, Graphic)

void Image::Reflect(TypeBuilder<Image>& t) {
    // Content writes fillAmount straight to the private field, past the clamp in SetFillAmount;
    // Awake clamps it, so 1.5 becomes 1.
    t.field("sprite", &Image::sprite)
        // "type" names the component in content, so the image kind is "imageType".
        .field("imageType", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount_)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect);
}

void Image::AppendDraw(UiDrawList& list, const UiVisit& at) const {
    UiDrawItem& it = list.AddRect(at.rect, drawColor(at.alpha), at.clip);
    it.source = at.object;
    it.sprite = sprite;
    it.preserveAspect = preserveAspect;
    // Other image kinds leave the item's fill settings at their defaults, whatever the fill fields
    // hold.
    if (type == ImageType::Filled) {
        it.fill.filled = true;
        it.fill.method = fillMethod;
        it.fill.origin = fillOrigin;
        it.fill.amount = fillAmount_;
        it.fill.clockwise = fillClockwise;
    }
}

}  // namespace engine::ui
