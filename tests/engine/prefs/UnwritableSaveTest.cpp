// A save the game can read but not write (a read-only file or folder), and writes the disk
// refuses in the middle of play (a full disk): the progress is shown, the game says it cannot
// save, and every refused write is written once the disk takes it again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "tests/engine/prefs/PrefsTestFolder.hpp"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Root ignores permissions, so the player is played by "nobody" in a child process; the child
// reports the first failed check on stderr and in its exit code.
#define CHILD_CHECK(condition)                                                  \
    do {                                                                        \
        if (!(condition)) {                                                     \
            std::fprintf(stderr, "line %d: %s failed\n", __LINE__, #condition); \
            return 1;                                                           \
        }                                                                       \
    } while (0)

int RunAsPlayer(const fs::path& folder, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0) {
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                (void)::chown(entry.path().c_str(), kNobody, kNobody);
            (void)::chown(folder.c_str(), kNobody, kNobody);
            if (setresgid(kNobody, kNobody, kNobody) != 0 ||
                setresuid(kNobody, kNobody, kNobody) != 0)
                _exit(99);
        }
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

struct ReadOnlyCase {
    const char* name;
    bool fileReadOnly;
    bool folderReadOnly;
};

class ReadOnlySave : public PrefsFolder, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlySave, IsReadSaysSoAndWritesOnceItCan) {
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    PlayerPrefs::SetInt("Coins", 500);
    PlayerPrefs::SetString("claimTime", "yesterday");
    PlayerPrefs::Close();
    fs::permissions(folder_, fs::perms::owner_all);
    const ReadOnlyCase c = GetParam();

    const int code = RunAsPlayer(folder_, [&] {
        if (c.fileReadOnly) fs::permissions(File(), fs::perms::owner_read);
        if (c.folderReadOnly)
            fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
        LogCapture log;
        const auto opened = PlayerPrefs::Open(folder_);
        CHILD_CHECK(!opened.inMemory());
        CHILD_CHECK(opened.readOnly);
        CHILD_CHECK(log.contains("can be read but not written"));
        CHILD_CHECK(PlayerPrefs::GetInt("Coins") == 500);
        CHILD_CHECK(PlayerPrefs::GetString("claimTime") == "yesterday");
        CHILD_CHECK(PlayerPrefs::CannotSave());

        PlayerPrefs::SetInt("Coins", 650);  // an award while nothing can be written
        CHILD_CHECK(PlayerPrefs::GetInt("Coins") == 650);
        CHILD_CHECK(!PlayerPrefs::SetInts({{"Coins", 150}, {"Gun2", 1}}));  // no purchase
        CHILD_CHECK(PlayerPrefs::GetInt("Coins") == 650);
        CHILD_CHECK(!PlayerPrefs::Retry());
        PlayerPrefs::Save();
        CHILD_CHECK(PlayerPrefs::CannotSave());

        // The player fixes the permissions while the game runs.
        fs::permissions(folder_, fs::perms::owner_all);
        fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
        CHILD_CHECK(PlayerPrefs::Retry());
        CHILD_CHECK(!PlayerPrefs::CannotSave());
        CHILD_CHECK(log.contains("can be written again"));
        PlayerPrefs::SetString("claimTime", "today");
        PlayerPrefs::Close();
        return 0;
    });
    ASSERT_EQ(code, 0);

    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 650);
    EXPECT_EQ(PlayerPrefs::GetString("claimTime"), "today");
    EXPECT_FALSE(PlayerPrefs::HasKey("Gun2"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlySave,
                         ::testing::Values(ReadOnlyCase{"File", true, false},
                                           ReadOnlyCase{"Folder", false, true},
                                           ReadOnlyCase{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A read-only save closed while still read-only: the changes it could not write are named in
// the log, never dropped without a word.
TEST_F(PrefsFolder, ChangesThatCouldNotBeWrittenAreReportedAtClose) {
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    PlayerPrefs::SetInt("Coins", 500);
    PlayerPrefs::Close();
    const int code = RunAsPlayer(folder_, [&] {
        fs::permissions(File(), fs::perms::owner_read);
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
        CHILD_CHECK(PlayerPrefs::Open(folder_).readOnly);
        PlayerPrefs::SetInt("Coins", 650);
        PlayerPrefs::SetInt("Gun1", 1);
        LogCapture log;
        PlayerPrefs::Close();
        CHILD_CHECK(log.contains("2 changed values could not be written"));
        return 0;
    });
    EXPECT_EQ(code, 0);
}

// Writes refused in the middle of play (a trigger stands in for the full disk): the game goes
// on from memory, logs once, says it cannot save, and writes everything once the disk takes it.
TEST_F(PrefsFolder, RefusedWritesAreWrittenWhenTheDiskTakesThemAgain) {
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    PlayerPrefs::SetInt("Coins", 100);
    EXPECT_FALSE(PlayerPrefs::CannotSave());
    MakeDatabase(File(),
                 "CREATE TRIGGER full_i BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'disk "
                 "full'); END; CREATE TRIGGER full_u BEFORE UPDATE ON prefs BEGIN SELECT "
                 "RAISE(ABORT, 'disk full'); END");
    {
        LogCapture log;
        PlayerPrefs::SetInt("Coins", 250);
        PlayerPrefs::SetString("claimTime", "now");
        PlayerPrefs::SetInt("Coins", 400);
        EXPECT_EQ(log.lines().size(), 1u) << "one line for the run of failures";
        EXPECT_TRUE(log.contains("disk full"));
        EXPECT_TRUE(PlayerPrefs::CannotSave());
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 400);
        EXPECT_FALSE(PlayerPrefs::Retry());
        PlayerPrefs::RetryIfDue();  // too soon after the last try: does nothing
    }
    MakeDatabase(File(), "DROP TRIGGER full_i; DROP TRIGGER full_u");
    {
        LogCapture log;
        EXPECT_TRUE(PlayerPrefs::Retry());
        EXPECT_TRUE(log.contains("works again"));
    }
    EXPECT_FALSE(PlayerPrefs::CannotSave());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 400);
    EXPECT_EQ(PlayerPrefs::GetString("claimTime"), "now");
}

// A refused DeleteAll is not forgotten either: the retry clears the rows it would have.
TEST_F(PrefsFolder, ARefusedDeleteAllIsRetried) {
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    PlayerPrefs::SetInt("Coins", 100);
    PlayerPrefs::SetInt("Gun1", 1);
    MakeDatabase(File(),
                 "CREATE TRIGGER keep BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); "
                 "END");
    {
        LogCapture log;
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("Coins", 5);
    }
    EXPECT_TRUE(PlayerPrefs::CannotSave());
    MakeDatabase(File(), "DROP TRIGGER keep");
    PlayerPrefs::SetInt("Gun3", 1);  // the next write takes everything waiting with it
    EXPECT_FALSE(PlayerPrefs::CannotSave());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("Gun1"));
    EXPECT_EQ(PlayerPrefs::GetInt("Gun3"), 1);
}

}  // namespace
}  // namespace engine::test
