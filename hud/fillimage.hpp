#pragma once
// A bar that fills over 12 seconds of game time; when full it hides itself, starts empty again
// and hides the objects it was shown with.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class Image;
}

class fillimage : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Image> image;
    std::vector<engine::Ref<engine::GameObject>> ItemsToDisable;

    void Update() override;
    static void Reflect(engine::TypeBuilder<fillimage>& t);
};
