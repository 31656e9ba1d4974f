#include "kits/world/PropScatter.hpp"

#include <cstdint>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"

namespace kits {

using engine::Vector2;
using engine::Vector3;

LONGSHOT_COMPONENT(PropScatter, engine::Component)

void PropScatter::Reflect(engine::TypeBuilder<PropScatter>& t) {
    t.field("ground", &PropScatter::ground)
        .field("prefabs", &PropScatter::prefabs)
        .field("count", &PropScatter::count)
        .field("seed", &PropScatter::seed)
        .field("areaMin", &PropScatter::areaMin)
        .field("areaMax", &PropScatter::areaMax)
        .field("minHeight", &PropScatter::minHeight)
        .field("maxHeight", &PropScatter::maxHeight)
        .field("clearCenter", &PropScatter::clearCenter)
        .field("clearRadius", &PropScatter::clearRadius)
        .field("minScale", &PropScatter::minScale)
        .field("maxScale", &PropScatter::maxScale)
        .field("sink", &PropScatter::sink);
}

namespace {

// Our own small generator: the dressing must not depend on, nor disturb, the game's random
// sequence (which a seed on the command line fixes for the hunt).
struct SplitMix {
    std::uint64_t state;
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * float(Next() >> 40) / 16777216.f; }
};

}  // namespace

void PropScatter::Awake() {
    placed_ = 0;
    std::vector<engine::GameObject*> kinds;
    for (const auto& p : prefabs)
        if (p) kinds.push_back(p.get());
    if (!ground || kinds.empty() || count <= 0) return;
    Vector2 lo = areaMin, hi = areaMax;
    if (lo == hi) {
        auto extent = ground->Extent();
        if (!extent) {
            engine::LogError("PropScatter on '{}': its ground draws no terrain", gameObject().name);
            return;
        }
        std::tie(lo, hi) = *extent;
    }
    SplitMix rng{std::uint64_t(seed) * 0x2545F4914F6CDD1Dull + 1};
    for (int i = 0; i < count; ++i) {
        // Every copy draws the same numbers whether or not it is kept, so moving the water line
        // or the clearing leaves the rest of the forest where it was.
        const float x = rng.Range(lo.x, hi.x), z = rng.Range(lo.y, hi.y);
        const float yaw = rng.Range(0.f, 360.f), size = rng.Range(minScale, maxScale);
        engine::GameObject* kind = kinds[rng.Next() % kinds.size()];
        if (clearRadius > 0.f && glm::length(Vector2(x, z) - clearCenter) < clearRadius) continue;
        std::optional<float> y = ground->HeightAt({x, 0.f, z});
        if (!y || *y < minHeight || *y > maxHeight) continue;
        engine::GameObject* copy =
            engine::Instantiate(*kind, Vector3(x, *y - sink * size, z),
                                engine::Quat::Euler(0.f, yaw, 0.f), &transform());
        copy->transform().SetLocalScale(copy->transform().localScale() * size);
        ++placed_;
    }
}

}  // namespace kits
