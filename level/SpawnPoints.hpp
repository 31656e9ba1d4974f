#pragma once
// The free-spot search both level controllers use: a random pick in [0, range), the first
// free point from there upwards, a new pick when none is free above it.
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace spawnpoints {

// The direct children of `root`, in order (none for a missing root).
std::vector<engine::Ref<engine::GameObject>> ChildrenOf(const engine::GameObject* root);

// Takes a free point (marks it 1) and returns its index, or -1 when every point is taken: the
// search never spins on a full set. `range` is clamped to the number of points.
int TakeFree(std::vector<int>& isallocated, int range);

// Places and activates `player` at start point `at` of `points` (nothing when out of range).
void PlaceAt(engine::GameObject& player, const std::vector<engine::Ref<engine::GameObject>>& points,
             int at);

}  // namespace spawnpoints
