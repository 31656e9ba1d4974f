/*
 * Runs a level's objectives one after another and hides each change behind a full-screen fade.
 * InitObjeiveMech brings in the first objective, EnemyKilled keeps the counts, and Progressed
 * moves Progress on and raises the fade flags. Update then drives the fade: FadingIn covers the
 * view, OutOfViewProcess swaps the old objective's objects for the new one's, and FadingOut
 * uncovers it. Progress therefore names the new objective while the old one's objects are still in
 * the scene, until the swap. After the last objective there is no fade, only the clean-up in
 * Progressed.
 */
#include "level/ObjectiveHandler.hpp"

#include <fmt/format.h>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "level/Timer.hpp"
#include "state/GlobalScripts.hpp"
#include "state/PrefKeys.hpp"

LONGSHOT_COMPONENT(ObjectiveHandler, engine::Behaviour)

void AssociatedObject::Reflect(engine::RecordBuilder<AssociatedObject>& b) {
    b.name("AssociatedObject")
        .field("DisableOnNext", &AssociatedObject::DisableOnNext)
        .field("Template", &AssociatedObject::Template)
        .field("AObject", &AssociatedObject::AObject)
        .field("Instanced", &AssociatedObject::Instanced);
}

void Objective::Reflect(engine::RecordBuilder<Objective>& b) {
    b.name("Objective")
        .field("type", &Objective::type)
        .field("SwitchPlayer", &Objective::SwitchPlayer)
        .field("PositionRef", &Objective::PositionRef)
        .field("Use", &Objective::Use)
        .field("AsociatedObjectsToEnable", &Objective::AsociatedObjectsToEnable)
        .field("AsociatedObjectsToDisable", &Objective::AsociatedObjectsToDisable)
        .field("AsociatedObjects", &Objective::AsociatedObjects);
}

void Level::Reflect(engine::RecordBuilder<Level>& b) {
    b.name("Level")
        .field("SwitchPlayer", &Level::SwitchPlayer)
        .field("PositionRef", &Level::PositionRef)
        .field("Name", &Level::Name)
        .field("All", &Level::All);
}

// Progressed, on_highlightedtext and off_highlightedtext are also passed to Invoke as strings
// further down, so renaming one of them means changing both places.
void ObjectiveHandler::Reflect(engine::TypeBuilder<ObjectiveHandler>& t) {
    t.field("AllObjectives", &ObjectiveHandler::AllObjectives)
        .field("toFade", &ObjectiveHandler::toFade)
        .field("currentLevel", &ObjectiveHandler::currentLevel)
        .field("Started", &ObjectiveHandler::Started)
        .field("Progress", &ObjectiveHandler::Progress)
        .field("Enemies", &ObjectiveHandler::Enemies)
        .field("lastcheckpointtext", &ObjectiveHandler::lastcheckpointtext)
        .field("fading", &ObjectiveHandler::fading)
        .field("fadeIn", &ObjectiveHandler::fadeIn)
        .field("fadeOut", &ObjectiveHandler::fadeOut)
        .field("LevelsOrder", &ObjectiveHandler::LevelsOrder)
        .field("AllObjectivesTemp", &ObjectiveHandler::AllObjectivesTemp)
        .field("missionobj", &ObjectiveHandler::missionobj)
        .field("players", &ObjectiveHandler::players)
        .field("players1", &ObjectiveHandler::players1)
        .field("killedEnemies", &ObjectiveHandler::killedEnemies)
        .field("TotalEnemies", &ObjectiveHandler::TotalEnemies)
        .field("KilledEnem", &ObjectiveHandler::KilledEnem)
        .field("Player", &ObjectiveHandler::Player)
        .field("w", &ObjectiveHandler::w)
        .method("EnemyKilled", &ObjectiveHandler::EnemyKilled)
        .method("InitObjeiveMech", &ObjectiveHandler::InitObjeiveMech)
        .method("PreObjective", &ObjectiveHandler::PreObjective)
        .method("Progressed", &ObjectiveHandler::Progressed)
        .method("Pauseenemies", &ObjectiveHandler::Pauseenemies)
        .method("Resumeenemies", &ObjectiveHandler::Resumeenemies)
        .method("CalculateLevelTime", &ObjectiveHandler::CalculateLevelTime)
        .method("OutOfViewProcess", &ObjectiveHandler::OutOfViewProcess)
        .method("FadingIn", &ObjectiveHandler::FadingIn)
        .method("FadingOut", &ObjectiveHandler::FadingOut)
        .method("level_caseScenerio", &ObjectiveHandler::level_caseScenerio)
        .method("checklastobjective", &ObjectiveHandler::checklastobjective)
        .method("settextontext", &ObjectiveHandler::settextontext)
        .method("on_highlightedtext", &ObjectiveHandler::on_highlightedtext)
        .method("off_highlightedtext", &ObjectiveHandler::off_highlightedtext);
}

namespace {
// The rig of a character choice: shown, its first child's renderer off, its third child hidden.
void ShowRig(engine::GameObject* rig) {
    // Each child is reached only after its own count test, so a rig with fewer than three children
    // is still shown.
    if (!rig) return;
    rig->SetActive(true);
    engine::Transform& t = rig->transform();
    if (t.childCount() > 0)
        if (auto* r = t.GetChild(0)->gameObject().GetComponent<engine::Renderer>())
            r->SetEnabled(false);
    if (t.childCount() > 2) t.GetChild(2)->gameObject().SetActive(false);
}
}  // namespace

void ObjectiveHandler::Awake() {
    // A stored selection other than 0 or 1 shows neither rig.
    const int selection = engine::PlayerPrefs::GetInt(keys::Selection);
    if (selection == 0) ShowRig(players.get());
    if (selection == 1) ShowRig(players1.get());
    instance = this;
    AllObjectivesTemp = AllObjectives;
    // Must be set before CheckData, which examines only the level that currentLevel names.
    currentLevel = GlobalScripts::CurrLevelIndex;
    // A mission played with gaps in its data would stop dead in the middle of play: refuse it
    // at load, naming the level and the entry.
    const std::string problem = CheckData();
    if (!problem.empty()) {
        engine::LogError("{}", problem);
        engine::Application::exitCode = 1;
        engine::Application::Quit();
    }
}

// Update stays idle until InitObjeiveMech raises the flag. That call has to come after this one,
// or the flag would be lowered again and the fades would never move.
void ObjectiveHandler::Start() {
    Started = false;
}

// Returns the first problem found, or an empty string when the level can be played. The objective
// and object numbers in the messages count from 0. A level without objectives passes before the
// fade image and the kill counter are asked for, so it needs neither.
std::string ObjectiveHandler::CheckData() const {
    if (AllObjectives.empty()) return {};  // a scene without objective-driven levels
    if (currentLevel < 0 || currentLevel >= static_cast<int>(AllObjectives.size()))
        return fmt::format("ObjectiveHandler: level {}: no entry in AllObjectives ({} levels)",
                           currentLevel, AllObjectives.size());
    const Level& level = AllObjectives[static_cast<size_t>(currentLevel)];
    if (level.All.empty()) return {};  // this level runs no objectives
    for (size_t o = 0; o < level.All.size(); ++o) {
        const Objective& objective = level.All[o];
        if (objective.SwitchPlayer && !objective.PositionRef)
            return fmt::format(
                "ObjectiveHandler: level {}: objective {}: SwitchPlayer without a PositionRef",
                currentLevel, o);
        for (size_t a = 0; a < objective.AsociatedObjects.size(); ++a)
            if (!objective.AsociatedObjects[a].AObject)
                return fmt::format(
                    "ObjectiveHandler: level {}: objective {}: associated object {} has no AObject",
                    currentLevel, o, a);
    }
    if (!toFade)
        return fmt::format("ObjectiveHandler: level {}: no fade image (toFade)", currentLevel);
    if (!killedEnemies)
        return fmt::format("ObjectiveHandler: level {}: no kill counter (killedEnemies)",
                           currentLevel);
    return {};
}

// Null covers both ends, which lets callers ask for Progress - 1 at the start or for the entry
// after the last without a check of their own. The pointer refers into AllObjectives and lasts
// only while those vectors keep their size.
Objective* ObjectiveHandler::At(int progress) {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(AllObjectives.size())) return nullptr;
    auto& all = AllObjectives[static_cast<size_t>(currentLevel)].All;
    if (progress < 0 || progress >= static_cast<int>(all.size())) return nullptr;
    return &all[static_cast<size_t>(progress)];
}

Objective* ObjectiveHandler::Current() {
    return At(Progress);
}

void ObjectiveHandler::BringIn(Objective& objective, bool onlyExisting) {
    for (AssociatedObject& a : objective.AsociatedObjects) {
        // With a Template the AObject serves as a marker: a copy is made at its position and
        // rotation and remembered in Instanced for the later clean-up. Without a Template the
        // AObject is itself the thing to show.
        if (a.Template) {
            if (!a.AObject) continue;
            a.Instanced = engine::Instantiate(*a.Template, a.AObject->transform().position(),
                                              a.AObject->transform().rotation());
        } else if (a.AObject || !onlyExisting) {
            if (a.AObject) a.AObject->SetActive(true);
        }
    }
}

// The disable list is applied last, so it wins for an object that stands in both.
void ObjectiveHandler::ApplyLists(const Objective& objective) {
    for (const auto& go : objective.AsociatedObjectsToEnable)
        if (go) go->SetActive(true);
    for (const auto& go : objective.AsociatedObjectsToDisable)
        if (go) go->SetActive(false);
}

void ObjectiveHandler::ShowKills() {
    if (killedEnemies) killedEnemies->text = fmt::format("{}/{}", KilledEnem, TotalEnemies);
}

// Enemies has to be set before CalculateLevelTime, which multiplies it, and before TotalEnemies,
// which copies it. With three kill targets on level 4 the limit becomes 3 * 80 = 240 and the total
// 3. The lists come after BringIn, so they can switch off something it has just shown.
void ObjectiveHandler::InitObjeiveMech() {
    Progress = 0;
    Started = true;
    currentLevel = GlobalScripts::CurrLevelIndex;
    Objective* objective = Current();
    if (!objective) {
        engine::Log("ObjectiveHandler: level {} has no objectives", currentLevel);
        return;
    }
    if (objective->type == ObjectiveTypes::Kill)
        Enemies = static_cast<int>(objective->AsociatedObjects.size());
    CalculateLevelTime();
    BringIn(*objective, false);
    if (objective->SwitchPlayer) SwitchPlayerPosition(objective->PositionRef.get());
    if (objective->Use) ApplyLists(*objective);
    TotalEnemies = Enemies;
    ShowKills();
}

void ObjectiveHandler::CalculateLevelTime() {
    // Without enemies to count (a first objective that is not a kill) the limit would be 0 and
    // the level lost at once: the level's own time stands.
    if (Enemies <= 0) {
        engine::Log("ObjectiveHandler: no enemies to time, the level keeps its time limit");
        return;
    }
    const int index = GlobalScripts::CurrLevelIndex;
    // The time per enemy shrinks as the levels go on: 80 up to index 5, 60 for 6 to 10, 40 from
    // 11. Four enemies on index 8 give 240, the same four on index 11 give 160.
    const float perEnemy = index <= 5 ? 80.f : index <= 10 ? 60.f : 40.f;
    if (Timer* timer = Timer::timemanager.get())
        timer->time = static_cast<float>(Enemies) * perEnemy;
    else
        engine::Log("ObjectiveHandler: no level timer for the time limit");
}

// Goes back to the first objective and applies its lists only: no objects are brought in, and the
// counts and Started stay as they are.
void ObjectiveHandler::PreObjective() {
    Progress = 0;
    if (Objective* first = Current())
        if (first->Use) ApplyLists(*first);
}

// Only counts; it never moves to the next objective. MissionObjectives::Update sees Enemies at 0
// or below and calls Progressed when no fade is running. With 1 enemy left and 2 of 3 killed, a
// call gives Enemies 0 and the text "3/3".
void ObjectiveHandler::EnemyKilled() {
    Objective* objective = Current();
    const bool kill = objective && objective->type == ObjectiveTypes::Kill;
    // A kill that comes while no kill objective is in play and none is outstanding is ignored, so
    // Enemies does not drop below 0 and the counter does not move.
    if (!kill && Enemies == 0) return;
    Enemies -= 1;
    KilledEnem += 1;
    ShowKills();
}

void ObjectiveHandler::Progressed() {
    // Raised before level_caseScenerio, whose cases test the new value: 3 there means that three
    // objectives are finished.
    Progress += 1;
    level_caseScenerio();
    // One branch is a temporary, so the expression yields a copy of the list, kept alive by the
    // reference. It serves for its size only; the objects to clean up are reached through At,
    // which gives the stored objective.
    const auto& all = currentLevel >= 0 && currentLevel < static_cast<int>(AllObjectives.size())
                          ? AllObjectives[static_cast<size_t>(currentLevel)].All
                          : std::vector<Objective>{};
    if (Progress < static_cast<int>(all.size())) {
        if (toFade) toFade->gameObject().SetActive(true);
        // Until the swap Enemies still belongs to the finished objective and may be 0. This flag
        // keeps MissionObjectives from taking that as the next kill objective being done and
        // skipping it.
        fading = true;
        fadeIn = true;
        fadeOut = false;
        return;
    }
    // Reached once Progress has passed the end: with three objectives, the step from 2 to 3. An
    // empty list asks At for -1 and gets null, so nothing is cleaned up.
    if (Objective* last = At(static_cast<int>(all.size()) - 1))
        for (AssociatedObject& a : last->AsociatedObjects) {
            if (!a.DisableOnNext) continue;
            if (a.Instanced)
                engine::Destroy(a.Instanced.get());
            else if (a.AObject)
                a.AObject->SetActive(false);
        }
}

void ObjectiveHandler::Update() {
    if (!Started || !fading) return;
    // One fade step at most runs per frame, so the frame that finishes the fade-in does not also
    // begin the fade-out.
    if (fadeIn)
        FadingIn();
    else if (fadeOut)
        FadingOut();
}

// Alpha grows by the frame time, so going from clear to opaque takes one second. An image that is
// already opaque goes straight to the swap.
void ObjectiveHandler::FadingIn() {
    if (!toFade) return;
    if (toFade->color.a < 1.f) {
        // The clamp makes alpha land on exactly 1: 0.99 plus a frame of 0.02 would be 1.01.
        toFade->color.a = std::min(1.f, toFade->color.a + engine::Time::deltaTime);
        if (toFade->color.a < 1.f) return;
    }
    // Clearing fadeIn also lets MissionObjectives show the new objective's message, which it holds
    // back until the swap.
    fadeIn = false;
    fadeOut = true;
    OutOfViewProcess();
}

void ObjectiveHandler::FadingOut() {
    if (!toFade) return;
    if (toFade->color.a > 0.f) {
        toFade->color.a = std::max(0.f, toFade->color.a - engine::Time::deltaTime);
        if (toFade->color.a > 0.f) return;
    }
    // With fading down again Update goes idle, and a kill objective can be finished from here on.
    fading = fadeIn = fadeOut = false;
    toFade->gameObject().SetActive(false);
}

// The old objective is cleared before the new one is brought in. An object used by both is thus
// hidden and then shown again; the other way round it would end up hidden.
void ObjectiveHandler::OutOfViewProcess() {
    if (Objective* previous = At(Progress - 1))
        for (AssociatedObject& a : previous->AsociatedObjects) {
            if (!a.DisableOnNext) continue;
            // For a templated entry only the copy is destroyed, and the AObject that marked its
            // place is left as it is.
            if (a.Template) {
                if (a.Instanced) engine::Destroy(a.Instanced.get());
            } else if (a.AObject) {
                a.AObject->SetActive(false);
            }
        }
    Objective* objective = Current();
    if (!objective) return;
    BringIn(*objective, true);
    // Only a kill objective resets the count to its own number of objects; for other types Enemies
    // is carried over.
    if (objective->type == ObjectiveTypes::Kill)
        Enemies = static_cast<int>(objective->AsociatedObjects.size());
    if (objective->SwitchPlayer) SwitchPlayerPosition(objective->PositionRef.get());
    if (objective->Use) ApplyLists(*objective);
}

// Moves the player without turning it, since only the position is passed on. If either side is
// null the player stays where it is.
void ObjectiveHandler::SwitchPlayerPosition(engine::Transform* position) {
    if (Player && position) Player->SetPosition(position->position());
}

// Hides the current kill objective's objects that are marked DisableOnNext and leaves Enemies
// unchanged, so pausing does not count as killing.
void ObjectiveHandler::Pauseenemies() {
    Objective* objective = Current();
    if (!objective || objective->type != ObjectiveTypes::Kill) return;
    for (AssociatedObject& a : objective->AsociatedObjects)
        if (a.DisableOnNext && a.AObject) a.AObject->SetActive(false);
}

// Uses the same filter as Pauseenemies on whatever objective is current, so Progress must not have
// moved between the two calls.
void ObjectiveHandler::Resumeenemies() {
    Objective* objective = Current();
    if (!objective || objective->type != ObjectiveTypes::Kill) return;
    for (AssociatedObject& a : objective->AsociatedObjects)
        if (a.DisableOnNext && a.AObject) a.AObject->SetActive(true);
}

void ObjectiveHandler::level_caseScenerio() {
    // Hides an object of the level's first objective, whatever Progress is. Only the upper bounds
    // are tested, so both arguments must be 0 or more; an entry that does not exist is skipped.
    auto hide = [&](int level, int associated) {
        if (level >= static_cast<int>(AllObjectives.size())) return;
        auto& all = AllObjectives[static_cast<size_t>(level)].All;
        if (all.empty() || associated >= static_cast<int>(all[0].AsociatedObjects.size())) return;
        if (auto& go = all[0].AsociatedObjects[static_cast<size_t>(associated)].AObject)
            go->SetActive(false);
    };
    switch (currentLevel) {
        case 1:
            if (Progress == 3) checklastobjective(" Now Shoot Barral to Destroy Tank ");
            if (Progress == 4) checklastobjective(" Go to the Final Check Point. ");
            break;
        case 2:
            if (Progress == 3) {
                checklastobjective("Congratulations All prisoners are free Now");
                // Finishes this step by itself after three seconds. A fade takes about two, one
                // each way, so it is over by then. The delayed call raises Progress to 4, which no
                // longer matches this case, so it does not repeat.
                Invoke("Progressed", 3.f);
            }
            break;
        case 11:
        case 12:
            if (Progress == 2) {
                // Hides the second object of the first objective, then moves on after the same
                // delay as level 2.
                hide(currentLevel, 1);
                Invoke("Progressed", 3.f);
            }
            break;
        case 13:
            if (Progress == 2) {
                hide(13, 2);
                hide(13, 3);
            }
            break;
        case 14:
            if (Progress == 2) hide(14, 1);
            break;
        default:
            break;
    }
}

// Switches the text's parent object, so the frame and the text inside it appear and vanish
// together. A text without a parent is left alone.
void ObjectiveHandler::Frame(bool on) {
    if (!lastcheckpointtext) return;
    if (engine::Transform* frame = lastcheckpointtext->transform().parent())
        frame->gameObject().SetActive(on);
}

// The text is set at once, but the frame opens after 3 seconds and closes after 8, which leaves it
// up for five.
void ObjectiveHandler::checklastobjective(std::string text) {
    if (lastcheckpointtext) lastcheckpointtext->text = std::move(text);
    Invoke("on_highlightedtext", 3.f);
    Invoke("off_highlightedtext", 8.f);
}

// Same pattern with a shorter wait: the frame opens after a tenth of a second and closes at 3
// seconds. MissionObjectives uses this one for the message of each objective.
void ObjectiveHandler::settextontext(std::string text) {
    if (lastcheckpointtext) lastcheckpointtext->text = std::move(text);
    Invoke("on_highlightedtext", 0.1f);
    Invoke("off_highlightedtext", 3.f);
}

void ObjectiveHandler::on_highlightedtext() {
    Frame(true);
}

void ObjectiveHandler::off_highlightedtext() {
    Frame(false);
}
