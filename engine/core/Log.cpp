/*
 * Passes each line, under one lock, to a shared history, to the newest LogCapture and, unless that
 * one mutes it, to stderr. Captures form a stack: the constructor saves the current one and the
 * destructor puts it back, so they must end in reverse order of creation. LogContains searches the
 * history, a capture's `contains` just its own lines.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
LogCapture* g_capture = nullptr;
std::vector<std::string> g_history;
constexpr size_t kHistoryLimit = 100000;
}  // namespace

void LogLine(LogLevel level, std::string_view text) {
    std::lock_guard lock(g_mutex);
    // At 100000 lines the history stops growing; later lines still reach the capture and stderr.
    if (g_history.size() < kHistoryLimit) g_history.emplace_back(text);
    bool mute = false;
    if (g_capture) {
        g_capture->lines_.emplace_back(text);
        mute = g_capture->mute_;
    }
    if (mute) return;
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    // The length is passed along because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

bool LogContains(std::string_view needle) {
    std::lock_guard lock(g_mutex);
    for (const auto& line : g_history)
        if (line.find(needle) != std::string::npos) return true;
    return false;
}

LogCapture::LogCapture(bool mute) : mute_(mute) {
    std::lock_guard lock(g_mutex);
    previous_ = g_capture;
    g_capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_mutex);
    g_capture = previous_;
}

bool LogCapture::contains(std::string_view needle) const {
    for (const auto& line : lines_)
        if (line.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace engine
