#include "sys/library.h"

#include <dlfcn.h>

#include "sys/files.h"

namespace sys {

void* librarySymbol(const std::string& path, const char* name, std::string* error) {
    // Never closed: the library's objects live until the process ends.
    void* handle = ::dlopen(resolvePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    void* symbol = handle && name ? ::dlsym(handle, name) : nullptr;
    if (!symbol && error) {
        const char* why = ::dlerror();
        *error = why ? why : path + ": no " + (name ? name : "symbol");
    }
    return symbol;
}

} // namespace sys
