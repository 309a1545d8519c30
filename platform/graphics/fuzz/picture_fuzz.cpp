// A fuzzed picture block (pixel data, then the 32-byte header) drawn onto a memory surface.
#include <cstring>

#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OgPicture* p = ogAlloc(size);
    if (!p) return 0;
    if (size) std::memcpy(p, data, size);
    static OgPalette* palette = [] {
        auto* pal = reinterpret_cast<OgPalette*>(ogAlloc(512));
        for (int i = 0; i < 256; ++i) pal[i] = uint16_t(i * 0x0101);
        return pal;
    }();
    ogSelectPalette(palette);
    ogfuzz::exercisePicture(p);
    OgPictureHeader h;
    if (ogGetDesc(p, &h)) ogCheckDesc(&h, size);
    ogFree(p);
    return 0;
}
