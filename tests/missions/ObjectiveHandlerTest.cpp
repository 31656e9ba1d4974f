// Objective-driven mission levels: the time limit from the enemies, the kill counter, the fade
// that swaps objectives behind a covered screen, the last objective, the character rigs and the
// one-line refusal of a level whose data has gaps.
#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "level/ObjectiveHandler.hpp"
#include "level/Timer.hpp"
#include "state/GameStatics.hpp"
#include "state/GlobalScripts.hpp"
#include "state/TimeScaleRule.hpp"

namespace {

using engine::GameObject;

// Sixty frames make one second, so the frame counts below can be read as times.
constexpr float kFrame = 1.f / 60.f;

// The raw pointers refer to objects that engine_ creates, and the destructor's body runs while
// engine_ still exists. The tests build their levels by hand with Handler() and need no content
// files.
class Mission : public ::testing::Test {
  protected:
    engine::Engine engine_;
    engine::LogCapture log_;
    Timer* timer_ = nullptr;
    engine::ui::Image* fade_ = nullptr;
    engine::ui::Text* counter_ = nullptr;
    std::vector<GameObject*> enemies_;

    Mission() {
        // The statics, prefs, exit code and time scale outlive a single test, so they are set to
        // known values here. The refusal test relies on this: its exit code of 1 must be its own.
        ResetGameStatics();
        engine::PlayerPrefs::DeleteAll();
        engine::Application::ResetQuit();
        engine::Application::exitCode = 0;
        engine::Time::timeScale = 1.f;
        timer_ = engine_.CreateGameObject("Timer")->AddComponent<Timer>();
        Timer::timemanager = timer_;
        // The timer freezes the game for the briefing; these objectives run after it.
        timescale::Release(timescale::Holder::LevelStart, 1.f);
        GameObject* f = engine_.CreateGameObject("Fade");
        fade_ = f->AddComponent<engine::ui::Image>();
        // Clear and switched off, the state the screen must return to when a fade ends.
        fade_->color.a = 0.f;
        f->SetActive(false);
        counter_ = engine_.CreateGameObject("Kills")->AddComponent<engine::ui::Text>();
    }
    ~Mission() override {
        ResetGameStatics();
        engine::Application::ResetQuit();
        engine::Application::exitCode = 0;
        engine::Time::timeScale = 1.f;
    }
    // Level `index` with a kill objective of `enemies` scene objects, then a secure objective
    // whose one object is spawned from a template.
    ObjectiveHandler* Handler(int index, int enemies, bool withData = true) {
        // Set before the handler wakes, since that is when it checks the data of the current
        // level.
        GlobalScripts::CurrLevelIndex = index;
        GameObject* go = engine_.CreateGameObject("Objectives");
        go->SetActive(false);  // filled in before it wakes, as content is
        auto* h = go->AddComponent<ObjectiveHandler>();
        h->toFade = fade_;
        h->killedEnemies = counter_;
        // Levels are found by index, so the one under test must be last: index 3 makes four
        // entries, of which 0 to 2 stay empty.
        h->AllObjectives.resize(static_cast<size_t>(index) + 1);
        Level& level = h->AllObjectives.back();
        Objective kill;
        kill.type = ObjectiveTypes::Kill;
        for (int i = 0; i < enemies; ++i) {
            GameObject* enemy = engine_.CreateGameObject("Enemy" + std::to_string(i));
            // Starts hidden, so a test can tell that the objective itself brought the enemy in.
            enemy->SetActive(false);
            enemies_.push_back(enemy);
            AssociatedObject a;
            // Has the enemy switched off when the next objective takes over; the fade test checks
            // this.
            a.DisableOnNext = true;
            a.AObject = withData ? enemy : nullptr;
            kill.AsociatedObjects.push_back(a);
        }
        level.All.push_back(kill);
        Objective secure;
        AssociatedObject flag;
        // The template is itself an object named "Flag" in the scene, so the tests search for
        // "Flag(Clone)" to see whether the objective has spawned its own. AObject is the place
        // where it goes.
        flag.Template = engine_.CreateGameObject("Flag");
        flag.AObject = engine_.CreateGameObject("FlagPlace");
        secure.AsociatedObjects.push_back(flag);
        level.All.push_back(secure);
        // Waking happens inside this call, so every field must be filled in above it. A gap in the
        // data is already refused by the time Handler returns.
        go->SetActive(true);
        return h;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(kFrame);
    }
};

TEST_F(Mission, TimeLimitIsEightySixtyOrFortySecondsPerEnemyByLevel) {
    struct Case {
        int level;
        float seconds;
    };
    // With five enemies, levels 3 and 5 give 5 x 80 = 400 seconds, levels 8 and 10 give 5 x 60 =
    // 300, and level 12 gives 5 x 40 = 200.
    for (Case c :
         {Case{3, 400.f}, Case{5, 400.f}, Case{8, 300.f}, Case{10, 300.f}, Case{12, 200.f}}) {
        ObjectiveHandler* h = Handler(c.level, 5);
        h->InitObjeiveMech();
        EXPECT_FLOAT_EQ(timer_->time, c.seconds) << "level " << c.level;
        EXPECT_EQ(counter_->text, "0/5");
        // The handler is removed and a frame run before the next case builds another under the
        // same name.
        engine::Destroy(&h->gameObject());
        Frames(1);
    }
}

TEST_F(Mission, KillCounterCountsEveryDeathEvenPastTheTotal) {
    ObjectiveHandler* h = Handler(3, 5);
    Frames(1);
    h->InitObjeiveMech();
    EXPECT_TRUE(enemies_[0]->activeSelf()) << "its enemies come in";
    // One death more than there are enemies. The text is not capped and ends at "6/5", while
    // Enemies goes on down to 5 - 6 = -1.
    for (int i = 1; i <= 6; ++i) {
        h->EnemyKilled();
        EXPECT_EQ(counter_->text, std::to_string(i) + "/5");
    }
    EXPECT_EQ(h->Enemies, -1);
    EXPECT_EQ(h->Progress, 0) << "deaths do not advance the objective";
}

TEST_F(Mission, FadeSwapsObjectivesBehindACoveredScreenAndHaltsAtTimeScaleZero) {
    ObjectiveHandler* h = Handler(3, 2);
    Frames(1);
    h->InitObjeiveMech();
    // Moves from objective 0 to 1 by itself; the test does not set Progress first.
    h->Progressed();
    EXPECT_TRUE(fade_->gameObject().activeSelf());
    // Half a second, midway through the darkening, when nothing may have been swapped yet.
    Frames(30);
    EXPECT_EQ(engine::GameObject::Find("Flag(Clone)"), nullptr) << "not while the screen darkens";
    engine::Time::timeScale = 0.f;
    const float alpha = fade_->color.a;
    Frames(30);
    EXPECT_FLOAT_EQ(fade_->color.a, alpha) << "the fade halts with the game";
    engine::Time::timeScale = 1.f;
    // The frames at time scale zero do not count, so the fade has run 30 + 31 = 61 frames, just
    // past the one second at which the objects change.
    Frames(31);
    EXPECT_NE(engine::GameObject::Find("Flag(Clone)"), nullptr) << "about a second after";
    EXPECT_FALSE(enemies_[0]->activeSelf()) << "the kill's enemies go";
    // 61 + 62 = 123 frames, a little over the two seconds of the whole fade.
    Frames(62);
    EXPECT_FALSE(h->fading);
    EXPECT_FALSE(fade_->gameObject().activeSelf()) << "clear again a second later";
}

TEST_F(Mission, LastObjectiveDoneSpawnsNothingAndStartsNoFade) {
    ObjectiveHandler* h = Handler(3, 1);
    Frames(1);
    h->InitObjeiveMech();
    // Makes the second of the two objectives current, so the call below steps past the end of the
    // list.
    h->Progress = 1;
    h->Progressed();
    EXPECT_FALSE(h->fading);
    EXPECT_FALSE(fade_->gameObject().activeSelf());
    Frames(5);
    EXPECT_EQ(engine::GameObject::Find("Flag(Clone)"), nullptr);
}

TEST_F(Mission, SelectionChoosesTheRigAndOtherValuesNeither) {
    struct Case {
        int selection;
        bool first, second;
    };
    // The value 2 matches neither rig, and both must then stay hidden; there is no fallback to the
    // first.
    for (Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
        engine::PlayerPrefs::SetInt("Selection", c.selection);
        GameObject* a = engine_.CreateGameObject("RigA");
        GameObject* b = engine_.CreateGameObject("RigB");
        for (GameObject* rig : {a, b}) {
            // The order matters: the handler treats the rig's parts by child index, so Body is 0,
            // Arms 1 and Extra 2.
            for (const char* part : {"Body", "Arms", "Extra"})
                engine_.CreateGameObject(part, &rig->transform())
                    ->AddComponent<engine::MeshRenderer>();
            rig->SetActive(false);
        }
        GameObject* go = engine_.CreateGameObject("Objectives");
        go->SetActive(false);
        auto* h = go->AddComponent<ObjectiveHandler>();
        h->players = a;
        h->players1 = b;
        // The rig is chosen on waking, which is why the checks follow without a frame.
        go->SetActive(true);
        EXPECT_EQ(a->activeSelf(), c.first) << c.selection;
        EXPECT_EQ(b->activeSelf(), c.second) << c.selection;
        if (c.first) {
            // Two kinds of hiding: child 0 has its renderer turned off, while child 2 is switched
            // off as a whole object.
            EXPECT_FALSE(a->transform()
                             .GetChild(0)
                             ->gameObject()
                             .GetComponent<engine::MeshRenderer>()
                             ->enabled());
            EXPECT_FALSE(a->transform().GetChild(2)->gameObject().activeSelf());
        }
        for (GameObject* g : {a, b, go}) engine::Destroy(g);
        Frames(1);
    }
}

TEST_F(Mission, LevelWithAGapInItsDataIsRefusedInOneLine) {
    // Both enemies lack their object, yet a single line naming entry 0 is expected, so checking
    // stops at the first gap. No frame is run, as the refusal comes while the handler wakes.
    Handler(4, 2, false);
    EXPECT_EQ(engine::Application::exitCode, 1);
    EXPECT_TRUE(engine::Application::quitRequested());
    size_t lines = 0;
    // Each match adds one, so a message logged twice fails as surely as a missing one.
    for (const auto& l : log_.lines())
        lines +=
            l.find("ObjectiveHandler: level 4: objective 0: associated object 0 has no AObject") !=
            std::string::npos;
    EXPECT_EQ(lines, 1u);
}

}  // namespace
