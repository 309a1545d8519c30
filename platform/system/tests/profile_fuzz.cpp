// Feeds arbitrary bytes to the profile reader as a file and reads it every way the game does:
// the section names, each section into a small and a large block, values by key, and a write.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "sys/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/tgsys_profile_fuzz_" + std::to_string(::getpid()) + ".ini";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    sys::flushProfileCache(path);

    std::vector<char> names(4096);
    size_t n = sys::getPrivateProfileSectionNames(names.data(), names.size(), path);
    if (n >= names.size()) __builtin_trap();
    char small[16], value[256];
    std::vector<char> block(4096);
    int sections = 0;
    for (const char* s = names.data(); *s && sections < 64; s += std::strlen(s) + 1, ++sections) {
        size_t got = sys::getPrivateProfileSection(s, small, sizeof small, path);
        if (got >= sizeof small) __builtin_trap();
        got = sys::getPrivateProfileSection(s, block.data(), block.size(), path);
        if (got >= block.size()) __builtin_trap();
        // Every key of the section, read back by name.
        for (const char* e = block.data(); *e; e += std::strlen(e) + 1) {
            std::string entry(e);
            size_t eq = entry.find('=');
            if (eq == std::string::npos) continue;
            sys::getPrivateProfileString(s, entry.substr(0, eq).c_str(), "<ERR>", value, sizeof value, path);
        }
    }
    sys::getPrivateProfileString("settings", "wave_vol", "<ERR>", value, 1, path);
    sys::writePrivateProfileString("settings", "wave_vol", "80", path);
    sys::getPrivateProfileString("settings", "wave_vol", "<ERR>", value, sizeof value, path);
    if (std::strcmp(value, "80") != 0) __builtin_trap();
    std::remove(path.c_str());
    sys::flushProfileCache(path);
    return 0;
}
