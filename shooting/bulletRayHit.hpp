#pragma once
// Bullet hit detection: looks ahead along the flight and records the struck zone.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class bulletRayHit : public engine::Behaviour {
  public:
    // A zone award has been paid for the current bullet.
    static inline bool Bullet_hitted = false;
    // The current followed bullet has struck the head, body, heart, brain or lungs.
    static inline bool Head_s = false;
    static inline bool Body_s = false;
    static inline bool Heart_s = false;
    static inline bool brain_s = false;
    static inline bool lung_s = false;
};
