// Replaying the recorded games against the time they were played: each benchmark runs one replay of
// the whole program (tools/replay/replay, headless, as fast as it goes) and reports how many times
// faster than the real game it ran ("faster"), with the played and the replayed seconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

double playedSeconds(const fs::path& recording) {
    std::ifstream in(recording);
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::string word;
        unsigned long long ms = 0;
        if (s >> word && word == "played" && s >> ms) return double(ms) / 1000.0;
    }
    return 0;
}

void replayGame(benchmark::State& state, fs::path recording) {
    const std::string out = std::string(TAIGRUN_BINARY_DIR) + "/bench/replay-" + recording.parent_path().filename().string();
    const std::string cmd = std::string(TAIGRUN_SOURCE_DIR) + "/tools/replay/replay " + TAIGRUN_GAME_DIR + " " +
                            recording.string() + " " + out + " > /dev/null";
    const double played = playedSeconds(recording);
    double replayed = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("the replay failed");
            return;
        }
        replayed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(replayed);
    }
    state.counters["played_s"] = played;
    state.counters["replayed_s"] = replayed;
    state.counters["faster"] = replayed > 0 ? played / replayed : 0;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path games = fs::path(TAIGRUN_SOURCE_DIR) / "tools/replay/games";
    if (fs::is_directory(games))
        for (const auto& entry : fs::directory_iterator(games)) {
            fs::path recording = entry.path() / "recording.txt";
            if (fs::exists(recording) && playedSeconds(recording) > 0)
                benchmark::RegisterBenchmark(("replay/" + entry.path().filename().string()).c_str(), replayGame,
                                             recording)
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Repetitions(3)
                    ->ReportAggregatesOnly(false)
                    ->Unit(benchmark::kSecond);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
