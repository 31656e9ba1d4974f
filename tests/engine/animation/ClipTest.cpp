// Clip data: curve evaluation, the content format, references to clip files and registered clips.
#include "AnimationFixture.hpp"

#include <filesystem>
#include <fstream>

#include "engine/animation/AnimationClipLibrary.hpp"

namespace animtest {
namespace {

// One sample of the two-key curve built in the test below. Only the x component is compared, so
// expected is a single number.
struct CurveCase {
    Interpolation interpolation;
    float time;
    float expected;
};

class CurveEvaluation : public ::testing::TestWithParam<CurveCase> {};

// The keys are x = 1 at time 1 and x = 3 at time 2. They are added in reverse, so the expected
// values hold only if AddKey or Evaluate puts them in time order.
TEST_P(CurveEvaluation, BetweenAndBeyondKeys) {
    const CurveCase c = GetParam();
    AnimationCurve curve;
    curve.interpolation = c.interpolation;
    curve.AddKey(2.f, Vector3(3, 0, 0)).AddKey(1.f, Vector3(1, 0, 0));  // out of order on purpose
    EXPECT_NEAR(curve.Evaluate(c.time).x, c.expected, 1e-6f);
}

// At 1.25 the curve is a quarter of the way: Linear gives 1 + 0.25 × 2 = 1.5. Smooth eases the
// quarter to 3 × 0.0625 - 2 × 0.015625 = 0.15625, giving 1.3125. Step holds the earlier key, 1,
// right up to the next one. Times 0 and 5 lie outside the keys and take the nearest end value, not
// an extrapolated one.
INSTANTIATE_TEST_SUITE_P(Table, CurveEvaluation,
                         ::testing::Values(CurveCase{Interpolation::Linear, 1.25f, 1.5f},
                                           CurveCase{Interpolation::Step, 1.75f, 1.f},
                                           CurveCase{Interpolation::Smooth, 1.25f, 1.3125f},
                                           CurveCase{Interpolation::Linear, 0.f, 1.f},
                                           CurveCase{Interpolation::Linear, 5.f, 3.f}));

// From yaw 350 to 10 the short way is 20 degrees through 0, so the midpoint is the identity. Going
// the long way would land on 180.
TEST(Curve, RotationKeysSlerpTheShortWay) {
    AnimationCurve curve;
    curve.property = CurveProperty::LocalRotation;
    curve.AddKey(0.f, Quat::Euler(0, 350, 0)).AddKey(1.f, Quat::Euler(0, 10, 0));
    // Evaluate returns a rotation as x, y, z, w, while the Quaternion constructor takes w first,
    // hence the reordering here and in the tests below.
    const Vector4 v = curve.Evaluate(0.5f);
    EXPECT_NEAR(Quat::Angle(Quaternion(v.w, v.x, v.y, v.z), Quat::identity()), 0.f, 0.01f);
}

// Near keys blend straight and far ones along the arc; either way the pose is the arc's to within
// a few hundredths of a degree, the short way round, and unit length.
TEST(Curve, RotationKeysFollowTheArc) {
    struct Case {
        float fromYaw, toYaw, pitch, u;
    };
    // The yaw gaps run from 4 degrees up to 170, so both near and far keys are covered; 350 to 12
    // also crosses 0, where the short way is 22 degrees.
    for (const Case c : {Case{0, 4, 0, 0.3f}, Case{10, 34, 5, 0.25f}, Case{350, 12, -3, 0.7f},
                         Case{0, 24, 20, 0.9f}, Case{0, 90, 0, 0.3f}, Case{30, 200, 10, 0.6f}}) {
        AnimationCurve curve;
        curve.property = CurveProperty::LocalRotation;
        // Pitch goes on the first key alone, so where it is not 0 the turn is not about the yaw
        // axis only.
        const Quaternion a = Quat::Euler(c.pitch, c.fromYaw, 0), b = Quat::Euler(0, c.toYaw, 0);
        curve.AddKey(0.f, a).AddKey(1.f, b);
        const Vector4 v = curve.Evaluate(c.u);
        const Quaternion q(v.w, v.x, v.y, v.z);
        EXPECT_NEAR(glm::length(q), 1.f, 1e-5f) << c.toYaw;
        Quaternion arc = Quat::Slerp(a, b, c.u);
        // q and -q are the same rotation, so the reference is flipped to the sign of the result
        // before the components are compared.
        if (glm::dot(arc, q) < 0.f) arc = -arc;
        // A component apart by e is about 2e radians of turn: 2.5e-4 is under 0.03 degrees.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(q[i], arc[i], 2.5e-4f) << c.fromYaw << " " << c.toYaw;
    }
}

// "rifle.json" stands for the content file that holds the clip and turns up in error messages;
// root is the folder that clip file references are resolved against.
ReadContext Context(const std::filesystem::path& root = LONGSHOT_SOURCE_DIR) {
    return ReadContext("rifle.json", root);
}

// Reads one clip field the way content does. An object in j is a clip written in place and a
// string is a reference to a file or registered clip; bad content leaves as a ContentError.
AnimationClipPtr ReadClip(const json& j, const std::filesystem::path& root = LONGSHOT_SOURCE_DIR) {
    ReadContext ctx = Context(root);
    AnimationClipPtr clip;
    FieldTraits<AnimationClipPtr>::read(clip, j, ctx);
    return clip;
}

// Covers the value forms a key may take: three numbers are Euler degrees for a rotation and four
// are a quaternion in x, y, z, w order, a single number is a uniform scale, and active accepts
// true or 0.
TEST(ClipContent, ReadsEveryPropertyKind) {
    AnimationClipPtr clip = ReadClip(json::parse(R"({
      "name": "Bolt", "wrapMode": "PingPong",
      "curves": [
        {"path": "Bolt", "property": "localPosition", "keys": [[0, [0, 0, 0]], [0.3, [0, 0, -0.1]]]},
        {"path": "Bolt/Handle", "property": "localRotation", "interpolation": "Step",
         "keys": [[0, [0, 0, 90]], [0.6, [0, 0.7071068, 0, 0.7071068]]]},
        {"property": "localScale", "keys": [[0, 2]]},
        {"path": "Bolt", "property": "active", "keys": [[0, true], [0.2, 0]]}]})"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Bolt");
    EXPECT_EQ(clip->wrapMode, WrapMode::PingPong);
    // The latest key over all the curves counts: 0.6 from the handle, not 0.3 or 0.2 from the
    // others.
    EXPECT_FLOAT_EQ(clip->length, 0.6f);  // the last key, as no length is given
    ASSERT_EQ(clip->curves.size(), 4u);
    // No interpolation is given for this curve, so it blends linearly: halfway to 0.3 is half of
    // -0.1.
    EXPECT_NEAR(clip->curves[0].Evaluate(0.15f).z, -0.05f, 1e-6f);
    const Vector4 euler = clip->curves[1].Evaluate(0.f);
    EXPECT_NEAR(Quat::Angle(Quaternion(euler.w, euler.x, euler.y, euler.z), Quat::Euler(0, 0, 90)),
                0.f, 0.01f);
    const Vector4 quat = clip->curves[1].Evaluate(0.6f);
    EXPECT_NEAR(Quat::Angle(Quaternion(quat.w, quat.x, quat.y, quat.z), Quat::Euler(0, 90, 0)), 0.f,
                0.01f);
    EXPECT_EQ(clip->curves[2].path, "");
    EXPECT_EQ(Vector3(clip->curves[2].Evaluate(0.f)), Vector3(2));
    // An active curve steps although its JSON names no interpolation; a linear blend would give
    // 0.5 here.
    EXPECT_EQ(clip->curves[3].Evaluate(0.1f).x, 1.f);
    EXPECT_EQ(clip->curves[3].Evaluate(0.3f).x, 0.f);
}

// The last key is at 1, so a length of 2 can only come from the field.
TEST(ClipContent, ExplicitLengthWins) {
    auto clip = ReadClip(json::parse(
        R"({"name": "Idle", "length": 2, "curves": [{"property": "localPosition",
            "keys": [[0, [0, 0, 0]], [1, [1, 1, 1]]]}]})"));
    EXPECT_FLOAT_EQ(clip->length, 2.f);
}

// message need only be a part of the error text, so a case can pin the JSON path, the reason or
// both.
struct BadClip {
    const char* text;
    const char* message;
};

class BadClips : public ::testing::TestWithParam<BadClip> {};

TEST_P(BadClips, FailWithTheJsonPath) {
    try {
        ReadClip(json::parse(GetParam().text));
        // Reached only when the read threw nothing. An exception of another type is not caught
        // below and fails the test as well.
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Paths count from 0 into the JSON: /curves/0/keys/0/1 is the value half of the first key. In the
// third case the key lacks its own brackets, so the bare 0 is taken for a key and refused.
INSTANTIATE_TEST_SUITE_P(
    Table, BadClips,
    ::testing::Values(
        BadClip{R"({"curves": [{"property": "color", "keys": [[0, 1]]}]})",
                "/curves/0/property: unknown value \"color\""},
        BadClip{R"({"curves": [{"property": "localPosition", "keys": [[0, [1, 2]]]}]})",
                "/curves/0/keys/0/1: expected [x, y, z]"},
        BadClip{R"({"curves": [{"property": "localPosition", "keys": [0, [1, 2, 3]]}]})",
                "/curves/0/keys/0: expected a [time, value] key"},
        BadClip{R"({"curves": [{"property": "localRotation", "keys": [[0, [0, 0, 0, 0]]]}]})",
                "length 0"},
        BadClip{R"({"curves": [{"property": "active", "keys": [[-1, true]]}]})",
                "key time below 0"},
        BadClip{R"({"curves": [{"property": "active"}]})", "no \"keys\""},
        BadClip{R"({"curves": [{"keys": [[0, true]]}]})", "no \"property\""},
        BadClip{R"({"curves": [{"property": "active", "keys": [[0, true]], "curve": 1}]})",
                "/curves/0/curve: unknown field"},
        BadClip{R"({"wrap": "Loop"})", "/wrap: unknown field of"},
        BadClip{R"("animations/none.json")", "clip \"animations/none.json\": no registered clip"},
        BadClip{"7", "expected a clip"}));

// Gives each test its own content root on disk, kept apart by the test's name, with an animations
// folder ready for Write.
class ClipFiles : public ::testing::Test {
  protected:
    ClipFiles() {
        root_ = std::filesystem::temp_directory_path() /
                ("anim-clips-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "animations");
    }
    ~ClipFiles() override {
        std::filesystem::remove_all(root_);
        // The shared library outlives the fixture, so clips read or registered here would
        // otherwise still be found by later tests.
        AnimationClipLibrary::Shared().Clear();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test reads it. The folder in name must already exist.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root_ / name) << text;
    }
    std::filesystem::path root_;
};

TEST_F(ClipFiles, AFileIsReadOnceAndShared) {
    Write("animations/bolt.json",
          R"({"name": "Bolt", "curves": [{"property": "active", "keys": [[0, true]]}]})");
    auto a = ReadClip("animations/bolt.json", root_);
    // Another spelling of the same path must reach the same clip object, so the reference has to
    // be normalised before it is looked up.
    auto b = ReadClip("animations/../animations/bolt.json", root_);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->name, "Bolt");
}

// The message must lead from the referring content to the clip file and on to the place inside it;
// "spin" is no known property.
TEST_F(ClipFiles, AnErrorInsideAFileNamesBothFiles) {
    Write("animations/bad.json", R"({"name": "Bad", "curves": [{"property": "spin"}]})");
    try {
        ReadClip("animations/bad.json", root_);
        FAIL();
    } catch (const ContentError& e) {
        const std::string w = e.what();
        EXPECT_NE(w.find("rifle.json"), std::string::npos) << w;
        EXPECT_NE(w.find("animations/bad.json: /curves/0/property"), std::string::npos) << w;
    }
}

// Nothing is written under root_ for this reference, so only the library can supply the clip.
TEST_F(ClipFiles, ClipsRegisteredByCodeAreFoundByTheirReference) {
    auto run = SlideClip("Run", 1.f, WrapMode::Loop);
    AnimationClipLibrary::Shared().Add("models/deer.gltf#Run", run);
    EXPECT_EQ(ReadClip("models/deer.gltf#Run", root_), run);
}

// Sets the component's fields through its type information, by name, as content loading would,
// then plays the result.
TEST_F(AnimationTest, PlayerFieldsReadFromContent) {
    ReadContext ctx = Context();
    const TypeInfo& type = TypeOf<Animation>();
    type.FindField("clips")->read(anim_, json::parse(R"([
        {"name": "Idle", "wrapMode": "Loop", "curves": [{"path": "Bolt", "property": "localPosition",
         "keys": [[0, [0, 0, 0]], [1, [2, 0, 0]]]}]}])"),
                                  ctx);
    type.FindField("cullingType")->read(anim_, json("AlwaysAnimate"), ctx);
    EXPECT_EQ(anim_->cullingType, AnimationCullingType::AlwaysAnimate);
    ASSERT_TRUE(anim_->Play());  // the first clip stands in for an unset default clip
    Run(2);
    // x rises by 2 per second, so 1 means the clip stands at 0.5 s after Run(2).
    EXPECT_NEAR(boltX(), 1.f, 1e-6f);
}

}  // namespace
}  // namespace animtest
