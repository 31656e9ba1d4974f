/*
 * Decides at the press, with one ray from the main camera, whether a drag belongs to this object,
 * then turns it by the mouse motion until the button is up.
 */
#include "shooting/Objects_Rotate.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"

using engine::Input;

LONGSHOT_COMPONENT(Objects_Rotate, engine::Behaviour)

void Objects_Rotate::Reflect(engine::TypeBuilder<Objects_Rotate>& t) {
    t.field("rotationSpeed", &Objects_Rotate::rotationSpeed);
}

void Objects_Rotate::Update() {
    if (Input::GetMouseButtonDown(0)) {
        dragging_ = false;
        if (engine::Camera* cam = engine::Camera::main()) {
            engine::RaycastHit hit;
            // Only the first thing struck counts, so an object in front takes the press.
            if (engine::Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit) &&
                hit.collider && hit.collider->transform().IsChildOf(transform()))
                dragging_ = true;
        }
    }
    // Tests the held state, not the release event, so a release in a frame without Update still
    // ends the drag.
    if (!Input::GetMouseButton(0)) dragging_ = false;
    if (dragging_)
        transform().RotateAround(transform().position(), engine::Vector3(0, -1, 0),
                                 Input::GetAxis("Mouse X") * rotationSpeed);
}
