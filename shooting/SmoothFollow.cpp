/*
 * Eases a camera into place behind and above a target once per frame. LateUpdate first makes sure
 * there is a target, then reads the camera's own yaw and height, moves each a fraction of the way,
 * and builds the new position from them. The camera's transform is the only memory of the easing,
 * so anything else that moves it shifts the next step's start.
 */
#include "shooting/SmoothFollow.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"

using engine::Vector3;
using engine::Mathf::LerpAngle;

LONGSHOT_COMPONENT(SmoothFollow, engine::Behaviour)

void SmoothFollow::Reflect(engine::TypeBuilder<SmoothFollow>& t) {
    t.field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("heightDamping", &SmoothFollow::heightDamping)
        .field("rotationDamping", &SmoothFollow::rotationDamping);
}

void SmoothFollow::LateUpdate() {
    if (!target) {
        // Said once each time the target goes missing, not every frame of the search: the log
        // is kept for the whole run.
        if (!searching_) engine::Log("targetfinding");
        searching_ = true;
        if (engine::GameObject* behind = engine::GameObject::Find("Behind"))
            target = &behind->transform();
        // Nothing found: the camera stays put and the search runs again next frame.
        if (!target) return;
    }
    searching_ = false;
    engine::Transform& self = transform();
    const engine::Transform& t = *target;
    const float dt = engine::Time::deltaTime;
    const float wantedYaw = t.eulerAngles().y;
    const float wantedHeight = t.position().y + height;
    // The fraction grows with frame time: damping 3 at 0.02 s covers 0.06 of the remaining angle.
    const float yaw = LerpAngle(self.eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float y = engine::Mathf::Lerp(self.position().y, wantedHeight, heightDamping * dt);
    const engine::Quaternion turn = engine::Quat::Euler(0.f, yaw, 0.f);
    // The turn holds yaw only, so a pitching target does not swing the camera up or down. The
    // height this gives is replaced by the eased one.
    Vector3 pos = t.position() - turn * Vector3(0, 0, 1) * distance;
    pos.y = y;
    self.SetPosition(pos);
    // Aim after moving, as the direction depends on the new position.
    self.LookAt(t.position());
}
