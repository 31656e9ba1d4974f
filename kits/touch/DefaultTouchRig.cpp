/*
 * Builds the default set of touch controls as children of one TouchRig object. The stick and look
 * pad are made individually, and the buttons come from a table with one row each, so moving or
 * adding a button means editing the table and not the loop.
 */
#include "kits/touch/DefaultTouchRig.hpp"

#include "kits/touch/TouchButton.hpp"
#include "kits/touch/TouchJoystick.hpp"
#include "kits/touch/TouchLookPad.hpp"
#include "kits/touch/TouchRig.hpp"

namespace kits {

namespace {

struct ButtonLayout {
    const char* object;
    // Goes into TouchButton::button, so it must name an input button or a key.
    const char* button;
    const char* label;
    engine::Vector2 corner;    // the screen corner it hangs on (and its own pivot)
    // Offsets run inward: x is negative from a right corner and y is negative from a top one. Fire
    // covers x from -0.26 to -0.04, so Scope, whose right edge is at -0.30, clears it by 0.04.
    engine::Vector2 position;  // short-side units from that corner
    float size;
};

// Bottom-right for the right thumb, top-right for the offset cross, bottom-left for breath.
constexpr ButtonLayout kButtons[] = {
    {"Fire", "Fire1", "Fire", {1, 0}, {-0.04f, 0.06f}, 0.22f},
    {"Scope", "Fire2", "Scope", {1, 0}, {-0.30f, 0.06f}, 0.16f},
    {"Jump", "Jump", "Jump", {1, 0}, {-0.30f, 0.26f}, 0.13f},
    {"Reload", "R", "Reload", {1, 0}, {-0.04f, 0.32f}, 0.13f},
    {"SwitchGun", "Q", "Switch", {1, 0}, {-0.04f, 0.49f}, 0.13f},
    {"Breath", "LeftShift", "Breath", {0, 0}, {0.03f, 0.62f}, 0.14f},
    {"OffsetUp", "X", "", {1, 1}, {-0.16f, -0.05f}, 0.09f},
    {"OffsetDown", "Z", "", {1, 1}, {-0.16f, -0.25f}, 0.09f},
    {"OffsetLeft", "C", "", {1, 1}, {-0.26f, -0.15f}, 0.09f},
    {"OffsetRight", "V", "", {1, 1}, {-0.06f, -0.15f}, 0.09f},
};

}  // namespace

engine::GameObject* CreateDefaultTouchRig(engine::Engine& engine, engine::Transform* parent) {
    engine::GameObject* rig = engine.CreateGameObject("TouchRig", parent);
    rig->AddComponent<TouchRig>();
    auto child = [&](const char* name) { return engine.CreateGameObject(name, &rig->transform()); };

    auto* stick = child("MoveStick")->AddComponent<TouchJoystick>();
    // With both anchors on one point the rect does not stretch with the screen; size alone sets
    // its extent.
    stick->rect.anchorMin = stick->rect.anchorMax = stick->rect.pivot = {0, 0};
    stick->rect.position = {0.03f, 0.03f};
    stick->rect.size = {0.55f, 0.55f};

    child("LookPad")->AddComponent<TouchLookPad>();  // the right half

    for (const ButtonLayout& entry : kButtons) {
        auto* b = child(entry.object)->AddComponent<TouchButton>();
        b->button = entry.button;
        b->label = entry.label;
        // The pivot equals the corner, so position measures from the screen's corner to the
        // button's matching corner, not to its centre.
        b->rect.anchorMin = b->rect.anchorMax = b->rect.pivot = entry.corner;
        b->rect.position = entry.position;
        b->rect.size = {entry.size, entry.size};
    }
    return rig;
}

}  // namespace kits
