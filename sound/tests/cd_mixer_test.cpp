// The CD manager against a fake drive, its exports' references, the process mixer and what
// unloading puts back, and the driver list.
#include <cmath>
#include <string>

#include "cd_manager.h"
#include "helpers.h"
#include "sys_mixer.h"

using namespace soniktest;
using sonik::AudioCDManager;

namespace {

// A drive with a disc of the given track lengths, recording what it is asked.
struct FakeDrive : audio::CdDevice {
    // Shared with the test, which changes the disc under the manager and still reads the calls
    // after the manager has been released.
    struct State {
        std::vector<uint32_t> tracks; // MSF lengths
        bool media = true;
        bool audio = true;
        audio::CdMode mode = audio::CdMode::Stopped;
        std::vector<std::string> calls;
        uint32_t playResult = audio::CD_OK;
    };
    explicit FakeDrive(std::shared_ptr<State> s) : s(std::move(s)) {}
    uint32_t open() override { return log("open"); }
    void close() override { log("close"); }
    uint32_t setTimeFormatTracks() override { return log("tmsf"); }
    bool mediaPresent() override { return s->media; }
    uint32_t trackCount() override { return uint32_t(s->tracks.size()); }
    // Track numbers start at 1 here, while callers of the manager count from 0. A number outside
    // the disc gives length 0.
    uint32_t trackLengthMsf(uint32_t t) override { return t >= 1 && t <= s->tracks.size() ? s->tracks[t - 1] : 0; }
    bool trackIsAudio(uint32_t) override { return s->audio; }
    uint32_t play(uint32_t from, uint32_t to) override {
        log("play " + std::to_string(from) + " " + std::to_string(to));
        // A refused play is still logged but leaves the mode as it was.
        if (s->playResult == audio::CD_OK) s->mode = audio::CdMode::Playing;
        return s->playResult;
    }
    uint32_t pause() override {
        s->mode = audio::CdMode::Paused;
        return log("pause");
    }
    uint32_t stop() override {
        s->mode = audio::CdMode::Stopped;
        return log("stop");
    }
    uint32_t setDoor(bool open) override { return log(open ? "door open" : "door closed"); }
    audio::CdMode mode() override { return s->mode; }
    uint32_t log(const std::string& c) {
        s->calls.push_back(c);
        return audio::CD_OK;
    }
    std::shared_ptr<State> s;
};

// Minutes go in the low byte, then seconds, then frames: 3, 25, 40 packs to 0x281903.
uint32_t msf(uint32_t m, uint32_t s, uint32_t f) { return m | s << 8 | f << 16; }

struct CdFixture : ::testing::Test {
    void SetUp() override {
        state = std::make_shared<FakeDrive::State>();
        // Ten tracks of 3:25 whose frames run from 40 to 49, so each has a length of its own and a
        // mixed-up index shows.
        for (uint32_t t = 0; t < 10; ++t) state->tracks.push_back(msf(3, 25, 40 + t));
    }
    AudioCDManager* make() {
        // The manager's clock reads now, so a test moves time by assigning it, without sleeping.
        // The lambda holds the fixture's address, so each test releases its manager before it
        // ends.
        return AudioCDManager::Create(std::make_unique<FakeDrive>(state), [this] { return now; });
    }
    std::string last() const { return state->calls.empty() ? "" : state->calls.back(); }
    std::shared_ptr<FakeDrive::State> state;
    uint32_t now = 1000;
};

} // namespace

TEST(CdLengths, MinutesSecondsAndFramesToMilliseconds) {
    EXPECT_EQ(sonik::MsfToMs(msf(3, 25, 40)), 205400u);
    // A frame counts as 10 ms: 3 * 60000 + 25 * 1000 + 40 * 10 = 205400.
    EXPECT_EQ(sonik::MsfToMs(0), 0u);
    EXPECT_EQ(sonik::MsfToMs(msf(255, 255, 255)), 255u * 60000 + 255u * 1000 + 2550);
}

TEST_F(CdFixture, PlayOneTrackRepeatedByPolling) {
    AudioCDManager* cd = make();
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(state->calls[0], "open");
    EXPECT_EQ(state->calls[1], "tmsf");
    EXPECT_EQ(cd->Refresh(), 10);
    EXPECT_EQ(cd->TrackLengthMs(0), 205400u);
    // The tenth track has 49 frames, hence 205000 + 490.
    EXPECT_EQ(cd->TrackLengthMs(9), 205490u);
    EXPECT_EQ(cd->TrackLengthMs(10), 0u);
    EXPECT_EQ(cd->TrackLengthMs(-1), 0u);
    EXPECT_EQ(cd->IsAudioCD(), 1);

    // Index 0 is the drive's track 1, and flag 2 turns the repeat on.
    EXPECT_EQ(cd->Play(0, 2), 1u);
    EXPECT_EQ(last(), "play 1 2"); // track 1 up to track 2
    EXPECT_TRUE(cd->repeat());
    // The end is the clock at the start plus the track's length, 206400 here, and the polls below
    // are timed against it.
    EXPECT_EQ(cd->expectedEnd(), 1000u + 205400u);
    EXPECT_EQ(cd->GetMode(), 3);
    // Time alone does not restart the track: the drive must also have left the playing mode.
    EXPECT_EQ(cd->Poll(cd->expectedEnd() + 5000), 0u); // still playing
    state->mode = audio::CdMode::Stopped;
    const size_t calls = state->calls.size();
    EXPECT_EQ(cd->Poll(cd->expectedEnd() + 2000), 0u); // not yet more than 2 s past the end
    EXPECT_EQ(state->calls.size(), calls);
    // Kept before the poll, because the restart moves expectedEnd.
    const uint32_t end = cd->expectedEnd();
    now = end + 2001;
    EXPECT_EQ(cd->Poll(end + 2001), 1u);
    EXPECT_EQ(last(), "play 1 2");
    EXPECT_TRUE(cd->repeat());
    EXPECT_EQ(cd->expectedEnd(), end + 2001 + 205400);

    // The last track plays to the end of the disc; without repeat, polling does nothing.
    EXPECT_EQ(cd->Play(9, 0), 1u);
    EXPECT_EQ(state->calls[state->calls.size() - 2], "stop"); // a playing disc is stopped first
    EXPECT_EQ(last(), "play 10 0");
    EXPECT_FALSE(cd->repeat());
    state->mode = audio::CdMode::Stopped;
    // Far past the end of a 205490 ms track, so the missing repeat is what keeps the disc at rest.
    EXPECT_EQ(cd->Poll(now + 1000000), 0u);

    // Flag 1 plays the track of the current start position.
    EXPECT_EQ(cd->Play(3, 1), 1u);
    // Index 3 is ignored: the start still stands at track 10 from the play before.
    EXPECT_EQ(last(), "play 10 0");
    EXPECT_EQ(cd->Release(), 0);
    EXPECT_EQ(state->calls[state->calls.size() - 2], "stop");
    EXPECT_EQ(last(), "close");
}

TEST_F(CdFixture, PauseAndResumeStopAndErrors) {
    AudioCDManager* cd = make();
    // Starts the drive's track 5 with track 6 as its end; that end is what the resume below passes
    // again.
    cd->Play(4, 2);
    EXPECT_EQ(cd->Stop(1), audio::CD_OK);
    EXPECT_EQ(last(), "pause");
    EXPECT_FALSE(cd->repeat());
    EXPECT_EQ(cd->GetMode(), 4);
    // After a pause the index 7 is not used, and a start of 0 is sent in place of a track number.
    EXPECT_EQ(cd->Play(7, 0), 1u);
    EXPECT_EQ(last(), "play 0 6"); // resumes where it stood, up to where it was to end
    EXPECT_EQ(cd->Stop(0), audio::CD_OK);
    EXPECT_EQ(last(), "stop");
    EXPECT_EQ(cd->SetDoor(1), audio::CD_OK);
    EXPECT_EQ(last(), "door open");
    state->playResult = 0x177;
    EXPECT_EQ(cd->Play(2, 2), 0x177u); // the drive's error as it comes
    EXPECT_FALSE(cd->playing());
    EXPECT_FALSE(cd->repeat());
    state->mode = audio::CdMode::Open;
    EXPECT_EQ(cd->GetMode(), 1);
    cd->Release();
}

TEST_F(CdFixture, WithoutMediaNothingPlays) {
    // Set before make, so the manager is created over an empty drive, which must not make the
    // creation fail.
    state->media = false;
    AudioCDManager* cd = make();
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->Refresh(), 0);
    EXPECT_EQ(cd->Play(0, 2), 0u);
    EXPECT_EQ(cd->Stop(0), 0u);
    EXPECT_EQ(cd->IsAudioCD(), 0);
    EXPECT_EQ(cd->Poll(1u << 30), 0u);
    // A disc put in later is found by the next refresh.
    state->media = true;
    EXPECT_EQ(cd->Refresh(), 10);
    // The disc stays in; it just no longer holds audio tracks.
    state->audio = false;
    EXPECT_EQ(cd->IsAudioCD(), 0);
    cd->Release();
}

TEST(CdExports, EveryCreateIsAReferenceOfItsOwn) {
    // Getting does not create: the result is null until the first create, and again after the last
    // release.
    EXPECT_EQ(skGetAudioCDManager(), nullptr);
    IAudioCDManager* a = skCreateAudioCDManager(); // the drive without media
    ASSERT_NE(a, nullptr);
    IAudioCDManager* b = skCreateAudioCDManager();
    EXPECT_EQ(a, b);
    IAudioCDManager* c = skGetAudioCDManager();
    EXPECT_EQ(c, a);
    IAudioCDManager* self = nullptr;
    EXPECT_EQ(a->GetSelf(&self), 1);
    EXPECT_EQ(self, a);
    EXPECT_EQ(a->Play(0, 0), 0u);
    EXPECT_EQ(a->GetMode(), 1);
    // Two creates and one get make three references, so the getter adds one as well, and the
    // counts left run 2, 1, 0.
    EXPECT_EQ(c->Release(), 2);
    EXPECT_EQ(b->Release(), 1);
    EXPECT_EQ(a->Release(), 0); // the third release frees it, once
    EXPECT_EQ(skGetAudioCDManager(), nullptr);
    // Unloading releases one that is still held.
    ASSERT_NE(skCreateAudioCDManager(), nullptr);
    sonik::UnloadLibrary();
    EXPECT_EQ(skGetAudioCDManager(), nullptr);
}

TEST(SysMixer, VolumesAreClampedReadBackAndPutBackAtUnload) {
    audio::MixerControl wave, cd;
    ASSERT_TRUE(audio::findVolumeControl(0, audio::MixerComponent::WaveOut, wave));
    ASSERT_TRUE(audio::findVolumeControl(0, audio::MixerComponent::CompactDisc, cd));
    // Known values go in before the mixer is made, as its constructor reads what it will put back.
    // The two differ, so a mix-up of the lines would show at the end.
    ASSERT_TRUE(audio::setControlValue(wave, 40000));
    ASSERT_TRUE(audio::setControlValue(cd, 1000));

    ISysAudioMixer* m = skGetSysAudioMixer();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(skGetSysAudioMixer(), m);
    ISysAudioMixer* self = nullptr;
    EXPECT_EQ(m->GetSelf(&self), 1);
    EXPECT_EQ(self, m);
    float v = -1;
    EXPECT_EQ(m->GetWaveVolume(&v), 1);
    EXPECT_NEAR(v, 40000.0f / 65535.0f, 1e-6f);
    EXPECT_EQ(m->GetWaveVolume(nullptr), 0);

    uint32_t raw = 0;
    // Both ends are tried at the limit and beyond it, and NaN must come out as silence.
    struct Case {
        float v;
        uint32_t raw;
    } cases[] = {{1.5f, 65535}, {1.0f, 65535}, {0.0f, 0}, {-2.0f, 0}, {0.5f, 32768}, {NAN, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(m->SetWaveVolume(c.v), 1);
        audio::getControlValue(wave, raw);
        EXPECT_EQ(raw, c.raw) << c.v;
    }
    EXPECT_EQ(m->SetWaveVolume(0.25f), 1);
    // The tolerance covers rounding to whole steps: 0.25 * 65535 = 16383.75 is stored as 16384,
    // which reads back as about 0.250004.
    EXPECT_NEAR(audio::masterGain(), 0.25f, 1e-4f); // the wave volume is the master gain
    EXPECT_EQ(m->SetCDVolume(0.75f), 1);
    EXPECT_EQ(m->GetCDVolume(&v), 1);
    EXPECT_NEAR(v, 0.75f, 1e-4f);

    sonik::UnloadLibrary(); // the volumes found when the mixer was made come back
    audio::getControlValue(wave, raw);
    EXPECT_EQ(raw, 40000u);
    audio::getControlValue(cd, raw);
    EXPECT_EQ(raw, 1000u);
    // Both lines go to full volume, since the levels outlast this test and the wave one would
    // quieten whatever runs later in the process.
    audio::setControlValue(wave, wave.maximum);
    audio::setControlValue(cd, cd.maximum);
}

TEST(DriverList, ListsTheDefaultDeviceFirstOrNothing) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    IAudioDriverList* list = skEnumerateAudioDrivers();
    ASSERT_NE(list, nullptr);
    // The default entry and at least one named device.
    ASSERT_GE(list->Count(), 2u);
    // A null id stands for the default device; named devices start at index 1.
    EXPECT_EQ(list->DeviceId(0), nullptr);
    EXPECT_STRNE(list->Description(0), "");
    EXPECT_NE(list->DeviceId(1), nullptr);
    // Count is the first index out of range, and it gives null.
    EXPECT_EQ(list->Description(list->Count()), nullptr);
    IAudioDriverList* self = nullptr;
    EXPECT_EQ(list->GetSelf(&self), 1);
    // With a driver that cannot be found the export returns null, not an empty list.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(skEnumerateAudioDrivers(), nullptr);
    // The environment belongs to the whole process, so the dummy driver is set again for the tests
    // that follow.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
