#pragma once
// The rifle: state cycle, ammunition and zoom. Shared state lives here for every scene.
//
// One component per rifle model. It owns the five-state cycle (ready, cooling down, working the
// bolt, reload wanted, reloading) with its clips, sounds and ejected cases; the chamber, the
// magazine and the spare cartridges; the scope zoom with its slider, buttons and reticles; look
// sensitivity while zoomed; the sway of the model; and, after every frame, the hand-over between
// the first-person cameras and the bullet-follow camera. Firing is Shoot (GunShoot.cpp).
//
// The rifle is not a bullet: it never runs the bullet's look-ahead tests, so it derives from
// Behaviour rather than from the bullet's ray component.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Animation;
class AudioSource;
class Camera;
class ParticleSystem;
class Texture;
namespace ui {
class Image;
class Slider;
}  // namespace ui
}  // namespace engine
class FPSController;
class TimeManager;

class Gun : public engine::Behaviour {
  public:
    // The rifle of the current rifle view; stored when it first runs.
    static inline engine::Ref<Gun> instance;
    // The bullet camera is to leave the bullet because its path holds no target.
    static inline bool camDetachChk = false;

    // ---- configuration ----
    bool Active = true;
    engine::Ref<engine::GameObject> Bullets;
    engine::Ref<engine::GameObject> Shell;
    engine::Ref<engine::Transform> ShellSpawn;
    engine::Ref<engine::Camera> NormalCamera;
    float FireRate = 0.2f;
    float KickPower = 10.f;
    std::vector<float> ZoomFOVLists;
    int IndexZoom = 0;
    engine::Vector2 Offset{0.f};
    float CooldownTime = 0.8f;
    float BoltTime = 0.35f;
    bool HideGunWhileZooming = true;
    engine::AudioClipPtr SoundGunFire, SoundBoltStart, SoundBoltEnd, SoundReloadStart,
        SoundReloadEnd;
    float MouseSensitive = 1.f;
    float MouseSensitiveZoom = 0.5f;
    bool SemiAuto = false;
    bool InfinityAmmo = true;
    int BulletNum = 1;
    int Spread = 0;
    int ClipSize = 30;
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";

    // ---- ammunition ----
    int AmmoIn = 1;
    int Clip = 30;
    int AmmoPack = 90;

    // ---- run-time state ----
    int gunState = 0;
    bool Zooming = false;
    float timefire = -1000.f;  // never fired: the rifle is ready from the first frame
    float cooldowntime = 0.f;
    bool boltout = false;
    float fovTemp = 60.f;
    engine::Vector3 positionTemp{0.f};
    engine::Quaternion rotationTemp{1.f, 0.f, 0.f, 0.f};
    engine::Ref<engine::AudioSource> audiosource;
    engine::Ref<FPSController> FPSmotor;
    engine::Ref<engine::GameObject> bullet;
    bool tempChk = false;

    // ---- scene references ----
    engine::Ref<engine::ui::Slider> mainSlider;
    engine::Ref<engine::ui::Image> simpleAim;
    std::vector<engine::Ref<engine::ui::Image>> crossHairOwnUse;
    engine::Ref<engine::Camera> followCam;
    engine::Ref<engine::Camera> gunCam;
    engine::Ref<engine::GameObject> firstGun;
    std::vector<engine::Ref<engine::GameObject>> gunHideParts;
    engine::Ref<engine::GameObject> followCamEndPosition;
    engine::Ref<engine::Transform> followInitialPosition;
    engine::Vector3 offSet2{0.f};
    engine::Ref<engine::ParticleSystem> fireGlow;
    engine::Ref<TimeManager> time;

    // ---- declared, no part in the behaviour ----
    engine::Ref<engine::GameObject> dummyBullet;
    float LifeTimeBullet = 3.f;
    std::shared_ptr<engine::Texture> CrosshairImg, CrosshairZoom;
    int AmmoPackMax = 90;
    bool gunviewChk = false;
    int camMoveCount = 0;
    engine::Vector3 offSet3{0.f};
    engine::Ref<engine::Transform> bulletSpawnPoint;
    engine::Vector3 point{0.f};
    bool test = false;
    int temp = 0;
    engine::Ref<engine::Transform> tempPoint;

    // ---- operations ----
    void Shoot();
    void Reload();
    void SetActive(bool active);
    void ZoomButton();
    void ZoomButton1();
    void sliderValue();
    void ZoomDelta(int plus);
    void ZoomToggle();
    void Zoom() { Zooming = !Zooming; }
    void OffsetAdjust(engine::Vector2 adj) { Offset += adj; }
    void chkTrue() { gunviewChk = true; }
    // Releases the latest bullet: enables its kit bullet component.
    void bulletOn();
    // The staged start of a followed flight (started by name "GunParts").
    engine::Routine GunParts();
    // An alternative start of a followed flight, for scene content only.
    engine::Routine cameraSlowmotion();
    // The player has seen enough of a followed flight: the staged start is done at once and the
    // bullet goes on to `short_` units before what it will strike; from there the look-ahead's
    // slow motion runs as in any flight. Nothing without a followed bullet.
    void SkipToImpact(float short_ = 6.f);

    // Spawns a spent case at ShellSpawn and throws it to the right.
    void EjectShell();
    // The reticle of this level: entry CurrLevelIndex mod 3 of crossHairOwnUse, or null.
    engine::ui::Image* LevelReticle() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    static void Reflect(engine::TypeBuilder<Gun>& t);

  private:
    void StepCycle(engine::Animation& anim);
    void StartBoltOrReloadFade(engine::Animation& anim, const std::string& pose);
    void PlaySound(const engine::AudioClipPtr& clip);
    void ShowAimMarker(bool on);
    void ShowSlider(bool on);
    void RecoverTimeScale();
    void TakeRestPose();

    bool restTaken_ = false;  // positionTemp and rotationTemp hold the model's rest pose
};
