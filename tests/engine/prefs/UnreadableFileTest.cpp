// A preference file we cannot read is never overwritten: it is moved aside, a fresh file is
// started and the log says where the old one went.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "tests/engine/prefs/PrefsTestFolder.hpp"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// The bytes of a real preference file holding some progress, closed cleanly.
std::string SavedProgressBytes(const fs::path& scratch) {
    PlayerPrefs::Close();
    PlayerPrefs::Open(scratch);
    PlayerPrefs::SetInt("Coins", 500);
    for (int i = 0; i < 600; ++i) PlayerPrefs::SetString("k" + std::to_string(i), "value");
    PlayerPrefs::Close();
    return ReadBytes(scratch / "prefs.db");
}

std::string RandomBytes(size_t n) {
    std::mt19937 random(7);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

struct BadFile {
    const char* name;
    // Writes the bad file at `file`; `good` holds a real saved file's bytes to start from.
    std::function<void(const fs::path& file, const std::string& good)> make;
};

void PrintTo(const BadFile& bad, std::ostream* os) {
    *os << bad.name;
}

void Put(const fs::path& file, const std::string& bytes) {
    WriteBytes(file, bytes);
}

const BadFile kBadFiles[] = {
    {"Garbage", [](auto& f, auto&) { Put(f, RandomBytes(5000)); }},
    {"OneByte", [](auto& f, auto&) { Put(f, "x"); }},
    {"TextFile", [](auto& f, auto&) { Put(f, "Coins=500\nGun1=1\n"); }},
    {"TruncatedInsideHeader", [](auto& f, auto& good) { Put(f, good.substr(0, 60)); }},
    {"TruncatedToFirstPage", [](auto& f, auto& good) { Put(f, good.substr(0, 4096)); }},
    {"TruncatedMidPage", [](auto& f, auto& good) { Put(f, good.substr(0, 6000)); }},
    {"TruncatedLastPage", [](auto& f, auto& good) { Put(f, good.substr(0, good.size() - 4096)); }},
    {"ScribbledTablePage",
     [](auto& f, auto& good) {
         std::string bytes = good;
         bytes.replace(4096, 4096, RandomBytes(4096));
         Put(f, bytes);
     }},
    {"WrongShape",
     [](auto& f, auto&) {
         MakeDatabase(f,
                      "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER);"
                      "INSERT INTO prefs VALUES ('Coins', 500);");
     }},
    {"KeyNotPrimary",
     [](auto& f, auto&) {
         MakeDatabase(f,
                      "CREATE TABLE prefs (key TEXT, kind INTEGER, int_value INTEGER, "
                      "text_value TEXT); INSERT INTO prefs VALUES ('Coins', 0, 500, NULL);");
     }},
    {"AnotherDatabase",
     [](auto& f, auto&) {
         MakeDatabase(f,
                      "CREATE TABLE scores (name TEXT, points INTEGER);"
                      "INSERT INTO scores VALUES ('Coins', 500);");
     }},
    {"PrefsIsAView",
     [](auto& f, auto&) {
         MakeDatabase(f,
                      "CREATE TABLE t (key TEXT PRIMARY KEY, kind, int_value, text_value);"
                      "CREATE VIEW prefs AS SELECT * FROM t;");
     }},
};

class UnreadablePrefs : public PrefsFolder, public ::testing::WithParamInterface<BadFile> {};

TEST_P(UnreadablePrefs, IsKeptAsideAndAFreshFileStarted) {
    const auto scratch = folder_ / "scratch";
    const std::string good = SavedProgressBytes(scratch);
    ASSERT_GT(good.size(), 3u * 4096) << "the saved file should span several pages";
    GetParam().make(File(), good);
    const std::string original = ReadBytes(File());

    LogCapture log;
    const auto opened = PlayerPrefs::Open(folder_);
    ASSERT_FALSE(opened.inMemory());
    ASSERT_TRUE(opened.keptOldFile());
    EXPECT_EQ(opened.keptAside.parent_path(), folder_);
    EXPECT_EQ(opened.keptAside.filename().string().rfind("prefs.db.unreadable-", 0), 0u)
        << opened.keptAside;
    EXPECT_TRUE(ReadBytes(opened.keptAside) == original) << "the old bytes must be kept intact";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(opened.keptAside.string())) << log.lines()[0];

    // Fresh, and a real store from here on.
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    PlayerPrefs::SetInt("Coins", 20);
    LogCapture quiet;
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 20);
    EXPECT_TRUE(quiet.lines().empty());
    EXPECT_TRUE(ReadBytes(opened.keptAside) == original);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadablePrefs, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty file, or a database with nothing in it, holds no progress: it is simply used.
TEST_F(PrefsFolder, EmptyFilesAreUsedWithoutComplaint) {
    for (const bool emptyDatabase : {false, true}) {
        SCOPED_TRACE(emptyDatabase ? "empty database" : "empty file");
        PlayerPrefs::Close();
        fs::remove(File());
        if (emptyDatabase)
            MakeDatabase(File(), "PRAGMA user_version = 3; CREATE TABLE x (a); DROP TABLE x;");
        else
            WriteBytes(File(), "");
        LogCapture log;
        const auto opened = PlayerPrefs::Open(folder_);
        EXPECT_FALSE(opened.inMemory());
        EXPECT_FALSE(opened.keptOldFile());
        EXPECT_TRUE(log.lines().empty());
        PlayerPrefs::SetInt("Coins", 5);
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 5);
    }
}

// The WAL and shared-memory files go with the main file: a stale WAL beside a fresh file would
// be replayed into it.
TEST_F(PrefsFolder, CompanionFilesMoveWithIt) {
    WriteBytes(File(), "not a database at all, but long enough to look like something");
    WriteBytes(File().string() + "-wal", "old wal");
    WriteBytes(File().string() + "-shm", "old shm");
    const auto opened = PlayerPrefs::Open(folder_);
    ASSERT_TRUE(opened.keptOldFile());
    EXPECT_EQ(ReadBytes(opened.keptAside.string() + "-wal"), "old wal");
    // The shared-memory index is SQLite's scratch space, rebuilt on every open: it only has to
    // travel with the others.
    EXPECT_TRUE(fs::exists(opened.keptAside.string() + "-shm"));
}

// An empty file beside a WAL may still have the progress in the WAL: both are kept.
TEST_F(PrefsFolder, EmptyFileWithAWriteAheadLogIsKept) {
    WriteBytes(File(), "");
    WriteBytes(File().string() + "-wal", "frames");
    const auto opened = PlayerPrefs::Open(folder_);
    ASSERT_TRUE(opened.keptOldFile());
    EXPECT_EQ(ReadBytes(opened.keptAside.string() + "-wal"), "frames");
    EXPECT_FALSE(opened.inMemory());
}

// Two bad files within the same second each keep their own name.
TEST_F(PrefsFolder, ASecondBadFileDoesNotReplaceTheFirst) {
    WriteBytes(File(), "first bad file");
    const auto first = PlayerPrefs::Open(folder_);
    PlayerPrefs::Close();
    WriteBytes(File(), "second bad file");
    const auto second = PlayerPrefs::Open(folder_);
    ASSERT_TRUE(first.keptOldFile());
    ASSERT_TRUE(second.keptOldFile());
    EXPECT_NE(first.keptAside, second.keptAside);
    EXPECT_EQ(ReadBytes(first.keptAside), "first bad file");
    EXPECT_EQ(ReadBytes(second.keptAside), "second bad file");
}

// Entries of a kind this build does not know are skipped, not a reason to drop the file.
TEST_F(PrefsFolder, UnknownKindsAreSkippedAndTheRestKept) {
    MakeDatabase(File(),
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                 "int_value INTEGER, text_value TEXT);"
                 "INSERT INTO prefs VALUES ('Coins', 0, 40, NULL), ('claimTime', 1, NULL, 'x'),"
                 "('Future', 9, 1, 'y');");
    LogCapture log;
    const auto opened = PlayerPrefs::Open(folder_);
    EXPECT_FALSE(opened.keptOldFile());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 40);
    EXPECT_EQ(PlayerPrefs::GetString("claimTime"), "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("Future"));
    EXPECT_EQ(log.lines().size(), 1u);
}

// When the folder cannot be written, the bad file cannot be moved: it is left exactly as it
// was and the game runs in memory.
TEST_F(PrefsFolder, BadFileInAReadOnlyFolderIsLeftAlone) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    WriteBytes(File(), "garbage that must stay");
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture log;
    const auto opened = PlayerPrefs::Open(folder_);
    EXPECT_TRUE(opened.inMemory());
    EXPECT_FALSE(opened.keptOldFile());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(ReadBytes(File()), "garbage that must stay");
    PlayerPrefs::SetInt("Coins", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 3);
}

}  // namespace
}  // namespace engine::test
