// The range scene from content: six rifles from the rifle prefabs, wired to the rig, the HUD
// widgets and the time controller, each with its own tuning and its own model.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/animation/Animation.hpp"
#include "engine/animation/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/LayerMask.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/services/Services.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InstallUI.hpp"
#include "engine/ui/Slider.hpp"
#include "shooting/FPSController.hpp"
#include "shooting/GunHanddle.hpp"
#include "shooting/TimeManager.hpp"
#include "state/GameStatics.hpp"
#include "state/TimeScaleRule.hpp"

namespace {

using namespace engine;

// Loads the real scene from the content folder for each test. Game statics and the time scale
// outlive an engine, so they are reset on both sides of a test to keep one test's state out of the
// next.
class RangeScene : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameStatics();
        timescale::Reset();
        Content::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content");
        ServiceOptions services;
        services.nullRenderer = false;
        services.navigation = false;
        // The services must be in place before the scene loads, since its objects use them, and
        // the build list is read before a scene is asked for by name.
        InstallServices(engine_, services);
        SceneManager::LoadBuildList();
        SceneManager::LoadSceneNow("Range");
        engine_.RunFrames(3, 1.0 / 60);
        handle_ = GunHanddle::instance.get();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use handle_
        // without checking it.
        ASSERT_NE(handle_, nullptr);
    }
    void TearDown() override {
        Input::ClearInjected();
        timescale::Reset();
        ResetGameStatics();
    }
    Engine engine_;
    GunHanddle* handle_ = nullptr;
};

TEST_F(RangeScene, SixRiflesEachBetterThanTheLast) {
    ASSERT_EQ(handle_->Guns.size(), 6u);
    EXPECT_EQ(handle_->CurrentGun.get(), handle_->Guns[0].get());
    for (size_t i = 0; i < 6; ++i) {
        const Gun* g = handle_->Guns[i].get();
        ASSERT_NE(g, nullptr) << i;
        SCOPED_TRACE(g->gameObject().name);
        // Builds "Rifle0" to "Rifle5". Adding i to '0' works because the index has a single digit.
        const char want[] = {'R', 'i', 'f', 'l', 'e', char('0' + i), 0};
        EXPECT_EQ(g->gameObject().name, want);
        EXPECT_GE(g->ZoomFOVLists.size(), 6u);
        EXPECT_TRUE(g->Bullets && g->Shell && g->ShellSpawn && g->SoundGunFire &&
                    g->SoundBoltStart && g->SoundBoltEnd && g->SoundReloadStart &&
                    g->SoundReloadEnd);
        EXPECT_EQ(g->NormalCamera.get(), handle_->FPScamera.get());
        EXPECT_TRUE(g->mainSlider && g->simpleAim && g->followCam && g->gunCam && g->time);
        EXPECT_EQ(g->crossHairOwnUse.size(), 3u);
        EXPECT_EQ(g->Clip, g->ClipSize);
        auto* anim = g->GetComponent<Animation>();
        ASSERT_NE(anim, nullptr);
        for (const char* clip : {"Idle", "Shoot", "Reload", "Bolt"})
            EXPECT_NE(anim->GetClip(clip), nullptr) << clip;
        // Just the first rifle is out at the start; the other five wait as inactive objects.
        EXPECT_EQ(g->gameObject().activeSelf(), i == 0);
        // The first rifle has no predecessor to be compared with.
        if (i == 0) continue;
        // A better rifle: no slower, no more kick, no smaller magazine, no weaker scope.
        const Gun* p = handle_->Guns[i - 1].get();
        // Fire rate and magazine may equal the previous rifle's, while kick and the last zoom step
        // must be strictly better. FireRate is a wait between shots and a field of view narrows as
        // the zoom grows, so lower is better for both.
        EXPECT_LE(g->FireRate, p->FireRate);
        EXPECT_LT(g->KickPower, p->KickPower);
        EXPECT_GE(g->ClipSize, p->ClipSize);
        EXPECT_LT(g->ZoomFOVLists.back(), p->ZoomFOVLists.back());
        // The sounds are compared by handle: neighbouring rifles must not share one gunshot clip.
        EXPECT_NE(g->SoundGunFire, p->SoundGunFire);
    }
}

TEST_F(RangeScene, FireWorksTheBoltAndThrowsACase) {
    Gun* gun = handle_->CurrentGun.get();
    // Look at the open sky, so no target in line makes it a bullet-camera shot; the first shot
    // waits one FireRate from the start anyway.
    FPSController::instance->rotationYtemp = 60.f;
    // rotationYtemp is just the target, so the view needs these frames to climb to it.
    engine_.RunFrames(60, 1.0 / 60);
    Input::InjectButton("Fire1", true);
    // The press lasts one frame. That frame alone must fire the round in the chamber, taking
    // AmmoIn from 1 to 0, and leave the rifle in state 1.
    engine_.RunFrames(1, 1.0 / 60);
    Input::InjectButton("Fire1", false);
    EXPECT_EQ(gun->gunState, 1);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_NE(GameObject::Find("Bullet(Clone)"), nullptr);
    bool shell = false;
    // Runs until the rifle is idle with a round chambered again, for at most 400 frames or about
    // 6.7 seconds. The case is looked for in each frame, so one that has gone by the end still
    // counts.
    for (int i = 0; i < 400 && !(gun->gunState == 0 && gun->AmmoIn == 1); ++i) {
        engine_.RunFrames(1, 1.0 / 60);
        shell = shell || GameObject::Find("Shell(Clone)");
    }
    EXPECT_TRUE(shell);
    EXPECT_EQ(gun->AmmoIn, 1);
    // The magazine started full and the bolt took one round from it to refill the chamber.
    EXPECT_EQ(gun->Clip, gun->ClipSize - 1);
}

TEST_F(RangeScene, AFingerDraggingTheZoomSliderZoomsWithoutTurningTheView) {
    Gun* gun = handle_->CurrentGun.get();
    gun->ZoomButton();
    engine_.RunFrames(10, 1.0 / 60);
    ui::Slider* slider = handle_->mainSlider.get();
    auto at = ui::EventSystem::ScreenCenterOf(slider->gameObject());
    // Stops here if the slider has no place on the screen, because reading the empty optional
    // below would be undefined.
    ASSERT_TRUE(at.has_value());
    // Both rotations are kept because the view turns in two places: the yaw goes to the player
    // object, and the camera hangs below it.
    const Quaternion before = handle_->FPScamera->transform().rotation();
    const Quaternion body = GameObject::Find("Player")->transform().rotation();
    Vector2 p = *at;
    Input::InjectTouch(4, TouchAction::Down, p);
    engine_.RunFrames(1, 1.0 / 60);
    // Twelve moves of 12 make a drag of 144 in all, with a frame after each so that it arrives as
    // a drag and not as one jump.
    for (int i = 0; i < 12; ++i) {
        p += Vector2(0.f, 12.f);  // up the slider, towards the strongest step
        Input::InjectTouch(4, TouchAction::Move, p);
        engine_.RunFrames(1, 1.0 / 60);
    }
    Input::InjectTouch(4, TouchAction::Up, p);
    engine_.RunFrames(5, 1.0 / 60);
    EXPECT_GT(gun->IndexZoom, 0) << "the slider took the finger";
    EXPECT_TRUE(gun->Zooming);
    // The scope's breathing wobble moves it a tenth of a degree; a turn would be degrees.
    EXPECT_LT(glm::angle(before * glm::inverse(handle_->FPScamera->transform().rotation())), 0.01f)
        << "the view did not turn";
    // Multiplying the old rotation by the inverse of the new one leaves the turn between them, and
    // its angle is in radians: 0.01 is about 0.57 degrees, above the wobble and below a real turn.
    EXPECT_LT(glm::angle(body * glm::inverse(GameObject::Find("Player")->transform().rotation())),
              0.01f);
}

TEST_F(RangeScene, TheSliderKnobFollowsTheWheel) {
    Gun* gun = handle_->CurrentGun.get();
    gun->ZoomButton();
    engine_.RunFrames(2, 1.0 / 60);
    // Three wheel steps lead from 0 to 3. The frames that follow let the knob take over the step
    // and let its own change notice run before anything is checked.
    for (int i = 0; i < 3; ++i) handle_->ZoomAdjust(1);
    engine_.RunFrames(2, 1.0 / 60);
    EXPECT_EQ(gun->IndexZoom, 3);
    EXPECT_FLOAT_EQ(handle_->mainSlider->value(), 3.f);
    handle_->ZoomAdjust(-1);
    engine_.RunFrames(2, 1.0 / 60);
    EXPECT_EQ(gun->IndexZoom, 2) << "the knob's own notice must not undo the step";
    EXPECT_FLOAT_EQ(handle_->mainSlider->value(), 2.f);
}

TEST_F(RangeScene, ZoomedOnTheSliderTheNextRifleComesUpAtStepZeroScopeDown) {
    Gun* last = handle_->Guns[5].get();
    // Rifle 5 starts out inactive, so it gets a few frames to come up before it is told to zoom.
    handle_->SwitchGun(5);
    engine_.RunFrames(5, 1.0 / 60);
    last->ZoomButton();
    ui::Slider* slider = handle_->mainSlider.get();
    slider->SetValue(slider->maxValue());  // dragged to its top
    engine_.RunFrames(60, 1.0 / 60);
    // These are asserts because the rest proves nothing unless the last rifle really is at its
    // strongest step with the scope up.
    ASSERT_EQ(last->IndexZoom, int(last->ZoomFOVLists.size()) - 1);
    ASSERT_TRUE(last->Zooming);
    // Taken while zoomed, so that the check after the switch can show the camera has widened
    // again.
    const float fov = handle_->FPScamera->fieldOfView;
    handle_->SwitchGun(0);
    engine_.RunFrames(30, 1.0 / 60);
    Gun* first = handle_->Guns[0].get();
    EXPECT_EQ(first->IndexZoom, 0);
    EXPECT_FALSE(first->Zooming);
    EXPECT_FLOAT_EQ(handle_->FPScamera->fieldOfView, first->fovTemp);
    EXPECT_GT(handle_->FPScamera->fieldOfView, fov);
    // The rifles share this slider. If it kept the old rifle's top value, the knob would disagree
    // with the new rifle's step 0.
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
}

// What one renderer of a rifle draws, in the rifle's Body space.
struct DrawnPart {
    const MeshRenderer* renderer;
    glm::mat4 toBody;
    // The box starts inverted, with lo huge and hi hugely negative, so the first vertex replaces
    // both. A mesh without vertices leaves it inverted.
    glm::vec3 lo{1e9f}, hi{-1e9f};
    glm::vec3 meanNormal{0.f};
    // Triangles with an area, and how many of them have a winding that agrees with their vertex
    // normals.
    size_t triangles = 0, facingTheirNormals = 0;
};

// Goes over the mesh twice: the vertices give the bounding box and the mean normal in Body space,
// and the triangles give the winding counts in the mesh's own space. The mesh must be set and have
// a normal per position, which the caller asserts before calling.
DrawnPart Measure(const MeshRenderer& r, const Transform& body) {
    DrawnPart p{&r, body.worldToLocalMatrix() * r.transform().localToWorldMatrix()};
    const Mesh& m = *r.mesh;
    for (size_t i = 0; i < m.positions.size(); ++i) {
        glm::vec3 q(p.toBody * glm::vec4(m.positions[i], 1.f));
        p.lo = glm::min(p.lo, q);
        p.hi = glm::max(p.hi, q);
        // A w of 0 keeps the translation out of the normal. The result is not normalised again.
        p.meanNormal += glm::vec3(p.toBody * glm::vec4(m.normals[i], 0.f));
    }
    if (!m.normals.empty()) p.meanNormal /= float(m.normals.size());
    // Takes the indices three at a time; an incomplete group at the end is left out.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        glm::vec3 face =
            glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // A triangle without area has no facing, so it counts neither for nor against the part.
        if (glm::length(face) < 1e-12f) continue;
        ++p.triangles;
        // The cross product points where the winding says the front is. A positive dot product
        // with the summed vertex normals means both agree on the outside.
        if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) > 0.f)
            ++p.facingTheirNormals;
    }
    return p;
}

// Every rifle, switched to as the player does, draws its model on the rifle layer (the only one
// the rifle camera and the shop's turntable camera draw), turned the right way out, with the bolt
// and the case port on the right, the muzzle at the barrel's end and the lenses facing out.
TEST_F(RangeScene, EveryRifleShowsItsModelTheRightWayRound) {
    const int rifleLayer = LayerMask::NameToLayer("Rifle");
    auto glass = RenderAssets::Material("ScopeGlass", Content::Root(), nullptr);
    ASSERT_TRUE(glass);
    for (int i = 0; i < 6; ++i) {
        // The rifle is brought out through the handler and given two frames, so what is measured
        // is its state in play and not the prefab's.
        handle_->SwitchGun(i);
        engine_.RunFrames(2, 1.0 / 60);
        GameObject& rifle = handle_->Guns[size_t(i)]->gameObject();
        SCOPED_TRACE(rifle.name);
        Transform* body = rifle.transform().Find("Body");
        ASSERT_TRUE(body);
        std::map<std::string, DrawnPart> parts;
        for (const MeshRenderer* r : rifle.GetComponentsInChildren<MeshRenderer>(true)) {
            const std::string& name = r->gameObject().name;
            EXPECT_EQ(int(r->gameObject().layer), rifleLayer) << name;
            ASSERT_TRUE(r->mesh && !r->materials.empty()) << name;
            // Measure indexes the normals by position, so unequal counts must end the test before
            // it is called.
            ASSERT_EQ(r->mesh->normals.size(), r->mesh->positions.size()) << name;
            ASSERT_EQ(r->mesh->uvs.size(), r->mesh->positions.size()) << name;
            // emplace keeps the first entry, so a second renderer with the same name would not be
            // measured.
            parts.emplace(name, Measure(*r, *body));
        }
        // parts.at throws for a missing name, so the parts used below are asserted to exist first.
        for (const char* name : {"Stock", "ButtPad", "Receiver", "Barrel", "Scope", "BoltParts",
                                 "MagazineBody", "ObjectiveLens", "EyepieceLens"})
            ASSERT_TRUE(parts.count(name)) << name;
        for (const auto& [name, p] : parts) {
            // Whole-number arithmetic: with 12 triangles, 1188 / 100 gives 11, so one may
            // disagree; with 1000, 990 must agree.
            EXPECT_GE(p.facingTheirNormals, p.triangles * 99 / 100) << name << " inside out";
        }
        // The clips move these objects: the bolt and magazine they carry must be the model's.
        EXPECT_TRUE(body->Find("BoltMount/Bolt/BoltParts"));
        EXPECT_TRUE(body->Find("MagMount/Magazine/MagazineBody"));
        const DrawnPart& bolt = parts.at("BoltParts");
        EXPECT_GT(bolt.hi.x, 0.03f) << "the bolt handle sticks out on the right";
        // Right is +x in Body space. The handle must reach past 0.03 there, while the bolt's left
        // edge may cross the middle by less than 0.015.
        EXPECT_GT(bolt.lo.x, -0.015f);
        Transform* spawn = body->Find("ShellSpawn");
        ASSERT_TRUE(spawn);
        // ShellSpawn hangs directly under Body, so its local position can be compared with the
        // measured boxes as it is.
        glm::vec3 port = spawn->localPosition();
        const DrawnPart& receiver = parts.at("Receiver");
        EXPECT_GT(port.x, 0.f);
        // Clamping the port to the receiver's box gives the nearest point of that box, so the
        // distance is 0 inside. A port 0.01 outside one face still passes, one 0.02 outside does
        // not.
        EXPECT_LT(glm::distance(port, glm::clamp(port, receiver.lo, receiver.hi)), 0.015f)
            << "cases leave from the receiver's side";
        Transform* muzzle = body->Find("Muzzle");
        ASSERT_TRUE(muzzle);
        // Forward is +z, so the barrel's highest z is its tip. The muzzle must sit on it and at
        // least 0.15 ahead of the stock's front end.
        EXPECT_NEAR(muzzle->localPosition().z, parts.at("Barrel").hi.z, 1e-3f);
        EXPECT_GT(muzzle->localPosition().z, parts.at("Stock").hi.z + 0.15f);
        // The butt pad has to reach further back than the stock it closes off.
        EXPECT_LT(parts.at("ButtPad").lo.z, parts.at("Stock").lo.z);
        // The eyepiece faces the shooter, the objective the target; both are the scope glass.
        EXPECT_LT(parts.at("EyepieceLens").meanNormal.z, -0.5f);
        EXPECT_GT(parts.at("ObjectiveLens").meanNormal.z, 0.5f);
        for (const char* lens : {"EyepieceLens", "ObjectiveLens"})
            EXPECT_EQ(parts.at(lens).renderer->material(), glass) << lens;
    }
}

}  // namespace
