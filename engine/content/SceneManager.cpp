/*
 * Queues scene loads by name or build position and carries out at most one switch per frame, in
 * OnEndOfFrame. Each request takes the same path: ParseScene reads and expands the JSON, on a
 * worker thread for asynchronous loads, then Switch builds the objects, runs the section readers
 * and replaces the loaded scenes. LoadBuildList has to run before positions mean anything, and
 * section readers have to be registered before a scene that uses their keys is parsed. Content
 * errors in queued loads end in Fail, while LoadSceneNow skips the queue and lets them reach its
 * caller.
 */
#include "engine/content/SceneManager.hpp"

#include <map>

#include "engine/content/Content.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/LayerMask.hpp"
#include "engine/core/Log.hpp"

namespace engine {

using json = nlohmann::json;

namespace {
std::vector<std::string> g_build;
// A function-local static is built on first use, so a registration made during static
// initialisation finds the map ready. ParseScene reads it from worker threads without a lock, so
// registration belongs before the first asynchronous load.
std::map<std::string, SceneManager::SectionReader>& Sections() {
    static std::map<std::string, SceneManager::SectionReader> s;
    return s;
}
std::function<void(const std::string&)> g_onFailure;

// An installed handler replaces the default completely: no log line, exit code or quit then comes
// from here. Quit only raises a flag, so callers must expect Fail to return.
void Fail(const std::string& msg) {
    if (g_onFailure) {
        g_onFailure(msg);
        return;
    }
    LogError("{}", msg);
    Application::exitCode = 1;
    Application::Quit();
}
}  // namespace

SceneManager::SceneManager() {
    instance_ = this;
}
// Waits for workers still parsing, since they use content and section state. The pointer is
// cleared only if it still names this manager, as a later one may have taken its place.
SceneManager::~SceneManager() {
    for (auto& p : pending_)
        if (p.parsed.valid()) p.parsed.wait();
    if (instance_ == this) instance_ = nullptr;
}

SceneManager& SceneManager::Instance() {
    if (!instance_) throw std::logic_error("scene loading is not installed");
    return *instance_;
}

void InstallContent(Engine& engine) {
    if (!engine.GetSystem<SceneManager>()) engine.AddSystem<SceneManager>();
}

// Names are gathered locally and replace the build list only once the whole file has passed, so an
// error keeps the old list. Layer names are set one by one, so those before a bad entry stay set.
void SceneManager::LoadBuildList() {
    json doc = Content::ReadJson("build.json");
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw ContentError("build.json: /scenes: missing required list of scene names");
    std::vector<std::string> names;
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const json& n = doc["scenes"][i];
        if (!n.is_string())
            throw ContentError("build.json: /scenes/" + std::to_string(i) +
                               ": expected a scene name, got " +
                               (n.is_number() ? "a number" : "something else"));
        names.push_back(n.get<std::string>());
    }
    if (doc.contains("layers")) {
        if (!doc["layers"].is_object())
            throw ContentError("build.json: /layers: expected an object");
        for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
            // A key that stoi cannot read leaves -1, so it fails the same range check as "32"
            // does.
            int layer = -1;
            try {
                layer = std::stoi(it.key());
            } catch (...) {
            }
            if (layer < 0 || layer > 31 || !it->is_string())
                throw ContentError("build.json: /layers/" + it.key() +
                                   ": expected \"N\": \"name\" with N 0-31");
            LayerMask::SetName(layer, it->get<std::string>());
        }
    }
    g_build = std::move(names);
}

const std::vector<std::string>& SceneManager::buildList() {
    return g_build;
}

int SceneManager::BuildIndexOf(const std::string& name) {
    for (size_t i = 0; i < g_build.size(); ++i)
        if (g_build[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::RegisterSection(const std::string& key, SectionReader reader) {
    Sections()[key] = std::move(reader);
}

void SceneManager::SetFailureHandler(std::function<void(const std::string&)> handler) {
    g_onFailure = std::move(handler);
}

void SceneManager::ReportLoadFailure(const std::string& line) {
    Fail(line);
}

// Also runs on the worker thread, so it only prepares JSON and creates no game objects. A name may
// hold a subfolder: "forest/Night" reads scenes/forest/Night.json.
json SceneManager::ParseScene(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
        throw ContentError("scene \"" + name + "\": bad scene name");
    const std::string file = "scenes/" + name + ".json";
    json doc = Content::ReadJson(file);
    if (!doc.is_object()) throw ContentError(file + ": /: expected an object with \"objects\"");
    if (!doc.contains("objects"))
        throw ContentError(file + ": /: missing required entry \"objects\"");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        if (k == "objects" || k.starts_with("//") || k.starts_with("_")) continue;
        // Refusing unknown keys makes a misspelt section an error instead of a silently ignored
        // setting. Keys starting with "//" or "_" serve as notes in the file.
        if (!Sections().count(k)) throw ContentError(file + ": /" + k + ": unknown scene entry");
    }
    Content::ExpandObjects(doc["objects"], file);
    return doc;
}

// Everything that reads content comes before the first unload, so a scene that fails to build or
// has a bad section leaves the current one loaded.
void SceneManager::Switch(const std::string& name, json doc) {
    const std::string file = "scenes/" + name + ".json";
    Engine& engine = Engine::Get();
    ObjectBuilder builder(file, Content::Root());
    std::vector<GameObject*> roots = builder.Build(doc["objects"]);
    try {
        // nlohmann's default object keeps its keys sorted, so readers run in key order, not file
        // order. Keys without a reader, such as notes, are passed over.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (auto s = Sections().find(it.key()); s != Sections().end())
                s->second(it.value(), file);
    } catch (const json::exception& e) {
        for (GameObject* r : roots) engine.DestroyImmediate(r);
        // Rethrown as ContentError because that is the only type OnEndOfFrame turns into a
        // reported failure.
        throw ContentError(file + ": " + JsonMessage(e));
    } catch (...) {
        for (GameObject* r : roots) engine.DestroyImmediate(r);
        throw;
    }
    for (Scene* old : engine.loadedScenes()) engine.UnloadScene(*old);
    Scene& scene = engine.CreateScene(name, BuildIndexOf(name));
    for (Scene* s : engine.loadedScenes())
        if (s != &scene) engine.UnloadScene(*s);  // the placeholder left by the unload
    engine.AttachRoots(roots, scene);
    Log("scene {} loaded ({} objects)", name, roots.size());
    engine.SceneLoaded(scene);
}

void SceneManager::LoadSceneNow(const std::string& name) {
    Switch(name, ParseScene(name));
}

void SceneManager::Schedule(Pending p) {
    Instance().pending_.push_back(std::move(p));
}

// Only queues the name; a missing or broken file shows up at the end of a frame, through Fail.
void SceneManager::LoadScene(const std::string& name) {
    Pending p;
    p.name = name;
    Schedule(std::move(p));
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(g_build.size())) {
        LogError("no scene at build position {} (the build has {})", buildIndex, g_build.size());
        return;
    }
    LoadScene(g_build[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    Pending p;
    p.name = name;
    p.async = true;
    p.op = std::make_shared<AsyncOperation>();
    // The async policy is required: a deferred task would never report ready to the zero-second
    // poll in OnEndOfFrame. The name is captured by copy because the worker can outlive the
    // caller's string.
    p.parsed = std::async(std::launch::async, [name] { return ParseScene(name); });
    auto op = p.op;
    Schedule(std::move(p));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(g_build.size())) {
        LogError("no scene at build position {} (the build has {})", buildIndex, g_build.size());
        return std::make_shared<AsyncOperation>();
    }
    return LoadSceneAsync(g_build[static_cast<size_t>(buildIndex)]);
}

Scene& SceneManager::GetActiveScene() {
    return Engine::Get().activeScene();
}

void SceneManager::OnEndOfFrame() {
    // One switch per frame, in the order asked for.
    while (!pending_.empty()) {
        Pending& p = pending_.front();
        try {
            if (p.async) {
                // Polls without blocking the frame. An unfinished or held-back load at the front
                // also delays every request behind it, which keeps the order.
                if (p.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
                if (p.op->progress() < 0.9f) p.op->progress_ = 0.9f;
                if (!p.op->allowSceneActivation) return;
                // Rethrows here whatever ParseScene threw on the worker, so both kinds of load
                // share the handler below.
                json doc = p.parsed.get();
                Switch(p.name, std::move(doc));
                p.op->progress_ = 1.f;
                p.op->done_ = true;
            } else {
                Switch(p.name, ParseScene(p.name));
            }
        } catch (const ContentError& e) {
            // A failed operation also counts as done, with progress still below 1, so isDone alone
            // does not mean the scene loaded.
            if (p.op) p.op->done_ = true;
            pending_.erase(pending_.begin());
            Fail(e.what());
            return;
        }
        pending_.erase(pending_.begin());
        return;
    }
}

}  // namespace engine
