/*
 * Writes small build lists, prefabs and scenes as JSON into a temporary folder, loads them and
 * checks the objects that result. The fixture lays down shared prefabs before each test; a test
 * then adds its scenes and loads them at once, or schedules a load that running frames carry out.
 * Beast, Drop and Mood supply the reflected fields that the JSON fills. A table of broken scenes
 * checks that a failed load gives one short line naming the place and leaves no objects. Content,
 * SceneManager and Application are reached through static members, so the fixture resets what it
 * relies on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

enum class Mood { Calm, Angry };

// A plain record, not a component: it appears in content as an object inside Beast's drops list.
// The names given to field() are the JSON keys.
struct Drop {
    std::string item;
    int count = 1;
    static void Reflect(RecordBuilder<Drop>& b) {
        b.field("item", &Drop::item).field("count", &Drop::count);
    }
};

// Carries one field for each kind of value the loader is tested on: numbers, bool, string, vector,
// colour, enum, a list of records, and references to an object, a component and a prefab.
class Beast : public Behaviour {
  public:
    float health = 100.f;
    int legs = 4;
    bool aggressive = false;
    std::string call;
    Vector3 offset{0.f};
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<Drop> drops;
    Ref<GameObject> head;
    Ref<Beast> mate;
    // Same type as head, but filled from {"prefab": ...} in the scene, so it points to a prefab
    // instead of an object found by path.
    Ref<GameObject> corpse;
    // -1 means Awake has not run, 0 that it ran without finding Doe, 1 that Doe was already there.
    int awakeSawMate = -1;
    void Awake() override { awakeSawMate = GameObject::Find("Doe") ? 1 : 0; }
    // A key not registered here is refused as an unknown field, so awakeSawMate, which is left
    // out, cannot be set from content.
    static void Reflect(TypeBuilder<Beast>& t) {
        t.field("health", &Beast::health)
            .field("legs", &Beast::legs)
            .field("aggressive", &Beast::aggressive)
            .field("call", &Beast::call)
            .field("offset", &Beast::offset)
            .field("tint", &Beast::tint)
            .field("mood", &Beast::mood)
            .field("drops", &Beast::drops)
            .field("head", &Beast::head)
            .field("mate", &Beast::mate)
            .field("corpse", &Beast::corpse);
    }
};
}  // namespace
// The strings follow the order of the enumerators. They are what content writes, and the bad enum
// case expects them listed in this order in its message.
LONGSHOT_ENUM(Mood, "Calm", "Angry")
LONGSHOT_COMPONENT(Beast, Behaviour)

namespace {
class ContentTest : public ::testing::Test {
  protected:
    ContentTest() {
        // Process id and test name keep runs side by side out of each other's folder. A
        // parameterised test's name holds a slash, as in FailsWithOneClearLine/0, so root_ is then
        // one folder deeper; create_directories makes the parents too.
        root_ = fs::temp_directory_path() /
                ("longshot-content-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder with the same name may be left from an earlier run.
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "prefabs");
        Content::SetRoot(root_);
        // The cache outlives a single test, and the same prefab names are written anew for each
        // one. Without this a test could be handed a prefab read from another root.
        Content::ClearPrefabCache();
        InstallContent(engine_);
        Application::exitCode = 0;
        Application::ResetQuit();
        // Position in the list is the build index: Field is 0 and Other is 1. The layer entry
        // gives number 9 the name that Animal.json uses.
        Write("build.json", R"({"scenes": ["Field", "Other"], "layers": {"9": "Animals"}})");
        Write("prefabs/Animal.json", R"({"name": "Animal", "layer": "Animals",
            "components": [{"type": "Beast", "health": 50, "call": "grunt"}],
            "children": [{"name": "Head", "tag": "Head"}, {"name": "Body", "tag": "Body"}]})");
        // Builds on Animal: the Beast entry merges with the base's by type, so health stays 50
        // while call becomes howl. Children merge by name, which here drops Body, keeps Head and
        // adds Tail.
        Write("prefabs/Wolf.json", R"({"base": "Animal", "name": "Wolf",
            "components": [{"type": "Beast", "call": "howl", "aggressive": true, "head": "Wolf/Head"}],
            "children": [{"name": "Body", "remove": true}, {"name": "Tail"}]})");
        Write("prefabs/Carcass.json", R"({"name": "Carcass"})");
        // Has to follow the writing of build.json, which it reads.
        SceneManager::LoadBuildList();
    }
    // The body runs before the members are destroyed, so engine_ still exists while the cache lets
    // go of its prefabs.
    ~ContentTest() override {
        Content::ClearPrefabCache();
        fs::remove_all(root_);
    }
    void Write(const std::string& rel, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // a load on the next line sees the full text. An existing file is replaced.
        std::ofstream(root_ / rel) << text;
    }
    Engine engine_;
    fs::path root_;
};
}  // namespace

TEST_F(ContentTest, SceneWithEveryFieldKindAndReferences) {
    // Stag refers to Doe, which comes later in the file, so references can be resolved only after
    // the objects have been created, and Awake has to wait for that as well.
    Write("scenes/Field.json", R"({"objects": [
        {"name": "Stag", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
         "components": [{"type": "Beast", "health": 80.5, "legs": 4, "aggressive": true,
            "call": "bell", "offset": [0, 1, 0], "tint": "#ff8000", "mood": "Angry",
            "drops": [{"item": "antler", "count": 2}], "head": "Stag/Head", "mate": "Doe",
            "corpse": {"prefab": "Carcass"}}],
         "children": [{"name": "Head", "tag": "Head"}]},
        {"name": "Doe", "components": [{"type": "Beast"}]}
    ]})");
    SceneManager::LoadSceneNow("Field");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Field");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    GameObject* stag = GameObject::Find("Stag");
    ASSERT_NE(stag, nullptr);
    auto* b = stag->GetComponent<Beast>();
    EXPECT_FLOAT_EQ(b->health, 80.5f);
    EXPECT_TRUE(b->aggressive);
    EXPECT_EQ(b->call, "bell");
    // Hex 80 is 128, and colour channels are stored as fractions of 255.
    EXPECT_FLOAT_EQ(b->tint.g, 128.f / 255.f);
    EXPECT_EQ(b->mood, Mood::Angry);
    ASSERT_EQ(b->drops.size(), 1u);
    EXPECT_EQ(b->drops[0].count, 2);
    EXPECT_EQ(b->head.get(), GameObject::Find("Stag/Head"));
    // The content names an object, but the field's type is Beast, so the reference ends at that
    // object's Beast component.
    EXPECT_EQ(b->mate.get(), GameObject::Find("Doe")->GetComponent<Beast>());
    ASSERT_TRUE(b->corpse);
    EXPECT_EQ(b->corpse->name, "Carcass");
    EXPECT_FALSE(b->corpse->activeInHierarchy()) << "prefabs never run";
    EXPECT_EQ(b->awakeSawMate, 1) << "every object of the scene is there before Awake";
    EXPECT_NEAR(stag->transform().position().y, 2.f, 1e-6f);
    EXPECT_NEAR(stag->transform().forward().x, 1.f, 1e-5f);
}

TEST_F(ContentTest, PrefabVariantsAndInstancesOverrideWithoutRepeating) {
    // Three layers meet here. Health is 50 in Animal, untouched in Wolf and 75 in the instance, so
    // 75 wins; call is grunt, then howl, and the instance leaves it alone.
    Write("scenes/Field.json", R"({"objects": [
        {"prefab": "Wolf", "name": "Wolf 2", "transform": {"position": [5, 0, 0]},
         "components": [{"type": "Beast", "health": 75}]}
    ]})");
    SceneManager::LoadSceneNow("Field");
    GameObject* w = GameObject::Find("Wolf 2");
    ASSERT_NE(w, nullptr);
    auto* b = w->GetComponent<Beast>();
    EXPECT_FLOAT_EQ(b->health, 75.f);  // instance override
    EXPECT_EQ(b->call, "howl");        // variant override
    EXPECT_TRUE(b->aggressive);
    EXPECT_EQ(w->layer, 9);  // from the base, by layer name
    EXPECT_NE(w->transform().Find("Head"), nullptr);
    EXPECT_NE(w->transform().Find("Tail"), nullptr);
    EXPECT_EQ(w->transform().Find("Body"), nullptr);
    // Beast is listed in the base, the variant and the instance, yet the entries merge into one
    // component instead of adding up to three.
    EXPECT_EQ(w->GetComponents<Beast>().size(), 1u);

    // The prefab itself is inactive; the copy made from it must come out active, with head
    // pointing at its own child and not at the prefab's.
    GameObject* prefab = Content::Prefab("Wolf");
    GameObject* clone = Instantiate(*prefab, Vector3(0), Quat::identity());
    EXPECT_EQ(clone->GetComponent<Beast>()->head.get(),
              &clone->transform().Find("Head")->gameObject())
        << "the clone's reference points into the clone";
    EXPECT_TRUE(clone->activeInHierarchy());
}

// One bad scene and a piece of the error it must give. The scene is a std::string because some
// cases are put together from long runs of characters; message is searched for as a substring, not
// compared whole.
struct BrokenCase {
    const char* what;
    std::string scene;
    const char* message;
    const char* prefab = nullptr;  // written as prefabs/Odd.json when set
};

class BrokenContent : public ContentTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContent, FailsWithOneClearLine) {
    Write("scenes/Field.json", GetParam().scene);
    if (GetParam().prefab) Write("prefabs/Odd.json", GetParam().prefab);
    try {
        SceneManager::LoadSceneNow("Field");
        // FAIL returns from the test, so the count of objects below is checked only when a
        // ContentError was thrown. An exception of another type is not caught here and also fails
        // the test.
        FAIL() << "loaded broken content: " << GetParam().what;
    } catch (const ContentError& e) {
        std::string msg = e.what();
        // The scene is named even when the fault lies in a prefab: the missing Unicorn must give
        // both its own path and this one.
        EXPECT_NE(msg.find("scenes/Field.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(GetParam().message), std::string::npos) << msg;
        // A key may contain a line break, as one case below does; the message has to show it as a
        // backslash and an n.
        EXPECT_EQ(msg.find('\n'), std::string::npos) << "one line: " << msg;
        EXPECT_LT(msg.size(), 1000u) << "a short line";
    }
    // The engine held no scene before this load, so zero is the right count also where a prefab
    // was read first.
    EXPECT_EQ(engine_.objects().size(), 0u) << "nothing half-built is left behind";
}

// Expected paths count entries from 0, starting at the top of the file. Some numbers sit just past
// a limit: 4294967301 is 2^32 + 5, which would pass as layer 5 if cut to 32 bits, and 1e400 is
// beyond the largest double, about 1.8e308. The _prefabNames case expects an ordinary dangling
// reference, so an entry of that name in a file must not upset the resolving of paths. The
// megabyte key has to be shortened to meet the limit on message length.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    ::testing::Values(
        BrokenCase{
            "wrong field type",
            R"({"objects": [{"name": "A", "components": [{"type": "Beast", "health": "lots"}]}]})",
            "/objects/0/components/0/health: expected a number, got a string"},
        BrokenCase{"unknown component",
                   R"({"objects": [{"name": "A", "components": [{"type": "Dragon"}]}]})",
                   "/objects/0/components/0/type: unknown component type \"Dragon\""},
        BrokenCase{"unknown field",
                   R"({"objects": [{"name": "A", "components": [{"type": "Beast", "wings": 2}]}]})",
                   "unknown field \"wings\" of Beast"},
        BrokenCase{
            "dangling reference",
            R"({"objects": [{"name": "A", "components": [{"type": "Beast", "head": "A/Nope"}]}]})",
            "/objects/0/components/0/head: dangling reference \"A/Nope\""},
        BrokenCase{
            "reference of the wrong kind",
            R"({"objects": [{"name": "A", "components": [{"type": "Beast", "mate": "B"}]}, {"name": "B"}]})",
            "has no component of the field's type"},
        BrokenCase{"missing prefab", R"({"objects": [{"prefab": "Unicorn"}]})",
                   "prefabs/Unicorn.json: cannot be read"},
        BrokenCase{
            "missing prefab reference",
            R"({"objects": [{"name": "A", "components": [{"type": "Beast", "corpse": {"prefab": "Ghost"}}]}]})",
            "prefab \"Ghost\" cannot be loaded"},
        BrokenCase{
            "bad enum",
            R"({"objects": [{"name": "A", "components": [{"type": "Beast", "mood": "Sleepy"}]}]})",
            "unknown value \"Sleepy\" (one of: Calm, Angry)"},
        BrokenCase{"missing type", R"({"objects": [{"name": "A", "components": [{"health": 1}]}]})",
                   "missing required entry \"type\""},
        BrokenCase{
            "int out of range",
            R"({"objects": [{"name": "A", "components": [{"type": "Beast", "legs": 99999999999}]}]})",
            "integer out of range"},
        BrokenCase{"not json", R"({"objects": [)", "not valid JSON"},
        BrokenCase{"no objects", R"({"things": []})", "missing required entry \"objects\""},
        BrokenCase{
            "record field",
            R"({"objects": [{"name": "A", "components": [{"type": "Beast", "drops": [{"item": 3}]}]}]})",
            "/drops/0/item: expected a string, got an integer"},
        BrokenCase{"bad layer", R"({"objects": [{"name": "A", "layer": 40}]})",
                   "/objects/0/layer: expected a layer number"},
        BrokenCase{"layer past 32 bits", R"({"objects": [{"name": "A", "layer": 4294967301}]})",
                   "/objects/0/layer: expected a layer number"},
        // Hostile files: each of these once ended the game instead of a line.
        BrokenCase{
            "number too large for a double",
            R"({"objects": [{"name": "A", "components": [{"type": "Beast", "health": 1e400}]}]})",
            "not valid JSON: number overflow"},
        BrokenCase{"object name not a string", R"({"objects": [{"name": 5}]})",
                   "/objects/0/name: expected a string, got an integer"},
        BrokenCase{"child name not a string",
                   R"({"objects": [{"prefab": "Wolf", "children": [{"name": 5}]}]})",
                   "/children/0/name: expected a string, got an integer"},
        BrokenCase{
            "child remove not a bool",
            R"({"objects": [{"prefab": "Wolf", "children": [{"name": "Head", "remove": "yes"}]}]})",
            "/children/0/remove: expected true or false, got a string"},
        BrokenCase{
            "component remove not a bool",
            R"({"objects": [{"prefab": "Wolf", "components": [{"type": "Beast", "remove": 1}]}]})",
            "/components/0/remove: expected true or false, got an integer"},
        BrokenCase{"prefab names written in the file",
                   R"({"objects": [{"prefab": "Wolf", "name": "W", "_prefabNames": 5,
                       "components": [{"type": "Beast", "head": "Nope"}]}]})",
                   "dangling reference \"Nope\""},
        BrokenCase{"string in a prefab's components merged again",
                   R"({"objects": [{"prefab": "Odd", "components": [{"type": "Beast"}]}]})",
                   "expected a component object, got a string",
                   R"({"name": "Odd", "components": ["Beast"]})"},
        BrokenCase{"prefab name not a string", R"({"objects": [{"prefab": "Odd"}]})",
                   "prefabs/Odd.json: /name: expected a string, got an integer", R"({"name": 7})"},
        BrokenCase{"entry name with a line break", R"({"objects": [{"name": "A", "na\nme": 1}]})",
                   "/objects/0/na\\nme: unknown object entry"},
        BrokenCase{"entry name of a megabyte",
                   R"({"objects": [{"name": "A", ")" + std::string(1 << 20, 'k') + R"(": 1}]})",
                   " ... "},
        BrokenCase{"arrays nested 100,000 deep",
                   R"({"objects": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
                   "nested deeper than 128 levels"}));

// Children nested far deeper than any scene: refused at once, in little memory.
TEST_F(ContentTest, DeeplyNestedChildrenAreRefusedQuickly) {
    std::string scene = R"({"objects": [)";
    for (int i = 0; i < 4000; ++i) scene += R"({"name": "N", "children": [)";
    // Closes what the loop above opened, so the text is valid JSON and the refusal comes from its
    // depth, not from a syntax error.
    for (int i = 0; i < 4000; ++i) scene += "]}";
    scene += "]}";
    Write("scenes/Field.json", scene);
    EXPECT_THROW(SceneManager::LoadSceneNow("Field"), ContentError);

    // Sixty levels, as deep as the check allows, still load.
    scene = R"({"objects": [)";
    // A child level costs two JSON levels, its object and its array. With the outer object and
    // list that makes 2 + 60 × 2 = 122, within the 128 named in the table above.
    for (int i = 0; i < 60; ++i) scene += R"({"name": "N", "children": [)";
    for (int i = 0; i < 60; ++i) scene += "]}";
    scene += "]}";
    Write("scenes/Field.json", scene);
    SceneManager::LoadSceneNow("Field");
    // Looks ten levels down, a sample of the sixty.
    EXPECT_NE(GameObject::Find("N/N/N/N/N/N/N/N/N/N"), nullptr);
}

TEST_F(ContentTest, PrefabBuiltOnItselfIsAnError) {
    // The base leads straight back to the same file, so following it without a check would never
    // end. The test asks for a ContentError and leaves its wording open.
    Write("prefabs/Loop.json", R"({"base": "Loop"})");
    Write("scenes/Field.json", R"({"objects": [{"prefab": "Loop"}]})");
    EXPECT_THROW(SceneManager::LoadSceneNow("Field"), ContentError);
}

TEST_F(ContentTest, ScheduledLoadSwitchesAtEndOfFrameKeepingSurvivors) {
    Write("scenes/Field.json", R"({"objects": [{"name": "Keeper"}, {"name": "Grass"}]})");
    Write("scenes/Other.json", R"({"objects": [{"name": "Tree"}]})");
    SceneManager::LoadSceneNow("Field");
    DontDestroyOnLoad(GameObject::Find("Keeper"));
    // A Ref turns false once its object is destroyed, so it can be tested after the switch, where
    // a raw pointer would dangle.
    Ref<GameObject> grass(GameObject::Find("Grass"));
    // Index 1 is Other in the build list written by the fixture.
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Field") << "not before the end of the frame";
    engine_.Frame(1.0 / 60);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Other");
    EXPECT_FALSE(grass);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("Tree"), nullptr);
}

TEST_F(ContentTest, AsyncLoadHoldsAtNineTenthsUntilAllowed) {
    Write("scenes/Field.json", R"({"objects": [{"name": "Grass"}]})");
    Write("scenes/Other.json", R"({"objects": [{"name": "Tree"}]})");
    SceneManager::LoadSceneNow("Field");
    auto op = SceneManager::LoadSceneAsync("Other");
    // Set before any frame runs, so the load cannot activate the scene ahead of the checks.
    op->allowSceneActivation = false;
    // Simulated frames pass much faster than real time, so the sleep gives the load time to get
    // on. The limit of 200 rounds makes a stuck load fail the checks below instead of hanging the
    // test.
    for (int i = 0; i < 200 && op->progress() < 0.9f; ++i) {
        engine_.Frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Further frames show that the load stays at 0.9 and does not slip through while activation is
    // held back.
    engine_.RunFrames(5, 1.0 / 60);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Field");
    op->allowSceneActivation = true;
    engine_.Frame(1.0 / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Other");
}

TEST_F(ContentTest, BrokenScheduledLoadQuitsWithAnErrorAndKeepsTheOldScene) {
    Write("scenes/Field.json", R"({"objects": [{"name": "Grass"}]})");
    Write("scenes/Other.json",
          R"({"objects": [{"name": "Tree", "components": [{"type": "Nope"}]}]})");
    SceneManager::LoadSceneNow("Field");
    // Capturing starts before the frame that carries out the load, since the error is reported
    // there.
    LogCapture log;
    SceneManager::LoadScene("Other");
    // The load fails inside the frame, where no caller waits for a ContentError, so the failure
    // shows as exit code 1, a quit request and a log line.
    engine_.Frame(1.0 / 60);
    EXPECT_EQ(Application::exitCode, 1);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_TRUE(log.contains("unknown component type \"Nope\""));
    // The old scene is still there, so it must not be torn down before the new one has proved
    // loadable.
    EXPECT_NE(GameObject::Find("Grass"), nullptr);
    // Both are static and would otherwise carry the quit request and the error code past this
    // test.
    Application::ResetQuit();
    Application::exitCode = 0;
}
