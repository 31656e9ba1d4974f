/*
 * Tests cloning of object trees and the pose math of transforms. Clones are checked by following
 * their references: those into the copied tree must lead to the copy's own objects, the others
 * stay as they were. The transform tests cover the order of Euler angles, the way back from a
 * quaternion, and world poses below a turned and scaled parent.
 */
#include "Fixtures.hpp"

using namespace engine;
using namespace coretest;

TEST_F(EngineTest, InstantiateRemapsReferencesInsideTheClone) {
    GameObject* root = engine_.CreateGameObject("Deer");
    auto* hp = root->AddComponent<Health>();
    GameObject* head = engine_.CreateGameObject("Head", &root->transform());
    auto* headHp = head->AddComponent<Health>();
    GameObject* outside = engine_.CreateGameObject("Player");
    hp->partner = head;         // inside the tree
    hp->other = headHp;         // a component inside the tree
    headHp->partner = outside;  // outside the tree: kept
    hp->parts = {head, outside};
    hp->hp = 42;

    GameObject* copy = engine_.Instantiate(*root, Vector3(5, 0, 0), Quat::Euler(0, 90, 0));
    EXPECT_EQ(copy->name, "Deer(Clone)");
    auto* chp = copy->GetComponent<Health>();
    ASSERT_NE(chp, nullptr);
    GameObject* chead = &copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(chead->name, "Head");
    EXPECT_FLOAT_EQ(chp->hp, 42.f);
    EXPECT_EQ(chp->partner.get(), chead);
    EXPECT_EQ(chp->other.get(), chead->GetComponent<Health>());
    EXPECT_EQ(chead->GetComponent<Health>()->partner.get(), outside);
    ASSERT_EQ(chp->parts.size(), 2u);
    EXPECT_EQ(chp->parts[0].get(), chead);
    // List elements are remapped one by one, so a single list can hold both a copied and a kept
    // reference.
    EXPECT_EQ(chp->parts[1].get(), outside);
    EXPECT_NEAR(copy->transform().position().x, 5.f, 1e-5f);
    // A yaw of 90 turns forward from (0,0,1) to (1,0,0).
    EXPECT_NEAR(copy->transform().forward().x, 1.f, 1e-5f);
}

TEST_F(EngineTest, InstantiateOfAnInactiveOriginalStaysAsleep) {
    GameObject* proto = engine_.CreateGameObject("Proto");
    // Switched off before the component is added, so the original never wakes and the journal can
    // hold only the copy's calls.
    proto->SetActive(false);
    proto->AddComponent<Recorder>()->label = "p";
    GameObject* copy = engine_.Instantiate(*proto);
    EXPECT_TRUE(Journal().empty());
    copy->SetActive(true);
    // The label "p" shows that the reflected field was copied before Awake ran.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

// ---- transforms ----

struct EulerCase {
    Vector3 euler;
    Vector3 forward;
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, AppliesZThenXThenYAndRoundTrips) {
    auto [e, f] = GetParam();
    Quaternion q = Quat::Euler(e);
    // For {30, 45, 10} the roll leaves (0,0,1) alone, the pitch gives (0, -0.5, 0.866), and the
    // yaw splits 0.866 into 0.612 on x and z.
    Vector3 fw = q * Vector3(0, 0, 1);
    EXPECT_NEAR(fw.x, f.x, 1e-5f);
    EXPECT_NEAR(fw.y, f.y, 1e-5f);
    EXPECT_NEAR(fw.z, f.z, 1e-5f);
    Quaternion back = Quat::Euler(Quat::ToEuler(q));
    // q and -q are the same rotation, so the sign of the dot product does not matter.
    EXPECT_NEAR(std::fabs(glm::dot(back, q)), 1.f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerTest,
                         ::testing::Values(EulerCase{{0, 90, 0}, {1, 0, 0}},   // yaw right
                                           EulerCase{{-90, 0, 0}, {0, 1, 0}},  // pitch up
                                           EulerCase{{30, 45, 10}, {0.6123724f, -0.5f, 0.6123724f}},
                                           EulerCase{{0, 0, 90}, {0, 0, 1}}));

TEST(TransformOrder, ZThenXThenYOnTheUpAxis) {
    // Roll 90 then pitch 90: up (0,1,0) -> roll -> (-1,0,0) -> pitch leaves x alone.
    Vector3 up = Quat::Euler(90, 0, 90) * Vector3(0, 1, 0);
    EXPECT_NEAR(up.x, -1.f, 1e-5f);
    EXPECT_NEAR(up.y, 0.f, 1e-5f);
}

TEST_F(EngineTest, WorldAndLocalPoseThroughParents) {
    GameObject* parent = engine_.CreateGameObject("P");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Quat::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = engine_.CreateGameObject("C", &parent->transform());
    child->transform().SetLocalPosition({0, 0, 1});
    Vector3 p = child->transform().position();
    // The child's local z of 1 is doubled by the scale, turned onto x by the yaw and added to 10,
    // which makes 12.
    EXPECT_NEAR(p.x, 12.f, 1e-5f);
    EXPECT_NEAR(p.z, 0.f, 1e-5f);
    // A direction is turned but not scaled: its length stays 1 under a parent of scale 2.
    EXPECT_NEAR(child->transform().TransformDirection({0, 0, 1}).x, 1.f, 1e-5f);
    // Re-parenting keeps the world pose.
    child->transform().SetParent(nullptr);
    EXPECT_NEAR(child->transform().position().x, 12.f, 1e-5f);
    // Without the parent, its scale of 2 has to move into the child's own.
    EXPECT_NEAR(child->transform().localScale().x, 2.f, 1e-5f);
    child->transform().LookAt(Vector3(12, 0, 10));
    EXPECT_NEAR(child->transform().forward().z, 1.f, 1e-5f);
}
