// The sound manager: flags to the primary format and the cooperative level, the refusals of 3D, EAX
// and HRTF, the single instance and its reference count, the capability query.
#include "helpers.h"
#include "library.h"

using namespace soniktest;
using sonik::SoundManager;

namespace {

using ManagerTest = PullFixture;

} // namespace

// The manager is created afresh for each flag set, and the primary buffer is asked for the format
// it really got, so the flags are checked by their effect.
TEST_F(ManagerTest, FlagsChooseThePrimaryFormat) {
    // The last two columns follow from the others: align is channels * bits / 8 and bytesPerSec is
    // rate * align, so mono 16-bit at 22050 gives 2 and 44100. The rows also fix which rate flag
    // wins: 0x04 beats 0x08 and 0x10, 0x08 beats 0x10, and with none of them the rate is 22050.
    struct Case {
        uint32_t flags;
        uint16_t channels, bits;
        uint32_t rate;
        uint16_t align;
        uint32_t bytesPerSec;
    } cases[] = {
        {0x08, 2, 16, 22050, 4, 88200},
        {0x00, 2, 16, 22050, 4, 88200},
        {0x04, 2, 16, 11025, 4, 44100},
        {0x04 | 0x10, 2, 16, 11025, 4, 44100},
        {0x08 | 0x10, 2, 16, 22050, 4, 88200},
        {0x04 | 0x08, 2, 16, 11025, 4, 44100},
        {0x10, 2, 16, 44100, 4, 176400},
        {0x01 | 0x02 | 0x10, 1, 8, 44100, 1, 44100},
        {0x01 | 0x08, 1, 16, 22050, 2, 44100},
    };
    for (const Case& c : cases) {
        ISoundManager* m = create(c.flags);
        ASSERT_NE(m, nullptr) << c.flags;
        audio::WaveFormat f;
        SoundManager::Instance()->primary().getFormat(f);
        EXPECT_EQ(f.formatTag, 1);
        EXPECT_EQ(f.channels, c.channels) << c.flags;
        EXPECT_EQ(f.bitsPerSample, c.bits) << c.flags;
        EXPECT_EQ(f.samplesPerSec, c.rate) << c.flags;
        EXPECT_EQ(f.blockAlign, c.align) << c.flags;
        EXPECT_EQ(f.avgBytesPerSec, c.bytesPerSec) << c.flags;
        uint32_t status = 0;
        SoundManager::Instance()->primary().getStatus(status);
        // The primary buffer already loops although no sound has been created.
        EXPECT_EQ(status, audio::STATUS_PLAYING | audio::STATUS_LOOPING);
        EXPECT_EQ(dev_->cooperativeLevel(), audio::CooperativeLevel::Priority);
        // The count must reach 0 here, because the next pass could not create its manager while
        // this one lives.
        EXPECT_EQ(m->Release(), 0);
    }
    // Adding 0x200 changes the cooperative level from Priority to Exclusive.
    ASSERT_NE(create(0x08 | 0x200), nullptr);
    EXPECT_EQ(dev_->cooperativeLevel(), audio::CooperativeLevel::Exclusive);
}

TEST_F(ManagerTest, ThreeDEaxAndHrtfAreRefusedAndLeaveNothingBehind) {
    // 0x08 alone is accepted, as the create after the loop shows, so a refusal here comes from the
    // extra bits.
    for (uint32_t extra : {0x80u, 0x100u, 0x1000u, 0x2000u, 0x1000u | 0x2000u}) {
        EXPECT_EQ(create(0x08 | extra), nullptr) << extra;
        // A refused create must clear the instance, or later creates would fail as second ones.
        EXPECT_EQ(SoundManager::Instance(), nullptr);
    }
    ISoundManager* m = create(0x08);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(SoundManager::Instance()->eax());
    EXPECT_EQ(SoundManager::Instance()->algorithm(), audio::Algorithm3D::NoVirtualization);
}

TEST_F(ManagerTest, SecondCreateFailsAndLeavesTheFirstWorking) {
    ISoundManager* first = create();
    ASSERT_NE(first, nullptr);
    // The device pointer is kept across the failing create and put back after it, so the rest of
    // the test works with the first manager's device.
    audio::PullDevice* firstDev = dev_;
    EXPECT_EQ(create(), nullptr);
    dev_ = firstDev;
    EXPECT_EQ(SoundManager::Instance(), first);
    // Every sample is 1234, so the rendered value does not depend on which frame is read or on
    // rate conversion.
    auto img = pcmWav(1, 16, 22050, bytesOf(std::vector<int16_t>(100, 1234)));
    ISound* s = first->CreateSound(img.data(), img.size(), 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Play(0), 1);
    EXPECT_EQ(render(4)[0], 1234);
    ISoundManager* self = nullptr;
    EXPECT_EQ(first->GetSelf(&self), 1);
    EXPECT_EQ(self, first);
    ISound* sself = nullptr;
    EXPECT_EQ(s->GetSelf(&sself), 1);
    EXPECT_EQ(sself, s);
}

TEST_F(ManagerTest, ReferencesAreCountedAndTheLastReleaseDestroys) {
    // Asking without a manager gives null and adds no reference.
    EXPECT_EQ(skGetSoundManager(), nullptr);
    ISoundManager* m = create();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(skGetSoundManager(), m);
    EXPECT_EQ(skGetSoundManager(), m);
    // create gives one reference and each of the two skGetSoundManager calls adds another, so the
    // count was 3 and the releases return 2, 1 and 0.
    EXPECT_EQ(m->Release(), 2);
    EXPECT_EQ(m->Release(), 1);
    EXPECT_EQ(SoundManager::Instance(), m);
    EXPECT_EQ(m->Release(), 0);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(skGetSoundManager(), nullptr);
    EXPECT_NE(create(), nullptr); // and a new one can be made
}

TEST_F(ManagerTest, FinalReleaseDeletesEverySoundAndJoinsEveryFeeder) {
        ISoundManager* m = create();
    ASSERT_NE(m, nullptr);
    // 44100 samples in two channels are 22050 frames, one second of sound.
    auto img = pcmWav(2, 16, 22050, bytesOf(pattern(22050 * 2)));
    for (int i = 0; i < 3; ++i) {
        ISound* st = m->CreateSound(img.data(), img.size(), SK_SOUND_STREAM | SK_SOUND_VOLUME);
        ASSERT_NE(st, nullptr);
        st->Play(1);
        // The static sounds loop too but have no feeder, which is why six playing sounds make only
        // three threads.
        m->CreateSound(img.data(), img.size(), SK_SOUND_VOLUME)->Play(1);
    }
    EXPECT_EQ(feederThreads(), 3);
    render(1000);
    // None of the sounds was released, so this call has to delete them and wait for their threads;
    // their pointers are dead afterwards.
    EXPECT_EQ(m->Release(), 0);
    EXPECT_EQ(feederThreads(), 0);
}

// A program that ends without releasing its manager: the library's unload releases it, with every
// reference it still has, and joins the feeders; after a proper release it finds nothing to do.
TEST_F(ManagerTest, UnloadingReleasesALiveManagerAndJoinsItsFeeders) {
    // The second pass also shows that a manager can be created again after an unload.
    for (bool releasedFirst : {false, true}) {
        SCOPED_TRACE(releasedFirst);
        ISoundManager* m = create();
        ASSERT_NE(m, nullptr);
        ASSERT_NE(skGetSoundManager(), nullptr); // a second reference, never released
        auto img = pcmWav(2, 16, 22050, bytesOf(pattern(22050 * 2)));
        ISound* st = m->CreateSound(img.data(), img.size(), SK_SOUND_STREAM | SK_SOUND_VOLUME);
        ASSERT_NE(st, nullptr);
        st->Play(1);
        EXPECT_EQ(feederThreads(), 1);
        // Two releases match create and skGetSoundManager and bring the count to 0, so the unload
        // then meets no instance. In the other pass it meets one with a count of 2.
        if (releasedFirst) {
            m->Release();
            m->Release();
        }
        sonik::UnloadLibrary();
        EXPECT_EQ(SoundManager::Instance(), nullptr);
        EXPECT_EQ(skGetSoundManager(), nullptr);
        EXPECT_EQ(feederThreads(), 0);
    }
}

TEST_F(ManagerTest, WithoutASoundDeviceThereIsNoManager) {
    noDevice_ = true;
    EXPECT_EQ(create(), nullptr);
    SoundCaps caps;
    // Only the result is checked, as caps was not initialised and a failed query gives nothing to
    // read.
    EXPECT_EQ(skGetSoundCaps(&caps, 0), 0);
    // The real back end with SDL's driver set to one that does not exist.
    sonik::SetDeviceFactory(nullptr);
    // SDL reads this variable when its audio starts, so it has to be set before create; the last
    // argument replaces a value already in the environment.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(create(), nullptr);
    // SDL's dummy driver needs no hardware, so this create succeeds on a machine without a sound
    // card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ISoundManager* m = create();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Release(), 0);
}

TEST_F(ManagerTest, SoundCapsFromTheManagerOrATemporaryDevice) {
    EXPECT_EQ(skGetSoundCaps(nullptr, 0), 0);
    // The four counts differ from each other, so a mixed-up field would show.
    config_.caps.maxHwMixingAllBuffers = 32;
    config_.caps.freeHwMixingAllBuffers = 30;
    config_.caps.maxHw3DAllBuffers = 8;
    config_.caps.freeHw3DAllBuffers = 7;
    config_.speakers = {audio::SpeakerKind::Stereo, 20};
    SoundCaps caps{};
    ASSERT_EQ(skGetSoundCaps(&caps, 0), 1); // no manager: a device made for the question
    EXPECT_EQ(caps.flags, 7u);               // stereo, 8-bit and 16-bit primary; no EAX, no HRTF
    // This 7 is the speaker code for stereo at 20 and has nothing to do with the flags value
    // above.
    EXPECT_EQ(caps.speakers, 7u);
    EXPECT_EQ(caps.maxHwMixingBuffers, 32u);
    EXPECT_EQ(caps.freeHwMixingBuffers, 30u);
    EXPECT_EQ(caps.maxHw3DBuffers, 8u);
    EXPECT_EQ(caps.freeHw3DBuffers, 7u);
    // Mono sets no bit of its own: only the 16-bit flag's 4 remains of the earlier 7.
    config_.caps.flags = audio::CAPS_PRIMARY_MONO | audio::CAPS_PRIMARY_16BIT;
    config_.speakers = {audio::SpeakerKind::Headphone, 0};
    // The configuration is changed before create, so the manager's device starts with the new
    // values.
    ASSERT_NE(create(), nullptr);
    ASSERT_EQ(skGetSoundCaps(&caps, 0), 1);
    EXPECT_EQ(caps.flags, 4u);
    EXPECT_EQ(caps.speakers, 2u);
}

TEST(SpeakerCode, EveryConfiguration) {
    using K = audio::SpeakerKind;
    // The second number of a configuration is varied only for Stereo, where it selects codes 6 to
    // 10.
    struct Case {
        audio::SpeakerConfig s;
        uint32_t code;
    } cases[] = {
        {{K::Headphone, 0}, 2}, {{K::Mono, 0}, 3},     {{K::Quad, 0}, 4},       {{K::Surround, 0}, 5},
        {{K::FivePointOne, 0}, 1}, {{K::Stereo, 5}, 9}, {{K::Stereo, 10}, 8},   {{K::Stereo, 20}, 7},
        {{K::Stereo, 180}, 10}, {{K::Stereo, 45}, 6},  {{K::SevenPointOne, 0}, 0}, {{K::Other, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(sonik::SpeakerCode(c.s), c.code);
}

TEST_F(ManagerTest, DeviceRateRangeClampsFrequencies) {
    config_.caps.minSecondaryRate = 0; // "not said": 100 to 100000
    config_.caps.maxSecondaryRate = 0;
    ISoundManager* m = create();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(sonik::SecondaryRates().min, 100u);
    EXPECT_EQ(sonik::SecondaryRates().max, 100000u);
    // The first manager must go before the second create, which takes up the new limits.
    m->Release();
    config_.caps.minSecondaryRate = 4000;
    config_.caps.maxSecondaryRate = 48000;
    m = create();
    ASSERT_NE(m, nullptr);
    auto img = pcmWav(1, 16, 22050, bytesOf(std::vector<int16_t>(100)));
    // SetFrequency returns 0 on a sound created without this flag.
    ISound* s = m->CreateSound(img.data(), img.size(), SK_SOUND_FREQUENCY);
    auto* snd = static_cast<sonik::Sound*>(s);
    uint32_t hz = 0;
    struct Case {
        float factor;
        uint32_t hz;
    } cases[] = {{2.0f, 44100}, {3.0f, 48000}, {0.1f, 4000}, {1.0f, 22050}, {0.5f, 11025}};
    for (const Case& c : cases) {
        // A clamped request still counts as success.
        EXPECT_EQ(s->SetFrequency(c.factor), 1);
        snd->buffer()->getFrequency(hz);
        EXPECT_EQ(hz, c.hz) << c.factor;
    }
}
