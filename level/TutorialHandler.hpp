#pragma once
// The first-run tutorial: five overlays, each teaching one control, shown five real seconds
// apart after the player dismisses the objective panel. It runs once per installation.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

class TutorialHandler : public engine::Behaviour {
  public:
    static inline engine::Ref<TutorialHandler> instsnce;
    std::vector<engine::Ref<engine::GameObject>> TutorialObjects;  // at least five

    engine::Routine Tutorialss();

    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeBuilder<TutorialHandler>& t);

  private:
    void Show(size_t index, bool on);
};
