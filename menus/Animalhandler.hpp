#pragma once
// The zombie hunt's animal introduction: the level's infected animal on show with its name and
// description, then the hunt (after a 4-second loading overlay) or back to the menu.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

class Animalhandler : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Loading;
    std::vector<engine::Ref<engine::GameObject>> HuntAnimal;
    engine::Ref<engine::ui::Text> Statement;
    engine::Ref<engine::ui::Text> Hading;

    struct Introduction {
        const char* heading;
        const char* statement;
    };
    // The name and description of level n's animal (1..10), or null.
    static const Introduction* IntroductionFor(int levelnum);

    void GoHunt();
    void gowait();
    void gomain();

    void Start() override;
    static void Reflect(engine::TypeBuilder<Animalhandler>& t);
};
