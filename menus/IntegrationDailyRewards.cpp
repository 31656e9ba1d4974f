/*
 * Credits the prize of a claimed day to the player's coins while this component is enabled.
 * OnEnable subscribes to the calendar and keeps the token that OnDisable hands back, and the claim
 * handler looks the prize up by day, adds it and saves. The calendar is searched for on each use,
 * so no pointer to it is kept.
 */
#include "menus/IntegrationDailyRewards.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "kits/rewards/DailyRewardCalendar.hpp"
#include "state/Coins.hpp"

LONGSHOT_COMPONENT(IntegrationDailyRewards, engine::Behaviour)

void IntegrationDailyRewards::Reflect(engine::TypeBuilder<IntegrationDailyRewards>& t) {
    t.method("OnClaimPrizeDailyRewards", &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
}

void IntegrationDailyRewards::OnEnable() {
    // The callback captures this, so the subscription must not outlive the component.
    if (auto* calendar = engine::FindObjectOfType<kits::DailyRewardCalendar>(true))
        token_ = calendar->Subscribe([this](int day) { OnClaimPrizeDailyRewards(day); });
}

void IntegrationDailyRewards::OnDisable() {
    if (auto* calendar = engine::FindObjectOfType<kits::DailyRewardCalendar>(true))
        calendar->Unsubscribe(token_);
    token_ = 0;
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
    auto* calendar = engine::FindObjectOfType<kits::DailyRewardCalendar>(true);
    const kits::DailyPrize* prize = calendar ? calendar->Prize(day) : nullptr;
    // Without a calendar or a prize for that day, nothing is added or saved.
    if (!prize) return;
    coins::Add(prize->amount);  // stops at the int range instead of wrapping
    engine::PlayerPrefs::Save();
}
