/*
 * Pairs a time-scale hold with its release under one holder, Pause, and switches the two buttons
 * to match.
 */
#include "shooting/RangePause.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "state/TimeScaleRule.hpp"

LONGSHOT_COMPONENT(RangePause, engine::Behaviour)

void RangePause::Reflect(engine::TypeBuilder<RangePause>& t) {
    t.field("pauseButton", &RangePause::pauseButton)
        .field("resumeButton", &RangePause::resumeButton)
        .method("Pause", &RangePause::Pause)
        .method("Resume", &RangePause::Resume);
}

void RangePause::ShowButtons(bool paused) {
    // Either button may be unset; the other still follows the state.
    if (pauseButton) pauseButton->SetActive(!paused);
    if (resumeButton) resumeButton->SetActive(paused);
}

void RangePause::Pause() {
    timescale::Hold(timescale::Holder::Pause, 0.001f);
    ShowButtons(true);
}

void RangePause::Resume() {
    // Must name the same holder as the Hold in Pause.
    timescale::Release(timescale::Holder::Pause, 1.f);
    ShowButtons(false);
}
