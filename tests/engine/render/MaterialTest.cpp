/*
 * Pins down the render layer's plain data with no window or GPU: material properties set by name,
 * shader kind names, the fog formula, and the counters of a backend that draws nothing. The fog
 * test writes the static RenderSettings, takes a snapshot and resets them, because that state
 * outlives a test. The backend test runs one frame by hand: BeginFrame, two camera passes, the UI,
 * EndFrame, and then reads the statistics.
 */
#include "engine/render/Material.hpp"
#include "engine/render/MeshFactory.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderSettings.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(Material, WellKnownPropertyNamesReachTheFixedFields) {
    Material m;
    m.SetColor("_Color", {1, 0, 0, 1});
    m.SetColor("_EmissionColor", {0, 1, 0, 1});
    auto cube = Texture::Cube({});
    m.SetTexture("_Cube", cube);
    auto tex = Texture::Solid({1, 1, 1, 1});
    m.SetTexture("_MainTex", tex);
    m.SetFloat("_Cutoff", 0.5f);
    EXPECT_EQ(m.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m.emissionColor, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(m.mainTexture, tex);
    EXPECT_EQ(m.GetTexture("_Cube"), cube);
    EXPECT_EQ(m.GetFloat("_Cutoff"), 0.5f);
    // The second argument comes back when the property was never set.
    EXPECT_EQ(m.GetFloat("_Missing", 7.0f), 7.0f);
    EXPECT_TRUE(m.HasProperty("_Cube"));
    EXPECT_FALSE(m.HasProperty("_Other"));
}

TEST(Material, ShaderKindNamesRoundTrip) {
    for (ShaderKind k :
         {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::Transparent, ShaderKind::Emissive,
          ShaderKind::Sky, ShaderKind::ScopeLens, ShaderKind::Terrain, ShaderKind::Particle}) {
        EXPECT_EQ(ShaderKindFromName(ShaderKindName(k)), k);
    }
    // Lower-case spelling is accepted too, while an unknown name gives an empty result.
    EXPECT_EQ(ShaderKindFromName("scopelens"), ShaderKind::ScopeLens);
    EXPECT_FALSE(ShaderKindFromName("Toon"));
}

TEST(RenderSettings, FogIsExponentialSquared) {
    RenderEnvironment env;
    env.fog = true;
    env.fogDensity = 0.013f;
    EXPECT_FLOAT_EQ(env.FogVisibility(0.0f), 1.0f);
    // Visibility is exp(-(density * distance)^2): 0.013 * 100 = 1.3, squared 1.69, so about 0.18
    // is left.
    EXPECT_NEAR(env.FogVisibility(100.0f), std::exp(-1.69f), 1e-5f);
    env.fog = false;
    EXPECT_FLOAT_EQ(env.FogVisibility(1000.0f), 1.0f);

    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.005f;
    RenderSettings::fogColor = {63 / 255.0f, 36 / 255.0f, 3 / 255.0f, 1};
    RenderEnvironment snap = RenderSettings::Snapshot();
    EXPECT_TRUE(snap.fog);
    EXPECT_EQ(snap.fogDensity, 0.005f);
    RenderSettings::Reset();
    EXPECT_FALSE(RenderSettings::fog);
}

TEST(NullBackend, CountsDrawCallsAndTriangles) {
    NullBackend backend({320, 200});
    auto box = MeshFactory::Box();
    Material lit;
    std::vector<glm::mat4> trees(10, glm::mat4(1.0f));
    std::vector<BillboardParticle> snow(50);
    std::vector<TrailPoint> trail(5);

    CameraPass pass;
    pass.view.clear = CameraClear::Skybox;
    pass.items.push_back({box.get(), &lit, glm::mat4(1.0f)});
    DrawItem forest{box.get(), &lit, glm::mat4(1.0f)};
    forest.instances = trees;
    pass.items.push_back(forest);
    pass.items.push_back({box.get(), nullptr, glm::mat4(1.0f)});  // no material: skipped
    pass.particles.push_back({nullptr, snow});
    pass.trails.push_back({nullptr, trail});
    pass.effects.push_back({ImageEffect::Kind::ColorTint});

    backend.BeginFrame(backend.preferredSize());
    backend.DrawCamera(pass);
    // A depth-only clear draws no sky, so the second pass has just the box and the forest.
    pass.view.clear = CameraClear::Depth;
    pass.effects.clear();
    pass.particles.clear();
    pass.trails.clear();
    backend.DrawCamera(pass);
    backend.DrawUi(nullptr);
    backend.EndFrame();

    const FrameStats& s = backend.stats();
    EXPECT_EQ(s.frame, 1u);
    EXPECT_EQ(s.cameras, 2);
    // Pass 1: sky, box, forest, particles, trail, tint. Pass 2: box, forest.
    EXPECT_EQ(s.drawCalls, 6 + 2);
    // The forest is 10 boxes of 12 triangles, 50 particles are two triangles apiece, and a trail
    // of 5 points has 4 segments of two. Sky and tint together add just 1.
    EXPECT_EQ(s.triangles, 1 + 12 + 120 + 100 + 8 + 12 + 120);
    EXPECT_GE(s.cpuMs, 0.0);
    EXPECT_TRUE(backend.ReadPixels().empty());
}

}  // namespace
}  // namespace engine
