// Eases: exact ends, the expected shape in the middle, and no jump next to the ends.
#include <gtest/gtest.h>

#include "engine/tween/Ease.hpp"

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    float half;  // value at t = 0.5
};

class Eases : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Eases, EndsAreExactAndTheMiddleHasItsShape) {
    const EaseCase c = GetParam();
    EXPECT_EQ(ApplyEase(c.ease, 0.f), 0.f);
    EXPECT_EQ(ApplyEase(c.ease, 1.f), 1.f);
    EXPECT_EQ(ApplyEase(c.ease, -0.5f), 0.f);
    EXPECT_EQ(ApplyEase(c.ease, 1.5f), 1.f);
    EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.half, 1e-5f);
    // Continuous at the ends: the exact values above are not a patch over a wrong formula.
    EXPECT_NEAR(ApplyEase(c.ease, 1e-4f), 0.f, 0.01f);
    EXPECT_NEAR(ApplyEase(c.ease, 1.f - 1e-4f), 1.f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Eases,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InQuad, 0.25f},
                      EaseCase{Ease::OutQuad, 0.75f}, EaseCase{Ease::InOutQuad, 0.5f},
                      EaseCase{Ease::InCubic, 0.125f}, EaseCase{Ease::OutCubic, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.5f}, EaseCase{Ease::InSine, 0.2928932f},
                      EaseCase{Ease::OutSine, 0.7071068f}, EaseCase{Ease::InOutSine, 0.5f},
                      EaseCase{Ease::InExpo, 0.03125f}, EaseCase{Ease::OutExpo, 0.96875f},
                      EaseCase{Ease::OutBack, 1.0876975f}, EaseCase{Ease::OutElastic, 1.015625f},
                      EaseCase{Ease::OutBounce, 0.765625f}));

TEST(Eases, InOutCurvesAreSymmetric) {
    for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine})
        for (float t : {0.1f, 0.3f, 0.45f})
            EXPECT_NEAR(ApplyEase(e, t) + ApplyEase(e, 1.f - t), 1.f, 1e-5f);
}

}  // namespace
}  // namespace engine
