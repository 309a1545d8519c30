// What the menus read from outside: the score table file and the credits text. Any bytes must
// give five positions (each table written back reads the same again), and credits pages without
// empty lines whose layout stays inside the screen for a page that fits on it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "screens/menus/credits.h"
#include "screens/menus/final_dialog.h"
#include "screens/menus/result_file.h"
#include "sys/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    static const std::string path = "/tmp/menus_fuzz_" + std::to_string(::getpid()) + ".ini";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    sys::flushProfileCache(path);
    ScoreTable table;
    table.setPath(path);
    table.init();
    for (int i = 0; i < 5; ++i)
        if (!table.entry(i)) std::abort();
    // Names that hold a line break or a quote at either end cannot be told apart after a reread;
    // only the positions and the rates must survive.
    if (table.save()) {
        ScoreTable again;
        again.setPath(path);
        again.init();
        for (int i = 0; i < 5; ++i)
            if (again.entry(i)->busy != table.entry(i)->busy || again.entry(i)->rate != table.entry(i)->rate) std::abort();
    }
    std::remove(path.c_str());

    CreditsList credits;
    credits.loadText(bytes);
    for (int p = 0; p < credits.pageCount(); ++p) {
        const CreditsPage& page = *credits.page(p);
        if (page.lineCount() == 0) std::abort();
        for (int i = 0; i < page.lineCount(); ++i)
            if (page.lineText(i).empty() && !page.isHeading(i)) std::abort();
        const std::vector<int> tops = creditsLineTops(page, 20);
        if (int(tops.size()) != page.lineCount()) std::abort();
        // A block taller than the screen cannot fit; every other one must lie inside it.
        const bool fits = tops.back() + 20 - tops.front() <= 768;
        if (page.lineCount() <= 20 && fits && (tops.front() < 0 || tops.back() + 20 > 768)) std::abort();
    }

    if (xmlTextValue(bytes).size() > 255) std::abort();
    return 0;
}
