#pragma once
// A bar that fills over 12 seconds of game time and then stays full.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class Image;
}

class fillerimg : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Image> img;

    void Update() override;
    static void Reflect(engine::TypeBuilder<fillerimg>& t);
};
