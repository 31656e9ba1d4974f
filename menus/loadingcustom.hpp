#pragma once
// Removes the loading overlay it sits on when LoadIT is called.
#include "engine/core/Component.hpp"

class loadingcustom : public engine::Behaviour {
  public:
    void LoadIT();
    static void Reflect(engine::TypeBuilder<loadingcustom>& t);
};
