#include "GlFixture.hpp"

#include "engine/gl/Screenshot.hpp"

#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>

namespace engine::gl::testing {
namespace {

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kBackground{0, 0, 0.5f, 1};

using GlBackendTest = GlTest;

TEST_F(GlBackendTest, UnlitBoxFillsTheMiddleOnly) {
    auto box = MeshFactory::Box();
    Material red(ShaderKind::Unlit, kRed);
    CameraPass pass = Pass();
    pass.items.emplace_back(box.get(), &red);
    Image img = Render(pass);
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    EXPECT_TRUE(Near(Center(img), kRed));
    EXPECT_TRUE(Near(FromBytes(img.at(2, 2)), kBackground));
    EXPECT_TRUE(Near(FromBytes(img.at(kWidth - 3, kHeight - 3)), kBackground));
    EXPECT_EQ(backend_->stats().drawCalls, 1);
    EXPECT_EQ(backend_->stats().triangles, 12);
}

TEST_F(GlBackendTest, FogTakesDistantSurfacesToTheFogColour) {
    auto box = MeshFactory::Box({4, 4, 4});
    Material lit(ShaderKind::Lit, {1, 1, 1, 1});
    const glm::vec4 fog{0.6f, 0.4f, 0.2f, 1.0f};
    struct Case {
        float distance;
        float visibility;  // expected share of the surface's own colour
    };
    for (Case c : {Case{200.0f, 0.0f}, Case{12.0f, std::exp(-std::pow(0.03f * 10.0f, 2.0f))}}) {
        SCOPED_TRACE(c.distance);
        CameraPass pass = Pass({0, 0, c.distance}, {0, 0, 0});
        pass.environment.fog = true;
        pass.environment.fogDensity = 0.03f;
        pass.environment.fogColor = fog;
        // Light the face head on so its colour is known: ambient 0, sun straight at it.
        pass.environment.ambientLight = glm::vec4(0.0f);
        pass.environment.sunDirection = {0, 0, -1};
        pass.environment.sunColor = {0.5f, 0.5f, 0.5f, 1};
        pass.items.emplace_back(box.get(), &lit);
        // The lit face as it shows without fog, whatever the lighting curve makes of it.
        pass.environment.fog = false;
        glm::vec4 surface = Center(Render(pass));
        pass.environment.fog = true;
        EXPECT_GT(surface.r, 0.3f);
        // The face nearest the camera is 2 units in front of the box centre.
        glm::vec4 want = glm::mix(fog, surface, c.visibility);
        EXPECT_TRUE(Near(Center(Render(pass)), want, 0.03f));
    }
}

TEST_F(GlBackendTest, LaterCameraDrawsOverEarlierOneByDepthClear) {
    auto box = MeshFactory::Box();
    Material green(ShaderKind::Unlit, kGreen);
    Material red(ShaderKind::Unlit, kRed);
    CameraPass first = Pass();
    first.items.emplace_back(box.get(), &green, glm::translate(glm::mat4(1.0f), {0, 0, 2}));
    // The second camera's box is farther away: it still shows when depth was cleared...
    CameraPass second = Pass();
    second.view.clear = CameraClear::Depth;
    second.items.emplace_back(box.get(), &red, glm::translate(glm::mat4(1.0f), {0, 0, -3}));
    Image img = Render({first, second});
    EXPECT_TRUE(Near(Center(img), kRed));
    // ...and hides behind the first camera's box when the depth was kept.
    second.view.clear = CameraClear::Nothing;
    img = Render({first, second});
    EXPECT_TRUE(Near(Center(img), kGreen));
    EXPECT_EQ(backend_->stats().cameras, 2);
}

TEST_F(GlBackendTest, ViewportLimitsACameraToItsRectangle) {
    auto box = MeshFactory::Box({20, 20, 1});
    Material red(ShaderKind::Unlit, kRed);
    CameraPass full = Pass();
    CameraPass corner = Pass();
    corner.view.viewport = {0.0f, 0.0f, 0.5f, 0.5f};  // bottom left quarter
    corner.items.emplace_back(box.get(), &red);
    Image img = Render({full, corner});
    EXPECT_TRUE(Near(FromBytes(img.at(kWidth / 4, kHeight * 3 / 4)), kRed));
    EXPECT_TRUE(Near(FromBytes(img.at(kWidth * 3 / 4, kHeight / 4)), kBackground));
}

TEST_F(GlBackendTest, ColourTintAndBlurChangeTheCameraPicture) {
    auto box = MeshFactory::Box({1.5f, 1.5f, 1.5f});
    Material white(ShaderKind::Unlit, {1, 1, 1, 1});
    CameraPass pass = Pass();
    pass.items.emplace_back(box.get(), &white);
    ImageEffect tint;
    tint.kind = ImageEffect::Kind::ColorTint;
    tint.color = {0.2f, 1.0f, 0.4f, 1.0f};
    pass.effects.push_back(tint);
    Image img = Render(pass);
    EXPECT_TRUE(Near(Center(img), {0.2f, 1.0f, 0.4f, 1}));
    EXPECT_TRUE(Near(FromBytes(img.at(2, 2)), {0.0f, 0.0f, 0.2f, 1}));

    // Blur smears the box edge; a sharp centre circle keeps the middle untouched.
    pass.effects.clear();
    Image sharp = Render(pass);
    ImageEffect blur;
    blur.kind = ImageEffect::Kind::FocusBlur;
    blur.blurRadius = 12.0f;
    pass.effects.push_back(blur);
    Image blurred = Render(pass);
    int edgeX = 0;
    for (int x = kWidth / 2; x < kWidth; ++x) {
        if (sharp.at(x, kHeight / 2).r < 128) {
            edgeX = x;
            break;
        }
    }
    ASSERT_GT(edgeX, 0);
    glm::vec4 justOutside = FromBytes(blurred.at(edgeX + 2, kHeight / 2));
    EXPECT_GT(justOutside.r, 0.1f);
    EXPECT_LT(justOutside.r, 0.9f);
    EXPECT_EQ(FromBytes(sharp.at(edgeX + 2, kHeight / 2)).r, 0.0f);
}

TEST_F(GlBackendTest, InstancesDrawInOneCall) {
    auto box = MeshFactory::Box({0.8f, 0.8f, 0.8f});
    Material red(ShaderKind::Unlit, kRed);
    std::vector<glm::mat4> places = {glm::translate(glm::mat4(1.0f), {-2, 0, 0}),
                                     glm::translate(glm::mat4(1.0f), {2, 0, 0})};
    CameraPass pass = Pass();
    DrawItem item(box.get(), &red);
    item.instances = places;
    pass.items.push_back(item);
    Image img = Render(pass);
    EXPECT_TRUE(Near(Center(img), kBackground));
    // 2 units at 5 units distance with a 60 degree view: about a third of the half width.
    int dx = int(kHeight / 2 * (2.0f / 5.0f) / std::tan(glm::radians(30.0f)));
    EXPECT_TRUE(Near(FromBytes(img.at(kWidth / 2 - dx, kHeight / 2)), kRed));
    EXPECT_TRUE(Near(FromBytes(img.at(kWidth / 2 + dx, kHeight / 2)), kRed));
    EXPECT_EQ(backend_->stats().drawCalls, 1);
    EXPECT_EQ(backend_->stats().triangles, 24);
}

TEST_F(GlBackendTest, BonesMoveSkinnedVertices) {
    auto box = MeshFactory::Box();
    box->joints.assign(box->vertexCount(), glm::u16vec4(1, 0, 0, 0));
    box->weights.assign(box->vertexCount(), glm::vec4(1, 0, 0, 0));
    Material red(ShaderKind::Unlit, kRed);
    std::vector<glm::mat4> bones = {glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), {0, 1.5f, 0})};
    CameraPass pass = Pass();
    DrawItem item(box.get(), &red);
    item.bones = bones;
    pass.items.push_back(item);
    Image img = Render(pass);
    EXPECT_TRUE(Near(Center(img), kBackground));
    int dy = int(kHeight / 2 * (1.5f / 4.5f) / std::tan(glm::radians(30.0f)));
    EXPECT_TRUE(Near(FromBytes(img.at(kWidth / 2, kHeight / 2 - dy)), kRed));
}

TEST_F(GlBackendTest, BlendedSurfacesAreSortedBackToFront) {
    auto quad = MeshFactory::Quad(3, 3);
    Material nearRed(ShaderKind::Transparent, {1, 0, 0, 0.5f});
    Material farGreen(ShaderKind::Transparent, {0, 1, 0, 0.5f});
    nearRed.doubleSided = farGreen.doubleSided = true;
    nearRed.shader = farGreen.shader = ShaderKind::Transparent;
    CameraPass pass = Pass();
    pass.environment.ambientLight = glm::vec4(1.0f);
    pass.environment.sunColor = glm::vec4(0.0f);
    // Submitted near first: the renderer must still draw the far one first.
    pass.items.emplace_back(quad.get(), &nearRed, glm::translate(glm::mat4(1.0f), {0, 0, 1}));
    pass.items.emplace_back(quad.get(), &farGreen, glm::translate(glm::mat4(1.0f), {0, 0, -1}));
    glm::vec4 c = Center(Render(pass));
    // Each quad's own lit colour, drawn solid alone.
    Material solidRed(ShaderKind::Lit, {1, 0, 0, 1}), solidGreen(ShaderKind::Lit, {0, 1, 0, 1});
    solidRed.doubleSided = solidGreen.doubleSided = true;
    CameraPass alone = pass;
    alone.items = {DrawItem(quad.get(), &solidRed, glm::translate(glm::mat4(1.0f), {0, 0, 1}))};
    float red = Center(Render(alone)).r;
    alone.items = {DrawItem(quad.get(), &solidGreen, glm::translate(glm::mat4(1.0f), {0, 0, -1}))};
    float green = Center(Render(alone)).g;
    ASSERT_GT(red, 0.5f);
    ASSERT_GT(green, 0.5f);
    // Far green first, then half of the near red over it, adding up as light (linear values
    // of what the screen shows).
    auto light = [](float shown) {
        return shown <= 0.04045f ? shown / 12.92f : std::pow((shown + 0.055f) / 1.055f, 2.4f);
    };
    EXPECT_NEAR(light(c.r), 0.5f * light(red), 0.02f);
    EXPECT_NEAR(light(c.g), 0.25f * light(green), 0.02f);
}

TEST_F(GlBackendTest, SkyGradientAndCubeMapWithMissingFloor) {
    CameraPass pass = Pass({0, 0, 0}, {0, 0, -1});
    pass.view.clear = CameraClear::Skybox;
    auto sky = std::make_shared<Material>(ShaderKind::Sky);
    sky->SetColor("_SkyColor", {0, 0, 1, 1});
    sky->SetColor("_HorizonColor", {1, 1, 1, 1});
    sky->SetFloat("_SunIntensity", 0.0f);
    pass.environment.skybox = sky;
    Image img = Render(pass);
    EXPECT_TRUE(Near(Center(img), {1, 1, 1, 1}, 0.05f));  // looking at the horizon
    glm::vec4 top = FromBytes(img.at(kWidth / 2, 0));
    EXPECT_LT(top.r, 0.9f);
    EXPECT_GT(top.b, 0.95f);

    // A cube map whose bottom face is missing: the floor takes the sides' lower rows.
    std::array<Image, 6> faces;
    const glm::u8vec4 colours[6] = {{255, 0, 0, 255}, {0, 255, 0, 255},   {0, 0, 255, 255},
                                    {0, 0, 0, 0},     {255, 255, 0, 255}, {0, 255, 255, 255}};
    for (int f = 0; f < 6; ++f)
        if (f != Texture::NegativeY) faces[f] = Image(8, 8, colours[f]);
    sky->SetTexture("_Cube", Texture::Cube(faces));
    img = Render(pass);  // looking along -Z
    EXPECT_TRUE(Near(Center(img), FromBytes(colours[Texture::NegativeZ])));
    pass.view.view = glm::lookAt(glm::vec3(0), {0, -1, 0}, {0, 0, -1});
    img = Render(pass);
    EXPECT_TRUE(Near(Center(img), glm::vec4(0.5f, 0.75f, 0.25f, 1.0f), 0.03f));
}

TEST_F(GlBackendTest, ScopeLensReflectsItsCubeMap) {
    std::array<Image, 6> faces;
    for (Image& f : faces) f = Image(4, 4, {255, 200, 0, 255});
    Material lens(ShaderKind::ScopeLens, {0, 0, 0, 1});
    lens.SetTexture("_Cube", Texture::Cube(faces));
    lens.SetFloat("_Reflectivity", 1.0f);
    auto quad = MeshFactory::Quad(4, 4);
    CameraPass pass = Pass();
    pass.items.emplace_back(quad.get(), &lens);
    lens.doubleSided = true;
    EXPECT_TRUE(Near(Center(Render(pass)), FromBytes(glm::u8vec4(255, 200, 0, 255))));
    lens.SetFloat("_Reflectivity", 0.0f);
    EXPECT_TRUE(Near(Center(Render(pass)), {0, 0, 0, 1}));
}

TEST_F(GlBackendTest, ParticlesAndTrailsFaceTheCamera) {
    std::vector<BillboardParticle> glow = {{{0, 0, 0}, 1.5f, {1, 1, 1, 1}, 0.0f}};
    Material additive(ShaderKind::Particle);
    additive.SetFloat("_Additive", 1.0f);
    CameraPass pass = Pass({3, 0, 4}, {0, 0, 0});  // seen at an angle: still a full disc
    pass.particles.push_back({&additive, glow});
    Image img = Render(pass);
    glm::vec4 c = Center(img);
    EXPECT_GT(c.r, 0.9f);
    EXPECT_GT(c.b, 0.95f);  // added onto the blue background
    EXPECT_TRUE(Near(FromBytes(img.at(2, 2)), kBackground));

    // A rain drop: a thin streak along its fall, not a disc.
    BillboardParticle drop{{0, 0, 0}, 0.2f, {1, 1, 1, 1}, 0.0f};
    drop.stretch = {0, 2.5f, 0};
    std::vector<BillboardParticle> rain = {drop};
    CameraPass rainPass = Pass();
    rainPass.particles.push_back({&additive, rain});
    img = Render(rainPass);
    int dy = int(kHeight / 2 * (1.0f / 5.0f) / std::tan(glm::radians(30.0f)));
    EXPECT_GT(FromBytes(img.at(kWidth / 2, kHeight / 2 - dy)).r, 0.5f);
    EXPECT_GT(FromBytes(img.at(kWidth / 2, kHeight / 2 + dy)).r, 0.5f);
    EXPECT_LT(FromBytes(img.at(kWidth / 2 + dy, kHeight / 2)).r, 0.1f);

    std::vector<TrailPoint> trail = {{{-3, 0, 0}, 0.6f, {1, 0, 0, 1}},
                                     {{0, 0, 0}, 0.6f, {1, 0, 0, 1}},
                                     {{3, 0, 0}, 0.6f, {1, 0, 0, 1}}};
    CameraPass trailPass = Pass({0, 2, 5}, {0, 0, 0});
    trailPass.trails.push_back({nullptr, trail});
    c = Center(Render(trailPass));
    EXPECT_GT(c.r, 0.8f);
    EXPECT_EQ(backend_->stats().triangles, 4);
}

TEST_F(GlBackendTest, TerrainBlendsLayersByHeight) {
    TerrainDesc desc;
    desc.sizeX = desc.sizeZ = 20;
    desc.resolutionX = desc.resolutionZ = 20;
    // Low on the left (x < 10), high on the right, flat on each side.
    desc.height = [](float x, float) { return x < 10 ? 0.0f : 4.0f; };
    auto terrain = MeshFactory::Terrain(desc);
    Material ground(ShaderKind::Terrain);
    ground.SetColor("_Layer0Color", {0, 1, 0, 1});
    ground.SetColor("_Layer2Color", {1, 1, 1, 1});  // snow on the heights
    ground.SetFloat("_HighStart", 2.0f);
    ground.SetFloat("_HighEnd", 3.0f);
    CameraPass pass = Pass({10, 30, 10.01f}, {10, 0, 10});
    pass.environment.ambientLight = glm::vec4(1.0f / 0.8f);  // flat ground: exactly 1
    pass.environment.sunColor = glm::vec4(0.0f);
    pass.items.emplace_back(terrain.get(), &ground);
    Image img = Render(pass);
    // Green low, white high (the lighting curve keeps full light a shade under 1).
    glm::vec4 low = FromBytes(img.at(kWidth / 2 - 30, kHeight / 2));
    glm::vec4 high = FromBytes(img.at(kWidth / 2 + 30, kHeight / 2));
    EXPECT_GT(low.g, 0.9f);
    EXPECT_LT(std::max(low.r, low.b), 0.03f);
    EXPECT_GT(std::min({high.r, high.g, high.b}), 0.9f);
}

TEST_F(GlBackendTest, GpuCopiesAreFreedWithTheirMesh) {
    Material red(ShaderKind::Unlit, kRed);
    Render(CameraPass{});  // lets go of meshes earlier tests destroyed
    std::size_t before = backend_->resources().meshCount();
    {
        auto box = MeshFactory::Box();
        CameraPass pass = Pass();
        pass.items.emplace_back(box.get(), &red);
        Render(pass);
        EXPECT_EQ(backend_->resources().meshCount(), before + 1);
        // Edited data is uploaded again: the box becomes a flat thin slab off to the side.
        for (glm::vec3& p : box->positions) p.x += 10.0f;
        box->MarkChanged();
        EXPECT_TRUE(Near(Center(Render(pass)), kBackground));
    }
    Render(CameraPass{});
    EXPECT_EQ(backend_->resources().meshCount(), before);
}

TEST_F(GlBackendTest, ScreenshotWritesAReadablePng) {
    auto box = MeshFactory::Box();
    Material red(ShaderKind::Unlit, kRed);
    CameraPass pass = Pass();
    pass.items.emplace_back(box.get(), &red);
    Image img = Render(pass);
    auto path = std::filesystem::temp_directory_path() / "longshot_gl_screenshot_test.png";
    std::string error;
    ASSERT_TRUE(WritePng(img, path.string(), &error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Top row first in the file as on screen.
    std::size_t centre = (std::size_t(kHeight / 2) * kWidth + kWidth / 2) * 4;
    EXPECT_EQ(data[centre], 255);
    EXPECT_EQ(data[centre + 2], 0);
    stbi_image_free(data);
    std::filesystem::remove(path);
    EXPECT_FALSE(WritePng(Image{}, path.string(), &error));
}

}  // namespace
}  // namespace engine::gl::testing

// The desktop session bus library that SDL's X11 video opens keeps a buffer it never frees;
// it is not ours to fix, so sanitizer builds leave it out of the leak report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
