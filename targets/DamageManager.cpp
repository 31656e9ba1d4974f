#include "targets/DamageManager.hpp"

#include "engine/audio/AudioClipField.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/model/ModelInstance.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "level/GameManager.hpp"
#include "level/ObjectiveHandler.hpp"
#include "menus/LevelSelection1_KT1.hpp"
#include "state/Coins.hpp"
#include "state/HuntNews.hpp"
#include "targets/DeadBody.hpp"
#include "targets/ScoreManager.hpp"

LONGSHOT_COMPONENT(DamageManager, engine::Behaviour)

void DamageManager::Reflect(engine::TypeBuilder<DamageManager>& t) {
    t.field("deadbody", &DamageManager::deadbody)
        .field("hitsound", &DamageManager::hitsound)
        .field("hp", &DamageManager::hp)
        .field("Score", &DamageManager::Score)
        .field("distancedamage", &DamageManager::distancedamage)
        .field("isDead", &DamageManager::isDead)
        .method("Dead", &DamageManager::Dead)
        .method("AfterDead", &DamageManager::AfterDead);
}

void DamageManager::Awake() {
    inst = this;
}

void DamageManager::Start() {
    // A target killed before its first frame stays dead: its kill must not be paid twice.
    if (hp >= 1) isDead = false;
}

void DamageManager::ApplyDamage(int damage, engine::Vector3 velosity, float distance, int suffix) {
    if (hp < 1) return;  // dead targets take no more damage and cannot die twice this way
    ApplyDamage(damage, velosity, distance);
    if (hp <= 0) Dead(suffix);
}

void DamageManager::ApplyDamage(int damage, engine::Vector3, float distance) {
    if (hp < 1) return;
    hp -= damage;
    distancedamage = distance;
}

void DamageManager::Update() {
    if (hp > 0) return;
    const int n = static_cast<int>(deadbody.size());
    Dead(n > 0 ? engine::Random::Range(0, n) : 0);
}

// The kill: the zombie hunt counts it in its manager, the animal hunt pays and asks the HUD
// whether the level is complete. A scene without the singleton (the range) logs and goes on.
void DamageManager::AwardKill() {
    if (LevelSelection1_KT1::mod == 1) {
        if (GameManager* gm = GameManager::Instance.get())
            gm->SendMessage("enemydeadcount");
        else
            engine::Log("zombie kill without a GameManager: not counted");
        engine::Log("zombie mode");
        return;
    }
    constexpr int kKillCoins = 200;
    KilledAnimal += 1;
    coins::Add(kKillCoins);
    hunt_news::AnimalDown(gameObject().name, kKillCoins);
    // In a mission level run by objectives the animal is also one of a kill objective's.
    if (ObjectiveHandler* objectives = ObjectiveHandler::instance.get())
        if (objectives->Started) objectives->EnemyKilled();
    if (GamePlay_UI_Handler_KT1* hud = GamePlay_UI_Handler_KT1::instance.get())
        hud->Complete_level();
    else
        engine::Log("animal kill without a gameplay HUD: level completion not checked");
    engine::Log("animal mode");
}

void DamageManager::Dead(int suffix) {
    // One kill, one award of each kind, however often death is called: the frame check calls
    // it again until the dead body has taken this target's place, and the target stays until
    // the end of the frame of its death.
    const bool kill = !isDead;
    if (kill) {
        AwardKill();
        isDead = true;
    }
    if (suffix >= 0 && suffix < static_cast<int>(deadbody.size()) && deadbody[size_t(suffix)] &&
        !swapped_) {
        swapped_ = true;
        engine::Transform& t = transform();
        engine::GameObject* body =
            engine::Instantiate(*deadbody[size_t(suffix)], t.position(), t.rotation());
        // A template made for any species wears this one's model.
        if (auto* dead = body->GetComponent<DeadBody>())
            if (auto* living = GetComponent<engine::ModelInstance>()) dead->Dress(*living);
        CopyTransformsRecurse(t, *body);
        engine::Destroy(body, 5.f);
        engine::Destroy(&gameObject(), 1.f);
        // Hidden when this frame ends: the rest of the bullet's physics step (its zone award)
        // still sees what it struck.
        engine::Ref<engine::GameObject> self(&gameObject());
        engine::Engine::Get().AtEndOfFrame([self] {
            if (self) self->SetActive(false);
        });
    }
    if (kill) AfterDead(suffix);
}

void DamageManager::AfterDead(int suffix) {
    const int score = suffix == 2 ? Score * 5 : Score;
    if (ScoreManager* board = engine::FindObjectOfType<ScoreManager>())
        board->AddScore(score, distancedamage);
}

void DamageManager::CopyTransformsRecurse(const engine::Transform& source,
                                          engine::GameObject& destination) {
    engine::Transform& dst = destination.transform();
    dst.SetPositionAndRotation(source.position(), source.rotation());
    for (engine::Transform* child : std::vector<engine::Transform*>(dst.children())) {
        for (engine::Transform* namesake : source.children())
            if (namesake->gameObject().name == child->gameObject().name) {
                CopyTransformsRecurse(*namesake, child->gameObject());
                break;
            }
    }
}
