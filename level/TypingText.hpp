#pragma once
// The mission briefing on the objective panel: composed from the level index, the mode, the
// HUD's kill target and the level's time limit, then typed one letter at a time. Starting it
// lets the time scale go again after the level timer's load-time freeze.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine::ui {
class Text;
}

class TypingText : public engine::Behaviour {
  public:
    float TimePause = 0.0001f;  // seconds between letters
    std::string Complete_Text;  // typed so far
    std::string CharText;       // the message's characters
    engine::Ref<engine::ui::Text> DlgBar_Text;

    void ShowDlgBar(std::string messege);
    engine::Routine typeText();

    // The briefing of level `level` with kill target `kills` and time limit `seconds`, in the
    // boss hunt when `boss`; empty above the last Forest level.
    static std::string Briefing(int level, int kills, float seconds, bool boss);

    void Start() override;
    static void Reflect(engine::TypeBuilder<TypingText>& t);
};
