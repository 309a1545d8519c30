/*
 * Sounds are played by identifier through one sound manager, made by init and let go by shutdown.
 * The play and control calls fetch the sound from the resource manager's cache by way of soundOf
 * and return 0 or false when there is none, so callers need no check of their own. The master
 * volume goes through the mixer instead.
 */
#include "app/sound_system.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/profile_file.h"
#include "app/resource_manager.h"
#include "interfaces/sonik.h"

// Accepts null because the cache stores whatever load returned and later hands it to free.
void SoundRelease::operator()(ISound* sound) const {
    if (sound) sound->Release();
}

namespace SoundSystem {
namespace {

// Primary buffer at 22,050 Hz, 16-bit stereo: the rate of every sound of the game.
constexpr uint32_t kManagerFlags = SK_RATE_22050;

struct State {
    ISoundManager* manager = nullptr;
    ISysAudioMixer* mixer = nullptr; // the library's; valid until it unloads
};

State& state() {
    static State s;
    return s;
}

// The manager is tested first, so no resource manager is made just to find no sound. Each lookup
// adds a cache reference that is not given back here; clear() in shutdown frees the sounds
// whatever their count.
ISound* soundOf(int id) {
    if (!state().manager) return nullptr;
    ResourceManager& resources = ResourceManager::get();
    return resources.getSound(id);
}

} // namespace

bool init() {
    Application* app = Application::current();
    void* window = nullptr;
    if (app && app->mainWindow()) window = app->mainWindow()->handle();
    static const ProfileFile kNoProfile;
    return init(window, app ? app->ini() : kNoProfile);
}

bool init(void* window, const ProfileFile& ini) {
    // The library makes one manager per process: a second start-up must let the first one go.
    shutdown();
    State& s = state();
    s.mixer = nullptr;
    s.manager = skCreateSoundManager(window, 0, kManagerFlags);
    // A missing manager still counts as success: the program runs silent, and available() tells
    // the difference.
    if (!s.manager) return true;
    s.mixer = skGetSysAudioMixer();
    if (!ini.path().empty() && ini.hasKey("settings", "wave_vol"))
        setMasterVolume(ini.readInt("settings", "wave_vol"));
    return true;
}

// Any SoundPtr still held must be let go before this, since its sound goes with the manager.
void shutdown() {
    State& s = state();
    if (!s.manager) return;
    // Releasing the manager deletes every sound it made, so the cache must not keep them.
    if (ResourceManager* resources = ResourceManager::instance()) resources->sounds().clear();
    ISoundManager* manager = s.manager;
    s.manager = nullptr;
    manager->Release();
}

bool available() { return state().manager != nullptr; }
ISoundManager* manager() { return state().manager; }
ISysAudioMixer* mixer() { return state().mixer; }

void setMasterVolume(long volume) {
    ISysAudioMixer* m = state().mixer;
    if (!m) return;
    m->SetWaveVolume(static_cast<float>(std::clamp(volume, 0L, 100L)) * 0.01f);
}

int masterVolume() {
    ISysAudioMixer* m = state().mixer;
    float v = 0.0f;
    if (!m || !m->GetWaveVolume(&v)) return 0;
    // Rounds to the nearest percent: 0.356 gives 36, where a plain cast would give 35.
    return static_cast<int>(std::lrint(v * 100.0f));
}

int play(int id, bool restart) {
    ISound* sound = soundOf(id);
    if (!sound) return 0;
    if (restart) sound->Stop();
    return sound->Play(0);
}

int playLooped(int id) {
    ISound* sound = soundOf(id);
    return sound ? sound->Play(1) : 0;
}

int stop(int id) {
    ISound* sound = soundOf(id);
    return sound ? sound->Stop() : 0;
}

int setVolume(int id, float volume) {
    ISound* sound = soundOf(id);
    return sound ? sound->SetVolume(volume) : 0;
}

bool isPlaying(int id) {
    ISound* sound = soundOf(id);
    return sound && sound->IsPlaying() != 0;
}

SoundPtr createSoundFromData(const void* data, size_t size, uint32_t flags) {
    ISoundManager* m = state().manager;
    if (!m || !data || size == 0) return nullptr;
    // The data is a memory block here, so SK_SOUND_FILE is cleared whatever the caller passed; the
    // other flags go through.
    return SoundPtr(m->CreateSound(data, size, flags & ~uint32_t(SK_SOUND_FILE)));
}

} // namespace SoundSystem
