/*
 * Polls the input each frame and turns it into calls on the look controller and the rifle handler.
 * Either may be absent, and its half of Update is then skipped. Awake looks on the same object for
 * references that were left unset. Shots pass one extra test, fireOnUi_, which remembers where the
 * press began.
 */
#include "shooting/FPSInputController.hpp"

#include "engine/ui/EventSystem.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/input/Input.hpp"
#include "shooting/FPSController.hpp"
#include "shooting/GunHanddle.hpp"

using engine::Input;
using engine::KeyCode;

LONGSHOT_COMPONENT(FPSInputController, engine::Behaviour)

void FPSInputController::Reflect(engine::TypeBuilder<FPSInputController>& t) {
    t.field("gunHanddle", &FPSInputController::gunHanddle)
        .field("FPSmotor", &FPSInputController::FPSmotor)
        // Input first: the look controller and the rifle act on this frame's commands.
        .order(-50);
}

void FPSInputController::Awake() {
    if (!gunHanddle) gunHanddle = GetComponent<GunHanddle>();
    if (!FPSmotor) FPSmotor = GetComponent<FPSController>();
}

void FPSInputController::Start() {
    engine::Application::targetFrameRate = 1000;
}

void FPSInputController::Update() {
    if (FPSController* look = FPSmotor.get()) {
        look->mouseDirection = {Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")};
        look->Move({Input::GetAxis("Horizontal"), 0.f, Input::GetAxis("Vertical")});
        look->Jump(Input::GetButton("Jump"));
        const bool shift = Input::GetKey(KeyCode::LeftShift);
        // The boost is renewed every frame while the key is down; after release
        // FPSController::Update lets it fade back toward 1.
        if (shift) look->Boost(1.4f);
        // Left Shift both sprints and holds the breath.
        look->breathHolderValtarget = 1.f;
        if (shift) look->breathHolderValtarget = 0.f;
    }
    GunHanddle* guns = gunHanddle.get();
    if (!guns) return;
    // The test is made just in the frame of the press, so a press begun on the HUD does not start
    // firing when the pointer slides off the button.
    if (Input::GetButtonDown("Fire1")) {
        const engine::ui::EventSystem* ui = engine::ui::EventSystem::current;
        // Only a real mouse press can land on the HUD; the on-screen fire button and keys cannot.
        fireOnUi_ = ui && Input::GetMouseButtonDown(0) &&
                    ui->IsPointerOverGameObject(engine::ui::kMousePointer);
    }
    if (!Input::GetButton("Fire1")) fireOnUi_ = false;
    if (Input::GetButton("Fire1") && !fireOnUi_) guns->Shoot();  // the rifle limits the rate itself
    if (Input::GetButtonDown("Fire2")) guns->Zoom();
    // Only the wheel's direction counts, so a fast spin is still one step per frame.
    const float wheel = Input::GetAxis("Mouse ScrollWheel");
    if (wheel < 0.f) guns->ZoomAdjust(-1);
    if (wheel > 0.f) guns->ZoomAdjust(1);
    if (Input::GetKeyDown(KeyCode::R)) guns->Reload();
    if (Input::GetKeyDown(KeyCode::Q)) guns->SwitchGun();
    if (Input::GetKeyDown(KeyCode::Z)) guns->OffsetAdjust({0.f, -1.f});
    if (Input::GetKeyDown(KeyCode::X)) guns->OffsetAdjust({0.f, 1.f});
    if (Input::GetKeyDown(KeyCode::C)) guns->OffsetAdjust({-1.f, 0.f});
    if (Input::GetKeyDown(KeyCode::V)) guns->OffsetAdjust({1.f, 0.f});
}
