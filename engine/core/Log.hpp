#pragma once
// The platform log: plain lines on stderr. Tests can capture the lines written while a
// LogCapture is alive and assert on them.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Writes one line (no trailing newline needed).
void LogLine(LogLevel level, std::string_view text);

template <typename... Args>
void Log(fmt::format_string<Args...> f, Args&&... args) {
    LogLine(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
    LogLine(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogError(fmt::format_string<Args...> f, Args&&... args) {
    LogLine(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

// Every line written since the process started (kept for the autoplay "expect_log" step).
bool LogContains(std::string_view needle);

// Collects the lines written during its lifetime. Lines still reach stderr unless muted.
class LogCapture {
  public:
    explicit LogCapture(bool mute = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view needle) const;

  private:
    friend void LogLine(LogLevel, std::string_view);
    std::vector<std::string> lines_;
    bool mute_;
    LogCapture* previous_;
};

}  // namespace engine
