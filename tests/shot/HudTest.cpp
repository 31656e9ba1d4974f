// The HUD's score operations and the message clean-up.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "state/PrefKeys.hpp"
#include "tests/shot/ShotFixture.hpp"

namespace {

using engine::PlayerPrefs;

// Calls the HUD's score operations one by one and reads back the texts, the zone labels and the
// saved coins. The sum shown and the coins paid are separate values, so each is checked by itself.
// The last test shows an award first and then starts the coroutine that hides it.
class HudScore : public shottest::ShotWorld {
  protected:
    GamePlay_UI_Handler_KT1* hud_ = Hud();
};

TEST_F(HudScore, LungsShotShowsItsTextsAndPaysNothing) {
    PlayerPrefs::SetInt(keys::Coins, 12);
    hud_->LungsShotScore();
    EXPECT_EQ(TextOf(hud_->hitText), "LUNGS SHOT");
    EXPECT_EQ(TextOf(hud_->ScoreText), "$150");
    EXPECT_TRUE(hud_->hitText->activeSelf() && hud_->ScoreText->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), 12);
}

TEST_F(HudScore, HeadShotTwiceAdds600AndABrainMessageDoesNotLinger) {
    hud_->BrainShotScore();
    EXPECT_EQ(TextOf(hud_->hitText), "BRAIN SHOT");
    hud_->HeadShotScore();
    hud_->HeadShotScore();
    // A head shot shows label 1 in place of a text, so it has to empty the text left by the brain
    // shot.
    EXPECT_EQ(TextOf(hud_->hitText), "");
    EXPECT_TRUE(LabelShown(*hud_, 1));
    EXPECT_EQ(TextOf(hud_->ScoreText), "$100");
    // One brain shot and two head shots pay 300 each, although the text shows $100.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), 900);
}

TEST_F(HudScore, BodyShotLogsItsThreeStepsAndShowsTheBodyLabel) {
    engine::LogCapture log;
    hud_->BodyShotScore();
    EXPECT_TRUE(log.contains("bodyshot1") && log.contains("bodyshot2") &&
                log.contains("bodyshot3"));
    EXPECT_TRUE(LabelShown(*hud_, 0));
    EXPECT_EQ(TextOf(hud_->ScoreText), "$50");
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), 300);
}

TEST_F(HudScore, TextOffClearsAfterOneAndAHalfRealSecondsEvenAtScale0001) {
    hud_->HeartShotScore();
    hud_->ShowZoneAward(4, "$150");  // the lungs label, as the bullet shows it
    // At this scale 95 frames are under 2 ms of game time, so a wait in game time would never end
    // here.
    engine::Time::timeScale = 0.001f;
    hud_->StartCoroutine("text_off");
    Frames(85);  // 1.42 s
    EXPECT_TRUE(hud_->hitText->activeSelf());
    // Ten more frames bring the real time to about 1.58 s, just past the wait.
    Frames(10);
    EXPECT_FALSE(hud_->hitText->activeSelf());
    EXPECT_FALSE(hud_->ScoreText->activeSelf());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(LabelShown(*hud_, i)) << i;
    EXPECT_EQ(TextOf(hud_->hitText), "") << "the text itself is left";
}

}  // namespace
