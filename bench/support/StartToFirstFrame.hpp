#pragma once
// Times the game from the start of its process to the line it writes once its first frame of
// `scene` is done (`longshot --headless --scene <scene> --frames 1`); the exit after it is not
// counted. Each iteration is one start, reported as manual time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace benchsupport {

inline void TimeStartToFirstFrame(benchmark::State& state, const std::string& exe,
                                  const std::string& scene, const char* failure) {
    using Clock = std::chrono::steady_clock;
    const std::string data =
        (std::filesystem::temp_directory_path() / ("longshot-bench-" + scene)).string();
    const std::string command =
        exe + " --headless --data-dir " + data + " --scene " + scene + " --frames 1 2>&1";
    for (auto _ : state) {
        const auto start = Clock::now();
        FILE* out = popen(command.c_str(), "r");
        if (!out) {
            state.SkipWithError("the game could not be started");
            return;
        }
        char line[512];
        bool framed = false;
        auto framedAt = start;
        while (std::fgets(line, sizeof line, out))
            if (!framed && std::string(line).starts_with("stopped after 1 frames")) {
                framed = true;
                framedAt = Clock::now();
            }
        if (pclose(out) != 0 || !framed) {
            state.SkipWithError(failure);
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(framedAt - start).count());
    }
}

}  // namespace benchsupport
