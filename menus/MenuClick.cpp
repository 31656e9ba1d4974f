/*
 * Finds sounds by object name on each call, so no reference is kept across a scene change, and
 * touches scene references only when they are set.
 */
#include "menus/MenuClick.hpp"

#include <fmt/format.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "menus/BackgroundMusic.hpp"

namespace menus {

namespace {
engine::AudioSource* SceneAudio(std::string_view object) {
    engine::GameObject* go = engine::GameObject::Find(object);
    // An absent object and one without an AudioSource both give null, and the callers then do
    // nothing.
    return go ? go->GetComponent<engine::AudioSource>() : nullptr;
}
}  // namespace

void PlayClick() {
    PlaySceneAudio(kClickSound);
}

void PlaySceneAudio(std::string_view object) {
    engine::AudioSource* a = SceneAudio(object);
    if (!a) return;
    // Music still decoding starts when it is ready.
    if (auto* music = a->GetComponent<BackgroundMusic>()) music->WantPlaying(true);
    a->Play();
}

void StopSceneAudio(std::string_view object) {
    engine::AudioSource* a = SceneAudio(object);
    if (!a) return;
    // Cleared as well as stopping the source, or music still decoding would start later.
    if (auto* music = a->GetComponent<BackgroundMusic>()) music->WantPlaying(false);
    a->Stop();
}

std::string CoinText(int coins) {
    return fmt::format("$ {}", coins);
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void Show(const engine::Ref<engine::ui::Button>& button, bool on) {
    if (button) button->gameObject().SetActive(on);
}

void SetText(const engine::Ref<engine::ui::Text>& text, std::string_view s) {
    // Equal text is left alone, so handlers may call this every frame.
    if (text && text->text != s) text->text = std::string(s);
}

}  // namespace menus
