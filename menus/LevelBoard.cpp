/*
 * Builds a level board from one stored progress number and handles a tap on one of its levels.
 * Levels and selectors are parallel lists matched by index. BuildBoard returns the progress, which
 * the caller keeps and passes to SelectLevel; the tapped index goes out through
 * GlobalScripts::CurrLevelIndex.
 */
#include "menus/LevelBoard.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "menus/MenuClick.hpp"
#include "state/GlobalScripts.hpp"

namespace menus {

namespace {
constexpr int kLockedLook = 1;
constexpr int kOpenLook = 2;

// A missing child is skipped: with two children, position 1 is switched and position 2 is ignored.
void ShowChild(engine::GameObject& go, int child, bool on) {
    engine::Transform& t = go.transform();
    if (child < t.childCount()) t.GetChild(child)->gameObject().SetActive(on);
}

void Animate(engine::GameObject* level, bool on) {
    if (!level) return;
    if (auto* a = level->GetComponent<engine::Animator>()) a->SetEnabled(on);
}

void ClearSelectors(const ObjectList& levels, const ObjectList& selectors, bool animators) {
    for (const auto& s : selectors) Show(s, false);
    if (animators)
        for (const auto& l : levels) Animate(l.get(), false);
}

void Open(engine::GameObject& level, bool open) {
    ShowChild(level, kLockedLook, !open);
    ShowChild(level, kOpenLook, open);
    if (auto* b = level.GetComponent<engine::ui::Button>()) b->SetInteractable(open);
    Animate(&level, open);
}
}  // namespace

int BuildBoard(const char* key, const ObjectList& levels, const ObjectList& selectors,
               SelectorClearing clearing) {
    const int count = static_cast<int>(levels.size());
    int unlocked = engine::PlayerPrefs::GetInt(key);
    if (unlocked < 0) {
        engine::Log("{} was {}: read as 0", key, unlocked);
        unlocked = 0;
        engine::PlayerPrefs::SetInt(key, 0);
    }
    // Only the stored value is capped. With 15 levels and 20 stored, 14 is written back but 20 is
    // returned, which still opens them all. The count test keeps an empty board from storing -1.
    if (count > 0 && unlocked >= count) engine::PlayerPrefs::SetInt(key, count - 1);

    for (const auto& l : levels) Show(l, true);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* level = levels[static_cast<size_t>(i)].get();
        if (!level) continue;
        // Progress is the index of the last open level: at 3, levels 0 to 3 open and 4 onwards are
        // locked.
        if (i > unlocked) {
            Open(*level, false);
        } else {
            // Clearing must come before Open, because FramesAndAnimators stops the animator that
            // Open starts. At progress 2 that mode leaves only level 2 animated, while FramesOnly
            // leaves 0, 1 and 2 running.
            ClearSelectors(levels, selectors, clearing == SelectorClearing::FramesAndAnimators);
            Open(*level, true);
        }
    }
    return unlocked;
}

void SelectLevel(int index, int unlocked, const ObjectList& levels, const ObjectList& selectors,
                 const engine::Ref<engine::ui::Button>& startButton,
                 const engine::Ref<engine::ui::Text>& objective) {
    if (index < 0 || index >= static_cast<int>(selectors.size())) {
        engine::LogWarning("SelectLevel: level {} is not on this board ({} levels)", index,
                           selectors.size());
        return;
    }
    GlobalScripts::CurrLevelIndex = index;
    // The tapped level's animator is stopped with the rest, so its frame alone marks it.
    for (size_t i = 0; i < selectors.size(); ++i) {
        Show(selectors[i], false);
        if (i < levels.size()) Animate(levels[i].get(), false);
    }
    Show(selectors[static_cast<size_t>(index)], true);
    if (const char* text = ObjectiveText(index)) SetText(objective, text);
    // A locked level can still be picked: at progress 2, tapping level 4 stores the index and
    // shows its frame but hides the start button.
    Show(startButton, unlocked >= index);
    PlayClick();
}

// An empty string and null differ for SelectLevel: index 12 blanks the objective, while index 15
// would leave the old text standing.
const char* ObjectiveText(int index) {
    static const char* const texts[] = {
        "Aim for the Body",          "Kill With Head Shot ",      "Hunt The Deer With LUNGS Shot",
        "Hunt With a BRAIN SHOT",    "Kill Bear With HEART SHOT", "Kill Hippo With HEAD SHOT",
        "Kill RHINO With HEAD SHOT", "Becarfull From Attack",     "Kill ZEBRA With HEAD SHOT",
        "Kill Wolf With a HEAD SHOT"};
    if (index >= 0 && index < 10) return texts[index];
    if (index >= 10 && index <= 14) return "";
    return nullptr;
}

}  // namespace menus
