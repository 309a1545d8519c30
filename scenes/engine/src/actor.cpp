// Actors: their files, copies, movement control, ticking, drawing and hit tests.
#include "playlets/actor.h"

#include <algorithm>
#include <cmath>

#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "playlets/engine.h"
#include "playlets/event_hook.h"
#include "playlets/game_project.h"
#include "playlets/hero_table.h"
#include "playlets/imaging.h"
#include "playlets/picture_packing.h"
#include "playlets/scene.h"
#include "playlets/sound_bank.h"
#include "playlets/task_queue.h"
#include "sys/files.h"

namespace playlets {

// Reads actors from an archive, copies them, and moves, draws and hit-tests them. Work accepted
// for a queue stores its identifier in queueId; when the work ends, the field is cleared and the
// queue goes on. startedFor_ names the queue the running movement works for, and StopMovement
// hands over only when the two agree. While no movement is current, or one is only prepared, the
// picture in still is shown. Ending a queue or sending an event can run code that deletes the
// actor, so methods that carry on afterwards test a weak pointer to alive_.
ShadowMaker SceneShadowMaker = nullptr;

namespace {

// Coordinate sums are formed in 64 bits and brought back here, so a value out of range sticks at
// the limit instead of overflowing.
int32_t clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Scale 1 returns v without going through floating point. Other scales round to nearest, halves to
// even by default: 5 at 0.5 gives 2, 7 at 0.5 gives 4.
int32_t times(int32_t v, float s) { return s == 1.0f ? v : clamp32(std::lrint(double(v) * double(s))); }

void actorLog(const char* line) {
    if (VerboseLog) AppendLog("queues", line);
}

// The palette goes with its last owner; the current palette must not point into it afterwards.
std::shared_ptr<PaletteFile> sharePalette(PaletteFile* file) {
    return std::shared_ptr<PaletteFile>(file, [](PaletteFile* p) {
        if (p && PaletteTable && PaletteTable == p->ColourTable()) PaletteTable = nullptr;
        delete p;
    });
}

// With a pack current only the pack is asked, by the part after the last slash or backslash; the
// disk is not tried as a second choice.
bool existsInPackOrDisk(const std::string& path) {
    if (CurrentPack) {
        const size_t slash = path.find_last_of("\\/");
        return ogFindEntry(CurrentPack, path.c_str() + (slash == std::string::npos ? 0 : slash + 1)) >= 0;
    }
    return sys::fileExists(ResolveDataPath(path));
}

// A movement file read as the scene reads its parts: from the pack when one is current.
std::unique_ptr<Movement> readMovementFile(const std::string& path, Actor& owner) {
    uint32_t size = 0;
    BlockPtr bytes = ReadPlainDataFile(path.c_str(), size);
    if (!bytes) return nullptr;
    // The smaller of the two sizes bounds the archive, so a reported size larger than the block
    // cannot lead the reader past it.
    CMemFile file(bytes.get(), std::min<size_t>(size, ogBlockSize(bytes.get())));
    CArchive ar(&file, CArchive::load);
    auto m = std::make_unique<Movement>(ar, owner);
    if (m->Failed()) return nullptr;
    return m;
}

} // namespace

// Weak pointers to this token expire with the actor, which is how a method learns that a call it
// made has deleted its own object.
Actor::Actor() : alive_(std::make_shared<int>(1)) {}

// The archive holds the pictures but only the numbers of the movements, whose contents come from
// "mov" files named by actor and number. A short archive fails the actor; a movement file that
// cannot be read is reported and skipped, so fewer movements than listed may result.
Actor::Actor(CArchive& ar) : Actor() {
    ownsPalette = 1;
    ReadBase(ar);
    const uint16_t pictureCount = ar.ReadU16();
    // The count is checked against the smallest possible picture before any is read, so a corrupt
    // count fails here and not deep in the loop.
    if (!ar.Holds(pictureCount, ActorPicture::kMinArchiveBytes)) {
        failed_ = true;
        return;
    }
    for (uint16_t i = 0; i < pictureCount && !ar.Failed(); ++i) pictures.push_back(std::make_unique<ActorPicture>(ar));
    const uint16_t movementCount = ar.ReadU16();
    if (!ar.Holds(movementCount, 2)) {
        failed_ = true;
        return;
    }
    // The whole list is read before any movement file is opened, so a truncated list fails the
    // actor without touching those files.
    std::vector<int16_t> numbers;
    for (uint16_t i = 0; i < movementCount; ++i) numbers.push_back(ar.ReadI16());
    if (ar.Failed()) {
        failed_ = true;
        return;
    }
    for (int16_t n : numbers) {
        const std::string path = MakeDataPath(id, uint16_t(n), "mov");
        std::unique_ptr<Movement> m = readMovementFile(path, *this);
        if (!m) {
            ShowMessage("Can't open file", path.c_str());
            continue;
        }
        movements.push_back(std::move(m));
    }
    flags = 0;
    // Replaces the position that ReadBase took from the archive: the first movement that loaded
    // decides, or 100, 100 when none did.
    if (!movements.empty()) {
        x = movements.front()->x;
        y = movements.front()->y;
    } else {
        x = y = 100;
    }
    const std::string colours = MakeDataPath(id, 0, "col");
    if (existsInPackOrDisk(colours)) {
        auto file = std::make_unique<PaletteFile>(colours.c_str());
        // A file without a colour table is dropped with its unique_ptr and the actor keeps no
        // palette; otherwise ownership passes to the shared pointer.
        if (file->ColourTable()) {
            palette = sharePalette(file.release());
            SetQIBPalette(palette.get());
        }
    }
}

// Mirrored pictures are left out because PictureOrMirror makes them from the plain ones, and
// movements lacking a start or end picture are left out too. Counts and loops stop at the same
// 65535, so the written count matches what follows. A missing palette gives a message but does not
// stop the writing.
void Actor::Save(CArchive& ar) const {
    WriteBase(ar);
    std::vector<ActorPicture*> own;
    for (const auto& p : pictures)
        if (!p->IsMirrored()) own.push_back(p.get());
    ar.WriteU16(uint16_t(std::min<size_t>(own.size(), 0xFFFF)));
    for (size_t i = 0; i < own.size() && i < 0xFFFF; ++i) own[i]->Save(ar);
    std::vector<int16_t> numbers;
    for (const auto& m : movements)
        if (m->startPicture && m->endPicture) numbers.push_back(int16_t(m->id));
    ar.WriteU16(uint16_t(std::min<size_t>(numbers.size(), 0xFFFF)));
    for (size_t i = 0; i < numbers.size() && i < 0xFFFF; ++i) ar.WriteI16(numbers[i]);
    if (!palette) ShowMessage("No palette detected", "Palette");
}

// Pictures and movements are copied, while the palette is shared. Queue, movement and pose are not
// taken over, so the copy starts idle and hidden. It needs its own alive_ token: with the
// source's, weak pointers would not expire when the copy is deleted.
Actor::Actor(const Actor& o, bool borrowImages) : SceneObject(o), DrawAttributes(o), alive_(std::make_shared<int>(1)) {
    instance = 1;
    borrowed = 1;
    flags = 0;
    shadow = o.shadow;
    rotation = o.rotation;
    packing = o.packing;
    scale = o.scale;
    positionCallback = o.positionCallback;
    stepCallback = o.stepCallback;
    handOver = 1;
    stepDelay = 0;
    palette = o.palette;
    ownsPalette = 0;
    if (palette) SetQIBPalette(palette.get());
    for (const auto& p : o.pictures) pictures.push_back(std::make_unique<ActorPicture>(*p, false, borrowImages));
    for (const auto& m : o.movements) {
        auto copy = std::make_unique<Movement>(*m, *this, borrowImages);
        if (!copy->Failed()) movements.push_back(std::move(copy));
    }
}

// Movements go first, while the start and end pictures they point to still exist. The palette goes
// last and is deleted only if no other actor shares it.
Actor::~Actor() {
    movements.clear();
    pictures.clear();
    palette.reset();
}

// Takes ownership of the file, which must not already have an owner, or two counts would each
// delete it. Copies made earlier keep the palette they share.
void Actor::SetPalette(PaletteFile* file) {
    palette = sharePalette(file);
    ownsPalette = 1;
    SetQIBPalette(file);
}

// ---- Queues ----

void Actor::letGoOn(uint32_t queue) {
    // A queue that is no longer listed is only logged, since it may have been deleted while the
    // actor worked. Identifiers are given out from 1, so 0 finds nothing.
    if (TaskQueue* q = RunningQueues.FindQueue(queue)) {
        if (VerboseLog) actorLog(CString::Format("sdqu id %d; objcid %d\n", int(queue), int(id)).c_str());
        q->Continue();
    } else if (VerboseLog) {
        actorLog(CString::Format("noqu id %d; objcid %d\n", int(queue), int(id)).c_str());
    }
}

// queueId is cleared before the queue goes on, because its next command may address this same
// actor, and StartMovement, PlaceAt and WaitFrames refuse work while queueId is set.
void Actor::handOver_() {
    const uint32_t q = queueId;
    queueId = 0;
    letGoOn(q);
}

// Cleared before the deletion, whose report can run the parent queue and give this actor new work;
// clearing afterwards would wipe the new identifier.
void Actor::endQueues() {
    const uint32_t q = queueId;
    queueId = 0;
    if (q) RunningQueues.DeleteQueue(q);
}

void Actor::sendEvent(int32_t code, int32_t param) {
    auto m = std::make_unique<GameMessage>(id, code, 0, 0, param, 1);
    m->instance = instance;
    SendEngineEvent(std::move(m));
}

// ---- State ----

void Actor::ResetState() {
    TaskQueueList::Busy busy;
    std::weak_ptr<int> alive = alive_;
    endQueues(); // its parent may run on, and the event hook with it
    if (alive.expired()) return;
    flags = 0;
    // Cleared a second time, because a parent that ran on during endQueues may have given the
    // actor a new queue.
    queueId = 0;
    startedFor_ = 0;
    movement = nullptr;
    still = nullptr;
    slideTargetX = slideTargetY = slideDx = slideDy = 0;
    waitCount = delayCount = 0;
    loop = 0;
}

// The current movement is moved along, because Tick copies the movement's position back into the
// actor after a step and would otherwise undo the change.
void Actor::SetPosition(int32_t px, int32_t py) {
    x = px;
    y = py;
    if (movement) {
        movement->x = px;
        movement->y = py;
    }
}

// For a running movement this is the pose it will end in, not the one on screen, so a turn planned
// now starts from where the actor will stand. 0 means no picture.
uint16_t Actor::PresentPose() const {
    if (movement && Running()) {
        const ActorPicture* p = (flags & kBackwards) ? movement->startPicture : movement->endPicture;
        return p ? p->pictureId : 0;
    }
    return still ? still->pictureId : 0;
}

Movement* Actor::FindMovement(int32_t movementId) const {
    for (const auto& m : movements)
        if (int32_t(m->id) == movementId) return m.get();
    return nullptr;
}

ActorPicture* Actor::FindPicture(uint16_t pictureId) const {
    for (const auto& p : pictures)
        if (p->pictureId == pictureId) return p.get();
    return nullptr;
}

// Bit 0x4000 marks a mirrored picture: if 0x4005 is not found, picture 5 is looked up and a
// mirrored one is made from it. The list holds pointers, so growing it leaves earlier pictures
// where they are.
ActorPicture* Actor::PictureOrMirror(uint16_t pictureId) {
    if (ActorPicture* p = FindPicture(pictureId)) return p;
    if (!(pictureId & 0x4000)) return nullptr;
    ActorPicture* plain = FindPicture(uint16_t(pictureId & ~0x4000));
    if (!plain) return nullptr;
    pictures.push_back(std::make_unique<ActorPicture>(*plain, true));
    ActorPicture* made = pictures.back().get();
    // Before the first Draw nothing is bound yet and bindAttributes will reach this picture;
    // afterwards it must be bound here.
    if (attributesBound) made->owner = this;
    return made;
}

// Movement -1 only makes the actor visible and does not take the queue. A refusal returns 0
// without letting the queue go on, unlike StartMovement. On success no movement is current, and
// Tick continues the queue once the pose's countdown has run out.
int32_t Actor::PlaceAt(int32_t px, int32_t py, int32_t movementId, uint32_t queue) {
    if (movementId == -1) {
        flags |= kVisible;
        return 1;
    }
    Movement* m = FindMovement(movementId);
    if (queueId || !m) return 0;
    still = m->startPicture;
    // The picture's corner is the position less the scaled hot spot: px 100 with hot spot 20 at
    // scale 0.5 gives 90.
    still->x = clamp32(int64_t(px) - times(still->hotX, scale));
    still->y = clamp32(int64_t(py) - times(still->hotY, scale));
    movement = nullptr;
    x = px;
    y = py;
    flags = uint16_t((flags & ~(kRunning | kMirrored | kStartPrepared)) | kVisible | (m->IsCopy() ? kMirrored : 0));
    queueId = queue;
    return 1;
}

// Works backwards from the wanted end: the movement is placed by its end, and its corner less the
// start offset gives the corner of the start pose. The movement becomes current but not running;
// kStartPrepared keeps the start pose on show until Tick starts it.
int32_t Actor::PrepareMovement(int32_t px, int32_t py, int32_t movementId, uint32_t queue) {
    Movement* m = FindMovement(movementId);
    if (queueId || !m) return 0;
    movement = m;
    still = m->startPicture;
    m->scale = scale;
    m->PlaceEnd(px, py);
    const CPoint corner = m->Corner();
    still->x = clamp32(int64_t(corner.x) - m->startOffset.x);
    still->y = clamp32(int64_t(corner.y) - m->startOffset.y);
    x = clamp32(int64_t(still->x) + times(still->hotX, scale));
    y = clamp32(int64_t(still->y) + times(still->hotY, scale));
    flags = uint16_t((flags & ~(kRunning | kMirrored)) | kVisible | kStartPrepared | (m->IsCopy() ? kMirrored : 0));
    queueId = queue;
    return 1;
}

void Actor::HideIfIdle() {
    if (!queueId) flags &= uint16_t(~kVisible);
}

int32_t Actor::StartMovement(int32_t movementId, uint32_t queue) {
    Movement* m = FindMovement(movementId);
    if (queueId || !m) {
        // The command that asked would otherwise never end, so its queue goes on at once and the
        // actor stays as it was.
        letGoOn(queue);
        return 0;
    }
    // A movement that is already current goes on from its present frame, without a rewind or a
    // start event.
    if (m == movement) {
        flags |= kRunning;
        queueId = queue;
        startedFor_ = queue;
        return 1;
    }
    // Turns the position into the top left corner of what is shown now, so the picture does not
    // jump when the new frame has another hot spot. At scale 1, x 100 with hot spot 20 gives
    // corner 80; a start offset of 5 and a new hot spot of 12 then give x 97.
    int64_t ax = x, ay = y;
    if (movement) {
        const FramePicture* f = movement->CurrentFrame();
        if (f) {
            ax -= f->hotX;
            ay -= f->hotY;
        }
    } else if (still) {
        ax -= times(still->hotX, scale);
        ay -= times(still->hotY, scale);
    }
    const bool backwards = (flags & kBackwards) != 0;
    movement = m;
    m->scale = scale;
    if (backwards)
        m->WindToEnd();
    else
        m->Rewind();
    // Forwards the first frame stands by the start offset after the start pose; backwards the
    // last frame is the end pose itself.
    if (!backwards && m->startPicture == still) {
        ax += m->startOffset.x;
        ay += m->startOffset.y;
    }
    const CPoint h = m->ScaledHotSpot(m->CurrentFrame());
    SetPosition(clamp32(ax + h.x), clamp32(ay + h.y));
    const bool mirrored = m->endPicture && m->endPicture->IsMirrored();
    flags = uint16_t((flags & ~(kMirrored | kStartPrepared)) | kRunning | (mirrored ? kMirrored : 0));
    queueId = queue;
    startedFor_ = queue;
    // Equal countdown and wait mark a frame as just begun; Tick sends the frame's events only in
    // that state.
    if (FramePicture* f = m->CurrentFrame()) f->countdown = f->wait;
    delayCount = stepDelay;
    if (VerboseLog) actorLog(CString::Format("strt mv %d obid %d qid %d\n", movementId, int(id), int(queue)).c_str());
    sendEvent(kEventMovementStarted, movementId); // the last use of the actor: the hook may delete it
    return 1;
}

int32_t Actor::StartLoopingMovement(int32_t movementId, uint32_t queue) {
    std::weak_ptr<int> alive = alive_; // the start event may delete the actor
    const int32_t ok = StartMovement(movementId, queue);
    // Set only after a successful start, so a refused one does not make another movement loop.
    if (ok && !alive.expired()) loop = 1;
    return ok;
}

void Actor::StopMovement() {
    if (!Running() || !movement) {
        flags &= uint16_t(~kRunning);
        return;
    }
    std::weak_ptr<int> alive = alive_;
    flags &= uint16_t(~kRunning);
    Movement* m = movement;
    still = m->endPicture;
    // Backwards and at frame 0 the actor has reached the start pose. Its position is worked out
    // again from the corner, taking off the start offset that StartMovement adds when going
    // forwards.
    if ((flags & kBackwards) && m->FrameIndex() == 0 && m->startPicture) {
        still = m->startPicture;
        const CPoint corner = m->Corner();
        x = clamp32(int64_t(corner.x) - m->startOffset.x + times(still->hotX, scale));
        y = clamp32(int64_t(corner.y) - m->startOffset.y + times(still->hotY, scale));
    }
    if (still) {
        still->x = clamp32(int64_t(x) - times(still->hotX, scale));
        still->y = clamp32(int64_t(y) - times(still->hotY, scale));
    }
    // Cleared before the event goes out, so code run by the event finds the actor standing and can
    // give it new work.
    movement = nullptr;
    const int32_t stopped = m->id;
    sendEvent(kEventMovementStopped, stopped);
    if (alive.expired()) return;
    if (VerboseLog) actorLog(CString::Format("stop mv:%d obid:%d\n", int(stopped), int(id)).c_str());
    if (loop) {
        // Again for the same queue; the queue does not go on.
        const uint32_t q = queueId;
        // StartMovement refuses while queueId is set, and its refusal would let the queue go on.
        queueId = 0;
        if (StartMovement(stopped, q)) loop = 1;
        return;
    }
    // Equal identifiers mean the waiting queue is the one this movement worked for. GetTurnQueue
    // and CancelQueues write both fields to pass a running movement to another queue. A different
    // queueId belongs to other work and is left alone.
    if (queueId == startedFor_) {
        // Whatever the hand-over, nothing else can end this work once no movement is current.
        handOver_();
    } else if (VerboseLog) {
        actorLog(CString::Format("obj: id %d; objcid %d; newid %d\n", int(id), int(startedFor_), int(queueId)).c_str());
    }
}

void Actor::StopLooping() {
    // Must come first, or StopMovement would start the movement again.
    loop = 0;
    StopMovement();
}

int32_t Actor::WaitFrames(int32_t n, uint32_t queue) {
    // A wait of 3 lets the queue go on in the third tick. Until then Tick returns early, so a
    // current movement stands still too.
    if (n <= 0 || queueId) {
        letGoOn(queue);
        return 0;
    }
    flags |= kFrameWait;
    waitCount = n;
    queueId = queue;
    return 1;
}

// The steps apply per tick. Tick looks for arrival only when both target coordinates are nonzero,
// so with a 0 in either the slide has no end of its own.
int32_t Actor::SetMoveParams(int32_t targetX, int32_t targetY, int32_t dx, int32_t dy) {
    slideTargetX = targetX;
    slideTargetY = targetY;
    slideDx = dx;
    slideDy = dy;
    return 1;
}

void Actor::FinishMovement() {
    if (!movement) return;
    // The guard limits the steps to the duration plus the frame count, so a movement that never
    // reports its end cannot hang the loop. This loop sends no frame events, and the movement
    // stays current for Tick to stop.
    for (int64_t guard = int64_t(movement->Duration()) + int64_t(movement->FrameCount()); guard > 0 && movement->NextFrame();
         --guard) {
    }
    x = movement->x;
    y = movement->y;
}

TaskQueue* Actor::GetTurnQueue(uint16_t pictureId) {
    // Holding Busy keeps a queue that ends inside Execute from being freed, so t can still be
    // asked below whether it has ended.
    TaskQueueList::Busy busy;
    std::weak_ptr<int> alive = alive_;
    endQueues();
    if (alive.expired()) return nullptr;
    if (PresentPose() != pictureId) {
        WalkPlan request;
        request.cycle = {0};
        request.targetPicture = pictureId;
        if (std::unique_ptr<TaskQueue> plan = PlanWalk(request)) {
            TaskQueue* t = RunningQueues.Add(std::move(plan));
            if (Running()) {
                // The running movement now works for the turn, which starts when it stops.
                queueId = startedFor_ = t->id;
                return t;
            }
            if (t->CommandCount()) {
                flags &= uint16_t(~kFrameWait);
                t->Execute();
            }
            // A turn still under way is returned. One that ended at once falls through to a fresh
            // empty queue, unless the actor was deleted, which gives null.
            if (!t->Ended() || alive.expired()) return t->Ended() ? nullptr : t;
        }
    }
    TaskQueue* t = RunningQueues.Add(std::make_unique<TaskQueue>(uint16_t(kActorQueueId)));
    if (Running()) queueId = startedFor_ = t->id;
    return t;
}

TaskQueue* Actor::QueueMovement(int32_t movementId) {
    TaskQueueList::Busy busy;
    std::weak_ptr<int> alive = alive_;
    Movement* m = FindMovement(movementId);
    TaskQueue* t = m && m->startPicture ? GetTurnQueue(m->startPicture->pictureId)
                                        : RunningQueues.Add(std::make_unique<TaskQueue>(uint16_t(kActorQueueId)));
    if (!t || alive.expired()) return nullptr;
    t->AppendCommand(std::make_shared<TaskCommand>(kCmdStartMovement, id, instance, movementId, true));
    // Run here only when the actor stands and the queue holds just this command. GetTurnQueue has
    // already tied a running movement to the queue it returned, so that movement's end sets the
    // queue going.
    if (t->CommandCount() == 1 && !Running()) t->Execute();
    return t->Ended() ? nullptr : t;
}

void Actor::CancelQueues(TaskQueue* next) {
    TaskQueueList::Busy busy;
    std::weak_ptr<int> alive = alive_;
    const bool had = queueId != 0;
    endQueues();
    if (alive.expired()) return;
    flags &= uint16_t(~kFrameWait);
    waitCount = 0;
    if (!next || next->Ended()) {
        queueId = 0;
        return;
    }
    // The next queue waits only for a movement that some queue was waiting on; otherwise it starts
    // at once.
    if (had && Running()) {
        // The movement under way now ends for the next queue.
        queueId = startedFor_ = next->id;
    } else {
        next->Execute();
    }
}

// ---- Tick ----

void Actor::Tick() {
    // The order matters: a frame wait blocks everything else, then a prepared movement starts,
    // then a running one steps and slides, and last a standing pose counts down for its queue.
    TaskQueueList::Busy busy;
    std::weak_ptr<int> alive = alive_;
    if (flags & kFrameWait) {
        if (--waitCount <= 0) {
            waitCount = 0;
            flags &= uint16_t(~kFrameWait);
            handOver_();
        }
        return;
    }
    if (movement && !Running()) {
        // This tick only shows the first frame; stepping begins with the next. No start event is
        // sent on this path.
        if (flags & kStartPrepared) {
            flags = uint16_t((flags & ~kStartPrepared) | kRunning);
            movement->Rewind();
            if (still) {
                const CPoint h = movement->ScaledHotSpot(movement->CurrentFrame());
                SetPosition(clamp32(int64_t(still->x) + movement->startOffset.x + h.x),
                            clamp32(int64_t(still->y) + movement->startOffset.y + h.y));
            }
        }
        return;
    }
    if (movement && Running()) {
        // With a stepDelay of 2 the movement steps in every third tick. The early return holds the
        // slide back as well.
        if (delayCount > 0) {
            --delayCount;
            return;
        }
        Movement* m = movement;
        FramePicture* f = m->CurrentFrame();
        // Both codes are copied before sending, and after each event the actor and its movement
        // are checked again, because the hook may have deleted the one or replaced the other.
        if (f && f->countdown == f->wait) {
            const int16_t first = f->eventCode, second = f->secondEventCode;
            if (first) sendEvent(first, 0);
            if (alive.expired() || movement != m) return;
            if (second) sendEvent(second, 0);
            if (alive.expired() || movement != m) return;
        }
        if (m->NextFrame(stepCallback, positionCallback)) {
            x = m->x;
            y = m->y;
            delayCount = stepDelay;
        } else {
            StopMovement();
            if (alive.expired()) return;
        }
    }
    if ((slideDx || slideDy) && movement && !(movement->turns && slideDy == 0)) {
        x = movement->x;
        y = movement->y;
        const FramePicture* f = movement->CurrentFrame();
        // The vertical target is compared with the lower edge of the picture, not with y: at scale
        // 1, y 200 with hot spot 50 and height 80 gives 230.
        const int64_t bottom = f ? int64_t(y) - times(f->hotY, scale) + times(f->height, scale) : y;
        // An axis is done when less than one step remains or the target is passed: with step 5, a
        // distance of 5 still moves and 4 does not. A step of 0 counts as done.
        auto done = [](int64_t delta, int64_t d) { return d == 0 || (d > 0 && delta < d) || (d < 0 && delta > d); };
        const bool arrived = slideTargetX != 0 && slideTargetY != 0 && done(int64_t(slideTargetX) - x, slideDx) &&
                             done(int64_t(slideTargetY) - bottom, slideDy);
        if (arrived) {
            slideTargetX = slideTargetY = slideDx = slideDy = 0;
            // Only hand-over 2 lets arrival end the work; otherwise the queue waits for the
            // movement to stop.
            if (handOver == 2) handOver_();
            if (alive.expired()) return;
        } else if (Running()) {
            SetPosition(clamp32(int64_t(x) + slideDx), clamp32(int64_t(y) + slideDy));
        }
    }
    // Ends the work begun by PlaceAt: a countdown of 2 uses two ticks and the third lets the queue
    // go on.
    if (!movement && still && queueId) {
        if (still->countdown > 0)
            --still->countdown;
        else
            handOver_();
    }
}

// ---- Drawing ----

void Actor::bindAttributes() {
    // Runs once, at the first visible Draw. The pictures keep a plain pointer to the actor as
    // their owner, so the actor must stay at its address.
    if (attributesBound) return;
    attributesBound = 1;
    for (const auto& m : movements) {
        m->owner = this;
        m->scale = scale;
        for (size_t i = 0; i < m->FrameCount(); ++i)
            if (FramePicture* f = m->Frame(i)) f->owner = this;
        if (m->startPicture) m->startPicture->owner = this;
        if (m->endPicture) m->endPicture->owner = this;
    }
    for (const auto& p : pictures) p->owner = this;
}

const FramePicture* Actor::shownFrame() const {
    // A prepared movement is already current, but its start pose is what stands on screen.
    if (movement && !(flags & kStartPrepared)) return movement->CurrentFrame();
    return still;
}

void Actor::drawShadow() {
    OgSurface* s = TargetSurface();
    const FramePicture* f = shownFrame();
    if (!s || !SceneShadowMaker || !f || (f->width == 1 && f->height == 1)) return;
    const CRect& foot = f->foot;
    const OgPicture* picture = SceneShadowMaker(int(clamp32(int64_t(foot.right) - foot.left + 15)),
                                                int(clamp32(int64_t(foot.bottom) - foot.top)));
    if (!picture) return;
    const int64_t w = ogGetWidth(picture), h = ogGetHeight(picture);
    const CPoint centre = (movement && !(flags & kStartPrepared)) ? movement->FrameFootCentre() : f->FootCentre();
    const CRect& v = ViewportRect;
    const int64_t sx = int64_t(x) + centre.x - w / 2 - f->hotX - v.left;
    int64_t sy = int64_t(y) - f->hotY + foot.bottom - h / 2 - 3 - v.top;
    // A shadow value of 1 puts the shadow at the feet; any other is the scene height of its
    // centre: 400 with a shadow 20 high and the view's top at 100 gives 290.
    if (shadow != 1) sy = int64_t(shadow) - h / 2 - v.top;
    ogSetPos(const_cast<OgPicture*>(picture), int(clamp32(sx)), int(clamp32(sy)));
    ogSetBlend(s, 0.3f);
    ogDrawBlended(s, picture);
    // The blend belongs to the surface, so it is set back or later drawing would use it too.
    ogSetBlend(s, 0.0f);
}

void Actor::Draw() {
    if (!Visible()) return;
    if (shadow) drawShadow();
    bindAttributes();
    int angle = 0;
    // The low 14 bits are the angle and the top two its direction: 0x405A gives 90, 0x805A gives
    // -90, and with neither bit the angle is 0.
    if (rotation & 0x4000) angle = rotation & 0x3FFF;
    if (rotation & 0x8000) angle = -int(rotation & 0x3FFF);
    if (movement && !(flags & kStartPrepared)) {
        movement->Draw(false, angle);
    } else if (still) {
        still->Draw(int(clamp32(int64_t(x) - times(still->hotX, scale))), int(clamp32(int64_t(y) - times(still->hotY, scale))),
                    0, angle);
    }
}

CPoint Actor::GetFrameSize() {
    const FramePicture* f = shownFrame();
    return f ? CPoint{f->width, f->height} : CPoint{};
}

bool Actor::HitTest(int32_t px, int32_t py, uint16_t* gridId) {
    if (gridId) *gridId = 0;
    FramePicture* f = const_cast<FramePicture*>(shownFrame());
    if (!f) return false;
    const bool mirroredFrame = movement && !(flags & kStartPrepared) && movement->IsCopy();
    int64_t cx, cy;
    if (movement && !(flags & kStartPrepared)) {
        const CPoint c = movement->Corner();
        cx = c.x;
        cy = c.y;
    } else {
        cx = int64_t(x) - times(f->hotX, scale);
        cy = int64_t(y) - times(f->hotY, scale);
    }
    const double s = scale > 0.0f && std::isfinite(scale) ? double(scale) : 1.0;
    // Rounding down keeps points just outside out: 1 left of the corner at scale 2 is -0.5, which
    // becomes -1 and is refused, where truncation would give column 0.
    const int64_t rx = int64_t(std::floor(double(px - cx) / s)), ry = int64_t(std::floor(double(py - cy) / s));
    if (rx < 0 || ry < 0 || rx >= f->width || ry >= f->height) return false;
    const int64_t mx = f->width - 1 - rx;
    // The grid identifier is filled in for any point inside the frame, even when the pixel test
    // below then returns false.
    if (gridId) {
        const bool gridMirrored = mirroredFrame || f->IsMirrored();
        *gridId = f->GetAoId(int32_t(gridMirrored ? mx : rx), int32_t(ry));
    }
    f->LoadImage();
    const OgPictureHeader* d = f->Descriptor();
    if (!d) return false;
    const int ix = int(mirroredFrame ? mx : rx), iy = int(ry);
    if (ix >= d->width || iy >= d->height) return false;
    if (d->type == OG_TYPE_565) return !((d->flags & OG_FLAG_KEY565) && GetPixel565(d, ix, iy) == OG_KEY565);
    // The colour search works on the current palette, so the actor's own is put in for the moment
    // and the former one restored. Both the entry nearest to white and the index in the low byte
    // of the flags count as background.
    uint8_t* saved = PaletteTable;
    if (uint8_t* table = palette ? palette->ColourTable() : nullptr) PaletteTable = table;
    const int index = GetPictureIndex(d, ix, iy);
    const int white = NearestPaletteIndex(255, 255, 255);
    PaletteTable = saved;
    return index != white && index != int(d->flags & 0xFF);
}

// ---- Pictures ----

void Actor::SetScale(float factor) {
    // Zero, negative and non-finite factors are ignored and the old scale stays.
    if (!std::isfinite(factor) || factor <= 0.0f) return;
    scale = factor;
    SetPacking(0);
    for (const auto& m : movements) m->SetScale(factor);
}

void Actor::SetPacking(int32_t rle) {
    if (packing == rle) return;
    packing = rle;
    // Reversed frames are made from the images about to change, so they are dropped first. Copies
    // are then skipped, and so are start and end pictures, which the loop over pictures has
    // already handled.
    for (const auto& m : movements) m->ForgetReversed();
    for (const auto& p : pictures) p->SetPacking(rle != 0);
    for (const auto& m : movements) {
        if (m->IsCopy()) continue;
        for (FramePicture* f : m->frames)
            if (f != m->startPicture && f != m->endPicture) f->SetPacking(rle != 0);
    }
}

void Actor::AddHeadFrames() {
    for (const auto& m : movements) m->AddHeadFrame();
}

void Actor::RemoveHeadFrames() {
    for (const auto& m : movements) m->RemoveHeadFrame();
}

void Actor::LoadPictures() {
    for (const auto& m : movements) m->LoadPictures();
}

void Actor::UnloadPictures() {
    // Copies first: their reversed frames go before the images they were made from.
    for (const auto& m : movements)
        if (m->IsCopy()) m->UnloadPictures();
    for (const auto& m : movements)
        if (!m->IsCopy()) m->UnloadPictures();
}

// An actor that failed to read is deleted here, so the caller gets either a complete archive
// record or null.
std::unique_ptr<SceneObject> ReadActor(CArchive& ar) {
    auto a = std::make_unique<Actor>(ar);
    if (a->Failed()) return nullptr;
    return a;
}

// Must run before a scene with actors, queues or sounds is read, since the scene reaches their
// readers only through these pointers.
void InstallSceneParts() {
    PartReaders.actor = ReadActor;
    PartReaders.queueTemplate = ReadQueueTemplate;
    PartReaders.soundBank = ReadSoundBank;
    ContinueWaitingQueue = [](uint16_t id) { ContinueQueue(id); };
    Heroes.sounds = &SceneSounds;
}

} // namespace playlets
