/*
 * Puts the engine's process-wide state into a known condition around each test and builds the
 * actors, scenes, queues and sound files the tests work on. SetUp empties the shared lists and
 * installs recordingHook, which notes every message in one static list and then lets the default
 * handler act on it. An actor is put together in an ActorKit, poses before the movements that
 * refer to them, and then handed to stage, which makes the scene on first use. From then on the
 * scene owns the actor and RunningQueues owns the queues, so the pointers returned are borrowed
 * and end with TearDown at the latest.
 */
#include "motion_support.h"

#include "playlets/hero_table.h"

using namespace playlets;

namespace enginetest {

std::vector<GameMessage>& hookEvents() {
    static std::vector<GameMessage> e;
    return e;
}

std::vector<int32_t> hookCodes() {
    std::vector<int32_t> out;
    for (const GameMessage& m : hookEvents()) out.push_back(m.code);
    return out;
}

int32_t recordingHook(GameMessage* message, int32_t deleteAfter) {
    // Recorded first because the handler may delete the message, and so that events it sends in
    // turn are listed after the one that caused them.
    if (message) hookEvents().push_back(*message);
    return DefaultEventHandler(message, deleteAfter);
}

// The copy shares format, size and volume; its bytes are zero, its pan is 0 and it is not playing.
std::unique_ptr<SoundBuffer> MemoryBuffer::Duplicate() {
    auto d = std::make_unique<MemoryBuffer>(format_, uint32_t(bytes_.size()));
    d->SetVolume(volume_);
    return d;
}

Bytes wavBytes(uint32_t dataBytes, uint32_t bytesPerSecond, uint16_t tag, uint16_t channels, uint16_t bits) {
    Bytes b;
    // Byte by byte: GCC 12 misreads a four-byte insert after the pushes as an overflow.
    auto put = [&](const char* s) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(s[i]));
    };
    auto u16 = [&](uint32_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // A format other than PCM carries four more bytes: a size field of 2 and the two bytes it
    // announces.
    const uint32_t fmtBytes = tag == 1 ? 16 : 20;
    put("RIFF");
    // The RIFF size leaves out its own eight-byte header. For 100 bytes of PCM data it is 4 + 8 +
    // 16 + 8 + 100 = 136.
    u32(4 + 8 + fmtBytes + 8 + dataBytes + (dataBytes & 1));
    put("WAVE");
    put("fmt ");
    u32(fmtBytes);
    u16(tag);
    u16(channels);
    // The rate is bytes per second over bytes per sample frame; the lower bound of 1 avoids a
    // division by zero when bits is below 8 or channels is 0.
    u32(bytesPerSecond / std::max<uint32_t>(1, channels * (bits / 8)));
    u32(bytesPerSecond);
    u16(channels * (bits / 8));
    u16(bits);
    if (tag != 1) {
        u16(2);
        u16(0xBEEF);
    }
    put("data");
    u32(dataBytes);
    // 0x80 is the middle level of unsigned 8-bit PCM, so the default file is silence.
    b.insert(b.end(), dataBytes, 0x80);
    // RIFF chunks are padded to an even length; the pad byte counts in the RIFF size but not in
    // the data chunk's own.
    if (dataBytes & 1) b.push_back(0);
    return b;
}

DescPtr solidCmp(int w, int h, uint8_t v) {
    std::vector<Bytes> rows(size_t(h), Bytes(size_t(w), v));
    // The key index is 0, so a picture filled with 0 would be wholly transparent.
    return cmp(rows, OG_FLAG_KEYED | 0);
}

ActorPicture* ActorKit::pose(uint16_t pictureId, int w, int h, uint8_t index, CPoint hot) {
    auto p = std::make_unique<ActorPicture>(solidCmp(w, h, index), pictureId);
    p->hotX = hot.x;
    p->hotY = hot.y;
    actor->pictures.push_back(std::move(p));
    // The picture is held by pointer, so the result stays valid when later poses make the vector
    // grow.
    return actor->pictures.back().get();
}

Movement* ActorKit::move(uint16_t movementId, uint16_t from, uint16_t to, const std::vector<CPoint>& frameOffsets,
                         CPoint startOffset, CPoint endOffset, int16_t wait, int w, uint8_t index) {
    std::vector<Movement::FrameSpec> specs;
    for (CPoint o : frameOffsets) {
        auto f = std::make_unique<FramePicture>(solidCmp(w, 8, index));
        f->hotX = f->hotY = 0;
        f->wait = wait;
        specs.push_back({std::move(f), o});
    }
    // Both poses are looked up by id here, so they have to be in the kit already. When Build gives
    // nothing, the actor stays as it was and the caller gets null.
    auto m = Movement::Build(movementId, actor->FindPicture(from), startOffset, std::move(specs), actor->FindPicture(to),
                             endOffset);
    if (!m) return nullptr;
    actor->movements.push_back(std::move(m));
    return actor->movements.back().get();
}

Movement* ActorKit::mirror(uint16_t ofMovement) {
    // An unknown movement id yields null and adds nothing.
    Movement* s = actor->FindMovement(ofMovement);
    auto m = s ? Movement::MirrorOf(*s, *actor) : nullptr;
    if (!m) return nullptr;
    actor->movements.push_back(std::move(m));
    return actor->movements.back().get();
}

void MotionTest::SetUp() {
    EngineTest::SetUp();
    RunningQueues.Clear();
    FrameTimers.Clear();
    Subtitles.Clear();
    ActiveSoundBanks.clear();
    SetEngineSoundDevice(nullptr);
    SceneShadowMaker = nullptr;
    EngineSampleVolume = kLoudestVolume;
    hookEvents().clear();
    EngineEventHook = recordingHook;
    InstallSceneParts();
}

void MotionTest::TearDown() {
    RunningQueues.Clear();
    FrameTimers.Clear();
    Subtitles.Clear();
    // Queues and timers are gone by now, so none of them outlives the scene and its actors.
    scene_.reset();
    ActiveSoundBanks.clear();
    SetEngineSoundDevice(nullptr);
    SceneShadowMaker = nullptr;
    EngineEventHook = DefaultEventHandler;
    EngineTest::TearDown();
}

Actor* MotionTest::stageWalker(int step) {
    ActorKit k;
    k.pose(1);
    k.pose(2);
    k.move(10, 1, 2, {{0, 0}});
    // The second frame moves by step and the end offset adds another, which makes the two steps of
    // a cycle.
    k.move(11, 2, 2, {{0, 0}, {step, 0}}, {}, {step, 0});
    k.move(12, 2, 1, {{0, 0}});
    Actor* a = stage(std::move(k.actor));
    a->PlaceAt(0, 0, 10, 0);
    return a;
}

Actor* MotionTest::stage(std::unique_ptr<Actor> a, uint16_t actorId, int w, int h) {
    // Only the first call makes a scene, so w and h have no effect on later ones. A null actor
    // just sets up the scene.
    if (!scene_) {
        scene_ = std::make_unique<Scene>();
        auto bg = std::make_unique<ImageObject>();
        bg->picture->width = w;
        bg->picture->height = h;
        scene_->statics.push_back(std::move(bg));
        scene_->MakeCurrent();
    }
    if (!a) return nullptr;
    a->id = actorId;
    return static_cast<Actor*>(scene_->AdoptObject(std::move(a), true));
}

TaskQueue* MotionTest::queue(std::vector<TaskCommand> commands, uint16_t templateId) {
    auto q = std::make_unique<TaskQueue>(templateId);
    // Each command is copied into a shared object of its own, so the caller's list need not
    // outlive the call.
    for (TaskCommand& c : commands) q->AppendCommand(std::make_shared<TaskCommand>(c));
    return RunningQueues.Add(std::move(q));
}

TaskCommand MotionTest::cmd(int32_t code, uint16_t obj, int32_t num, bool wait, int32_t x, int32_t y, int32_t param) {
    TaskCommand c(code, obj, 0, num, wait);
    c.x = x;
    c.y = y;
    c.param = param;
    return c;
}

int MotionTest::queuesOf(uint16_t templateId) const {
    int n = 0;
    for (size_t i = 0; i < RunningQueues.Count(); ++i) n += RunningQueues.At(i)->templateId == templateId ? 1 : 0;
    return n;
}

} // namespace enginetest
