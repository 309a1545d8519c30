// Talk files of any content: loading, then every shown answer of every reached node taken, never
// reads past what the file holds nor loops for good.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "scenes/games/talks_win.h"
#include "sys/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        char name[64];
        std::snprintf(name, sizeof name, "talk_fuzz_%ld.ini", long(getpid()));
        return (std::filesystem::temp_directory_path() / name).string();
    }();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    sys::flushProfileCache(path);
    CTalkWin w;
    w.setBox(0, 0, 1000, 700);
    w.loadScheme(path);
    for (int step = 0; step < 64 && !w.finished() && w.answerCount() > 0; ++step) {
        const CRect& r = w.answerRect(step % w.answerCount());
        w.hover(r.left, r.top);
        w.pressAnswer();
    }
    for (int n = 1; n <= w.nodeCount(); ++n) w.startNode(n);
    return 0;
}
