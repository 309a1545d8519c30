// libsonik.so as the game loads it: only its exports, with SDL's dummy driver as the sound card.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "interfaces/sonik.h"

namespace {

std::vector<uint8_t> pcmImage(uint32_t frames) {
    std::vector<uint8_t> v = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                              1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a'};
    const uint32_t bytes = frames * 2;
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(bytes >> (8 * i)));
    v.resize(v.size() + bytes, 0x10);
    const uint32_t riff = uint32_t(v.size() - 8);
    for (int i = 0; i < 4; ++i) v[size_t(4 + i)] = uint8_t(riff >> (8 * i));
    return v;
}

} // namespace

TEST(Library, TheGameStartsPlaysAndShutsDownThroughTheExports) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ISoundManager* m = skCreateSoundManager(nullptr, 0, 8);
    ASSERT_NE(m, nullptr);
    ISysAudioMixer* mixer = skGetSysAudioMixer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->SetWaveVolume(0.8f), 1);

    auto img = pcmImage(2205); // 0.1 s at 22050 Hz
    ISound* click = m->CreateSound(img.data(), img.size(), 0);
    ISound* ambience = m->CreateSound(img.data(), img.size(), SK_SOUND_VOLUME | SK_SOUND_STREAM);
    img.assign(img.size(), 0); // the game frees the pack entry at once
    ASSERT_NE(click, nullptr);
    ASSERT_NE(ambience, nullptr);
    EXPECT_EQ(click->Play(0), 1);
    EXPECT_EQ(ambience->Play(1), 1);
    EXPECT_EQ(ambience->SetVolume(0.5f), 1);
    EXPECT_EQ(click->IsPlaying(), 1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (click->IsPlaying() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(click->IsPlaying(), 0); // heard to its end in real time
    EXPECT_EQ(ambience->IsPlaying(), 1);
    click->Release();

    SoundCaps caps{};
    EXPECT_EQ(skGetSoundCaps(&caps, 0), 1);
    EXPECT_EQ(caps.flags & 7u, 7u);
    // The final release stops the stream and joins its feeder.
    EXPECT_EQ(m->Release(), 0);
    EXPECT_EQ(skGetSoundManager(), nullptr);
}

// The game ended without its shut-down (an exit from anywhere): the library's own clean-up at the
// process's exit releases the manager and joins the stream's feeder, and the process ends.
TEST(Library, AnExitWithALiveManagerAndAPlayingStreamEndsCleanly) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ISoundManager* m = skCreateSoundManager(nullptr, 0, 8);
        if (!m) _exit(3);
        static std::vector<uint8_t> img = pcmImage(22050);
        ISound* ambience = m->CreateSound(img.data(), img.size(), SK_SOUND_STREAM);
        if (!ambience || ambience->Play(1) != 1) _exit(4);
        std::exit(0);
    }
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 1000 && done == 0; ++i) {
        done = waitpid(child, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the process still runs ten seconds after its exit";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
