/*
 * Lets preference tests plant or inspect the raw file under File() while the store is closed, then
 * open folder_ and check what PlayerPrefs loads from it.
 */
#pragma once
// A fresh temporary folder per test, with the store closed before and after.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/PlayerPrefs.hpp"

namespace engine::test {

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before a test opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds a database by hand, the way another tool (or an older build) might have left it.
inline void MakeDatabase(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class PrefsFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "prefs-test-XXXXXX");
        // mkdtemp replaces the X's inside the string itself, so afterwards pattern names the
        // folder it created.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        PlayerPrefs::Close();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        std::error_code ec;
        // A test may have taken away write permission, without which remove_all could not delete
        // the folder's entries.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(folder_, ec);
    }

    std::filesystem::path File() const { return folder_ / "prefs.db"; }
    void Reopen() {
        // Closing drops the values held in memory, so later reads show only what reached the file.
        PlayerPrefs::Close();
        ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    }

    std::filesystem::path folder_;
};

}  // namespace engine::test
