#include "app/AutoplayReader.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "app/AutoplayForms.hpp"

namespace longshot {

using json = nlohmann::json;

namespace {

// No step needs deeper nesting than a field reference inside an until; deeper input is refused
// before it is parsed, so nothing walks it recursively.
constexpr int kMaxDepth = 16;
constexpr size_t kMaxLine = 64 * 1024;
constexpr uintmax_t kMaxScript = 16u << 20;

// Deepest nesting of brackets outside strings; stops counting past the limit.
int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        if (c == ']' || c == '}') --depth;
        if (deepest > kMaxDepth) break;
    }
    return deepest;
}

}  // namespace

std::string Excerpt(std::string_view text, size_t max) {
    std::string out;
    const size_t n = std::min(text.size(), max);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    }
    // Never end inside a UTF-8 sequence.
    if (text.size() > max) {
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
            out.pop_back();
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
        out += fmt::format("... ({} characters)", text.size());
    }
    return out;
}

LineKind ReadAutoplayLine(std::string_view text, AutoplayStep& step, std::string& why) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || text[first] == '#') return LineKind::Skip;
    if (text.size() > kMaxLine) {
        why = fmt::format("expected a line of at most {} characters, got {}", kMaxLine,
                          Excerpt(text));
        return LineKind::Bad;
    }
    if (NestingDepth(text) > kMaxDepth) {
        why =
            fmt::format("expected a step nested at most {} deep, got {}", kMaxDepth, Excerpt(text));
        return LineKind::Bad;
    }
    json entry = json::parse(text, nullptr, false);
    if (entry.is_discarded()) {
        why = "expected a JSON object, got " + Excerpt(text);
        return LineKind::Bad;
    }
    std::string kind;
    if (auto bad = ValidateStep(entry, kind); !bad.empty()) {
        why = "expected " + bad + ", got " + Excerpt(text);
        return LineKind::Bad;
    }
    step.entry = std::move(entry);
    step.kind = std::move(kind);
    return LineKind::Step;
}

bool ReadAutoplayScript(const std::string& file, std::vector<AutoplayStep>& steps,
                        std::string& error) {
    namespace fs = std::filesystem;
    const std::string shown = Excerpt(file, 200);
    auto fail = [&](int line, const std::string& why) {
        error = fmt::format("autoplay: {}:{}: {}", shown, line, why);
        return false;
    };
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st)) return fail(0, "expected a readable script, got no such file");
    // A pipe is fine (a script made on the fly); a folder holds no steps.
    if (fs::is_directory(st)) return fail(0, "expected a readable script, got a folder");
    if (fs::is_regular_file(st) && fs::file_size(file, ec) > kMaxScript && !ec)
        return fail(0, fmt::format("expected a script of at most {} bytes, got {}", kMaxScript,
                                   fs::file_size(file, ec)));
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(0, "expected a readable script, got a file that cannot be opened");
    std::string text;
    int line = 0;
    steps.clear();
    uintmax_t bytes = 0;
    while (std::getline(in, text)) {
        ++line;
        bytes += text.size() + 1;
        if (bytes > kMaxScript)
            return fail(line,
                        fmt::format("expected a script of at most {} bytes, got more", kMaxScript));
        AutoplayStep step;
        std::string why;
        switch (ReadAutoplayLine(text, step, why)) {
            case LineKind::Skip:
                continue;
            case LineKind::Bad:
                return fail(line, why);
            case LineKind::Step:
                step.line = line;
                steps.push_back(std::move(step));
                break;
        }
    }
    return true;
}

}  // namespace longshot
