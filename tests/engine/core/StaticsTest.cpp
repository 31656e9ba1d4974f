// Statics by name: which values fit which kind, and bound variables read and written through
// the registry.
#include <gtest/gtest.h>

#include "engine/core/EventRecord.hpp"
#include "engine/core/Statics.hpp"

using engine::StaticKind;
using engine::Statics;
using json = nlohmann::json;

TEST(Statics, ValuesFitTheirKind) {
    struct Case {
        StaticKind kind;
        json value;
        bool fits;
    };
    // The whole numbers sit at the 32-bit limits: -2147483648 is the lowest that fits and
    // 2147483648 is one too many. The largest unsigned 64-bit value would turn into -1 if read as
    // signed. 1e39 lies beyond the largest float, about 3.4e38. Booleans and numbers do not stand
    // in for each other, and a color needs exactly four parts from 0 to 255.
    const Case cases[] = {
        {StaticKind::Int, 7, true},
        {StaticKind::Int, -2147483648LL, true},
        {StaticKind::Int, 2147483648LL, false},
        {StaticKind::Int, json(18446744073709551615ULL), false},
        {StaticKind::Int, 1.5, false},
        {StaticKind::Int, true, false},
        {StaticKind::Float, 3, true},
        {StaticKind::Float, 1e39, false},
        {StaticKind::Bool, false, true},
        {StaticKind::Bool, 0, false},
        {StaticKind::String, "Forest", true},
        {StaticKind::String, json(), false},
        {StaticKind::Color, json::array({0, 128, 255, 255}), true},
        {StaticKind::Color, json::array({0, 128, 256, 255}), false},
        {StaticKind::Color, json::array({0, 128, 255}), false},
        {StaticKind::Color, json::array({0, 128, -1, 255}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Statics::Fits(c.kind, c.value).empty(), c.fits) << c.value.dump();
}

namespace {
enum class Mode { Off, On };
// The registry works on these variables themselves, so they must outlive the test; locals would
// leave it pointing at dead storage.
int g_count = 3;
float g_scale = 1.f;
std::string g_name = "a";
Mode g_mode = Mode::Off;
}  // namespace

TEST(Statics, BoundVariablesReadAndWriteByName) {
    Statics::Bind("Test.count", g_count);
    Statics::Bind("Test.scale", g_scale);
    Statics::Bind("Test.name", g_name);
    Statics::Bind("Test.mode", g_mode);
    ASSERT_NE(Statics::Find("Test.count"), nullptr);
    EXPECT_EQ(Statics::Find("Test.nope"), nullptr);
    Statics::Find("Test.count")->set(json(9));
    Statics::Find("Test.scale")->set(json(0.25));
    Statics::Find("Test.name")->set(json("b"));
    // An enum is bound as an Int, so the number 1 selects Mode::On.
    Statics::Find("Test.mode")->set(json(1));
    EXPECT_EQ(g_count, 9);
    EXPECT_EQ(g_scale, 0.25f);
    EXPECT_EQ(g_name, "b");
    EXPECT_EQ(g_mode, Mode::On);
    EXPECT_EQ(Statics::Find("Test.mode")->get(), json(1));
    EXPECT_EQ(Statics::Find("Test.mode")->kind, StaticKind::Int);
    // Written directly, past the registry, to show that get reads the live variable and not a copy
    // made by Bind or set.
    g_count = 4;
    EXPECT_EQ(Statics::Find("Test.count")->get(), json(4));
}

TEST(EventRecord, KeepsEventsInOrder) {
    // The record is shared by the whole process, so it is emptied before and after.
    engine::EventRecord::Clear();
    engine::EventRecord::Report("GamePlay_Pause_12");
    engine::EventRecord::Report("Level_Start");
    EXPECT_TRUE(engine::EventRecord::Has("GamePlay_Pause_12"));
    // This is the start of a recorded name; only whole names may match.
    EXPECT_FALSE(engine::EventRecord::Has("GamePlay_Pause_1"));
    EXPECT_EQ(engine::EventRecord::all().back(), "Level_Start");
    engine::EventRecord::Clear();
    EXPECT_FALSE(engine::EventRecord::Has("Level_Start"));
}
