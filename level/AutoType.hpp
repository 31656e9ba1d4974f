#pragma once
// A type-writer for any label: each time it is enabled it empties the label, waits StartTime,
// then types message1 one letter at a time.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine::ui {
class Text;
}

class AutoType : public engine::Behaviour {
  public:
    float letterPause = 0.2f;
    float StartTime = 0.5f;
    engine::Ref<engine::ui::Text> guiText;
    std::string message1;
    std::string message;

    engine::Routine TypeText();

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<AutoType>& t);
};
