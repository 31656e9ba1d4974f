/*
 * Resolves a path in two passes: first from the roots by exact name, then, only for a name without
 * a slash, by searching whole trees. The active scene comes before the persistent one in both, so
 * its objects win when names repeat.
 */
#include "app/ObjectPath.hpp"

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

namespace longshot {

using engine::GameObject;
using engine::Transform;

namespace {

// Depth-first, children in order, without recursion (scenes may nest deep).
GameObject* FindNamed(GameObject* root, std::string_view name) {
    std::vector<Transform*> open{&root->transform()};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        if (t->gameObject().name == name) return &t->gameObject();
        const auto& kids = t->children();
        // Children are pushed last to first because the stack pops from its end, so the first
        // child is visited next.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) open.push_back(*it);
    }
    return nullptr;
}

std::vector<engine::Scene*> SearchedScenes() {
    engine::Engine& e = engine::Engine::Get();
    return {&e.activeScene(), &e.persistentScene()};
}

}  // namespace

GameObject* FindByPath(std::string_view path) {
    if (path.empty() || !engine::Engine::Current()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (engine::Scene* s : SearchedScenes())
        for (GameObject* root : s->roots()) {
            if (root->name != first) continue;
            if (slash == std::string_view::npos) return root;
            // If the rest of the path is not under this root, the search goes on, since another
            // root may share its name.
            if (Transform* t = root->transform().Find(path.substr(slash + 1)))
                return &t->gameObject();
        }
    if (slash != std::string_view::npos) return nullptr;
    for (engine::Scene* s : SearchedScenes())
        for (GameObject* root : s->roots())
            if (GameObject* go = FindNamed(root, path)) return go;
    return nullptr;
}

}  // namespace longshot
