#pragma once
// The shooting range's rifle readout: the current rifle, its chamber, magazine, spare rounds,
// cycle state and zoom step, and the score board's score when it has one, written into a text
// after every frame.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class Text;
}
class GunHanddle;
class ScoreManager;

class RangeReadout : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> text;
    engine::Ref<GunHanddle> guns;
    engine::Ref<ScoreManager> board;

    void LateUpdate() override;
    static void Reflect(engine::TypeBuilder<RangeReadout>& t);
};
