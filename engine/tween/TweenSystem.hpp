#pragma once
// Runs the tweens (see Tween.hpp) once a frame after routines, before animation sampling.
#include <deque>
#include <functional>

#include "engine/core/EngineSystem.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Ease.hpp"

namespace engine {

class Engine;

class TweenSystem final : public EngineSystem {
  public:
    static constexpr int kOrder = 100;  // animation samples at 200

    enum class Kind { Move, Rotate, LookAt, Value };
    struct Data {
        uint64_t id = 0;
        Kind kind = Kind::Move;
        Ref<Transform> target;
        Ref<Object> owner;
        bool hasOwner = false;
        bool local = false;
        bool unscaled = false;
        bool started = false;
        bool dead = false;
        Ease ease = Ease::OutQuad;
        float duration = 0.f;
        float delay = 0.f;
        double elapsed = 0.0;
        Vector3 fromPosition{0.f}, toPosition{0.f}, lookPoint{0.f};
        Quaternion fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
        float fromValue = 0.f, toValue = 0.f;
        std::function<void(float)> setter;
        std::function<void()> onComplete;
    };

    TweenSystem();
    ~TweenSystem() override;
    static TweenSystem* Current() { return current_; }

    // Adds a tween (replacing a running one of the same transform and channel).
    Data& Add(Data data);
    Data* Find(uint64_t id);
    void CancelTarget(const Transform& t);
    void CancelAll();
    bool IsTweening(const Transform& t) const;
    int Count() const;

    void OnAfterUpdate() override;
    // One step with the given scaled and real deltas (the frame step).
    void Step(float deltaTime, float unscaledDeltaTime);

  private:
    static bool SameChannel(Kind a, Kind b);
    static void Begin(Data& d);
    static void Apply(Data& d, float eased);

    std::deque<Data> tweens_;  // a deque: tweens added by callbacks leave references intact
    uint64_t nextId_ = 1;
    bool stepping_ = false;
    static inline TweenSystem* current_ = nullptr;
};

// Adds the tween system to the engine (once).
void InstallTween(Engine& engine);

}  // namespace engine
