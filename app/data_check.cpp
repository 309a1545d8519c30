/*
 * Compares the files on disk with the sizes listed in the manifest, looks further into packs and
 * profile files, and fills gaps in the settings file. The first fault ends the check and travels
 * as a DataFault from checkGameData through dataFaultMessage into the error box. At start the
 * settings are touched only after the data has passed. No state is kept between calls.
 */
#include "app/data_check.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/profile_file.h"
#include "og/ograf.h"
#include "sys/files.h"
#include "sys/window.h"

namespace {

struct DefaultKey {
    const char* section;
    const char* key;
    const char* value;
};

// The keys the game reads from Taigrun.ini, with the values the build writes.
constexpr DefaultKey kDefaults[] = {
    {"startup", "dd_exclusive", "0"},
    {"startup", "intro", "1"},
    {"settings", "wave_vol", "80"},
    {"settings", "safe_cur", "0"},
    {"settings", "smooth_nav", "1"},
    {"settings", "smooth_lay", "1"},
    {"settings", "messages", "1"},
    {"urls", "dat_file", "taigrun_result.xml"},
    {"urls", "log_mail", "results@leopard-fund.example.org"},
    {"urls", "be_member", "docs\\member.html"},
};
// Apart from kDefaults because these are judged as a group: a single folder line under any key
// keeps both from being written.
constexpr DefaultKey kDefaultFolders[] = {{"folders", "1", "data"}, {"folders", "2", "cursors"}};

// The length test comes first, since the unsigned subtraction would wrap for a string shorter than
// the tail.
bool endsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// The packs of pictures, fonts and sounds are opened once here, so a damaged index is refused at
// start instead of leaving the game without its pictures.
bool isGraphicsPack(const std::string& file) {
    return file == "data/gfx.pak" || file == "data/fnt.pak" || file == "data/snd.pak";
}

// Text files in profile form (the rule tables, the text packs, the ini files) hold sections.
bool isProfileFile(const std::string& file) {
    // Searching backwards from position 0 can match only at the front, so this is a prefix test.
    // Likewise data/txt1.pak counts as a profile file and data/gfx.pak does not.
    if (file.rfind("data/", 0) != 0) return false;
    return endsWith(file, ".cod") || endsWith(file, ".ini") ||
           (file.rfind("data/txt", 0) == 0 && endsWith(file, ".pak"));
}

// One line whose first character after blanks is '[', with a ']' later on it, is enough. An empty
// or unopenable file gives no line and so fails.
bool hasSection(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        size_t at = line.find_first_not_of(" \t");
        if (at != std::string::npos && line[at] == '[' && line.find(']', at) != std::string::npos) return true;
    }
    return false;
}

} // namespace

DataFault checkGameData(const std::string& gameFolder, const std::function<bool(const std::string&)>& wanted) {
    std::string folder = gameFolder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    std::ifstream manifest(sys::resolvePath(folder + kManifestName));
    if (!manifest) return {kManifestName, "is missing"};
    std::string line;
    int listed = 0;
    while (std::getline(manifest, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        long long size = -1;
        std::string file;
        // An entry is a size, then a path: "34 data/gfx.pak" wants 34 bytes. A negative or
        // unreadable size, a missing path or one containing ".." is blamed on the manifest, not on
        // the file.
        if (!(fields >> size) || size < 0 || !(fields >> file) || file.find("..") != std::string::npos)
            return {kManifestName, "is damaged"};
        // Counted before the filter, so a filter that refuses every entry is not mistaken for an
        // empty manifest.
        ++listed;
        if (wanted && !wanted(file)) continue;
        const std::string path = sys::resolvePath(folder + file);
        struct stat st;
        if (stat(path.c_str(), &st) != 0) return {file, "is missing"};
        if (!S_ISREG(st.st_mode)) return {file, "is not a file"};
        if (st.st_size != size)
            return {file, "has " + std::to_string(st.st_size) + " bytes, not " + std::to_string(size)};
        if (isGraphicsPack(file)) {
            OgPack* pack = ogOpenPack(path.c_str(), 0);
            if (!pack) return {file, "is damaged"};
            ogClosePack(pack);
        } else if (isProfileFile(file) && !hasSection(path)) {
            return {file, "is damaged"};
        }
    }
    if (listed == 0) return {kManifestName, "is damaged"};
    return {};
}

std::string dataFaultMessage(const DataFault& fault) {
    return "The game's file \"" + fault.file + "\" " + fault.problem +
           ". The game folder is not whole: rebuild it with ./play.";
}

bool completeSettings(const std::string& iniPath) {
    ProfileFile ini(iniPath);
    bool ok = true;
    // Any folder line will do; without one the data is found nowhere.
    if (ini.readSection("folders", 4096).count() == 0)
        for (const DefaultKey& k : kDefaultFolders) ok = ini.writeString(k.section, k.key, k.value) && ok;
    // Only absent keys are written, so values already set survive. The write stands before "&& ok"
    // so that one failure does not keep the later keys from being tried.
    for (const DefaultKey& k : kDefaults)
        if (!ini.hasKey(k.section, k.key)) ok = ini.writeString(k.section, k.key, k.value) && ok;
    return ok;
}

bool checkGameFolderAtStart(const std::string& gameFolder) {
    constexpr const char* kCaption = "Taiga Run";
    const DataFault fault = checkGameData(gameFolder);
    if (!fault.ok()) {
        sys::showErrorBox(kCaption, dataFaultMessage(fault));
        return false;
    }
    if (!completeSettings(gameFolder + "Taigrun.ini")) {
        sys::showErrorBox(kCaption, "The game's file \"Taigrun.ini\" lacks settings and cannot be written. "
                                    "Rebuild the game folder with ./play.");
        return false;
    }
    return true;
}
