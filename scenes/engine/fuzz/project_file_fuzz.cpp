// A fuzzed project file as the engine opens it from the disk: its title, then the project.
#include <cstdio>

#include "fuzz_common.h"
#include "playlets/game_project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enginefuzz::world();
    if (FILE* f = std::fopen("fuzz.gam", "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    playlets::ReadProjectFile("fuzz.gam");
    return 0;
}
