// The scene scripts' line parser over any bytes: a line feed ends a line as a NUL does in the
// section buffer the profile reader fills, and nothing is read past the input's end.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "scenes/games/game_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> buffer(data, data + size);
    for (char& c : buffer)
        if (c == '\n' || c == '\r') c = '\0';
    CSetScript set;
    set.parseLines(buffer.data(), buffer.size());
    (void)set.pulses("EXIT_TIME");
    (void)set.value("REPEAT_NUM");
    CPlayScript play; // no server: every sound is skipped
    play.parseLines(buffer.data(), buffer.size());
    play.onPulse(1);
    return 0;
}
