/*
 * Moves `shown` a little each frame towards the value the animator's state asks for and paints it
 * on the image as a grey tint. A trigger only changes the state; the easing happens in Update.
 */
#include "menus/SplashFade.hpp"

#include <algorithm>

#include "engine/animation/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"

LONGSHOT_COMPONENT(SplashFade, engine::Behaviour)

void SplashFade::Reflect(engine::TypeBuilder<SplashFade>& t) {
    t.field("fadeSeconds", &SplashFade::fadeSeconds).field("shown", &SplashFade::shown);
}

void SplashFade::Update() {
    auto* animator = GetComponent<engine::Animator>();
    auto* image = GetComponent<engine::ui::Image>();
    if (!animator || !image) return;
    const float target = animator->GetCurrentStateInfo().IsName("Clear") ? 1.f : 0.f;
    // With 0.8 seconds and a 0.016 second frame the step is 0.02, so a full fade takes 50 frames.
    // A zero or negative time gives a step of 1, which finishes the fade in one frame.
    const float step = fadeSeconds > 0.f ? engine::Time::deltaTime / fadeSeconds : 1.f;
    shown = target > shown ? std::min(target, shown + step) : std::max(target, shown - step);
    image->color = engine::Color(shown, shown, shown, 1.f);
}
