#include "shooting/bulletRayHit.hpp"

#include <array>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "shooting/Gun.hpp"
#include "shooting/ShotRays.hpp"
#include "shooting/follow.hpp"
#include "state/Coins.hpp"
#include "state/HuntNews.hpp"

using engine::Physics;
using engine::RaycastHit;

LONGSHOT_COMPONENT(bulletRayHit, engine::Behaviour)

namespace {

struct ZoneAward {
    const char* tag;
    int label;  // child of the HUD's hitText
    const char* text;
    int coins;
};
// First match wins.
constexpr std::array<ZoneAward, 5> kAwards{{
    {"Head", 1, "$100", 100},
    {"Brain", 2, "$200", 200},
    {"Heart", 3, "$150", 150},
    {"Lungs", 4, "$150", 150},
    {"Body", 0, "$50", 50},
}};

}  // namespace

void bulletRayHit::Reflect(engine::TypeBuilder<bulletRayHit>& t) {
    t.method("FirstDetected", &bulletRayHit::FirstDetected)
        .method("RunningDetected", &bulletRayHit::RunningDetected)
        .method("HittingDetect", &bulletRayHit::HittingDetect);
}

void bulletRayHit::Awake() {
    instance = this;
}

void bulletRayHit::Start() {
    // The award guard and the zone flags describe the latest bullet.
    Gun::camDetachChk = false;
    Bullet_hitted = false;
    Head_s = Body_s = Heart_s = brain_s = lung_s = false;
}

void bulletRayHit::FixedUpdate() {
    if (!follow::followChk) return;
    if (!firstDetecte) {
        FirstDetected();
        if (!follow::followChk) return;
    }
    if (firstDetecte) {
        RunningDetected();
        if (!follow::followChk) return;
    }
    if (runningDetect) HittingDetect();
}

void bulletRayHit::FirstDetected() {
    RaycastHit hit;
    const engine::Transform& t = transform();
    if (!Physics::Raycast(t.position(), t.forward(), hit, 2000.f, shot::kAllButIgnoreRaycast))
        return;
    if (shot::IsTarget(hit))
        firstDetecte = true;
    else
        follow::followChk = false;  // the shot will miss: the rifle takes the view back
}

void bulletRayHit::RunningDetected() {
    RaycastHit hit;
    const engine::Transform& t = transform();
    if (!Physics::Raycast(t.position(), t.forward(), hit, 30.f, shot::kAllButIgnoreRaycast)) return;
    if (shot::IsTarget(hit)) {
        runningDetect = true;
    } else {
        Gun::camDetachChk = true;
        follow::followChk = false;
    }
}

void bulletRayHit::PayZoneAward() {
    const engine::Transform& t = transform();
    RaycastHit zone;
    if (Bullet_hitted ||
        !shot::ZoneAhead(t.position(), t.forward(), 2000.f, shot::kAllButIgnoreRaycast, zone))
        return;
    engine::GameObject* struck = shot::StruckObject(zone);
    if (!struck) return;
    for (const ZoneAward& a : kAwards) {
        if (struck->tag != a.tag) continue;
        if (GamePlay_UI_Handler_KT1* hud = GamePlay_UI_Handler_KT1::instance.get())
            hud->ShowZoneAward(a.label, a.text);
        else
            engine::Log("zone award {} without a gameplay HUD: coins only", a.text);
        coins::Add(a.coins);
        hunt_news::ZonePaid(a.tag, a.coins);
        if (GamePlay_UI_Handler_KT1* hud = GamePlay_UI_Handler_KT1::instance.get())
            hud->StartCoroutine("text_off");
        Bullet_hitted = true;
        return;
    }
}

void bulletRayHit::HittingDetect() {
    const engine::Transform& t = transform();
    if (Physics::Raycast(t.position(), t.forward(), 1.f, shot::kAllButIgnoreRaycast))
        PayZoneAward();

    // The flags name the zone that counts, as the award and the readout do: the organ inside
    // the body, not the body the ray meets first.
    RaycastHit hit;
    if (!shot::ZoneAhead(t.position(), t.forward(), 10.f, shot::kAllButIgnoreRaycast, hit)) return;
    if (!shot::IsTarget(hit)) {
        Gun::camDetachChk = true;
        follow::followChk = false;
        return;
    }
    engine::GameObject* struck = shot::StruckObject(hit);
    // A living target moves between steps (its head above all): the flags say the zone the
    // shot counts as now, the one the award pays at the impact, not every zone it once neared.
    Head_s = Body_s = Heart_s = brain_s = lung_s = false;
    if (struck->name == "LungAnim") lung_s = true;
    if (struck->name == "Heart") Heart_s = true;
    if (struck->name == "Brain Prefeb") brain_s = true;
    if (struck->tag == "Head") Head_s = true;
    if (struck->tag == "Body") Body_s = true;
    shot::Slowotion(0.015f, 400.f);
}
