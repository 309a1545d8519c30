// The game's sound facade over the sound library: its one manager and the process mixer, and the
// numbered sounds of the resource manager. Without a manager (no sound device, or before init)
// every operation does nothing and answers 0, false or null: the game is silent.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

class ISound;
class ISoundManager;
class ISysAudioMixer;
class ProfileFile;

// A sound object of the library goes back through its release operation.
struct SoundRelease {
    void operator()(ISound* sound) const;
};
using SoundPtr = std::unique_ptr<ISound, SoundRelease>;

namespace SoundSystem {

// Creates the manager for the application's main window and applies [settings] wave_vol of its
// Taigrun.ini. True also when no manager could be made.
bool init();
// The same for a given window handle and profile.
bool init(void* window, const ProfileFile& ini);
// Frees the cached sounds, then releases the manager, which stops every sound and joins every
// stream's feeder thread.
void shutdown();

bool available();
ISoundManager* manager();
ISysAudioMixer* mixer();

// The wave volume of the mixer, 0 to 100.
void setMasterVolume(long volume);
int masterVolume();

// Sound ids of the resource manager. play answers 1 when the sound started; with restart a
// playing sound starts again from its beginning.
int play(int id, bool restart);
// Looped; a sound that is already playing goes on where it is.
int playLooped(int id);
int stop(int id);
int setVolume(int id, float volume);
bool isPlaying(int id);

// A new sound from a WAV image in memory (the library keeps its own copy); null without a manager.
SoundPtr createSoundFromData(const void* data, size_t size, uint32_t flags);

} // namespace SoundSystem
