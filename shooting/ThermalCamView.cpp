/*
 * Copies the field of view one way each frame, from NormalCam to the camera on this object, and
 * does nothing while either is absent.
 */
#include "shooting/ThermalCamView.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

LONGSHOT_COMPONENT(ThermalCamView, engine::Behaviour)

void ThermalCamView::Reflect(engine::TypeBuilder<ThermalCamView>& t) {
    t.field("NormalCam", &ThermalCamView::NormalCam);
}

void ThermalCamView::Update() {
    engine::Camera* own = GetComponent<engine::Camera>();
    if (own && NormalCam) own->fieldOfView = NormalCam->fieldOfView;
}
