#pragma once
// The ammunition of the rifle in hand, as the player counts it: the round in the chamber, the
// rounds in the magazine and, for rifles without endless reserves, the spare cartridges.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class Text;
}
class Gun;

class AmmoCounter : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> label;

    // "AMMO 1 | 5" (chamber | magazine), with " | 90" spare when the reserve is counted.
    static std::string Describe(const Gun& gun);

    void Update() override;
    static void Reflect(engine::TypeBuilder<AmmoCounter>& t);
};
