#pragma once
// The daily-reward calendar: seven days of prizes, one claim per calendar day (the player's
// local clock), a streak that moves on to the next day's prize when the player comes back the
// next day and starts again from day one when a day is missed. Claiming raises the claim event
// with the day index; what the prize does is the listener's affair. Its state lives in the
// preference store under keys of its own ("DailyReward.Day", "DailyReward.LastClaimDay").
//
// A clock set back before the last claim releases nothing and loses nothing (one log line).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace kits {

struct DailyPrize {
    std::string unit = "Coins";
    int amount = 0;
    static void Reflect(engine::RecordBuilder<DailyPrize>& b);
};

class DailyRewardCalendar : public engine::Behaviour {
  public:
    std::vector<DailyPrize> prizes;  // one per day of the week's cycle
    // The panel: a card per day (its "Amount" and "State" texts are filled in), the claim
    // button, and a line that says when the next prize comes.
    std::vector<engine::Ref<engine::GameObject>> dayCards;
    engine::Ref<engine::GameObject> claimButton;
    engine::Ref<engine::ui::Text> status;

    static constexpr const char* kDayKey = "DailyReward.Day";
    static constexpr const char* kLastClaimKey = "DailyReward.LastClaimDay";

    // The day index whose prize is claimable now, or -1 when today's is already taken.
    int ClaimableDay() const;
    int streakDay() const;  // the day the streak stands at (0-based)
    const DailyPrize* Prize(int day) const;
    // Claims today's prize; false when there is none to claim.
    bool Claim();
    void ClaimToday();  // the claim button's binding

    using Listener = std::function<void(int day)>;
    int Subscribe(Listener fn);
    void Unsubscribe(int token);

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<DailyRewardCalendar>& t);

  private:
    static long long Today();
    void Refresh();
    std::vector<std::pair<int, Listener>> listeners_;
    int nextToken_ = 1;
    long long shownFor_ = -1;
    bool warnedClock_ = false;
};

}  // namespace kits
