#pragma once
// A level's target template: the species of the level and how many of each. The level
// controller spawns the template once per target and tells copy k which one it is; the copy
// then carries the k-th animal of the roster as its first child (the model the infrared view
// re-skins). Kinds are filled in order: two lions then two stags gives copies 0-1 lions, 2-3
// stags; past the end the last kind repeats (levels 13 and 14 take as many copies as they need
// of the one-species templates of levels 0 and 1). A roster with no kinds stays empty (a
// mission block spawns that level's animals).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}

class TargetRoster : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> Kinds;  // species templates
    std::vector<int> Counts;                             // animals of each kind

    // The kind of target k (-1 for a roster without kinds).
    int KindFor(int k) const;
    // Makes this copy target k; returns the animal (null when the roster has none for k).
    engine::GameObject* Fill(int k);

    static void Reflect(engine::TypeBuilder<TargetRoster>& t);
};
