// The saved progress on hostile files. An input starting with 'F' is the bytes of prefs.db
// itself (the rest of it); any other input is read as rows, each
//   <kind byte> <key length byte> <key> <storage byte> <value length byte> <value>
// stored with SQLite's storage class of the storage byte, so every mix of kinds, types and
// out-of-range numbers reaches the loader. Open, reads, writes and Close must never crash.
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "tests/fuzz/FuzzFolder.hpp"

namespace {

using engine::PlayerPrefs;

void WriteRows(const std::filesystem::path& file, const std::uint8_t* data, size_t size) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_exec(db,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                 "int_value INTEGER, text_value TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, ?2, ?3, ?4)", -1, &insert,
                       nullptr);
    size_t at = 0;
    auto take = [&](size_t n) {
        const std::string part(reinterpret_cast<const char*>(data + at), std::min(n, size - at));
        at += part.size();
        return part;
    };
    while (at + 3 <= size) {
        const int kind = data[at++] % 4 - 1;  // -1 and 2 are kinds this build does not know
        const std::string key = take(data[at++] % 32);
        if (at + 2 > size) break;
        const int storage = data[at++] % 5;
        const std::string value = take(data[at++] % 32);
        std::int64_t number = 0;
        std::memcpy(&number, value.data(), std::min(value.size(), sizeof number));
        sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, kind);
        const int column = kind == 1 ? 4 : 3;
        switch (storage) {
            case 0:
                sqlite3_bind_int64(insert, column, number);
                break;
            case 1:
                sqlite3_bind_double(insert, column, double(number) / 7.0);
                break;
            case 2:
                sqlite3_bind_text(insert, column, value.data(), int(value.size()),
                                  SQLITE_TRANSIENT);
                break;
            case 3:
                sqlite3_bind_blob(insert, column, value.data(), int(value.size()),
                                  SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_null(insert, column);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    const auto folder = fuzz::ScratchFolder() / "save";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    if (size > 0 && data[0] == 'F')
        fuzz::WriteFile(folder / "prefs.db", data + 1, size - 1);
    else
        WriteRows(folder / "prefs.db", data, size);

    PlayerPrefs::Open(folder);
    for (const char* key : {"Coins", "Gun1", "claimTime", ""}) {
        const int coins = PlayerPrefs::GetInt(key);
        (void)PlayerPrefs::GetString(key);
        PlayerPrefs::SetInt(key, coins / 2 + 1);
    }
    (void)PlayerPrefs::SetInts({{"Coins", 1}, {"Gun2", 1}});
    PlayerPrefs::SetString("claimTime", "now");
    PlayerPrefs::Close();
    return 0;
}
