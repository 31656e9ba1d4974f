#pragma once
// The locks of the zombie hunt's level list: after completing zombie level n, levels 1 to n + 1
// are open, and replaying a lower level never closes one again.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}

class unlock : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> Locks;  // entry i covers zombie level i + 1
    int loci = 0;
    int loci1 = 0;

    void Start() override;
    static void Reflect(engine::TypeBuilder<unlock>& t);
};
