// Scene samples and sound banks, their device, and the placing of a sample by its object.
#include "playlets/sound_bank.h"

#include <algorithm>
#include <cstring>

#include "classlib/archive.h"
#include "playlets/engine.h"
#include "playlets/imaging.h"
#include "playlets/scene.h"

namespace playlets {

int32_t EngineSampleVolume = kLoudestVolume;
// Allocated once and not freed, so a bank destroyed while the process exits can still take itself
// off the list.
std::vector<SoundBank*>& ActiveSoundBanks = *new std::vector<SoundBank*>;

namespace {

NullSoundDevice g_nullDevice;
// Never null: the setter puts the null device back when given nullptr.
SoundDevice* g_device = &g_nullDevice;

// The entry's bytes as they are meant (a packed entry inflated), with their size.
BlockPtr loadEntry(OgPack* pack, int entry, uint32_t& size) {
    // Every failing path leaves the size at 0 along with a null block.
    size = 0;
    if (!pack || entry < 0) return nullptr;
    if (ogIsPacked(pack, entry)) {
        BlockPtr packed(ogLoadPacked(pack, entry));
        if (!packed) return nullptr;
        size_t n = 0;
        BlockPtr plain(ogUnpack(packed.get(), &n));
        size = plain ? uint32_t(n) : 0;
        return plain;
    }
    uint8_t* data = nullptr;
    size_t n = 0;
    if (!ogReadEntry(pack, entry, &data, &n)) return nullptr;
    size = uint32_t(n);
    return BlockPtr(data);
}

} // namespace

SoundDevice* EngineSoundDevice() { return g_device; }

void SetEngineSoundDevice(SoundDevice* device) { g_device = device ? device : &g_nullDevice; }

// Decodes the WAV bytes and copies the samples into a new device buffer. Null means no usable
// device, no bytes, bad WAV data or a failed buffer, and callers take it as silence.
std::unique_ptr<SoundBuffer> CreateWavBuffer(const uint8_t* bytes, size_t size, const char* name) {
    SoundDevice* device = EngineSoundDevice();
    if (!device || !device->Available() || !bytes) return nullptr;
    WavData wav;
    if (ReadWav(name, bytes, size, wav) != kWavOk) {
        AppendLog("queues", CString::Format("wav %s %x\n", name ? name : "", unsigned(uintptr_t(bytes))).c_str());
        return nullptr;
    }
    if (wav.data.size() > UINT32_MAX) return nullptr;
    std::unique_ptr<SoundBuffer> buffer = device->CreateBuffer(wav.format, uint32_t(wav.data.size()));
    if (!buffer) return nullptr;
    uint32_t n = 0;
    uint8_t* p = buffer->Lock(n);
    // A locked region smaller than the data would be overrun by the copy, so it is unlocked and
    // the buffer given up.
    if (!p || n < wav.data.size()) {
        if (p) buffer->Unlock();
        return nullptr;
    }
    if (!wav.data.empty()) std::memcpy(p, wav.data.data(), wav.data.size());
    buffer->Unlock();
    return buffer;
}

// ---- SoundSample ----

SoundSample::SoundSample(CArchive& ar, OgPack* soundPack) {
    name_ = ar.ReadShortString();
    id = ar.ReadI32();
    description = ar.ReadString();
    // Older projects have no such field in the stream; Write makes the same version test, and the
    // two must agree.
    if (ProjectVersion > 5) kind = ar.ReadI16();
    // All archive fields are read by now, so a sample without sound data still leaves the archive
    // at the next sample.
    if (ar.Failed() || !soundPack || name_.IsEmpty()) return;
    uint32_t size = 0;
    const int entry = GetEntrySize(name_.c_str(), size, soundPack);
    if (entry < 0) return;
    uint32_t got = 0;
    BlockPtr bytes = loadEntry(soundPack, entry, got);
    // The smaller of the listed and loaded sizes is taken, so the sample does not claim bytes that
    // were not loaded.
    if (bytes) Adopt(std::move(bytes), std::min(got, size));
}

SoundSample::~SoundSample() { Stop(); }

void SoundSample::Load() { LoadSound(); }

int32_t SoundSample::LoadSound() {
    // A live buffer is kept as it is; a lost one is dropped and built again from the sample's
    // bytes, starting at the engine volume.
    if (buffer && !buffer->IsLost()) return 1;
    buffer.reset();
    if (Bytes()) {
        buffer = CreateWavBuffer(Bytes(), Size(), name_.c_str());
        if (buffer) {
            buffer->SetVolume(EngineSampleVolume);
            volume_ = EngineSampleVolume;
        }
    }
    return buffer ? 1 : 0;
}

void SoundSample::Play(bool loop) {
    if (!buffer) LoadSound();
    if (buffer && buffer->IsLost()) LoadSound();
    if (!buffer) return;
    // While the main buffer plays, the request goes to the first idle copy, made on first use.
    // Copies play once even if a loop was asked for, and with every copy busy the request is
    // dropped.
    if (buffer->IsPlaying()) {
        for (auto& copy : copies) {
            if (!copy) copy = buffer->Duplicate();
            if (copy && !copy->IsPlaying()) {
                copy->SetPosition(0);
                copy->Play(false);
                return;
            }
        }
        return;
    }
    buffer->SetPosition(0);
    buffer->Play(loop);
}

// Releases the buffers as well as silencing them, so the next Play has to build the main one
// again.
void SoundSample::Stop() {
    for (auto& copy : copies) {
        if (copy) copy->Stop();
        copy.reset();
    }
    if (buffer) buffer->Stop();
    buffer.reset();
}

uint32_t SoundSample::LengthInFrames() {
    if (!buffer) return 0;
    uint32_t n = 0;
    // The lock serves only to learn the buffer's size in bytes; a sample that is not loaded has
    // length 0.
    if (!buffer->Lock(n)) return 0;
    buffer->Unlock();
    return WavLengthInFrames(n, buffer->Format().averageBytesPerSecond);
}

// The values are stored even without a buffer, while existing copies follow the main buffer.
void SoundSample::SetVolumePan(int32_t volume, int32_t pan) {
    volume_ = volume;
    pan_ = pan;
    if (buffer) {
        buffer->SetVolume(volume);
        buffer->SetPan(pan);
    }
    for (auto& copy : copies) {
        if (copy) {
            copy->SetVolume(volume);
            copy->SetPan(pan);
        }
    }
}

// Sets volume and pan from where the bound object lies relative to the viewport: full volume
// inside, fading evenly to the quietest over 1024 units outside. The sides are tested before
// bottom and top, so an object off a corner fades by its horizontal distance alone.
void SoundSample::Place() {
    if (!buffer || !BoundObject()) return;
    const SceneObject* o = FindSceneObject(CurrentScene, BoundObject(), 0);
    if (!o) return;
    // Widened to 64 bits so that the differences and the products with the range cannot overflow.
    const int64_t x = o->x, y = o->y;
    const CRect& v = ViewportRect;
    const int64_t loud = kLoudestVolume, quiet = kQuietestVolume, range = loud - quiet;
    int64_t volume = loud, pan = 0;
    if (x < v.left) {
        const int64_t d = v.left - x;
        if (d <= 1024) {
            // For an object 256 units left of the edge the factor is 768/1024, three quarters of
            // the range above the quietest, and the pan is a quarter of the quietest volume.
            volume = std::min<int64_t>(loud, quiet + range * (x - v.left + 1024) / 1024);
            pan = quiet * d / 1024;
        } else {
            volume = quiet;
        }
    } else if (x > v.right) {
        const int64_t d = x - v.right;
        if (d <= 1024) {
            volume = quiet + range * (v.right - x + 1024) / 1024;
            // Dividing by -1024 gives the opposite sign to the left side: 256 units out is minus a
            // quarter of the quietest volume.
            pan = (x - v.right) * quiet / -1024;
        } else {
            volume = quiet;
        }
    } else if (y > v.bottom) {
        volume = y - v.bottom <= 1024 ? quiet + range * (v.bottom - y + 1024) / 1024 : quiet;
    } else if (y < v.top) {
        volume = v.top - y <= 1024 ? quiet + range * (y - v.top + 1024) / 1024 : quiet;
    }
    SetVolumePan(int32_t(volume), int32_t(pan));
}

// Keeps the constructor's field order; the sound data itself stays in the pack and is not written.
void SoundSample::Write(CArchive& ar) const {
    ar.WriteShortString(name_);
    ar.WriteI32(id);
    ar.WriteString(description);
    if (ProjectVersion > 5) ar.WriteI16(kind);
}

// ---- SoundBank ----

SoundBank::SoundBank(CArchive& ar, const CString& soundPackPath) {
    if (!soundPackPath.IsEmpty()) pack = ogOpenPack(ResolveDataPath(soundPackPath.Str()).c_str(), 0);
    const uint32_t count = ar.ReadU32();
    // A sample takes at least its name byte, id and description byte.
    if (!ar.Holds(count, 1 + 4 + 1)) {
        // A count the archive cannot hold is refused before any sample is created.
        failed_ = true;
        return;
    }
    for (uint32_t i = 0; i < count && !ar.Failed(); ++i) samples.push_back(std::make_unique<SoundSample>(ar, pack));
    // A read that breaks off midway marks the whole bank as failed, though the samples made so far
    // remain in it.
    failed_ = ar.Failed();
    Index();
}

SoundBank::~SoundBank() {
    // The bank leaves the active list first, so searches no longer reach it while its samples are
    // destroyed; the pack is closed last.
    ActiveSoundBanks.erase(std::remove(ActiveSoundBanks.begin(), ActiveSoundBanks.end(), this), ActiveSoundBanks.end());
    while (!samples.empty()) samples.pop_back();
    ogClosePack(pack);
}

// Entries hold positions in samples, so this must run again after samples are added, removed or
// reordered. Ids 7, 3, 7 become (3,1), (7,0), (7,2), and a search for 7 lands on position 0.
void SoundBank::Index() {
    byId_.clear();
    for (size_t i = 0; i < samples.size(); ++i) byId_.emplace_back(samples[i]->id, i);
    // Stable: of equal ids the first in the file is found.
    std::stable_sort(byId_.begin(), byId_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

SoundSample* SoundBank::FindSound(int32_t soundId) const {
    auto it = std::lower_bound(byId_.begin(), byId_.end(), soundId, [](const auto& e, int32_t v) { return e.first < v; });
    // The position test guards against an index older than a shortened sample list.
    if (it == byId_.end() || it->first != soundId || it->second >= samples.size()) return nullptr;
    return samples[it->second].get();
}

void SoundBank::StopAll() {
    for (auto& s : samples) s->Stop();
}

// Banks are searched in list order, so an id present in two of them resolves to the earlier bank.
SoundSample* FindSceneSound(int32_t soundId) {
    for (SoundBank* bank : ActiveSoundBanks)
        if (SoundSample* s = bank->FindSound(soundId)) return s;
    return nullptr;
}

// A null exception resets every sample of the active banks.
void ResetSceneSounds(const SoundSample* except) {
    for (SoundBank* bank : ActiveSoundBanks)
        for (auto& s : bank->samples)
            if (s.get() != except) s->SetVolumePan(kLoudestVolume, 0);
}

SceneSoundControl SceneSounds;

// Matches only samples bound to this very object; 0 marks an unbound sample, so a head of 0 stops
// nothing.
void SceneSoundControl::StopSamplesOf(uint16_t head) {
    for (SoundBank* bank : ActiveSoundBanks)
        for (auto& s : bank->samples)
            if (head && s->BoundObject() == head) s->Stop();
}

// Unlike StopSamplesOf, this reaches samples of all objects that Heroes counts under the head. The
// cut is relative to the present volume, stops at the quietest, and leaves the pan alone.
void SceneSoundControl::LowerSamplesOf(uint16_t head, int32_t hundredthsOfDecibel) {
    for (SoundBank* bank : ActiveSoundBanks)
        for (auto& s : bank->samples)
            if (s->BoundObject() && Heroes.IsHeadMember(s->BoundObject(), head))
                s->SetVolumePan(std::max(kQuietestVolume, s->Volume() - hundredthsOfDecibel), s->Pan());
}

// A failed bank is destroyed here with whatever it had read. A good one is not yet in
// ActiveSoundBanks, so the scene-wide searches miss it until it is added.
std::unique_ptr<SoundBank> ReadSoundBank(CArchive& ar, const CString& soundPackPath) {
    auto bank = std::make_unique<SoundBank>(ar, soundPackPath);
    if (bank->Failed()) return nullptr;
    return bank;
}

} // namespace playlets
