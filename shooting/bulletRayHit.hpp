#pragma once
// Bullet hit detection: looks ahead along the flight of a followed bullet, lets the bullet
// camera go when the bullet will miss, deepens the slow motion near the target, pays the zone
// award and records which zones were struck.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class bulletRayHit : public engine::Behaviour {
  public:
    bool firstDetecte = false;   // the long look-ahead has seen a target
    bool runningDetect = false;  // the short look-ahead has seen a target

    static inline engine::Ref<bulletRayHit> instance;
    // A zone award has been paid for the current bullet.
    static inline bool Bullet_hitted = false;
    // The current followed bullet has struck the head, body, heart, brain or lungs.
    static inline bool Head_s = false;
    static inline bool Body_s = false;
    static inline bool Heart_s = false;
    static inline bool brain_s = false;
    static inline bool lung_s = false;

    void FirstDetected();
    void RunningDetected();
    void HittingDetect();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    static void Reflect(engine::TypeBuilder<bulletRayHit>& t);

  private:
    void PayZoneAward();
};
