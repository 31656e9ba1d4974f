// Firing a shot: Gun::Shoot, the release of the bullet and the staged start of a followed
// flight (GunParts), plus the alternative start cameraSlowmotion.
#include "engine/animation/Animation.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ImageEffects.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Image.hpp"
#include "kits/bullettime/ActionBullet.hpp"
#include "shooting/FPSController.hpp"
#include "shooting/Gun.hpp"
#include "shooting/GunHanddle.hpp"
#include "shooting/ShotRays.hpp"
#include "shooting/SmoothFollow.hpp"
#include "shooting/TimeManager.hpp"
#include "shooting/bulletDetector.hpp"
#include "shooting/follow.hpp"
#include "state/HuntNews.hpp"

using engine::Time;
using engine::Vector3;

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Without a bulletDetector in the scene the request is dropped and the time scale stays as it is.
void SlowMotionNow(float timeValue, float duration) {
    if (bulletDetector* d = bulletDetector::instance.get()) d->slowMotionNow(timeValue, duration);
}

// The animator of a bullet's child, if it has that child and the child has one.
engine::Animator* ChildAnimator(engine::GameObject& bullet, int index) {
    if (index >= bullet.transform().childCount()) return nullptr;
    return bullet.transform().GetChild(index)->gameObject().GetComponent<engine::Animator>();
}

}  // namespace

// Fires only from state 0 with a round in the chamber. With an empty chamber nothing is spawned,
// but the magazine check at the end still runs and can ask for a reload.
void Gun::Shoot() {
    // Whatever follows, the slider goes and the plain aim marker comes back.
    if (GunHanddle* h = GunHanddle::instance.get()) {
        Show(h->myslider, false);
        Show(h->simpleaim, true);
    }
    // The comparison is strict: after a shot at 5.0 with FireRate 0.2, the next one needs a time
    // above 5.2.
    if (!Active || !(Time::time > timefire + FireRate) || gunState != 0) return;

    if (AmmoIn >= 1) {
        hunt_news::ShotFired();
        if (FPSmotor) FPSmotor->stunY = KickPower;
        if (SoundGunFire && audiosource) audiosource->PlayOneShot(SoundGunFire);

        // The ammunition is counted once after this loop, so one shot costs one cartridge whatever
        // BulletNum is.
        for (int i = 0; i < BulletNum; ++i) {
            if (!Bullets || !NormalCamera) continue;
            // The marker's colour is the signal for a followed shot: it must equal green exactly,
            // and a missing marker means an ordinary shot.
            follow::followChk = simpleAim && simpleAim->color == engine::Color::green();

            engine::Camera& cam = *NormalCamera;
            const Vector3 centre(float(engine::Screen::width / 2),
                                 float(engine::Screen::height / 2), 0.f);
            bullet = engine::Instantiate(*Bullets, cam.ScreenToWorldPoint(centre),
                                         cam.transform().rotation());
            auto r = [this] { return Spread != 0 ? engine::Random::Range(-Spread, Spread) : 0; };
            // Drawn into named variables one after another, because C++ leaves the evaluation
            // order of constructor arguments open; this ties each draw to a fixed axis.
            const float r1 = float(r()), r2 = float(r()), r3 = float(r());
            // Offset and spread count in thousandths: Offset.x 20 with r1 5 adds 0.025 to the x of
            // the forward vector.
            bullet->transform().SetForward(cam.transform().forward() +
                                           0.001f * Vector3(Offset.x + r1, Offset.y + r2, r3));

            if (follow::followChk && bullet) {
                // A bullet-camera shot: the view leaves the rifle and rides behind the bullet.
                engine::Log("SimpleAnimal");
                if (followCam) {
                    if (followInitialPosition)
                        followCam->transform().SetRotation(followInitialPosition->rotation());
                    followCam->SetEnabled(true);
                }
                if (fireGlow) fireGlow->Play();
                // The first followed bullet disables this camera, so further bullets of the same
                // shot skip the block and GunParts is started once.
                if (NormalCamera->enabled()) {
                    NormalCamera->SetEnabled(false);
                    if (gunCam) gunCam->SetEnabled(false);
                    Show(firstGun, true);
                    for (const auto& part : gunHideParts) Show(part, false);
                    if (engine::GameObject* animalCam = engine::GameObject::Find("AnimalCamera"))
                        if (auto* c = animalCam->GetComponent<engine::Camera>())
                            c->SetEnabled(false);
                    if (time) time->DoSlowotion(0.01f, 300.f);
                    if (followCam && followCamEndPosition)
                        engine::Tween::Move(followCam->transform(),
                                            followCamEndPosition->transform().position(), 0.045f);
                    for (const auto& reticle : crossHairOwnUse)
                        if (reticle) reticle->gameObject().SetActive(false);
                    if (simpleAim) simpleAim->gameObject().SetActive(false);
                    // Started by name so that SkipToImpact can stop it by the same name.
                    StartCoroutine("GunParts");
                }
            } else {
                // An ordinary bullet is released by this delayed call; a followed one waits for
                // GunParts or SkipToImpact to do it.
                Invoke("bulletOn", 0.01f);
            }
        }

        boltout = false;
        if (auto* anim = GetComponent<engine::Animation>()) {
            anim->Stop();
            if (anim->GetClip(ShootPose)) anim->Play(ShootPose, true);
        }
        // timefire is the moment the FireRate test at the top measures from.
        timefire = cooldowntime = Time::time;

        // A semi-automatic rifle refills the chamber from the magazine at once: Clip 30 becomes
        // 29, AmmoIn is 1 again and the state stays 0, so only FireRate delays the next shot.
        if (SemiAuto) {
            EjectShell();
            if (Clip < 1) {
                gunState = 3;
            } else {
                AmmoIn = 1;
                Clip -= 1;
            }
        } else {
            // Leaving state 0 blocks further shots until the cycle has come back to it; the
            // chamber goes from 1 to 0.
            gunState = 1;
            AmmoIn -= 1;
        }
    }
    // Must come last, as it overrides the state 1 set above: firing the chambered round with Clip
    // at 0 ends in state 3, reload wanted.
    if (Clip < 1) gunState = 3;
}

void Gun::bulletOn() {
    if (!bullet) return;
    if (auto* kit = bullet->GetComponent<kits::ActionBullet>()) kit->SetEnabled(true);
}

// Takes about 0.068 seconds of waits in all: camera to the bullet, release, the two child
// animators, then the chase effects. The bullet is tested again after the waits because it may be
// gone by then.
engine::Routine Gun::GunParts() {
    // Slightly longer than the 0.045 camera move begun in Shoot, so the turn towards the bullet
    // starts after that move.
    co_await engine::WaitForSeconds{0.0455f};

    if (bullet && followCam) {
        engine::Tween::LookAt(followCam->transform(), bullet->transform().position(), 0.01f);
        // Attached before bulletOn, so the camera is already the bullet's child when the bullet is
        // released.
        followCam->transform().SetParent(&bullet->transform(), true);
    }
    co_await engine::WaitForSeconds{0.0001f};

    bulletOn();
    // This value holds while the child animators start; the 0.3 further down replaces it once
    // those children are hidden.
    SlowMotionNow(0.004f, 400.f);
    co_await engine::WaitForSeconds{0.002f};

    if (bullet)
        if (auto* a = ChildAnimator(*bullet, 0)) a->SetEnabled(true);
    co_await engine::WaitForSeconds{0.008f};

    if (bullet)
        if (auto* a = ChildAnimator(*bullet, 1)) a->SetEnabled(true);
    co_await engine::WaitForSeconds{0.008f};

    if (bullet) {
        engine::Transform& b = bullet->transform();
        // The childCount test lets a bullet with fewer than two children pass.
        for (int i = 0; i < 2 && i < b.childCount(); ++i)
            b.GetChild(i)->gameObject().SetActive(false);
    }
    if (bullet) {
        if (followCam) {
            if (auto* smooth = followCam->GetComponent<SmoothFollow>()) smooth->SetEnabled(true);
            if (auto* blur = followCam->GetComponent<engine::FocusBlurEffect>())
                blur->SetEnabled(true);
        }
        if (auto* trail = bullet->GetComponent<engine::TrailRenderer>()) trail->SetEnabled(true);
    }
    SlowMotionNow(0.3f, 400.f);
    co_await engine::WaitForSeconds{0.004f};

    // Undoes what Shoot switched on or hid. It stands outside the bullet tests, so the rifle's
    // parts return even when the bullet is gone.
    if (fireGlow) fireGlow->Stop();
    Show(firstGun, false);
    for (const auto& part : gunHideParts) Show(part, true);
}

engine::Routine Gun::cameraSlowmotion() {
    if (NormalCamera && NormalCamera->enabled()) {
        NormalCamera->SetEnabled(false);
        if (followCam) followCam->SetEnabled(true);
        if (gunCam) gunCam->SetEnabled(false);
        for (const auto& part : gunHideParts) Show(part, false);
    }
    // The wait and the spawn below happen even when NormalCamera was already disabled; only the
    // camera switch is skipped then.
    co_await engine::WaitForSeconds{0.5f};

    Show(firstGun, true);
    if (Bullets && NormalCamera) {
        bullet = engine::Instantiate(*Bullets, NormalCamera->transform().position(),
                                     NormalCamera->transform().rotation());
        tempChk = true;
        if (followCam) {
            engine::Transform& cam = followCam->transform();
            cam.LookAt(bullet->transform().position());
            cam.Translate(bullet->transform().position() + offSet2, false);
        }
    }
}

// Completes the staged start if it is still pending, then moves the bullet forward along its own
// direction. The first part takes effect even when the path ahead strikes nothing.
void Gun::SkipToImpact(float short_) {
    if (!bullet || !follow::followChk) return;
    auto* kit = bullet->GetComponent<kits::ActionBullet>();
    if (!kit) return;
    // Not released means GunParts has not reached bulletOn; stopping it keeps its later steps from
    // running on top of these. A bullet already released goes straight to the ray.
    if (!kit->released()) {
        // The rest of GunParts, without its waits and its slow motion: the look-ahead sets the
        // time of the final metres.
        StopCoroutine("GunParts");
        bulletOn();
        engine::Transform& b = bullet->transform();
        for (int i = 0; i < 2 && i < b.childCount(); ++i)
            b.GetChild(i)->gameObject().SetActive(false);
        if (auto* trail = bullet->GetComponent<engine::TrailRenderer>()) trail->SetEnabled(true);
        if (fireGlow) fireGlow->Stop();
        Show(firstGun, false);
        for (const auto& part : gunHideParts) Show(part, true);
    }
    const engine::Transform& b = bullet->transform();
    const Vector3 dir = engine::Vec3::Normalized(b.forward());
    engine::RaycastHit ahead;
    if (!shot::ZoneAhead(b.position(), dir, 2000.f, shot::kAllButIgnoreRaycast, ahead)) return;
    // dir has length 1, so the dot product is the distance along the path. A strike 50 units ahead
    // with short_ 6 moves the bullet 44 units; at 6 units or less it stays put, so it is never
    // moved backwards.
    const float along = glm::dot(ahead.point - b.position(), dir);
    if (along > short_) kit->SkipTo(b.position() + dir * (along - short_));
}
