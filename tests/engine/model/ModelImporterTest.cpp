// A small skinned model written by the test: "Rig" (a root) with the joints "Hip" and its child
// "Tail", and "Body", a one-triangle mesh skinned to both joints. One clip, "Wag", turns the tail.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/animation/Animation.hpp"
#include "engine/animation/AnimationClipLibrary.hpp"
#include "engine/animation/AnimationSystem.hpp"
#include "engine/content/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/model/BoneAttachment.hpp"
#include "engine/model/ModelImporter.hpp"
#include "engine/model/ModelInstance.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/Renderer.hpp"

namespace {

using namespace engine;
using nlohmann::json;

constexpr float kEps = 1e-4f;

// glTF's +90 degrees about +Y (right-handed): turns +Z towards +X.
const float kS = std::sqrt(0.5f);

class Bin {
  public:
    // Appends floats (4-aligned) and returns a buffer view index.
    int Add(const std::vector<float>& v) { return AddBytes(v.data(), v.size() * 4); }
    int Add(const std::vector<std::uint16_t>& v) { return AddBytes(v.data(), v.size() * 2); }
    int Add(const std::vector<std::uint8_t>& v) { return AddBytes(v.data(), v.size()); }
    json views = json::array();
    std::string bytes;

  private:
    int AddBytes(const void* p, size_t n) {
        while (bytes.size() % 4) bytes.push_back('\0');
        views.push_back({{"buffer", 0}, {"byteOffset", bytes.size()}, {"byteLength", n}});
        bytes.append(static_cast<const char*>(p), n);
        return int(views.size()) - 1;
    }
};

json Accessor(int view, int componentType, int count, const char* type) {
    return {
        {"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
}

// Writes rig.gltf + rig.bin into `dir`; `edit` may break the document for error tests.
void WriteRig(const std::filesystem::path& dir, const std::function<void(json&)>& edit = {}) {
    Bin bin;
    json acc = json::array();
    // A triangle facing +Z in glTF (counter-clockwise seen from +Z).
    acc.push_back(
        Accessor(bin.Add(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}), 5126, 3, "VEC3"));
    acc[0]["min"] = {0, 0, 0};
    acc[0]["max"] = {1, 1, 0};
    acc.push_back(
        Accessor(bin.Add(std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1}), 5126, 3, "VEC3"));
    acc.push_back(Accessor(bin.Add(std::vector<float>{0, 0, 1, 0, 0, 0.25f}), 5126, 3, "VEC2"));
    acc.push_back(Accessor(bin.Add(std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}),
                           5121, 3, "VEC4"));
    // Third vertex: weights 2 and 2 (unnormalised) must come out as 0.5 and 0.5.
    acc.push_back(
        Accessor(bin.Add(std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 2, 2, 0, 0}), 5126, 3, "VEC4"));
    acc.push_back(Accessor(bin.Add(std::vector<std::uint16_t>{0, 1, 2, 0}), 5123, 3, "SCALAR"));
    // Inverse bind matrices of the rest pose with the rig at the origin (glTF's frame).
    std::vector<float> ibm;
    const glm::mat4 hip = glm::translate(glm::mat4(1.f), glm::vec3(0, 1, 0));
    const glm::mat4 tail = hip * glm::translate(glm::mat4(1.f), glm::vec3(0, 0, 1)) *
                           glm::mat4_cast(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    for (const glm::mat4& m : {glm::inverse(hip), glm::inverse(tail)})
        ibm.insert(ibm.end(), &m[0][0], &m[0][0] + 16);
    acc.push_back(Accessor(bin.Add(ibm), 5126, 2, "MAT4"));
    acc.push_back(Accessor(bin.Add(std::vector<float>{0, 1}), 5126, 2, "SCALAR"));
    acc[7]["min"] = {0};
    acc[7]["max"] = {1};
    acc.push_back(Accessor(bin.Add(std::vector<float>{0, 0, 0, 1, 0, kS, 0, kS}), 5126, 2, "VEC4"));
    acc.push_back(Accessor(bin.Add(std::vector<float>{0, 0, 1, 2, 0, 1}), 5126, 2, "VEC3"));
    json doc = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0, 3}}}}},
        {"nodes",
         {{{"name", "Rig"}, {"translation", {1, 2, 3}}, {"children", {1}}},
          {{"name", "Hip"}, {"translation", {0, 1, 0}}, {"children", {2}}},
          {{"name", "Tail"}, {"translation", {0, 0, 1}}, {"rotation", {0, kS, 0, kS}}},
          {{"name", "Body"}, {"mesh", 0}, {"skin", 0}}}},
        {"meshes",
         {{{"name", "Body"},
           {"primitives",
            {{{"attributes",
               {{"POSITION", 0},
                {"NORMAL", 1},
                {"TEXCOORD_0", 2},
                {"JOINTS_0", 3},
                {"WEIGHTS_0", 4}}},
              {"indices", 5},
              {"material", 0}}}}}}},
        {"materials",
         {{{"name", "Fur"},
           {"alphaMode", "MASK"},
           {"alphaCutoff", 0.3},
           {"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.25, 1, 1}}}}}}},
        {"skins",
         {{{"name", "Skeleton"}, {"joints", {1, 2}}, {"skeleton", 1}, {"inverseBindMatrices", 6}}}},
        {"animations",
         {{{"name", "Wag"},
           {"extras", {{"wrapMode", "Loop"}}},
           {"samplers",
            {{{"input", 7}, {"output", 8}, {"interpolation", "LINEAR"}},
             {{"input", 7}, {"output", 9}, {"interpolation", "STEP"}}}},
           {"channels",
            {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}},
             {{"sampler", 1}, {"target", {{"node", 2}, {"path", "translation"}}}}}}}}},
        {"accessors", acc},
        {"bufferViews", bin.views},
        {"buffers", {{{"uri", "rig.bin"}, {"byteLength", bin.bytes.size()}}}}};
    if (edit) edit(doc);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "rig.gltf") << doc.dump(1);
    std::ofstream(dir / "rig.bin", std::ios::binary) << bin.bytes;
}

class ModelImporterTest : public ::testing::Test {
  protected:
    ModelImporterTest() {
        dir_ = std::filesystem::temp_directory_path() /
               ("longshot_model_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        WriteRig(dir_);
        InstallAnimation(engine_);
        InstallModel(engine_);
    }
    ~ModelImporterTest() override {
        ModelImporter::ClearCache();
        AnimationClipLibrary::Shared().Clear();
        std::filesystem::remove_all(dir_);
    }
    ModelPtr Rig() {
        std::string error;
        ModelPtr m = ModelImporter::Load("rig.gltf", dir_, &error);
        EXPECT_TRUE(m) << error;
        return m;
    }
    std::filesystem::path dir_;
    Engine engine_;
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

TEST_F(ModelImporterTest, NodesBecomeObjectsWithNamesAndMirroredPoses) {
    ModelPtr model = Rig();
    ASSERT_TRUE(model);
    GameObject* deer = engine_.CreateGameObject("Deer");
    ModelImporter::Build(*model, *deer);
    ASSERT_EQ(deer->transform().children().size(), 2u);
    Transform* rig = deer->transform().Find("Rig");
    Transform* tail = deer->transform().Find("Rig/Hip/Tail");
    ASSERT_TRUE(rig && tail && deer->transform().Find("Body"));
    ExpectNear(rig->localPosition(), {-1, 2, 3});  // glTF +X is the model's left: ours -X
    ExpectNear(tail->position(), {-1, 3, 4});
    // glTF's turn carries the model's front (+Z) to its left (+X there); ours must carry it to
    // the left as well, which is -X here.
    ExpectNear(tail->forward(), {-1, 0, 0});
    EXPECT_EQ(model->nodes[2].path, "Rig/Hip/Tail");

    // Made objects take the layer of the object the model is built on; one that content made
    // already keeps its own.
    GameObject* rifle = engine_.CreateGameObject("Rifle");
    rifle->layer = 9;
    engine_.CreateGameObject("Body", &rifle->transform())->layer = 4;
    ModelImporter::Build(*model, *rifle);
    EXPECT_EQ(int(rifle->transform().Find("Rig/Hip/Tail")->gameObject().layer), 9);
    EXPECT_EQ(int(rifle->transform().Find("Body")->gameObject().layer), 4);
    EXPECT_EQ(int(tail->gameObject().layer), 0);

    // Building again (or on a copy) reuses the children instead of adding more.
    ModelImporter::Build(*model, *deer);
    EXPECT_EQ(deer->transform().children().size(), 2u);
    EXPECT_EQ(deer->transform().Find("Rig/Hip")->children().size(), 1u);
    EXPECT_EQ(
        deer->transform().Find("Body")->gameObject().GetComponents<SkinnedMeshRenderer>().size(),
        1u);
}

TEST_F(ModelImporterTest, SiblingsSharingANameStaySeparateAndStrayNodesStayOut) {
    WriteRig(dir_, [](json& d) {
        // Two "Antler" children of Hip; and "Stray", in no scene, which the clip also moves.
        d["nodes"].push_back({{"name", "Antler"}, {"translation", {1, 0, 0}}});
        d["nodes"].push_back({{"name", "Antler"}, {"translation", {-1, 0, 0}}});
        d["nodes"].push_back({{"name", "Stray"}});
        d["nodes"][1]["children"] = {2, 4, 5};
        d["animations"][0]["channels"].push_back(
            {{"sampler", 1}, {"target", {{"node", 6}, {"path", "translation"}}}});
    });
    ModelPtr model = Rig();
    ASSERT_TRUE(model);
    GameObject* stag = engine_.CreateGameObject("Stag");
    ModelImporter::Build(*model, *stag);
    ModelImporter::Build(*model, *stag);
    Transform* hip = stag->transform().Find("Rig/Hip");
    ASSERT_EQ(hip->children().size(), 3u);
    ExpectNear(hip->children()[1]->localPosition(), {-1, 0, 0});
    ExpectNear(hip->children()[2]->localPosition(), {1, 0, 0});
    for (const auto& curve : model->FindClip("Wag")->curves) EXPECT_FALSE(curve.path.empty());
}

TEST_F(ModelImporterTest, SkinnedMeshKeepsWeightsBindPosesAndFacing) {
    ModelPtr model = Rig();
    ASSERT_TRUE(model);
    GameObject* root = engine_.CreateGameObject("Root");
    ModelImporter::Build(*model, *root);
    auto* r = root->transform().Find("Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(r && r->sharedMesh);
    const Mesh& m = *r->sharedMesh;
    ASSERT_TRUE(m.skinned());
    ASSERT_EQ(r->bones.size(), 2u);
    EXPECT_EQ(r->bones[0].get(), root->transform().Find("Rig/Hip"));
    EXPECT_EQ(r->bones[1].get(), root->transform().Find("Rig/Hip/Tail"));
    EXPECT_EQ(r->rootBone.get(), root->transform().Find("Rig/Hip"));
    EXPECT_EQ(m.joints[1], glm::u16vec4(1, 0, 0, 0));
    EXPECT_NEAR(m.weights[2].x, 0.5f, kEps);
    EXPECT_NEAR(m.weights[2].y, 0.5f, kEps);
    ExpectNear(m.positions[1], {-1, 0, 0});
    EXPECT_NEAR(m.uvs[2].y, 0.75f, kEps);  // glTF V runs down, ours up
    // Still seen from +Z as its front: the triangle's winding agrees with its normal.
    glm::vec3 n = glm::cross(m.positions[m.indices[1]] - m.positions[m.indices[0]],
                             m.positions[m.indices[2]] - m.positions[m.indices[0]]);
    EXPECT_GT(glm::dot(n, m.normals[0]), 0.f);
    ExpectNear(m.normals[0], {0, 0, 1});
    // The bind pose undoes the rest pose: every bone matrix of the unmoved rig is the rig's
    // own placement, so the rest mesh lands where the file put it.
    std::vector<glm::mat4> bones;
    r->BoneMatrices(bones);
    ASSERT_EQ(bones.size(), 2u);
    for (const auto& b : bones) ExpectNear(glm::vec3(b * glm::vec4(0, 0, 0, 1)), {-1, 2, 3});
    ASSERT_EQ(r->materials.size(), 1u);
    EXPECT_EQ(r->materials[0]->name, "Fur");
    EXPECT_NEAR(r->materials[0]->GetFloat("_Cutoff"), 0.3f, kEps);
    EXPECT_NEAR(r->materials[0]->color.y, 0.25f, kEps);
}

TEST_F(ModelImporterTest, ClipsSampleOnChildPaths) {
    ModelPtr model = Rig();
    ASSERT_TRUE(model);
    AnimationClipPtr wag = model->FindClip("Wag");
    ASSERT_TRUE(wag);
    EXPECT_EQ(wag->wrapMode, WrapMode::Loop);
    EXPECT_NEAR(wag->length, 1.f, kEps);

    GameObject* fox = engine_.CreateGameObject("Fox");
    auto* anim = fox->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->cullingType = AnimationCullingType::AlwaysAnimate;
    auto* inst = fox->AddComponent<ModelInstance>();
    inst->model = model;
    inst->Build();
    ASSERT_TRUE(anim->GetClip("Wag"));
    ASSERT_TRUE(anim->Play("Wag"));
    (*anim)["Wag"]->time = 0.5f;
    anim->Sample();
    Transform* tail = fox->transform().Find("Rig/Hip/Tail");
    // Halfway through a quarter turn to the model's left.
    glm::vec3 f = tail->localRotation() * glm::vec3(0, 0, 1);
    ExpectNear(f, {-std::sin(glm::radians(45.f)), 0, std::cos(glm::radians(45.f))});
    ExpectNear(tail->localPosition(), {0, 0, 1});       // a STEP key holds until the next one
    (*anim)["Wag"]->wrapMode = WrapMode::ClampForever;  // a looping clip's end is its start
    (*anim)["Wag"]->time = 1.f;
    anim->Sample();
    ExpectNear(tail->localPosition(), {-2, 0, 1});
}

TEST_F(ModelImporterTest, ContentNamesModelsClipsAndMeshes) {
    ModelPtr model = Rig();
    std::string error;
    EXPECT_EQ(ModelImporter::Load("./rig.gltf", dir_, &error), model);  // cached by full path
    AnimationClipPtr clip = AnimationClipLibrary::Shared().TryGet("rig.gltf#Wag", dir_, &error);
    EXPECT_EQ(clip, model->FindClip("Wag")) << error;
    EXPECT_FALSE(AnimationClipLibrary::Shared().TryGet("rig.gltf#Gallop", dir_, &error));
    EXPECT_NE(error.find("no clip \"Gallop\""), std::string::npos) << error;
    auto mesh = RenderAssets::Mesh(json("rig.gltf"), dir_, &error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->vertexCount(), 3u);

    // A prefab-like object: the model and the bone attachment build when it wakes.
    json objects = json::parse(R"([{"name": "Wolf", "components": [
        {"type": "Animation", "cullingType": "AlwaysAnimate"},
        {"type": "ModelInstance", "model": "rig.gltf", "tint": [0.5, 1, 1, 1]}],
      "children": [{"name": "Glow", "transform": {"position": [0, 0, 0.1]},
                    "components": [{"type": "BoneAttachment", "bone": "Tail"}]}]}])");
    ObjectBuilder builder("wolf.json", dir_);
    auto roots = builder.Build(objects);
    ASSERT_EQ(roots.size(), 1u);
    engine_.AttachRoots(roots, engine_.activeScene());
    engine_.RunFrames(2, 1.0 / 60);
    GameObject* wolf = roots[0];
    Transform* glow = wolf->transform().Find("Rig/Hip/Tail/Glow");
    ASSERT_TRUE(glow);
    ExpectNear(glow->localPosition(), {0, 0, 0.1f});
    auto* r = wolf->transform().Find("Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->materials[0]->color.x, 0.25f, kEps);               // tinted copy
    EXPECT_NEAR(model->meshes[0].materials[0]->color.x, 0.5f, kEps);  // the model's own untouched
    auto* anim = wolf->GetComponent<Animation>();
    EXPECT_TRUE(anim->IsPlaying("Wag"));  // the model's first clip plays by default

    // A copy of the live wolf keeps one tree.
    GameObject* copy = engine_.Instantiate(*wolf);
    engine_.RunFrames(1, 1.0 / 60);
    EXPECT_EQ(copy->transform().children().size(), 2u);
    EXPECT_TRUE(copy->transform().Find("Rig/Hip/Tail/Glow"));
}

// A deflate stream that inflates to about `bytes` from a few hundred kilobytes: one literal,
// then matches of 258 bytes at distance 1, in a block of fixed codes.
std::string Bomb(size_t bytes) {
    std::string out;
    unsigned bit = 0, acc = 0;
    auto put = [&](unsigned value, int count) {  // count bits of value, lowest first
        for (int i = 0; i < count; ++i) {
            acc |= ((value >> i) & 1u) << bit;
            if (++bit == 8) out += char(acc), bit = 0, acc = 0;
        }
    };
    auto code = [&](unsigned value, int count) {  // a Huffman code, highest bit first
        for (int i = count - 1; i >= 0; --i) put((value >> i) & 1u, 1);
    };
    put(1, 1);            // the last block
    put(1, 2);            // of fixed codes
    code(0x30 + 'x', 8);  // the literal 'x'
    for (size_t n = 1; n < bytes; n += 258) {
        code(0xc5, 8);  // length 258
        code(0, 5);     // distance 1
    }
    code(0, 7);  // end of block
    put(0, 7);
    return out;
}

// PNG bytes of a w x h grey picture whose image data is `data` in stored (uncompressed)
// deflate blocks, or `deflate` as it is.
std::string Png(std::uint32_t w, std::uint32_t h, const std::string& data,
                const std::string& deflate = {}) {
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    auto chunk = [&](const char* type, const std::string& body) {
        return be32(std::uint32_t(body.size())) + type + body + be32(0);  // CRCs go unchecked
    };
    std::string z = "\x78\x01" + deflate;
    for (size_t at = 0; deflate.empty() && (at < data.size() || at == 0); at += 65535) {
        const size_t n = std::min<size_t>(65535, data.size() - at);
        z += char(at + n >= data.size() ? 1 : 0);
        z += {char(n), char(n >> 8), char(~n), char(~n >> 8)};
        z += data.substr(at, n);
        if (data.empty()) break;
    }
    z += be32(1);
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", be32(w) + be32(h) + std::string{8, 0, 0, 0, 0}) + chunk("IDAT", z) +
           chunk("IEND", "");
}

// Pictures the decoder must never be given: each is left out with one warning, and the model
// still loads without it.
TEST_F(ModelImporterTest, HostilePicturesAreLeftOut) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"a good picture", Png(1, 1, std::string("\0\x80", 2)), nullptr},
        {"a 1x1 picture whose data inflates to 200 MB", Png(1, 1, {}, Bomb(size_t(200) << 20)),
         "decoding it would take more than 96 MB"},
        {"a picture of 5000 pixels a side", Png(5000, 1, std::string(5001, 0)),
         "5000x1, beyond 2048 pixels a side"},
        {"a GIF", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", "not a PNG or JPEG picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModelImporter::ClearCache();
        std::ofstream(dir_ / "skin.png", std::ios::binary) << c.bytes;
        WriteRig(dir_, [](json& d) {
            d["images"] = {{{"uri", "skin.png"}}};
            d["textures"] = {{{"source", 0}}};
            d["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
        });
        LogCapture log;
        ModelPtr model = Rig();
        ASSERT_TRUE(model);
        const auto& material = model->meshes.at(0).materials.at(0);
        EXPECT_EQ(material->mainTexture != nullptr, c.warning == nullptr);
        if (c.warning) {
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(log.contains(c.warning)) << log.lines().front();
        }
    }
}

TEST_F(ModelImporterTest, BrokenFilesFailWithAReason) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"index past the vertices",
         [](json& d) {
             // The weights' bytes read as indices: 0, 0, 128.
             d["accessors"][5] = Accessor(4, 5121, 3, "SCALAR");
         },
         "index out of range"},
        {"joint the skin lacks", [](json& d) { d["skins"][0]["joints"] = {1}; }, "bind matrices"},
        {"child that is its own parent", [](json& d) { d["nodes"][1]["children"] = {1}; },
         "bad child"},
        {"not JSON", [](json& d) { d = "glTF?"; }, ""},
        // Hostile files: each of these once read past a buffer or took all memory.
        {"picture whose view runs past its buffer",
         [](json& d) {
             d["bufferViews"].push_back(
                 {{"buffer", 0}, {"byteOffset", 8}, {"byteLength", 1 << 20}});
             d["images"] = {
                 {{"bufferView", d["bufferViews"].size() - 1}, {"mimeType", "image/png"}}};
         },
         "image[0] runs past its buffer"},
        {"buffer view index out of range", [](json& d) { d["accessors"][1]["bufferView"] = 99; },
         "accessor 1 has a bad buffer view"},
        {"accessor of 2^40 elements",
         [](json& d) { d["accessors"][0]["count"] = std::uint64_t(1) << 40; },
         "accessor 0 has too many elements"},
        {"accessors that would take all memory together",
         [](json& d) {
             d["accessors"][0] = Accessor(-1, 5126, 1 << 20, "VEC3");
             d["accessors"][1] = Accessor(-1, 5126, 1 << 20, "VEC3");
         },
         "more data than a model may hold"},
        {"view past its buffer", [](json& d) { d["bufferViews"][0]["byteLength"] = 1 << 30; },
         "runs past its buffer"},
        {"accessor offset past its view",
         [](json& d) { d["accessors"][0]["byteOffset"] = std::uint64_t(1) << 40; },
         "accessor 0 reads past its buffer view"},
        {"stride shorter than an element", [](json& d) { d["bufferViews"][0]["byteStride"] = 4; },
         "stride"},
        {"buffer named through \"..\"",
         [this](json& d) {
             d["buffers"][0]["uri"] = "../" + dir_.filename().string() + "/rig.bin";
         },
         "outside the model's folder"},
        {"skeleton out of range", [](json& d) { d["skins"][0]["skeleton"] = 99; }, "bad skeleton"},
        {"colours index out of range",
         [](json& d) { d["meshes"][0]["primitives"][0]["attributes"]["COLOR_0"] = 99; },
         "bad colours"},
        {"nodes nested 200 deep",
         [](json& d) {
             for (int i = 0; i < 200; ++i) {
                 d["nodes"].back()["children"] = {d["nodes"].size()};
                 d["nodes"].push_back({{"name", "Deeper"}});
             }
         },
         "nodes nested deeper than 128 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModelImporter::ClearCache();
        WriteRig(dir_, c.edit);
        std::string error;
        EXPECT_FALSE(ModelImporter::Load("rig.gltf", dir_, &error));
        EXPECT_NE(error.find("rig.gltf"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // Written by hand: the JSON library's own writer would recurse that deep.
    ModelImporter::ClearCache();
    std::ofstream(dir_ / "deep.gltf")
        << R"({"asset": {"version": "2.0"}, "extras": )" << std::string(100000, '[')
        << std::string(100000, ']') << "}";
    std::string error;
    EXPECT_FALSE(ModelImporter::Load("deep.gltf", dir_, &error));
    EXPECT_NE(error.find("deep.gltf: nested deeper than 128 levels"), std::string::npos) << error;
    EXPECT_FALSE(ModelImporter::Load("missing.glb", dir_, &error));
    EXPECT_NE(error.find("no such model file"), std::string::npos);

    json objects = json::parse(R"([{"name": "Bad", "components": [
        {"type": "ModelInstance", "model": "missing.glb"}]}])");
    ObjectBuilder builder("bad.json", dir_);
    try {
        builder.Build(objects);
        ADD_FAILURE() << "a missing model must fail the content";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("missing.glb"), std::string::npos) << e.what();
    }
}

}  // namespace
