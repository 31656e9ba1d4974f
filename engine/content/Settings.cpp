/*
 * Turns the "urls" object of settings.json into the name and address pairs that
 * Application::OpenURL checks against. The list is handed over in one call after every entry has
 * passed, so a bad entry throws and leaves the previous list in force.
 */
#include "engine/content/Settings.hpp"

#include <filesystem>

#include "engine/content/Content.hpp"
#include "engine/core/Application.hpp"

namespace engine {

void LoadBuildSettings() {
    if (!std::filesystem::exists(Content::Root() / "settings.json")) {
        // Drops any list from an earlier call, so without the file OpenURL refuses every address.
        Application::SetAllowedUrls({});
        return;
    }
    nlohmann::json doc = Content::ReadJson("settings.json");
    std::vector<std::pair<std::string, std::string>> urls;
    if (doc.contains("urls")) {
        if (!doc["urls"].is_object())
            throw ContentError("settings.json: /urls: expected an object");
        for (auto it = doc["urls"].begin(); it != doc["urls"].end(); ++it) {
            if (!it->is_string())
                throw ContentError("settings.json: /urls/" + it.key() + ": expected a web address");
            std::string u = it->get<std::string>();
            if (!u.starts_with("https://") && !u.starts_with("http://"))
                throw ContentError("settings.json: /urls/" + it.key() +
                                   ": only http and https addresses");
            urls.emplace_back(it.key(), u);
        }
    }
    Application::SetAllowedUrls(std::move(urls));
}

}  // namespace engine
