/*
 * Shows the overlays of a first-run tutorial in turn and records its completion in the player
 * preferences. Start puts up only the first overlay; the Tutorialss routine, started from
 * elsewhere, takes it down and runs the rest.
 */
#include "level/TutorialHandler.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "state/PrefKeys.hpp"

LONGSHOT_COMPONENT(TutorialHandler, engine::Behaviour)

namespace {
constexpr float kStepSeconds = 5.f;
}

void TutorialHandler::Reflect(engine::TypeBuilder<TutorialHandler>& t) {
    t.field("TutorialObjects", &TutorialHandler::TutorialObjects)
        .routine("Tutorialss", &TutorialHandler::Tutorialss);
}

void TutorialHandler::Awake() {
    instsnce = this;
}

void TutorialHandler::Start() {
    if (engine::PlayerPrefs::GetInt(keys::Tutorial) == 0) Show(0, true);
}

void TutorialHandler::Show(size_t index, bool on) {
    // An index past the list or an empty entry is skipped, so the routine keeps its timing with
    // gaps in the list.
    if (index < TutorialObjects.size() && TutorialObjects[index])
        TutorialObjects[index]->SetActive(on);
}

// Real-time waits: the steps go on while the game is paused.
engine::Routine TutorialHandler::Tutorialss() {
    // Counted from the routine's start: overlays 1 and 2 appear together at 5 s, 3 at 10 s, 4 at
    // 15 s, and the last goes at 20 s.
    co_await engine::WaitForSecondsRealtime{kStepSeconds};
    Show(0, false);
    Show(1, true);
    Show(2, true);
    co_await engine::WaitForSecondsRealtime{kStepSeconds};
    Show(1, false);
    Show(2, false);
    Show(3, true);
    co_await engine::WaitForSecondsRealtime{kStepSeconds};
    Show(3, false);
    Show(4, true);
    co_await engine::WaitForSecondsRealtime{kStepSeconds};
    Show(4, false);
    // Written last, so a run cut short leaves the preference unset.
    engine::PlayerPrefs::SetInt(keys::Tutorial, 1);
}
