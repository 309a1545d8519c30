// Parsing every rule table and text pack of the built data set, as a new game and the first screen
// read them: each file parsed from disk once, every section read. The baseline reads the same
// bytes from memory (a pass that touches every byte).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <cstring>

#include "sys/profile.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> dataFiles() {
    std::vector<std::string> files;
    fs::path data = fs::path(TAIGRUN_GAME_DIR) / "data";
    std::error_code ec;
    for (auto& e : fs::directory_iterator(data, ec)) {
        std::string ext = e.path().extension().string();
        std::string name = e.path().filename().string();
        if (ext == ".cod" || name.rfind("txt", 0) == 0 || name == "geo_enum.ini" || name == "book.ini")
            files.push_back(e.path().string());
    }
    return files;
}

size_t readAllSections(const std::string& path) {
    static std::vector<char> names(1 << 20);
    sys::getPrivateProfileSectionNames(names.data(), names.size(), path);
    static std::vector<char> block(4096);
    size_t total = 0;
    for (const char* n = names.data(); *n; n += std::strlen(n) + 1)
        total += sys::getPrivateProfileSection(n, block.data(), block.size(), path);
    return total;
}

// Seconds per pass over the same bytes in memory, measured in this run.
double memoryPassSeconds(const std::vector<std::string>& files) {
    std::vector<std::string> contents;
    for (auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const int passes = 200;
    auto t0 = std::chrono::steady_clock::now();
    size_t lines = 0;
    for (int i = 0; i < passes; ++i)
        for (auto& c : contents)
            for (char ch : c) lines += ch == '\n';
    benchmark::DoNotOptimize(lines);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / passes;
}

void BM_ParseDataSet(benchmark::State& state) {
    std::vector<std::string> files = dataFiles();
    size_t bytes = 0;
    for (auto& f : files) bytes += fs::file_size(f);
    double baseline = memoryPassSeconds(files);
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        size_t total = 0;
        for (auto& f : files) {
            sys::flushProfileCache(f);
            total += readAllSections(f);
        }
        benchmark::DoNotOptimize(total);
    }
    double perPass =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / double(state.iterations());
    state.counters["files"] = double(files.size());
    state.counters["bytes"] = double(bytes);
    state.counters["x_memory_pass"] = baseline > 0 ? perPass / baseline : 0;
}
BENCHMARK(BM_ParseDataSet)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
