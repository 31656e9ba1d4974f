#include "targets/OverheadHealthBar.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kits/ai/AnimalAI.hpp"
#include "targets/Change_Health_Bar.hpp"

LONGSHOT_COMPONENT(OverheadHealthBar, engine::Behaviour)

void OverheadHealthBar::Reflect(engine::TypeBuilder<OverheadHealthBar>& t) {
    t.field("height", &OverheadHealthBar::height)
        .field("shownHealth", &OverheadHealthBar::shownHealth);
}

namespace {
// The camera the hunter sees through: the main one, else (the bullet camera riding) the first
// one drawn.
engine::Camera* ViewCamera() {
    if (engine::Camera* main = engine::Camera::main()) return main;
    const auto all = engine::Camera::allCameras();
    return all.empty() ? nullptr : all.front();
}
}  // namespace

void OverheadHealthBar::LateUpdate() {
    auto* bar = GetComponent<Change_Health_Bar>();
    auto* brain = GetComponent<kits::AnimalAI>();
    if (!bar || !bar->Healthbar) return;
    engine::Transform* frame = bar->Healthbar->transform().parent();
    if (!frame) return;
    // Fed on every change of the brain's health: the first wound shows the bar.
    if (brain && brain->currentHealth != shownHealth) {
        const bool first = shownHealth < 0.f;
        shownHealth = brain->currentHealth;
        if (!first || brain->currentHealth < brain->startingHealth) bar->ChangeHealthBar();
    }
    if (!frame->gameObject().activeSelf()) return;
    auto* rect = frame->gameObject().GetComponent<engine::ui::RectTransform>();
    engine::Camera* camera = ViewCamera();
    if (!rect || !camera) return;
    const engine::Vector3 over =
        transform().position() + engine::Vector3(0, height, 0) * transform().lossyScale().y;
    const engine::Vector3 screen = camera->WorldToScreenPoint(over);
    float scale = 1.f;
    if (engine::Transform* canvas = frame->parent())
        if (auto* c = canvas->gameObject().GetComponent<engine::ui::Canvas>()) scale = c->scale();
    // Behind the camera: pushed off screen rather than mirrored in front of it.
    rect->anchoredPosition = screen.z > 0.f ? engine::Vector2(screen.x, screen.y) / scale
                                            : engine::Vector2(-10000.f, -10000.f);
}
