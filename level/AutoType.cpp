/*
 * Types a message into a label from a coroutine that OnEnable starts and OnDisable stops, so
 * enabling it again begins afresh.
 */
#include "level/AutoType.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/ui/Text.hpp"

LONGSHOT_COMPONENT(AutoType, engine::Behaviour)

void AutoType::Reflect(engine::TypeBuilder<AutoType>& t) {
    t.field("letterPause", &AutoType::letterPause)
        .field("StartTime", &AutoType::StartTime)
        .field("guiText", &AutoType::guiText)
        .field("message1", &AutoType::message1)
        .field("message", &AutoType::message)
        .routine("TypeText", &AutoType::TypeText);
}

void AutoType::OnEnable() {
    // Drops whatever content wrote to `message` during an earlier run.
    message = message1;
    if (guiText) guiText->text.clear();
    StartCoroutine(TypeText());
}

void AutoType::OnDisable() {
    StopAllCoroutines();
}

engine::Routine AutoType::TypeText() {
    co_await engine::WaitForSeconds{StartTime};
    // A copy: content may change `message` while the letters are typed.
    const std::string letters = message;
    for (char c : letters) {
        if (guiText) guiText->text.push_back(c);
        // Each letter waits for a frame of its own as well as the pause, so a letterPause of 0
        // still types letter by letter.
        co_await engine::NextFrame{};
        co_await engine::WaitForSeconds{letterPause};
    }
}
