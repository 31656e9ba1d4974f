/*
 * Scene names are gathered afresh on each call from the engine's build list and the content
 * folder, so IsKnownScene reads the disk every time and sees scene files added while the program
 * runs.
 */
#include "app/SceneChoice.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"

namespace longshot {

namespace fs = std::filesystem;

std::vector<std::string> KnownScenes() {
    std::vector<std::string> out = engine::SceneManager::buildList();
    std::vector<std::string> others;
    std::error_code ec;
    // With the error code passed in, a missing scenes folder gives an empty loop instead of an
    // exception, and the build list stands alone.
    for (const auto& e : fs::directory_iterator(engine::Content::Root() / "scenes", ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != ".json") continue;
        const std::string name = e.path().stem().string();
        if (std::find(out.begin(), out.end(), name) == out.end()) others.push_back(name);
    }
    // Directory order is unspecified; sorting keeps the result the same on every machine.
    std::sort(others.begin(), others.end());
    out.insert(out.end(), others.begin(), others.end());
    return out;
}

bool IsKnownScene(const std::string& name) {
    const auto all = KnownScenes();
    return std::find(all.begin(), all.end(), name) != all.end();
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace longshot
