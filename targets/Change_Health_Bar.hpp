#pragma once
// Mirrors the health of an animal driven by the animal brain on its health bar.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
namespace ui {
class Image;
}
}  // namespace engine

class Change_Health_Bar : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Image> Healthbar;  // its parent is the bar's frame
    float currentHelth = 0.f;
    float TotalHealth = 0.f;

    void ChangeHealthBar();

    void Start() override;
    static void Reflect(engine::TypeBuilder<Change_Health_Bar>& t);

  private:
    bool ReadBrain();
};
