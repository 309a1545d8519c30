// Static and streaming sounds: the conversions at their ends, sounds without a buffer, the stream's
// halves, streams played through the pull device to their end and looped, stops while the feeder
// writes, a busy main thread, and a manager at rest.
#include <atomic>
#include <cmath>
#include <random>

#include "helpers.h"

using namespace soniktest;
using sonik::StreamSound;

TEST(SoundConversions, VolumePanAndFrequencyAtTheirEnds) {
    struct V {
        float v;
        int32_t db;
    } volumes[] = {{1.0f, 0}, {0.0f, -10000}, {0.5f, -602}, {1.5f, 0}, {-1.0f, -10000}, {NAN, -10000}, {0.1f, -2000}};
    for (const V& c : volumes) EXPECT_EQ(sonik::VolumeToHundredthsDb(c.v), c.db) << c.v;
    EXPECT_NEAR(sonik::HundredthsDbToVolume(0), 1.0f, 1e-5f);
    EXPECT_NEAR(sonik::HundredthsDbToVolume(-10000), 0.0f, 1e-5f);
    EXPECT_NEAR(sonik::HundredthsDbToVolume(-602), 0.5f, 1e-3f);

    struct P {
        float p;
        int32_t pan;
    } pans[] = {{-1.0f, -10000}, {0.0f, 0}, {1.0f, 10000}, {2.0f, 10000}, {-3.0f, -10000}, {-0.5f, -5000}, {NAN, 0}};
    for (const P& c : pans) EXPECT_EQ(sonik::PanToHundredthsDb(c.p), c.pan) << c.p;

    struct F {
        float f;
        uint32_t hz;
    } freqs[] = {{2.0f, 44100}, {1.0f, 22050}, {10.0f, 100000}, {1e30f, 100000}, {0.0f, 100}, {-1.0f, 100}, {NAN, 100}};
    for (const F& c : freqs) EXPECT_EQ(sonik::FrequencyFor(22050, c.f, 100, 100000), c.hz) << c.f;
}

namespace {

using SoundTest = PullFixture;

} // namespace

TEST_F(SoundTest, StaticSoundKeepsItsOwnCopyAndAppliesItsControls) {
    config_.rate = 22050;
    ISoundManager* m = create();
    ASSERT_NE(m, nullptr);
    const auto src = pattern(500);
    auto img = pcmWav(1, 16, 22050, bytesOf(src));
    ISound* s = m->CreateSound(img.data(), img.size(), SK_SOUND_VOLUME | SK_SOUND_PAN);
    std::fill(img.begin(), img.end(), 0xEE); // the creator frees its image at once
    img.clear();
    img.shrink_to_fit();
    ASSERT_EQ(s->Play(0), 1);
    EXPECT_EQ(s->IsPlaying(), 1);
    auto out = render(600);
    for (size_t i = 0; i < src.size(); ++i) ASSERT_EQ(out[2 * i], src[i]) << i;
    EXPECT_EQ(out[2 * 550], 0);
    EXPECT_EQ(s->IsPlaying(), 0);

    auto* snd = static_cast<sonik::Sound*>(s);
    int32_t v = 0;
    EXPECT_EQ(s->SetVolume(0.5f), 1);
    snd->buffer()->getVolume(v);
    EXPECT_EQ(v, -602);
    EXPECT_EQ(s->SetPan(-1.0f), 1);
    snd->buffer()->getPan(v);
    EXPECT_EQ(v, -10000);
    EXPECT_EQ(s->SetFrequency(2.0f), 0); // no frequency control was asked for
    EXPECT_EQ(snd->recordedRate(), 22050u);

    // Play goes on from where Pause left it; Stop rewinds.
    s->SetVolume(1.0f);
    s->SetPan(0.0f);
    s->Play(0);
    render(100);
    s->Pause();
    EXPECT_EQ(s->IsPlaying(), 0);
    s->Play(0);
    EXPECT_EQ(render(1)[0], src[100]);
    s->Stop();
    s->Play(0);
    EXPECT_EQ(render(1)[0], src[0]);
    EXPECT_EQ(s->Release(), 0);
}

TEST_F(SoundTest, UnplayableSourcesGiveSoundsThatDoNothing) {
    ISoundManager* m = create();
    ASSERT_NE(m, nullptr);
    const std::vector<uint8_t> junk = {'R', 'I', 'F', 'F', 1, 2, 3};
    auto adpcm = readFile(fixture("ima_adpcm_mono.wav"));
    auto wide = pcmWav(1, 24, 22050, std::vector<uint8_t>(300));
    // Formats whose frame size or rate is zero, and data shorter than one frame: nothing to
    // divide a stream's halves or a buffer's frames by.
    auto noChannels = pcmWav(0, 16, 22050, std::vector<uint8_t>(300));
    auto noRate = pcmWav(1, 16, 0, std::vector<uint8_t>(300));
    auto partFrame = pcmWav(2, 16, 22050, std::vector<uint8_t>(3));
    struct Case {
        const void* src;
        size_t size;
        uint32_t flags;
    } cases[] = {
        {nullptr, 0, 0},
        {junk.data(), junk.size(), 0},
        {junk.data(), junk.size(), SK_SOUND_STREAM},
        {adpcm.data(), adpcm.size(), SK_SOUND_STREAM}, // streams play PCM only
        {wide.data(), wide.size(), SK_SOUND_VOLUME},    // 24-bit PCM: the device refuses it
        {noChannels.data(), noChannels.size(), 0},
        {noChannels.data(), noChannels.size(), SK_SOUND_STREAM},
        {noRate.data(), noRate.size(), 0},
        {noRate.data(), noRate.size(), SK_SOUND_STREAM},
        {partFrame.data(), partFrame.size(), 0},
        {partFrame.data(), partFrame.size(), SK_SOUND_STREAM},
        {"/no/such/file.wav", 0, SK_SOUND_FILE},
        {"/no/such/file.wav", 0, SK_SOUND_FILE | SK_SOUND_STREAM},
    };
    for (const Case& c : cases) {
        ISound* s = m->CreateSound(c.src, c.size, c.flags | SK_SOUND_VOLUME | SK_SOUND_PAN | SK_SOUND_FREQUENCY);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(static_cast<sonik::Sound*>(s)->hasBuffer());
        EXPECT_EQ(s->Play(1), 0);
        EXPECT_EQ(s->IsPlaying(), 0);
        EXPECT_EQ(s->Stop(), 0);
        EXPECT_EQ(s->Pause(), 0);
        EXPECT_EQ(s->SetVolume(0.5f), 0);
        EXPECT_EQ(s->SetPan(0.5f), 0);
        EXPECT_EQ(s->SetFrequency(0.5f), 0);
        EXPECT_EQ(s->Release(), 0);
    }
    // A compressed static sound is converted and plays.
    ISound* s = m->CreateSound(adpcm.data(), adpcm.size(), 0);
    EXPECT_TRUE(static_cast<sonik::Sound*>(s)->hasBuffer());
    EXPECT_EQ(s->Play(0), 1);
}

TEST_F(SoundTest, FileSourcesAreReadThroughTheirPath) {
    ISoundManager* m = create();
    ASSERT_NE(m, nullptr);
    const auto dir = std::filesystem::temp_directory_path() / ("sonik_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto src = pattern(300);
    const auto img = pcmWav(1, 16, 44100, bytesOf(src));
    std::ofstream(dir / "Click.WAV", std::ios::binary).write(reinterpret_cast<const char*>(img.data()), long(img.size()));
    // The game writes backslashes and any case.
    const std::string name = dir.string() + "\\click.wav";
    for (uint32_t flags : {uint32_t(SK_SOUND_FILE), uint32_t(SK_SOUND_FILE | SK_SOUND_STREAM)}) {
        ISound* s = m->CreateSound(name.c_str(), 0, flags);
        ASSERT_TRUE(static_cast<sonik::Sound*>(s)->hasBuffer()) << flags;
        s->Play(0);
        auto out = render(300);
        for (size_t i = 0; i < src.size(); ++i) ASSERT_EQ(out[2 * i], src[i]) << i;
        s->Stop();
        s->Release();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SoundTest, StreamHalvesFollowTheFormat) {
    ISoundManager* m = create();
    ASSERT_NE(m, nullptr);
    struct Case {
        uint16_t channels, bits;
        uint32_t rate, half;
        uint8_t silence;
    } cases[] = {{2, 16, 22050, 44100, 0}, {1, 8, 11025, 5512, 128}, {1, 16, 11025, 11026, 0}, {2, 8, 22050, 22050, 128}};
    for (const Case& c : cases) {
        auto img = pcmWav(c.channels, c.bits, c.rate, std::vector<uint8_t>(1000, 0x80));
        auto* s = static_cast<StreamSound*>(m->CreateSound(img.data(), img.size(), SK_SOUND_STREAM));
        ASSERT_TRUE(s->hasBuffer());
        EXPECT_EQ(s->halfSize(), c.half);
        EXPECT_EQ(s->buffer()->bytes(), 2 * c.half);
        EXPECT_EQ(s->silenceByte(), c.silence);
        s->Release();
    }
}

namespace {

struct StreamCase {
    uint16_t channels;
    double seconds;
    bool loop;
    double renderSeconds;
};

} // namespace

// 22050 Hz 16-bit through a 22050 Hz device: the output is the data itself, so order and gaps show.
TEST_F(SoundTest, StreamArrivesCompleteAndInOrder) {
    config_.rate = 22050;
    ISoundManager* m = create();
    ASSERT_NE(m, nullptr);
    const StreamCase cases[] = {
        {1, 2.5, false, 4.0},  {1, 2.5, true, 6.0}, {2, 2.5, false, 4.0}, {2, 2.5, true, 5.5},
        {1, 1.25, false, 3.0}, {1, 0.2, true, 2.0}, // shorter than a half: the halves hold repeated copies
        {1, 0.5, false, 2.0},  {1, 1.0, true, 3.0}, // ends exactly on a half
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch, " << c.seconds << " s, loop " << c.loop);
        const size_t frames = size_t(22050 * c.seconds);
        const auto src = pattern(frames * c.channels, uint32_t(frames));
        auto img = pcmWav(c.channels, 16, 22050, bytesOf(src));
        auto* s = static_cast<StreamSound*>(m->CreateSound(img.data(), img.size(), SK_SOUND_STREAM));
        img.assign(img.size(), 0); // a stream copies its data too
        ASSERT_TRUE(s->hasBuffer());
        played_ = 0;
        ASSERT_EQ(s->Play(c.loop ? 1 : 0), 1);
        const uint32_t total = uint32_t(22050 * c.renderSeconds);
        auto out = renderStream(*s, total, 1024, c.channels * 2u);
        for (size_t t = 0; t < total; ++t) {
            for (int ch = 0; ch < 2; ++ch) {
                const size_t srcCh = c.channels == 2 ? size_t(ch) : 0;
                int16_t want = 0;
                if (c.loop) {
                    want = src[(t % frames) * c.channels + srcCh];
                } else if (t < frames) {
                    want = src[t * c.channels + srcCh];
                }
                ASSERT_EQ(out[2 * t + size_t(ch)], want) << "frame " << t;
            }
        }
        if (c.loop) {
            EXPECT_EQ(s->IsPlaying(), 1);
        } else {
            // Heard to its end, then stopped and rewound by the feeder (on its own thread).
            EXPECT_TRUE(eventually([&] { return s->feederDone(); }));
            EXPECT_EQ(s->IsPlaying(), 0);
            uint32_t pos = 1;
            s->buffer()->getCurrentPosition(&pos, nullptr);
            EXPECT_EQ(pos, 0u);
        }
        s->Release();
    }
}

TEST_F(SoundTest, PlayAgainStartsFromTheBeginningAndPauseRewindsAStream) {
    config_.rate = 22050;
    ISoundManager* m = create();
    ASSERT_NE(m, nullptr);
    const auto src = pattern(22050 * 2);
    auto img = pcmWav(1, 16, 22050, bytesOf(src));
    auto* s = static_cast<StreamSound*>(m->CreateSound(img.data(), img.size(), SK_SOUND_STREAM));
    for (int round = 0; round < 3; ++round) {
        played_ = 0;
        ASSERT_EQ(s->Play(0), 1);
        auto out = renderStream(*s, 22050 * 3 / 4 + 100 * round, 1000, 2);
        for (size_t t = 0; t < out.size() / 2; ++t) ASSERT_EQ(out[2 * t], src[t]) << round << " " << t;
        if (round == 1) {
            s->Pause(); // the feeder ends on the stop and rewinds
            EXPECT_TRUE(eventually([&] { return s->feederDone(); }));
            uint32_t pos = 1;
            s->buffer()->getCurrentPosition(&pos, nullptr);
            EXPECT_EQ(pos, 0u);
        }
    }
}

TEST_F(SoundTest, StopAndPlayFromTheMainThreadWhileTheFeederWrites) {
    config_.rate = 22050;
    ISoundManager* m = create();
    ASSERT_NE(m, nullptr);
    auto img = pcmWav(2, 16, 22050, bytesOf(pattern(22050 * 2 * 2)));
    ISound* a = m->CreateSound(img.data(), img.size(), SK_SOUND_STREAM | SK_SOUND_VOLUME | SK_SOUND_PAN);
    ISound* b = m->CreateSound(img.data(), img.size(), SK_SOUND_STREAM);
    std::atomic<bool> run{true};
    // A device some fifty times faster than real time: the feeders refill all the time. (It leaves
    // the mutex free between blocks, as a sound card's thread does while it waits for the card.)
    std::thread device([&] {
        std::vector<int16_t> out(2 * 256);
        while (run.load()) {
            dev_->render(out.data(), 256);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::mt19937 rng(3);
    for (int i = 0; i < 300; ++i) {
        switch (rng() % 6) {
        case 0: a->Play(int(rng() % 2)); break;
        case 1: a->Stop(); break;
        case 2: a->Pause(); break;
        case 3: a->SetVolume(float(rng() % 100) / 100.0f); break;
        case 4: b->Play(1); break;
        default: b->Stop(); break;
        }
        a->IsPlaying();
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 500));
    }
    a->Stop();
    b->Stop();
    EXPECT_TRUE(eventually([&] { return !a->IsPlaying() && !b->IsPlaying(); }));
    a->Play(1);
    a->Release(); // joins a running feeder
    b->Play(0);
    run = false;
    device.join();
}

TEST_F(SoundTest, FeederKeepsAStreamGaplessWhileTheMainThreadIsBusy) {
    config_.rate = 22050;
    ISoundManager* m = create();
    ASSERT_NE(m, nullptr);
    const size_t frames = 22050 * 3 / 2; // 1.5 s
    const auto src = pattern(frames);
    auto img = pcmWav(1, 16, 22050, bytesOf(src));
    ISound* s = m->CreateSound(img.data(), img.size(), SK_SOUND_STREAM);
    ASSERT_EQ(s->Play(0), 1);
    // A device that asks for 10 ms every 10 ms, as a sound card does, and waits for nobody.
    std::vector<int16_t> out;
    std::thread device([&] {
        std::vector<int16_t> block(2 * 220);
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < 175; ++i) {
            dev_->render(block.data(), 220);
            out.insert(out.end(), block.begin(), block.end());
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // The main thread is busy for 200 ms across the refill at 0.5 s and calls nothing.
    const auto busyUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    volatile uint64_t spin = 0;
    while (std::chrono::steady_clock::now() < busyUntil) spin = spin + 1;
    device.join();
    ASSERT_GE(out.size() / 2, frames);
    for (size_t t = 0; t < frames; ++t) ASSERT_EQ(out[2 * t], src[t]) << t;
    for (size_t t = frames; t < out.size() / 2; ++t) ASSERT_EQ(out[2 * t], 0) << t;
}

TEST_F(SoundTest, AManagerAtRestMixesNothingAndRunsNoFeeder) {
        config_.rate = 22050;
    ISoundManager* m = create();
    ASSERT_NE(m, nullptr);
    auto img = pcmWav(1, 16, 22050, bytesOf(pattern(5000)));
    std::vector<ISound*> sounds;
    for (int i = 0; i < 25; ++i) sounds.push_back(m->CreateSound(img.data(), img.size(), i % 5 ? 0u : uint32_t(SK_SOUND_STREAM)));
    EXPECT_EQ(feederThreads(), 0); // a stream starts its feeder only when it plays
    auto* stream = static_cast<StreamSound*>(sounds[0]);
    played_ = 0;
    stream->Play(0);
    sounds[1]->Play(0);
    EXPECT_EQ(feederThreads(), 1);
    EXPECT_EQ(dev_->playingBuffers(), 2u);
    renderStream(*stream, 22050 * 2, 1024, 2);
    EXPECT_EQ(dev_->playingBuffers(), 0u);
    EXPECT_TRUE(eventually([&] { return feederThreads() == 0; })); // the feeder left at the end
    for (int16_t v : render(4096)) ASSERT_EQ(v, 0);
}
