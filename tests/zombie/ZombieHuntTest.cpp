// The zombie hunt's level manager, HUD and animal introduction: the objective lines, kills past
// the target, the "Unlock" progress only after a level chosen from the menu, Next up to level
// 11, and the introductions' exact texts.
#include <gtest/gtest.h>

#include "engine/content/SceneManager.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Text.hpp"
#include "level/GameManager.hpp"
#include "level/Game_ui.hpp"
#include "menus/Animalhandler.hpp"
#include "menus/LevelSelection1_KT1.hpp"
#include "state/GameStatics.hpp"

namespace {

using engine::GameObject;

// One step of the simulated clock. Nothing here waits for real time, so a test covers a delay by
// running enough of these frames.
constexpr double kFrame = 1.0 / 60.0;

// Each test gets a fresh engine and HUD, but the game statics, the preferences and the chosen
// level live outside the fixture. They are cleared before and after every test so that neither
// leftovers nor test order can change a result.
class ZombieHunt : public ::testing::Test {
  protected:
    engine::Engine engine_;
    engine::LogCapture log_;
    Game_ui* hud_ = nullptr;

    ZombieHunt() {
        ResetGameStatics();
        engine::PlayerPrefs::DeleteAll();
        LevelSelection1_KT1::mod = 1;
        GameObject* ui = engine_.CreateGameObject("ZombieHUD");
        hud_ = ui->AddComponent<Game_ui>();
        hud_->completePanel = engine_.CreateGameObject("Complete");
        // Both panels start hidden, so finding one active later proves that the game code showed
        // it.
        hud_->completePanel->SetActive(false);
        hud_->pausepanel = engine_.CreateGameObject("Pause");
        hud_->pausepanel->SetActive(false);
    }
    ~ZombieHunt() override {
        engine::PlayerPrefs::DeleteAll();
        ResetGameStatics();
    }
    // The hunting scene's manager with eleven levels of content, kill target 2 each.
    GameManager* Manager(int levelnum) {
        // The level is a static that the manager reads for itself, so it has to be set before the
        // manager is activated.
        LevelSelection1_KT1::levelnum = levelnum;
        GameObject* go = engine_.CreateGameObject("GameManager");
        // The object stays inactive while its fields are filled, because the manager checks its
        // content on activation, before any frame has run.
        go->SetActive(false);
        auto* m = go->AddComponent<GameManager>();
        for (int i = 0; i < 11; ++i) {
            GameObject* level = engine_.CreateGameObject("Level" + std::to_string(i + 1));
            level->SetActive(false);
            m->Level.push_back(level);
            GameObject* start = engine_.CreateGameObject("Start" + std::to_string(i + 1));
            // Start points lie 10 units apart along x, so a player's position tells which level
            // was used: level 4 starts at x = 30.
            start->transform().SetPosition({static_cast<float>(i) * 10.f, 0, 0});
            m->startpoint.push_back(&start->transform());
            m->Animalkill.push_back(2);
        }
        m->player1 = &engine_.CreateGameObject("Player")->transform();
        m->mytext = engine_.CreateGameObject("Objective")->AddComponent<engine::ui::Text>();
        go->SetActive(true);
        engine_.Frame(kFrame);
        return m;
    }
    // The frame count is truncated, so rounding may drop a frame: 0.2 seconds is 12 frames at
    // most. Keep checks a few frames away from the exact moment.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame); ++i) engine_.Frame(kFrame);
    }
};

TEST_F(ZombieHunt, ObjectiveLinesAndTheLevelsPlace) {
    struct Case {
        int level;
        const char* line;
    };
    // Manager() gives every level a kill target of 2, yet the lines say 2, 4 and 5, so the number
    // shown does not come from Animalkill. The double space and the trailing space are part of the
    // expected text.
    for (Case c : {Case{1, "Hunt  2 infected Animals! "}, Case{3, "Hunt  4 infected Animals! "},
                   Case{6, "Hunt  5 infected Animals! "}, Case{11, "Hunt  5 infected Animals! "}}) {
        GameManager* m = Manager(c.level);
        EXPECT_EQ(m->mytext->text, c.line) << c.level;
        EXPECT_TRUE(m->Level[static_cast<size_t>(c.level - 1)]->activeSelf());
        EXPECT_FLOAT_EQ(m->player1->position().x, static_cast<float>(c.level - 1) * 10.f);
        // Only the manager is removed, with a frame to finish it before the next case builds
        // another. Earlier levels and players remain, which is harmless because the checks go
        // through the new manager's own pointers.
        engine::Destroy(&m->gameObject());
        engine_.Frame(kFrame);
    }
}

TEST_F(ZombieHunt, KillsPastTheTargetCompleteAgainAndPayAgain) {
    // This key is what sets this test apart from the next one, where it is absent and "Unlock" is
    // never written.
    engine::PlayerPrefs::SetInt("LevelsZombie", 3);
    GameManager* m = Manager(4);
    m->enemydeadcount();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("coinscore"), 0);
    m->enemydeadcount();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("coinscore"), 200);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Unlock"), 4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 0) << "zombie kills pay into their own key";
    Seconds(3.9);
    EXPECT_FALSE(hud_->completePanel->activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(hud_->completePanel->activeSelf()) << "4 seconds after the target";
    // A third kill against a target of 2 pays another 200, so completion is tested as reaching or
    // passing the target, not as equalling it.
    m->enemydeadcount();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("coinscore"), 400);
}

TEST_F(ZombieHunt, ALevelNotChosenFromTheMenuWritesNoProgress) {
    GameManager* m = Manager(2);
    m->enemydeadcount();
    m->enemydeadcount();
    // HasKey is needed here, since GetInt returns 0 for a missing key and could not tell it from a
    // stored 0.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Unlock"));
}

TEST_F(ZombieHunt, NextGoesUpToLevelElevenThenHome) {
    engine::InstallContent(engine_);
    std::vector<std::string> failed;  // the scenes do not exist here: the loads fail, and say which
    engine::SceneManager::SetFailureHandler([&](const std::string& m) { failed.push_back(m); });
    hud_->Pausebutton();
    EXPECT_TRUE(hud_->pausepanel->activeSelf());
    LevelSelection1_KT1::levelnum = 10;
    hud_->Nextbutton();
    EXPECT_EQ(LevelSelection1_KT1::levelnum, 11);
    // A frame after each press lets the requested load run and fail, so the messages arrive one
    // per press and in order.
    engine_.Frame(kFrame);
    hud_->Nextbutton();
    EXPECT_EQ(LevelSelection1_KT1::levelnum, 11) << "past 10 it goes home instead";
    engine_.Frame(kFrame);
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_NE(failed[0].find("Game_Play_Kvo ZombieHunter"), std::string::npos) << failed[0];
    EXPECT_NE(failed[1].find("MainMenu_Kvo"), std::string::npos) << failed[1];
    engine::SceneManager::SetFailureHandler(nullptr);
}

TEST_F(ZombieHunt, IntroductionsAreSpelledAsTheLevelsHaveThem) {
    struct Case {
        int level;
        const char* heading;
        bool fullStop;
    };
    // Levels 6 and 10 are both the wolf and differ in the heading's trailing space, so trimming
    // these strings would break the match.
    for (Case c : {Case{1, "BEAR ", true}, Case{3, "HIPPOPOTAMUS", true}, Case{6, "Wolf ", false},
                   Case{10, "Wolf", false}}) {
        LevelSelection1_KT1::levelnum = c.level;
        GameObject* go = engine_.CreateGameObject("AnimalSelection");
        auto* intro = go->AddComponent<Animalhandler>();
        intro->Hading = engine_.CreateGameObject("Heading")->AddComponent<engine::ui::Text>();
        intro->Statement = engine_.CreateGameObject("Statement")->AddComponent<engine::ui::Text>();
        for (int i = 0; i < 10; ++i) {
            intro->HuntAnimal.push_back(engine_.CreateGameObject("Animal"));
            intro->HuntAnimal.back()->SetActive(false);
        }
        // The introduction fills its texts during this frame, so its fields can be set on an
        // active object beforehand.
        engine_.Frame(kFrame);
        EXPECT_EQ(intro->Hading->text, c.heading) << c.level;
        EXPECT_EQ(intro->Statement->text.back() == '.', c.fullStop) << c.level;
        EXPECT_TRUE(intro->HuntAnimal[static_cast<size_t>(c.level - 1)]->activeSelf());
    }
    EXPECT_EQ(Animalhandler::IntroductionFor(6)->statement,
              std::string("Wolf zombie is an animal that becomes a zombie, particularly seen in "
                          "the zombie fiction genre"));
    EXPECT_EQ(Animalhandler::IntroductionFor(11), nullptr);
}

TEST_F(ZombieHunt, ALevelWithoutItsContentIsRefusedAtLoad) {
    LevelSelection1_KT1::levelnum = 7;
    engine::Application::exitCode = 0;
    GameObject* go = engine_.CreateGameObject("GameManager");
    go->SetActive(false);
    auto* m = go->AddComponent<GameManager>();
    // Three kill targets and an empty Level list: level 7 needs index 6, which does not exist.
    m->Animalkill = {2, 2, 2};
    go->SetActive(true);
    EXPECT_EQ(engine::Application::exitCode, 1);
    // Matching lines are counted rather than merely looked for, so a refusal reported twice would
    // also fail.
    size_t lines = 0;
    for (const auto& l : log_.lines())
        lines += l.find("GameManager: zombie level 7: no entry in Level") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    // The exit code and the quit request are static and would otherwise carry over into the next
    // test, which expects no quit request.
    engine::Application::exitCode = 0;
    engine::Application::ResetQuit();
}

// The navigation baker loads the scene to measure it, with no level chosen: nothing to refuse.
TEST_F(ZombieHunt, LoadedToBeMeasuredWithNoLevelChosenItStaysQuiet) {
    LevelSelection1_KT1::levelnum = 0;
    engine::Application::exitCode = 0;
    // This must come before AddComponent, because the object is already active and the manager
    // wakes as it is added.
    engine::Application::isPlaying = false;
    GameObject* go = engine_.CreateGameObject("GameManager");
    go->AddComponent<GameManager>();
    engine::Application::isPlaying = true;
    EXPECT_EQ(engine::Application::exitCode, 0);
    EXPECT_FALSE(engine::Application::quitRequested());
    EXPECT_FALSE(log_.contains("no entry in"));
}

}  // namespace
