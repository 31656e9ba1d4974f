#pragma once
// Loading scenes by name or build position. A switch happens at the end of the frame: the new
// scene's objects are built (not yet running), the old scenes are unloaded (objects marked to
// survive loads stay), then the new objects wake. Asynchronous loads parse on a worker thread;
// their progress stops at 0.9 until activation is allowed.
#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

class Engine;

class AsyncOperation {
  public:
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    bool allowSceneActivation = true;

  private:
    friend class SceneManager;
    std::atomic<float> progress_{0.f};
    std::atomic<bool> done_{false};
};

class SceneManager : public EngineSystem {
  public:
    SceneManager();
    ~SceneManager() override;

    // The build's scene list (content/build.json "scenes": names of files under scenes/).
    static void LoadBuildList();
    static const std::vector<std::string>& buildList();
    static int BuildIndexOf(const std::string& name);  // -1 when not in the build

    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();

    // Loads a scene right now (start-up, tools, tests). Throws ContentError.
    static void LoadSceneNow(const std::string& name);

    // A top-level entry of scene files that another module reads (e.g. "renderSettings").
    using SectionReader = std::function<void(const nlohmann::json&, const std::string& file)>;
    static void RegisterSection(const std::string& key, SectionReader reader);

    // What happens when a scheduled load fails (default: log the line and quit with code 1).
    static void SetFailureHandler(std::function<void(const std::string&)> handler);
    // A component that finds, while the new scene wakes, that the scene cannot be played (its
    // data breaks a rule) fails the load the same way, with its one line.
    static void ReportLoadFailure(const std::string& line);

    void OnEndOfFrame() override;

  private:
    struct Pending {
        std::string name;
        int buildIndex = -1;
        std::shared_ptr<AsyncOperation> op;
        std::future<nlohmann::json> parsed;  // async only
        bool async = false;
    };
    static SceneManager& Instance();
    static void Schedule(Pending p);
    static nlohmann::json ParseScene(const std::string& name);
    static void Switch(const std::string& name, nlohmann::json doc);

    std::vector<Pending> pending_;
    static inline SceneManager* instance_ = nullptr;
};

void InstallContent(Engine& engine);

}  // namespace engine
