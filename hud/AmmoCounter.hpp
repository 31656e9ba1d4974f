#pragma once
// The ammunition of the rifle in hand, drawn as cartridges: one for the chamber, one for each
// place of the magazine (bright while loaded, dim once fired) and the count of spare
// cartridges for rifles whose reserve is counted.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui
class Gun;

class AmmoCounter : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Image> chamber;
    std::vector<engine::Ref<engine::ui::Image>> rounds;  // magazine places, from the chamber out
    engine::Ref<engine::ui::Text> spare;

    // The spare count as shown: "+90", or empty when the reserve is endless.
    static std::string SpareText(const Gun& gun);

    void Update() override;
    static void Reflect(engine::TypeBuilder<AmmoCounter>& t);
};
