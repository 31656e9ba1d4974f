#pragma once
// How an image is drawn: plain, or filled part-way (a bar or a clock face).
namespace engine::ui {

enum class ImageType { Simple, Sliced, Tiled, Filled };
// Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 the corner
// 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; Radial180 and Radial360 the side
// 0 bottom, 1 left / right, 2 top, 3 right / left (Radial180: 1 left; Radial360: 1 right).
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

}  // namespace engine::ui
