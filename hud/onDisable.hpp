#pragma once
// Keeps another object visible exactly while this widget is.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class onDisable : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> native;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<onDisable>& t);
};
