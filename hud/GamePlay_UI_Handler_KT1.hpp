#pragma once
// The gameplay HUD: coins, kills, pause flow, shot messages and results. Here: the hit message
// (hitText with its five zone labels: 0 body, 1 head, 2 brain, 3 heart, 4 lungs), the amount
// (ScoreText), the score operations bound in content and the routine that clears the message.
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class GameObject;
}

class GamePlay_UI_Handler_KT1 : public engine::Behaviour {
  public:
    static inline engine::Ref<GamePlay_UI_Handler_KT1> instance;

    engine::Ref<engine::GameObject> hitText;
    engine::Ref<engine::GameObject> ScoreText;
    // The blood overlay; the player's attackers flash it (the HUD itself leaves it alone).
    engine::Ref<engine::GameObject> BloodImage;

    // Score operations (content events call them); each but the lungs shot adds 300 coins.
    void HeadShotScore();
    void BodyShotScore();
    void BrainShotScore();
    void HeartShotScore();
    void LungsShotScore();
    // Hides the message again after 1.5 real seconds.
    engine::Routine text_off();

    // The bullet's zone award: message text emptied, one zone label and the amount shown.
    void ShowZoneAward(int label, std::string_view amount);

    void Awake() override;
    static void Reflect(engine::TypeBuilder<GamePlay_UI_Handler_KT1>& t);

  private:
    void ShowMessage(std::string_view message);
    void ShowLabel(int index);
    void SetAmount(std::string_view amount);
};
