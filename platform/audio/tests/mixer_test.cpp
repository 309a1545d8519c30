// The mixer through the pull device: exact pass-through, formats, looping and the end of a buffer,
// gain and pan, resampling quality, notifications, locks and the refusals of the controls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

#include "audio/device.h"
#include "audio/mixer_line.h"
#include "resampler.h"

using namespace audio;

namespace {

// Fills the new buffer through lock and unlock. A lock from offset 0 over the whole size does not
// cross the end, so the first span holds everything and p2 needs no copy. The checks are EXPECT
// because gtest's ASSERT macros need a function returning void; a failed creation therefore comes
// back as null.
std::unique_ptr<Buffer> makeBuffer(Device& dev, const WaveFormat& f, const void* bytes, uint32_t size,
                                   uint32_t flags = BUF_CTRL_VOLUME | BUF_CTRL_PAN | BUF_CTRL_FREQUENCY) {
    BufferDesc d;
    d.flags = flags;
    d.bytes = size;
    d.format = &f;
    std::unique_ptr<Buffer> b;
    EXPECT_EQ(dev.createBuffer(d, b), Result::Ok);
    if (!b) return b;
    void *p1, *p2;
    uint32_t n1, n2;
    EXPECT_EQ(b->lock(0, size, &p1, &n1, &p2, &n2, 0), Result::Ok);
    std::memcpy(p1, bytes, n1);
    EXPECT_EQ(b->unlock(p1, n1, p2, n2), Result::Ok);
    return b;
}

std::unique_ptr<Buffer> makeMono16(Device& dev, const std::vector<int16_t>& s, uint32_t rate,
                                   uint32_t flags = BUF_CTRL_VOLUME | BUF_CTRL_PAN | BUF_CTRL_FREQUENCY) {
    return makeBuffer(dev, pcmFormat(1, 16, rate), s.data(), uint32_t(s.size() * 2), flags);
}

// The result is interleaved stereo: frame i has its left sample at 2 * i and its right at 2 * i +
// 1. The tests below index it this way.
std::vector<int16_t> render(PullDevice& dev, uint32_t frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    dev.render(out.data(), frames);
    return out;
}

// Neighbouring samples differ by 7, so a cursor that is off by one frame shows up as a wrong
// value. The default start of 1 keeps the first sample distinct from silence. Long ramps wrap in
// the cast to 16 bits.
std::vector<int16_t> ramp(size_t n, int start = 1) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = int16_t(start + int(i) * 7);
    return s;
}

PullConfig at(uint32_t rate) {
    PullConfig c;
    c.rate = rate;
    return c;
}

} // namespace

TEST(Mixer, SameRateMonoPassesUnchangedToBothChannelsAndStopsAtTheEnd) {
    PullDevice dev(at(22050));
    const auto src = ramp(1000);
    auto b = makeMono16(dev, src, 22050, 0);
    ASSERT_EQ(b->play(0), Result::Ok);
    EXPECT_EQ(dev.playingBuffers(), 1u);
    // Rendered in uneven blocks, the output is the data itself, then silence.
    std::vector<int16_t> out;
    // The blocks add up to 1246 frames for 1000 of data. The first three reach frame 846, so the
    // end falls inside the last block and 246 frames of silence must follow.
    for (uint32_t block : {1u, 333u, 512u, 400u}) {
        auto part = render(dev, block);
        out.insert(out.end(), part.begin(), part.end());
    }
    for (size_t i = 0; i < src.size(); ++i) {
        ASSERT_EQ(out[2 * i], src[i]) << i;
        ASSERT_EQ(out[2 * i + 1], src[i]) << i;
    }
    for (size_t i = 2 * src.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0);
    // Start values that are not the expected ones, so a getter that writes nothing fails the test.
    uint32_t status = 99, play = 99;
    b->getStatus(status);
    b->getCurrentPosition(&play, nullptr);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(play, 0u); // a buffer that played to its end starts again from the beginning
    EXPECT_EQ(dev.playingBuffers(), 0u);
}

// A device made without a rate mixes at 44100: every buffer's step is divided by it.
TEST(Mixer, ADeviceWithoutARateMixesAt44100) {
    PullDevice dev(at(0));
    EXPECT_EQ(dev.outputRate(), 44100u);
    const auto src = ramp(300);
    auto b = makeMono16(dev, src, 44100, 0);
    ASSERT_EQ(b->play(0), Result::Ok);
    const auto out = render(dev, 300);
    for (size_t i = 0; i < src.size(); ++i) ASSERT_EQ(out[2 * i], src[i]) << i;
}

TEST(Mixer, LoopedBufferWrapsAndKeepsPlaying) {
    PullDevice dev(at(11025));
    const auto src = ramp(10, 100); // shorter than one block: wraps many times inside it
    auto b = makeMono16(dev, src, 11025, 0);
    b->play(PLAY_LOOPING);
    auto out = render(dev, 257);
    for (size_t i = 0; i < 257; ++i) ASSERT_EQ(out[2 * i], src[i % 10]) << i;
    uint32_t status = 0, play = 0;
    b->getStatus(status);
    b->getCurrentPosition(&play, nullptr);
    EXPECT_EQ(status, STATUS_PLAYING | STATUS_LOOPING);
    // Positions are in bytes: 257 frames over a loop of 10 leave the cursor at frame 7, which is
    // byte 14.
    EXPECT_EQ(play, (257u % 10u) * 2u);
}

TEST(Mixer, EightBitAndStereoFormatsAreWidenedAndKeptApart) {
    PullDevice dev(at(8000));
    const std::vector<uint8_t> mono8 = {128, 255, 0, 129};
    auto a = makeBuffer(dev, pcmFormat(1, 8, 8000), mono8.data(), 4, 0);
    a->play(0);
    auto out = render(dev, 6);
    // Each byte maps to (value - 128) * 256. The last two zeros are frames after the end of the
    // four-byte buffer.
    const int16_t want[] = {0, 127 * 256, -128 * 256, 256, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[2 * i], want[i]) << i;

    const std::vector<int16_t> stereo = {100, -100, 200, -200, 300, -300};
    auto s = makeBuffer(dev, pcmFormat(2, 16, 8000), stereo.data(), 12, 0);
    s->play(0);
    out = render(dev, 3);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], stereo[size_t(i)]) << i;
}

TEST(Mixer, NewBufferHoldsSilenceOfItsFormat) {
    PullDevice dev(at(8000));
    for (uint16_t bits : {8, 16}) {
        const WaveFormat f = pcmFormat(1, bits, 8000);
        BufferDesc d;
        d.bytes = 64;
        d.format = &f;
        std::unique_ptr<Buffer> b;
        ASSERT_EQ(dev.createBuffer(d, b), Result::Ok);
        b->play(PLAY_LOOPING);
        // Silence is byte 128 in 8-bit and 0 in 16-bit. A buffer simply zeroed would play -32768
        // in the 8-bit round.
        for (int16_t v : render(dev, 50)) ASSERT_EQ(v, 0) << bits;
    }
}

TEST(Mixer, VolumeAndPanFollowTheDecibelLaw) {
    PullDevice dev(at(8000));
    const std::vector<int16_t> src(64, 20000);
    // Volume and pan are in hundredths of a decibel: -600 is -6 dB, and 10^(-6/20) = 0.501187. Pan
    // lowers the side it moves away from and leaves the other alone. Both controls add up in
    // decibels: in the last case the left gets -10 dB (0.316228) and the right -20 dB (0.1).
    struct Case {
        int32_t volume, pan;
        double left, right;
    } cases[] = {
        {0, 0, 1.0, 1.0},
        {-600, 0, 0.501187, 0.501187},
        {0, 600, 0.501187, 1.0},     // right: the left side is attenuated
        {0, -2000, 1.0, 0.1},
        {0, PAN_RIGHT, 0.0, 1.0},
        {0, PAN_LEFT, 1.0, 0.0},
        {VOLUME_MIN, 0, 0.0, 0.0},
        {-1000, -1000, 0.316228, 0.1},
    };
    for (const Case& c : cases) {
        auto b = makeMono16(dev, src, 8000);
        ASSERT_EQ(b->setVolume(c.volume), Result::Ok);
        ASSERT_EQ(b->setPan(c.pan), Result::Ok);
        b->play(0);
        auto out = render(dev, 32);
        // Samples 20 and 21 are the left and right of frame 10. With a constant source one frame
        // is enough, and the tolerance of 1 covers rounding.
        EXPECT_NEAR(out[20], 20000 * c.left, 1.0) << c.volume << " " << c.pan;
        EXPECT_NEAR(out[21], 20000 * c.right, 1.0) << c.volume << " " << c.pan;
    }
}

// Two buffers at 30000 add up to 60000, which must saturate at 32767 and not wrap to a negative
// value. The second half does the same downwards with -60000. The buffers hold 32 frames and 8 are
// rendered at a time, so they are still sounding when sampled.
TEST(Mixer, SumIsClampedToTheSampleRange) {
    PullDevice dev(at(8000));
    auto a = makeMono16(dev, std::vector<int16_t>(32, 30000), 8000, 0);
    auto b = makeMono16(dev, std::vector<int16_t>(32, 30000), 8000, 0);
    auto c = makeMono16(dev, std::vector<int16_t>(32, -30000), 8000, 0);
    auto d = makeMono16(dev, std::vector<int16_t>(32, -30000), 8000, 0);
    a->play(0);
    b->play(0);
    auto out = render(dev, 8);
    EXPECT_EQ(out[4], 32767);
    c->play(0);
    d->play(0);
    a->stop();
    b->stop();
    out = render(dev, 8);
    EXPECT_EQ(out[4], -32768);
}

TEST(Mixer, MasterGainScalesEverything) {
    MixerControl wave;
    ASSERT_TRUE(findVolumeControl(0, MixerComponent::WaveOut, wave));
    // The control is found without reference to a device, so its value outlives dev. It is read
    // here and put back at the end, so that later tests mix at the level they expect.
    uint32_t before = 0;
    ASSERT_TRUE(getControlValue(wave, before));
    PullDevice dev(at(8000));
    auto b = makeMono16(dev, std::vector<int16_t>(64, 10000), 8000, 0);
    // With a maximum of 65535 this sets 32768, so 10000 comes out near 5000.
    ASSERT_TRUE(setControlValue(wave, wave.maximum / 2 + 1)); // 32768 / 65535
    b->play(0);
    auto out = render(dev, 8);
    EXPECT_NEAR(out[8], 10000 * 32768.0 / 65535.0, 1.0);
    ASSERT_TRUE(setControlValue(wave, 0));
    EXPECT_EQ(render(dev, 8)[8], 0);
    setControlValue(wave, before);
    EXPECT_FALSE(findVolumeControl(1, MixerComponent::WaveOut, wave));
}

namespace {

// Largest difference between the output's left channel and an ideal sine, relative to its amplitude,
// away from the start where the filter sees the silence before the buffer.
double sineError(const std::vector<int16_t>& out, double freq, double rate, double amp, size_t skip) {
    double worst = 0;
    for (size_t i = skip; i < out.size() / 2 - skip; ++i) {
        const double ideal = amp * std::sin(2 * std::numbers::pi * freq * double(i) / rate);
        worst = std::max(worst, std::fabs(out[2 * i] - ideal));
    }
    return worst / amp;
}

// Called with n equal to the rate, this is one second of signal. A whole number of hertz then
// completes whole cycles, so the looped buffer joins without a click.
std::vector<int16_t> sine(double freq, double rate, double amp, size_t n) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = int16_t(std::lrint(amp * std::sin(2 * std::numbers::pi * freq * double(i) / rate)));
    return s;
}

// Level of the left channel from frame skip to the end. out must hold more than skip frames, or
// the division is by zero.
double rms(const std::vector<int16_t>& out, size_t skip) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = skip; i < out.size() / 2; ++i, ++n) sum += double(out[2 * i]) * out[2 * i];
    return std::sqrt(sum / double(n));
}

} // namespace

TEST(Mixer, UpsamplingFollowsTheSignalClosely) {
    struct Case {
        uint32_t src, dev;
        // The ratios cover exact factors of 2 and 4 as well as uneven ones, 22050 to 48000 and
        // 8000 to 44100, where the position between source samples keeps changing.
        double freq;
    } cases[] = {{22050, 44100, 1000}, {22050, 48000, 3000}, {11025, 44100, 440}, {8000, 44100, 2500}};
    for (const Case& c : cases) {
        PullDevice dev(at(c.dev));
        auto b = makeMono16(dev, sine(c.freq, c.src, 16000, c.src), c.src, 0);
        b->play(PLAY_LOOPING);
        // A quarter of a second out of a one-second buffer, so the loop point is not reached.
        auto out = render(dev, c.dev / 4);
        // Better than -50 dB against the ideal curve (the sine's own 16-bit rounding is -90 dB).
        EXPECT_LT(sineError(out, c.freq, c.dev, 16000, 64), 0.0032) << c.src << "->" << c.dev;
    }
}

TEST(Mixer, DownsamplingRemovesWhatTheOutputCannotHold) {
    PullDevice dev(at(22050));
    // 15 kHz lies above the output's 11 kHz limit: it must not fold back as a 7 kHz tone.
    auto high = makeMono16(dev, sine(15000, 44100, 16000, 44100), 44100, 0);
    high->play(PLAY_LOOPING);
    auto out = render(dev, 11025);
    // A sine of amplitude 16000 has an RMS of about 11314, so up to about 566 may remain of the
    // tone. The first 200 frames are skipped because the start from silence is not steady signal.
    EXPECT_LT(rms(out, 200), 16000 / std::sqrt(2.0) * 0.05);
    high->stop();
    // A 2 kHz tone passes at nearly full level.
    auto low = makeMono16(dev, sine(2000, 44100, 16000, 44100), 44100, 0);
    low->play(PLAY_LOOPING);
    out = render(dev, 11025);
    // The margin is 320 either way around 11314, under 3 percent of the level.
    EXPECT_NEAR(rms(out, 200), 16000 / std::sqrt(2.0), 16000 * 0.02);
}

TEST(Mixer, FrequencyChangeTakesEffectAtTheNextBlock) {
    PullDevice dev(at(22050));
    auto b = makeMono16(dev, ramp(22050), 22050, BUF_CTRL_FREQUENCY);
    b->play(0);
    render(dev, 100);
    ASSERT_EQ(b->setFrequency(44100), Result::Ok);
    render(dev, 100);
    uint32_t play = 0, hz = 0;
    b->getCurrentPosition(&play, nullptr);
    // The first 100 frames advance the source by 100, the next 100 at double rate by 200. At 2
    // bytes a frame the cursor stands at byte 600.
    EXPECT_EQ(play, (100u + 200u) * 2u);
    b->getFrequency(hz);
    EXPECT_EQ(hz, 44100u);
    // FREQUENCY_ORIGINAL returns to the rate of the buffer's own format, and the getter then
    // reports that rate and not the constant.
    ASSERT_EQ(b->setFrequency(FREQUENCY_ORIGINAL), Result::Ok);
    b->getFrequency(hz);
    EXPECT_EQ(hz, 22050u);
    EXPECT_EQ(b->setFrequency(99), Result::InvalidParam);
    EXPECT_EQ(b->setFrequency(100001), Result::InvalidParam);
}

// Runs each kernel and its Ref counterpart on the same input and demands identical output. Anyone
// who changes the arithmetic of one, even the order of additions, has to change the other to
// match.
TEST(Mixer, VectorKernelsMatchThePlainOnes) {
    // A fixed seed gives the same data on each run, so a mismatch can be reproduced.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    // Long enough for the largest step: 500 outputs at nine source samples each move 4500 samples
    // on, and the rest leaves room for the filter's reach beyond the last position.
    std::vector<int16_t> xl(6000), xr(6000);
    for (auto& v : xl) v = int16_t(sample(rng));
    for (auto& v : xr) v = int16_t(sample(rng));
    detail::FilterBank bank;
    const uint64_t steps[] = {detail::ONE, detail::ONE / 2, 0x7FFFFFFFull, 0x4E3F2A1Bull,
                              detail::ONE + 12345, detail::ONE * 5 / 2, detail::ONE * 9};
    for (uint64_t step : steps) {
        const detail::FilterTable& f = bank.forStep(step);
        for (uint64_t frac0 : {0ull, 0x80000000ull, 0x12345678ull}) {
            const uint32_t n = 500;
            // The kernels add to what is there. Starting from 1.5 instead of 0 exposes one that
            // overwrites, and the stereo calls then add on top of the mono result.
            std::vector<float> a(2 * n, 1.5f), b(2 * n, 1.5f);
            detail::resampleAddMono(xl.data(), f, frac0, step, n, 0.7f, -0.3f, a.data());
            detail::resampleAddMonoRef(xl.data(), f, frac0, step, n, 0.7f, -0.3f, b.data());
            // Exact comparison of floats, with no tolerance.
            ASSERT_EQ(a, b) << step;
            detail::resampleAddStereo(xl.data(), xr.data(), f, frac0, step, n, 0.2f, 0.9f, a.data());
            detail::resampleAddStereoRef(xl.data(), xr.data(), f, frac0, step, n, 0.2f, 0.9f, b.data());
            ASSERT_EQ(a, b) << step;
        }
    }
    // An odd length, 125 groups of eight and 3 over, so the samples left after the last full group
    // are checked too.
    std::vector<float> acc(1003);
    // Reaches past the 16-bit range on both sides, so clamping is compared as well as rounding.
    std::uniform_real_distribution<float> wide(-50000.0f, 50000.0f);
    for (auto& v : acc) v = wide(rng);
    // Exact halves fix the rounding rule: ties go to the even neighbour, so 0.5 gives 0, 1.5 gives
    // 2 and -2.5 gives -2. Rounding away from zero would give 1, 2 and -3.
    acc[0] = 0.5f;
    acc[1] = 1.5f;
    acc[2] = -2.5f;
    std::vector<int16_t> p(acc.size()), q(acc.size());
    detail::accumulatorToS16(acc.data(), p.data(), acc.size());
    detail::accumulatorToS16Ref(acc.data(), q.data(), acc.size());
    EXPECT_EQ(p, q);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], -2);
}

TEST(Mixer, FilterRowsSumToOneAndPhaseZeroPassesThrough) {
    detail::FilterBank bank;
    for (uint64_t step : {detail::ONE, detail::ONE * 3}) {
        const detail::FilterTable& f = bank.forStep(step);
        EXPECT_EQ(f.taps % 8, 0);
        // A stride of 37 checks a spread of the phases instead of all of them.
        for (uint32_t p = 0; p < uint32_t(detail::PHASES); p += 37) {
            int sum = 0;
            for (int k = 0; k < f.taps; ++k) sum += f.row(p)[k];
            // The integer coefficients must add up exactly: a row that is off by one would change
            // the level of a constant signal, and by a different amount from phase to phase.
            ASSERT_EQ(sum, 1 << detail::COEFF_SHIFT);
        }
    }
    const detail::FilterTable& up = bank.forStep(detail::ONE / 2);
    // At phase 0 the whole weight sits on the tap at index history, so an output that falls
    // exactly on a source sample reproduces it.
    for (int k = 0; k < up.taps; ++k) EXPECT_EQ(up.row(0)[k], k == up.history ? 16384 : 0);
}

TEST(Mixer, NotificationsFireWhenTheCursorReachesThemAndAtStop) {
    PullDevice dev(at(8000));
    const WaveFormat f = pcmFormat(1, 16, 8000);
    BufferDesc d;
    d.flags = BUF_CTRL_POSITION_NOTIFY;
    d.bytes = 800; // 400 frames, halves of 400 bytes
    d.format = &f;
    std::unique_ptr<Buffer> b;
    ASSERT_EQ(dev.createBuffer(d, b), Result::Ok);
    auto e0 = std::make_shared<Event>(), e1 = std::make_shared<Event>(), es = std::make_shared<Event>();
    // The positions are given out of order, so the caller need not sort them. NOTIFY_STOP stands
    // for the stop and is not a byte offset.
    ASSERT_EQ(b->setNotificationPositions({{400, e1}, {0, e0}, {NOTIFY_STOP, es}}), Result::Ok);
    b->play(PLAY_LOOPING);
    // Positions cannot be replaced while the buffer plays, not even by an empty list.
    EXPECT_EQ(b->setNotificationPositions({}), Result::InvalidCall);
    render(dev, 100);
    EXPECT_FALSE(e0->isSet()); // starting at 0 is not reaching it
    EXPECT_FALSE(e1->isSet());
    render(dev, 100); // cursor at frame 200 = byte 400
    EXPECT_TRUE(e1->isSet());
    EXPECT_FALSE(e0->isSet());
    e1->reset();
    // Brings the cursor to frame 399, one short of the wrap: the event at 0 must not come a frame
    // early.
    render(dev, 199);
    EXPECT_FALSE(e0->isSet());
    render(dev, 1); // wraps to 0
    EXPECT_TRUE(e0->isSet());
    EXPECT_FALSE(es->isSet());
    b->stop();
    EXPECT_TRUE(es->isSet());
    es->reset();
    b->stop(); // a stopped buffer does not stop again
    EXPECT_FALSE(es->isSet());

    // A buffer played once signals the stop at its end, and not the wrap to 0.
    e0->reset();
    b->setCurrentPosition(0);
    b->play(0);
    // 50 frames more than the buffer holds, so the end falls inside this block.
    render(dev, 450);
    EXPECT_TRUE(es->isSet());
    EXPECT_FALSE(e0->isSet());
}

TEST(Mixer, LockHandsOutTheCurrentBytesInTwoSpansAcrossTheEnd) {
    PullDevice dev(at(8000));
    const auto src = ramp(100);
    auto b = makeMono16(dev, src, 8000, 0);
    void *p1, *p2;
    uint32_t n1, n2;
    // The buffer has 200 bytes. 40 bytes from offset 180 split into 20 up to the end and 20 from
    // the start; byte 180 is sample 90.
    ASSERT_EQ(b->lock(180, 40, &p1, &n1, &p2, &n2, 0), Result::Ok);
    EXPECT_EQ(n1, 20u);
    EXPECT_EQ(n2, 20u);
    EXPECT_EQ(std::memcmp(p1, src.data() + 90, 20), 0);
    EXPECT_EQ(std::memcmp(p2, src.data(), 20), 0);
    void *q1, *q2;
    uint32_t m1, m2;
    EXPECT_EQ(b->lock(0, 2, &q1, &m1, &q2, &m2, 0), Result::InvalidCall); // one lock at a time
    std::memset(p1, 0x11, n1);
    std::memset(p2, 0x22, n2);
    // Not in the buffer before the unlock.
    b->play(0);
    auto out = render(dev, 1);
    EXPECT_EQ(out[0], src[0]);
    ASSERT_EQ(b->unlock(p1, n1, p2, n2), Result::Ok);
    // The frame rendered above moved the cursor, so it goes back to 0 before the whole buffer is
    // compared.
    b->setCurrentPosition(0);
    out = render(dev, 100);
    // Bytes 0 to 19 are samples 0 to 9 and now read 0x2222; bytes 180 to 199 are samples 90 to 99
    // and read 0x1111. Sample 50 lies outside the lock and keeps its value.
    EXPECT_EQ(out[0], 0x2222);
    EXPECT_EQ(out[2 * 95], 0x1111);
    EXPECT_EQ(out[2 * 50], src[50]);
    EXPECT_EQ(b->unlock(p1, n1, p2, n2), Result::InvalidCall);

    // Offset 200 is already one past the last byte, and 201 bytes are more than the buffer has.
    EXPECT_EQ(b->lock(200, 2, &q1, &m1, &q2, &m2, 0), Result::InvalidParam);
    EXPECT_EQ(b->lock(0, 201, &q1, &m1, &q2, &m2, 0), Result::InvalidParam);
    // The flag overrides the offset 7 and size 1 passed with it: the whole buffer comes as one
    // span from the start.
    ASSERT_EQ(b->lock(7, 1, &q1, &m1, &q2, &m2, LOCK_ENTIRE_BUFFER), Result::Ok);
    EXPECT_EQ(m1, 200u);
    EXPECT_EQ(m2, 0u);
    // Claiming more bytes than were locked is refused, but the lock stays held, so the next unlock
    // with 0 bytes succeeds.
    EXPECT_EQ(b->unlock(q1, 300, nullptr, 0), Result::InvalidParam);
    EXPECT_EQ(b->unlock(q1, 0, nullptr, 0), Result::Ok);
}

TEST(Mixer, DuplicateSharesDataButNotCursorOrState) {
    PullDevice dev(at(8000));
    const auto src = ramp(100);
    auto b = makeMono16(dev, src, 8000, BUF_CTRL_VOLUME);
    b->setVolume(-600);
    std::unique_ptr<Buffer> c;
    ASSERT_EQ(dev.duplicateBuffer(*b, c), Result::Ok);
    int32_t vol = 0;
    c->getVolume(vol);
    // The copy takes over the volume at the time of duplication. After that each has its own:
    // setting c to 0 lets it play the samples unattenuated.
    EXPECT_EQ(vol, -600);
    c->setVolume(0);
    // Moves the original to frame 50. The duplicate must still start at its own frame 0.
    b->setCurrentPosition(100);
    c->play(0);
    auto out = render(dev, 3);
    EXPECT_EQ(out[0], src[0]);
    EXPECT_EQ(out[4], src[2]);
    uint32_t status = 0;
    b->getStatus(status);
    EXPECT_EQ(status, 0u);
}

TEST(Mixer, ControlsAndLocationsThatWereNotAskedForAreRefused) {
    PullDevice dev(at(22050));
    const WaveFormat mono = pcmFormat(1, 16, 22050), stereo = pcmFormat(2, 16, 22050);
    auto plain = makeMono16(dev, ramp(10), 22050, 0);
    int32_t v = 0;
    EXPECT_EQ(plain->setVolume(-100), Result::Unsupported);
    EXPECT_EQ(plain->setPan(0), Result::Unsupported);
    EXPECT_EQ(plain->setFrequency(11025), Result::Unsupported);
    EXPECT_EQ(plain->getVolume(v), Result::Unsupported);
    EXPECT_EQ(plain->setNotificationPositions({}), Result::Unsupported);
    auto all = makeMono16(dev, ramp(10), 22050);
    // Volume only attenuates: 0 is full level, so 1 is refused, as is anything below -10000.
    EXPECT_EQ(all->setVolume(1), Result::InvalidParam);
    EXPECT_EQ(all->setVolume(-10001), Result::InvalidParam);
    EXPECT_EQ(all->setPan(10001), Result::InvalidParam);

    std::unique_ptr<Buffer> b;
    BufferDesc d;
    d.format = &mono;
    d.bytes = 64;
    d.flags = BUF_LOC_HARDWARE;
    EXPECT_EQ(dev.createBuffer(d, b), Result::Unsupported); // no hardware voices
    EXPECT_FALSE(b);
    d.flags = BUF_CTRL_3D;
    d.algorithm = Algorithm3D::HrtfLight;
    // NoVirtualization differs from Ok yet delivers a buffer, so callers must not treat each
    // result other than Ok as a failure.
    EXPECT_EQ(dev.createBuffer(d, b), Result::NoVirtualization); // made, without the algorithm
    EXPECT_TRUE(b);
    d.algorithm = Algorithm3D::NoVirtualization;
    EXPECT_EQ(dev.createBuffer(d, b), Result::Ok);
    d.format = &stereo;
    EXPECT_EQ(dev.createBuffer(d, b), Result::InvalidParam); // 3D takes mono only

    WaveFormat bad = mono;
    d.flags = 0;
    d.format = &bad;
    // Each entry breaks one field of a valid format. The plus sign turns the lambdas into plain
    // function pointers, which gives the list a single element type.
    for (auto change : {+[](WaveFormat& f) { f.formatTag = 2; }, +[](WaveFormat& f) { f.bitsPerSample = 24; },
                        +[](WaveFormat& f) { f.channels = 3; }, +[](WaveFormat& f) { f.blockAlign = 3; },
                        +[](WaveFormat& f) { f.samplesPerSec = 99; }, +[](WaveFormat& f) { f.samplesPerSec = 100001; }}) {
        // Starts again from the valid format, so the refusal comes from a single change. d.format
        // already points at bad and sees it.
        bad = mono;
        change(bad);
        EXPECT_EQ(dev.createBuffer(d, b), Result::BadFormat);
    }
    d.format = &mono;
    // One byte is less than a 2-byte frame.
    d.bytes = 1;
    EXPECT_EQ(dev.createBuffer(d, b), Result::InvalidParam);
    d.bytes = MAX_BUFFER_BYTES + 1;
    EXPECT_EQ(dev.createBuffer(d, b), Result::InvalidParam);
    d.format = nullptr;
    d.bytes = 64;
    EXPECT_EQ(dev.createBuffer(d, b), Result::InvalidParam);
}

TEST(Mixer, PrimaryBufferTakesAFormatAtPriorityAndPlaysOnlyLooped) {
    PullDevice dev(at(44100));
    // Unlike the other buffers, the primary is described without size or format; giving it a size
    // is refused at the end of this test.
    BufferDesc d;
    d.flags = BUF_PRIMARY | BUF_CTRL_3D;
    std::unique_ptr<Buffer> p;
    ASSERT_EQ(dev.createBuffer(d, p), Result::Ok);
    EXPECT_TRUE(p->isPrimary());
    const WaveFormat f = pcmFormat(2, 16, 22050);
    EXPECT_EQ(p->setFormat(f), Result::InvalidCall); // the normal level may not change the output
    dev.setCooperativeLevel(nullptr, CooperativeLevel::Priority);
    EXPECT_EQ(dev.cooperativeLevel(), CooperativeLevel::Priority);
    ASSERT_EQ(p->setFormat(f), Result::Ok);
    WaveFormat got;
    p->getFormat(got);
    EXPECT_EQ(got.samplesPerSec, 22050u);
    EXPECT_EQ(got.blockAlign, 4);
    // 22050 frames of 4 bytes each.
    EXPECT_EQ(got.avgBytesPerSec, 88200u);
    EXPECT_EQ(p->play(0), Result::InvalidParam);
    EXPECT_EQ(p->play(PLAY_LOOPING), Result::Ok);
    uint32_t status = 0;
    p->getStatus(status);
    EXPECT_EQ(status, STATUS_PLAYING | STATUS_LOOPING);
    // The primary reports itself as playing but does not count among the device's playing buffers.
    EXPECT_EQ(dev.playingBuffers(), 0u);
    EXPECT_EQ(p->query3DListener(), Result::Unsupported);
    EXPECT_EQ(p->queryPropertySet(), Result::Unsupported);
    void *p1, *p2;
    uint32_t n1, n2;
    // The primary offers no sample memory to lock, and it cannot be duplicated either.
    EXPECT_EQ(p->lock(0, 4, &p1, &n1, &p2, &n2, 0), Result::InvalidCall);
    std::unique_ptr<Buffer> dup;
    EXPECT_EQ(dev.duplicateBuffer(*p, dup), Result::InvalidCall);
    d.bytes = 4;
    EXPECT_EQ(dev.createBuffer(d, p), Result::InvalidParam);
}
