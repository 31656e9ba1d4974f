/*
 * Turns the one argument of a call into the kind its target takes, and puts a value into words for
 * messages. ConvertValue writes to out only when it returns true, so after a refusal the caller
 * still has its old contents.
 */
#include "engine/core/Value.hpp"

#include <fmt/format.h>

namespace engine {

bool ConvertValue(const Value& in, ArgKind kind, Value& out) {
    switch (kind) {
        case ArgKind::None:
            out = std::monostate{};
            return true;
        case ArgKind::Bool:
            if (auto b = std::get_if<bool>(&in)) return out = *b, true;
            if (auto i = std::get_if<int>(&in)) return out = (*i != 0), true;
            return false;
        case ArgKind::Int:
            if (auto i = std::get_if<int>(&in)) return out = *i, true;
            // The fraction is cut off toward zero: 2.9 becomes 2 and -2.9 becomes -2.
            if (auto f = std::get_if<float>(&in)) return out = static_cast<int>(*f), true;
            if (auto b = std::get_if<bool>(&in)) return out = *b ? 1 : 0, true;
            return false;
        // A bool is refused here, although the Int case turns one into 1 or 0.
        case ArgKind::Float:
            if (auto f = std::get_if<float>(&in)) return out = *f, true;
            if (auto i = std::get_if<int>(&in)) return out = static_cast<float>(*i), true;
            return false;
        case ArgKind::String:
            if (auto s = std::get_if<std::string>(&in)) return out = *s, true;
            return false;
        case ArgKind::Object:
            if (auto o = std::get_if<Ref<GameObject>>(&in)) return out = *o, true;
            // No value at all counts as an empty reference, so a method that takes an object can
            // be called without an argument.
            if (std::holds_alternative<std::monostate>(in)) return out = Ref<GameObject>(), true;
            return false;
    }
    return false;
}

std::string DescribeValue(const Value& v) {
    struct V {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return fmt::format("{}", i); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const Ref<GameObject>&) const { return "an object"; }
    };
    return std::visit(V{}, v);
}

}  // namespace engine
