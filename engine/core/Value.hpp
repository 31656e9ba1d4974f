#pragma once
// The one argument a message, a button binding or a delayed call may carry.
#include <string>
#include <variant>

#include "engine/core/Object.hpp"

namespace engine {

class GameObject;

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

enum class ArgKind { None, Bool, Int, Float, String, Object };

// Converts a value to the argument kind a method takes; numbers convert between int and float.
// Returns false when the value cannot stand for that kind.
bool ConvertValue(const Value& in, ArgKind kind, Value& out);

std::string DescribeValue(const Value& v);

}  // namespace engine
