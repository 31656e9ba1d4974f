/*
 * Keeps one rifle of the rig current and passes the player's commands to it. Start gives the
 * listed rifles the shared camera and selects entry 0; SwitchGun(int) turns the rifles off, lowers
 * the scope and then brings up the chosen one. The forwarding methods read CurrentGun at the
 * moment of the call and do nothing while it is null.
 */
#include "shooting/GunHanddle.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Slider.hpp"
#include "shooting/FPSController.hpp"
#include "state/TimeScaleRule.hpp"

LONGSHOT_COMPONENT(GunHanddle, engine::Behaviour)

void GunHanddle::Reflect(engine::TypeBuilder<GunHanddle>& t) {
    t.field("FPScamera", &GunHanddle::FPScamera)
        .field("Guns", &GunHanddle::Guns)
        .field("GunIndex", &GunHanddle::GunIndex)
        .field("CurrentGun", &GunHanddle::CurrentGun)
        .field("mainSlider", &GunHanddle::mainSlider)
        .field("myslider", &GunHanddle::myslider)
        .field("simpleaim", &GunHanddle::simpleaim)
        .method("Shoot", &GunHanddle::Shoot)
        .method("ZoomToggle", &GunHanddle::ZoomToggle)
        .method("ZoomAdjust", &GunHanddle::ZoomAdjust)
        .method("Zoom", &GunHanddle::Zoom)
        .method("Reload", &GunHanddle::Reload)
        .method("HoldBreath", &GunHanddle::HoldBreath)
        .method("SwitchGun", static_cast<void (GunHanddle::*)(int)>(&GunHanddle::SwitchGun))
        .method("SwitchNextGun", static_cast<void (GunHanddle::*)()>(&GunHanddle::SwitchGun))
        // Before the time controller and the rifles: they see the current rifle chosen.
        .order(timescale::kTimeControllerOrder - 10);
}

void GunHanddle::Start() {
    instance = this;
    // A list already filled in is kept; only an empty one is gathered from the children.
    if (Guns.empty())
        for (Gun* g : gameObject().GetComponentsInChildren<Gun>()) Guns.emplace_back(g);
    for (const auto& g : Guns) {
        if (!g || !FPScamera) continue;
        g->NormalCamera = FPScamera;
        g->fovTemp = FPScamera->fieldOfView;
    }
    SwitchGun(0);
}

void GunHanddle::SwitchGun(int index) {
    // A followed shot disables this same camera in Gun::Shoot, so a switch is refused until the
    // camera is enabled again.
    if (!FPScamera || !FPScamera->enabled()) return;
    for (const auto& g : Guns)
        if (g) g->SetActive(false);
    // The scope goes down before the next rifle comes up: the slider tells every bound rifle of
    // its changes, and one left at the old rifle's top step would zoom the new one.
    if (mainSlider) mainSlider->SetValue(0.f);
    if (myslider) myslider->SetActive(false);
    // An index out of range or an empty slot leaves GunIndex and CurrentGun unchanged.
    if (index >= 0 && index < static_cast<int>(Guns.size()) && Guns[size_t(index)]) {
        GunIndex = index;
        CurrentGun = Guns[size_t(index)];
        CurrentGun->SetActive(true);
    }
    // The slider's top is the last index of the zoom list: 4 entries give 3. An empty list gives
    // -1, which max raises to 0; the cast to int comes before the subtraction because an unsigned
    // 0 - 1 would wrap.
    if (mainSlider && CurrentGun)
        mainSlider->SetMaxValue(
            float(std::max(0, static_cast<int>(CurrentGun->ZoomFOVLists.size()) - 1)));
}

void GunHanddle::SwitchGun() {
    if (!CurrentGun || Guns.empty()) return;
    // With 3 rifles, index 2 steps to 3 and wraps to 0.
    int next = GunIndex + 1;
    if (next >= static_cast<int>(Guns.size())) next = 0;
    SwitchGun(next);
}

void GunHanddle::Shoot() {
    if (CurrentGun) CurrentGun->Shoot();
}

void GunHanddle::ZoomToggle() {
    if (CurrentGun) CurrentGun->ZoomToggle();
}

void GunHanddle::ZoomAdjust(int delta) {
    if (CurrentGun) CurrentGun->ZoomDelta(delta);
}

void GunHanddle::OffsetAdjust(engine::Vector2 delta) {
    if (CurrentGun) CurrentGun->OffsetAdjust(delta);
}

void GunHanddle::Zoom() {
    if (CurrentGun) CurrentGun->Zoom();
}

void GunHanddle::Reload() {
    if (CurrentGun) CurrentGun->Reload();
}

void GunHanddle::HoldBreath(int noiseMult) {
    if (CurrentGun && CurrentGun->FPSmotor)
        CurrentGun->FPSmotor->breathHolderValtarget = float(noiseMult);
}
