#pragma once
// The timed reward: a claim starts a 24-hour wait shown as a countdown; when it is over the
// claim button and the reward panel come back. The claim's local date and time is kept under
// "claimTime" ("YYYY-MM-DD HH:MM:SS") and "T" says a wait is running, so it survives restarts.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

class rewardtimecalculator : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> claimbtn;
    engine::Ref<engine::GameObject> RewardPanel;
    engine::Ref<engine::ui::Text> timecalculator;
    std::string timenow;

    // The wait ends at 23 h 58 min: the countdown shows two minutes or less no more.
    static constexpr long long kWait = 23 * 3600 + 58 * 60;

    void ClaimTime();
    // The countdown text for an elapsed time (seconds since the claim).
    static std::string Countdown(long long elapsed);

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<rewardtimecalculator>& t);

  private:
    bool warned_ = false;
};
