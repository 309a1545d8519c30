/*
 * Sets up the sound device, keeps the one manager of the process and owns the sounds made from it.
 * Create asks for each requested feature in turn and publishes the manager only when all of them
 * succeeded. Sounds enter and leave the manager's two lists from their own constructor and
 * destructor, and the last Release deletes those that remain before the device goes. GetSoundCaps
 * asks the live manager's device, or opens one briefly when there is none.
 */
#include "sound_manager.h"

#include <new>

#include "library.h"
#include "sound.h"

namespace sonik {

using audio::Result;

namespace {

SoundManager* g_instance = nullptr;

const audio::WaveFormat& probeFormat() {
    static const audio::WaveFormat f = audio::pcmFormat(1, 16, 22050);
    return f;
}

} // namespace

// Without flags the format is 16-bit stereo at 22050 Hz. If several rate flags are set, the first
// one tested wins, so 11025 goes before 44100.
audio::WaveFormat PrimaryFormatForFlags(uint32_t flags) {
    const uint16_t channels = (flags & SK_PRIMARY_MONO) ? 1 : 2;
    const uint16_t bits = (flags & SK_PRIMARY_8BIT) ? 8 : 16;
    uint32_t rate = 22050;
    if (flags & SK_RATE_11025) {
        rate = 11025;
    } else if (flags & SK_RATE_22050) {
        rate = 22050;
    } else if (flags & SK_RATE_44100) {
        rate = 44100;
    }
    return audio::pcmFormat(channels, bits, rate);
}

uint32_t SpeakerCode(const audio::SpeakerConfig& s) {
    switch (s.kind) {
    case audio::SpeakerKind::Headphone: return 2;
    case audio::SpeakerKind::Mono: return 3;
    case audio::SpeakerKind::Quad: return 4;
    case audio::SpeakerKind::Surround: return 5;
    case audio::SpeakerKind::FivePointOne: return 1;
    case audio::SpeakerKind::Stereo:
        // Stereo is split further by the speakers' angle; an angle not listed gives 6.
        switch (s.geometryDegrees) {
        case 5: return 9;
        case 10: return 8;
        case 20: return 7;
        case 180: return 10;
        default: return 6;
        }
    default: return 0;
    }
}

// The test is whether a small 3D buffer with this algorithm can be created; the buffer is freed on
// return.
bool ProbeHrtf(audio::Device& dev, audio::Algorithm3D algorithm) {
    audio::BufferDesc d;
    d.flags = audio::BUF_LOC_SOFTWARE | audio::BUF_CTRL_3D | audio::BUF_CTRL_FREQUENCY;
    d.bytes = 64;
    d.format = &probeFormat();
    d.algorithm = algorithm;
    std::unique_ptr<audio::Buffer> b;
    return dev.createBuffer(d, b) == Result::Ok; // a partial success does not count
}

// Unlike ProbeHrtf, this accepts a partial success when creating the buffer, but the property set
// must then answer Ok. The buffer is returned so that the manager can keep it.
std::unique_ptr<audio::Buffer> ProbeEax(audio::Device& dev) {
    audio::BufferDesc d;
    d.flags = audio::BUF_LOC_HARDWARE | audio::BUF_CTRL_3D;
    d.bytes = 64;
    d.format = &probeFormat();
    std::unique_ptr<audio::Buffer> b;
    if (!audio::succeeded(dev.createBuffer(d, b)) || !b) return nullptr;
    if (b->queryPropertySet() != Result::Ok) return nullptr;
    return b;
}

SoundManager* SoundManager::Instance() { return g_instance; }

// Gives null while a manager exists; skGetSoundManager hands out further references to it. On a
// failure the local pointers free what was made, the buffers before the device because they are
// declared after it.
SoundManager* SoundManager::Create(void* window, uint32_t flags) {
    if (g_instance) return nullptr;
    std::unique_ptr<audio::Device> dev = MakeDevice();
    if (!dev) return nullptr;
    const auto level = (flags & SK_EXCLUSIVE) ? audio::CooperativeLevel::Exclusive : audio::CooperativeLevel::Priority;
    if (dev->setCooperativeLevel(window, level) != Result::Ok) return nullptr;

    audio::BufferDesc pd;
    pd.flags = audio::BUF_PRIMARY | ((flags & SK_3D) ? audio::BUF_CTRL_3D : 0u);
    std::unique_ptr<audio::Buffer> primary;
    if (dev->createBuffer(pd, primary) != Result::Ok) return nullptr;
    if (primary->setFormat(PrimaryFormatForFlags(flags)) != Result::Ok) return nullptr;
    if (primary->play(audio::PLAY_LOOPING) != Result::Ok) return nullptr;
    if ((flags & SK_3D) && primary->query3DListener() != Result::Ok) return nullptr;

    audio::DeviceCaps caps;
    if (dev->getCaps(caps) != Result::Ok) return nullptr;
    RateRange& rates = SecondaryRates();
    // A device that reports 0 for a limit gets the default, so FrequencyFor never works with an
    // upper limit of 0.
    rates.min = caps.minSecondaryRate ? caps.minSecondaryRate : 100;
    rates.max = caps.maxSecondaryRate ? caps.maxSecondaryRate : 100000;

    audio::Algorithm3D algorithm = audio::Algorithm3D::NoVirtualization;
    // If both HRTF flags are set, the light one is used and the full one is not probed.
    if (flags & SK_HRTF_LIGHT) {
        if (!ProbeHrtf(*dev, audio::Algorithm3D::HrtfLight)) return nullptr;
        algorithm = audio::Algorithm3D::HrtfLight;
    } else if (flags & SK_HRTF_FULL) {
        if (!ProbeHrtf(*dev, audio::Algorithm3D::HrtfFull)) return nullptr;
        algorithm = audio::Algorithm3D::HrtfFull;
    }
    std::unique_ptr<audio::Buffer> eax;
    if (flags & SK_EAX2) {
        eax = ProbeEax(*dev);
        if (!eax) return nullptr;
    }

    SoundManager* m = new (std::nothrow) SoundManager();
    if (!m) return nullptr;
    m->device_ = std::move(dev);
    m->primary_ = std::move(primary);
    m->eaxProbe_ = std::move(eax);
    m->eax_ = m->eaxProbe_ != nullptr;
    m->algorithm_ = algorithm;
    g_instance = m;
    return m;
}

SoundManager::~SoundManager() {
    // The buffers came from the device, so they are released before it.
    eaxProbe_.reset();
    primary_.reset();
    device_.reset();
    if (g_instance == this) g_instance = nullptr;
}

int SoundManager::GetSelf(ISoundManager** out) {
    if (out) *out = this;
    return 1;
}

// Sounds hold a reference to the manager, so none may outlive it: any ISound pointer a caller
// still has is invalid after the last release. The loops end because each deleted sound unlinks
// itself and moves the head on.
int SoundManager::Release() {
    const int n = --count_;
    if (n > 0) return n;
    // Each release unlinks the sound, and a stream's release joins its feeder.
    while (statics_) statics_->Release();
    while (streams_) streams_->Release();
    delete this;
    return n;
}

// Null means only that the allocation failed. A sound whose source could not be loaded is still
// returned and listed, but it has no buffer and its operations return 0.
ISound* SoundManager::CreateSound(const void* source, size_t size, uint32_t flags) {
    if (flags & SK_SOUND_STREAM) return new (std::nothrow) StreamSound(*this, source, size, flags);
    return new (std::nothrow) StaticSound(*this, source, size, flags);
}

void SoundManager::Link(Sound* s, bool stream) {
    Sound*& head = stream ? streams_ : statics_;
    s->next_ = head;
    head = s;
}

void SoundManager::Unlink(Sound* s, bool stream) {
    // Walking the links themselves, not the sounds, lets the head be removed in the same way as
    // one in the middle. A sound not on the list changes nothing.
    for (Sound** p = stream ? &streams_ : &statics_; *p; p = &(*p)->next_) {
        if (*p == s) {
            *p = s->next_;
            s->next_ = nullptr;
            return;
        }
    }
}

int GetSoundCaps(SoundCaps* caps) {
    if (!caps) return 0;
    audio::DeviceCaps dc;
    audio::SpeakerConfig sp;
    uint32_t bits = 0;
    if (SoundManager* m = SoundManager::Instance()) {
        m->device().getCaps(dc);
        m->device().getSpeakerConfig(sp);
        // With a live manager only the EAX bit is filled in here; bits 16 and 32 come from the
        // probes in the other branch.
        if (m->eax()) bits |= 8;
    } else {
        // A device of our own for the question, released again.
        std::unique_ptr<audio::Device> dev = MakeDevice();
        if (!dev) return 0;
        dev->setCooperativeLevel(nullptr, audio::CooperativeLevel::Priority);
        audio::BufferDesc pd;
        pd.flags = audio::BUF_PRIMARY | audio::BUF_CTRL_3D;
        std::unique_ptr<audio::Buffer> primary;
        dev->createBuffer(pd, primary);
        if (ProbeEax(*dev)) bits |= 8;
        if (ProbeHrtf(*dev, audio::Algorithm3D::HrtfLight)) bits |= 16;
        if (ProbeHrtf(*dev, audio::Algorithm3D::HrtfFull)) bits |= 32;
        dev->getCaps(dc);
        dev->getSpeakerConfig(sp);
    }
    // Bits 1 to 3 of the device's flags move down to bits 0 to 2, below the probe bits. Device
    // flags 0x0A become 5, and with EAX the result is 13.
    caps->flags = bits | ((dc.flags >> 1) & 7);
    caps->speakers = SpeakerCode(sp);
    caps->maxHwMixingBuffers = dc.maxHwMixingAllBuffers;
    caps->freeHwMixingBuffers = dc.freeHwMixingAllBuffers;
    caps->maxHw3DBuffers = dc.maxHw3DAllBuffers;
    caps->freeHw3DBuffers = dc.freeHw3DAllBuffers;
    return 1;
}

} // namespace sonik
