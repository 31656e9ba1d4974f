/*
 * Turns a vertical drag into a zoom step for the rifle in use. While startDrag is set, LateUpdate
 * passes the drag to StartDragUpOrDown, which moves the dial angle and rateOfZoom together and
 * hands the latter to SetSniperZoom. That writes IndexZoom on the Gun, where Gun::Update picks it
 * up, and refreshes the sound and the text. Start has to run first to find the rifle and the audio
 * source.
 */
#include "shooting/CustomTouchControl.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/audio/AudioClipField.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Text.hpp"
#include "shooting/Gun.hpp"

LONGSHOT_COMPONENT(CustomTouchControl, engine::Behaviour)

void CustomTouchControl::Reflect(engine::TypeBuilder<CustomTouchControl>& t) {
    t.field("startDrag", &CustomTouchControl::startDrag)
        .field("movingSpeed", &CustomTouchControl::movingSpeed)
        .field("minValue", &CustomTouchControl::minValue)
        .field("maxValue", &CustomTouchControl::maxValue)
        .field("rateOfZoom", &CustomTouchControl::rateOfZoom)
        .field("playerGuns", &CustomTouchControl::playerGuns)
        .field("zoomingClip", &CustomTouchControl::zoomingClip)
        .field("zoomingText", &CustomTouchControl::zoomingText)
        .method("StartDraging", &CustomTouchControl::StartDraging)
        .method("StopDraging", &CustomTouchControl::StopDraging)
        .method("FindActiveGun", &CustomTouchControl::FindActiveGun)
        .method("GetGunScript", &CustomTouchControl::GetGunScript)
        .method("StartDragUpOrDown", &CustomTouchControl::StartDragUpOrDown)
        .method("SetSniperZoom", &CustomTouchControl::SetSniperZoom)
        .method("PlayZoomingSound", &CustomTouchControl::PlayZoomingSound)
        .method("DisplayZoomingText", &CustomTouchControl::DisplayZoomingText);
}

void CustomTouchControl::Start() {
    min_ = maxValue;
    FindActiveGun();
    myClip = GetComponent<engine::AudioSource>();
}

void CustomTouchControl::FindActiveGun() {
    // The last active entry wins. If none is active, the previous rifle stays current.
    for (const auto& g : playerGuns)
        if (g && g->activeInHierarchy()) currentPlayerGun = g;
    GetGunScript();
}

void CustomTouchControl::GetGunScript() {
    currentGunRef = currentPlayerGun ? currentPlayerGun->GetComponent<Gun>() : nullptr;
}

void CustomTouchControl::LateUpdate() {
    // StartDragUpOrDown uses just the sign of this product, so a frame with movement makes one
    // step however fast the drag is.
    if (startDrag) StartDragUpOrDown(engine::Input::GetAxis("Mouse Y") * engine::Time::deltaTime);
}

void CustomTouchControl::TurnDial() {
    const engine::Quaternion q = transform().rotation();
    transform().SetEulerAngles({q.x, q.y, q.z + min_});
}

void CustomTouchControl::StartDragUpOrDown(float value) {
    if (value < 0.f) {  // dragging down zooms in
        min_ -= movingSpeed;
        TurnDial();
        min_ = std::max(min_, minValue);
        // A step is 0.2, so the full range from 0 to 5 takes about 25 frames of dragging.
        rateOfZoom = std::min(rateOfZoom + 0.2f, 5.f);
    } else if (value > 0.f) {
        min_ += movingSpeed;
        TurnDial();
        min_ = std::min(min_, maxValue);
        rateOfZoom = std::max(rateOfZoom - 0.2f, 0.f);
    } else {
        return;  // no vertical movement: nothing changes
    }
    SetSniperZoom(rateOfZoom);
}

void CustomTouchControl::SetSniperZoom(float value) {
    // The rifle found at first run may have been switched away since.
    if (!currentGunRef || !currentGunRef->Active) FindActiveGun();
    if (!currentGunRef) return;
    DisplayZoomingText(float(currentGunRef->IndexZoom));
    // The fraction is cut off, so 2.8 still selects step 2. A rifle with fewer steps is handled in
    // Gun::Update, which clamps the index to its own list.
    currentGunRef->IndexZoom = std::clamp(static_cast<int>(value), 0, 5);
    PlayZoomingSound();
}

void CustomTouchControl::PlayZoomingSound() {
    if (!myClip) return;
    if (myClip->clip != zoomingClip) {
        myClip->clip = zoomingClip;
        myClip->volume = 1.f;  // asked for 5; the platform's maximum is 1
    }
    // This is reached on each drag step; letting a playing click finish keeps it from restarting
    // every frame.
    if (!myClip->isPlaying()) myClip->Play();
}

void CustomTouchControl::DisplayZoomingText(float value) {
    if (!zoomingText) return;
    // Step 0 is shown as 0.5, the others as their own number.
    if (value >= 1.f)
        zoomingText->text = fmt::format("{}", value);
    else if (value <= 0.f)
        zoomingText->text = "0.5";
}
