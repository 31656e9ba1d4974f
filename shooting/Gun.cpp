/*
 * Runs one rifle: its ammunition cycle, zoom, sway and the switch between the player's camera and
 * the one that follows a bullet. Update steps gunState through 0 ready, 1 cooling down, 2 working
 * the bolt, 3 reload requested and 4 reloading, timing the bolt and the reload by their
 * animations. The zoom controls set Zooming and IndexZoom, which Update turns into a field of view
 * and a look sensitivity. FixedUpdate sways around the pose saved by TakeRestPose, so that pose
 * must be taken before the rifle is moved. LateUpdate restores the player's view when no bullet is
 * followed.
 */
#include "shooting/Gun.hpp"

#include <algorithm>

#include "engine/animation/Animation.hpp"
#include "engine/audio/AudioClipField.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderFields.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "shooting/FPSController.hpp"
#include "shooting/TimeManager.hpp"
#include "shooting/follow.hpp"
#include "state/GlobalScripts.hpp"
#include "state/TimeScaleRule.hpp"

namespace Quat = engine::Quat;
using engine::Time;
using engine::Vector3;

LONGSHOT_COMPONENT(Gun, engine::Behaviour)

void Gun::Reflect(engine::TypeBuilder<Gun>& t) {
    t.field("Active", &Gun::Active)
        .field("Bullets", &Gun::Bullets)
        .field("Shell", &Gun::Shell)
        .field("ShellSpawn", &Gun::ShellSpawn)
        .field("NormalCamera", &Gun::NormalCamera)
        .field("FireRate", &Gun::FireRate)
        .field("KickPower", &Gun::KickPower)
        .field("ZoomFOVLists", &Gun::ZoomFOVLists)
        .field("IndexZoom", &Gun::IndexZoom)
        .field("Offset", &Gun::Offset)
        .field("CooldownTime", &Gun::CooldownTime)
        .field("BoltTime", &Gun::BoltTime)
        .field("HideGunWhileZooming", &Gun::HideGunWhileZooming)
        .field("SoundGunFire", &Gun::SoundGunFire)
        .field("SoundBoltStart", &Gun::SoundBoltStart)
        .field("SoundBoltEnd", &Gun::SoundBoltEnd)
        .field("SoundReloadStart", &Gun::SoundReloadStart)
        .field("SoundReloadEnd", &Gun::SoundReloadEnd)
        .field("MouseSensitive", &Gun::MouseSensitive)
        .field("MouseSensitiveZoom", &Gun::MouseSensitiveZoom)
        .field("SemiAuto", &Gun::SemiAuto)
        .field("InfinityAmmo", &Gun::InfinityAmmo)
        .field("BulletNum", &Gun::BulletNum)
        .field("Spread", &Gun::Spread)
        .field("ClipSize", &Gun::ClipSize)
        .field("IdlePose", &Gun::IdlePose)
        .field("ShootPose", &Gun::ShootPose)
        .field("ReloadPose", &Gun::ReloadPose)
        .field("BoltPose", &Gun::BoltPose)
        .field("AmmoIn", &Gun::AmmoIn)
        .field("Clip", &Gun::Clip)
        .field("AmmoPack", &Gun::AmmoPack)
        .field("gunState", &Gun::gunState)
        .field("mainSlider", &Gun::mainSlider)
        .field("simpleAim", &Gun::simpleAim)
        .field("crossHairOwnUse", &Gun::crossHairOwnUse)
        .field("followCam", &Gun::followCam)
        .field("gunCam", &Gun::gunCam)
        .field("firstGun", &Gun::firstGun)
        .field("gunHideParts", &Gun::gunHideParts)
        .field("followCamEndPosition", &Gun::followCamEndPosition)
        .field("followInitialPosition", &Gun::followInitialPosition)
        .field("offSet2", &Gun::offSet2)
        .field("fireGlow", &Gun::fireGlow)
        .field("time", &Gun::time)
        .field("dummyBullet", &Gun::dummyBullet)
        .field("LifeTimeBullet", &Gun::LifeTimeBullet)
        .field("CrosshairImg", &Gun::CrosshairImg)
        .field("CrosshairZoom", &Gun::CrosshairZoom)
        .field("AmmoPackMax", &Gun::AmmoPackMax)
        .field("gunviewChk", &Gun::gunviewChk)
        .field("camMoveCount", &Gun::camMoveCount)
        .field("offSet3", &Gun::offSet3)
        .field("bulletSpawnPoint", &Gun::bulletSpawnPoint)
        .field("point", &Gun::point)
        .field("test", &Gun::test)
        .field("temp", &Gun::temp)
        .field("tempPoint", &Gun::tempPoint)
        .method("Shoot", &Gun::Shoot)
        .method("Reload", &Gun::Reload)
        .method("SetActive", &Gun::SetActive)
        .method("ZoomButton", &Gun::ZoomButton)
        .method("ZoomButton1", &Gun::ZoomButton1)
        .method("sliderValue", &Gun::sliderValue)
        .method("ZoomDelta", &Gun::ZoomDelta)
        .method("ZoomToggle", &Gun::ZoomToggle)
        .method("Zoom", &Gun::Zoom)
        .method("chkTrue", &Gun::chkTrue)
        .method("bulletOn", &Gun::bulletOn)
        .routine("GunParts", &Gun::GunParts)
        .routine("cameraSlowmotion", &Gun::cameraSlowmotion)
        // After the time controller: a frame without a bullet ends at time scale 1.
        .order(timescale::kRifleOrder);
}

// ---- lifecycle ----

void Gun::Awake() {
    TakeRestPose();
    // One unit low: the sway brings the rifle up into view.
    transform().SetLocalPosition(positionTemp - Vector3(0, 1, 0));
}

// Once, from the pose the model was given: on creation, or at the first switch when the rifle's
// object starts inactive (it is put away before it is created, and must not take the pose it
// was put away in).
void Gun::TakeRestPose() {
    // Without this guard a rifle resting at height 0 and lowered to -1 by SetActive would have -1
    // saved as its rest pose in Awake, and would then sink to -2.
    if (restTaken_) return;
    restTaken_ = true;
    positionTemp = transform().localPosition();
    rotationTemp = transform().localRotation();
}

void Gun::Start() {
    instance = this;
    if (auto* anim = GetComponent<engine::Animation>())
        anim->cullingType = engine::AnimationCullingType::AlwaysAnimate;
    FPSmotor = transform().root()->gameObject().GetComponentInChildren<FPSController>(true);
    Zooming = false;
    audiosource = GetComponent<engine::AudioSource>();
    // The unzoomed field of view, to which Update eases back and SetActive resets.
    if (NormalCamera) fovTemp = NormalCamera->fieldOfView;
    AmmoIn = std::min(AmmoIn, 1);
}

void Gun::RecoverTimeScale() {
    // A held scale (pause, result panels, death, level start) belongs to its owner.
    if (bullet || Time::timeScale == 1.f || timescale::IsHeld()) return;
    if (time) {
        time->DoSlowotion(1.f, 1.f);
    } else {
        // Without a time controller the same recovery by hand, so slow motion cannot stick.
        Time::timeScale = 1.f;
        // The physics step goes back with the scale, since the sway here and the camera bob are
        // both computed from it.
        Time::fixedDeltaTime = 0.02f;
    }
}

void Gun::Update() {
    RecoverTimeScale();
    if (!Zooming && mainSlider) mainSlider->SetValue(0.f);
    // The knob follows steps made by the wheel, the keys or the dial (without telling the
    // rifles: the step is already theirs).
    if (Zooming && Active && mainSlider && int(mainSlider->value()) != IndexZoom)
        mainSlider->SetValueWithoutNotify(float(IndexZoom));
    // HideGun takes visibility, so the rifle's view goes off while zoomed. It is left alone while
    // the player's camera is disabled.
    if (HideGunWhileZooming && FPSmotor && NormalCamera && NormalCamera->enabled())
        FPSmotor->HideGun(!Zooming);

    auto* anim = GetComponent<engine::Animation>();
    // A rifle that is put away, or has no Animation, stops here: no cycle, no sensitivity and no
    // easing of the zoom.
    if (!anim || !Active) return;

    StepCycle(*anim);

    if (FPSmotor) {
        const float s = Zooming ? MouseSensitiveZoom : MouseSensitive;
        FPSmotor->sensitivityXMult = s;
        FPSmotor->sensitivityYMult = s;
        FPSmotor->Noise = Zooming;
    }

    if (Zooming) {
        if (!ZoomFOVLists.empty()) {
            // The dial may have set a step this rifle lacks: use the nearest one it has.
            const int last = static_cast<int>(ZoomFOVLists.size()) - 1;
            const float fov = ZoomFOVLists[static_cast<size_t>(std::clamp(IndexZoom, 0, last))];
            // Looking slows down as the view narrows: with MouseSensitive at 1, a field of view of
            // 20 gives 0.32. The value is handed to the look controller on the next Update, as the
            // assignment above has already run.
            MouseSensitiveZoom = fov * (MouseSensitive * 0.16f / 10.f);
            // Closes a tenth of the gap per frame: from 60 toward 20 it goes to 56, then 52.4.
            if (NormalCamera) NormalCamera->fieldOfView += (fov - NormalCamera->fieldOfView) / 10.f;
        }
    } else if (NormalCamera) {
        NormalCamera->fieldOfView += (fovTemp - NormalCamera->fieldOfView) / 10.f;
    }

    // Shots sound lower in slow motion, but never below half pitch: a time scale of 0.1 still
    // gives 0.5.
    if (audiosource) audiosource->pitch = std::max(Time::timeScale, 0.5f);
}

// ---- the state cycle ----

void Gun::PlaySound(const engine::AudioClipPtr& clip) {
    if (clip && audiosource) audiosource->PlayOneShot(clip);
}

void Gun::StartBoltOrReloadFade(engine::Animation& anim, const std::string& pose) {
    // The default clip is set along with the fade because StepCycle checks it later: the bolt
    // state to see whether it still plays, the reload state to see whether it was started.
    anim.clip = anim.GetClip(pose);
    anim.CrossFade(pose, 0.5f, true);
}

void Gun::StepCycle(engine::Animation& anim) {
    switch (gunState) {
        case 0:
            // A chambered cartridge means the rifle is ready and nothing moves until it is gone.
            if (AmmoIn > 0) break;
            if (Clip < 1) {
                gunState = 3;
                break;
            }
            if (anim.GetClip(BoltPose)) StartBoltOrReloadFade(anim, BoltPose);
            // The state moves on even without a bolt clip; the next Update then takes the progress
            // as 1 and chambers at once.
            gunState = 2;
            if (FPSmotor && Zooming) {
                // The scope rolls and kicks as the bolt opens.
                FPSmotor->localCameraRotationOffset = Vector3(0, 0, 20);
                FPSmotor->stunY = 0.2f;
            }
            PlaySound(SoundBoltStart);
            // The cartridge leaves the clip as the bolt opens and reaches AmmoIn as it closes.
            // With 5 in the clip there are 4 left and one chambered afterwards.
            Clip -= 1;
            break;
        case 1:
            // cooldowntime is the moment the wait began and CooldownTime its length: 10 and 1.5
            // end it at 11.5.
            if (Time::time >= cooldowntime + CooldownTime) gunState = 0;
            break;
        case 2: {
            engine::AnimationState* bolt =
                anim.GetClip(BoltPose) ? anim.GetState(BoltPose) : nullptr;
            // A rifle without a bolt clip chambers at once.
            const float t = bolt ? bolt->normalizedTime() : 1.f;
            // This state ends by the animation's progress, so a bolt animation that was stopped
            // midway has to be started again.
            if (bolt && anim.clip && !anim.IsPlaying(anim.clip->name)) anim.Play();
            // The progress stays above BoltTime for many frames; boltout limits the cycle to one
            // shell.
            if (t > BoltTime && !boltout) {
                EjectShell();
                boltout = true;
                if (FPSmotor && Zooming) {
                    FPSmotor->localCameraRotationOffset = Vector3(0, 0, -5);
                    FPSmotor->stunY = 0.1f;
                }
            }
            // The bolt counts as closed slightly before its clip ends, which leaves time to fade
            // into the idle pose.
            if (t > 0.9f) {
                gunState = 0;
                AmmoIn = 1;
                if (anim.GetClip(IdlePose)) anim.CrossFade(IdlePose);
                PlaySound(SoundBoltEnd);
            }
            break;
        }
        case 3:
            if (anim.GetClip(ReloadPose) && (AmmoPack > 0 || InfinityAmmo)) {
                StartBoltOrReloadFade(anim, ReloadPose);
                gunState = 4;
                Zooming = false;  // the scope drops
                PlaySound(SoundReloadStart);
            } else {
                // With nothing to load the cycle returns to 0, and an empty rifle is sent back
                // here on the following Update. It thus keeps checking, and given a reload clip,
                // the reload starts by itself once AmmoPack is filled.
                gunState = 0;
            }
            break;
        case 4: {
            if (!anim.GetClip(ReloadPose)) {
                gunState = 0;
                break;
            }
            if (!anim.clip || anim.clip->name != ReloadPose)
                StartBoltOrReloadFade(anim, ReloadPose);
            engine::AnimationState* reload = anim.GetState(ReloadPose);
            if (reload && reload->normalizedTime() > 0.8f) {
                gunState = 0;
                if (InfinityAmmo) {
                    Clip = ClipSize;
                } else {
                    // A short pack fills the clip partly: 3 left for a clip of 5 gives 3 and
                    // empties the pack. AmmoIn is still 0, so the next Update works the bolt and
                    // chambers the first of them.
                    Clip = std::min(AmmoPack, ClipSize);
                    AmmoPack -= Clip;
                }
                if (Clip >= 1) {
                    if (anim.GetClip(IdlePose)) anim.CrossFade(IdlePose);
                    PlaySound(SoundReloadEnd);
                }
            }
            break;
        }
        default:
            break;
    }
}

void Gun::EjectShell() {
    if (!Shell || !ShellSpawn) return;
    engine::GameObject* shell =
        engine::Instantiate(*Shell, ShellSpawn->position(), ShellSpawn->rotation());
    // The push and spin need a Rigidbody; a shell without one just stays where it appears until it
    // is destroyed.
    if (auto* body = shell->GetComponent<engine::Rigidbody>()) {
        body->AddForce(2.f * ShellSpawn->right());
        body->AddTorque(10.f * Quat::ToEuler(engine::Random::rotation()));
    }
    engine::Destroy(shell, 5.f);
}

void Gun::Reload() {
    // A reload is accepted only in the ready state, so it cannot cut into a bolt movement or
    // restart a running reload. With 3 in the clip, 10 in the pack and a clip size of 5, it ends
    // at 5 and 5.
    if (gunState != 0) return;
    AmmoIn = 0;
    Clip = 0;  // the cartridges are discarded
    gunState = 3;
}

// ---- switching and zoom ----

void Gun::SetActive(bool active) {
    // Must come before the lowering below, which would otherwise be saved as the rest pose.
    TakeRestPose();
    Active = active;
    gameObject().SetActive(active);
    if (active) instance = this;  // the HUD reads the current rifle's widgets through it
    Zooming = false;
    IndexZoom = 0;
    transform().SetLocalPosition(positionTemp - Vector3(0, 1, 0));
    if (NormalCamera) NormalCamera->fieldOfView = fovTemp;
}

engine::ui::Image* Gun::LevelReticle() const {
    if (crossHairOwnUse.empty()) return nullptr;
    const int n = 3;
    // Three reticles repeat over the levels. The remainder of a negative number is negative in
    // C++, so n is added and taken off again: -1 gives 2, level 4 gives 1. Callers must expect
    // null, both for a short list and for an empty entry.
    const int i = ((GlobalScripts::CurrLevelIndex % n) + n) % n;
    if (i >= static_cast<int>(crossHairOwnUse.size())) return nullptr;
    return crossHairOwnUse[static_cast<size_t>(i)].get();
}

void Gun::ShowAimMarker(bool on) {
    if (simpleAim) simpleAim->gameObject().SetActive(on);
}

void Gun::ShowSlider(bool on) {
    if (mainSlider) mainSlider->gameObject().SetActive(on);
}

void Gun::ZoomButton() {
    Zooming = true;
    // Just above 0 on purpose: sliderValue treats it as zoomed, yet it truncates to step 0, the
    // widest one.
    if (mainSlider) mainSlider->SetValue(0.15f);
    Zooming = true;  // whatever the slider's notification made of it
    ShowSlider(true);
    ShowAimMarker(false);
    if (auto* reticle = LevelReticle()) reticle->gameObject().SetActive(true);
}

void Gun::ZoomButton1() {
    Zooming = false;
    if (mainSlider) mainSlider->SetValue(0.f);
    ShowSlider(false);
    ShowAimMarker(true);
    if (auto* reticle = LevelReticle()) reticle->gameObject().SetActive(false);
}

void Gun::sliderValue() {
    if (!mainSlider) return;
    const float value = mainSlider->value();
    if (IndexZoom < static_cast<int>(ZoomFOVLists.size())) IndexZoom = static_cast<int>(value);
    if (value > 0.f) {
        Zooming = true;
        ShowAimMarker(false);
    } else if (value == 0.f) {
        // Just the exact 0 end of the slider drops the scope; anything above it keeps the scope
        // up, even while the step is still 0.
        Zooming = false;
        ShowAimMarker(true);
        if (auto* reticle = LevelReticle()) reticle->gameObject().SetActive(false);
    }
}

void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    const int last = static_cast<int>(ZoomFOVLists.size()) - 1;
    // Only the sign of plus matters, and 0 steps down like a negative value. With an empty list
    // last is -1, so stepping up is impossible.
    if (plus > 0) {
        if (IndexZoom < last) IndexZoom += 1;
    } else if (IndexZoom > 0) {
        IndexZoom -= 1;
    }
}

void Gun::ZoomToggle() {
    const int last = static_cast<int>(ZoomFOVLists.size()) - 1;
    // With three steps, presses from 0 go to 1, then 2, then out of the scope and back to 0.
    if (IndexZoom < last) {
        Zooming = true;
        IndexZoom += 1;
    } else {
        Zooming = false;
        IndexZoom = 0;
    }
}

// ---- sway and the camera hand-over ----

void Gun::FixedUpdate() {
    if (!FPSmotor || !Active) return;
    const kits::CharacterMotor* motor = FPSmotor->motor.get();
    // The velocity is halved, so the wider sway begins above 4. Below 2, b is 0 and the sine and
    // cosine stand still, leaving a fixed offset of 0.015 upward.
    const float speed = std::clamp(motor ? glm::length(motor->velocity()) * 0.5f : 0.f, 0.f, 10.f);
    float a = 0.1f, b = 1.f;
    if (speed > 2.f) {
        a = 0.2f;
        b = 1.4f;
    } else if (speed < 1.f) {
        a = 0.05f;
        b = 0.f;
    }
    const float t = Time::time;
    const Vector3 target = positionTemp + Vector3(a * 0.2f * std::sin(b * 5.f * t),
                                                  a * 0.3f * std::cos(b * 10.f * t), 0.f);
    const float dt = Time::fixedDeltaTime;
    // The target is built from the rest pose, not the current position, so the sway cannot drift.
    // At a step of 0.02 this covers 8% of the way, which also raises a lowered rifle gradually.
    transform().SetLocalPosition(
        engine::Vec3::Lerp(transform().localPosition(), target, engine::Mathf::Clamp01(dt * 4.f)));
    const Vector3 rest = Quat::ToEuler(rotationTemp);
    // The rifle leans with the camera's last turn, and a full sideways push rolls it by 7 degrees.
    const engine::Quaternion turn =
        Quat::Euler(rest.x + FPSmotor->rotationDif.x, rest.y + FPSmotor->rotationDif.y,
                    rest.z + 7.f * FPSmotor->direction.x);
    transform().SetLocalRotation(
        Quat::Slerp(transform().localRotation(), turn, engine::Mathf::Clamp01(dt * 3.f)));
}

void Gun::LateUpdate() {
    if (bullet && camDetachChk) {
        // Detached once per shot flag, keeping its place in the world, so that the camera no
        // longer moves with its former parent.
        if (followCam) followCam->transform().SetParent(nullptr, true);
        camDetachChk = false;
    }
    if (!follow::followChk || !bullet) {
        // Restores the view once per return, because it switches on the very camera it tests.
        // Later frames leave the marker and the reticle to the zoom controls.
        if (NormalCamera && !NormalCamera->enabled()) {
            NormalCamera->SetEnabled(true);
            if (gunCam) gunCam->SetEnabled(true);
            // The rifle as the player left it: the shot hid the marker and the reticles.
            ShowAimMarker(!Zooming);
            if (auto* reticle = LevelReticle()) reticle->gameObject().SetActive(Zooming);
        }
        if (followCam) followCam->SetEnabled(false);
        return;
    }
    if (tempChk && followCam) {
        // The short move is issued anew each frame, so the camera keeps chasing a point that
        // travels with the bullet. A bullet without that child leaves the camera where it is.
        if (engine::Transform* p2 = bullet->transform().Find("point2"))
            engine::Tween::Move(followCam->transform(), p2->position(), 0.1f);
    }
}
