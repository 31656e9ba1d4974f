#include "engine/prefs/PlayerPrefs.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "tests/engine/prefs/PrefsTestFolder.hpp"

namespace engine::test {
namespace {

using namespace std::string_literals;

// --- In memory: what every other module's tests see without opening a file -------------

class PrefsInMemory : public ::testing::Test {
  protected:
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override { PlayerPrefs::Close(); }
};

TEST_F(PrefsInMemory, AbsentKeysReadAsDefaults) {
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("claimTime"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    EXPECT_TRUE(PlayerPrefs::Path().empty());
}

TEST_F(PrefsInMemory, WritesAreReadBackAtOnce) {
    PlayerPrefs::SetInt("Coins", 250);
    PlayerPrefs::SetInt("Coins", PlayerPrefs::GetInt("Coins") - 100);
    PlayerPrefs::SetInt("Low", INT32_MIN);
    PlayerPrefs::SetInt("High", INT32_MAX);
    PlayerPrefs::SetString("claimTime", "12/23/2026 04:19:31");
    PlayerPrefs::Save();  // harmless without a file

    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 150);
    EXPECT_EQ(PlayerPrefs::GetInt("Low"), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("High"), INT32_MAX);
    EXPECT_EQ(PlayerPrefs::GetString("claimTime"), "12/23/2026 04:19:31");
    EXPECT_TRUE(PlayerPrefs::HasKey("Coins"));
}

TEST_F(PrefsInMemory, KeysAreComparedExactly) {
    PlayerPrefs::SetInt("Coins", 1);
    PlayerPrefs::SetInt("coins", 2);
    PlayerPrefs::SetInt("Coins ", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins "), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("COINS"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Unlock"), 0);  // a prefix of "Unlocked" is another key
}

TEST_F(PrefsInMemory, DeleteAllForgetsEverything) {
    PlayerPrefs::SetInt("Gun1", 1);
    PlayerPrefs::SetString("claimTime", "x");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("Gun1"));
    EXPECT_FALSE(PlayerPrefs::HasKey("claimTime"));
}

// --- A key written as one kind and read as the other ----------------------------------

struct KindCase {
    const char* name;
    bool intLast;  // false: int then string; true: string then int
};

class PrefsKindSwitch : public PrefsFolder, public ::testing::WithParamInterface<KindCase> {};

// The last write decides the kind; reading the other kind gives its default, before and after
// the file is reopened.
TEST_P(PrefsKindSwitch, LastWriteDecidesTheKind) {
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    if (GetParam().intLast) {
        PlayerPrefs::SetString("T", "1");
        PlayerPrefs::SetInt("T", 7);
    } else {
        PlayerPrefs::SetInt("T", 7);
        PlayerPrefs::SetString("T", "1");
    }
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopening");
        EXPECT_TRUE(PlayerPrefs::HasKey("T"));
        EXPECT_EQ(PlayerPrefs::GetInt("T"), GetParam().intLast ? 7 : 0);
        EXPECT_EQ(PlayerPrefs::GetString("T"), GetParam().intLast ? "" : "1");
        Reopen();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsKindSwitch,
                         ::testing::Values(KindCase{"IntThenString", false},
                                           KindCase{"StringThenInt", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- On disk -------------------------------------------------------------------------------

using PrefsOnDisk = PrefsFolder;

TEST_F(PrefsOnDisk, FreshFolderOpensQuietlyAndEmpty) {
    PlayerPrefs::SetInt("Coins", 99);  // written before Open: not part of the saved progress
    LogCapture log;
    const auto opened = PlayerPrefs::Open(folder_ / "new" / "deeper");
    EXPECT_EQ(opened.path, folder_ / "new" / "deeper" / "prefs.db");
    EXPECT_EQ(PlayerPrefs::Path(), opened.path);
    EXPECT_FALSE(opened.keptOldFile());
    EXPECT_TRUE(std::filesystem::exists(opened.path));
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsOnDisk, ProgressSurvivesCloseAndOpen) {
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    PlayerPrefs::SetInt("Coins", 1200);
    PlayerPrefs::SetInt("Coins", 1100);
    PlayerPrefs::SetInt("Low", INT32_MIN);
    PlayerPrefs::SetInt("High", INT32_MAX);
    PlayerPrefs::SetString("claimTime", "12/23/2026 04:19:31");
    PlayerPrefs::SetString("Blank", "");
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));  // closed: back to an empty memory store

    LogCapture log;
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1100);
    EXPECT_EQ(PlayerPrefs::GetInt("Low"), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("High"), INT32_MAX);
    EXPECT_EQ(PlayerPrefs::GetString("claimTime"), "12/23/2026 04:19:31");
    EXPECT_TRUE(PlayerPrefs::HasKey("Blank"));
    EXPECT_EQ(PlayerPrefs::GetString("Blank"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("Gun1"));

    PlayerPrefs::DeleteAll();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    EXPECT_FALSE(PlayerPrefs::HasKey("claimTime"));
}

// Keys come from outside (platform packages, edited files): they are bound, never spliced into
// SQL, and come back byte for byte.
TEST_F(PrefsOnDisk, OddKeysAndValuesAreStoredLiterally) {
    const std::vector<std::string> keys = {
        "Gun1",
        "claimTime",
        "UnlockStatus1",
        "it's",
        "say \"hi\"",
        "a;b",
        "x'); DROP TABLE prefs; --",
        "'; DELETE FROM prefs WHERE '1'='1",
        "ключ",
        "鍵🔑",
        "",
        "nul\0inside"s,
        "  spaced  ",
        std::string(2000, 'k'),
    };
    const std::vector<std::string> texts = {"", "ünïcödé ✓", "line\nbreak", "nul\0inside"s,
                                            std::string(100000, 'v')};
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    for (size_t i = 0; i < keys.size(); ++i) PlayerPrefs::SetInt(keys[i], static_cast<int>(i) + 1);
    for (size_t i = 0; i < texts.size(); ++i)
        PlayerPrefs::SetString("text" + std::to_string(i), texts[i]);
    Reopen();

    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetInt(keys[i]), static_cast<int>(i) + 1) << "key " << keys[i];
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("text" + std::to_string(i)), texts[i]) << "text " << i;
    EXPECT_FALSE(PlayerPrefs::HasKey("nul"));  // the NUL is part of the key, not its end
}

// The game may be killed at any moment after a write returns (a phone closing the app): the
// write must already be in the WAL, without any Save.
TEST_F(PrefsOnDisk, WriteSurvivesSigkillRightAfterIt) {
    PlayerPrefs::Close();  // the child must not inherit an open connection
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        PlayerPrefs::Open(folder_);
        PlayerPrefs::SetString("claimTime", "before");
        PlayerPrefs::SetInt("Coins", 500);
        PlayerPrefs::SetInt("Coins", 750);
        PlayerPrefs::SetString("claimTime", "after");
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    LogCapture log;
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 750);
    EXPECT_EQ(PlayerPrefs::GetString("claimTime"), "after");
    EXPECT_TRUE(log.lines().empty());
}

// A purchase writes its coins and its rifle together: when the file refuses any of the values
// (here a trigger refuses the rifle, as a full disk or a lock would refuse the commit), neither
// the file nor memory keeps the other.
TEST_F(PrefsOnDisk, SetIntsWritesAllOrNothing) {
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    PlayerPrefs::SetInt("Coins", 5000);
    PlayerPrefs::Close();
    MakeDatabase(File(),
                 "CREATE TRIGGER refuse_gun2 BEFORE INSERT ON prefs WHEN NEW.key = 'Gun2' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());

    EXPECT_TRUE(PlayerPrefs::SetInts({{"Coins", 3500}, {"Gun1", 1}}));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 3500);
    {
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::SetInts({{"Coins", 1000}, {"Gun2", 1}}));
        EXPECT_TRUE(log.contains("refused"));
    }
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 3500);
    EXPECT_FALSE(PlayerPrefs::HasKey("Gun2"));
    // The failed transaction left nothing open: the next single write still commits.
    PlayerPrefs::SetInt("Gun3", 1);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 3500);
    EXPECT_EQ(PlayerPrefs::GetInt("Gun1"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Gun2"));
    EXPECT_EQ(PlayerPrefs::GetInt("Gun3"), 1);
}

// Killed in the middle of a run of purchases, the file holds whole purchases only: every coin
// spent has its item.
TEST_F(PrefsOnDisk, SetIntsSurvivesSigkillMidRun) {
    PlayerPrefs::Close();
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            PlayerPrefs::Open(folder_);
            for (int bought = PlayerPrefs::GetInt("Bought") + 1;; ++bought)
                PlayerPrefs::SetInts({{"Coins", 1000000 - bought}, {"Bought", bought}});
        }
        usleep(20000 + 15000 * round);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;

        ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
        EXPECT_EQ(PlayerPrefs::GetInt("Coins") + PlayerPrefs::GetInt("Bought"), 1000000);
        PlayerPrefs::Close();
    }
}

TEST_F(PrefsInMemory, SetIntsWritesEveryValue) {
    EXPECT_TRUE(PlayerPrefs::SetInts({{"Coins", 250}, {"Gun1", 1}}));
    PlayerPrefs::SetString("Gun2", "x");
    EXPECT_TRUE(PlayerPrefs::SetInts({{"Gun2", 1}}));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 250);
    EXPECT_EQ(PlayerPrefs::GetInt("Gun1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Gun2"), 1);
}

// Save moves everything from the WAL into prefs.db itself: a copy of that one file, taken
// while the game still runs, holds the progress.
TEST_F(PrefsOnDisk, SaveLeavesEverythingInTheMainFile) {
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    PlayerPrefs::SetInt("ModeOpen", 3);
    PlayerPrefs::SetString("claimTime", "now");
    PlayerPrefs::Save();

    const auto copy = folder_ / "copy";
    std::filesystem::create_directory(copy);
    std::filesystem::copy_file(File(), copy / "prefs.db");
    PlayerPrefs::Close();
    ASSERT_FALSE(PlayerPrefs::Open(copy).inMemory());
    EXPECT_EQ(PlayerPrefs::GetInt("ModeOpen"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("claimTime"), "now");
}

// Players and support staff inspect the file with the stock shell, even while the game runs.
TEST_F(PrefsOnDisk, TheSqliteShellCanReadTheFile) {
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sqlite3 shell not installed";
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    PlayerPrefs::SetInt("Coins", 4321);
    PlayerPrefs::SetString("claimTime", "it's \"late\"");

    const std::string command = "sqlite3 '" + File().string() +
                                "' \"SELECT kind, int_value FROM prefs WHERE key = 'Coins'; "
                                "SELECT text_value FROM prefs WHERE key = 'claimTime';\"";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(output, "0|4321\nit's \"late\"\n");
}

// No file can be made (here the "folder" is a regular file, which stops even root): the game
// still runs, on an in-memory store, and says so once.
TEST_F(PrefsOnDisk, WithoutAUsableFolderTheStoreStaysInMemory) {
    const auto notAFolder = folder_ / "plain-file";
    WriteBytes(notAFolder, "x");
    LogCapture log;
    const auto opened = PlayerPrefs::Open(notAFolder);
    EXPECT_TRUE(opened.inMemory());
    EXPECT_TRUE(PlayerPrefs::Path().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("memory only"));

    PlayerPrefs::SetInt("Coins", 10);
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 10);
    EXPECT_EQ(ReadBytes(notAFolder), "x");
}

}  // namespace
}  // namespace engine::test
