/*
 * Shows one centred line for as long as PlayerPrefs reports that it cannot save, and at each
 * frame's end lets it retry if due.
 */
#include "engine/ui/SaveNotice.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/GUI.hpp"

namespace engine::ui {

bool SaveNotice::Showing() {
    return PlayerPrefs::CannotSave();
}

void SaveNotice::OnRender() {
    if (!Showing()) return;
    GUIStyle style = GUIStyle::Label();
    // The box scales with the font: at size 30, from a height of 1080, it is 480 by 54.
    style.fontSize = std::max(GUI::kDefaultFontSize, Screen::height / 36);
    style.alignment = TextAnchor::MiddleCenter;
    style.background = Color(0.f, 0.f, 0.f, 0.6f);
    style.richText = false;
    const float width = static_cast<float>(style.fontSize) * 16.f;
    const float height = static_cast<float>(style.fontSize) * 1.8f;
    const float x = (static_cast<float>(Screen::width) - width) * 0.5f;
    GUI::Label(Rect{x, height * 0.5f, width, height}, kText, style);
}

void SaveNotice::OnEndOfFrame() {
    PlayerPrefs::RetryIfDue();
}

}  // namespace engine::ui
