/*
 * Builds in code the small scene the rig tests play in, and clears the process-wide game and time
 * state before and after it. The constructor installs the services and then creates the clock, the
 * player with its cameras, the canvas widgets and the bullet and shell templates, in an order that
 * lets later objects be parented or wired to earlier ones. AddRifle hangs rifles under the
 * first-person camera and gives them all the same templates, slider, marker and reticles. A test
 * adds its rifles first and then runs frames, in which the components act on each other.
 */
#include "RigFixture.hpp"

#include <memory>

#include "engine/animation/AnimationSystem.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipGenerators.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/services/Services.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/InstallUI.hpp"
#include "kits/bullettime/ActionBullet.hpp"
#include "state/GameStatics.hpp"
#include "state/TimeScaleRule.hpp"

namespace rigtest {

namespace {

// One curve moves the child named "Bolt" back by 0.1 over the given length. The clip's length is
// then taken from its last key, so `length` sets how long the rifle's action lasts.
AnimationClipPtr Clip(const char* name, float length, WrapMode wrap) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->wrapMode = wrap;
    c->AddCurve("Bolt", CurveProperty::LocalPosition)
        .AddKey(0.f, Vector3(0, 0, 0))
        .AddKey(length, Vector3(0, 0, -0.1f));
    c->FitLengthToKeys();
    return c;
}

}  // namespace

RigTest::RigTest() {
    // Comes before any object is created: components such as the rifle handler publish themselves
    // through statics, and a later reset could wipe those entries.
    ResetGameStatics();
    timescale::Reset();
    ServiceOptions services;
    services.nullRenderer = false;
    services.navigation = false;
    InstallServices(engine_, services);

    GameObject* clock = engine_.CreateGameObject("TimeController");
    timeManager_ = clock->AddComponent<TimeManager>();
    auto* detector = clock->AddComponent<bulletDetector>();
    detector->time = timeManager_;

    player_ = engine_.CreateGameObject("Player");
    motor_ = player_->AddComponent<kits::CharacterMotor>();
    GameObject* camObj = engine_.CreateGameObject("FPSCamera", &player_->transform());
    camObj->transform().SetLocalPosition({0, 1.6f, 0});
    fpsCam_ = camObj->AddComponent<Camera>();
    GameObject* gunCamObj = engine_.CreateGameObject("GunCamera", &camObj->transform());
    gunCam_ = gunCamObj->AddComponent<Camera>();
    look_ = player_->AddComponent<FPSController>();
    look_->FPSCamera = fpsCam_;
    look_->GunView = gunCam_;
    handle_ = player_->AddComponent<GunHanddle>();
    handle_->FPScamera = fpsCam_;
    input_ = player_->AddComponent<FPSInputController>();

    GameObject* follow = engine_.CreateGameObject("FollowCamera");
    followCam_ = follow->AddComponent<Camera>();
    // The follow camera is off at the start, which leaves the view to the first-person camera and
    // the rifle camera.
    followCam_->SetEnabled(false);

    GameObject* canvas = engine_.CreateGameObject("Canvas");
    GameObject* sliderObj = engine_.CreateGameObject("ZoomSlider", &canvas->transform());
    slider_ = sliderObj->AddComponent<ui::Slider>();
    // Equals the last index of AddRifle's default list of six zoom steps, so the slider's top is
    // the strongest step.
    slider_->SetMaxValue(5.f);
    handle_->mainSlider = slider_;
    handle_->myslider = sliderObj;
    GameObject* aimObj = engine_.CreateGameObject("SimpleAim", &canvas->transform());
    aim_ = aimObj->AddComponent<ui::Image>();
    aim_->color = Color::red();
    handle_->simpleaim = aimObj;
    for (const char* n : {"Reticle0", "Reticle1", "Reticle2"}) {
        GameObject* r = engine_.CreateGameObject(n, &canvas->transform());
        reticles_.push_back(r->AddComponent<ui::Image>());
        r->SetActive(false);
    }

    // The templates are created detached, so they are not themselves part of the scene.
    bulletTemplate_ = engine_.CreateDetached("Bullet");
    bulletTemplate_->AddComponent<kits::ActionBullet>()->SetEnabled(false);
    for (const char* n : {"Start0", "Start1", "point2"}) {
        GameObject* c = engine_.CreateGameObject(n, &bulletTemplate_->transform());
        // Picks Start0 and Start1 by their first letter; point2 stays a bare object.
        if (n[0] == 'S') c->AddComponent<Animator>()->SetEnabled(false);
    }
    shellTemplate_ = engine_.CreateDetached("Shell");
    shellTemplate_->AddComponent<Rigidbody>();
}

// The body runs before the engine_ member is destroyed, so these resets happen while the rig's
// objects still exist.
RigTest::~RigTest() {
    Time::Reset();
    timescale::Reset();
    ResetGameStatics();
}

// The rifle's references are filled in after its component is added. They are in time for its
// Start just because no frame has run yet, so rifles must be added before Begin.
Gun* RigTest::AddRifle(const char* name, std::vector<float> zoom, bool startsActive) {
    GameObject* go = engine_.CreateGameObject(name, &fpsCam_->transform());
    go->transform().SetLocalPosition({0.2f, -0.2f, 0.5f});
    // Has to come before the components are added, so that they join an object that is already
    // inactive.
    if (!startsActive) go->SetActive(false);
    GameObject* boltObj = engine_.CreateGameObject("Bolt", &go->transform());
    // The shell's starting point is a child of the bolt, so it moves with it when a clip plays.
    GameObject* spawn = engine_.CreateGameObject("ShellSpawn", &boltObj->transform());
    auto* anim = go->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip(Clip("Idle", 1.f, WrapMode::Loop));
    anim->AddClip(Clip("Shoot", 0.3f, WrapMode::Once));
    anim->AddClip(Clip("Reload", 1.f, WrapMode::ClampForever));
    anim->AddClip(Clip("Bolt", 0.6f, WrapMode::ClampForever));
    go->AddComponent<AudioSource>()->playOnAwake = false;
    Gun* gun = go->AddComponent<Gun>();
    gun->ZoomFOVLists = std::move(zoom);
    gun->Bullets = bulletTemplate_;
    gun->Shell = shellTemplate_;
    gun->ShellSpawn = &spawn->transform();
    gun->SoundGunFire = audiogen::Gunshot();
    gun->SoundBoltStart = audiogen::BoltClack();
    gun->mainSlider = slider_;
    gun->simpleAim = aim_;
    // All rifles get the same three reticle images, not copies.
    for (ui::Image* r : reticles_) gun->crossHairOwnUse.emplace_back(r);
    gun->followCam = followCam_;
    gun->gunCam = gunCam_;
    gun->time = timeManager_;
    rifles_.push_back(gun);
    return gun;
}

int RigTest::BulletCount() const {
    int n = 0;
    // Counts by the name a copy of the template gets. The scene check leaves out objects that
    // belong to no scene.
    for (GameObject* go : engine_.objects())
        if (go->name == "Bullet(Clone)" && go->scene()) ++n;
    return n;
}

}  // namespace rigtest
