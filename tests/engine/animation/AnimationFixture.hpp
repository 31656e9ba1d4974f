#pragma once
// A world with the animation system and a rifle-like object: "Rifle" with a child "Bolt"
// that has a child "Handle"; clips are built in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/Animation.hpp"
#include "engine/animation/AnimationSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"

namespace animtest {

using namespace engine;

// x of `path` moves linearly from `from` to `to` over `length` seconds.
inline AnimationClipPtr SlideClip(std::string name, float length, WrapMode wrap,
                                  std::string path = "Bolt", float from = 0.f, float to = 1.f) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->wrapMode = wrap;
    c->AddCurve(std::move(path), CurveProperty::LocalPosition)
        .AddKey(0.f, Vector3(from, 0, 0))
        .AddKey(length, Vector3(to, 0, 0));
    c->FitLengthToKeys();
    return c;
}

// Holds the bolt at x = `x` (a one-second looping clip).
inline AnimationClipPtr HoldClip(std::string name, float x) {
    return SlideClip(std::move(name), 1.f, WrapMode::Loop, "Bolt", x, x);
}

class AnimationTest : public ::testing::Test {
  protected:
    AnimationTest() {
        InstallAnimation(engine_);
        rifle_ = engine_.CreateGameObject("Rifle");
        bolt_ = engine_.CreateGameObject("Bolt", &rifle_->transform());
        handle_ = engine_.CreateGameObject("Handle", &bolt_->transform());
        anim_ = rifle_->AddComponent<Animation>();
        anim_->playAutomatically = false;
    }
    float boltX() const { return bolt_->transform().localPosition().x; }
    void Run(int frames, double dt = 0.25) { engine_.RunFrames(frames, dt); }

    Engine engine_;
    GameObject* rifle_ = nullptr;
    GameObject* bolt_ = nullptr;
    GameObject* handle_ = nullptr;
    Animation* anim_ = nullptr;
};

}  // namespace animtest
