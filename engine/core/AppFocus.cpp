// Focus and background changes, delivered to the components of the running scenes.
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"

namespace engine {
namespace {
bool g_focused = true;
bool g_paused = false;

// Collects first, then calls, so a handler that spawns or destroys objects cannot disturb the walk.
template <typename Fn>
void SendToLive(Fn fn) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    std::vector<Ref<Component>> targets;
    for (GameObject* go : engine->objects()) {
        if (!go->activeInHierarchy() || !go->scene() || !go->scene()->runs()) continue;
        for (const auto& c : go->components())
            if (c->enabled()) targets.emplace_back(c.get());
    }
    for (auto& ref : targets)
        if (Component* c = ref.get()) fn(*c);
}
}  // namespace

void Application::NotifyFocus(bool hasFocus) {
    if (hasFocus == g_focused) return;
    g_focused = hasFocus;
    Log("{}", hasFocus ? "application focus gained" : "application focus lost");
    SendToLive([&](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Application::NotifyPause(bool paused) {
    if (paused == g_paused) return;
    g_paused = paused;
    Log("{}", paused ? "application sent to the background" : "application back in the foreground");
    SendToLive([&](Component& c) { c.OnApplicationPause(paused); });
}

bool Application::isFocused() {
    return g_focused;
}
bool Application::isPaused() {
    return g_paused;
}
void Application::ResetFocusState() {
    g_focused = true;
    g_paused = false;
}

}  // namespace engine
