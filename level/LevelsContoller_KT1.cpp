/*
 * Sets up a hunt from the current level index, then runs the timed infrared view. Awake fixes the
 * target count and the time limit; Start relies on that count when it gathers the spawn points,
 * clears their taken flags and spawns the targets into Animals. A button press reaches
 * Infra_Active, which raises isInfrared and has Infrared apply the look; Update counts the time
 * down, lowers the flag and calls Infrared again to undo it. Infrared and Reskin both choose their
 * direction from isInfrared, so the flag must be set before either is called.
 */
#include "level/LevelsContoller_KT1.hpp"

#include "engine/animation/Animation.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ImageEffects.hpp"
#include "engine/render/RenderFields.hpp"
#include "engine/render/RenderSettings.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "level/Level_Managerss.hpp"
#include "level/MissionController.hpp"
#include "level/SpawnPoints.hpp"
#include "level/TargetRoster.hpp"
#include "level/Timer.hpp"
#include "state/GlobalScripts.hpp"

LONGSHOT_COMPONENT(LevelsContoller_KT1, engine::Behaviour)

using engine::GameObject;

void LevelsContoller_KT1::Reflect(engine::TypeBuilder<LevelsContoller_KT1>& t) {
    using C = LevelsContoller_KT1;
    t.field("isallocated", &C::isallocated)
        .field("Targets_Root", &C::Targets_Root)
        .field("Player_Root", &C::Player_Root)
        .field("Total_TargetCount", &C::Total_TargetCount)
        .field("MainPlayer", &C::MainPlayer)
        .field("TimeCount", &C::TimeCount)
        .field("TargetCount", &C::TargetCount)
        .field("Targets_Position_Holder", &C::Targets_Position_Holder)
        .field("Player_PositionHolder", &C::Player_PositionHolder)
        .field("DummyMaterials", &C::DummyMaterials)
        .field("StandredMaterial", &C::StandredMaterial)
        .field("Animals", &C::Animals)
        .field("AnimalLungs", &C::AnimalLungs)
        .field("AnimalBrain", &C::AnimalBrain)
        .field("AnimalHeart", &C::AnimalHeart)
        .field("TargetsObject", &C::TargetsObject)
        .field("RandomPostions", &C::RandomPostions)
        .field("PlayerPostions", &C::PlayerPostions)
        .field("EnvironmentNo", &C::EnvironmentNo)
        .field("PlayerPosNo", &C::PlayerPosNo)
        .field("infraimg", &C::infraimg)
        .field("index", &C::index)
        .field("isInfrared", &C::isInfrared)
        .field("infraTime", &C::infraTime)
        .field("TerrainMesh", &C::TerrainMesh)
        .field("ForestTerrain", &C::ForestTerrain)
        .field("SnowTerrain", &C::SnowTerrain)
        .field("TransparentTerrain", &C::TransparentTerrain)
        .field("infra_btn", &C::infra_btn)
        .field("isExist", &C::isExist)
        .method("Infra_Active", &C::Infra_Active)
        .method("Infrared", &C::Infrared)
        .method("Target_Instantiater", &C::Target_Instantiater)
        .method("EnemyGenerator", &C::EnemyGenerator)
        .method("AssignedTarget_RandomPostion", &C::AssignedTarget_RandomPostion)
        .method("AssignedPlayer_RandomPostion", &C::AssignedPlayer_RandomPostion)
        .method("ActiveMainPlayer", &C::ActiveMainPlayer)
        .method("EnvironmentGenerator", &C::EnvironmentGenerator);
}

namespace {
// Bounds-checked lookup: a negative index, or one at or past the end, gives null, and the callers
// treat null as "no entry for this level". The pointer refers into the vector itself, so it holds
// only until that vector is resized.
template <typename T>
const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[size_t(i)] : nullptr;
}
}  // namespace

// Five levels in a row share an organ and the cycle repeats every 15 levels: index 7 gives 7 / 5 =
// 1, lungs, and index 15 gives 3 % 3 = 0, heart again. The range test has to come first, because
// integer division rounds towards zero and an index of -3 would otherwise land in block 0.
int LevelsContoller_KT1::OrganBlock(int levelIndex) {
    if (levelIndex < 0 || levelIndex > 59) return -1;
    return (levelIndex / 5) % 3;
}

int LevelsContoller_KT1::TemplateChildFor(int levelIndex) {
    if (levelIndex == 13) return 0;
    if (levelIndex == 14) return 1;
    return levelIndex;
}

// Runs before any component first runs: the timer and the mission blocks exist already (they
// come first in the scene).
void LevelsContoller_KT1::Awake() {
    instance = this;
    const int level = GlobalScripts::CurrLevelIndex;
    // Levels 0 to 14 take their count from TargetCount; from 15 on it is read from the mission
    // block at managers->index. When the entry is not there, Total_TargetCount keeps the value it
    // already had.
    if (level < 15) {
        if (const int* count = At(TargetCount, level)) Total_TargetCount = *count;
    } else if (Level_Managerss* managers = Level_Managerss::instance.get()) {
        const engine::Ref<GameObject>* block = At(managers->levels, managers->index);
        MissionController* mission =
            block && *block ? (*block)->GetComponent<MissionController>() : nullptr;
        if (mission)
            Total_TargetCount = mission->Total_TargetCount;
        else
            engine::LogError("level {}: no mission block {} with a MissionController", level,
                             managers->index);
    }
    // A level past the end of TimeCount leaves the timer's own value alone.
    // ObjectiveHandler::CalculateLevelTime can replace this limit later, once the objectives
    // begin.
    if (Timer* timer = Timer::timemanager.get())
        if (const float* limit = At(TimeCount, level)) timer->time = *limit;
}

void LevelsContoller_KT1::Start() {
    const int level = GlobalScripts::CurrLevelIndex;
    // Level 15 becomes index 0 and level 18 index 3; below 15 the field is not touched.
    if (level >= 15) index = level - 15;
    (void)engine::PlayerPrefs::GetInt("Pressed");
    // The points and their flags must be in place before Target_Instantiater runs, since
    // EnemyGenerator picks from them; with empty lists no target would find a spot.
    AssignedTarget_RandomPostion(0);
    AssignedPlayer_RandomPostion(0);
    Target_Instantiater();
}

// RandomPostions and isallocated share one index, so they are rebuilt together and at the same
// length. A second call marks each point free again, even where an animal already stands.
void LevelsContoller_KT1::AssignedTarget_RandomPostion(int) {
    RandomPostions = spawnpoints::ChildrenOf(Targets_Root.get());
    isallocated.assign(RandomPostions.size(), 0);
}

void LevelsContoller_KT1::AssignedPlayer_RandomPostion(int) {
    PlayerPostions = spawnpoints::ChildrenOf(Player_Root.get());
}

void LevelsContoller_KT1::Target_Instantiater() {
    if (Total_TargetCount <= 0) return;
    // The list gets its full length up front, so a spawn that fails leaves a null at its own index
    // and does not shift the animals after it.
    Animals.assign(size_t(Total_TargetCount), {});
    for (int k = 0; k < Total_TargetCount; ++k) EnemyGenerator(k);
}

void LevelsContoller_KT1::EnemyGenerator(int animalCount) {
    const int level = GlobalScripts::CurrLevelIndex;
    if (level > 45) return;  // mission blocks spawn these levels' animals
    // Levels 0 to 4 draw from the first four spawn points only, later levels from the whole list.
    const int range = level <= 4 ? 4 : static_cast<int>(isallocated.size());
    const int spot = spawnpoints::TakeFree(isallocated, range);
    if (level == 13) {
        engine::Log("temp index {}", spot);
        engine::Log("Animals{}", "");
    }
    // The sign test must stay on the left: it keeps a negative spot from being used as an index.
    if (spot < 0 || !RandomPostions[size_t(spot)]) {
        engine::LogError("level {}: no free spawn point for target {}", level, animalCount);
        return;
    }
    const int child = TemplateChildFor(level);
    // The child index counts from 0, so level 20 needs at least 21 children under TargetsObject,
    // while level 13 is served by child 0 and needs just one.
    if (!TargetsObject || child >= TargetsObject->transform().childCount()) {
        engine::LogError("level {}: TargetsObject has no template child {}", level, child);
        return;
    }
    const GameObject& templ = TargetsObject->transform().GetChild(child)->gameObject();
    const engine::Transform& at = RandomPostions[size_t(spot)]->transform();
    GameObject* copy = engine::Instantiate(templ, at.position(), at.rotation());
    if (auto* roster = copy->GetComponent<TargetRoster>()) roster->Fill(animalCount);
    if (animalCount >= 0 && animalCount < static_cast<int>(Animals.size()))
        Animals[size_t(animalCount)] = copy;
    auto collect = [](const char* tag) {
        Objects out;
        for (GameObject* go : GameObject::FindGameObjectsWithTag(tag)) out.emplace_back(go);
        return out;
    };
    // The organ lists are searched afresh and replaced whole after each spawn, so they also take
    // in the organs of the copy just made. Infrared later reads entry i of one of them beside
    // Animals[i].
    AnimalLungs = collect("Lungs");
    AnimalBrain = collect("Brain");
    AnimalHeart = collect("Heart");
}

void LevelsContoller_KT1::Infra_Active(GameObject* button) {
    infra_btn = button ? button->GetComponent<engine::ui::Button>() : nullptr;
    if (engine::ui::Button* b = infra_btn.get()) {
        // isInfrared still holds its old value here. On the press that starts a run it is false,
        // so the button is locked until Update unlocks it when the time is up.
        b->SetInteractable(isInfrared);
        if (auto* anim = button->GetComponent<engine::Animator>()) anim->SetEnabled(false);
        if (auto* anim = button->GetComponent<engine::Animation>()) anim->SetEnabled(false);
    }
    engine::PlayerPrefs::SetInt("Pressed", 1);
    // Raised before the call, because Infrared reads the flag to decide between applying and
    // undoing the look. infraTime is not set here: it starts at 60 and Update refills it at the
    // end of each run.
    isInfrared = true;
    Infrared();
    if (infraimg) infraimg->SetFillAmount(1.f);
}

void LevelsContoller_KT1::Update() {
    if (isInfrared) {
        infraTime -= engine::Time::deltaTime;
        // The bar loses one sixtieth per second, so after 15 seconds a full bar stands at 0.75.
        // The divisor equals kInfraSeconds, which makes the bar run out together with infraTime;
        // change the two together.
        if (infraimg)
            infraimg->SetFillAmount(infraimg->fillAmount() - engine::Time::deltaTime / 60.f);
    }
    if (infraTime <= 0.f && isInfrared) {
        // The time is refilled and the flag lowered before Infrared runs, so that call takes the
        // restoring branch and the next press starts with a full 60 seconds.
        infraTime = kInfraSeconds;
        isInfrared = false;
        Infrared();
        if (infra_btn) infra_btn->SetInteractable(true);
    }
}

// Hands out the member list itself, not a copy. The -1 that OrganBlock gives for a level outside
// its range falls to the default, and Infrared reads the null as no organ to light.
LevelsContoller_KT1::Objects* LevelsContoller_KT1::OrganArray(int block) {
    switch (block) {
        case 0:
            return &AnimalHeart;
        case 1:
            return &AnimalLungs;
        case 2:
            return &AnimalBrain;
        default:
            return nullptr;
    }
}

// Works on the renderers under the target's first child; a target without children is left as it
// is. A null look means the level has no material of its own: infrared then changes nothing, and
// the normal view gets the saved materials back.
void LevelsContoller_KT1::Reskin(GameObject& target, const MaterialPtr& look) {
    if (target.transform().childCount() == 0) return;
    GameObject& model = target.transform().GetChild(0)->gameObject();
    for (auto* r : model.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        auto own = std::find_if(ownSkins_.begin(), ownSkins_.end(),
                                [r](const OwnSkin& s) { return s.renderer.get() == r; });
        // The materials are saved the first time a renderer is met, before SetMaterials below
        // replaces them. Saving any later would record the infrared look as the animal's own skin.
        if (own == ownSkins_.end()) {
            ownSkins_.push_back({r, r->materials});
            own = ownSkins_.end() - 1;
        }
        if (isInfrared) {
            if (look) r->SetMaterials({look});
        } else {
            // A copy is edited so that the saved list stays intact for the next run. With saved
            // materials {skin, antlers} and a look N the renderer gets {N, antlers}.
            std::vector<MaterialPtr> mats = own->materials;
            if (look) {
                if (mats.empty())
                    mats.push_back(look);
                else
                    mats[0] = look;
            }
            r->SetMaterials(std::move(mats));
        }
    }
}

// Outside challenge mode this does nothing, although the countdown and the button in Update keep
// running.
void LevelsContoller_KT1::Infrared() {
    if (!Game_Controller_KT1::challenge) return;
    const int level = GlobalScripts::CurrLevelIndex;
    GameObject* fpsCamera = GameObject::Find("FPSCamera");
    GameObject* animalCamera = GameObject::Find("AnimalCamera");
    auto* tint = fpsCamera ? fpsCamera->GetComponent<engine::ColorTintEffect>() : nullptr;
    auto* extra = animalCamera ? animalCamera->GetComponent<engine::Camera>() : nullptr;
    if (isInfrared) {
        const MaterialPtr* look = At(DummyMaterials, level);
        Objects* organs = OrganArray(OrganBlock(level));
        for (size_t i = 0; i < Animals.size(); ++i) {
            // The tint, the extra camera and the fog are switched inside the loop, so with an
            // empty Animals they stay as they are.
            if (tint) tint->SetEnabled(true);
            if (extra) extra->SetEnabled(true);
            engine::RenderSettings::fog = false;
            if (Animals[i]) Reskin(*Animals[i], look ? *look : nullptr);
            if (organs && i < organs->size() && (*organs)[i]) {
                engine::Transform& organ = (*organs)[i]->transform();
                if (organ.childCount() > 0) organ.GetChild(0)->gameObject().SetActive(true);
            }
        }
    } else {
        if (tint) tint->SetEnabled(false);
        if (extra) extra->SetEnabled(false);
        engine::RenderSettings::fog = true;
        const MaterialPtr* look = At(StandredMaterial, level);
        for (auto& animal : Animals)
            if (animal) Reskin(*animal, look ? *look : nullptr);
    }
}

// PlayerPostions is filled in Start, so this belongs after it. A null player leaves MainPlayer
// unchanged.
void LevelsContoller_KT1::ActiveMainPlayer(GameObject* player) {
    if (!player) return;
    MainPlayer = player;
    spawnpoints::PlaceAt(*player, PlayerPostions, PlayerPosNo);
}
