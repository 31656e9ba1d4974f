#pragma once
// A network for tests and scripts: each placement answers as it was told. Loads: fail with a
// text, or load after a number of frames (one frame when nothing was said). Shows: the advert
// is shown, logs its impression, and then closes after a number of frames; a rewarded video can
// be told to be validated and/or completed before it closes.
#include <deque>
#include <map>
#include <string>

#include "kits/ads/AdNetwork.hpp"

namespace kits::ads {

class ScriptedNetwork : public AdNetwork {
  public:
    struct LoadAnswer {
        bool fail = false;
        std::string error;
        int frames = 1;
    };
    struct ShowAnswer {
        int closeAfterFrames = 1;
        bool validated = false;
        bool completed = false;
        bool clicked = false;
    };
    void AnswerLoad(const std::string& placement, LoadAnswer answer);
    void AnswerShow(const std::string& placement, ShowAnswer answer);
    int loadsStarted(const std::string& placement) const;
    int showsStarted() const { return shows_; }

    std::string name() const override { return "scripted"; }
    void StartLoad(Ad& ad) override;
    void StartShow(Ad& ad) override;
    void Forget(Ad& ad) override;
    void Pump(float unscaledDeltaTime) override;

  private:
    struct Timer {
        Ad* ad;
        int frames;
        std::function<void(Ad&)> fn;
    };
    std::map<std::string, std::deque<LoadAnswer>> loads_;
    std::map<std::string, std::deque<ShowAnswer>> showAnswers_;
    std::map<std::string, int> started_;
    std::vector<Timer> timers_;
    int shows_ = 0;
};

}  // namespace kits::ads
