// The sound mixer: 32 looped 22,050 Hz mono sounds mixed into a 44,100 Hz stereo output, against
// SDL2_mixer playing the same 32 sounds. Each figure is printed as a ratio to a memcpy of the
// 1024x768 16-bit surface measured in this run (vs_memcpy) and, where it has one, to the peer
// (vs_peer). core_pct is the share of one core that playing in real time costs.
//
// Two ways of measuring, neither needing a sound card:
// - Back to back, rendering into memory: this mixer through the pull device (Pull), SDL2_mixer's
//   callback on SDL's disk driver writing to /dev/null without pause, less the same loop with no
//   voice playing (Hot). Both at 44.1 kHz (an exact 2:1 step) and 48 kHz (every filter phase).
// - RealTime: SDL's dummy driver pulls blocks at the pace of a sound card, from SDL2_mixer or from
//   this library through its exports, for a few seconds; the audio thread's CPU time comes from
//   the kernel. Cold caches between blocks make these figures higher than the back-to-back ones.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <time.h>
#include <vector>

#include "audio/device.h"
#include "interfaces/sonik.h"

#include "bench_timing.h"

namespace {

using namespace benchtime;

constexpr int kVoices = 32;
constexpr uint32_t kBlock = 1024;
constexpr uint32_t kOutRate = 44100;
constexpr uint32_t kSrcRate = 22050;
constexpr double kRealTimeSeconds = 3.0;

// One second of a tone per voice, each at its own pitch, quiet enough that 32 of them rarely clip.
std::vector<int16_t> tone(int voice) {
    std::vector<int16_t> s(kSrcRate);
    const double f = 110.0 * std::pow(2.0, voice / 12.0);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(std::lrint(900.0 * std::sin(2 * std::numbers::pi * f * double(i) / kSrcRate)));
    return s;
}

std::vector<uint8_t> wavImage(const std::vector<int16_t>& s) {
    std::vector<uint8_t> v;
    auto put = [&](uint32_t x, int n) {
        for (int i = 0; i < n; ++i) v.push_back(uint8_t(x >> (8 * i)));
    };
    const uint32_t bytes = uint32_t(s.size() * 2);
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    put(36 + bytes, 4);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(kSrcRate, 4);
    put(kSrcRate * 2, 4);
    put(2, 2);
    put(16, 2);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    put(bytes, 4);
    const size_t at = v.size();
    v.resize(at + bytes);
    std::memcpy(v.data() + at, s.data(), bytes);
    return v;
}

const std::vector<std::vector<uint8_t>>& images() {
    static const auto all = [] {
        std::vector<std::vector<uint8_t>> v;
        for (int i = 0; i < kVoices; ++i) v.push_back(wavImage(tone(i)));
        return v;
    }();
    return all;
}

// ---- CPU time of SDL's audio thread ----

std::string taskPath(const std::filesystem::path& task, const char* file) { return (task / file).string(); }

// The audio thread SDL starts for an open device ("SDLAudioP<n>"); it names itself once running.
std::filesystem::path audioThread() {
    for (int tries = 0; tries < 200; ++tries) {
        for (auto& e : std::filesystem::directory_iterator("/proc/self/task")) {
            std::ifstream comm(taskPath(e.path(), "comm"));
            std::string name;
            std::getline(comm, name);
            if (name.rfind("SDLAudioP", 0) == 0) return e.path();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

uint64_t cpuNs(const std::filesystem::path& task) {
    std::ifstream in(taskPath(task, "schedstat"));
    uint64_t ns = 0;
    in >> ns;
    return ns;
}

uint64_t processCpuNs() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return uint64_t(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000000000ull +
           uint64_t(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1000ull;
}

struct RealTime {
    double threadPct = -1;  // the audio thread, in % of one core
    double processPct = -1; // the whole process
};

RealTime measureRealTime(double seconds) {
    RealTime r;
    const auto task = audioThread();
    if (task.empty()) return r;
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // let the thread settle
    const uint64_t t0 = cpuNs(task), p0 = processCpuNs();
    const auto w0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double wall = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - w0).count();
    r.threadPct = double(cpuNs(task) - t0) / wall * 100.0;
    r.processPct = double(processCpuNs() - p0) / wall * 100.0;
    return r;
}

double g_peerPct = 0;            // SDL2_mixer in real time
std::map<uint32_t, double> g_peerHotPct; // SDL2_mixer rendering back to back, by output rate

void report(benchmark::State& state, double blockNs, double corePct, double peerPct) {
    state.counters["vs_memcpy"] = blockNs / memcpyNs();
    state.counters["core_pct"] = corePct;
    if (peerPct > 0) state.counters["vs_peer"] = corePct / peerPct;
}

// ---- The peer: SDL2_mixer ----

struct MixPeer {
    std::vector<Mix_Chunk*> chunks;
    bool open(uint32_t rate, int voices) {
        if (Mix_OpenAudioDevice(int(rate), AUDIO_S16SYS, 2, int(kBlock), nullptr, 0) != 0) return false;
        Mix_AllocateChannels(kVoices);
        for (const auto& img : images()) chunks.push_back(Mix_LoadWAV_RW(SDL_RWFromConstMem(img.data(), int(img.size())), 1));
        for (int i = 0; i < voices; ++i) Mix_PlayChannel(i, chunks[size_t(i)], -1);
        return true;
    }
    ~MixPeer() {
        Mix_HaltChannel(-1);
        for (Mix_Chunk* c : chunks) Mix_FreeChunk(c);
        Mix_CloseAudio();
        while (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO); // the next device picks its driver anew
    }
};

// Read on the audio thread after every block that SDL2_mixer has mixed.
std::atomic<uint64_t> g_postBytes{0}, g_postCpuNs{0};
void SDLCALL postMix(void*, Uint8*, int len) {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    g_postCpuNs = uint64_t(t.tv_sec) * 1000000000ull + uint64_t(t.tv_nsec);
    g_postBytes += uint64_t(len);
}

// CPU nanoseconds of SDL's audio thread per 1024-frame block, with SDL's disk driver writing to
// /dev/null as fast as it can: the callback path rendering into memory, back to back.
double peerHotBlockNs(uint32_t rate, int voices) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    double ns = -1;
    {
        MixPeer peer;
        if (peer.open(rate, voices)) {
            Mix_SetPostMix(postMix, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const uint64_t b0 = g_postBytes, c0 = g_postCpuNs;
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            const uint64_t b1 = g_postBytes, c1 = g_postCpuNs;
            Mix_SetPostMix(nullptr, nullptr);
            ns = double(c1 - c0) / (double(b1 - b0) / (kBlock * 4.0));
        }
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return ns;
}

// SDL2_mixer's cost of the 32 voices: the loop with them less the same loop with none.
void BM_Mix32_Hot_SdlMixer(benchmark::State& state) {
    const uint32_t rate = uint32_t(state.range(0));
    double ns = -1;
    for (auto _ : state) ns = peerHotBlockNs(rate, kVoices) - peerHotBlockNs(rate, 0);
    if (ns <= 0) {
        state.SkipWithError("SDL2_mixer could not run on SDL's disk driver");
        return;
    }
    const double pct = ns / (double(kBlock) * 1e9 / rate) * 100.0;
    g_peerHotPct[rate] = pct;
    report(state, ns, pct, 0);
}
BENCHMARK(BM_Mix32_Hot_SdlMixer)->Arg(44100)->Arg(48000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Mix32_RealTime_SdlMixer(benchmark::State& state) {
    RealTime r;
    for (auto _ : state) {
        MixPeer peer;
        if (!peer.open(kOutRate, kVoices)) {
            state.SkipWithError("SDL2_mixer could not open the dummy device");
            return;
        }
        r = measureRealTime(kRealTimeSeconds);
    }
    g_peerPct = r.threadPct;
    report(state, r.threadPct / 100.0 * kBlock * 1e9 / kOutRate, r.threadPct, 0);
}
BENCHMARK(BM_Mix32_RealTime_SdlMixer)->Iterations(1)->Unit(benchmark::kMillisecond);

// SDL2_mixer with its sounds loaded and none playing: what SDL's own audio thread costs at rest.
double g_peerIdlePct = 0;
void BM_Idle_SdlMixer(benchmark::State& state) {
    RealTime r;
    for (auto _ : state) {
        MixPeer peer;
        if (!peer.open(kOutRate, 0)) {
            state.SkipWithError("SDL2_mixer could not open the dummy device");
            return;
        }
        r = measureRealTime(kRealTimeSeconds);
    }
    g_peerIdlePct = r.threadPct;
    state.counters["core_pct"] = r.threadPct;
}
BENCHMARK(BM_Idle_SdlMixer)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- This library ----

void BM_Mix32_RealTime_Sonik(benchmark::State& state) {
    RealTime r;
    for (auto _ : state) {
        ISoundManager* m = skCreateSoundManager(nullptr, 0, 8);
        if (!m) {
            state.SkipWithError("no sound manager");
            return;
        }
        for (const auto& img : images()) m->CreateSound(img.data(), img.size(), 0)->Play(1);
        r = measureRealTime(kRealTimeSeconds);
        m->Release();
    }
    report(state, r.threadPct / 100.0 * kBlock * 1e9 / kOutRate, r.threadPct, g_peerPct);
}
BENCHMARK(BM_Mix32_RealTime_Sonik)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same 32 voices through the pull device: the mixer alone, without SDL's thread around it.
// Argument: the output rate (44.1 kHz: an exact 2:1 step; 48 kHz: every phase of the filter).
void BM_Mix32_Pull(benchmark::State& state) {
    const uint32_t rate = uint32_t(state.range(0));
    audio::PullConfig cfg;
    cfg.rate = rate;
    audio::PullDevice dev(cfg);
    const audio::WaveFormat f = audio::pcmFormat(1, 16, kSrcRate);
    std::vector<std::unique_ptr<audio::Buffer>> buffers;
    for (int i = 0; i < kVoices; ++i) {
        const auto s = tone(i);
        audio::BufferDesc d;
        d.bytes = uint32_t(s.size() * 2);
        d.format = &f;
        std::unique_ptr<audio::Buffer> b;
        dev.createBuffer(d, b);
        void *p1, *p2;
        uint32_t n1, n2;
        b->lock(0, d.bytes, &p1, &n1, &p2, &n2, 0);
        std::memcpy(p1, s.data(), n1);
        b->unlock(p1, n1, p2, n2);
        b->play(audio::PLAY_LOOPING);
        buffers.push_back(std::move(b));
    }
    std::vector<int16_t> out(kBlock * 2);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        dev.render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations());
    const double pct = ns / (double(kBlock) * 1e9 / rate) * 100.0;
    report(state, ns, pct, g_peerHotPct[rate]);
}
BENCHMARK(BM_Mix32_Pull)->Arg(44100)->Arg(48000)->Unit(benchmark::kMicrosecond);

// A manager holding 32 sounds with nothing playing: what the device and the library cost at rest.
void BM_Idle_Sonik(benchmark::State& state) {
    RealTime r;
    for (auto _ : state) {
        ISoundManager* m = skCreateSoundManager(nullptr, 0, 8);
        if (!m) {
            state.SkipWithError("no sound manager");
            return;
        }
        for (const auto& img : images()) m->CreateSound(img.data(), img.size(), SK_SOUND_VOLUME);
        m->CreateSound(images()[0].data(), images()[0].size(), SK_SOUND_STREAM); // a stream at rest
        r = measureRealTime(kRealTimeSeconds);
        m->Release();
    }
    state.counters["core_pct"] = r.threadPct;
    state.counters["process_core_pct"] = r.processPct;
    if (g_peerIdlePct > 0) state.counters["vs_peer"] = r.threadPct / g_peerIdlePct;
}
BENCHMARK(BM_Idle_Sonik)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> a(kSurfaceBytes, 0x5A), b(kSurfaceBytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), kSurfaceBytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.counters["vs_memcpy"] = 1.0;
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
