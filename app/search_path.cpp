#include "app/search_path.h"

#include <strings.h>

#include "app/string_utils.h"
#include "app/system_utils.h"

namespace {
bool sameFolder(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}
} // namespace

bool SearchPath::addFolder(const std::string& folder) {
    if (!folderExists(folder)) return false;
    // The program folder keeps its case on disk; comparisons ignore case instead of lower-casing.
    std::string f = trimBlanks(folder);
    if (f.empty()) return false;
    // One spelling of the separator, so the same folder written either way is listed once.
    for (char& c : f)
        if (c == '/') c = '\\';
    if (f.back() != '\\') f.push_back('\\');
    if (contains(f)) return false;
    folders_.push_back(f);
    return true;
}

bool SearchPath::findFile(const std::string& name, std::string& path) const {
    if (name.empty()) return false;
    std::string lower = toLowerCopy(name);
    for (const std::string& folder : folders_) {
        std::string candidate = folder + lower;
        if (fileExists(candidate)) {
            path = candidate;
            return true;
        }
    }
    return false;
}

bool SearchPath::contains(const std::string& folder) const {
    for (const std::string& f : folders_)
        if (sameFolder(f, folder)) return true;
    return false;
}
