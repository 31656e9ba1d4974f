// The animals' clip players cull by their renderers: an animal no camera sees keeps its clip
// time running but its bones still, and takes up its pose again once it is seen.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/animation/Animation.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/content/Settings.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/services/Services.hpp"
#include "state/GameStatics.hpp"

using namespace engine;

namespace {

// Runs real deer from the prefab library in front of and behind a single camera, then compares
// bone rotations and clip time across a number of frames. The fixture sets the content root and
// services before it loads settings, and puts the eye at the origin looking along +Z, so z 20 is
// in view and z -20 is not. Pose and ClipTime take the snapshots, and Frames moves the engine on
// between them.
class AnimalCulling : public ::testing::Test {
  protected:
    AnimalCulling() {
        ResetGameStatics();
        Content::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content");
        InstallServices(engine_);  // headless: the renderer only culls
        LoadBuildSettings();
        SceneManager::LoadBuildList();
        GameObject* eye = engine_.CreateGameObject("Eye");
        eye->transform().SetPosition({0, 1.6f, 0});
        eye->AddComponent<Camera>();  // looks along +Z
    }
    ~AnimalCulling() override {
        Content::ClearPrefabCache();
        ResetGameStatics();
    }
    GameObject* Deer(Vector3 at) {
        return engine_.Instantiate(*Content::Prefab("Deer"), at, Quat::identity());
    }
    // Rotations come out flat, in renderer and bone order with empty bones skipped, so two
    // snapshots of one animal compare element by element.
    static std::vector<Quaternion> Pose(GameObject& animal) {
        std::vector<Quaternion> out;
        for (SkinnedMeshRenderer* r : animal.GetComponentsInChildren<SkinnedMeshRenderer>())
            for (const Ref<Transform>& bone : r->bones)
                if (bone) out.push_back(bone->localRotation());
        return out;
    }
    // The first enabled state counts; -1 means no clip is playing, which the culling test rules
    // out before it compares times.
    static float ClipTime(GameObject& animal) {
        for (const auto& s : animal.GetComponent<Animation>()->states())
            if (s->enabled) return s->time;
        return -1.f;
    }
    void Frames(int n) { engine_.RunFrames(n, 1.0 / 60.0); }
    Engine engine_;
};

TEST_F(AnimalCulling, AnUnseenAnimalAdvancesItsClipButHoldsItsPose) {
    GameObject* seen = Deer({0, 0, 20});
    GameObject* behind = Deer({0, 0, -20});
    Frames(10);
    ASSERT_FALSE(Pose(*seen).empty());
    const auto seenBefore = Pose(*seen), behindBefore = Pose(*behind);
    const float clipBefore = ClipTime(*behind);
    ASSERT_GE(clipBefore, 0.f);
    Frames(20);
    EXPECT_NE(Pose(*seen), seenBefore);
    EXPECT_EQ(Pose(*behind), behindBefore);
    // Twenty frames of 1/60 s are about 0.333 s, so the margin of 0.3 demands a clip running at
    // nearly full speed.
    EXPECT_GT(ClipTime(*behind), clipBefore + 0.3f);

    // Walked into view: posed again from the next frame on.
    behind->transform().SetPosition({3, 0, 25});
    Frames(3);
    EXPECT_NE(Pose(*behind), behindBefore);
}

TEST_F(AnimalCulling, AlwaysAnimateIgnoresTheCameras) {
    GameObject* behind = Deer({0, 0, -20});
    behind->GetComponent<Animation>()->cullingType = AnimationCullingType::AlwaysAnimate;
    Frames(10);
    const auto before = Pose(*behind);
    Frames(20);
    EXPECT_NE(Pose(*behind), before);
}

}  // namespace
