/*
 * Places the object `height` units up the world Y axis from the main camera, and leaves it where
 * it is while there is no main camera.
 */
#include "kits/world/StayOverView.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/Camera.hpp"

namespace kits {

LONGSHOT_COMPONENT(StayOverView, engine::Behaviour)

void StayOverView::Reflect(engine::TypeBuilder<StayOverView>& t) {
    t.field("height", &StayOverView::height);
}

void StayOverView::Follow() {
    const engine::Camera* view = engine::Camera::main();
    if (!view) return;
    transform().SetPosition(view->transform().position() + engine::Vector3(0.f, height, 0.f));
}

}  // namespace kits
