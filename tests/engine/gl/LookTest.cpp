// The renderer's look at each quality level: sun shadows on the ground under a caster, and
// smoothed edges where multisampling is on.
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

// The edge of a red box on blue: with MSAA (medium and high) some pixels on the edge mix the
// two colours; without it (low) every pixel is one or the other.
TEST_F(LookTest, EdgesAreSmoothedWhereMultisamplingIsOn) {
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
        if (level == 0)
            EXPECT_EQ(mixed, 0);
        else
            EXPECT_GT(mixed, 20);
    }
}

}  // namespace
}  // namespace engine::gl::testing
