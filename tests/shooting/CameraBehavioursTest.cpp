// The small camera behaviours: the follower, the rifle inspection camera and drag-to-turn.
#include "RigFixture.hpp"

#include "engine/core/Application.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "shooting/CameraFollowRotate.hpp"
#include "shooting/CameraLookSc.hpp"
#include "shooting/Objects_Rotate.hpp"

namespace rigtest {
namespace {

// One target is followed in both offset spaces, with the camera turned towards it in the first
// half and copying its rotation in the second.
TEST_F(RigTest, TheFollowerKeepsItsOffsetInTheTargetsSpaceOrTheWorlds) {
    GameObject* target = engine_.CreateGameObject("Target");
    target->transform().SetPosition({10, 0, 0});
    target->transform().SetRotation(Quat::Euler(0, 90, 0));
    auto* cam = engine_.CreateGameObject("Cam")->AddComponent<CameraFollowRotate>();
    cam->target = &target->transform();
    // The target's yaw of 90 degrees turns its local -z into world -x, so the offset (0, 2, -5)
    // becomes (-5, 2, 0) and the camera belongs at (5, 2, 0).
    cam->offsetPosition = {0, 2, -5};
    Run(1);
    // Five behind a target facing +x is five along -x.
    EXPECT_NEAR(glm::distance(cam->transform().position(), Vector3(5, 2, 0)), 0.f, 1e-4f);
    const Vector3 toTarget = glm::normalize(Vector3(10, 0, 0) - cam->transform().position());
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(glm::dot(cam->transform().forward(), toTarget), 1.f, 1e-5f);

    // In world space the offset is added unturned: (10, 0, 0) + (0, 2, -5) = (10, 2, -5). With
    // lookAt off the camera takes over the target's rotation.
    cam->offsetPositionSpace = CameraFollowRotate::Space::World;
    cam->lookAt = false;
    // Refresh places the camera at once, so no frame has to run before the checks.
    cam->Refresh();
    EXPECT_NEAR(glm::distance(cam->transform().position(), Vector3(10, 2, -5)), 0.f, 1e-4f);
    EXPECT_NEAR(Quat::Angle(cam->transform().rotation(), target->transform().rotation()), 0.f,
                1e-3f);
}

// Idle spin, flight to the scope and flight back are run in turn on one camera, so each phase
// starts from the state the last one left.
TEST_F(RigTest, TheInspectionCameraSpinsTheRifleAndFliesToItsParts) {
    timeManager_->SetEnabled(false);  // no rifle here to bring the scale back to 1
    GameObject* gun = engine_.CreateGameObject("ShopRifle");
    GameObject* camObj = engine_.CreateGameObject("ShopCamera");
    camObj->transform().SetPosition({0, 0, -2});
    auto* look = camObj->AddComponent<CameraLookSc>();
    look->gun = gun;
    GameObject* scope = engine_.CreateGameObject("ScopeView");
    scope->transform().SetPosition({0.3f, 0.4f, -0.6f});
    GameObject* scopeLook = engine_.CreateGameObject("ScopeLook");
    scopeLook->transform().SetPosition({0, 0.1f, 0});
    look->scope = &scope->transform();
    look->scopeLook = &scopeLook->transform();
    Run(60);  // one second of idle spin: 10 degrees about the down axis
    // Euler angles may read 350 instead of -10; DeltaAngle compares them round the circle, where
    // the two are equal.
    EXPECT_NEAR(Mathf::DeltaAngle(gun->transform().eulerAngles().y, -10.f), 0.f, 0.5f);

    look->scopeFun();
    EXPECT_FALSE(look->rotate);
    // Four seconds let the flight ease out; the camera may still be a hundredth of a unit short.
    Run(240);
    EXPECT_NEAR(glm::distance(camObj->transform().position(), scope->transform().position()), 0.f,
                0.01f);
    // The wanted direction is taken from where the camera really ended up, so the small remaining
    // error in position does not count against the aim.
    const Vector3 want =
        glm::normalize(scopeLook->transform().position() - camObj->transform().position());
    EXPECT_GT(glm::dot(camObj->transform().forward(), want), 0.999f);
    const float spun = gun->transform().eulerAngles().y;
    Run(30);
    EXPECT_FLOAT_EQ(gun->transform().eulerAngles().y, spun);  // no spin while looking at a part

    look->Back();
    EXPECT_TRUE(look->rotate);
    // The way back must end at the pose the camera had before the flight, and to a tighter
    // tolerance than the flight out.
    Run(150);
    EXPECT_NEAR(glm::distance(camObj->transform().position(), Vector3(0, 0, -2)), 0.f, 1e-4f);
}

TEST_F(RigTest, DraggingOnTheObjectTurnsItAboutTheVerticalAxis) {
    fpsCam_->gameObject().tag = "MainCamera";
    player_->SetActive(false);  // only the camera matters here; keep the rig still
    GameObject* cam = engine_.CreateGameObject("Viewer");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    GameObject* model = engine_.CreateGameObject("Model");
    // Five units straight ahead of the viewer at the origin, so a ray through the middle of the
    // screen meets the box.
    model->transform().SetPosition({0, 0, 5});
    model->AddComponent<BoxCollider>();
    auto* rotate = model->AddComponent<Objects_Rotate>();
    Run(2);
    const Vector2 centre(Screen::width / 2.f, Screen::height / 2.f);
    Input::InjectPointerDown(centre);
    Run(1);
    EXPECT_TRUE(rotate->dragging());
    Input::InjectPointerMove(centre + Vector2(50, 0));  // 5 units of "Mouse X"
    Run(1);
    // Five units of movement give -1 degree, a fifth of a degree per unit, with the sign opposite
    // to the drag.
    EXPECT_NEAR(Mathf::DeltaAngle(model->transform().eulerAngles().y, -1.f), 0.f, 1e-3f);
    Input::InjectPointerUp(centre + Vector2(50, 0));
    Run(1);
    EXPECT_FALSE(rotate->dragging());

    // A drag that starts beside the object turns nothing.
    Input::InjectPointerDown({5, 5});
    Run(1);
    // Had this drag counted, its 95 pixels would be 9.5 units and turn the model a further 1.9
    // degrees; the angle must stay at the first drag's -1.
    Input::InjectPointerMove({100, 5});
    Run(1);
    EXPECT_FALSE(rotate->dragging());
    EXPECT_NEAR(Mathf::DeltaAngle(model->transform().eulerAngles().y, -1.f), 0.f, 1e-3f);
    Input::InjectPointerUp({100, 5});
    Run(1);
}

}  // namespace
}  // namespace rigtest
