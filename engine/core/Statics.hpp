#pragma once
// Static settings and state reachable by name ("Time.timeScale", "GlobalScripts.CurrLevelIndex"):
// the autoplay driver reads and writes them, the way a check would look at the game's state. The
// engine registers its own settings, the game registers its statics in one table.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// How a static reads and writes in a script: "bool", "int", "float", "string", or a colour as
// [R, G, B, A] in 0..255.
enum class StaticKind { Bool, Int, Float, String, Color };

struct StaticEntry {
    std::string name;
    StaticKind kind = StaticKind::Int;
    std::function<nlohmann::json()> get;
    // Receives a value that already fits the kind (see Statics::Fits); null when read-only.
    std::function<void(const nlohmann::json&)> set;
};

class Statics {
  public:
    // Adds a static, or replaces the one of the same name.
    static void Add(StaticEntry entry);
    // A plain variable of a kind the scripts know; enums read and write as their number.
    template <typename T>
    static void Bind(std::string name, T& variable);
    static const StaticEntry* Find(std::string_view name);
    static std::vector<std::string> Names();
    // "" when the value can be written to a static of this kind, else what the kind takes.
    static std::string Fits(StaticKind kind, const nlohmann::json& value);
    static const char* KindName(StaticKind kind);
};

template <typename T>
void Statics::Bind(std::string name, T& variable) {
    StaticEntry e;
    e.name = std::move(name);
    T* v = &variable;
    if constexpr (std::is_same_v<T, bool>) {
        e.kind = StaticKind::Bool;
        e.get = [v] { return nlohmann::json(*v); };
        e.set = [v](const nlohmann::json& j) { *v = j.get<bool>(); };
    } else if constexpr (std::is_same_v<T, int>) {
        e.kind = StaticKind::Int;
        e.get = [v] { return nlohmann::json(*v); };
        e.set = [v](const nlohmann::json& j) { *v = j.get<int>(); };
    } else if constexpr (std::is_enum_v<T>) {
        e.kind = StaticKind::Int;
        e.get = [v] { return nlohmann::json(static_cast<int>(*v)); };
        e.set = [v](const nlohmann::json& j) { *v = static_cast<T>(j.get<int>()); };
    } else if constexpr (std::is_same_v<T, float>) {
        e.kind = StaticKind::Float;
        e.get = [v] { return nlohmann::json(*v); };
        e.set = [v](const nlohmann::json& j) { *v = j.get<float>(); };
    } else if constexpr (std::is_same_v<T, std::string>) {
        e.kind = StaticKind::String;
        e.get = [v] { return nlohmann::json(*v); };
        e.set = [v](const nlohmann::json& j) { *v = j.get<std::string>(); };
    } else {
        static_assert(sizeof(T) == 0, "statics are bool, int, enum, float or string");
    }
    Add(std::move(e));
}

}  // namespace engine
