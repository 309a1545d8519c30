// Actor: an animated scene object (a figure, an animal, a boat, a pointer). It shows a still pose
// or the current frame of one of its movements, plays movements for a task queue and reports
// their start (event 1011) and end (1012) through the engine's event hook, slides while a
// movement plays, casts a shadow, can be mirrored, rotated and scaled, and answers hit tests.
// Its x and y are the scene point of the hot spot of what it shows.
//
// An actor works for at most one queue at a time (its queue id). Whatever ends the work it was
// given (a movement stopping, a frame wait running out, a slide arriving, a placed pose held)
// hands over through one path: the id is taken off the actor, then that queue is told once.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "classlib/geometry.h"
#include "og/ograf.h"
#include "playlets/actor_picture.h"
#include "playlets/movement.h"
#include "playlets/scene_object.h"

class CArchive;

namespace playlets {

class PaletteFile;
class TaskQueue;

// What the walk planner is asked for.
struct WalkPlan {
    int32_t targetX = 0, targetY = 0;
    std::vector<uint16_t> cycle; // movement ids in playing order; empty or a first 0: no cycle
    uint16_t targetPicture = 0;
    int32_t vertical = 0;     // plan along y
    uint16_t startPicture = 0; // 0: the pose the actor is in
    int32_t startX = -1, startY = -1; // both -1: where the actor is
    int32_t slide = 0;
};

// The scene's shadow picture of a size (a picture block the maker keeps); none by default.
using ShadowMaker = const OgPicture* (*)(int width, int height);
extern ShadowMaker SceneShadowMaker;

class Actor : public SceneObject, public DrawAttributes {
public:
    enum Flags : uint16_t {
        kRunning = 1,
        kFrameWait = 2,
        kVisible = 4,
        kMirrored = 8,
        kReflection = 0x10,
        kStartPrepared = 0x20,
        kBackwards = 0x40,
    };

    Actor();
    // The "ani" archive: the object part, the pictures, the movement numbers; each movement
    // from its own "mov" file, the palette from the "col" file when there is one. Failed()
    // tells a short or corrupt archive.
    explicit Actor(CArchive& ar);
    // The "ani" archive the reader takes: the pictures but the mirrored ones the actor made, and
    // the numbers of the movements that have both poses. An actor without a palette is reported
    // ("No palette detected"); its palette file is not written here.
    void Save(CArchive& ar) const;
    // A copy of a template actor: it shares the template's palette, copies its pictures and
    // movements, runs no queue and shows nothing until placed.
    Actor(const Actor& other) : Actor(other, false) {}
    // Borrowing, the copy holds no picture bytes: it shows the other's images, so the other must
    // outlive it and keep its pictures (many copies then share one set of unpacked frames).
    Actor(const Actor& other, bool borrowImages);
    Actor& operator=(const Actor&) = delete;
    ~Actor() override;

    bool Failed() const { return failed_; }

    // DrawAttributes. SetPalette takes the file over (a heap object) and selects it.
    PaletteFile* GetPalette() override { return palette.get(); }
    float GetScale() override { return scale; }
    void SetPalette(PaletteFile* file) override;

    // Ends the queue it works for and clears its state: flags, movement, pose, slide.
    void ResetState() override;
    void SetPosition(int32_t px, int32_t py) override;
    void Tick() override;
    void DrawActive() override { Draw(); }
    void PrepareForPlay() override { RemoveHeadFrames(); }
    void LoadPictures() override;
    void UnloadPictures() override;

    // Movement id -1 only makes the actor visible. 0 while it works for a queue or for an
    // unknown movement.
    int32_t PlaceAt(int32_t px, int32_t py, int32_t movementId, uint32_t queue);
    // The movement made current so that playing it ends with its hot spot at (x, y); the next
    // tick starts it.
    int32_t PrepareMovement(int32_t px, int32_t py, int32_t movementId, uint32_t queue);
    void HideIfIdle();
    // 0 (and the queue goes on) while the actor works for a queue or for an unknown movement.
    int32_t StartMovement(int32_t movementId, uint32_t queue);
    int32_t StartLoopingMovement(int32_t movementId, uint32_t queue);
    void StopMovement();
    void StopLooping();
    // 0 (and the queue goes on) for n 0 or while the actor works for a queue.
    int32_t WaitFrames(int32_t n, uint32_t queue);
    int32_t SetMoveParams(int32_t targetX, int32_t targetY, int32_t dx, int32_t dy);
    void FinishMovement();

    // The queue (listed in RunningQueues) that turns the actor to show that pose.
    TaskQueue* GetTurnQueue(uint16_t pictureId);
    // The turn toward the movement's start pose, then the movement.
    TaskQueue* QueueMovement(int32_t movementId);
    void CancelQueues(TaskQueue* next);
    // A queue (template id 555) of movement starts and events that brings the actor into the
    // wanted pose at the wanted point; null without the poses it needs.
    std::unique_ptr<TaskQueue> PlanWalk(const WalkPlan& plan);
    // The older planner: from the present pose and point, through one walk movement repeated as
    // often as brings the hot spot nearest the target along x, into the wanted pose; the rest as a
    // slide when asked for. It never plays backwards, so it sends no direction events: a walk
    // that leads away from the target is not repeated. The same queue ids as PlanWalk; null
    // without the poses or the walk.
    std::unique_ptr<TaskQueue> PlanSingleWalk(int32_t targetX, int32_t targetY, int32_t walkId, uint16_t targetPicture,
                                              int32_t slide = 0);

    void Draw();
    // The size of the current frame or the still pose; 0, 0 without either.
    CPoint GetFrameSize();
    // Whether the point hits an opaque pixel of what the actor shows; the grid id there.
    bool HitTest(int32_t px, int32_t py, uint16_t* gridId = nullptr);
    Movement* FindMovement(int32_t movementId) const;
    ActorPicture* FindPicture(uint16_t pictureId) const;
    // The picture of that id; one with bit 0x4000 that is missing is made from its counterpart.
    ActorPicture* PictureOrMirror(uint16_t pictureId);
    void SetScale(float factor);
    // 1: RLE, 0: raw pixels.
    void SetPacking(int32_t rle);
    void AddHeadFrames();
    void RemoveHeadFrames();

    bool Running() const { return (flags & kRunning) != 0; }
    bool Visible() const { return (flags & kVisible) != 0; }
    // The pose the actor is in: the running movement's end (start when played backwards), else
    // the still picture's id; 0 without either.
    uint16_t PresentPose() const;

    Movement* movement = nullptr;
    ActorPicture* still = nullptr;
    int32_t shadow = 0;   // 0 none; 1 under the feet; other values: centred on that y
    uint16_t rotation = 0; // 0x4000 | n: n degrees; 0x8000 | n: -n degrees
    int32_t handOver = 1; // the queue goes on when: 1 a movement stops, 2 a slide arrives
    int32_t stepDelay = 0;
    PositionCallback positionCallback = nullptr;
    StepCallback stepCallback = nullptr;
    int32_t packing = 1;
    int32_t attributesBound = 0;
    uint8_t ownsPalette = 0;
    std::shared_ptr<PaletteFile> palette;
    float scale = 1.0f;
    std::vector<std::unique_ptr<Movement>> movements;
    std::vector<std::unique_ptr<ActorPicture>> pictures;
    uint32_t queueId = 0;
    int32_t waitCount = 0;
    int32_t loop = 0;
    int32_t delayCount = 0;
    int32_t slideTargetX = 0, slideTargetY = 0, slideDx = 0, slideDy = 0;

private:
    // Takes the queue id off the actor and lets that queue go on.
    void handOver_();
    void letGoOn(uint32_t queue);
    void endQueues();
    void sendEvent(int32_t code, int32_t param);
    void bindAttributes();
    void drawShadow();
    const FramePicture* shownFrame() const;

    uint32_t startedFor_ = 0; // the queue the current movement was started for
    bool failed_ = false;
    std::shared_ptr<int> alive_; // watched across the event hook, which may delete the actor
};

// The scene's reader of "ani" files.
std::unique_ptr<SceneObject> ReadActor(CArchive& ar);

// Installs the readers of actors, queue templates and sound banks into the scene loader, the
// scroll hand-over and the hero table's sound control. The client layer calls it at start-up.
void InstallSceneParts();

} // namespace playlets
