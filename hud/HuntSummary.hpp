#pragma once
// The kills and coins of the hunt on a result panel, kept current while the panel shows.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class Text;
}

class HuntSummary : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> killText;
    engine::Ref<engine::ui::Text> coinText;

    void OnEnable() override { Update(); }
    void Update() override;
    static void Reflect(engine::TypeBuilder<HuntSummary>& t);
};
