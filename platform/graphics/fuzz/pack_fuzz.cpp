// A fuzzed pack: the index is checked, then every entry is read as a picture, a descriptor, raw
// bytes, a palette and a font, and what loads is drawn.
#include <string>

#include "fuzz_common.h"
#include "internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OgPack* pack = og::openPackFromMemory(data, size);
    if (!pack) return 0;
    OgSurface* s = ogfuzz::surface();
    const int count = ogEntryCount(pack);
    for (int id = 0; id < count && id < 64; ++id) {
        ogIsPacked(pack, id);
        if (OgPicture* p = ogLoadEntry(pack, id)) {
            ogfuzz::exercisePicture(p);
            ogFree(p);
        }
        OgPictureHeader h;
        if (ogReadDesc(pack, id | OG_DESC_IN_PACK, &h)) ogDrawDesc(s, &h);
        ogReadDesc(pack, id, &h);
        uint8_t* bytes = nullptr;
        size_t n = 0;
        if (ogReadEntry(pack, id, &bytes, &n)) ogFree(bytes);
        if (OgPalette* pal = ogLoadPalette(pack, id)) {
            ogSelectPalette(pal);
            ogFree(pal);
        }
        const std::string& name = pack->entries[size_t(id)].name;
        if (ogFindEntry(pack, name.c_str()) < 0 && name.find('\0') == std::string::npos) __builtin_trap();
        if (OgFont* font = ogLoadFont(pack, name.c_str())) {
            OgTextStyle style;
            ogInitTextStyle(font, &style);
            ogDrawText(s, &style, "Taiga 0123", 1000, 760);
            ogFree(font);
        }
    }
    ogReadDesc(pack, -1 | OG_DESC_IN_PACK, nullptr);
    ogClosePack(pack);
    return 0;
}
