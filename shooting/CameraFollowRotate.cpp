/*
 * Places the object from its target's transform, then sets its rotation, with no smoothing or
 * memory between frames. LateUpdate does this after the frame's updates; Refresh can also be
 * called directly.
 */
#include "shooting/CameraFollowRotate.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

LONGSHOT_ENUM(CameraFollowRotate::Space, "World", "Self")
LONGSHOT_COMPONENT(CameraFollowRotate, engine::Behaviour)

void CameraFollowRotate::Reflect(engine::TypeBuilder<CameraFollowRotate>& t) {
    t.field("target", &CameraFollowRotate::target)
        .field("offsetPosition", &CameraFollowRotate::offsetPosition)
        .field("offsetPositionSpace", &CameraFollowRotate::offsetPositionSpace)
        .field("lookAt", &CameraFollowRotate::lookAt)
        .method("Refresh", &CameraFollowRotate::Refresh);
}

void CameraFollowRotate::Refresh() {
    if (!target) return;
    // An offset of (0, 2, -5) in Self stays behind the target as it turns; in World it stays on
    // the same side of the scene.
    if (offsetPositionSpace == Space::Self)
        transform().SetPosition(target->TransformPoint(offsetPosition));
    else
        transform().SetPosition(target->position() + offsetPosition);
    // Comes after the move, since LookAt aims from the current position.
    if (lookAt)
        transform().LookAt(*target);
    else
        transform().SetRotation(target->rotation());
}
