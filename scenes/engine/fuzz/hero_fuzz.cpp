// A fuzzed hero file ("hero.000") read into the hero table, which is then asked about its groups.
#include "fuzz_common.h"
#include "playlets/hero_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enginefuzz::world();
    if (FILE* f = std::fopen("hero.000", "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    playlets::HeroTable h;
    h.Read();
    for (uint16_t a = 0; a < 8; ++a) {
        h.GroupOf(a);
        h.SetSpeaking(a, a & 1);
        h.StopGroupSounds(uint16_t(a + 1));
    }
    return 0;
}
