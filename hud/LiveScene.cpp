/*
 * Both handlers set fixed states and restore nothing, so a listed object that was already on
 * before enabling still goes off when this component is disabled.
 */
#include "hud/LiveScene.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

LONGSHOT_COMPONENT(LiveScene, engine::Behaviour)

void LiveScene::Reflect(engine::TypeBuilder<LiveScene>& t) {
    t.field("live", &LiveScene::live).field("Camera1", &LiveScene::Camera1);
}

void LiveScene::OnEnable() {
    for (const auto& go : live)
        if (go) go->SetActive(true);
    if (Camera1) Camera1->SetActive(false);
}

void LiveScene::OnDisable() {
    for (const auto& go : live)
        if (go) go->SetActive(false);
    if (Camera1) Camera1->SetActive(true);
}
