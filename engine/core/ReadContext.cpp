#include "engine/core/ReadContext.hpp"

namespace engine {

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
