// The renderer's look at each quality level: sun shadows on the ground under a caster, smoothed
// edges, the scene's resolution, and colour kept through the linear pipeline.
#include "GlFixture.hpp"

#include "engine/core/Application.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl::testing {
namespace {

struct LookTest : GlTest {
    void TearDown() override { QualitySettings::SetQualityLevel(2); }
};

// A box standing over lit ground with the sun straight above: the ground under it is in its
// shadow at every level, the open ground is not; an unlit sun leaves no shadow to see.
TEST_F(LookTest, BoxShadowsTheGroundBelowItAtEveryLevel) {
    auto ground = MeshFactory::Box({40, 0.2f, 40});
    auto box = MeshFactory::Box({2, 2, 2});
    Material grey(ShaderKind::Lit, {0.7f, 0.7f, 0.7f, 1});
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        QualitySettings::SetQualityLevel(level);
        // Looking down from the side so the ground under the box shows past it.
        CameraPass pass = Pass({0, 12, 8}, {0, 0, 0});
        pass.environment.sunDirection = glm::normalize(glm::vec3(0.6f, -1.0f, 0.0f));
        pass.environment.sunColor = {1, 1, 1, 1};
        pass.environment.ambientLight = {0.2f, 0.2f, 0.2f, 1};
        pass.items.emplace_back(ground.get(), &grey,
                                glm::translate(glm::mat4(1.0f), {0, -0.1f, 0}));
        pass.items.emplace_back(box.get(), &grey, glm::translate(glm::mat4(1.0f), {0, 3, 0}));
        Image img = Render(pass);
        // Where the shadow falls: the sun moves +x as it goes down 3 m, so the shadow of a box
        // at y 2..4 lies about 1.2..2.4 m to its +x on the ground.
        glm::mat4 vp = pass.view.projection * pass.view.view;
        auto pixel = [&](glm::vec3 world) {
            glm::vec4 c = vp * glm::vec4(world, 1.0f);
            glm::vec2 ndc = glm::vec2(c) / c.w;
            int x = int((ndc.x * 0.5f + 0.5f) * kWidth);
            int y = int((0.5f - ndc.y * 0.5f) * kHeight);
            return FromBytes(img.at(x, y));
        };
        glm::vec4 shadowed = pixel({2.4f, 0.0f, 0.0f});
        glm::vec4 open = pixel({-5.0f, 0.0f, 3.0f});
        EXPECT_LT(shadowed.r, open.r * 0.6f) << "shadowed " << shadowed.r << " open " << open.r;
        EXPECT_GT(backend_->stats().drawCalls, 2);  // the shadow pass drew the box
    }
}

// The edge of a red box on blue is smoothed at every level: multisampled at medium and high,
// by the final pass's edge filter at low (which draws no MSAA). Some pixels on the edge mix the
// two colours; the faces themselves stay their own colour.
TEST_F(LookTest, EdgesAreSmoothedAtEveryLevel) {
    auto box = MeshFactory::Box({2, 2, 2});
    Material red(ShaderKind::Unlit, {1, 0, 0, 1});
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        QualitySettings::SetQualityLevel(level);
        CameraPass pass = Pass();
        pass.view.clear = CameraClear::SolidColor;
        pass.view.clearColor = {0, 0, 1, 1};
        // Turned so its outline crosses pixels at an angle.
        pass.items.emplace_back(box.get(), &red,
                                glm::rotate(glm::mat4(1.0f), 0.4f, glm::vec3(0, 0, 1)));
        Image img = Render(pass);
        int mixed = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                glm::vec4 c = FromBytes(img.at(x, y));
                if (c.r > 0.15f && c.r < 0.85f && c.b > 0.15f && c.b < 0.85f) ++mixed;
            }
        EXPECT_GT(mixed, 20);
        EXPECT_TRUE(Near(Center(img), {1, 0, 0, 1}));
        EXPECT_TRUE(Near(FromBytes(img.at(2, 2)), {0, 0, 1, 1}));
    }
}

// Each level draws the scene at its share of the frame and scales it up: the picture read back
// is the frame's full size at every level, and a box fills the same part of it.
TEST_F(LookTest, SceneDrawnAtTheLevelsResolutionAndScaledUpToTheFrame) {
    auto box = MeshFactory::Box({2, 2, 2});
    Material red(ShaderKind::Unlit, {1, 0, 0, 1});
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        QualitySettings::SetQualityLevel(level);
        CameraPass pass = Pass();
        pass.items.emplace_back(box.get(), &red);
        Image img = Render(pass);
        ASSERT_EQ(img.width, kWidth);
        ASSERT_EQ(img.height, kHeight);
        float scale = QualitySettings::Level(level).resolutionScale;
        glm::ivec2 drawn = backend_->stats().renderSize;
        EXPECT_NEAR(drawn.x, kWidth * scale, 1.0f);
        EXPECT_NEAR(drawn.y, kHeight * scale, 1.0f);
        int red = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (FromBytes(img.at(x, y)).r > 0.5f) ++red;
        // The box's front face, 2 m seen from 4 m through 60 degrees: 0.43 of the height square.
        const float side = 0.433f * kHeight;
        EXPECT_NEAR(red, side * side, 0.06f * side * side);
    }
}

// Colours come out as the material gives them, while light adds up as light: white at half
// cover over black shows as half the light (188 of 255 on screen), not as half the display
// value (128), and the clear colour is the one the camera gives.
TEST_F(LookTest, ColoursKeepTheirValueAndBlendingAddsUpLight) {
    auto quad = MeshFactory::Box({2, 2, 0.01f});
    Material grey(ShaderKind::Unlit, {0.5f, 0.5f, 0.5f, 1});
    Material veil(ShaderKind::Particle, {1, 1, 1, 0.5f});  // unlit and blended on a mesh
    struct Case {
        const char* name;
        const Material* material;
        glm::vec4 background;
        float shown;
    };
    for (const Case& c : {Case{"opaque grey", &grey, {0, 0, 0, 1}, 0.5f},
                          Case{"half white on black", &veil, {0, 0, 0, 1}, 0.735f},
                          Case{"clear colour", nullptr, {0.3f, 0.3f, 0.3f, 1}, 0.3f}}) {
        SCOPED_TRACE(c.name);
        CameraPass pass = Pass();
        pass.view.clearColor = c.background;
        if (c.material) pass.items.emplace_back(quad.get(), c.material);
        glm::vec4 centre = Center(Render(pass));
        EXPECT_TRUE(Near(centre, {c.shown, c.shown, c.shown, 1}, 0.025f));
    }
}

}  // namespace
}  // namespace engine::gl::testing
