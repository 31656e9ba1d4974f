#pragma once
// A rifle's figures panel in the shop: fills its texts from the rifle prefab's own Gun
// tuning (time between shots, kick, magazine, zoom steps, semi-automatic or bolt), so the shop
// always shows the figures the rifle has in the hunt.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class Text;
}

// The figures of one rifle as its prefab gives them.
struct RifleTuning {
    float fireRate = 0.f;  // seconds between shots
    float kick = 0.f;
    int magazine = 0;
    int zoomSteps = 0;
    float widestFov = 0.f;
    float narrowestFov = 0.f;
    bool semiAuto = false;
};

class RifleFigures : public engine::Behaviour {
  public:
    std::string rifle;  // the prefab ("Rifle3")
    engine::Ref<engine::ui::Text> fireRate;
    engine::Ref<engine::ui::Text> kick;
    engine::Ref<engine::ui::Text> magazine;
    engine::Ref<engine::ui::Text> zoom;
    engine::Ref<engine::ui::Text> action;

    // Reads the Gun of a rifle prefab; false (with one log line) when it has none or a figure is
    // not a number of its kind.
    static bool Read(const std::string& prefab, RifleTuning& out);
    // Magnification of a field of view against the unzoomed 60 degrees.
    static float Magnification(float fov);

    void Awake() override;
    static void Reflect(engine::TypeBuilder<RifleFigures>& t);
};
