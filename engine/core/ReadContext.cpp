/*
 * Builds content error messages from the file, the joined JSON path and the problem, then flattens
 * them to one line before throwing.
 */
#include "engine/core/ReadContext.hpp"

#include <fmt/format.h>

namespace engine {

// The cut counts input bytes before escaping: at max 600, a 1000-byte text keeps its first and
// last 300, and escapes can lengthen the result.
std::string OneLine(std::string_view text, size_t max) {
    std::string out;
    out.reserve(std::min(text.size(), max) + 16);
    auto append = [&out](std::string_view part) {
        for (const char c : part) {
            // Where plain char is signed, UTF-8 bytes would be negative, compare below 0x20 and be
            // escaped.
            const auto u = static_cast<unsigned char>(c);
            if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else if (c == '\t')
                out += "\\t";
            else if (u < 0x20 || u == 0x7f)
                out += fmt::format("\\x{:02x}", u);
            else
                out += c;
        }
    };
    if (text.size() <= max) {
        append(text);
    } else {
        // The start names the file and place, the end says what is wrong.
        append(text.substr(0, max / 2));
        out += " ... ";
        append(text.substr(text.size() - max / 2));
    }
    return out;
}

ContentError::ContentError(std::string_view what) : std::runtime_error(OneLine(what)) {}

std::string ReadContext::Where() const {
    if (path_.empty()) return "/";
    std::string out;
    for (const auto& p : path_) out += p;
    return out;
}

void ReadContext::Fail(const std::string& what) const {
    throw ContentError(file_ + ": " + Where() + ": " + what);
}

}  // namespace engine
