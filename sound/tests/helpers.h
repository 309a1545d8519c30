// Helpers common to the sound library's tests: WAV images made in the test, a pull device installed
// as the library's sound device, and rendering that lets a stream's feeder keep up.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/device.h"
#include "interfaces/sonik.h"
#include "library.h"
#include "sound.h"
#include "sound_manager.h"

namespace soniktest {

inline void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
inline void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

struct Chunk {
    std::string id;
    std::vector<uint8_t> body;
    int64_t sizeOverride = -1; // a size field that differs from the body
};

inline std::vector<uint8_t> fmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    std::vector<uint8_t> b;
    const uint16_t align = uint16_t(channels * (bits / 8));
    put16(b, tag);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * align);
    put16(b, align);
    put16(b, bits);
    return b;
}

// "RIFF" size "WAVE" and the chunks, each padded to an even size.
inline std::vector<uint8_t> wav(const std::vector<Chunk>& chunks, int64_t riffSize = -1) {
    std::vector<uint8_t> body;
    for (const Chunk& c : chunks) {
        body.insert(body.end(), c.id.begin(), c.id.end());
        put32(body, c.sizeOverride >= 0 ? uint32_t(c.sizeOverride) : uint32_t(c.body.size()));
        body.insert(body.end(), c.body.begin(), c.body.end());
        if (c.body.size() & 1) body.push_back(0);
    }
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    put32(out, riffSize >= 0 ? uint32_t(riffSize) : uint32_t(body.size() + 4));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline std::vector<uint8_t> pcmWav(uint16_t channels, uint16_t bits, uint32_t rate, const std::vector<uint8_t>& data) {
    return wav({{"fmt ", fmtBody(1, channels, rate, bits)}, {"data", data}});
}

inline std::vector<uint8_t> bytesOf(const std::vector<int16_t>& s) {
    std::vector<uint8_t> b(s.size() * 2);
    std::memcpy(b.data(), s.data(), b.size());
    return b;
}

// Samples that never repeat within a few seconds, so order and gaps show.
inline std::vector<int16_t> pattern(size_t n, uint32_t seed = 1) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = int16_t(uint16_t((i + seed) * 7919u + ((i + seed) >> 16)));
    return s;
}

inline std::vector<uint8_t> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(SONIK_FIXTURES) / name;
}

// Feeder threads of the library now running (they carry their name).
inline int feederThreads() {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(e.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == "sonik-feeder") ++n;
    }
    return n;
}

// Polls until the condition holds; false after five seconds.
template <class F>
bool eventually(F f) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!f()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Every test of this kind gets a pull device as the library's sound device.
class PullFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sonik::SetDeviceFactory([this]() -> std::unique_ptr<audio::Device> {
            if (noDevice_) return nullptr;
            auto d = std::make_unique<audio::PullDevice>(config_);
            dev_ = d.get();
            return d;
        });
    }
    void TearDown() override {
        while (sonik::SoundManager* m = sonik::SoundManager::Instance()) m->Release();
        sonik::SetDeviceFactory(nullptr);
    }
    ISoundManager* create(uint32_t flags = 8) { return skCreateSoundManager(nullptr, 0, flags); }
    std::vector<int16_t> render(uint32_t frames) {
        std::vector<int16_t> out(size_t(frames) * 2);
        dev_->render(out.data(), frames);
        return out;
    }
    // Renders in blocks, and after each block waits until the feeder has answered every half the
    // cursor has finished (or has left), as a real device's feeder would have long before.
    std::vector<int16_t> renderStream(sonik::StreamSound& s, uint32_t frames, uint32_t block, uint32_t blockAlign) {
        std::vector<int16_t> out;
        uint64_t done = 0;
        while (done < frames) {
            const uint32_t n = uint32_t(std::min<uint64_t>(block, frames - done));
            const bool wasPlaying = s.IsPlaying() != 0;
            auto part = render(n);
            out.insert(out.end(), part.begin(), part.end());
            done += n;
            if (wasPlaying) played_ += n;
            const uint64_t crossings = played_ * blockAlign / s.halfSize();
            EXPECT_TRUE(eventually([&] { return s.handledEvents() >= crossings || s.feederDone(); }));
        }
        return out;
    }

    audio::PullConfig config_;
    audio::PullDevice* dev_ = nullptr;
    bool noDevice_ = false;
    uint64_t played_ = 0;
};

} // namespace soniktest
