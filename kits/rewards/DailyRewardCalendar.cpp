/*
 * Works out which daily prize is open, records claims and draws the panel. The stored streak day
 * and last claim day are the source of truth: ClaimableDay derives its answer from them and
 * today's number, and Claim is what writes them. After a claim the listeners run first, then
 * Refresh redraws the cards. Update redraws when the day number changes.
 */
#include "kits/rewards/DailyRewardCalendar.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/WallClock.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Text.hpp"

namespace kits {

LONGSHOT_COMPONENT(DailyRewardCalendar, engine::Behaviour)

void DailyPrize::Reflect(engine::RecordBuilder<DailyPrize>& b) {
    b.name("DailyPrize").field("unit", &DailyPrize::unit).field("amount", &DailyPrize::amount);
}

void DailyRewardCalendar::Reflect(engine::TypeBuilder<DailyRewardCalendar>& t) {
    t.field("prizes", &DailyRewardCalendar::prizes)
        .field("dayCards", &DailyRewardCalendar::dayCards)
        .field("claimButton", &DailyRewardCalendar::claimButton)
        .field("status", &DailyRewardCalendar::status)
        .method("ClaimToday", &DailyRewardCalendar::ClaimToday);
}

namespace {
// The stored day number, or nothing when it is missing or not a number.
std::optional<long long> StoredDay(const char* key) {
    const std::string text = engine::PlayerPrefs::GetString(key);
    long long v = 0;
    const auto* end = text.data() + text.size();
    // Parsing has to reach the end of the text, so "12a", which stops at the a, counts as
    // unreadable.
    if (text.empty() || std::from_chars(text.data(), end, v).ptr != end) return std::nullopt;
    return v;
}
}  // namespace

long long DailyRewardCalendar::Today() {
    // Integer division drops the time of day: 86399 seconds is day 0 and 86400 is day 1.
    // Neighbouring days differ by one, which ClaimableDay's streak test needs.
    return engine::WallClock::LocalSeconds() / 86400;
}

int DailyRewardCalendar::streakDay() const {
    const int n = static_cast<int>(prizes.size());
    const int day = engine::PlayerPrefs::GetInt(kDayKey);
    // The clamp keeps a stored day usable as an index if the prize list is now shorter: day 6 with
    // five prizes reads as 4.
    return n > 0 ? std::clamp(day, 0, n - 1) : 0;
}

int DailyRewardCalendar::ClaimableDay() const {
    if (prizes.empty()) return -1;
    const auto last = StoredDay(kLastClaimKey);
    const long long today = Today();
    if (!last) return 0;  // never claimed (or unreadable): the first day's prize
    if (today == *last) return -1;
    if (today < *last) return -1;  // the clock went back: nothing until it is past the claim
    // With seven prizes, a claim of day 6 is followed by (6 + 1) % 7 = 0, so an unbroken streak
    // wraps round to the first prize.
    const int n = static_cast<int>(prizes.size());
    // Back the next day: the streak goes on; a day missed: it starts over.
    return today == *last + 1 ? (streakDay() + 1) % n : 0;
}

const DailyPrize* DailyRewardCalendar::Prize(int day) const {
    if (day < 0 || day >= static_cast<int>(prizes.size())) return nullptr;
    return &prizes[static_cast<size_t>(day)];
}

bool DailyRewardCalendar::Claim() {
    const int day = ClaimableDay();
    if (day < 0) return false;
    // Both values are stored before the listeners run, so a listener that calls Claim again on the
    // same day gets false and cannot take the prize twice.
    engine::PlayerPrefs::SetInt(kDayKey, day);
    engine::PlayerPrefs::SetString(kLastClaimKey, std::to_string(Today()));
    // The loop walks a copy because a listener may subscribe or unsubscribe while it is called,
    // which would invalidate iterators into listeners_. A listener removed during the round is
    // still called in it.
    const auto listeners = listeners_;
    for (const auto& [token, fn] : listeners) fn(day);
    Refresh();
    return true;
}

void DailyRewardCalendar::ClaimToday() {
    Claim();
}

int DailyRewardCalendar::Subscribe(Listener fn) {
    // The number stored here is the one returned below; the counter only goes up, so a later
    // listener does not reuse the token of a removed one.
    listeners_.emplace_back(nextToken_, std::move(fn));
    return nextToken_++;
}

void DailyRewardCalendar::Unsubscribe(int token) {
    // A token that matches no listener leaves the list unchanged.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const auto& l) { return l.first == token; }),
                     listeners_.end());
}

void DailyRewardCalendar::Start() {
    Refresh();
}

// The panel changes only when the day does; checked once a frame, cheaply.
void DailyRewardCalendar::Update() {
    // Testing for a difference, not for a later day, also redraws the panel when the clock is
    // moved back.
    if (Today() != shownFor_) Refresh();
}

void DailyRewardCalendar::Refresh() {
    shownFor_ = Today();
    const auto last = StoredDay(kLastClaimKey);
    // The flag is not cleared again, so this component logs the message once however often Refresh
    // runs.
    if (last && shownFor_ < *last && !warnedClock_) {
        warnedClock_ = true;
        engine::Log(
            "daily reward: the clock is before the last claim; nothing is released until it passes "
            "it");
    }
    // With a prize open, the days before it are taken. With none open, the day the streak stands
    // at is taken too, hence the + 1: after claiming day 2, reached is 3 and cards 0 to 2 read
    // TAKEN.
    const int claimable = ClaimableDay();
    // Which days are behind the player in the current streak.
    const int reached = claimable >= 0 ? claimable : streakDay() + 1;
    for (size_t i = 0; i < dayCards.size(); ++i) {
        engine::GameObject* card = dayCards[i].get();
        if (!card) continue;
        // Null for a card beyond the prize list: its Amount text is left alone, while its State
        // text is still written.
        const DailyPrize* prize = Prize(static_cast<int>(i));
        for (engine::Transform* child : card->transform().children()) {
            auto* text = child->gameObject().GetComponent<engine::ui::Text>();
            if (!text) continue;
            if (child->gameObject().name == "Amount" && prize)
                text->text = fmt::format("{} {}", prize->amount, prize->unit);
            if (child->gameObject().name == "State")
                text->text = static_cast<int>(i) == claimable ? "TODAY"
                             : static_cast<int>(i) < reached  ? "TAKEN"
                                                              : fmt::format("DAY {}", i + 1);
        }
    }
    if (claimButton) claimButton->SetActive(claimable >= 0);
    if (status) {
        if (claimable >= 0)
            status->text = "Your prize for today is waiting";
        else
            status->text = "Come back tomorrow for the next prize";
    }
}

}  // namespace kits
