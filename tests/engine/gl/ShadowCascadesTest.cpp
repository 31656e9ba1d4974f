/*
 * Checks the cascade fitting by rebuilding each view's geometry on its own and projecting sample
 * points through the matrices that FitCascades returns. MakeView turns a table row into a camera,
 * ShadowQualityFor supplies the settings for a level, and both go with the sun direction into the
 * fit. The first test walks levels, views, cascades and sample points in nested loops. The others
 * cover texel alignment between two nearby cameras, the inputs that must give no cascades, and the
 * ordering of the quality levels. No state is shared between tests beyond the constant view table.
 */
#include "engine/gl/ShadowCascades.hpp"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl {
namespace {

struct ViewCase {
    const char* name;
    float fovDegrees;  // vertical
    glm::vec3 eye, target;
    // Direction in which the light travels, so the way back towards the sun is its negative. It
    // need not be unit length; the test normalizes it before stepping along it.
    glm::vec3 sun;
};

const ViewCase kViews[] = {
    {"level gaze", 60.0f, {0, 2, 0}, {0, 2, -10}, {-0.4f, -0.8f, 0.45f}},
    {"scope zoomed far", 4.0f, {10, 30, 5}, {300, 20, -400}, {-0.4f, -0.8f, 0.45f}},
    {"looking down at the feet", 60.0f, {0, 2, 0}, {0.1f, -10, 0}, {0.3f, -0.9f, -0.2f}},
    {"low sun from behind", 70.0f, {5, 1.5f, 5}, {5, 1.5f, -20}, {0.0f, -0.2f, -1.0f}},
};

// The 16:9 aspect here must match the ratio used for tanX in the containment test, or the sample
// points would no longer lie on the edges of the view.
CameraView MakeView(const ViewCase& v) {
    CameraView view;
    view.view = glm::lookAt(v.eye, v.target, glm::vec3(0, 1, 0));
    view.projection = glm::perspective(glm::radians(v.fovDegrees), 16.0f / 9.0f, 0.1f, 2000.0f);
    return view;
}

// Every point a camera can see within a cascade's range is inside that cascade's box, and so
// is whatever stands between it and the sun up to the caster reach; the boxes hand over at
// the same distances, nearest first, for every quality level.
TEST(ShadowCascades, EachSliceOfTheViewLiesInsideItsCascade) {
    for (int level = 0; level < 3; ++level) {
        ShadowQuality q = ShadowQualityFor(level);
        for (const ViewCase& v : kViews) {
            SCOPED_TRACE(std::string(v.name) + " at quality " + std::to_string(level));
            CameraView view = MakeView(v);
            ShadowCascades s = FitCascades(view, v.sun, q);
            // An assertion, because the count is used as an index just below: a count of 0 would
            // turn count - 1 into a huge std::size_t.
            ASSERT_EQ(s.count, q.cascades);
            EXPECT_NEAR(s.cascades[std::size_t(s.count - 1)].farDistance, q.distance, 1e-3f);
            glm::mat4 camToWorld = glm::inverse(view.view);
            // A view matrix looks down its own negative Z, so the third column of the inverse
            // points backwards and is negated.
            glm::vec3 forward = -glm::vec3(camToWorld[2]);
            glm::vec3 right(camToWorld[0]), up(camToWorld[1]);
            // Half the view's height and width at distance 1. At 60 degrees tanY is about 0.577
            // and tanX about 1.026, so at distance 10 the view reaches 5.77 up and 10.26 sideways.
            float tanY = std::tan(glm::radians(v.fovDegrees) * 0.5f), tanX = tanY * 16.0f / 9.0f;
            for (int c = 0; c < s.count; ++c) {
                const ShadowCascade& sc = s.cascades[std::size_t(c)];
                if (c > 0) {
                    EXPECT_FLOAT_EQ(sc.nearDistance, s.cascades[std::size_t(c - 1)].farDistance);
                }
                EXPECT_LT(sc.nearDistance, sc.farDistance);
                for (float t : {0.0f, 0.5f, 1.0f}) {
                    float d = glm::mix(sc.nearDistance, sc.farDistance, t);
                    for (float sx : {-1.0f, 0.0f, 1.0f})
                        for (float sy : {-1.0f, 0.0f, 1.0f}) {
                            glm::vec3 p = v.eye + forward * d + right * (sx * d * tanX) +
                                          up * (sy * d * tanY);
                            // Each point is tested where it stands and again moved towards the
                            // sun. The factor 0.95 keeps the second one just short of the full
                            // reach, clear of rounding at the boundary.
                            for (float back : {0.0f, kCasterReach * 0.95f}) {
                                glm::vec3 q3 = p - glm::normalize(v.sun) * back;
                                glm::vec4 clip = sc.viewProj * glm::vec4(q3, 1.0f);
                                // The components are compared without dividing by w, which holds
                                // for a parallel projection, where w stays 1.
                                EXPECT_LE(std::abs(clip.x), 1.0f);
                                EXPECT_LE(std::abs(clip.y), 1.0f);
                                EXPECT_LE(std::abs(clip.z), 1.0f);
                            }
                        }
                }
            }
        }
    }
}

// Turning on the spot moves a cascade by whole texels only, so shadow edges stand still.
TEST(ShadowCascades, BoxesMoveInWholeTexels) {
    ShadowQuality q = ShadowQualityFor(2);
    ViewCase a = kViews[0], b = kViews[0];
    // Eye and target move by the same offset, so the view direction is unchanged and only the
    // position differs. The offsets are uneven fractions, unlikely to match whole texels by
    // chance.
    b.eye += glm::vec3(0.37f, 0.0f, -0.21f);
    b.target += glm::vec3(0.37f, 0.0f, -0.21f);
    ShadowCascades sa = FitCascades(MakeView(a), a.sun, q);
    ShadowCascades sb = FitCascades(MakeView(b), b.sun, q);
    ASSERT_EQ(sa.count, sb.count);
    for (int c = 0; c < sa.count; ++c) {
        // The world origin lands on texel corners in both boxes: the same grid.
        glm::vec4 oa = sa.cascades[std::size_t(c)].viewProj * glm::vec4(0, 0, 0, 1);
        glm::vec4 ob = sb.cascades[std::size_t(c)].viewProj * glm::vec4(0, 0, 0, 1);
        // Clip space is 2 wide across the map, so half the resolution converts clip units to
        // texels. With 1000 texels, a difference of 0.002 would be 0.002 * 500 = 1 texel.
        float texels = float(q.resolution) / 2.0f;
        // Only x and y are checked; depth is not held to the texel grid.
        for (int axis = 0; axis < 2; ++axis) {
            float shift = (oa[axis] - ob[axis]) * texels;
            EXPECT_NEAR(shift, std::round(shift), 0.02f) << "cascade " << c;
        }
    }
}

TEST(ShadowCascades, NoneForOrthographicViewsOrShadowsOff) {
    CameraView ortho;
    ortho.projection = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, 0.1f, 100.0f);
    EXPECT_EQ(FitCascades(ortho, {0, -1, 0}, ShadowQualityFor(2)).count, 0);
    CameraView view = MakeView(kViews[0]);
    // A zero sun vector has no direction to fit to, and must give a count of 0 rather than boxes
    // built from a failed normalization.
    EXPECT_EQ(FitCascades(view, {0, 0, 0}, ShadowQualityFor(2)).count, 0);
    EXPECT_EQ(FitCascades(view, {0, -1, 0}, ShadowQuality{}).count, 0);
}

// Higher levels cost more and reach further.
TEST(ShadowCascades, QualityLevelsGrowInReachAndResolution) {
    for (int level = 1; level < 3; ++level) {
        ShadowQuality lo = ShadowQualityFor(level - 1), hi = ShadowQualityFor(level);
        // Reach must grow strictly from level to level, while resolution and cascade count may
        // stay equal.
        EXPECT_GT(hi.distance, lo.distance);
        EXPECT_GE(hi.resolution, lo.resolution);
        EXPECT_GE(hi.cascades, lo.cascades);
    }
    EXPECT_EQ(ShadowQualityFor(2).distance, 600.0f);
}

}  // namespace
}  // namespace engine::gl
