// The SDL back end: SDL's audio thread pulls each block from the mixer.
#include <SDL.h>

#include "audio/device.h"
#include "mixer_core.h"

namespace audio {

namespace {

constexpr int WANTED_RATE = 44100;
constexpr int WANTED_FRAMES = 1024; // about 23 ms at 44.1 kHz

class SdlDevice final : public Device {
public:
    SdlDevice(uint32_t rate, SpeakerConfig speakers) : Device(rate, softwareMixerCaps(), speakers) {}

    ~SdlDevice() override {
        if (id_) SDL_CloseAudioDevice(id_); // waits for the audio thread to leave the callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open() {
        SDL_AudioSpec want{};
        SDL_AudioSpec have{};
        want.freq = WANTED_RATE;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = WANTED_FRAMES;
        want.callback = &SdlDevice::callback;
        want.userdata = core_.get();
        // The mixer resamples to whatever rate the card runs at, so SDL need not convert again.
        id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (!id_) return false;
        {
            std::lock_guard<std::mutex> lk(core_->m);
            core_->rate = uint32_t(have.freq);
            core_->primaryFormat = pcmFormat(2, 16, uint32_t(have.freq));
        }
        SDL_PauseAudioDevice(id_, 0);
        return true;
    }

private:
    static void SDLCALL callback(void* user, Uint8* stream, int len) {
        static_cast<detail::MixerCore*>(user)->render(reinterpret_cast<int16_t*>(stream), uint32_t(len) / 4);
    }

    SDL_AudioDeviceID id_ = 0;
};

} // namespace

std::unique_ptr<Device> openSdlDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    // -1 means the driver cannot list its devices, which is not the same as having none.
    if (SDL_GetNumAudioDevices(0) == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device's destructor quits the subsystem again, also when opening fails.
    auto dev = std::make_unique<SdlDevice>(WANTED_RATE, SpeakerConfig{SpeakerKind::Stereo, 20});
    if (!dev->open()) return nullptr;
    return dev;
}

std::vector<OutputDriver> enumerateOutputDrivers() {
    std::vector<OutputDriver> out;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return out;
    const int n = SDL_GetNumAudioDevices(0);
    if (n != 0) {
        out.push_back({"Default sound device", std::string()});
        for (int i = 0; i < n; ++i) {
            const char* name = SDL_GetAudioDeviceName(i, 0);
            out.push_back({name ? name : "", name ? name : ""});
        }
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return out;
}

} // namespace audio
