// The game's hook into the flight service: when a bullet goes (impact or end of life) the bullet
// camera lets go of it and the flight is no longer followed; the rifle then gives the view back
// to its cameras and restores full speed.
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "kits/bullettime/ActionBullet.hpp"
#include "shooting/Gun.hpp"
#include "shooting/follow.hpp"

namespace {

void OnBulletGone(engine::GameObject&) {
    if (Gun* gun = Gun::instance.get()) {
        if (engine::Camera* cam = gun->followCam.get()) cam->transform().SetParent(nullptr, true);
        gun->tempChk = false;
    }
    follow::followChk = false;
}

const bool hooked = (kits::ActionBullet::OnBulletDestroyed = OnBulletGone, true);

}  // namespace
