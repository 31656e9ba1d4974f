/*
 * Builds the mission briefing for the current level and types it into a text label. Start gathers
 * the level index, the kill target, the time limit and the mode, and Briefing joins them into one
 * string without touching any object. ShowDlgBar lifts the load-time hold, resets the label and
 * starts typeText, which copies CharText into Complete_Text one character per wait. The HUD and
 * the level controller must therefore have set their instances before Start runs, or no briefing
 * is shown and the LevelStart hold is not released here.
 */
#include "level/TypingText.hpp"

#include <fmt/format.h>

#include <array>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Text.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "level/LevelsContoller_KT1.hpp"
#include "state/GlobalScripts.hpp"
#include "state/TimeScaleRule.hpp"

LONGSHOT_COMPONENT(TypingText, engine::Behaviour)

namespace {

// Highest level index with a briefing. Start and Briefing both test against it.
constexpr int kLastLevel = 59;

// Levels 0..14: the number of animals stands between the opening and the animal's name. The
// spacing is the briefing writers' own and is kept letter for letter.
struct FirstBoard {
    const char* opening;
    const char* animal;
    const char* ending;  // before the boss mode's organ words
};
// Indexed by the level itself, so the order of the rows matters. Level 0 with 3 kills and 120
// seconds reads "Hunt down  3 Stag that are showing on your map  With In 120 Seconds".
constexpr std::array<FirstBoard, 15> kFirstBoard{{
    {"Hunt down  ", " Stag that are showing on your map  With In ", " Seconds"},
    {"Hunt down  ", " Bear that are showing on your map  With In ", " Seconds"},
    {"Hunt down  ", " Deer that are showing on your map  With In ", " Seconds"},
    {"Hunt down  ", " Elephant that are showing on your map  With In ", "Seconds"},
    {"Hunt down", "Boar that are showing on your map  With In ", "Seconds"},
    {"Hunt down  ", " Hippo that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Lion that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Rhinoceros that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Zebra that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Wolf that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Rhinoceros that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Hippo that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Lion that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Stags that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Bear that are showing on your map With In ", " Seconds"},
}};

// Levels 15..59: the whole hunt in one phrase; the list repeats every fifteen levels.
constexpr std::array<const char*, 15> kMixedHunts{{
    "Hunt down 1 Stag, 1 Bear and 1 Zebra that are showing on your map With In ",
    "Hunt down 2 Pigs, 1 Deer and 1 Boar that are showing on your map With In ",
    "Hunt down 1 Elephant, 2 Fox, 1 Lion and 1 Wolf that are showing on your map With In ",
    "Hunt down 2 Rhinoceros, 2 Elephants and 2 Hippopotamus that are showing on your map With "
    "In ",
    "Hunt down 2 Lion, 2 Stag, 1 Wolf and 2 Boar that are showing on your map With In ",
    "Hunt down 1 Deer, 2 Elephant,2 Fox, 2 Zebra and 1 Lion that are showing on your map With In ",
    "Hunt down 2 Bear, 2 Boar, 1 Fox, 2 Wolf, 1 Zebra and 1 Lion that are showing on your map "
    "With In ",
    "Hunt down 2 Elephant, 1 Hippo, 1 Pig, 1 Rhino, 1 Wolf, 2 Lion, 1 Boar and 1 Deer that are "
    "showing on your map With In ",
    "Hunt down 1 Elephant, 2 Fox, 1 Lion and 1 Wolf that are showing on your map With In ",
    "Hunt down 1 Deer, 2 Elephant,2 Fox, 2 Zebra and 1 Lion that are showing on your map With In ",
    "Hunt down 2 Lion, 2 Stag, 1 Wolf and 2 Boar that are showing on your map With In ",
    "Hunt down 2 Pigs, 1 Deer and 1 Boar that are showing on your map With In ",
    "Hunt down 2 Bear, 2 Boar, 1 Fox, 2 Wolf, 1 Zebra and 1 Lion that are showing on your map "
    "With In ",
    "Hunt down 2 Rhinoceros, 2 Elephants and 2 Hippopotamus that are showing on your map With "
    "In ",
    "Hunt down 2 Elephant, 1 Hippo, 1 Pig, 1 Rhino, 1 Wolf, 2 Lion, 1 Boar and 1 Deer  that are "
    "showing on your map With In ",
}};

// The organ the infrared view lights in the boss hunt: blocks of five, heart, lungs, brain.
const char* BossOrgan(int level) {
    // Level 7 gives 7 / 5 = 1, the lungs. Levels 10 to 14 give the brain, and level 15 starts
    // again with 3 % 3 = 0, the heart.
    switch ((level / 5) % 3) {
        case 0:
            return "HEART";
        case 1:
            return "LUNGS";
        default:
            return "BRAIN";
    }
}

std::string BossWords(int level) {
    // The leading space separates these words from "Seconds", which both kinds of briefing end
    // with.
    return fmt::format(" With A {} SHOT by using Infrared Button.", BossOrgan(level));
}

}  // namespace

std::string TypingText::Briefing(int level, int kills, float seconds, bool boss) {
    if (level < 0 || level > kLastLevel) return {};
    // Up to seven significant digits and no trailing zeros: 120 prints as "120" and 90.5 as
    // "90.5".
    const std::string time = fmt::format("{:.7g}", seconds);
    if (level < 15) {
        const FirstBoard& b = kFirstBoard[size_t(level)];
        return b.opening + std::to_string(kills) + b.animal + time + b.ending +
               (boss ? BossWords(level) : std::string());
    }
    // Level 32 gives 17 % 15 = 2, the third phrase. The animal numbers are part of the phrases, so
    // `kills` has no effect from level 15 up.
    std::string phrase = kMixedHunts[size_t((level - 15) % 15)];
    // Outside the boss hunt, levels 30 to 44 get the head wording and 45 to 59 the body wording.
    // It goes in right after "map ", ahead of "With In".
    if (!boss && level >= 30) {
        const std::string where = "that are showing on your map ";
        const size_t at = phrase.find(where);
        // The search text has to match the phrases exactly, including its final space. A phrase
        // worded differently would pass through without the extra words.
        if (at != std::string::npos)
            phrase.insert(at + where.size(), level < 45 ? "WITH HEAD SHORT " : "WITH BODY SHORT ");
    }
    return phrase + time + " Seconds" + (boss ? BossWords(level) : std::string());
}

void TypingText::Reflect(engine::TypeBuilder<TypingText>& t) {
    t.field("TimePause", &TypingText::TimePause)
        .field("Complete_Text", &TypingText::Complete_Text)
        .field("CharText", &TypingText::CharText)
        .field("DlgBar_Text", &TypingText::DlgBar_Text)
        .method("ShowDlgBar", &TypingText::ShowDlgBar)
        .routine("typeText", &TypingText::typeText);
}

void TypingText::Start() {
    const int level = GlobalScripts::CurrLevelIndex;
    if (level < 0 || level > kLastLevel) return;
    GamePlay_UI_Handler_KT1* hud = GamePlay_UI_Handler_KT1::instance.get();
    LevelsContoller_KT1* controller = LevelsContoller_KT1::instance.get();
    // TimeCount is indexed by level below, so it needs an entry for this level as well as the two
    // objects.
    if (!hud || !controller || size_t(level) >= controller->TimeCount.size()) {
        engine::Log("briefing of level {}: no HUD, no level controller or no time limit for it",
                    level);
        return;
    }
    ShowDlgBar(Briefing(level, hud->KillTarget(), controller->TimeCount[size_t(level)],
                        Game_Controller_KT1::challenge));
}

void TypingText::ShowDlgBar(std::string messege) {
    // Ends the level timer's load-time freeze.
    timescale::Release(timescale::Holder::LevelStart, 1.f);
    CharText = std::move(messege);
    // The typed text and the label are both emptied before the routine starts, so a new message
    // does not continue the previous one.
    Complete_Text.clear();
    if (engine::ui::Text* text = DlgBar_Text.get()) {
        text->text.clear();
        text->SetEnabled(true);
    }
    StartCoroutine(typeText());
}

engine::Routine TypingText::typeText() {
    // Sets the scale directly as well, so the letters start at normal speed whatever scale was in
    // force.
    engine::Time::timeScale = 1.f;
    // Runs one pass more than there are characters. "abc" waits four times, the last after the
    // full text is up, and an empty message waits once.
    for (size_t k = 0; k <= CharText.size(); ++k) {
        if (k < CharText.size()) {
            Complete_Text.push_back(CharText[k]);
            // The label is looked up again for each letter because it may be gone after a wait;
            // the text still builds up without it.
            if (engine::ui::Text* text = DlgBar_Text.get()) text->text = Complete_Text;
        }
        co_await engine::WaitForSeconds{TimePause};
    }
}
