#pragma once
// Hides other objects for as long as its own object is shown, and shows them again after: the
// pause button goes while the pause panel (with its resume button) is up.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class HideWhileShown : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> others;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<HideWhileShown>& t);
};
