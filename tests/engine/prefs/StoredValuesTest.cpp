// Values that another tool (or a player with the sqlite3 shell) left in the file: out of the
// int range, of the wrong storage type, or of the other kind than the game reads.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "tests/engine/prefs/PrefsTestFolder.hpp"

namespace engine::test {
namespace {

// Rows of the kept-aside table for the key, as "kind|int|text" with SQLite's own types.
std::vector<std::string> KeptAside(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT kind || '|' || typeof(int_value) || ':' || "
                           "ifnull(int_value, '') || '|' || typeof(text_value) || ':' || "
                           "ifnull(text_value, '') FROM prefs_kept_aside WHERE key = ?1",
                           -1, &select, nullptr);
        sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(select) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return rows;
}

struct StoredCase {
    const char* name;
    const char* row;  // the values of one prefs row: key, kind, int_value, text_value
    bool hasKey;      // after loading
    std::int32_t asInt;
    const char* asString;
    const char* logged;     // in the one warning; nullptr for a quiet load
    const char* keptAside;  // the kept-aside row; nullptr for none
};

class StoredValues : public PrefsFolder, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValues, AreCheckedOnLoad) {
    const StoredCase& c = GetParam();
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    PlayerPrefs::SetInt("Gun1", 1);
    PlayerPrefs::Close();
    MakeDatabase(File(), (std::string("INSERT INTO prefs VALUES ") + c.row).c_str());

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first load" : "second load");
        LogCapture log;
        ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
        if (c.logged && pass == 0) {
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(log.contains(c.logged)) << log.lines().front();
            EXPECT_TRUE(log.contains("\"Coins\"")) << "the line names the key";
        }
        EXPECT_EQ(PlayerPrefs::HasKey("Coins"), c.hasKey);
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), c.asInt);
        EXPECT_EQ(PlayerPrefs::GetInt("Gun1"), 1) << "the other keys load as usual";
        PlayerPrefs::Close();
        // A value kept aside once is kept once, however often the game starts.
        EXPECT_EQ(KeptAside(File(), "Coins"),
                  c.keptAside ? std::vector<std::string>{c.keptAside} : std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredValues,
    ::testing::Values(StoredCase{"InRange", "('Coins', 0, 2147483647, NULL)", true, INT32_MAX, "",
                                 nullptr, nullptr},
                      StoredCase{
                          "PastIntMax", "('Coins', 0, 3000000000, NULL)", true, INT32_MAX, "",
                          "holds 3000000000, outside the range of an int; it reads as 2147483647",
                          nullptr},
                      StoredCase{"LargestInteger", "('Coins', 0, 9223372036854775807, NULL)", true,
                                 INT32_MAX, "", "outside the range of an int", nullptr},
                      StoredCase{"PastIntMin", "('Coins', 0, -3000000000, NULL)", true, INT32_MIN,
                                 "", "it reads as -2147483648", nullptr},
                      // SQLite turns '500' into 500 in an INTEGER column; these it cannot.
                      StoredCase{"WordForAnInt", "('Coins', 0, 'lots', NULL)", false, 0, "",
                                 "wrong type", "0|text:lots|null:"},
                      StoredCase{"FractionForAnInt", "('Coins', 0, 2.5, NULL)", false, 0, "",
                                 "wrong type", "0|real:2.5|null:"},
                      StoredCase{"NothingForAnInt", "('Coins', 0, NULL, NULL)", false, 0, "",
                                 "wrong type", "0|null:|null:"},
                      StoredCase{"BytesForAString", "('Coins', 1, NULL, X'414243')", false, 0, "",
                                 "wrong type", "1|null:|blob:ABC"},
                      StoredCase{"NothingForAString", "('Coins', 1, NULL, NULL)", false, 0, "",
                                 "wrong type", "1|null:|null:"}),
    [](const auto& info) { return std::string(info.param.name); });

// "Coins" written as the text '500': reading it as an int gives 0 with one warning and keeps
// the 500 in the file, so the next award cannot destroy it unseen.
TEST_F(PrefsFolder, AnIntReadFromAStringIsKeptAside) {
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    PlayerPrefs::Close();
    MakeDatabase(File(), "INSERT INTO prefs VALUES ('Coins', 1, NULL, '500')");
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    {
        LogCapture log;
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
        ASSERT_EQ(log.lines().size(), 1u) << "one line, not one per read";
        EXPECT_TRUE(log.contains("\"Coins\" holds a string but was read as an int"));
        EXPECT_TRUE(log.contains("kept aside"));
    }
    EXPECT_EQ(PlayerPrefs::GetString("Coins"), "500") << "the value itself is untouched";
    PlayerPrefs::SetInt("Coins", PlayerPrefs::GetInt("Coins") + 150);
    PlayerPrefs::Close();
    EXPECT_EQ(KeptAside(File(), "Coins"), std::vector<std::string>{"1|null:|text:500"});

    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 150);
}

// Files from before the kept-aside table open as they are and get it.
TEST_F(PrefsFolder, AFileWithoutTheKeptAsideTableGetsIt) {
    MakeDatabase(File(),
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                 "int_value INTEGER, text_value TEXT); "
                 "INSERT INTO prefs VALUES ('Coins', 0, 'many', NULL), ('Gun1', 0, 1, NULL)");
    LogCapture log;
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("Gun1"), 1);
    PlayerPrefs::Close();
    EXPECT_EQ(KeptAside(File(), "Coins"), std::vector<std::string>{"0|text:many|null:"});
}

}  // namespace
}  // namespace engine::test
