#pragma once
// The shooting range's pause button: holds the game at time scale 0.001 until Resume, under
// the time-scale rule (nothing else may undo a held scale). One of the two buttons shows at a
// time: pause while the range runs, resume while it is paused.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class RangePause : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> resumeButton;

    void Pause();
    void Resume();
    static void Reflect(engine::TypeBuilder<RangePause>& t);

  private:
    void ShowButtons(bool paused);
};
