// The sound tool's pieces: the WAV writer and reader (the reader on good, odd and broken images),
// the rate conversion of the synthesiser's speech, and the crossfade that closes the loops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "synth.h"
#include "wav_file.h"

namespace {

void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

// One chunk of a test image. A size of -1 writes the true body length; a value from 0 up is
// written as given, so a case can claim more than it carries.
struct Chunk {
    std::string id;
    std::vector<uint8_t> body;
    int64_t size = -1; // a size field that differs from the body
};

std::vector<uint8_t> riff(const std::vector<Chunk>& chunks) {
    // The RIFF size field stays 0, so these images also show that the reader does not depend on
    // it.
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const Chunk& c : chunks) {
        out.insert(out.end(), c.id.begin(), c.id.end());
        put32(out, c.size >= 0 ? uint32_t(c.size) : uint32_t(c.body.size()));
        out.insert(out.end(), c.body.begin(), c.body.end());
        // The pad byte follows the real body length, not the claimed size, and is not counted in
        // the size field.
        if (c.body.size() & 1) out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int align = -1) {
    std::vector<uint8_t> b;
    // By default the block align fits the other fields, 2 channels of 16 bits giving 4. A case
    // passes its own to contradict them or, for 12 bits, because 12 / 8 would round down to 1.
    uint16_t a = align >= 0 ? uint16_t(align) : uint16_t(channels * bits / 8);
    put16(b, tag);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * a);
    put16(b, a);
    put16(b, bits);
    return b;
}

TEST(SoundToolWav, WriterAndReaderAgreeSampleForSample) {
    std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};
    std::vector<uint8_t> image = snd::encodeWav16(samples, 2, 22050);
    ASSERT_EQ(image.size(), 44 + samples.size() * 2);
    snd::Pcm pcm;
    ASSERT_TRUE(snd::decodeWav(image.data(), image.size(), pcm));
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.rate, 22050);
    ASSERT_EQ(pcm.samples.size(), samples.size());
    // The reader divides by 32768, so multiplying by it restores each 16-bit value exactly.
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(std::lrint(pcm.samples[i] * 32768.0f), samples[i]) << i;
    // Rounding to nearest, and clamping at full scale.
    EXPECT_EQ(snd::toPcm16({0.5f / 32767.0f, 1.5f, -2.0f, -0.25f}), (std::vector<int16_t>{0, 32767, -32768, -8192}));
}

TEST(SoundToolWav, ReaderTakesWhatIsThereAndRefusesTheRest) {
    const std::vector<uint8_t> four = {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0x00, 0x80}; // four 16-bit samples
    std::vector<uint8_t> floats(8);
    const float f[2] = {0.25f, -2.0f};
    std::memcpy(floats.data(), f, 8);
    std::vector<uint8_t> extensible = fmt(0xFFFE, 1, 16000, 16);
    // Ten more bytes bring the body to 26, so the last two, at offsets 24 and 25, are where the
    // reader takes the real format tag. The resize fills up to the 40 bytes it demands.
    for (uint8_t b : {22, 0, 16, 0, 4, 0, 0, 0, 1, 0}) extensible.push_back(b);
    extensible.resize(40, 0);
    // samples counts single values over all channels, not frames. Eight data bytes of 16-bit
    // stereo are two frames but 4 values, and three bytes of 16-bit mono hold one whole sample.
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        bool ok;
        size_t samples;
    } cases[] = {
        {"plain", riff({{"fmt ", fmt(1, 1, 22050, 16)}, {"data", four}}), true, 4},
        {"odd chunk before fmt", riff({{"LIST", {1, 2, 3}}, {"fmt ", fmt(1, 2, 22050, 16)}, {"data", four}}), true, 4},
        {"data claims more than there is", riff({{"fmt ", fmt(1, 1, 22050, 16)}, {"data", four, 0x7FFFFFFF}}), true, 4},
        {"data size near 2^32", riff({{"fmt ", fmt(1, 1, 22050, 16)}, {"data", four, 0xFFFFFFFF}}), true, 4},
        {"half a sample at the end", riff({{"fmt ", fmt(1, 1, 22050, 16)}, {"data", {1, 2, 3}}}), true, 1},
        {"8-bit", riff({{"fmt ", fmt(1, 1, 8000, 8)}, {"data", {128, 0, 255}}}), true, 3},
        {"float, clamped", riff({{"fmt ", fmt(3, 1, 48000, 32)}, {"data", floats}}), true, 2},
        {"extensible PCM", riff({{"fmt ", extensible}, {"data", four}}), true, 4},
        {"empty data", riff({{"fmt ", fmt(1, 1, 22050, 16)}, {"data", {}}}), true, 0},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0},
        {"too short", {'R', 'I', 'F', 'F'}, false, 0},
        {"no fmt", riff({{"data", four}}), false, 0},
        {"no data", riff({{"fmt ", fmt(1, 1, 22050, 16)}}), false, 0},
        {"short fmt", riff({{"fmt ", {1, 0, 1, 0}}, {"data", four}}), false, 0},
        {"fmt past the end", riff({{"fmt ", fmt(1, 1, 22050, 16), 400}}), false, 0},
        {"a-law is not PCM", riff({{"fmt ", fmt(6, 1, 8000, 8)}, {"data", four}}), false, 0},
        {"12 bits", riff({{"fmt ", fmt(1, 1, 8000, 12, 2)}, {"data", four}}), false, 0},
        {"align does not match", riff({{"fmt ", fmt(1, 2, 22050, 16, 3)}, {"data", four}}), false, 0},
        {"no channels", riff({{"fmt ", fmt(1, 0, 22050, 16, 0)}, {"data", four}}), false, 0},
        {"junk size runs past the end", riff({{"fmt ", fmt(1, 1, 22050, 16)}, {"junk", {1}, 0xFFFFFFF0}}), false, 0},
    };
    for (const Case& c : cases) {
        snd::Pcm pcm;
        std::string error;
        // A copy of exactly the image's size, so a read past its end would be seen by the sanitizer.
        std::vector<uint8_t> exact(c.image);
        EXPECT_EQ(snd::decodeWav(exact.data(), exact.size(), pcm, &error), c.ok) << c.what << ": " << error;
        if (c.ok) {
            EXPECT_EQ(pcm.samples.size(), c.samples) << c.what;
        } else {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
    snd::Pcm pcm;
    // Index 6 is the float case; a row inserted above it would shift it. Its second input, -2.0,
    // must come out as -1.
    ASSERT_TRUE(snd::decodeWav(cases[6].image.data(), cases[6].image.size(), pcm));
    EXPECT_FLOAT_EQ(pcm.samples[0], 0.25f);
    EXPECT_FLOAT_EQ(pcm.samples[1], -1.0f);
}

// Zero crossings of a buffer between two sample indices.
int crossings(const snd::Buffer& b, size_t from, size_t to) {
    int n = 0;
    // Zero counts as positive, so -1, 0, 1 is one crossing. to may be at most the buffer's size.
    for (size_t i = from + 1; i < to; ++i) n += (b[i - 1] < 0.0f) != (b[i] < 0.0f);
    return n;
}

TEST(SoundToolResample, KeepsPitchLengthAndLevel) {
    // One rate that is no simple fraction of the target, one that is twice it and one that is
    // half.
    struct Case {
        int from;
        float hz;
    } cases[] = {{16000, 1000.0f}, {44100, 3000.0f}, {11025, 440.0f}};
    for (const Case& c : cases) {
        snd::Buffer in(size_t(c.from));
        for (size_t i = 0; i < in.size(); ++i) in[i] = 0.8f * std::sin(2.0f * snd::kPi * c.hz * float(i) / float(c.from));
        snd::Buffer out = snd::resample(in, c.from, snd::kRate);
        ASSERT_NEAR(double(out.size()), snd::kRate, 1.0) << c.from;
        // One second: twice the frequency in zero crossings, away from the edges.
        EXPECT_NEAR(crossings(out, 1000, 21050) / (20050.0 / snd::kRate), 2.0 * c.hz, 4.0) << c.from;
        // Near the ends the filter reaches past the input and the level sags, so 2000 samples are
        // cut off on each side.
        snd::Buffer middle(out.begin() + 2000, out.end() - 2000);
        EXPECT_NEAR(snd::peak(middle), 0.8f, 0.02f) << c.from;
    }
    // What is above the new band is removed, not folded down.
    snd::Buffer high(44100);
    // 15 kHz is above the new limit of 11025 Hz and would fold down to 22050 - 15000 = 7050 Hz.
    for (size_t i = 0; i < high.size(); ++i) high[i] = std::sin(2.0f * snd::kPi * 15000.0f * float(i) / 44100.0f);
    snd::Buffer out = snd::resample(high, 44100, snd::kRate);
    snd::Buffer middle(out.begin() + 2000, out.end() - 2000);
    EXPECT_LT(snd::peak(middle), 0.05f);
}

TEST(SoundToolLoop, JoinedEndsMeetWithoutAStep) {
    // A slow signal that does not repeat by itself: cut plainly, its loop would jump.
    const int length = snd::samples(2.0f), fade = snd::samples(0.25f);
    snd::Buffer longer(size_t(length + fade));
    for (size_t i = 0; i < longer.size(); ++i) {
        float t = float(i) / snd::kRate;
        // In 2 s the 1.7 Hz part makes 3.4 cycles, so the ends differ; the 60 Hz part makes 120
        // and closes by itself.
        longer[i] = 0.5f * std::sin(2.0f * snd::kPi * 1.7f * t) + 0.3f * std::sin(2.0f * snd::kPi * 60.0f * t + 1.0f);
    }
    float largestStep = 0.0f;
    for (int i = 1; i < length; ++i) largestStep = std::max(largestStep, std::fabs(longer[size_t(i)] - longer[size_t(i - 1)]));
    // Makes sure that the plain cut really jumps; without this, a signal that closes by itself
    // would prove nothing about loopJoin.
    ASSERT_GT(std::fabs(longer[0] - longer[size_t(length - 1)]), 10.0f * largestStep);

    snd::Buffer loop = snd::loopJoin(longer, length, fade);
    ASSERT_EQ(loop.size(), size_t(length));
    // The wrap itself, from the last sample to the first. Inside the crossfade the two gains add
    // up to as much as 1.41, so steps may be somewhat larger than in the signal.
    EXPECT_LE(std::fabs(loop[0] - loop[size_t(length - 1)]), 1.5f * largestStep);
    for (int i = 1; i < length; ++i)
        ASSERT_LE(std::fabs(loop[size_t(i)] - loop[size_t(i - 1)]), 1.5f * largestStep) << i;
    // Past the crossfade the loop is the signal itself.
    EXPECT_EQ(loop[size_t(fade + 10)], longer[size_t(fade + 10)]);
}

TEST(SoundToolLoop, WrappedEventsContinueAtTheStart) {
    snd::Buffer loop(100, 0.0f), event(30, 1.0f);
    // 30 samples from 90 fill 90 to 99 and wrap to 0 to 19, so 19 is the last one touched.
    snd::mixWrapped(loop, event, 90, 0.5f);
    EXPECT_FLOAT_EQ(loop[95], 0.5f);
    EXPECT_FLOAT_EQ(loop[0], 0.5f);
    EXPECT_FLOAT_EQ(loop[19], 0.5f);
    EXPECT_FLOAT_EQ(loop[20], 0.0f);
    snd::Buffer plain(100, 0.0f);
    snd::mixAt(plain, event, 90, 1.0f);
    EXPECT_FLOAT_EQ(plain[99], 1.0f);
    EXPECT_FLOAT_EQ(plain[0], 0.0f);
}

} // namespace
