// What the tests of queues, events, movements, actors and sounds share: the engine's process-wide
// queue, timer, hook and sound state as the library starts it, every event the hook got, actors
// built in code from solid pictures, and a sound device that keeps its buffers in memory.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "playlets/actor.h"
#include "playlets/event_hook.h"
#include "playlets/sound_bank.h"
#include "playlets/task_queue.h"
#include "test_support.h"

namespace enginetest {

// Every message the hook got (a copy), before the engine's default handler runs on it.
std::vector<playlets::GameMessage>& hookEvents();
std::vector<int32_t> hookCodes();
int32_t recordingHook(playlets::GameMessage* message, int32_t deleteAfter);

// A buffer in memory that plays until told to stop.
class MemoryBuffer : public playlets::SoundBuffer {
public:
    MemoryBuffer(const playlets::WavFormat& f, uint32_t bytes) : format_(f), bytes_(bytes) {}
    uint8_t* Lock(uint32_t& n) override {
        n = uint32_t(bytes_.size());
        return lockable ? bytes_.data() : nullptr;
    }
    void Unlock() override {}
    const playlets::WavFormat& Format() const override { return format_; }
    void SetVolume(int32_t v) override { volume_ = v; }
    int32_t Volume() const override { return volume_; }
    void SetPan(int32_t p) override { pan_ = p; }
    int32_t Pan() const override { return pan_; }
    void SetPosition(uint32_t) override {}
    void Play(bool loop) override {
        playing_ = true;
        looping = loop;
        ++plays;
    }
    void Stop() override { playing_ = false; }
    bool IsPlaying() const override { return playing_; }
    bool IsLost() const override { return false; }
    std::unique_ptr<playlets::SoundBuffer> Duplicate() override;

    bool lockable = true;
    bool looping = false;
    int plays = 0;

private:
    playlets::WavFormat format_;
    std::vector<uint8_t> bytes_;
    int32_t volume_ = 0, pan_ = 0;
    bool playing_ = false;
};

class MemoryDevice : public playlets::SoundDevice {
public:
    bool Available() const override { return true; }
    std::unique_ptr<playlets::SoundBuffer> CreateBuffer(const playlets::WavFormat& f, uint32_t bytes) override {
        ++made;
        return std::make_unique<MemoryBuffer>(f, bytes);
    }
    int made = 0;
};

// A RIFF WAVE file: PCM unless tag says otherwise, the data chunk of n bytes of value v.
Bytes wavBytes(uint32_t dataBytes, uint32_t bytesPerSecond = 11025, uint16_t tag = 1, uint16_t channels = 1,
               uint16_t bits = 8);

// A CMP picture of w x h, every pixel index v.
playlets::DescPtr solidCmp(int w, int h, uint8_t v);

// An actor made in code. Every picture is w x h of one index with its hot spot at (0, 0) unless
// given, so positions are top-left corners.
struct ActorKit {
    std::unique_ptr<playlets::Actor> actor = std::make_unique<playlets::Actor>();

    playlets::ActorPicture* pose(uint16_t pictureId, int w = 8, int h = 8, uint8_t index = 1, CPoint hot = {});
    // A movement from pose `from` to pose `to` with one frame per offset (the frames w wide).
    playlets::Movement* move(uint16_t movementId, uint16_t from, uint16_t to, const std::vector<CPoint>& frameOffsets,
                             CPoint startOffset = {}, CPoint endOffset = {}, int16_t wait = 0, int w = 8,
                             uint8_t index = 2);
    playlets::Movement* mirror(uint16_t ofMovement);
    playlets::Actor* get() const { return actor.get(); }
};

class MotionTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A scene with a background of w x h that owns the actor (active) and is current.
    playlets::Actor* stage(std::unique_ptr<playlets::Actor> a, uint16_t id = 12, int w = 4096, int h = 4096);
    // A walker standing at (0, 0): poses 1 (stand) and 2 (walk); 10 stand to walk, 11 the walk
    // cycle (two steps of `step`), 12 walk to stand. Every picture has its hot spot at its
    // top-left corner.
    playlets::Actor* stageWalker(int step);
    // A listed queue of the commands.
    playlets::TaskQueue* queue(std::vector<playlets::TaskCommand> commands, uint16_t templateId = 7);
    static playlets::TaskCommand cmd(int32_t code, uint16_t obj, int32_t num, bool wait, int32_t x = 0, int32_t y = 0,
                                     int32_t param = 0);
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) scene_->Tick();
    }
    int queuesOf(uint16_t templateId) const;

    std::unique_ptr<playlets::Scene> scene_;
    MemoryDevice device_;
};

} // namespace enginetest
