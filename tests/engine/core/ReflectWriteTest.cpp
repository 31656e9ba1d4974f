// Fields read back as content would write them, and the objects reference fields hold, which
// is how scripts check a component's state.
#include <gtest/gtest.h>

#include "Fixtures.hpp"

namespace coretest {

enum class Dressing { Forest, Snow, Desert };

// A plain record, not a component. It sits in a list on Sheet to show that nested records are
// written as JSON objects.
struct Stage {
    int kills = 2;
    std::string story = "Hunt";
    static void Reflect(engine::RecordBuilder<Stage>& b) {
        b.name("Stage").field("kills", &Stage::kills).field("story", &Stage::story);
    }
};

// Holds one field for each kind of value under test. The defaults are the values the test compares
// with, so changing one here changes what is expected below.
class Sheet : public engine::Behaviour {
  public:
    int count = 3;
    float speed = 1.5f;
    bool on = true;
    std::vector<int> kills{4, 5};
    Dressing dressing = Dressing::Snow;
    engine::Color tint{1.f, 0.f, 0.f, 0.5f};
    engine::Vector3 at{1.f, 2.f, 3.f};
    std::vector<Stage> stages{Stage{}};
    static void Reflect(engine::TypeBuilder<Sheet>& t) {
        t.field("count", &Sheet::count)
            .field("speed", &Sheet::speed)
            .field("on", &Sheet::on)
            .field("kills", &Sheet::kills)
            .field("dressing", &Sheet::dressing)
            .field("tint", &Sheet::tint)
            .field("at", &Sheet::at)
            .field("stages", &Sheet::stages);
    }
};

}  // namespace coretest

// Names go by position: Snow has the value 1 and takes the second name, so this list must keep the
// order of the enum.
LONGSHOT_ENUM(coretest::Dressing, "Forest", "Snow", "Desert")
LONGSHOT_COMPONENT(coretest::Sheet, engine::Behaviour)

namespace coretest {

using json = nlohmann::json;

TEST_F(EngineTest, FieldsReadBackAsContentWritesThem) {
    engine::GameObject* go = engine_.CreateGameObject("Sheet");
    auto* s = go->AddComponent<Sheet>();
    // Finds a field by name and runs its writer. A missing field or writer fails the check and
    // gives null instead of crashing, so the remaining checks still run.
    auto value = [&](const char* name) {
        const engine::FieldInfo* f = s->type().FindField(name);
        EXPECT_TRUE(f && f->write) << name;
        return f && f->write ? f->write(s) : json();
    };
    EXPECT_EQ(value("count"), json(3));
    EXPECT_FLOAT_EQ(value("speed").get<float>(), 1.5f);
    EXPECT_EQ(value("on"), json(true));
    EXPECT_EQ(value("kills"), json::array({4, 5}));
    EXPECT_EQ(value("dressing"), json("Snow"));
    EXPECT_EQ(value("tint"), json::array({1.f, 0.f, 0.f, 0.5f}));
    EXPECT_EQ(value("at"), json::array({1.f, 2.f, 3.f}));
    EXPECT_EQ(value("stages"), json::parse(R"([{"kills": 2, "story": "Hunt"}])"));
    // What a field writes, the same field reads back.
    engine::ReadContext ctx("test", {});
    // Reading replaces the list: {4, 5} becomes {7, 8, 9} and is not appended to.
    s->type().FindField("kills")->read(s, json::array({7, 8, 9}), ctx);
    EXPECT_EQ(value("kills"), json::array({7, 8, 9}));
    // A field that holds no references has no referents function, so callers must test for null
    // before calling it.
    EXPECT_EQ(s->type().FindField("count")->referents, nullptr);
}

TEST_F(EngineTest, ReferenceFieldsShowWhatTheyHold) {
    engine::GameObject* a = engine_.CreateGameObject("A");
    engine::GameObject* b = engine_.CreateGameObject("B");
    auto* h = a->AddComponent<Health>();
    auto* other = b->AddComponent<Health>();
    h->partner = b;
    h->other = other;
    // The empty reference must keep its place in the list, both as written and among the
    // referents.
    h->parts = {b, nullptr};
    const engine::TypeInfo& t = h->type();
    EXPECT_EQ(t.FindField("partner")->write(h), json("B"));
    // A reference to a component is written as the name of the object it sits on.
    EXPECT_EQ(t.FindField("other")->write(h), json("B"));
    EXPECT_EQ(t.FindField("parts")->write(h), json::parse(R"(["B", null])"));
    // Unlike the written name, referents give the held thing itself, here the component and not
    // its object.
    EXPECT_EQ(t.FindField("other")->referents(h), std::vector<engine::Object*>{other});
    EXPECT_EQ(t.FindField("parts")->referents(h), (std::vector<engine::Object*>{b, nullptr}));
    // A destroyed object reads as missing.
    engine::Destroy(b);
    // Removal waits for the end of a frame.
    engine_.Frame(kFrame);
    EXPECT_EQ(t.FindField("partner")->write(h), json());
    // A lost reference still yields one null entry, not an empty list, so it can be told from a
    // field that holds nothing.
    EXPECT_EQ(t.FindField("partner")->referents(h), std::vector<engine::Object*>{nullptr});
}

}  // namespace coretest
