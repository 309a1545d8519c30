// Any bytes as a WAV image: the parse either fails or gives data that lies within what it read.
#include <cstddef>
#include <cstdint>

#include "wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sonik::ParsedWave w;
    if (!sonik::ParseWave(data, size, w)) return 0;
    // Touch every byte handed out, so a read past the input shows under the sanitizers.
    volatile uint32_t sum = 0;
    for (size_t i = 0; i < w.dataSize; ++i) sum = sum + w.data[i];
    for (size_t i = 0; i < w.fmtSize; ++i) sum = sum + w.fmt[i];
    return 0;
}
