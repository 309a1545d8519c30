// Runs a fuzz target's entry point over every file of its seed folders (and over a few
// generated mutations of each), so a normal build checks the loaders without libFuzzer.
#include <cstdint>
#include <cstdio>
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

int main(int argc, char** argv) {
    unsigned runs = 0;
    uint32_t seed = 12345;
    auto next = [&seed] { seed = seed * 1103515245u + 12345u; return seed >> 8; };
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        std::filesystem::path root(argv[i]);
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(root, ec)) {
            for (auto& e : std::filesystem::recursive_directory_iterator(root, ec))
                if (e.is_regular_file()) files.push_back(e.path());
        } else if (std::filesystem::is_regular_file(root, ec)) {
            files.push_back(root);
        }
        for (auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            runOne(bytes);
            ++runs;
            // Truncations and byte flips of each seed.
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
        }
    }
    runOne({});
    std::printf("replayed %u inputs\n", runs);
    return 0;
}
