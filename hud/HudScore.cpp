// The gameplay HUD's shot messages: the hit message with its five zone labels (0 body, 1 head,
// 2 brain, 3 heart, 4 lungs), the amount, the score operations bound in content and the routine
// that clears the message.
#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Text.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "state/Coins.hpp"

namespace {
constexpr int kZoneLabels = 5;
constexpr int kScoreCoins = 300;

// Does nothing for a null object or one without a Text component, so the callers need no checks of
// their own.
void SetText(engine::GameObject* go, std::string_view s) {
    if (!go) return;
    if (auto* text = go->GetComponent<engine::ui::Text>()) text->text = std::string(s);
}
}  // namespace

void GamePlay_UI_Handler_KT1::ShowMessage(std::string_view message) {
    if (hitText) hitText->SetActive(true);
    if (ScoreText) ScoreText->SetActive(true);
    SetText(hitText.get(), message);
}

void GamePlay_UI_Handler_KT1::ShowLabel(int index) {
    engine::GameObject* msg = hitText.get();
    // An index outside the message's children is ignored, so a message object with only three
    // labels shows none for index 3 or 4.
    if (!msg || index < 0 || index >= msg->transform().childCount()) return;
    msg->transform().GetChild(index)->gameObject().SetActive(true);
}

void GamePlay_UI_Handler_KT1::SetAmount(std::string_view amount) {
    SetText(ScoreText.get(), amount);
}

void GamePlay_UI_Handler_KT1::ShowZoneAward(int label, std::string_view amount) {
    // The empty string clears words left by an earlier brain, heart or lungs message, which would
    // otherwise stand beside the zone label.
    ShowMessage("");
    ShowLabel(label);
    SetAmount(amount);
}

void GamePlay_UI_Handler_KT1::HeadShotScore() {
    ShowMessage("");
    ShowLabel(1);
    SetAmount("$100");
    coins::Add(kScoreCoins);
}

void GamePlay_UI_Handler_KT1::BodyShotScore() {
    if (hitText) hitText->SetActive(true);
    if (ScoreText) ScoreText->SetActive(true);
    engine::Log("bodyshot1");
    SetText(hitText.get(), "");
    engine::Log("bodyshot2");
    ShowLabel(0);
    engine::Log("bodyshot3");
    SetAmount("$50");
    coins::Add(kScoreCoins);
}

void GamePlay_UI_Handler_KT1::BrainShotScore() {
    // The zone is written as message text here, and in the heart and lungs operations; no label
    // child is switched on.
    ShowMessage("BRAIN SHOT");
    SetAmount("$200");
    coins::Add(kScoreCoins);
}

void GamePlay_UI_Handler_KT1::HeartShotScore() {
    ShowMessage("HEART SHOT");
    SetAmount("$100");
    coins::Add(kScoreCoins);
}

void GamePlay_UI_Handler_KT1::LungsShotScore() {
    ShowMessage("LUNGS SHOT");
    SetAmount("$150");
}

engine::Routine GamePlay_UI_Handler_KT1::text_off() {
    // Real seconds keep the message's time the same while the time scale is slowed or held.
    co_await engine::WaitForSecondsRealtime{1.5f};
    if (engine::GameObject* msg = hitText.get()) {
        msg->SetActive(false);
        // Only the first five children count as labels, and fewer if the message has fewer: three
        // children give n = 3, seven give 5.
        const int n = std::min(kZoneLabels, msg->transform().childCount());
        // ShowLabel only ever switches a label on, so each is switched off here; otherwise the old
        // zone would show again with the next message.
        for (int k = 0; k < n; ++k) msg->transform().GetChild(k)->gameObject().SetActive(false);
    }
    if (ScoreText) ScoreText->SetActive(false);
}
