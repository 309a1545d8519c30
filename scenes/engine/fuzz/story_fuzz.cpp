// A fuzzed subtitle file, read as "0000.st" (texts cut at '|') and as "tasks.000" (whole lines),
// and the texts looked up by their ids.
#include <cstdio>

#include "fuzz_common.h"
#include "playlets/event_hook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enginefuzz::world();
    if (FILE* f = std::fopen("story.txt", "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    for (char stop : {'|', '\0'}) {
        bool opened = false;
        playlets::ReadTextList("story.txt", stop, opened);
        if (!opened) __builtin_trap();
        for (const auto& entry : playlets::Subtitles.entries) playlets::Subtitles.Find(entry.first);
        playlets::Subtitles.Clear();
    }
    return 0;
}
