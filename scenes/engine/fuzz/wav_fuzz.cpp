// Fuzzed WAV bytes through the reader and the engine's buffer making (with a device that keeps
// its buffers in memory), and fuzzed sound lists read as a scene's bank.
#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "fuzz_common.h"
#include "playlets/sound_bank.h"

using namespace playlets;

namespace {

// A sound buffer that is plain memory. Nothing is heard and no time passes: a started sound counts
// as playing until Stop is called.
class Buffer : public SoundBuffer {
public:
    Buffer(const WavFormat& f, uint32_t n) : format_(f), bytes_(n) {}
    // Always hands out the whole buffer, and n is set to its full size, so a caller may write n
    // bytes from the returned pointer.
    uint8_t* Lock(uint32_t& n) override {
        n = uint32_t(bytes_.size());
        return bytes_.data();
    }
    void Unlock() override {}
    const WavFormat& Format() const override { return format_; }
    void SetVolume(int32_t v) override { volume_ = v; }
    int32_t Volume() const override { return volume_; }
    void SetPan(int32_t) override {}
    int32_t Pan() const override { return 0; }
    void SetPosition(uint32_t) override {}
    void Play(bool) override { playing_ = true; }
    void Stop() override { playing_ = false; }
    bool IsPlaying() const override { return playing_; }
    bool IsLost() const override { return false; }
    // The copy has the same format and size, but its bytes are zero and its volume and playing
    // state start afresh.
    std::unique_ptr<SoundBuffer> Duplicate() override { return std::make_unique<Buffer>(format_, uint32_t(bytes_.size())); }

private:
    WavFormat format_;
    std::vector<uint8_t> bytes_;
    int32_t volume_ = 0;
    bool playing_ = false;
};

class Device : public SoundDevice {
public:
    bool Available() const override { return true; }
    // The limit is 4194304 bytes, a buffer of exactly that size still being made. Above it the
    // null result sends the caller down its failure path.
    std::unique_ptr<SoundBuffer> CreateBuffer(const WavFormat& f, uint32_t n) override {
        // A sound far longer than a scene's would only make the run slow.
        if (n > (1u << 22)) return nullptr;
        return std::make_unique<Buffer>(f, n);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enginefuzz::world();
    static Device device;
    if (size < 1) return 0;
    // Odd first bytes lead to the sound list, even ones to the WAV reader. The seed byte 0x61 is
    // odd and gives version 6.
    if (data[0] & 1) {
        ProjectVersion = data[0] >> 4;
        CMemFile f(data + 1, size - 1);
        CArchive ar(&f, CArchive::load);
        std::unique_ptr<SoundBank> bank = ReadSoundBank(ar, "");
        if (bank) {
            // 3 and 8 are the ids in the "bank" seed; the others are not in it, so lookups that
            // miss are tried too.
            for (int32_t id : {0, 1, 3, 8, 1000}) bank->FindSound(id);
            bank->StopAll();
        }
        return 0;
    }
    WavData wav;
    // The bytes are parsed directly first, then once more through a sample that makes a buffer
    // from them.
    ReadWav("fuzz", data + 1, size - 1, wav);
    SetEngineSoundDevice(&device);
    SoundSample s;
    BlockPtr b(ogAlloc(size - 1));
    if (b && size > 1) std::memcpy(b.get(), data + 1, size - 1);
    // The sample takes the block over, which is why it gets a copy: the input bytes belong to the
    // fuzzer.
    s.Adopt(std::move(b), uint32_t(size - 1));
    if (s.LoadSound()) {
        s.LengthInFrames();
        s.Play(false);
        s.Play(true);
        s.Stop();
    }
    // The sample is destroyed only after this, on return. Its buffers hold their own bytes and no
    // pointer to the device.
    SetEngineSoundDevice(nullptr);
    return 0;
}
