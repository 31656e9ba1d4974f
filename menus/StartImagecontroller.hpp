#pragma once
// The start-up screen: asks once for consent to adverts and data collection, then shows the
// maker's splash picture and the game's own, and goes on to the main menu (build position 1).
// A second entry in the same run goes straight on. Declining stores nothing: no advert or
// analytics code starts, and the game plays in full.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}

class StartImagecontroller : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> startimage;
    engine::Ref<engine::GameObject> AddLoder;
    engine::Ref<engine::GameObject> PrivacyObj;
    engine::Ref<engine::GameObject> NativeBan;
    std::string filePath;
    std::string imagePath;
    std::string tempaddsprite;
    std::string AccImg;
    std::string GameImg;  // the game's own splash picture (a content path)
    static inline int firstcount = 0;

    void On_AgreeButton();
    void On_PrivacyButton();
    void On_NativeBanRun();
    // Declining: the splash runs as it does after agreeing, but nothing is stored.
    void On_DeclineButton();
    void companyimagefadein();
    void load_gameimage();
    void gameimagefadein();

    void Awake() override;
    static void Reflect(engine::TypeBuilder<StartImagecontroller>& t);

  private:
    void StartSplash(float firstDelay);
    void Trigger(const char* name);
};
