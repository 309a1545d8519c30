// ParseWave on valid, truncated, oversized and malformed images, and the conversion of each
// compressed format against the decode sox made of the same file.
#include "audio/wave_decode.h"
#include "helpers.h"
#include "wave.h"

using namespace soniktest;
using sonik::ParsedWave;
using sonik::ParseWave;

namespace {

bool parse(const std::vector<uint8_t>& img, ParsedWave& w) {
    // An exact-size copy, so a read past the end is caught by the sanitizers.
    auto copy = std::make_unique<uint8_t[]>(img.size() ? img.size() : 1);
    if (!img.empty()) std::memcpy(copy.get(), img.data(), img.size());
    const bool ok = ParseWave(copy.get(), img.size(), w);
    if (ok && !w.converted) {
        // The data must lie inside the image; keep a copy past the image's life.
        EXPECT_GE(w.data, copy.get());
        EXPECT_LE(w.data + w.dataSize, copy.get() + img.size());
        w.convertedData.assign(w.data, w.data + w.dataSize);
        w.data = w.convertedData.data();
    }
    return ok;
}

std::vector<uint8_t> seq(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 13 + 1);
    return v;
}

} // namespace

TEST(ParseWave, PcmImageGivesItsFormatAndData) {
    ParsedWave w;
    ASSERT_TRUE(parse(pcmWav(2, 16, 22050, seq(400)), w));
    EXPECT_EQ(w.format.formatTag, 1);
    EXPECT_EQ(w.format.channels, 2);
    EXPECT_EQ(w.format.samplesPerSec, 22050u);
    EXPECT_EQ(w.format.avgBytesPerSec, 88200u);
    EXPECT_EQ(w.format.blockAlign, 4);
    EXPECT_EQ(w.format.bitsPerSample, 16);
    EXPECT_EQ(w.format.cbSize, 0); // a 16-byte format chunk has no extra-size word
    EXPECT_EQ(w.fmtSize, 16u);
    EXPECT_FALSE(w.converted);
    ASSERT_EQ(w.dataSize, 400u);
    EXPECT_EQ(std::vector<uint8_t>(w.data, w.data + 400), seq(400));
}

TEST(ParseWave, ChunksBeforeTheDataAreSkippedWithTheirPadding) {
    auto fmt = fmtBody(1, 1, 11025, 8);
    ParsedWave w;
    ASSERT_TRUE(parse(wav({{"fmt ", fmt}, {"LIST", seq(7)}, {"fact", seq(4)}, {"data", seq(33)}, {"data", seq(5)}}), w));
    EXPECT_EQ(w.dataSize, 33u); // the first data chunk
    EXPECT_EQ(std::vector<uint8_t>(w.data, w.data + 33), seq(33));
    // An odd-sized format chunk (17 bytes) is padded as well.
    auto odd = fmt;
    odd.push_back(0x55);
    ASSERT_TRUE(parse(wav({{"fmt ", odd}, {"data", seq(10)}}), w));
    EXPECT_EQ(w.fmtSize, 17u);
    EXPECT_EQ(w.format.cbSize, 0);
    EXPECT_EQ(w.dataSize, 10u);
}

TEST(ParseWave, ExtraFormatBytesAreReadOnlyWhenTheChunkHasThem) {
    auto fmt = fmtBody(1, 1, 8000, 16);
    put16(fmt, 2); // cbSize
    put16(fmt, 0xABCD);
    ParsedWave w;
    ASSERT_TRUE(parse(wav({{"fmt ", fmt}, {"data", seq(8)}}), w));
    EXPECT_EQ(w.format.cbSize, 2);
    EXPECT_EQ(w.fmtSize, 20u);
    // A 14-byte chunk: the bits and the extra size are not there and read as 0.
    auto shortFmt = fmtBody(1, 1, 8000, 16);
    shortFmt.resize(14);
    ASSERT_TRUE(parse(wav({{"fmt ", shortFmt}, {"data", seq(8)}}), w));
    EXPECT_EQ(w.format.bitsPerSample, 0);
    EXPECT_EQ(w.format.cbSize, 0);
}

TEST(ParseWave, OversizedAndTruncatedImagesAreBounded) {
    const auto fmt = fmtBody(1, 1, 8000, 8);
    ParsedWave w;
    // A data chunk that says more than the image holds is cut at the image's end.
    ASSERT_TRUE(parse(wav({{"fmt ", fmt}, {"data", seq(50), 1000}}), w));
    EXPECT_EQ(w.dataSize, 50u);
    ASSERT_TRUE(parse(wav({{"fmt ", fmt}, {"data", seq(50), 0xFFFFFFFF}}, 0xFFFFFFFF), w));
    EXPECT_EQ(w.dataSize, 50u);
    // The RIFF form's own size bounds the data too: bytes after the form are not the sound's.
    auto trailing = wav({{"fmt ", fmt}, {"data", seq(50), 1000}});
    const size_t formEnd = trailing.size();
    trailing[4] = uint8_t(formEnd - 8 - 20); // the form ends 20 bytes into the data
    trailing.insert(trailing.end(), 30, 0xEE);
    ASSERT_TRUE(parse(trailing, w));
    EXPECT_EQ(w.dataSize, 30u);
    // Every truncation of a valid image either fails or stays inside it.
    const auto full = wav({{"fmt ", fmt}, {"LIST", seq(9)}, {"data", seq(64)}});
    for (size_t n = 0; n < full.size(); ++n) {
        const bool ok = parse(std::vector<uint8_t>(full.begin(), full.begin() + long(n)), w);
        EXPECT_EQ(ok, n > 62) << n; // the data chunk's body starts at byte 62
        if (ok) {
            EXPECT_EQ(w.dataSize, n - 62);
        }
    }
}

TEST(ParseWave, MalformedImagesFail) {
    const auto fmt = fmtBody(1, 1, 8000, 8);
    const auto good = wav({{"fmt ", fmt}, {"data", seq(16)}});
    auto with = [&](size_t at, const char* bytes) {
        auto v = good;
        std::memcpy(v.data() + at, bytes, 4);
        return v;
    };
    auto fmtSized = [&](uint32_t n) {
        auto v = good;
        for (int i = 0; i < 4; ++i) v[size_t(16 + i)] = uint8_t(n >> (8 * i));
        return v;
    };
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 19),
        with(0, "RIFX"),
        with(8, "AVI "),
        with(12, "LIST"),                       // no format chunk where it must be
        fmtSized(13),                           // too short a format chunk
        fmtSized(0xFFFFFFF0),                   // a format chunk past the end
        fmtSized(uint32_t(good.size())),
        wav({{"fmt ", fmt}, {"data", {}}}),     // an empty data chunk
        wav({{"fmt ", fmt}, {"LIST", seq(8)}}), // none at all
        wav({{"fmt ", fmt}, {"junk", seq(4), 0xFFFFFFFE}, {"data", seq(8)}}), // a skip that must not wrap
        wav({{"fmt ", fmt}, {"data", seq(8)}}, 20),                           // the RIFF chunk ends first
        wav({{"fmt ", fmtBody(0x1234, 1, 8000, 4)}, {"data", seq(100)}}),      // a format nothing decodes
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        ParsedWave w;
        EXPECT_FALSE(parse(bad[i], w)) << i;
    }
    ParsedWave w;
    EXPECT_FALSE(ParseWave(nullptr, 100, w));
}

TEST(ParseWave, CompressedFormatsDecodeAsSoxDecodesThem) {
    struct Case {
        const char* name;
        uint16_t channels;
        uint32_t rate;
        int tolerance;
    } cases[] = {
        // SDL divides the MS ADPCM prediction by 256 (toward zero) where sox shifts (down): with a
        // predictor whose second coefficient is not 0 the two drift apart by a few steps, 13 at most here.
        {"ms_adpcm_mono", 1, 8000, 0},     {"ms_adpcm_stereo", 2, 11025, 16}, {"ima_adpcm_mono", 1, 8000, 0},
        {"ima_adpcm_stereo", 2, 11025, 0}, {"alaw_mono", 1, 8000, 0},        {"ulaw_stereo", 2, 11025, 0},
        {"float_stereo", 2, 11025, 1}, // the last bit of the rounding to 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto img = readFile(fixture(std::string(c.name) + ".wav"));
        const auto raw = readFile(fixture(std::string(c.name) + ".raw"));
        ASSERT_FALSE(img.empty());
        ASSERT_FALSE(raw.empty());
        ParsedWave w;
        ASSERT_TRUE(parse(img, w));
        EXPECT_TRUE(w.converted);
        EXPECT_EQ(w.format.formatTag, 1);
        EXPECT_EQ(w.format.bitsPerSample, 16);
        EXPECT_EQ(w.format.channels, c.channels);
        EXPECT_EQ(w.format.samplesPerSec, c.rate);
        EXPECT_EQ(w.format.blockAlign, 2 * c.channels);
        ASSERT_EQ(w.dataSize, raw.size());
        for (size_t i = 0; i + 1 < raw.size(); i += 2) {
            int16_t got, want;
            std::memcpy(&got, w.data + i, 2);
            std::memcpy(&want, raw.data() + i, 2);
            ASSERT_LE(std::abs(got - want), c.tolerance) << "sample " << i / 2;
        }
    }
}

TEST(ParseWave, DecoderNeedsTheWholeFormatChunk) {
    // MS ADPCM keeps its block layout and coefficients in the format chunk's extra bytes.
    const auto img = readFile(fixture("ms_adpcm_mono.wav"));
    ASSERT_GT(img.size(), 60u);
    const uint32_t fmtSize = uint32_t(img[16]) | uint32_t(img[17]) << 8;
    ASSERT_GT(fmtSize, 20u);
    size_t pos = 20 + fmtSize;
    while (pos + 8 <= img.size() && std::memcmp(img.data() + pos, "data", 4) != 0)
        pos += 8 + (uint32_t(img[pos + 4]) | uint32_t(img[pos + 5]) << 8);
    ASSERT_LE(pos + 8, img.size());
    const uint8_t* data = img.data() + pos + 8;
    const size_t dataSize = img.size() - pos - 8;
    audio::DecodedPcm pcm;
    EXPECT_TRUE(audio::decodeToPcm16(img.data() + 20, fmtSize, data, dataSize, pcm));
    EXPECT_FALSE(audio::decodeToPcm16(img.data() + 20, 20, data, dataSize, pcm));
}
