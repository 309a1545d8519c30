// A fuzzed pack opened the way the game opens one, from a file by its path: the file is read whole
// and checked, and every entry is read and inflated; then the file is cut under the open pack,
// which must go on giving what it read.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fuzz_common.h"
#include "internal.h"

namespace {

void readEntries(OgPack* pack) {
    const int count = ogEntryCount(pack);
    for (int id = 0; id < count && id < 64; ++id) {
        uint8_t* bytes = nullptr;
        size_t n = 0;
        if (ogReadEntry(pack, id, &bytes, &n)) ogFree(bytes);
        if (OgPicture* p = ogLoadEntry(pack, id)) ogFree(p);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/ograf_pack_file_fuzz_" + std::to_string(::getpid()) + ".PAK";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // Looked up without regard to case, as the game's paths are.
    std::string asWritten = path;
    asWritten.replace(asWritten.size() - 3, 3, "pak");
    OgPack* pack = ogOpenPack(asWritten.c_str(), 0);
    if (!pack) return 0;
    readEntries(pack);
    if (truncate(path.c_str(), off_t(size / 2)) == 0) readEntries(pack);
    ogClosePack(pack);
    return 0;
}
