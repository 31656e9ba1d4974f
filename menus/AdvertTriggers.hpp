#pragma once
// Ask the advert layer for an advert each time the panel they sit on is shown: the level
// selection, the exit dialog, and the result (or pause) panels. Without an advert layer (the
// player has not agreed to adverts) they do nothing.
#include "engine/core/Component.hpp"

class onenableLSelection : public engine::Behaviour {
  public:
    bool isInterstitial = false;
    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<onenableLSelection>& t);
};

class onenableexit : public engine::Behaviour {
  public:
    bool isInterstitial = false;
    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<onenableexit>& t);
};

class onenablefailsuccess : public engine::Behaviour {
  public:
    bool isInterstitial = false;
    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<onenablefailsuccess>& t);
};
