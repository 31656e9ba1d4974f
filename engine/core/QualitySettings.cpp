#include "engine/core/QualitySettings.hpp"

#include <algorithm>
#include <array>

namespace engine {
namespace {

int g_quality = 2;

// Low suits an old phone: one short shadow cascade, no MSAA, a third of the grass, a nearer
// horizon of props and seven tenths of the pixels. High is the desktop's look.
const std::array<QualityLevel, 3> kLevels{{
    {1024, 1, 60.0f, 0, 0.35f, 600.0f, 150.0f, 0.7f},
    {1536, 2, 250.0f, 2, 0.65f, 1000.0f, 300.0f, 0.85f},
    {2048, 3, 600.0f, 4, 1.0f, 1500.0f, 600.0f, 1.0f},
}};

}  // namespace

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n{"Low", "Medium", "High"};
    return n;
}

int QualitySettings::GetQualityLevel() {
    return g_quality;
}

void QualitySettings::SetQualityLevel(int level, bool) {
    g_quality = std::clamp(level, 0, static_cast<int>(kLevels.size()) - 1);
}

const QualityLevel& QualitySettings::Level(int level) {
    return kLevels[std::size_t(std::clamp(level, 0, static_cast<int>(kLevels.size()) - 1))];
}

}  // namespace engine
