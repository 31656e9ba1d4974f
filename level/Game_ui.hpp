#pragma once
// The zombie hunt's HUD: instructions with an OK that appears after 3 seconds, pause (the hunt
// goes on behind it), restart, next, home, and the completion and failure panels.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}

class Game_ui : public engine::Behaviour {
  public:
    static inline engine::Ref<Game_ui> Instance;

    engine::Ref<engine::GameObject> pausepanel;
    engine::Ref<engine::GameObject> failpanel;
    engine::Ref<engine::GameObject> completePanel;
    engine::Ref<engine::GameObject> instructionpanel;
    engine::Ref<engine::GameObject> okbutton;

    void okbutton1();
    void Skip();
    void Pausebutton();
    void Resumebutton();
    void Restartbutton();
    void Nextbutton();
    void Homebutton();
    void CompletePanel();
    void FailPanel();

    void Start() override;
    static void Reflect(engine::TypeBuilder<Game_ui>& t);
};
