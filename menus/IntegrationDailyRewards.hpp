#pragma once
// Pays the daily-reward calendar's prizes into the coin balance while it is enabled.
#include "engine/core/Component.hpp"

class IntegrationDailyRewards : public engine::Behaviour {
  public:
    void OnClaimPrizeDailyRewards(int day);
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<IntegrationDailyRewards>& t);

  private:
    int token_ = 0;
};
