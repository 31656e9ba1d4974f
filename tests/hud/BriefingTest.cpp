// The mission briefing, letter for letter, and the tutorial's five steps on the HUD as the
// hunting scene binds them.
#include <vector>

#include "HuntRigFixture.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "level/LevelsContoller_KT1.hpp"
#include "level/TutorialHandler.hpp"
#include "level/TypingText.hpp"
#include "state/GlobalScripts.hpp"

namespace hudtest {
namespace {

// Checks the sentence built from a level, a kill count, a time limit and the boss flag, then
// watches the hunting scene type it out and step through its tutorial panels. The first test calls
// TypingText::Briefing alone and needs no scene. The others load the scene and advance it by
// frames or by real seconds. The level index and the level controller are shared statics, set
// before Load, while the kill counts belong to the HUD and can be filled in only after it.
TEST(Briefing, TheWritersSpacingIsKept) {
    struct Case {
        int level, kills;
        float seconds;
        bool boss;
        const char* text;
    };
    // Spaces, capitals and spelling are compared exactly. Level 4 puts the kill count into the
    // text, while level 33 lists its animals, 2 + 2 + 2 for 6 kills. A whole time limit prints
    // without decimals, 90.5 with one. Levels 60 and -1 lie just outside the range and give an
    // empty text.
    const std::vector<Case> cases{
        {4, 3, 90.f, false, "Hunt down3Boar that are showing on your map  With In 90Seconds"},
        {4, 3, 90.f, true,
         "Hunt down3Boar that are showing on your map  With In 90Seconds With A HEART SHOT by "
         "using Infrared Button."},
        {33, 6, 150.f, false,
         "Hunt down 2 Rhinoceros, 2 Elephants and 2 Hippopotamus that are showing on your map WITH "
         "HEAD SHORT With In 150 Seconds"},
        {33, 6, 150.f, true,
         "Hunt down 2 Rhinoceros, 2 Elephants and 2 Hippopotamus that are showing on your map With "
         "In 150 Seconds With A HEART SHOT by using Infrared Button."},
        {0, 1, 120.f, false, "Hunt down  1 Stag that are showing on your map  With In 120 Seconds"},
        {7, 1, 90.5f, true,
         "Hunt down  1 Rhinoceros that are showing on your map With In 90.5 Seconds With A LUNGS "
         "SHOT by using Infrared Button."},
        {19, 7, 200.f, false,
         "Hunt down 2 Lion, 2 Stag, 1 Wolf and 2 Boar that are showing on your map With In 200 "
         "Seconds"},
        {50, 8, 240.f, false,
         "Hunt down 1 Deer, 2 Elephant,2 Fox, 2 Zebra and 1 Lion that are showing on your map WITH "
         "BODY SHORT With In 240 Seconds"},
        {59, 10, 300.f, true,
         "Hunt down 2 Elephant, 1 Hippo, 1 Pig, 1 Rhino, 1 Wolf, 2 Lion, 1 Boar and 1 Deer  that "
         "are showing on your map With In 300 Seconds With A BRAIN SHOT by using Infrared Button."},
        {60, 1, 300.f, false, ""},
        {-1, 1, 300.f, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypingText::Briefing(c.level, c.kills, c.seconds, c.boss), c.text)
            << "level " << c.level << (c.boss ? " boss" : "");
}

class BriefingOnTheHud : public HuntRig {};

TEST_F(BriefingOnTheHud, TypedOnTheObjectivePanelOneLetterAFrame) {
    GlobalScripts::CurrLevelIndex = 4;
    // The level controller of the hunting scene, with the time limits of its table.
    LevelsContoller_KT1 controller;
    // Sixty entries cover levels 0 to 59; level 4 reads 90 seconds here and 3 kills from the HUD's
    // list below.
    controller.TimeCount.assign(60, 90.f);
    LevelsContoller_KT1::instance = &controller;
    timescale::Hold(timescale::Holder::LevelStart, 1e-7f);  // the level timer's freeze
    Load();
    hud_->kills.assign(60, 3);
    Frames(6);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);  // the freeze is over
    const std::string full = "Hunt down3Boar that are showing on your map  With In 90Seconds";
    const std::string early = TextAt("HUD/Canvas/ObjectivePanel/Box/BriefingText");
    // The range allows for a few frames of start-up before or during the six frames, so the test
    // does not depend on the exact first letter.
    EXPECT_GE(early.size(), 4u);  // about one letter a frame
    EXPECT_LE(early.size(), 7u);
    Frames(static_cast<int>(full.size()) + 2);
    EXPECT_EQ(TextAt("HUD/Canvas/ObjectivePanel/Box/BriefingText"), full);
    // The controller is a local, so the shared pointer must be cleared before it goes out of
    // scope. A fatal assertion added above would skip this line and leave the pointer dangling.
    LevelsContoller_KT1::instance = nullptr;
}

TEST_F(BriefingOnTheHud, TutorialStepsRunInRealTimeAndEndForGood) {
    Load();
    Frames(2);
    // Reads the five panels afresh at each call, as flags in panel order.
    auto shown = [&] {
        std::vector<bool> v;
        for (int n = 0; n < 5; ++n)
            v.push_back(Active(("HUD/Canvas/Tutorial" + std::to_string(n)).c_str()));
        return v;
    };
    using V = std::vector<bool>;
    EXPECT_EQ(shown(), (V{true, false, false, false, false}));
    hud_->OnObjectiveOk();
    hud_->OnTapPause();  // the steps keep going while paused
    // The extra 0.1 second keeps the samples clear of the step boundaries: they fall at about 5.1,
    // 10.1, 15.1 and 20.1 seconds after the OK.
    RealSeconds(5.1f);
    // Panels 1 and 2 share one step, so five panels take four changes to run out.
    EXPECT_EQ(shown(), (V{false, true, true, false, false}));
    RealSeconds(5.f);
    EXPECT_EQ(shown(), (V{false, false, false, true, false}));
    RealSeconds(5.f);
    EXPECT_EQ(shown(), (V{false, false, false, false, true}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Tutorial"), 0);  // leaving now shows it next time
    RealSeconds(5.f);
    EXPECT_EQ(shown(), (V{false, false, false, false, false}));
    // The flag is stored only once the last panel has gone.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Tutorial"), 1);
}

}  // namespace
}  // namespace hudtest
