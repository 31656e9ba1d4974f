// Whole scenes through the components and the render system on the OpenGL backend: the
// left-handed world, layered cameras, effects, particles and the UI all in one frame.
#include "GlFixture.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/gl/Screenshot.hpp"
#include "engine/gl/UiFonts.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ImageEffects.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TrailRenderer.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace engine::gl::testing {
namespace {

// Runs a full engine, with its render system drawing through the suite's shared backend, at 640 by
// 360. A test fills the world with Prop and components, then calls Frame to step the engine once
// and read the picture back. The backend outlives the test's own engine, so TearDown must put back
// the window size and the global render settings for whatever runs next.
class SceneTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        // GTEST_SKIP in the base only returns from the base's SetUp, so without this check the
        // next line would use a null backend.
        if (IsSkipped()) return;
        // The pixel positions in the tests rest on this size: the centre is (320, 180) and the
        // bottom row is 359.
        backend_->window()->SetSize(640, 360);
        system_ = &engine_.AddSystem<RenderSystem>(*backend_);
        GameObject* cam = engine_.CreateGameObject("FPSCamera");
        cam->tag = "MainCamera";
        camera_ = cam->AddComponent<Camera>();
        camera_->farClipPlane = 2000.0f;
    }
    // GoogleTest calls this for a skipped test too, hence the null check. The fog and skybox are
    // static settings that would otherwise carry over into the next test.
    void TearDown() override {
        if (backend_) backend_->window()->SetSize(kWidth, kHeight);
        RenderSettings::Reset();
    }
    // Position and scale are relative to the parent. The mesh and material are shared pointers, so
    // many props can use the same ones, which is what lets them draw as instances.
    GameObject* Prop(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m,
                     Vector3 position, Vector3 scale = Vector3(1), Transform* parent = nullptr) {
        GameObject* go = engine_.CreateGameObject(name, parent);
        go->transform().SetLocalPosition(position);
        go->transform().SetLocalScale(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->SetMaterial(std::move(m));
        return go;
    }
    // Time moves on by a sixtieth of a second with each call, so particles and trails also advance
    // between two pictures.
    Image Frame() {
        engine_.Frame(1.0 / 60.0);
        return backend_->ReadPixels();
    }

    // Destroyed after TearDown but before the suite deletes the backend, so the render system's
    // reference to the backend holds for the engine's whole life.
    Engine engine_;
    RenderSystem* system_ = nullptr;
    Camera* camera_ = nullptr;
};

// Facing +Z with +Y up, +X is on the right only in a left-handed world; a right-handed view would
// put the green box on the left.
TEST_F(SceneTest, LeftHandedWorldShowsWhatTheCameraFaces) {
    // A red box 5 units along +Z (the camera's forward) and a green one to its right (+X).
    auto box = MeshFactory::Box();
    Prop("ahead", box, std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1, 0, 0, 1)),
         {0, 0, 5});
    Prop("right", box, std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(0, 1, 0, 1)),
         {2, 0, 5});
    camera_->clearFlags = CameraClear::SolidColor;
    camera_->backgroundColor = {0, 0, 0, 1};
    Image img = Frame();
    EXPECT_TRUE(Near(FromBytes(img.at(320, 180)), {1, 0, 0, 1}));
    Vector3 s = camera_->WorldToScreenPoint({2, 0, 5});
    // Screen points count up from the bottom, images from the top.
    EXPECT_GT(s.x, 320.0f);
    // The flip turns a screen height of 180 into image row 179.
    EXPECT_TRUE(Near(FromBytes(img.at(int(s.x), 359 - int(s.y))), {0, 1, 0, 1}));
}

TEST_F(SceneTest, InfraredOverlayCameraDrawsOnlyTheAnimalLayerOverATintedWorld) {
    auto box = MeshFactory::Box({3, 3, 3});
    Prop("tree", box, std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1, 1, 1, 1)),
         {-3, 0, 10});
    auto glow = std::make_shared<Material>(ShaderKind::Emissive, glm::vec4(0.2f, 0.05f, 0, 1));
    glow->emissionColor = {1, 0.6f, 0.2f, 1};
    GameObject* deer = Prop("deer", box, glow, {3, 0, 10});
    deer->layer = 9;
    // Every layer but 9. The overlay's mask is the exact complement, so each object is drawn by
    // one of the two cameras and not by both.
    camera_->cullingMask = ~(1 << 9);
    camera_->clearFlags = CameraClear::SolidColor;
    camera_->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    auto* tint = camera_->gameObject().AddComponent<ColorTintEffect>();
    tint->color = {0.3f, 0.6f, 1.0f, 1};
    // The tree is white, which stays white without saturation, so the colour expected of it below
    // is the tint itself.
    tint->saturation = 0.0f;
    // As a child of the main camera with the same default lens it shares the view, so the main
    // camera's WorldToScreenPoint also finds the animal in the overlay's picture.
    GameObject* animalCam = engine_.CreateGameObject("AnimalCamera", &camera_->transform());
    auto* overlay = animalCam->AddComponent<Camera>();
    overlay->depth = 1;
    // Keeps the tinted picture underneath; clearing colour here would wipe out the tree.
    overlay->clearFlags = CameraClear::Depth;
    overlay->cullingMask = 1 << 9;

    Image img = Frame();
    Vector3 tree = camera_->WorldToScreenPoint({-3, 0, 10});
    Vector3 animal = camera_->WorldToScreenPoint({3, 0, 10});
    EXPECT_TRUE(Near(FromBytes(img.at(int(tree.x), 180)), {0.3f, 0.6f, 1.0f, 1}));
    // The animal glows untinted: drawn by the overlay after the main camera's filter.
    glm::vec4 hot = FromBytes(img.at(int(animal.x), 180));
    // The tint would cut red to 0.3 at most and the missing saturation would turn the glow grey,
    // so strong red well above blue shows that the filter passed the animal by.
    EXPECT_GT(hot.r, 0.95f);
    EXPECT_GT(hot.r, hot.b + 0.5f);
    EXPECT_EQ(system_->stats().cameras, 2);

    // Infrared off: the overlay camera off, the filter off, and the animal not drawn at all
    // (the main camera's mask leaves its layer out).
    overlay->SetEnabled(false);
    tint->SetEnabled(false);
    img = Frame();
    EXPECT_TRUE(Near(FromBytes(img.at(int(animal.x), 180)), {0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(Near(FromBytes(img.at(int(tree.x), 180)), {1, 1, 1, 1}));
}

// A hunting ground: hills, a forest, rocks, fog, sky, snow, the rifle with its scope drawn by
// its own camera, a bullet trail and a UI label. Written to a PNG for people to look at.
TEST_F(SceneTest, HuntingGroundShowcase) {
    std::string error;
    // 800 units over 160 cells gives cells of 5 units and 161 vertices along each side; heightAt
    // below repeats these numbers and must change with them.
    nlohmann::json terrainDesc = {{"terrain",
                                   {{"size", {800, 800}},
                                    {"resolution", 160},
                                    {"height", 70},
                                    {"noise", {{"seed", 11}, {"scale", 0.004}, {"octaves", 5}}}}}};
    auto terrain = RenderAssets::Mesh(terrainDesc, LONGSHOT_SOURCE_DIR, &error);
    ASSERT_NE(terrain, nullptr) << error;
    auto ground = std::make_shared<Material>(ShaderKind::Terrain);
    ground->SetColor("_Layer0Color", {0.32f, 0.42f, 0.20f, 1});
    ground->SetColor("_Layer1Color", {0.45f, 0.42f, 0.38f, 1});
    ground->SetColor("_Layer2Color", {0.95f, 0.96f, 1.0f, 1});
    ground->SetColor("_Layer3Color", {0.55f, 0.48f, 0.33f, 1});
    // Snow starts to blend in at 48 and is full by 55; the tree loop stops at 45 to stay below it.
    ground->SetFloat("_HighStart", 48);
    ground->SetFloat("_HighEnd", 55);
    ground->SetFloat("_LowStart", 14);
    ground->SetFloat("_LowEnd", 20);
    ground->SetFloat("_SlopeStart", 0.18f);
    ground->SetFloat("_SlopeEnd", 0.3f);
    // Moves the terrain's corner to -400 so that the origin lies in its middle; heightAt adds the
    // 400 back.
    Prop("Terrain", terrain, ground, {-400, 0, -400});

    // Height of the hills at a point, from the terrain mesh grid (5 units per cell).
    auto heightAt = [&](float x, float z) {
        // Takes the nearest vertex and does not interpolate: x = 12 gives 82.4, rounded to column
        // 82, which stands at x = 10. The clamp gives points past the edge the height of the edge.
        int i = std::clamp(int((x + 400) / 5.0f + 0.5f), 0, 160);
        int j = std::clamp(int((z + 400) / 5.0f + 0.5f), 0, 160);
        return terrain->positions[std::size_t(j) * 161 + i].y;
    };

    auto trunk = MeshFactory::Cylinder(0.3f, 3.0f, 8);
    auto crown = MeshFactory::Cone(2.2f, 7.0f, 10);
    auto bark = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.35f, 0.25f, 0.15f, 1));
    auto needles = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.12f, 0.3f, 0.12f, 1));
    auto rockMesh = MeshFactory::Sphere(1.0f, 10, 6);
    auto stone = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.5f, 0.5f, 0.48f, 1));
    std::uint32_t seed = 7;
    // A linear congruential generator with a fixed seed, so the scene is the same on each run.
    // Unsigned overflow wraps by definition. The top 24 bits fit a float exactly, and dividing by
    // 2^24 keeps the result in 0 up to but not including 1.
    auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 400; ++i) {
        float x = rnd() * 600 - 300, z = rnd() * 500 + 20;
        float y = heightAt(x, z);
        // Skipping here also skips the draw for the scale, so a different limit shifts the random
        // numbers, and with them the places of all later trees and rocks.
        if (y > 45) continue;  // no trees on the snowy tops
        float s = 0.7f + rnd() * 0.8f;
        // The offsets take both meshes as centred: at scale 1 the trunk covers 0 to 3 above the
        // ground and the 7 unit crown, centred at 6.5, covers 3 to 10.
        Prop("Trunk", trunk, bark, {x, y + 1.5f * s, z}, Vector3(s));
        Prop("Crown", crown, needles, {x, y + (3.0f + 3.5f) * s, z}, Vector3(s));
    }
    for (int i = 0; i < 120; ++i) {
        float x = rnd() * 400 - 200, z = rnd() * 300 + 10;
        float s = 0.4f + rnd() * 1.5f;
        Prop("Rock", rockMesh, stone, {x, heightAt(x, z), z}, {s * 1.3f, s * 0.7f, s});
    }

    auto sky = std::make_shared<Material>(ShaderKind::Sky);
    sky->SetColor("_SkyColor", {0.30f, 0.48f, 0.78f, 1});
    sky->SetColor("_HorizonColor", {0.80f, 0.84f, 0.88f, 1});
    RenderSettings::skybox = sky;
    RenderSettings::fog = true;
    // Visibility falls as exp(-(density * distance)^2): about 0.37 at 250 units and 0.02 at 500,
    // so the far hills fade out.
    RenderSettings::fogDensity = 0.004f;
    RenderSettings::fogColor = {0.72f, 0.76f, 0.80f, 1};
    GameObject* sun = engine_.CreateGameObject("Sun");
    sun->transform().SetEulerAngles({40, -30, 0});
    sun->AddComponent<Light>();

    float eyeY = heightAt(0, -60) + 2.5f;
    camera_->transform().SetPosition({0, eyeY, -60});
    camera_->transform().SetEulerAngles({4, 0, 0});
    camera_->fieldOfView = 55;
    camera_->nearClipPlane = 0.3f;

    // The rifle: its own camera (depth 1, clears depth only) drawing layer 8.
    GameObject* gunCam = engine_.CreateGameObject("GunCamera", &camera_->transform());
    auto* gunCamera = gunCam->AddComponent<Camera>();
    gunCamera->depth = 1;
    // With the world's depth kept, a slope or trunk nearer than the muzzle would cut into the
    // rifle.
    gunCamera->clearFlags = CameraClear::Depth;
    gunCamera->cullingMask = 1 << 8;
    // The stock reaches from about 0.1 to 0.8 units in front of the eye, so the main camera's near
    // plane of 0.3 would slice it open.
    gunCamera->nearClipPlane = 0.01f;
    gunCamera->fieldOfView = 50;
    auto metal = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.16f, 0.16f, 0.17f, 1));
    auto wood = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.42f, 0.26f, 0.13f, 1));
    std::array<Image, 6> faces;
    for (int f = 0; f < 6; ++f)
        faces[f] = Image(8, 8,
                         f == Texture::PositiveY ? glm::u8vec4(150, 180, 230, 255)
                                                 : glm::u8vec4(90, 110, 80, 255));
    auto lens = std::make_shared<Material>(ShaderKind::ScopeLens, glm::vec4(0.02f, 0.04f, 0.1f, 1));
    lens->SetTexture("_Cube", Texture::Cube(faces));
    lens->SetFloat("_Reflectivity", 0.5f);
    GameObject* rifle = engine_.CreateGameObject("Rifle", &gunCam->transform());
    rifle->transform().SetLocalPosition({0.28f, -0.25f, 0.6f});
    rifle->transform().SetLocalEulerAngles({0, -4, 0});
    auto cube = MeshFactory::Box();
    // One unit across and one unit long, so a prop's scale reads directly as its diameter and
    // length.
    auto tube = MeshFactory::Cylinder(0.5f, 1.0f, 20);
    // Sets the layer of this one object and not of its children, so each rifle part is wrapped in
    // its own call.
    auto layer8 = [](GameObject* go) {
        go->layer = 8;
        return go;
    };
    layer8(
        Prop("Stock", cube, wood, {0, -0.02f, -0.15f}, {0.07f, 0.12f, 0.7f}, &rifle->transform()));
    GameObject* barrel = layer8(Prop("Barrel", tube, metal, {0, 0.02f, 0.55f},
                                     {0.035f, 0.9f, 0.035f}, &rifle->transform()));
    // The cylinder's length runs along its own Y, where the 0.9 scale applies; the quarter turn
    // then lays it along the rifle's Z.
    barrel->transform().SetLocalEulerAngles({90, 0, 0});
    GameObject* scope = layer8(
        Prop("Scope", tube, metal, {0, 0.1f, 0.05f}, {0.07f, 0.45f, 0.07f}, &rifle->transform()));
    scope->transform().SetLocalEulerAngles({90, 0, 0});
    // The scope is 0.45 long and centred at 0.05, so its rear end is at 0.05 - 0.225 = -0.175,
    // where this flattened sphere closes it.
    GameObject* glass =
        layer8(Prop("Lens", MeshFactory::Sphere(0.5f, 16, 8), lens, {0, 0.1f, -0.175f},
                    {0.062f, 0.062f, 0.01f}, &rifle->transform()));
    (void)glass;

    // Snow around the hunter.
    GameObject* snow = engine_.CreateGameObject("Snowfalling", &camera_->transform());
    snow->transform().SetLocalPosition({0, 12, 15});
    snow->transform().SetLocalEulerAngles({90, 0, 0});  // emits downward
    auto* flakes = snow->AddComponent<ParticleSystem>();
    // Stopped while the settings change, and played again once they are all in place.
    flakes->Stop();
    flakes->shape = ParticleShape::Box;
    flakes->shapeBox = {40, 30, 1};
    flakes->startSpeed = 2.0f;
    flakes->startSize = 0.12f;
    flakes->sizeVariation = 0.4f;
    flakes->startLifetime = 8.0f;
    flakes->endSize = 1.0f;
    flakes->startColor = {1, 1, 1, 0.9f};
    flakes->endColor = {1, 1, 1, 0.6f};
    // 400 a second living 8 seconds settle at 3200 flakes, below the cap of 4000, so the cap does
    // not thin the snow.
    flakes->emissionRate = 400;
    flakes->maxParticles = 4000;
    flakes->simulationSpace = SimulationSpace::World;
    // Only about half a second runs before the picture, in which flakes at speed 2 fall about 1
    // unit of the 12 above the eye; without prewarming the view would be nearly empty.
    flakes->prewarm = true;
    flakes->Play();

    // A bullet's trail toward the forest.
    GameObject* bullet = engine_.CreateGameObject("Bullet");
    auto* trail = bullet->AddComponent<TrailRenderer>();
    trail->time = 10.0f;
    trail->startWidth = 0.12f;
    trail->endWidth = 0.02f;
    trail->startColor = {1, 0.95f, 0.7f, 0.9f};
    trail->endColor = {1, 1, 1, 0.0f};
    // Each position needs its own frame for the trail to record it. The trail's 10 second life far
    // outlasts these 30 frames, so the whole path is still there in the final picture.
    for (int i = 0; i < 30; ++i) {
        bullet->transform().SetPosition({1.5f + i * 0.3f, eyeY - 0.6f + i * 0.05f, -55.0f + i * 4});
        engine_.Frame(1.0 / 60.0);
    }

    // A label drawn through Dear ImGui with the game's font.
    ImGuiContext* ui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(640, 360);
    // Keeps Dear ImGui from writing its settings file into the working directory.
    io.IniFilename = nullptr;
    UiFonts fonts = LoadUiFonts(io.Fonts);
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    dl->AddRectFilled(ImVec2(12, 12), ImVec2(250, 58), IM_COL32(0, 0, 0, 140), 6.0f);
    dl->AddText(fonts.ForSize(28), 28, ImVec2(22, 20), IM_COL32(255, 255, 255, 255),
                "Longshot  3/5 deer");
    ImGui::Render();
    // The draw data belongs to the ImGui context, so the frame that draws it must finish before
    // the context is destroyed.
    system_->SubmitUi(ImGui::GetDrawData());
    Image img = Frame();
    ImGui::DestroyContext(ui);

    const FrameStats& s = system_->stats();
    Log("showcase: {} cameras, {} draw calls, {} triangles, {:.1f} ms", s.cameras, s.drawCalls,
        s.triangles, s.cpuMs);
    auto path = std::filesystem::temp_directory_path() / "longshot_showcase.png";
    ASSERT_TRUE(WritePng(img, path.string(), &error)) << error;
    Log("showcase written to {}", path.string());

    // Sky above, ground below, the dark rifle bottom right, white UI text top left.
    glm::vec4 top = img.Average(0, 0, 640, 20), bottom = img.Average(0, 300, 200, 360);
    EXPECT_GT(top.b, top.r);
    EXPECT_GT(glm::length(top - bottom), 0.1f);
    // Projected with the rifle's own camera, since its 50 degree view puts the stock on a
    // different pixel than the main camera's 55 would.
    Vector3 stock =
        gunCamera->WorldToScreenPoint(rifle->transform().TransformPoint({0, -0.02f, -0.15f}));
    EXPECT_LT(FromBytes(img.at(int(stock.x), 359 - int(stock.y))).g, 0.35f);
    EXPECT_GT(img.Average(22, 22, 240, 48).r, 0.25f);
    // Thousands of props in a handful of instanced calls.
    EXPECT_LT(s.drawCalls, 40);
}

}  // namespace
}  // namespace engine::gl::testing
