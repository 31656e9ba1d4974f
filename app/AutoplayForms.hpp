#pragma once
// The forms of the script's steps: which keys each step takes and what each must hold.
#include <nlohmann/json.hpp>

#include <string>

namespace longshot {

// "" when the object is a well-formed step (its kind in `kind`), else what was expected.
std::string ValidateStep(const nlohmann::json& step, std::string& kind);

}  // namespace longshot
