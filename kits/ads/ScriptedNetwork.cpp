/*
 * Plays back load and show answers queued beforehand for each placement, with delays counted in
 * Pump calls instead of seconds. Each load or show takes the oldest answer for its placement, or a
 * default one if none is queued, and sets a timer. Pump counts the timers down and moves those
 * that run out into the base class's queue, which calls the handlers.
 */
#include "kits/ads/ScriptedNetwork.hpp"

namespace kits::ads {

void ScriptedNetwork::AnswerLoad(const std::string& placement, LoadAnswer answer) {
    loads_[placement].push_back(std::move(answer));
}

void ScriptedNetwork::AnswerShow(const std::string& placement, ShowAnswer answer) {
    showAnswers_[placement].push_back(answer);
}

int ScriptedNetwork::loadsStarted(const std::string& placement) const {
    auto it = started_.find(placement);
    return it == started_.end() ? 0 : it->second;
}

void ScriptedNetwork::StartLoad(Ad& ad) {
    ++started_[ad.placement()];
    LoadAnswer answer;
    auto& q = loads_[ad.placement()];
    if (!q.empty()) {
        answer = q.front();
        q.pop_front();
    }
    // At least one Pump must pass, so 0 frames acts as 1; with 3, the answer arrives on the third
    // Pump.
    timers_.push_back({&ad, std::max(1, answer.frames), [answer](Ad& a) {
                           if (answer.fail) {
                               a.SetState(Ad::State::Failed);
                               if (a.on.failed) a.on.failed(answer.error);
                           } else {
                               a.SetState(Ad::State::Loaded);
                               if (a.on.loaded) a.on.loaded();
                           }
                       }});
}

void ScriptedNetwork::StartShow(Ad& ad) {
    ++shows_;
    ShowAnswer answer;
    auto& q = showAnswers_[ad.placement()];
    if (!q.empty()) {
        answer = q.front();
        q.pop_front();
    }
    // Queued directly, without a timer, so the impression and click come before the closing even
    // when that is due on the very next Pump.
    Notify(ad, [answer](Ad& a) {
        if (a.on.impression) a.on.impression();
        if (answer.clicked && a.on.clicked) a.on.clicked();
    });
    timers_.push_back({&ad, std::max(1, answer.closeAfterFrames), [answer](Ad& a) {
                           if (a.kind() == AdKind::RewardedVideo) {
                               if (answer.validated && a.on.rewardValidated) a.on.rewardValidated();
                               if (answer.completed && a.on.completed) a.on.completed();
                           }
                           a.SetState(Ad::State::Closed);
                           if (a.on.closed) a.on.closed();
                       }});
}

void ScriptedNetwork::Forget(Ad& ad) {
    // Only blanked here; Pump drops the entry when it reaches it.
    for (Timer& t : timers_)
        if (t.ad == &ad) t.ad = nullptr;
    AdNetwork::Forget(ad);
}

void ScriptedNetwork::Pump(float dt) {
    for (size_t i = 0; i < timers_.size();) {
        Timer& t = timers_[i];
        if (!t.ad) {
            timers_.erase(timers_.begin() + static_cast<long>(i));
            continue;
        }
        if (--t.frames > 0) {
            ++i;
            continue;
        }
        // The function is moved out before the erase, which invalidates t.
        Notify(*t.ad, std::move(t.fn));
        timers_.erase(timers_.begin() + static_cast<long>(i));
    }
    // Delivering after the loop lets handlers start loads or shows, which add timers, without
    // disturbing the walk above.
    AdNetwork::Pump(dt);
}

}  // namespace kits::ads
