// Profile (INI) files with the semantics the game relies on: sections and keys compared without
// regard to case, the first match wins (the first section of a name is the section, its first key
// the key), values trimmed and one pair of surrounding quotes removed, lines starting with ';' and
// lines without '=' never read as keys, a line cut at a NUL byte or after 64 KiB,
// the caller's default when missing, keys written in place, a missing file created on write.
// Each file is parsed once and kept; writes update the kept copy and the disk.
#pragma once
#include <cstddef>
#include <string>

#include "sys/export.h"

namespace sys {

// The value into buf (at most size - 1 characters and a NUL); returns the characters copied.
// A null section gives the section names, a null key the section's keys, in the list form below.
SYS_API size_t getPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buf,
                                       size_t size, const std::string& path);
// The section's lines as NUL-ended strings one after another ("key=value", or the whole line when
// it has no '='), ended by an empty string. A section that does not fit is cut at an entry
// boundary, still ended by the double NUL. Returns the bytes written, without the last NUL.
SYS_API size_t getPrivateProfileSection(const char* section, char* buf, size_t size, const std::string& path);
// The names of the sections in the same form.
SYS_API size_t getPrivateProfileSectionNames(char* buf, size_t size, const std::string& path);
// Writes key=value in place (a new key at the end of its section, a new section at the end of the
// file). A null value deletes the key; a null key deletes the section.
SYS_API bool writePrivateProfileString(const char* section, const char* key, const char* value,
                                       const std::string& path);
// Drops the kept copy of a file (the next read parses it again); an empty path drops them all. A
// file changed on disk since it was read is read again without this.
SYS_API void flushProfileCache(const std::string& path);

} // namespace sys
