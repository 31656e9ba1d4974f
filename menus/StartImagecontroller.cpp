/*
 * Runs the start-up screen as a chain of delayed steps. Awake or one of the answer buttons enters
 * it through StartSplash, and each step then schedules the next with Invoke until the last one
 * loads the next scene. Invoke takes the step's name as text, so those strings must stay in line
 * with the method names registered in Reflect. Trigger passes the fades on to the splash picture's
 * animator.
 */
#include "menus/StartImagecontroller.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Image.hpp"
#include "state/PrefKeys.hpp"
#include "state/SceneNames.hpp"

LONGSHOT_COMPONENT(StartImagecontroller, engine::Behaviour)

void StartImagecontroller::Reflect(engine::TypeBuilder<StartImagecontroller>& t) {
    t.field("startimage", &StartImagecontroller::startimage)
        .field("AddLoder", &StartImagecontroller::AddLoder)
        .field("PrivacyObj", &StartImagecontroller::PrivacyObj)
        .field("NativeBan", &StartImagecontroller::NativeBan)
        .field("filePath", &StartImagecontroller::filePath)
        .field("imagePath", &StartImagecontroller::imagePath)
        .field("tempaddsprite", &StartImagecontroller::tempaddsprite)
        .field("AccImg", &StartImagecontroller::AccImg)
        .field("GameImg", &StartImagecontroller::GameImg)
        .method("On_AgreeButton", &StartImagecontroller::On_AgreeButton)
        .method("On_PrivacyButton", &StartImagecontroller::On_PrivacyButton)
        .method("On_NativeBanRun", &StartImagecontroller::On_NativeBanRun)
        .method("On_DeclineButton", &StartImagecontroller::On_DeclineButton)
        .method("companyimagefadein", &StartImagecontroller::companyimagefadein)
        .method("load_gameimage", &StartImagecontroller::load_gameimage)
        .method("gameimagefadein", &StartImagecontroller::gameimagefadein);
}

void StartImagecontroller::Awake() {
    filePath.clear();
    imagePath.clear();
    // The counter is static, so it outlives this object and its scene. It is set on the first
    // entry, before any answer is given, so a later entry in the same run skips both the question
    // and the splash.
    if (firstcount != 0) {
        engine::SceneManager::LoadScene(scenes::AfterStartup);
        return;
    }
    firstcount = 1;
    const int consent = engine::PlayerPrefs::GetInt(keys::GDPRConsentAd);
    // Only an answer given on this panel counts; anything else asks again.
    if (consent != 0 && consent != 1)
        engine::Log("start-up screen: \"GDPRConsentAd\" holds {}, not an answer; asking again",
                    consent);
    // Only a stored 1 starts the splash from here. With 0 or a stray value such as 7 nothing is
    // scheduled, and the screen waits for a button.
    if (consent == 1) StartSplash(5.f);
}

void StartImagecontroller::On_AgreeButton() {
    // Stored before the splash starts, so Awake in the next run finds the 1 and goes on without
    // asking.
    engine::PlayerPrefs::SetInt(keys::GDPRConsentAd, 1);
    StartSplash(6.f);
}

void StartImagecontroller::On_DeclineButton() {
    engine::Log("consent declined: the game runs without adverts or analytics");
    StartSplash(6.f);
}

void StartImagecontroller::On_PrivacyButton() {
    engine::Application::OpenURL(engine::Application::SettingsUrl("privacy"));
}

void StartImagecontroller::On_NativeBanRun() {
    if (NativeBan) NativeBan->SetActive(true);
}

void StartImagecontroller::Trigger(const char* name) {
    // A missing picture or animator only loses the fade. The steps are timed by Invoke, so the
    // chain still reaches the scene load.
    if (!startimage) return;
    if (auto* animator = startimage->GetComponent<engine::Animator>()) animator->SetTrigger(name);
}

void StartImagecontroller::StartSplash(float firstDelay) {
    // All three are checked before anything is switched, so a missing one leaves the screen as it
    // was, with no step scheduled.
    if (!PrivacyObj || !startimage || !AddLoder) {
        engine::Log(
            "start-up screen: consent panel, splash picture or loader missing; the splash stops");
        return;
    }
    PrivacyObj->SetActive(false);
    startimage->SetActive(true);
    AddLoder->SetActive(true);
    Trigger("fadeout");
    // From here to the scene load takes firstDelay + 4 + 10 seconds: 19 with a stored consent, 20
    // after a button.
    Invoke("companyimagefadein", firstDelay);
}

void StartImagecontroller::companyimagefadein() {
    Trigger("fadein");
    // The picture must be fully black before load_gameimage swaps it. Four seconds leaves ample
    // room for SplashFade's default 0.8; a fade set longer than this delay would let the swap
    // show.
    Invoke("load_gameimage", 4.f);
}

void StartImagecontroller::load_gameimage() {
    // The sprite changes while the screen is black, before the trigger below brings the new
    // picture out.
    if (startimage)
        if (auto* image = startimage->GetComponent<engine::ui::Image>()) image->sprite = GameImg;
    Trigger("fadeout");
    Invoke("gameimagefadein", 10.f);
}

void StartImagecontroller::gameimagefadein() {
    Trigger("fadein");
    engine::SceneManager::LoadScene(scenes::AfterStartup);
}
