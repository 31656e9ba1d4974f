#pragma once
// Where text sits in its rectangle: nine anchors, rows from the top. A component with a field
// of this type (or another UI enum) includes engine/ui/UiEnums.hpp in its .cpp for the names.

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 bottom, 0.5 middle, 1 top (bottom-left screen space).
inline float VerticalFraction(TextAnchor a) {
    return 1.f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace engine
