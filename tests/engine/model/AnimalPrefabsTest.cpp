// Every animal of the content library: its prefab loads, builds its model and plays each clip;
// sampled poses move the joints, stay finite and keep the animal its real size.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/animation/Animation.hpp"
#include "engine/animation/AnimationSystem.hpp"
#include "engine/content/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/TypeInfo.hpp"
#include "engine/model/ModelImporter.hpp"
#include "engine/model/ModelInstance.hpp"
#include "engine/render/Renderer.hpp"

namespace {

using namespace engine;

std::filesystem::path ContentRoot() {
    return std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content";
}

// Read directly: the lists are needed while tests are registered, before any set-up.
std::vector<std::string> ListOf(const char* key) {
    std::ifstream in(ContentRoot() / "environments.json");
    std::vector<std::string> out;
    if (!in) return out;
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (const auto& n : doc[key]) out.push_back(n);
    return out;
}

// Size the skinned mesh takes in the world with every bone where the pose puts it.
Bounds PosedBounds(const SkinnedMeshRenderer& r) {
    std::vector<glm::mat4> bones;
    r.BoneMatrices(bones);
    const Mesh& m = *r.sharedMesh;
    Bounds b{glm::vec3(1e9f), glm::vec3(-1e9f)};
    for (size_t i = 0; i < m.positions.size(); ++i) {
        glm::vec4 p(0.f);
        for (int k = 0; k < 4; ++k)
            p += m.weights[i][k] * (bones[m.joints[i][k]] * glm::vec4(m.positions[i], 1.f));
        b.Encapsulate(glm::vec3(p));
    }
    return b;
}

// The game adds its own components to these prefabs (damage, hit zones); this program links
// only the engine, so the prefab is built without the component types it does not know.
void DropUnknownComponents(nlohmann::json& entry) {
    if (auto it = entry.find("components"); it != entry.end() && it->is_array()) {
        nlohmann::json kept = nlohmann::json::array();
        for (auto& c : *it)
            if (c.contains("type") && c["type"].is_string() &&
                TypeRegistry::Get().Find(c["type"].get<std::string>()))
                kept.push_back(c);
        *it = kept;
    }
    if (auto it = entry.find("children"); it != entry.end() && it->is_array())
        for (auto& child : *it) DropUnknownComponents(child);
}

GameObject* BuildPrefab(Engine& engine, const std::string& name) {
    nlohmann::json entry = Content::PrefabJson(name);
    DropUnknownComponents(entry);
    ObjectBuilder builder("prefabs/" + name + ".json", Content::Root());
    auto roots = builder.Build(nlohmann::json::array({entry}));
    engine.AttachRoots(roots, engine.activeScene());
    return roots.front();
}

class AnimalPrefabsTest : public ::testing::TestWithParam<std::string> {
  protected:
    AnimalPrefabsTest() {
        Content::SetRoot(ContentRoot());
        InstallAnimation(engine_);
        InstallModel(engine_);
    }
    ~AnimalPrefabsTest() override {
        Content::ClearPrefabCache();
        ModelImporter::ClearCache();
    }
    Engine engine_;
};

// Real sizes (metres): length nose to tail along +Z, and height, each within a range.
struct Size {
    float minLength, maxLength, minHeight, maxHeight;
};
const std::map<std::string, Size> kSizes = {
    {"Stag", {1.6f, 2.3f, 1.2f, 2.4f}},       {"Deer", {1.4f, 2.0f, 1.1f, 1.9f}},
    {"Bear", {1.8f, 2.6f, 1.0f, 1.7f}},       {"Wolf", {1.3f, 1.9f, 0.7f, 1.2f}},
    {"Boar", {1.2f, 1.8f, 0.6f, 1.1f}},       {"Pig", {1.1f, 1.7f, 0.6f, 1.1f}},
    {"Lion", {2.3f, 3.2f, 1.0f, 1.6f}},       {"Zebra", {2.0f, 2.8f, 1.4f, 2.1f}},
    {"Elephant", {3.5f, 4.6f, 2.8f, 3.6f}},   {"Hippo", {2.9f, 3.9f, 1.3f, 2.1f}},
    {"Rhinoceros", {2.9f, 3.9f, 1.3f, 2.0f}}, {"Fox", {0.8f, 1.3f, 0.4f, 0.8f}},
};

TEST_P(AnimalPrefabsTest, LoadsAndSamplesEveryClip) {
    const std::string name = GetParam();
    GameObject* animal = BuildPrefab(engine_, name);

    auto* anim = animal->GetComponent<Animation>();
    auto* model = animal->GetComponent<ModelInstance>();
    ASSERT_TRUE(anim && model && model->model);
    auto* skin = animal->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_TRUE(skin && skin->sharedMesh);
    EXPECT_EQ(skin->sharedMesh->Validate(), "");
    ASSERT_EQ(skin->bones.size(), skin->sharedMesh->bindPoses.size());
    for (const auto& b : skin->bones) ASSERT_TRUE(b.get());
    ASSERT_FALSE(skin->materials.empty());
    ASSERT_TRUE(skin->materials[0]->mainTexture);
    EXPECT_GE(skin->materials[0]->mainTexture->width(), 128);

    // At rest (the bind pose, before the first frame plays a clip): true to life, standing on
    // the ground, facing +Z (the head ahead of the body).
    Bounds rest = PosedBounds(*skin);
    const Size size = kSizes.at(name);
    EXPECT_GE(rest.size().z, size.minLength);
    EXPECT_LE(rest.size().z, size.maxLength);
    EXPECT_GE(rest.size().y, size.minHeight);
    EXPECT_LE(rest.size().y, size.maxHeight);
    EXPECT_NEAR(rest.min.y, 0.f, 0.1f);
    engine_.RunFrames(1, 1.0 / 60);
    // The hit-zone children: Body stays on the root, Head rides the head joint (from the
    // first frame on), ahead of the body.
    Transform* body = animal->transform().Find("Body");
    ASSERT_TRUE(body);
    Transform* head = nullptr;
    for (auto* t : animal->GetComponentsInChildren<Transform>(true))
        if (t->gameObject().name == "Head" && t != &animal->transform()) head = t;
    ASSERT_TRUE(head);
    EXPECT_NE(head->parent(), &animal->transform()) << "Head is not on a joint";

    EXPECT_GT(head->position().z, body->position().z);

    const std::vector<std::string> wanted = {"Idle", "Walk", "Run", "Death", "Attack"};
    EXPECT_TRUE(anim->IsPlaying("Idle")) << "Idle plays first";
    for (const std::string& clip : wanted) {
        SCOPED_TRACE(clip);
        ASSERT_TRUE(anim->GetClip(clip));
        ASSERT_TRUE(anim->Play(clip));
        AnimationState* s = (*anim)[clip];
        ASSERT_GT(s->length(), 0.2f);
        float moved = 0.f;
        std::vector<glm::vec3> first;
        for (int k = 0; k <= 4; ++k) {
            s->time = s->length() * float(k) / 4.f * 0.999f;
            anim->Sample();
            Bounds b = PosedBounds(*skin);
            ASSERT_TRUE(std::isfinite(b.min.x) && std::isfinite(b.max.y));
            // Poses stay the animal's size: no joint flies off.
            EXPECT_LT(glm::length(b.size()), 2.5f * glm::length(rest.size()));
            std::vector<glm::vec3> joints;
            for (const auto& j : skin->bones) joints.push_back(j->position());
            if (first.empty()) first = joints;
            for (size_t j = 0; j < joints.size(); ++j)
                moved = std::max(moved, glm::length(joints[j] - first[j]));
        }
        EXPECT_GT(moved, 0.01f) << "the clip moves nothing";
        if (clip == "Death") {
            s->time = s->length();
            anim->Sample();
            EXPECT_LT(head->position().y, rest.max.y * 0.75f) << "a dead animal lies down";
        }
    }
    engine_.RunFrames(3, 1.0 / 60);  // the player advancing by itself stays clean too
}

INSTANTIATE_TEST_SUITE_P(Species, AnimalPrefabsTest, ::testing::ValuesIn(ListOf("animals")),
                         [](const auto& info) { return info.param; });

// The renderer keeps its bone matrices while the animal holds still and recomputes them the
// moment a joint or the animal itself moves, or a joint is lost.
TEST(AnimalPoseMatrices, FollowEveryMoveOfTheStag) {
    Content::SetRoot(ContentRoot());
    Engine engine;
    InstallAnimation(engine);
    InstallModel(engine);
    GameObject* stag = BuildPrefab(engine, "Stag");
    engine.RunFrames(1, 1.0 / 60);
    auto* skin = stag->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_TRUE(skin && skin->bones.size() > 2);
    auto copy = [&] {
        const auto pose = skin->PoseMatrices();
        return std::vector<glm::mat4>(pose.begin(), pose.end());
    };
    auto fresh = [&] {
        std::vector<glm::mat4> out;
        for (size_t i = 0; i < skin->bones.size(); ++i) {
            const Transform* bone = skin->bones[i].get();
            out.push_back((bone ? bone : &skin->transform())->localToWorldMatrix() *
                          skin->sharedMesh->bindPoses[i]);
        }
        return out;
    };
    const std::vector<glm::mat4> still = copy();
    EXPECT_EQ(copy(), still);
    EXPECT_EQ(still, fresh());

    stag->transform().SetPosition(Vector3(3, 0, 7));
    EXPECT_NE(copy(), still) << "the animal moved";
    EXPECT_EQ(copy(), fresh());

    auto* anim = stag->GetComponent<Animation>();
    ASSERT_TRUE(anim->Play("Run"));
    (*anim)["Run"]->time = 0.3f;
    anim->Sample();
    EXPECT_EQ(copy(), fresh()) << "the joints moved";

    engine.DestroyImmediate(&skin->bones[2]->gameObject());
    EXPECT_EQ(copy(), fresh()) << "a joint was lost";
    Content::ClearPrefabCache();
    ModelImporter::ClearCache();
}

class ZombiePrefabsTest : public AnimalPrefabsTest {};

TEST_P(ZombiePrefabsTest, RetintedWithGlowingEyesOnTheHead) {
    GameObject* zombie = BuildPrefab(engine_, GetParam());
    engine_.RunFrames(1, 1.0 / 60);
    auto* skin = zombie->GetComponentInChildren<SkinnedMeshRenderer>();
    auto* model = zombie->GetComponent<ModelInstance>();
    ASSERT_TRUE(skin && model);
    ASSERT_TRUE(model->texture);
    EXPECT_EQ(skin->materials[0]->mainTexture, model->texture);
    for (const char* side : {"L", "R"}) {
        Transform* glow = nullptr;
        for (auto* t : zombie->GetComponentsInChildren<Transform>(true))
            if (t->gameObject().name == std::string("Eye Glow ") + side) glow = t;
        ASSERT_TRUE(glow) << side;
        EXPECT_EQ(glow->parent()->gameObject().name, std::string("Eye") + side);
        auto* r = glow->gameObject().GetComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->material());
        EXPECT_EQ(r->material()->shader, ShaderKind::Emissive);
    }
    Transform* l = zombie->transform().Find("Eye Glow L");
    EXPECT_FALSE(l) << "the eyes moved onto the head";
    // Left is left: facing +Z in a left-handed world, the left eye lies at smaller x.
    auto eye = [&](const char* n) {
        for (auto* t : zombie->GetComponentsInChildren<Transform>(true))
            if (t->gameObject().name == n) return t->position();
        return glm::vec3(0.f);
    };
    EXPECT_LT(eye("EyeL").x, eye("EyeR").x);
}

INSTANTIATE_TEST_SUITE_P(Zombies, ZombiePrefabsTest, ::testing::ValuesIn(ListOf("zombies")),
                         [](const auto& info) { return info.param; });

TEST(PropPrefabs, EveryEnvironmentDressingBuildsItsMeshes) {
    Content::SetRoot(ContentRoot());
    Engine engine;
    InstallModel(engine);
    const auto envs = Content::ReadJson("environments.json")["environments"];
    ASSERT_EQ(envs.size(), 3u);
    const char* order[] = {"Snow", "Forest", "Desert"};
    for (size_t i = 0; i < envs.size(); ++i) {
        EXPECT_EQ(envs[i]["name"], order[i]);
        for (const auto& p : envs[i]["props"]) {
            SCOPED_TRACE(p.get<std::string>());
            GameObject* prop = BuildPrefab(engine, p);
            engine.RunFrames(1, 1.0 / 60);
            auto* r = prop->GetComponentInChildren<MeshRenderer>();
            ASSERT_TRUE(r && r->drawnMesh());
            EXPECT_GT(r->drawnMesh()->triangleCount(), 4u);
            ASSERT_TRUE(r->material() && r->material()->mainTexture);
        }
    }
    Content::ClearPrefabCache();
    ModelImporter::ClearCache();
}

}  // namespace
