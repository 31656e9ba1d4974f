// The saved-progress store: reads come from memory, writes go through to SQLite at once.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PlayerPrefs.hpp"

namespace {

using engine::PlayerPrefs;

// A temporary folder holding an open store with a realistic number of keys.
class OpenStore {
  public:
    OpenStore() {
        std::string pattern = std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX";
        folder_ = mkdtemp(pattern.data());
        PlayerPrefs::Open(folder_);
        for (int i = 1; i <= 9; ++i) PlayerPrefs::SetInt("Gun" + std::to_string(i), 1);
        for (const char* key : {"Unlocked", "Unlocked1", "Unlocked2", "Tutorial", "ModeOpen"})
            PlayerPrefs::SetInt(key, 3);
        PlayerPrefs::SetInt("Coins", 1000);
        PlayerPrefs::SetString("claimTime", "12/23/2026 04:19:31");
    }
    ~OpenStore() {
        PlayerPrefs::Close();
        std::filesystem::remove_all(folder_);
    }

  private:
    std::filesystem::path folder_;
};

void BM_GetIntHit(benchmark::State& state) {
    OpenStore store;
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt("Coins"));
}
BENCHMARK(BM_GetIntHit);

void BM_GetStringHit(benchmark::State& state) {
    OpenStore store;
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetString("claimTime"));
}
BENCHMARK(BM_GetStringHit);

void BM_SetInt(benchmark::State& state) {
    OpenStore store;
    int coins = 0;
    for (auto _ : state) PlayerPrefs::SetInt("Coins", ++coins);
}
BENCHMARK(BM_SetInt)->UseRealTime();

// Save after one write, as the daily reward does: checkpoint plus fsyncs.
void BM_SetIntThenSave(benchmark::State& state) {
    OpenStore store;
    int coins = 0;
    for (auto _ : state) {
        PlayerPrefs::SetInt("Coins", ++coins);
        PlayerPrefs::Save();
    }
}
BENCHMARK(BM_SetIntThenSave)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
