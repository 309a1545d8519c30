// A fuzzed ".col" palette file read from the disk: its entries, its 5-6-5 table, and the table
// made the palette of the pictures.
#include <cstdio>

#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enginefuzz::World& w = enginefuzz::world();
    if (FILE* f = std::fopen("0001.col", "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        playlets::PaletteFile palette("0001.col");
        if (palette.ColourTable()) {
            if (!palette.Table565()) __builtin_trap();
            playlets::SetQIBPalette(&palette);
        }
        playlets::SetQIBPalette(w.palette.get()); // not left pointing into the palette that goes
    }
    return 0;
}
