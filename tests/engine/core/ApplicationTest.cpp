/*
 * Exercises two static services without an engine: opening web addresses through a replaceable
 * opener guarded by a list, and the seeded random numbers. Both keep process-wide state, so the
 * first test removes its own opener before it ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"

using namespace engine;

TEST(Application, OpensOnlyListedWebAddresses) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    Application::SetAllowedUrls(
        {{"privacy", "https://example.com/privacy"}, {"rate", "http://example.com/r"}});
    LogCapture log;
    EXPECT_TRUE(Application::OpenURL(Application::SettingsUrl("privacy")));
    EXPECT_TRUE(Application::OpenURL("http://example.com/r"));
    // The fourth entry begins with a listed address and then goes on, so comparing prefixes would
    // let it through.
    for (const char* bad : {"https://evil.example.com/", "file:///etc/passwd",
                            "javascript:alert(1)", "https://example.com/privacy\" ; rm -rf ~", ""})
        EXPECT_FALSE(Application::OpenURL(bad)) << bad;
    // The refused addresses must not reach the opener at all.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(Application::SettingsUrl("nope"), "");
    Application::SetUrlOpener(nullptr);
}

TEST(RandomNumbers, RangesAndSeeds) {
    Random::InitState(42);
    int first = Random::Range(0, 1000);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000), first) << "same seed, same numbers";
    bool sawMax = false, sawMin = false;
    // With three possible values, 20000 draws make missing either end practically impossible.
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6) << "the int maximum is exclusive";
        float f = Random::Range(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);
        sawMax |= v == 5;
        sawMin |= v == 3;
    }
    EXPECT_TRUE(sawMax && sawMin);
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 100; ++i) EXPECT_NEAR(glm::length(Random::rotation()), 1.f, 1e-5f);
}
