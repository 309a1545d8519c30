// book.ini and the chapter texts from the same bytes: the first half is the file, the second the
// text that every chapter reads. Whatever they hold, the reader ends with a list it can walk.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/profile_file.h"
#include "screens/info/book.h"
#include "sys/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/book_fuzz_" + std::to_string(getpid()) + ".ini";
    const size_t half = size / 2;
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), std::streamsize(half));
    }
    sys::flushProfileCache(path);
    const std::string text(reinterpret_cast<const char*>(data) + half, size - half);
    BookChapterList list;
    list.load(ProfileFile(path), [&text](const std::string&) { return text; });
    size_t total = 0;
    for (const auto& c : list.all()) {
        if (c->tab < 0 || c->tab >= kBookTabs) __builtin_trap();
        if (c->images.size() > 99) __builtin_trap();
        total += c->listText.size() + c->links.size();
    }
    (void)total;
    return 0;
}
