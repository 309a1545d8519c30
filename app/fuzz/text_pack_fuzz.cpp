// A fuzzed text pack: the input is txt1.pak of a game folder and texts are looked up in it, by keys
// it holds and by keys it does not, forgotten and looked up again.
#include <cstdint>
#include <string>

#include "app/profile_file.h"
#include "app/resource_manager.h"
#include "fuzz_folder.h"
#include "sys/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = appfuzz::put("data/txt1.pak", data, size);
    ResourceManager resources;
    resources.searchPath().addFolder(appfuzz::folder() + "data");
    // The pack's own keys, as the section list gives them.
    char names[4096];
    const size_t n = sys::getPrivateProfileSectionNames(names, sizeof names, path);
    int looked = 0;
    for (size_t at = 0; at < n && names[at] && looked < 32; at += std::string(names + at).size() + 1, ++looked) {
        const std::string key(names + at);
        resources.getText(key);
        resources.forgetText(key);
        resources.getText(key);
    }
    resources.getText("game_title");
    resources.getText("");
    return 0;
}
