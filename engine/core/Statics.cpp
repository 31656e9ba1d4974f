/*
 * Holds the table of named statics and checks JSON values against their kinds. Add fills the
 * table, Find and Names read it, and Fits is the test a value should pass before it goes to an
 * entry's set function, which converts without checking the range.
 */
#include "engine/core/Statics.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace engine {

namespace {
// Built on first use, so statics can be added while other globals are still being initialised.
// std::less<> lets Find look up a string_view without making a string.
std::map<std::string, StaticEntry, std::less<>>& Table() {
    static std::map<std::string, StaticEntry, std::less<>> table;
    return table;
}
}  // namespace

void Statics::Add(StaticEntry entry) {
    std::string name = entry.name;
    Table()[name] = std::move(entry);
}

// The pointer stays valid as more statics are added, since map nodes do not move; adding the same
// name again changes the entry in place.
const StaticEntry* Statics::Find(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> Statics::Names() {
    std::vector<std::string> out;
    for (const auto& [name, e] : Table()) out.push_back(name);
    return out;
}

const char* Statics::KindName(StaticKind kind) {
    switch (kind) {
        case StaticKind::Bool:
            return "a bool";
        case StaticKind::Int:
            return "an int";
        case StaticKind::Float:
            return "a float";
        case StaticKind::String:
            return "a string";
        case StaticKind::Color:
            return "a colour [R, G, B, A] in 0..255";
    }
    return "a value";
}

std::string Statics::Fits(StaticKind kind, const nlohmann::json& j) {
    bool ok = false;
    switch (kind) {
        case StaticKind::Bool:
            ok = j.is_boolean();
            break;
        case StaticKind::Int:
            // An unsigned value above the int64 range wraps when read as int64_t:
            // 18446744073709551615 becomes -1 and passes both range tests, so the unsigned test
            // has to refuse it. A number written as 2.0 is not an integer here.
            ok = j.is_number_integer() && j.get<int64_t>() >= std::numeric_limits<int>::min() &&
                 j.get<int64_t>() <= std::numeric_limits<int>::max() &&
                 !(j.is_number_unsigned() &&
                   j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()));
            break;
        case StaticKind::Float:
            // Integers are accepted too; 1e39 is refused because a float cannot hold it.
            ok = j.is_number() && std::isfinite(j.get<double>()) &&
                 std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
            break;
        case StaticKind::String:
            ok = j.is_string();
            break;
        case StaticKind::Color:
            // Needs exactly four numbers, fractions allowed: [255, 0, 0] is refused for lacking
            // alpha.
            ok = j.is_array() && j.size() == 4 && std::all_of(j.begin(), j.end(), [](auto& c) {
                     return c.is_number() && c.template get<double>() >= 0 &&
                            c.template get<double>() <= 255;
                 });
            break;
    }
    return ok ? "" : KindName(kind);
}

}  // namespace engine
