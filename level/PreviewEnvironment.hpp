#pragma once
// For scenes that show the hunting ground without the menus: writes the environment and mode
// flags the menus would have left, when it wakes. Put it on the scene's first object so the
// environment controller, waking after it, dresses the ground for that choice.
#include "engine/core/Component.hpp"

class PreviewEnvironment : public engine::Component {
  public:
    bool Forest = false;
    bool Snow = false;
    bool Desert = false;
    bool challenge = false;

    void Awake() override;
    static void Reflect(engine::TypeBuilder<PreviewEnvironment>& t);
};
