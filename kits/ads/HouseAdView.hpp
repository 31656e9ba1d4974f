#pragma once
// What a house advert looks like on screen (the HouseAdView prefab: a canvas over everything).
// An interstitial shows its picture, headline and text; its close button appears after 5
// seconds. A rewarded video steps through its pictures for 15 seconds with a slow drift and a
// countdown; skipping forfeits the reward, the end earns it and offers "Collect". Runs in real
// time, whatever the game's time scale.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace kits::ads {

class Ad;
class HouseNetwork;
struct HouseCreative;

class HouseAdView : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Image> picture;
    engine::Ref<engine::ui::Text> headline;
    engine::Ref<engine::ui::Text> body;
    engine::Ref<engine::ui::Text> countdown;
    engine::Ref<engine::GameObject> closeButton;
    engine::Ref<engine::ui::Text> closeLabel;
    engine::Ref<engine::GameObject> skipButton;

    void Begin(HouseNetwork& network, Ad& ad, const HouseCreative& creative);
    // Button bindings.
    void Close();
    void Skip();
    void Click();

    float shownFor() const { return elapsed_; }
    bool rewardEarned() const { return earned_; }
    // The advert was disposed while on screen: the view goes too.
    static void AdGone(Ad& ad);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<HouseAdView>& t);

  private:
    void End(bool rewarded);
    HouseNetwork* network_ = nullptr;
    Ad* ad_ = nullptr;
    bool rewarded_ = false;
    bool earned_ = false;
    float elapsed_ = 0.f;
    std::vector<std::string> pictures_;
    static inline std::vector<HouseAdView*> live_;
};

}  // namespace kits::ads
