// The sound manager: the one sound device of the process, its primary buffer, and the sounds.
#pragma once
#include <cstdint>
#include <memory>

#include "audio/device.h"
#include "interfaces/sonik.h"

namespace sonik {

class Sound;

// The primary format that the manager flags ask for.
audio::WaveFormat PrimaryFormatForFlags(uint32_t flags);
// The speaker word of SoundCaps.
uint32_t SpeakerCode(const audio::SpeakerConfig& s);

class SoundManager final : public ISoundManager {
public:
    // Null when one exists or any step fails.
    static SoundManager* Create(void* window, uint32_t flags);
    static SoundManager* Instance();

    int GetSelf(ISoundManager** out) override;
    int Release() override;
    ISound* CreateSound(const void* source, size_t size, uint32_t flags) override;
    void Reserved1(uintptr_t, uintptr_t) override {}
    void Reserved2(uintptr_t) override {}

    int AddRef() { return ++count_; }
    audio::Device& device() { return *device_; }
    audio::Buffer& primary() { return *primary_; }
    bool eax() const { return eax_; }
    audio::Algorithm3D algorithm() const { return algorithm_; }
    Sound* statics() const { return statics_; }
    Sound* streams() const { return streams_; }

    void Link(Sound* s, bool stream);
    void Unlink(Sound* s, bool stream);

private:
    SoundManager() = default;
    ~SoundManager() override;

    int count_ = 1;
    Sound* statics_ = nullptr;
    Sound* streams_ = nullptr;
    std::unique_ptr<audio::Device> device_;
    std::unique_ptr<audio::Buffer> primary_;
    std::unique_ptr<audio::Buffer> eaxProbe_;
    audio::Algorithm3D algorithm_ = audio::Algorithm3D::NoVirtualization;
    bool eax_ = false;
};

// Probes on a device, shared by the manager and the capability query.
bool ProbeHrtf(audio::Device& dev, audio::Algorithm3D algorithm);
std::unique_ptr<audio::Buffer> ProbeEax(audio::Device& dev);

int GetSoundCaps(SoundCaps* caps);

} // namespace sonik
