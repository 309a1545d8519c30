// Shared libraries loaded at run time, as the game loads its scenes library.
#pragma once
#include <string>

#include "sys/export.h"

namespace sys {

// The address of the library's export of that name; the library stays loaded to the end of the
// process. Null when the file or the export is missing, with the loader's reason in error.
SYS_API void* librarySymbol(const std::string& path, const char* name, std::string* error = nullptr);

} // namespace sys
