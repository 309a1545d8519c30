// The library's exports and its process-wide state.
#include <chrono>
#include <memory>
#include <new>

#include "audio/cd.h"
#include "cd_manager.h"
#include "driver_list.h"
#include "interfaces/sonik.h"
#include "library.h"
#include "sound_manager.h"
#include "sys_mixer.h"

namespace sonik {

namespace {

uint32_t steadyMs() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct Library {
    DeviceFactory deviceFactory;
    CdDeviceFactory cdFactory;
    Clock clock;
    RateRange rates;
    std::unique_ptr<SysAudioMixer> mixer;
    std::unique_ptr<AudioDriverList> drivers;

    // Runs when the library unloads (or the process exits).
    ~Library() { teardown(); }

    void teardown() {
        // A manager still live (the program ended without its shut-down) goes first: its release
        // joins the streams' feeder threads, which must not outlive the library's code.
        while (SoundManager* m = SoundManager::Instance()) m->Release(); // the last release clears it
        while (AudioCDManager* cd = CdInstance()) cd->Release(); // its destructor clears the instance
        mixer.reset();
        drivers.reset();
    }
};

Library& lib() {
    static Library l;
    return l;
}

} // namespace

void SetDeviceFactory(DeviceFactory f) { lib().deviceFactory = std::move(f); }

std::unique_ptr<audio::Device> MakeDevice() {
    Library& l = lib();
    return l.deviceFactory ? l.deviceFactory() : audio::openSdlDevice();
}

void SetCdDeviceFactory(CdDeviceFactory f, Clock clock) {
    lib().cdFactory = std::move(f);
    lib().clock = std::move(clock);
}

RateRange& SecondaryRates() { return lib().rates; }

void UnloadLibrary() { lib().teardown(); }

} // namespace sonik

using namespace sonik;

extern "C" {

SONIK_API ISoundManager* skCreateSoundManager(void* window, uint32_t /*reserved*/, uint32_t flags) {
    return SoundManager::Create(window, flags);
}

SONIK_API ISoundManager* skGetSoundManager() {
    SoundManager* m = SoundManager::Instance();
    if (m) m->AddRef();
    return m;
}

SONIK_API int skGetSoundCaps(SoundCaps* caps, uint32_t /*reserved*/) { return GetSoundCaps(caps); }

SONIK_API IAudioCDManager* skCreateAudioCDManager() {
    AudioCDManager*& cd = CdInstance();
    // Every call hands out a reference of its own, so each caller releases it once.
    if (cd) {
        cd->AddRef();
        return cd;
    }
    Library& l = lib();
    cd = AudioCDManager::Create(l.cdFactory ? l.cdFactory() : audio::createNoMediaCdDevice(),
                                l.clock ? l.clock : Clock(&steadyMs));
    return cd;
}

SONIK_API IAudioCDManager* skGetAudioCDManager() {
    AudioCDManager* cd = CdInstance();
    if (cd) cd->AddRef();
    return cd;
}

SONIK_API ISysAudioMixer* skGetSysAudioMixer() {
    Library& l = lib();
    if (!l.mixer) l.mixer.reset(new (std::nothrow) SysAudioMixer());
    return l.mixer.get();
}

SONIK_API IAudioDriverList* skEnumerateAudioDrivers() {
    Library& l = lib();
    l.drivers.reset();
    std::vector<audio::OutputDriver> found = audio::enumerateOutputDrivers();
    if (found.empty()) return nullptr;
    l.drivers.reset(new (std::nothrow) AudioDriverList(std::move(found)));
    return l.drivers.get();
}

} // extern "C"
