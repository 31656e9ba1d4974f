#pragma once
#include "engine/core/Component.hpp"

namespace engine::ui {

enum class FitMode { Unconstrained, PreferredSize };

// Sizes its object to what the layout group beside it needs, on the chosen axes.
class ContentSizeFitter final : public Behaviour {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void Fit();
    static void Reflect(TypeBuilder<ContentSizeFitter>& t);
};

}  // namespace engine::ui
