// The driver without a game: the leading state lines of a script apply before anything loads
// (and only those before the first frame), and expectations on events and statics read the
// records the game keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Autoplay.hpp"
#include "engine/core/EventRecord.hpp"
#include "engine/core/Statics.hpp"

namespace {

namespace fs = std::filesystem;

// Scripts write straight into these two through the bound names, so they sit at file scope and
// outlive any one test.
int g_level = 0;
bool g_snow = false;

// The temporary stream closes at the end of its statement, so the text is on disk before the
// driver loads it.
fs::path WriteScript(const std::string& name, const std::string& text) {
    const fs::path p = fs::temp_directory_path() / name;
    std::ofstream(p) << text;
    return p;
}

TEST(AutoplayDriver, LeadingStateLinesApplyBeforeTheFirstFrameStepOnly) {
    engine::Statics::Bind("DriverTest.level", g_level);
    engine::Statics::Bind("DriverTest.snow", g_snow);
    // Globals keep their values when the test is repeated in one process, so they are reset before
    // the script runs.
    g_level = 0;
    g_snow = false;
    const fs::path file = WriteScript("driver_leading.autoplay",
                                      "{\"set_static\": \"DriverTest.level\", \"int\": 7}\n"
                                      "{\"expect_static\": \"DriverTest.level\", \"int\": 7}\n"
                                      "{\"set_static\": \"DriverTest.snow\", \"bool\": true}\n"
                                      "{\"frames\": 1}\n"
                                      "{\"set_static\": \"DriverTest.level\", \"int\": 9}\n");
    std::string error;
    auto driver = longshot::AutoplayDriver::Load(file.string(), {}, error);
    ASSERT_TRUE(driver) << error;
    ASSERT_TRUE(driver->ApplyLeadingState());
    EXPECT_EQ(g_level, 7);
    EXPECT_TRUE(g_snow);
    // The run then skips what was applied: the expectation holds, the frame step waits.
    EXPECT_TRUE(driver->BeforeFrame());
    EXPECT_EQ(g_level, 7);
    fs::remove(file);
}

// Loading succeeds because the line is well formed; that the static doesn't exist comes out only
// when the line is applied.
TEST(AutoplayDriver, AFailedLeadingLineStopsTheRun) {
    const fs::path file = WriteScript("driver_bad_leading.autoplay",
                                      "{\"set_static\": \"DriverTest.nothing\", \"int\": 1}\n"
                                      "{\"frames\": 1}\n");
    std::string error;
    auto driver = longshot::AutoplayDriver::Load(file.string(), {}, error);
    ASSERT_TRUE(driver) << error;
    EXPECT_FALSE(driver->ApplyLeadingState());
    EXPECT_EQ(driver->exitCode(), 1);
    // The search text begins at the colon before the line number, as the path in front of it
    // depends on the machine's temporary folder.
    EXPECT_NE(driver->failure().find(
                  ":1: expected a static named DriverTest.nothing, got no such static"),
              std::string::npos)
        << driver->failure();
    fs::remove(file);
}

// No frame step separates the three lines, so one BeforeFrame runs them all. GamePlay_Pause_1 is a
// prefix of the reported GamePlay_Pause_12 and must not count as reported, so names are compared
// whole.
TEST(AutoplayDriver, EventExpectationsReadTheReportedEvents) {
    // The record is shared by the whole process: cleared here against earlier tests' events and
    // again at the end for later ones.
    engine::EventRecord::Clear();
    engine::EventRecord::Report("GamePlay_Pause_12");
    const fs::path file = WriteScript("driver_events.autoplay",
                                      "{\"expect_event\": \"GamePlay_Pause_12\"}\n"
                                      "{\"expect_no_event\": \"GamePlay_Pause_1\"}\n"
                                      "{\"expect_event\": \"Level_Failed\"}\n");
    std::string error;
    auto driver = longshot::AutoplayDriver::Load(file.string(), {}, error);
    ASSERT_TRUE(driver) << error;
    EXPECT_FALSE(driver->BeforeFrame());
    EXPECT_EQ(driver->exitCode(), 1);
    EXPECT_NE(driver->failure().find(
                  ":3: expected an analytics event \"Level_Failed\", got \"GamePlay_Pause_12\""),
              std::string::npos)
        << driver->failure();
    engine::EventRecord::Clear();
    fs::remove(file);
}

}  // namespace
