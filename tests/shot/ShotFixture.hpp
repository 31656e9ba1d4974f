#pragma once
// A small hunting ground built in code for the shot's game components: physics, the time
// controller and the shot detector, the HUD's message objects, and helpers for zones, rocks
// and bullets. Every test starts from fresh game statics, an empty preference store and time
// scale 1.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Text.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "kits/bullettime/HitReceiver.hpp"
#include "shooting/TimeManager.hpp"
#include "shooting/bulletDetector.hpp"
#include "state/GameStatics.hpp"
#include "state/TimeScaleRule.hpp"

namespace shottest {

class ShotWorld : public ::testing::Test {
  protected:
    engine::Engine engine_;
    TimeManager* time_ = nullptr;
    bulletDetector* detector_ = nullptr;

    ShotWorld() {
        ResetGameStatics();
        timescale::Reset();
        engine::PlayerPrefs::DeleteAll();
        engine::PhysicsSystem::Ensure();
        engine::GameObject* t = engine_.CreateGameObject("Time");
        time_ = t->AddComponent<TimeManager>();
        // Its creep toward 0.5 needs the rifle to bring back 1: on only where a test says.
        time_->SetEnabled(false);
        detector_ = t->AddComponent<bulletDetector>();
        detector_->time = time_;
        bulletDetector::instance = detector_;
    }
    ~ShotWorld() override {
        ResetGameStatics();
        bulletDetector::instance = nullptr;
        engine::PlayerPrefs::DeleteAll();
    }

    engine::GameObject* Box(const std::string& name, engine::Vector3 at,
                            engine::Vector3 size = {2, 2, 0.2f}, const std::string& tag = {}) {
        engine::GameObject* go = engine_.CreateGameObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = size;
        if (!tag.empty()) go->tag = tag;
        return go;
    }
    // A hit zone: a collider whose object carries a hit receiver.
    engine::GameObject* Zone(const std::string& name, engine::Vector3 at,
                             const std::string& tag = {}) {
        engine::GameObject* go = Box(name, at, {2, 2, 0.2f}, tag);
        go->AddComponent<kits::HitReceiver>();
        return go;
    }
    // The HUD with its message (five zone labels) and amount objects, all hidden.
    GamePlay_UI_Handler_KT1* Hud() {
        engine::GameObject* canvas = engine_.CreateGameObject("HUD");
        engine::GameObject* msg = engine_.CreateGameObject("hitText", &canvas->transform());
        msg->AddComponent<engine::ui::Text>();
        for (const char* label : {"Body", "Head", "Brain", "Heart", "Lungs"})
            engine_.CreateGameObject(label, &msg->transform())->SetActive(false);
        msg->SetActive(false);
        engine::GameObject* amount = engine_.CreateGameObject("ScoreText", &canvas->transform());
        amount->AddComponent<engine::ui::Text>();
        amount->SetActive(false);
        auto* hud = canvas->AddComponent<GamePlay_UI_Handler_KT1>();
        hud->hitText = msg;
        hud->ScoreText = amount;
        return hud;
    }
    static std::string TextOf(const engine::Ref<engine::GameObject>& go) {
        return go->GetComponent<engine::ui::Text>()->text;
    }
    static bool LabelShown(GamePlay_UI_Handler_KT1& hud, int i) {
        return hud.hitText->transform().GetChild(i)->gameObject().activeSelf();
    }
    void Frames(int n) { engine_.RunFrames(n, 1.0 / 60.0); }
};

}  // namespace shottest
