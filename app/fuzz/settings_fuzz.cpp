// A fuzzed Taigrun.ini: the folder search path built from its [folders], every setting the game
// reads in each of the forms it reads them, and the start-up's completion of missing keys, after
// which the file must hold every key.
#include <cstdint>
#include <cstdlib>

#include "app/data_check.h"
#include "app/profile_file.h"
#include "app/resource_manager.h"
#include "fuzz_folder.h"

namespace {

constexpr const char* kKeys[][2] = {
    {"startup", "dd_exclusive"}, {"startup", "intro"},     {"settings", "wave_vol"},
    {"settings", "safe_cur"},    {"settings", "smooth_nav"}, {"settings", "smooth_lay"},
    {"settings", "messages"},    {"urls", "dat_file"},     {"urls", "log_mail"},
    {"urls", "be_member"},
};

void readAll(const ProfileFile& ini) {
    for (const auto& k : kKeys) {
        ini.getString(k[0], k[1]);
        ini.readInt(k[0], k[1]);
        ini.readFloat(k[0], k[1]);
        ini.readIntPair(k[0], k[1]);
        ini.readIntTriple(k[0], k[1]);
        ini.readThreeChars(k[0], k[1]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = appfuzz::put("Taigrun.ini", data, size);
    ProfileFile ini(path);
    readAll(ini);
    {
        ResourceManager resources;
        resources.readFolders(appfuzz::folder(), ini);
        std::string found;
        resources.searchPath().findFile("gfx.pak", found);
        resources.searchPath().findFile("arrow.cur", found);
    }
    if (completeSettings(path)) {
        for (const auto& k : kKeys)
            if (!ini.hasKey(k[0], k[1])) std::abort();
        if (ini.readSection("folders", 4096).count() == 0) std::abort();
    }
    readAll(ini);
    return 0;
}
