/*
 * Keeps the quit flag, the named web addresses and the opener callback as process-wide state
 * behind static methods. OpenURL accepts an address only after SetAllowedUrls has listed it, and a
 * quit request stays raised until ResetQuit.
 */
#include "engine/core/Application.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace engine {
namespace {
bool g_quit = false;
std::function<bool(const std::string&)> g_opener;
std::vector<std::pair<std::string, std::string>> g_urls;
}  // namespace

void Application::SetAllowedUrls(std::vector<std::pair<std::string, std::string>> namedUrls) {
    g_urls = std::move(namedUrls);
}

std::string Application::SettingsUrl(std::string_view name) {
    for (const auto& [n, u] : g_urls)
        if (n == name) return u;
    return {};
}

bool Application::OpenURL(std::string_view url) {
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed and
        // count as below 0x21. Space is 0x20, so it is refused too.
        return static_cast<unsigned char>(c) < 0x21 || c == '"' || c == '\'' || c == '`';
    });
    if (!web || !clean) {
        LogWarning("refused to open '{}': only plain http and https addresses are opened", url);
        return false;
    }
    // Compares whole strings, so a listed address with an extra slash or query is refused.
    const bool listed =
        std::any_of(g_urls.begin(), g_urls.end(), [&](const auto& p) { return p.second == url; });
    if (!listed) {
        LogWarning("refused to open '{}': not one of the build's web addresses", url);
        return false;
    }
    Log("open url {}", url);
    return g_opener ? g_opener(std::string(url)) : true;
}

void Application::Quit() {
    Log("quit requested");
    g_quit = true;
}
bool Application::quitRequested() {
    return g_quit;
}
void Application::ResetQuit() {
    g_quit = false;
}
void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    g_opener = std::move(opener);
}

}  // namespace engine
