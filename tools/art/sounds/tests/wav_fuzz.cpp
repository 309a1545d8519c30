// Any bytes given to the WAV reader: it accepts or refuses them without reading past their end.
#include <cstddef>
#include <cstdint>

#include "wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snd::Pcm pcm;
    if (snd::decodeWav(data, size, pcm) && pcm.samples.size() < 4096)
        snd::resample(snd::firstChannel(pcm), pcm.rate, 22050);
    return 0;
}
