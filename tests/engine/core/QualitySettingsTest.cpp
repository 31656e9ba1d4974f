// The quality levels: each costs more than the one below in every figure, the highest draws
// the full look, and levels out of range are the nearest one.
#include "engine/core/QualitySettings.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(QualitySettings, EachLevelCostsMoreThanTheOneBelowInEveryFigure) {
    for (int level = 1; level < int(QualitySettings::names().size()); ++level) {
        SCOPED_TRACE(level);
        const QualityLevel& lo = QualitySettings::Level(level - 1);
        const QualityLevel& hi = QualitySettings::Level(level);
        EXPECT_GT(hi.shadowResolution, lo.shadowResolution);
        EXPECT_GT(hi.shadowCascades, lo.shadowCascades);
        EXPECT_GT(hi.shadowDistance, lo.shadowDistance);
        EXPECT_GT(hi.msaaSamples, lo.msaaSamples);
        EXPECT_GT(hi.vegetationDensity, lo.vegetationDensity);
        EXPECT_GT(hi.drawDistance, lo.drawDistance);
        EXPECT_GT(hi.smallPropDistance, lo.smallPropDistance);
        EXPECT_GT(hi.resolutionScale, lo.resolutionScale);
    }
    const QualityLevel& low = QualitySettings::Level(0);
    EXPECT_GT(low.vegetationDensity, 0.0f);  // sparse, never bare
    EXPECT_GT(low.resolutionScale, 0.5f);
    const QualityLevel& high = QualitySettings::Level(2);
    EXPECT_EQ(high.vegetationDensity, 1.0f);
    EXPECT_EQ(high.resolutionScale, 1.0f);
}

TEST(QualitySettings, LevelsOutOfRangeAreTheNearestOne) {
    EXPECT_EQ(&QualitySettings::Level(-3), &QualitySettings::Level(0));
    EXPECT_EQ(&QualitySettings::Level(9), &QualitySettings::Level(2));
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(&QualitySettings::Current(), &QualitySettings::Level(2));
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualitySettings::SetQualityLevel(2);
}

}  // namespace
}  // namespace engine
