/*
 * Helpers for handing out spawn places. ChildrenOf turns a root into a list of points, TakeFree
 * reserves an index in a list of flags kept by the caller, and PlaceAt accepts such an index,
 * doing nothing for -1.
 */
#include "level/SpawnPoints.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"

namespace spawnpoints {

std::vector<engine::Ref<engine::GameObject>> ChildrenOf(const engine::GameObject* root) {
    std::vector<engine::Ref<engine::GameObject>> out;
    if (!root) return out;
    for (engine::Transform* c : root->transform().children()) out.emplace_back(&c->gameObject());
    return out;
}

int TakeFree(std::vector<int>& isallocated, int range) {
    const int count = static_cast<int>(isallocated.size());
    // The loop below ends only on a free entry, so a full list must leave here. An empty list
    // leaves here too, which keeps count at 1 or more for the clamp.
    if (std::find(isallocated.begin(), isallocated.end(), 0) == isallocated.end()) return -1;
    range = std::clamp(range, 1, count);
    for (;;) {
        const int pick = engine::Random::Range(0, range);
        // The walk runs to count, not range: with flags 1,1,0,0 and range 2 it returns 2.
        for (int p = pick; p < count; ++p) {
            if (isallocated[size_t(p)] == 0) {
                isallocated[size_t(p)] = 1;
                return p;
            }
        }
    }
}

void PlaceAt(engine::GameObject& player, const std::vector<engine::Ref<engine::GameObject>>& points,
             int at) {
    if (at < 0 || at >= static_cast<int>(points.size()) || !points[size_t(at)]) return;
    const engine::Transform& spot = points[size_t(at)]->transform();
    player.transform().SetPositionAndRotation(spot.position(), spot.rotation());
    player.SetActive(true);
}

}  // namespace spawnpoints
