/*
 * Runs cameras, renderers, effects, particles and trails in a real engine, with a backend that
 * only counts. Tests either step a whole frame and read the backend's statistics, or ask the
 * render system to build one camera's pass and look at what it holds. The second fixture feeds
 * JSON values through the reflected component fields, as the content loader would, with material
 * files in a temporary folder. RenderSettings, QualitySettings, LayerMask and the asset cache are
 * static, so a test that changes them can affect the next one unless it puts them back.
 */
#include "engine/core/Engine.hpp"
#include "engine/core/LayerMask.hpp"
#include "engine/core/QualitySettings.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ImageEffects.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshFactory.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SceneRenderSettings.hpp"
#include "engine/render/TrailRenderer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// An engine with the render system on a counting backend, and a camera at the origin looking
// along +Z.
class RenderSceneTest : public ::testing::Test {
  protected:
    // Members are built before this body runs, so the backend exists when the render system is
    // given it. The tag is what makes this camera Camera::main().
    RenderSceneTest() : backend_({640, 360}) {
        system_ = &engine_.AddSystem<RenderSystem>(backend_);
        GameObject* cam = engine_.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        camera_ = cam->AddComponent<Camera>();
        box_ = MeshFactory::Box();
        lit_ = std::make_shared<Material>(ShaderKind::Lit);
    }

    // Props share one mesh and one material, so on their own they fall into a single instanced
    // group. A test that needs a separate draw gives the prop another material.
    MeshRenderer* Prop(const char* name, Vector3 position, int layer = 0) {
        GameObject* go = engine_.CreateGameObject(name);
        go->layer = layer;
        go->transform().SetPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = box_;
        r->SetMaterial(lit_);
        return r;
    }

    // The result refers to the backend's own statistics, so read it before stepping another frame.
    const FrameStats& Frame() {
        engine_.Frame(1.0 / 60.0);
        return backend_.stats();
    }

    Engine engine_;
    NullBackend backend_;
    RenderSystem* system_ = nullptr;
    Camera* camera_ = nullptr;
    std::shared_ptr<Mesh> box_;
    std::shared_ptr<Material> lit_;
};

TEST_F(RenderSceneTest, CameraProjectsAndUnprojectsScreenPoints) {
    camera_->transform().SetPosition({1, 2, 3});
    camera_->transform().SetEulerAngles({0, 90, 0});  // looking along +X
    Frame();                                          // the screen size comes from the backend
    EXPECT_EQ(Camera::main(), camera_);
    Vector3 world(11, 2, 3);  // 10 units straight ahead
    Vector3 screen = camera_->WorldToScreenPoint(world);
    // Half of the 640 by 360 screen, while z holds the distance along the view direction and not a
    // depth in 0 to 1.
    EXPECT_NEAR(screen.x, 320.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 180.0f, 1e-3f);
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
    // Right of centre on screen is the camera's right (-Z when facing +X).
    Vector3 right = camera_->ScreenToWorldPoint({600, 180, 10});
    // The point lies 280 pixels right of centre, and the camera stands at z = 3, so its world z
    // must be smaller than that.
    EXPECT_LT(right.z, 3.0f);
    for (Vector3 p : {Vector3(5, 4, -1), Vector3(20, -3, 8)}) {
        Vector3 back = camera_->ScreenToWorldPoint(camera_->WorldToScreenPoint(p));
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
    }
    Ray ray = camera_->ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_NEAR(ray.direction.x, 1.0f, 1e-5f);
    // Rays start on the near plane, not at the camera's position.
    EXPECT_NEAR(ray.origin.x, 1.0f + camera_->nearClipPlane, 1e-4f);
    // Screen y counts from the bottom, so (0, 0) is the lower left corner and its ray points down.
    Ray corner = camera_->ScreenPointToRay({0, 0, 0});
    EXPECT_LT(corner.direction.y, 0.0f);
}

TEST_F(RenderSceneTest, CamerasDrawByDepthAndOnlyWhenEnabled) {
    GameObject* overlay = engine_.CreateGameObject("AnimalCamera");
    auto* second = overlay->AddComponent<Camera>();
    // A lower depth draws first, so this camera goes ahead of the main one although it was created
    // later.
    second->depth = -1;
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{second, camera_}));
    // Being first in the draw order does not make a camera the main one; this object lacks the
    // tag.
    EXPECT_EQ(Camera::main(), camera_);
    EXPECT_EQ(Frame().cameras, 2);
    second->SetEnabled(false);
    EXPECT_EQ(Frame().cameras, 1);
    camera_->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Frame().cameras, 0);
}

TEST_F(RenderSceneTest, CullingMaskViewAndEnabledDecideWhatIsDrawn) {
    // Without a sky, the triangle count comes from the boxes alone.
    camera_->clearFlags = CameraClear::SolidColor;
    MeshRenderer* ahead = Prop("ahead", {0, 0, 10});
    Prop("behind", {0, 0, -10});
    MeshRenderer* animal = Prop("animal", {2, 0, 10}, 9);
    // Counted in boxes (12 triangles each): "behind" is outside the view.
    EXPECT_EQ(Frame().triangles, 2 * 12);
    // Clears bit 9 only, which hides the animal and leaves layer 0 visible.
    camera_->cullingMask = ~(1 << 9);
    EXPECT_EQ(Frame().triangles, 12);
    ahead->SetEnabled(false);
    EXPECT_EQ(Frame().triangles, 0);
    // Now only layer 9 is seen. The box ahead is disabled as well, so the 12 triangles are the
    // animal's.
    camera_->cullingMask = 1 << 9;
    EXPECT_EQ(Frame().triangles, 12);
    animal->gameObject().SetActive(false);
    EXPECT_EQ(Frame().triangles, 0);
}

TEST_F(RenderSceneTest, RepeatedPropsBecomeOneInstancedDraw) {
    camera_->clearFlags = CameraClear::SolidColor;
    // x runs from -2 to 2 and z from 20 to 39, which keeps every tree in view; a culled one would
    // lower the counts below.
    for (int i = 0; i < 20; ++i) Prop("tree", {float(i % 5) - 2.0f, 0, 20.0f + float(i)});
    auto rock = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.5f));
    // The mesh is the same but the material differs, and that alone keeps the rock out of the
    // trees' group.
    Prop("rock", {0, 0, 15})->SetMaterial(rock);
    const FrameStats& s = Frame();
    EXPECT_EQ(s.drawCalls, 2);
    EXPECT_EQ(s.triangles, 21 * 12);
    CameraPass pass = system_->BuildPass(*camera_);
    ASSERT_EQ(pass.items.size(), 2u);
    EXPECT_EQ(pass.items[0].instances.size(), 20u);
    // A lone object carries no instance list; its place is in the item's model matrix.
    EXPECT_TRUE(pass.items[1].instances.empty());
    EXPECT_EQ(pass.items[1].material, rock.get());
}

TEST_F(RenderSceneTest, EffectsSunAndSettingsReachThePass) {
    auto* tint = camera_->gameObject().AddComponent<ColorTintEffect>();
    tint->color = {0.2f, 1.0f, 0.3f, 1.0f};
    auto* blur = camera_->gameObject().AddComponent<FocusBlurEffect>();
    // A disabled effect must not reach the pass, so one effect is expected below, not two.
    blur->SetEnabled(false);
    GameObject* sun = engine_.CreateGameObject("Sun");
    // Light shines along the object's +Z, and a 90 degree turn about X points that at the ground.
    sun->transform().SetEulerAngles({90, 0, 0});  // shining straight down
    sun->AddComponent<Light>()->intensity = 0.5f;
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.013f;
    CameraPass pass = system_->BuildPass(*camera_);
    // The pass holds its own copy of the settings. Resetting before the checks means that a failed
    // ASSERT, which leaves the test at once, cannot leave fog on for the next one.
    RenderSettings::Reset();
    ASSERT_EQ(pass.effects.size(), 1u);
    EXPECT_EQ(pass.effects[0].kind, ImageEffect::Kind::ColorTint);
    EXPECT_FLOAT_EQ(pass.effects[0].color.r, 0.2f);
    EXPECT_NEAR(pass.environment.sunDirection.y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(pass.environment.sunIntensity, 0.5f);
    EXPECT_TRUE(pass.environment.fog);
    EXPECT_FLOAT_EQ(pass.environment.fogDensity, 0.013f);
    // The view flips the left-handed world for OpenGL: a point ahead lands at negative eye z.
    glm::vec4 eye = pass.view.view * glm::vec4(0, 0, 5, 1);
    EXPECT_NEAR(eye.z, -5.0f, 1e-5f);
}

TEST_F(RenderSceneTest, SkinnedRendererSendsBoneMatrices) {
    GameObject* deer = engine_.CreateGameObject("Deer");
    deer->transform().SetPosition({0, 0, 10});
    GameObject* bone = engine_.CreateGameObject("Spine", &deer->transform());
    bone->transform().SetLocalPosition({0, 1, 0});
    auto mesh = MeshFactory::Box();
    // Every vertex hangs on joint 0 with full weight, so one bone moves the whole mesh.
    mesh->joints.assign(mesh->vertexCount(), glm::u16vec4(0));
    mesh->weights.assign(mesh->vertexCount(), glm::vec4(1, 0, 0, 0));
    // With an identity bind pose the bone matrix is simply the bone's world matrix: the deer at
    // (0, 0, 10) plus the local offset (0, 1, 0).
    mesh->bindPoses = {glm::mat4(1.0f)};
    auto* skin = deer->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    skin->bones = {&bone->transform()};
    skin->rootBone = &bone->transform();
    skin->SetMaterial(lit_);
    CameraPass pass = system_->BuildPass(*camera_);
    ASSERT_EQ(pass.items.size(), 1u);
    ASSERT_EQ(pass.items[0].bones.size(), 1u);
    // glm stores columns, so index 3 is the translation.
    EXPECT_NEAR(pass.items[0].bones[0][3].y, 1.0f, 1e-5f);
    EXPECT_NEAR(pass.items[0].bones[0][3].z, 10.0f, 1e-5f);
}

// What a quality level leaves out of a camera's pass: the far plane comes in to its draw
// distance, and small props beyond its distance for them are skipped. A big rock and an animal
// at the same distance are kept at every level.
TEST_F(RenderSceneTest, QualityLevelsDrawNearerAndLeaveOutFarSmallProps) {
    // Far enough for the hill at 800, so if the hill is missing, the quality level has left it out
    // and not the camera.
    camera_->farClipPlane = 1500.0f;
    Prop("Pebble near", {0, 0, 100});
    Prop("Pebble far", {0, 0, 200});
    // Same distance as the far pebble but six times its size, so only size can explain a different
    // result.
    Prop("Boulder far", {0, 0, 200})->transform().SetLocalScale({6, 6, 6});
    GameObject* deer = engine_.CreateGameObject("Deer");
    deer->transform().SetPosition({2, 0, 200});
    auto* skin = deer->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = MeshFactory::Box();
    skin->SetMaterial(std::make_shared<Material>(ShaderKind::Lit));  // a group of its own
    Prop("Hill beyond low's horizon", {0, 0, 800})->transform().SetLocalScale({80, 80, 80});
    struct Case {
        int level;
        std::vector<std::string> drawn;
    };
    for (const Case& c : {Case{0, {"Pebble near", "Boulder far", "Deer"}},
                          Case{2,
                               {"Pebble near", "Pebble far", "Boulder far", "Deer",
                                "Hill beyond low's horizon"}}}) {
        SCOPED_TRACE(c.level);
        QualitySettings::SetQualityLevel(c.level);
        CameraPass pass = system_->BuildPass(*camera_);
        // Instanced groups draw one item per copy: count copies by where they stand.
        std::vector<std::string> drawn;
        // Tells the copies apart by their matrix. The order of the tests matters: depth settles
        // the hill and the near pebble first, then x = 2 marks the deer, and only the two props at
        // z = 200 are left to be told apart by scale, 6 against 1.
        auto name = [](const glm::mat4& m) -> std::string {
            glm::vec3 p(m[3]);
            if (p.z > 700) return "Hill beyond low's horizon";
            if (p.z < 150) return "Pebble near";
            if (p.x > 1) return "Deer";
            return glm::length(glm::vec3(m[0])) > 2 ? "Boulder far" : "Pebble far";
        };
        for (const DrawItem& item : pass.items) {
            // An item without instances is one object. For a group, the copy's matrix is applied
            // before the item's own.
            if (item.instances.empty()) drawn.push_back(name(item.model));
            for (const glm::mat4& m : item.instances) drawn.push_back(name(item.model * m));
        }
        // Draw order is not part of this test, so both lists are sorted before they are compared.
        std::sort(drawn.begin(), drawn.end());
        std::vector<std::string> want = c.drawn;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(drawn, want);
        // The far plane where the level draws to (GL projection: m32 = -2fn / (f - n)).
        float a = pass.view.projection[2][2], b = pass.view.projection[3][2];
        // With a = -(f + n) / (f - n), a + 1 is -2n / (f - n), so dividing b by it leaves f. For n
        // = 1 and f = 100: (-200 / 99) / (-2 / 99) = 100. The tolerance is wide because a lies
        // close to -1 and the sum loses digits.
        EXPECT_NEAR(b / (a + 1.0f), QualitySettings::Level(c.level).drawDistance, 1.0f);
    }
    // The level belongs to the whole process, so it is left at 2 whatever case came last.
    QualitySettings::SetQualityLevel(2);
}

TEST_F(RenderSceneTest, ParticlesBurstFallAndDie) {
    GameObject* go = engine_.CreateGameObject("Puff");
    go->transform().SetPosition({0, 5, 10});
    auto* ps = go->AddComponent<ParticleSystem>();
    // The system starts playing when it is added, so it is stopped and emptied first; the burst
    // then begins with the settings below.
    ps->Stop();
    ps->Clear();
    // With no steady emission, the burst alone decides the count.
    ps->emissionRate = 0.0f;
    ps->burstCount = 12;
    ps->startSpeed = 0.0f;
    ps->startLifetime = 1.0f;
    ps->gravityModifier = 1.0f;
    ps->simulationSpace = SimulationSpace::World;
    ps->loop = false;
    ps->duration = 0.5f;
    ps->Play();
    // The burst comes out in Play itself, before any time has passed.
    EXPECT_EQ(ps->particleCount(), 12);
    ps->Simulate(0.5f);
    std::vector<BillboardParticle> out;
    ps->Billboards(out);
    ASSERT_EQ(out.size(), 12u);
    // Free fall from rest: v = g t in steps, about 2.45 m after half a second with one step.
    EXPECT_LT(out[0].position.y, 5.0f - 2.0f);
    EXPECT_NEAR(out[0].color.a, 0.5f, 1e-4f);  // halfway to the end colour's alpha 0
    EXPECT_EQ(out[0].stretch, glm::vec3(0.0f));
    ps->lengthScale = 0.1f;  // rain: streaks along the fall
    ps->Billboards(out);
    // The streak is velocity times lengthScale: about -4.9 m/s after half a second, times 0.1, is
    // -0.49.
    EXPECT_LT(out[0].stretch.y, -0.4f);
    // The pass holds one batch per system, not one entry per particle.
    EXPECT_EQ(system_->BuildPass(*camera_).particles.size(), 1u);
    // This brings the age to 1.1 seconds, past the lifetime of 1. The system does not loop and its
    // duration is over, so it stops playing once the last particle is gone.
    ps->Simulate(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(RenderSceneTest, ParticlesEmitAtTheirRateWhilePlaying) {
    GameObject* go = engine_.CreateGameObject("Snow");
    auto* ps = go->AddComponent<ParticleSystem>();  // plays on awake
    ps->emissionRate = 100.0f;
    // Much longer than the test runs, so no particle dies and the count equals the number emitted.
    ps->startLifetime = 10.0f;
    ps->shape = ParticleShape::Box;
    ps->shapeBox = {10, 0, 10};
    for (int i = 0; i < 60; ++i) engine_.Frame(1.0 / 60.0);
    // 60 frames of 1/60 second at 100 a second; the margin covers rounding at the frame steps.
    EXPECT_NEAR(ps->particleCount(), 100, 2);
    ps->Stop();
    for (int i = 0; i < 30; ++i) engine_.Frame(1.0 / 60.0);
    EXPECT_NEAR(ps->particleCount(), 100, 2);
    // Stop ends the emission only. The system counts as playing for as long as particles are still
    // alive.
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
}

TEST_F(RenderSceneTest, TrailFollowsItsObjectAndFades) {
    GameObject* bullet = engine_.CreateGameObject("Bullet");
    auto* trail = bullet->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->startWidth = 0.2f;
    trail->endWidth = 0.0f;
    // 20 frames last a third of a second, less than the trail's half second, so no point has
    // expired yet.
    for (int i = 1; i <= 20; ++i) {
        bullet->transform().SetPosition({0, 0, float(i)});
        engine_.Frame(1.0 / 60.0);
    }
    std::vector<TrailPoint> pts;
    trail->Points(pts);
    ASSERT_GE(pts.size(), 10u);
    // Points run from the oldest to the newest, so the head at the object comes last and has the
    // start width.
    EXPECT_NEAR(pts.back().position.z, 20.0f, 1e-5f);
    EXPECT_NEAR(pts.back().width, 0.2f, 1e-4f);
    EXPECT_LT(pts.front().width, pts.back().width);
    // After the trail's time without moving, only the head is left.
    for (int i = 0; i < 40; ++i) engine_.Frame(1.0 / 60.0);
    // 40 frames are two thirds of a second, longer than the trail's time.
    EXPECT_LE(trail->positionCount(), 1);
    // Switched off and on again it starts afresh at the object.
    trail->SetEnabled(false);
    // Moved while the trail is off: old points kept across the switch would draw a streak to the
    // new place.
    bullet->transform().SetPosition({0, 0, 100});
    trail->SetEnabled(true);
    trail->Points(pts);
    EXPECT_NEAR(pts.front().position.z, 100.0f, 1e-5f);
}

// ---- content ----

class RenderContentTest : public ::testing::Test {
  protected:
    // The folder name is the same for every test in a process, so cached materials from an earlier
    // test could be taken for the files written here. The cache is therefore cleared on the way in
    // as well as out.
    void SetUp() override {
        // One folder per process: CTest runs the cases of this suite side by side.
        root_ = std::filesystem::temp_directory_path() /
                ("longshot_render_content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "materials");
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(root_ / "materials" / "Grass.json")
            << R"({"shader": "Terrain", "color": "#80ff80", "_Layer0Tiling": 40,
                  "_Layer1Color": [0.5, 0.45, 0.4]})";
        std::ofstream(root_ / "materials" / "Broken.json") << R"({"shader": "Toon"})";
        RenderAssets::ClearCache();
    }
    void TearDown() override {
        RenderAssets::ClearCache();
        std::filesystem::remove_all(root_);
    }
    // Reads one field of a component as the content loader does; returns the error or "".
    std::string Read(Component& c, const char* field, const nlohmann::json& value) {
        // The context carries the file name that error messages quote and the folder that asset
        // paths are relative to.
        ReadContext ctx("test.json", root_);
        const FieldInfo* f = c.type().FindField(field);
        if (!f) return std::string("no field ") + field;
        try {
            // A reader reports bad content by throwing; turned into text here, an empty string
            // means success and both outcomes can be compared in one line.
            f->read(&c, value, ctx);
        } catch (const ContentError& e) {
            return e.what();
        }
        return {};
    }
    Engine engine_;
    std::filesystem::path root_;
};

TEST_F(RenderContentTest, RenderersReadMeshesAndMaterials) {
    GameObject* go = engine_.CreateGameObject("Ground");
    auto* r = go->AddComponent<MeshRenderer>();
    EXPECT_EQ(Read(*r, "mesh", "box"), "");
    ASSERT_NE(r->mesh, nullptr);
    EXPECT_EQ(r->mesh->triangleCount(), 12u);
    EXPECT_EQ(Read(*r, "material", "Grass"), "");
    ASSERT_NE(r->material(), nullptr);
    EXPECT_EQ(r->material()->shader, ShaderKind::Terrain);
    // The hex pair 80 is 128 of 255.
    EXPECT_NEAR(r->material()->color.r, 128 / 255.0f, 1e-5f);
    EXPECT_EQ(r->material()->GetFloat("_Layer0Tiling"), 40.0f);
    // A colour given as three numbers gets an alpha of 1.
    EXPECT_EQ(r->material()->GetColor("_Layer1Color"), glm::vec4(0.5f, 0.45f, 0.4f, 1.0f));
    // The same file is the same shared material; an inline one is the renderer's own.
    auto* other = engine_.CreateGameObject("Hill")->AddComponent<MeshRenderer>();
    // The short name "Grass" and the path materials/Grass.json must lead to the same object, so
    // the pointers are compared and not the contents.
    EXPECT_EQ(Read(*other, "materials",
                   nlohmann::json::array({"materials/Grass.json", {{"shader", "Unlit"}}})),
              "");
    ASSERT_EQ(other->materials.size(), 2u);
    EXPECT_EQ(other->materials[0], r->material());
    EXPECT_EQ(other->materials[1]->shader, ShaderKind::Unlit);
    // A generated terrain with hills.
    EXPECT_EQ(Read(*r, "mesh",
                   {{"terrain",
                     {{"size", {100, 50}},
                      {"resolution", 16},
                      {"height", 10},
                      {"noise", {{"seed", 3}}}}}}),
              "");
    // A single resolution applies to both axes, and 16 cells have 17 points along a side.
    EXPECT_EQ(r->mesh->vertexCount(), 17u * 17u);
    // The noise must really raise the ground, yet stay within the given height of 10.
    EXPECT_GT(r->mesh->bounds.size().y, 1.0f);
    EXPECT_LE(r->mesh->bounds.max.y, 10.0f);
}

TEST_F(RenderContentTest, BadContentFailsWithOneClearLine) {
    auto* r = engine_.CreateGameObject("X")->AddComponent<MeshRenderer>();
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* message;
    };
    const Case cases[] = {
        {"mesh", "teapot", "unknown mesh \"teapot\""},
        {"material", "Missing", "material file materials/Missing.json not found"},
        {"material", "Broken", "materials/Broken.json: /shader: unknown shader \"Toon\""},
        {"material", {{"color", "green"}}, "/color: not a colour"},
        {"material", {{"shine", 1}}, "/shine: unknown material key"},
        {"material", {{"texture", "textures/none.png"}}, "cannot read image"},
    };
    for (const Case& c : cases) {
        std::string error = Read(*r, c.field, c.value);
        // Only a part of the message is matched. It must also name the file being read, even when
        // the fault lies in a material file that this one refers to.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("test.json"), std::string::npos) << error;
    }
}

TEST_F(RenderContentTest, SceneSettingsWriteFogAndSkyWhenTheSceneWakes) {
    // A detached object is not awake yet, so its fields can be filled without touching the global
    // settings, as the check before Attach shows.
    GameObject* go = engine_.CreateDetached("Settings");
    auto* settings = go->AddComponent<SceneRenderSettings>();
    EXPECT_EQ(Read(*settings, "fog", true), "");
    EXPECT_EQ(Read(*settings, "fogDensity", 0.005), "");
    EXPECT_EQ(Read(*settings, "fogColor", "#3f2403"), "");
    EXPECT_EQ(Read(*settings, "skybox", {{"shader", "Sky"}}), "");
    EXPECT_FALSE(RenderSettings::fog);
    // Attaching wakes the component, and that is when it copies its values into RenderSettings.
    engine_.Attach(go, engine_.activeScene());
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.005f);
    // The hex pair 3f is 63 of 255.
    EXPECT_NEAR(RenderSettings::fogColor.r, 63 / 255.0f, 1e-5f);
    ASSERT_NE(RenderSettings::skybox, nullptr);
    EXPECT_EQ(RenderSettings::skybox->shader, ShaderKind::Sky);
    RenderSettings::Reset();
}

TEST_F(RenderContentTest, CullingMasksByLayerName) {
    LayerMask::SetName(8, "Animals");
    LayerMask::SetName(9, "Rifle");
    auto* cam = engine_.CreateGameObject("AnimalCamera")->AddComponent<Camera>();
    struct Case {
        nlohmann::json value;
        int mask;
    };
    // A list sets one bit per layer: 8 and 9 together are 3 << 8, or 768. "except" starts from all
    // bits and clears those named, "Everything" is -1 because that has every bit set, and a plain
    // number is taken as the mask itself.
    for (const Case& c : {Case{{"Animals"}, 1 << 8}, Case{{"Animals", "Rifle"}, 3 << 8},
                          Case{{{"except", {"Rifle"}}}, ~(1 << 9)}, Case{"Everything", -1},
                          Case{"Nothing", 0}, Case{256, 256}}) {
        EXPECT_EQ(Read(*cam, "cullingMask", c.value), "") << c.value;
        EXPECT_EQ(cam->cullingMask, c.mask) << c.value;
    }
    EXPECT_NE(Read(*cam, "cullingMask", {"Birds"}).find("unknown layer \"Birds\""),
              std::string::npos);
    // The mask is still 256 from the last case, so the failed read above left it alone, and the
    // clone takes it over.
    EXPECT_EQ(engine_.Instantiate(cam->gameObject())->GetComponent<Camera>()->cullingMask, 256);
}

TEST_F(RenderContentTest, CloningSharesAssetsAndCopiesSettings) {
    GameObject* go = engine_.CreateGameObject("Gun");
    auto* cam = go->AddComponent<Camera>();
    EXPECT_EQ(Read(*cam, "clearFlags", "Depth"), "");
    EXPECT_EQ(Read(*cam, "fieldOfView", 35), "");
    auto* ps = go->AddComponent<ParticleSystem>();
    EXPECT_EQ(Read(*ps, "material", {{"shader", "Particle"}, {"_Additive", 1}}), "");
    EXPECT_EQ(Read(*ps, "shape", "Sphere"), "");
    // Plain settings are copied to the clone, but assets are shared: the inline material belongs
    // to both particle systems afterwards, and a change to it shows in both.
    GameObject* copy = engine_.Instantiate(*go);
    auto* cc = copy->GetComponent<Camera>();
    auto* cps = copy->GetComponent<ParticleSystem>();
    EXPECT_EQ(cc->clearFlags, CameraClear::Depth);
    EXPECT_EQ(cc->fieldOfView, 35.0f);
    EXPECT_EQ(cps->shape, ParticleShape::Sphere);
    EXPECT_EQ(cps->material, ps->material);
    EXPECT_EQ(cps->material->GetFloat("_Additive"), 1.0f);
}

}  // namespace
}  // namespace engine
