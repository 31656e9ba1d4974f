/*
 * Introduces the animal of the zombie level held in LevelSelection1_KT1::levelnum, which Start
 * reads once. The level number counts from one while the introduction table and HuntAnimal count
 * from zero, so both lookups subtract one. From there gomain loads the menu scene at once, while
 * GoHunt shows the overlay and reaches gowait through a delayed call by name.
 */
#include "menus/Animalhandler.hpp"

#include "engine/content/SceneManager.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Text.hpp"
#include "menus/LevelSelection1_KT1.hpp"
#include "state/SceneNames.hpp"

LONGSHOT_COMPONENT(Animalhandler, engine::Behaviour)

void Animalhandler::Reflect(engine::TypeBuilder<Animalhandler>& t) {
    t.field("Loading", &Animalhandler::Loading)
        .field("HuntAnimal", &Animalhandler::HuntAnimal)
        .field("Statement", &Animalhandler::Statement)
        .field("Hading", &Animalhandler::Hading)
        .method("GoHunt", &Animalhandler::GoHunt)
        .method("gowait", &Animalhandler::gowait)
        .method("gomain", &Animalhandler::gomain);
}

// Level 1 maps to kAll[0] and level 10 to kAll[9]; 0, 11 or a negative number gives null, which
// Start takes as nothing to introduce. The table is static, so the returned pointer stays good
// after the call.
const Animalhandler::Introduction* Animalhandler::IntroductionFor(int n) {
    static const Introduction kAll[10] = {
        {"BEAR ",
         "BEAR zombie is an animal that becomes a zombie, particularly seen in the zombie fiction "
         "genre."},
        {"Wolf",
         "Wolf zombie is an animal that becomes a zombie, particularly seen in the zombie fiction "
         "genre."},
        {"HIPPOPOTAMUS",
         "HIPPOPOTAMUS zombie is an animal that becomes a zombie, particularly seen in the zombie "
         "fiction genre."},
        {"Lion",
         "Lion zombie is an animal that becomes a zombie, particularly seen in the zombie fiction "
         "genre"},
        {"BEAR",
         "BEAR zombie is an animal that becomes a zombie, particularly seen in the zombie fiction "
         "genre"},
        {"Wolf ",
         "Wolf zombie is an animal that becomes a zombie, particularly seen in the zombie fiction "
         "genre"},
        {"HIPPOPOTAMUS",
         "HIPPOPOTAMUS zombie is an animal that becomes a zombie, particularly seen in the zombie "
         "fiction genre"},
        {"Lion",
         "Lion zombie is an animal that becomes a zombie, particularly seen in the zombie fiction "
         "genre"},
        {"BEAR",
         "BEAR zombie is an animal that becomes a zombie, particularly seen in the zombie fiction "
         "genre"},
        {"Wolf",
         "Wolf zombie is an animal that becomes a zombie, particularly seen in the zombie fiction "
         "genre"},
    };
    return n >= 1 && n <= 10 ? &kAll[n - 1] : nullptr;
}

void Animalhandler::Start() {
    const int n = LevelSelection1_KT1::levelnum;
    const Introduction* intro = IntroductionFor(n);
    if (!intro) return;
    // The list may be shorter than the table or hold empty slots: with four entries, level 5 still
    // gets its texts but no animal. Nothing here hides the other animals, so they have to start
    // inactive.
    if (n <= static_cast<int>(HuntAnimal.size()))
        if (auto& animal = HuntAnimal[static_cast<size_t>(n - 1)]) animal->SetActive(true);
    if (Hading) Hading->text = intro->heading;
    if (Statement) Statement->text = intro->statement;
}

void Animalhandler::GoHunt() {
    if (Loading) Loading->SetActive(true);
    // The target is a plain string, so the compiler will not notice if gowait is renamed.
    Invoke("gowait", 4.f);
}

void Animalhandler::gowait() {
    engine::SceneManager::LoadScene(scenes::ZombieHunter);
}

void Animalhandler::gomain() {
    engine::SceneManager::LoadScene(scenes::MainMenu);
}
