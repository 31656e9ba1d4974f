#pragma once
// The shooting range's pause button: holds the game at time scale 0.001 until Resume, under
// the time-scale rule (nothing else may undo a held scale).
#include "engine/core/Component.hpp"

class RangePause : public engine::Behaviour {
  public:
    void Pause();
    void Resume();
    static void Reflect(engine::TypeBuilder<RangePause>& t);
};
