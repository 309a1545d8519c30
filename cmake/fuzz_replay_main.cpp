// Runs a fuzz target's entry point over every file of its seed folders (and over a few
// generated mutations of each), so a normal build checks the loaders without libFuzzer.
//   target [--shard=K/N] seed-folder-or-file...
// With a shard, only the files whose place in the sorted list is K modulo N are run, so that a
// slow target can be spread over N tests that run side by side. Each file's mutations come from
// a generator seeded by its place, so a file meets the same inputs in whichever shard it falls.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static void runOne(const std::vector<uint8_t>& bytes) {
    // A copy of exactly the input's size, so reads past the end are caught by the sanitizers.
    std::vector<uint8_t> copy(bytes);
    LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
}

static unsigned replayFile(const std::filesystem::path& file, uint32_t seed) {
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unsigned runs = 0;
    runOne(bytes);
    ++runs;
    // Truncations and byte flips of the seed.
    for (size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 64) {
        runOne(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        ++runs;
    }
    for (int m = 0; m < 200 && !bytes.empty(); ++m) {
        std::vector<uint8_t> mutated(bytes);
        for (int k = 0; k < 4; ++k) mutated[next() % mutated.size()] = static_cast<uint8_t>(next());
        runOne(mutated);
        ++runs;
    }
    return runs;
}

int main(int argc, char** argv) {
    unsigned shard = 0, shards = 1;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--shard=", 8) == 0) {
            if (std::sscanf(argv[i] + 8, "%u/%u", &shard, &shards) != 2 || shards == 0 || shard >= shards) {
                std::fprintf(stderr, "bad shard %s (want --shard=K/N with K < N)\n", argv[i] + 8);
                return 2;
            }
            continue;
        }
        std::error_code ec;
        std::filesystem::path root(argv[i]);
        std::vector<std::filesystem::path> found;
        if (std::filesystem::is_directory(root, ec)) {
            for (auto& e : std::filesystem::recursive_directory_iterator(root, ec))
                if (e.is_regular_file()) found.push_back(e.path());
        } else if (std::filesystem::is_regular_file(root, ec)) {
            found.push_back(root);
        }
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    unsigned runs = 0;
    for (size_t i = shard; i < files.size(); i += shards) runs += replayFile(files[i], 12345u + 7919u * uint32_t(i));
    if (shard == 0) {
        runOne({});
        ++runs;
    }
    std::printf("replayed %u inputs\n", runs);
    return 0;
}
