// Reading (and writing) RIFF WAVE data: the format record and the sample bytes of the first "RIFF" "WAVE" form,
// from memory or from a file. Every chunk is bounded by the chunk around it and by the bytes
// there are; nothing is read past them. Failures give an error code and a line in the log
// "queues" (written whatever the verbose setting).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace playlets {

enum WavError : uint32_t {
    kWavOk = 0,
    kWavNoMemory = 0xE000,
    kWavCannotOpen = 0xE100,
    kWavNotWave = 0xE101, // no "RIFF" "WAVE" form, no usable "fmt " chunk, or short extra bytes
    kWavShortFormat = 0xE102,
    kWavCorrupt = 0xE103, // the "data" chunk claims more bytes than there are
    kWavNoData = 0xE104,  // no "data" chunk
};

struct WavFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    std::vector<uint8_t> extra; // the extra format bytes of a format other than PCM (1)
};

struct WavData {
    WavFormat format;
    std::vector<uint8_t> data;
};

// With bytes the WAV is read from them, otherwise from the named file.
uint32_t ReadWav(const char* name, const uint8_t* bytes, size_t size, WavData& out);

// Writes a WAV file: a "fmt " chunk (16 bytes for PCM, else 18 and the extra bytes), a "fact"
// chunk with the count of sample blocks, the "data" chunk, then the "DISP" and "plst" chunks of
// copyFrom (another WAV's bytes) when it has them. False when the file cannot be written.
bool WriteWav(const char* path, const WavFormat& format, const uint8_t* data, size_t size,
              const uint8_t* copyFrom = nullptr, size_t copySize = 0);

// Engine frames (12 a second) that bytes of sound last at that rate, truncated; 0 for rate 0.
uint32_t WavLengthInFrames(uint64_t bytes, uint32_t averageBytesPerSecond);

} // namespace playlets
