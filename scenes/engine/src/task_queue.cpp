// Task commands and queues, the list of running queues, and the run of one command.
#include "playlets/task_queue.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "classlib/archive.h"
#include "classlib/text_file.h"
#include "playlets/actor.h"
#include "playlets/borrowed_objects.h"
#include "playlets/engine.h"
#include "playlets/event_hook.h"
#include "playlets/game_project.h"
#include "playlets/hero_table.h"
#include "playlets/imaging.h"
#include "playlets/map_string_to_object.h"
#include "playlets/sound_bank.h"

namespace playlets {

TaskQueueList RunningQueues;

namespace {

void queueLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void queueLog(const char* format, ...) {
    if (!VerboseLog) return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    AppendLog("queues", line);
}

void logCommand(const char* tag, const TaskCommand* c) {
    if (c) queueLog("%s id %d; iNum %d; obj %d; wait %d\n", tag, c->code, c->num, int(c->objectId), c->flag);
}

// How many queue runs are inside one another's commands right now.
int g_nesting = 0;

} // namespace

// ---- TaskCommand ----

TaskCommand::TaskCommand(int32_t code_, uint16_t objectId_, int32_t instance_, int32_t num_, bool wait) {
    code = code_;
    objectId = objectId_;
    instance = instance_;
    num = num_;
    flag = wait ? 1 : 0;
    free = 1;
}

void TaskCommand::Read(CArchive& ar) {
    GameMessage::Read(ar);
    num = ar.ReadI32();
    free = 0;
}

void TaskCommand::Write(CArchive& ar) const {
    GameMessage::Write(ar);
    ar.WriteI32(num);
}

// ---- TaskQueue ----

TaskQueue::TaskQueue(uint16_t templateId_) : templateId(templateId_) {
    id = RunningQueues.NewId();
    queueLog("make id %d; dataid %d; parid %d\n", int(id), int(templateId), int(parentId));
}

TaskQueue::TaskQueue(CArchive& ar) {
    id = RunningQueues.NewId();
    ar.ReadU16();
    templateId = ar.ReadU16();
    const uint16_t n = ar.ReadU16();
    if (!ar.Holds(n, TaskCommand::kArchiveBytes)) {
        failed_ = true;
        return;
    }
    for (uint16_t i = 0; i < n; ++i) {
        auto c = std::make_shared<TaskCommand>();
        c->Read(ar);
        commands_.push_back(std::move(c));
    }
    failed_ = ar.Failed();
}

TaskQueue::~TaskQueue() {
    for (const CommandPtr& c : commands_)
        if (templateId == kLogDeletesId) queueLog("del: com %d iNum %d free %d\n", c->code, c->num, c->free);
    commands_.clear();
    // A listed queue is freed by the list, which has already taken it off and reported its end;
    // an unlisted one (a template, a queue never started) tells its parent here.
    if (!dead_ && parentId) reportEnd();
    queueLog("del: id %d; dataid %d; parid %d\n", int(id), int(templateId), int(parentId));
}

TaskQueue* TaskQueue::StartCopy(const TaskQueue& source, uint32_t parentId_, bool deep) {
    auto q = std::make_unique<TaskQueue>(source.templateId);
    q->parentId = parentId_ ? parentId_ : source.parentId;
    q->borrowed = !deep;
    for (const CommandPtr& c : source.commands_) {
        if (deep) {
            auto copy = std::make_shared<TaskCommand>(*c);
            copy->free = 1;
            q->commands_.push_back(std::move(copy));
        } else {
            q->commands_.push_back(c);
        }
    }
    queueLog("make id %d; dataid %d; parid %d; cp%d\n", int(q->id), int(q->templateId), int(q->parentId), deep ? 1 : 0);
    if (q->templateId == kLogCopiesId || q->templateId == kLogCopiesId2) {
        const size_t n = q->commands_.size();
        logCommand("l0cm", n ? q->CommandAt(0) : nullptr);
        logCommand("l0qu", n ? source.CommandAt(0) : nullptr);
        logCommand("l1cm", n > 1 ? q->CommandAt(1) : nullptr);
        logCommand("l1qu", n > 1 ? source.CommandAt(1) : nullptr);
        logCommand("lscm", n ? q->CommandAt(n - 1) : nullptr);
        logCommand("lsqu", n ? source.CommandAt(n - 1) : nullptr);
    }
    return RunningQueues.Add(std::move(q));
}

TaskCommand* TaskQueue::CommandAt(size_t index) const {
    return index < commands_.size() ? commands_[index].get() : nullptr;
}

void TaskQueue::InsertCommand(size_t index, CommandPtr command) {
    if (!command) return;
    commands_.insert(commands_.begin() + long(std::min(index, commands_.size())), std::move(command));
}

TaskQueue::CommandPtr TaskQueue::RemoveCommand(size_t index) {
    if (index >= commands_.size()) return nullptr;
    CommandPtr c = std::move(commands_[index]);
    commands_.erase(commands_.begin() + long(index));
    return c;
}

void TaskQueue::SetObject(uint16_t objectId, int32_t instance) {
    for (CommandPtr& c : commands_) {
        // Shared commands belong to the template too: the queue takes copies of its own.
        if (borrowed && c.use_count() > 1) {
            c = std::make_shared<TaskCommand>(*c);
            c->free = 1;
        }
        c->objectId = objectId;
        c->instance = instance;
    }
}

void TaskQueue::Execute() {
    TaskQueueList::Busy busy;
    advance();
}

void TaskQueue::Continue() {
    TaskQueueList::Busy busy;
    if (dead_) return;
    if (pending > 0) --pending;
    if (!commands_.empty())
        queueLog("endn id %d; dataid %d; parid %d\n", int(id), int(templateId), int(parentId));
    else if (pending != 0)
        queueLog("prnc id %d; dataid %d; parid %d; np%d\n", int(id), int(templateId), int(parentId), pending);
    advance();
}

// A command may let its own queue go on before it returns: the request is counted and the
// running loop takes it, so a queue never runs inside itself.
void TaskQueue::advance() {
    if (dead_) return;
    ++advances_;
    if (running_) return;
    running_ = true;
    ++g_nesting;
    while (advances_ > 0 && !dead_) {
        --advances_;
        step();
    }
    --g_nesting;
    running_ = false;
}

void TaskQueue::step() {
    if (!commands_.empty())
        runHead();
    else if (pending <= 0)
        finish();
}

void TaskQueue::runHead() {
    CommandPtr c = std::move(commands_.front());
    commands_.pop_front();
    ++pending;
    queueLog("exec id %d; dataid %d; parid %d; n%d np%d\n", int(id), int(templateId), int(parentId),
             int(commands_.size()), pending);
    if (templateId == kLogCopiesId && !commands_.empty()) logCommand("lscm", commands_.back().get());
    RunCommand(*c, *this);
}

void TaskQueue::finish() {
    finished = true;
    queueLog("fini id %d; dataid %d; parid %d\n", int(id), int(templateId), int(parentId));
    if (listed_)
        RunningQueues.unlink(this, true);
    else
        reportEnd();
}

void TaskQueue::reportEnd() {
    if (!parentId) return;
    TaskQueue* parent = RunningQueues.FindQueue(parentId);
    parentId = 0;
    if (!parent || parent == this) return;
    if (detached) {
        const int32_t was = parent->pending;
        if (parent->pending > 0) --parent->pending;
        if (was == 1 && parent->commands_.empty()) parent->Continue();
    } else if (ReleasingBorrowed) {
        RunningQueues.DeleteQueue(parent->id);
    } else {
        parent->Continue();
    }
}

void TaskQueue::Write(CArchive& ar) const {
    ar.WriteU16(0);
    ar.WriteU16(templateId);
    ar.WriteU16(uint16_t(std::min<size_t>(commands_.size(), 0xFFFF)));
    for (size_t i = 0; i < commands_.size() && i < 0xFFFF; ++i) commands_[i]->Write(ar);
}

void TaskQueue::WriteListLine(CStdioFile& list) const {
    list.WriteString(CString(MakeDataPath(0, templateId, "qu")) + CString("\n"));
}

void TaskQueue::AddToSet(CMapStringToObject& set) const {
    CString key(MakeDataPath(0, templateId, "qu"));
    key.MakeUpper();
    set[key] = 1;
}

// ---- TaskQueueList ----

TaskQueueList::Busy::Busy() {
    if (RunningQueues.busy_++ == 0) RunningQueues.childStarts_ = 0;
}

TaskQueueList::Busy::~Busy() {
    if (--RunningQueues.busy_ == 0) RunningQueues.freeUnlinked();
}

TaskQueueList::~TaskQueueList() {
    // The end of the process: nothing is reported to anyone.
    for (auto& q : live_) {
        q->dead_ = true;
        q->listed_ = false;
        q->parentId = 0;
    }
    live_.clear();
    unlinked_.clear();
}

TaskQueue* TaskQueueList::Add(std::unique_ptr<TaskQueue> queue) {
    if (!queue) return nullptr;
    // Queues made but not yet listed may have been handed the same identifier.
    if (!queue->id || FindQueue(queue->id)) queue->id = NewId();
    queue->listed_ = true;
    queue->dead_ = false;
    live_.push_back(std::move(queue));
    return live_.back().get();
}

TaskQueue* TaskQueueList::FindQueue(uint32_t id) const {
    if (!id) return nullptr;
    for (const auto& q : live_)
        if (q->id == id) return q.get();
    return nullptr;
}

void TaskQueueList::unlink(TaskQueue* queue, bool report) {
    auto it = std::find_if(live_.begin(), live_.end(), [&](const auto& q) { return q.get() == queue; });
    if (it == live_.end()) return;
    std::unique_ptr<TaskQueue> gone = std::move(*it);
    live_.erase(it);
    gone->listed_ = false;
    gone->dead_ = true;
    for (const auto& q : live_)
        if (q->parentId == gone->id) q->parentId = 0;
    TaskQueue* raw = gone.get();
    unlinked_.push_back(std::move(gone));
    Busy busy; // the report may run other queues; this one is freed after it
    if (report) raw->reportEnd();
}

void TaskQueueList::DeleteQueue(uint32_t id) {
    if (TaskQueue* q = FindQueue(id)) unlink(q, true);
}

std::unique_ptr<TaskQueue> TaskQueueList::DetachQueue(uint32_t id) {
    auto it = std::find_if(live_.begin(), live_.end(), [&](const auto& q) { return q->id == id; });
    if (it == live_.end()) return nullptr;
    std::unique_ptr<TaskQueue> q = std::move(*it);
    live_.erase(it);
    q->listed_ = false;
    for (const auto& other : live_)
        if (other->parentId == id) other->parentId = 0;
    return q;
}

void TaskQueueList::Clear() {
    for (auto& q : live_) {
        q->listed_ = false;
        q->dead_ = true;
        q->parentId = 0;
        unlinked_.push_back(std::move(q));
    }
    live_.clear();
    if (busy_ == 0) freeUnlinked();
}

uint32_t TaskQueueList::NewId() {
    for (size_t i = 0; i < live_.size();) {
        if (live_[i]->finished) {
            unlink(live_[i].get(), true);
            i = 0;
        } else {
            ++i;
        }
    }
    const size_t count = live_.size();
    std::vector<bool> taken(count + 2, false);
    for (const auto& q : live_)
        if (q->id < count + 2) taken[q->id] = true;
    for (uint32_t k = 1; k <= count + 1; ++k)
        if (!taken[k]) return k;
    return uint32_t(count + 1);
}

void TaskQueueList::freeUnlinked() {
    // Freeing may end more queues (a freed queue reports nothing, but stay safe): loop until empty.
    while (!unlinked_.empty()) {
        std::vector<std::unique_ptr<TaskQueue>> batch = std::move(unlinked_);
        unlinked_.clear();
        ++busy_;
        batch.clear();
        --busy_;
    }
}

void ContinueQueue(uint32_t id) {
    if (TaskQueue* q = RunningQueues.FindQueue(id)) q->Continue();
}

std::unique_ptr<QueueTemplate> ReadQueueTemplate(CArchive& ar) {
    auto q = std::make_unique<TaskQueue>(ar);
    if (q->Failed()) return nullptr;
    return q;
}

// ---- RunCommand ----

namespace {

enum class After {
    Waits,   // something started will continue the queue
    GoOn,    // the command has ended: continue the queue now
    Ended,   // nothing completes the command: continue now, and note a wait that cannot be kept
    Skipped, // the command cannot act: continue now, and note why
    NextNow, // a detached child or the actor counts the command's end; run the next command now
    Done,    // the actor has already let the queue go on
};

Actor* actorOf(const TaskCommand& c) {
    return dynamic_cast<Actor*>(FindSceneObject(CurrentScene, c.objectId, uint16_t(c.instance)));
}

// One command under way: what it acts on, and what it leaves to be logged.
struct CommandRun {
    TaskCommand& c;
    TaskQueue& q;
    Scene* scene;
    uint32_t qid;
    bool waits;
    Actor* actor;
    const char* skipped = nullptr;

    After skip(const char* why) {
        skipped = why;
        return After::Skipped;
    }
    // An actor call that can reach the event hook goes through here when the actor is used
    // after it: the hook may delete the actor, which is then looked up again (null once gone).
    template <class Call> auto throughHook(Call call) {
        auto result = call();
        actor = actorOf(c);
        return result;
    }
    // The actor still works for this queue, so its end will continue it.
    bool bound() const { return actor && actor->queueId == qid; }
};

int32_t towardZeroMultiple(int32_t value, int32_t step) {
    if (step <= 0) return 0;
    return int32_t(int64_t(value) / step * step);
}

int32_t clampHalf(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

// Queues run inside one another's commands no deeper than this, and start no more children
// between two frames than the list allows.
bool tooDeep() { return g_nesting >= kMaxQueueNesting || !RunningQueues.MayStartChild(); }

// Repetitions of the talking movement that fill the sample's length.
int32_t speechRepeats(int32_t soundId, const Movement* talk, int32_t stepDelay) {
    int64_t r = 1;
    if (SoundSample* s = FindSceneSound(soundId)) {
        const int64_t length = s->LengthInFrames();
        const int64_t d = talk ? talk->Duration() : 0;
        // To the nearest, halves away from zero (both are non-negative).
        r = d > 0 ? (2 * length + d) / (2 * d) : 0;
    }
    r /= int64_t(stepDelay < 0 ? 0 : stepDelay) + 1;
    return int32_t(std::clamp<int64_t>(r, 1, 0xFFFF));
}

// A waiting command that the actor started: a refusal has already let the queue go on; an
// actor that took no note of this queue leaves nothing to complete the command.
After waitForActor(CommandRun& r, int32_t started) {
    if (!started) return After::Done;
    return r.bound() ? After::Waits : After::GoOn;
}

// The queue becomes this command's child: waited for, or detached and counted until it ends.
After adopt(CommandRun& r, TaskQueue& child) {
    child.parentId = r.qid;
    child.detached = !r.waits;
    return r.waits ? After::Waits : After::NextNow;
}

After startMovement(CommandRun& r) {
    const bool looping = r.c.code == kCmdLoopMovement;
    // Nobody waits for the end of a movement that does not wait, so the actor works for no queue.
    const uint32_t forQueue = r.waits ? r.qid : 0;
    const int32_t started = r.throughHook([&] {
        return looping ? r.actor->StartLoopingMovement(r.c.num, forQueue) : r.actor->StartMovement(r.c.num, forQueue);
    });
    return r.waits ? waitForActor(r, started) : After::GoOn;
}

After waitFrames(CommandRun& r) {
    const int32_t started = r.throughHook([&] { return r.actor->WaitFrames(r.c.num, r.waits ? r.qid : 0); });
    return r.waits ? waitForActor(r, started) : After::GoOn;
}

After scrollVertical(CommandRun& r) {
    if (r.scene) r.scene->scrollY = towardZeroMultiple(r.c.num, ScrollStep);
    return After::Ended;
}

After scrollHorizontal(CommandRun& r) {
    if (r.scene) r.scene->scrollX = towardZeroMultiple(r.c.num, ScrollStep);
    return After::Ended;
}

// Place and prepare: the actor takes the command's depth, then goes to the point with the
// movement; a refused start completes nothing, so a waiting queue goes on. Without waiting the
// next command runs at once, but the queue stays pending until the actor's movement ends.
using PositionCall = int32_t (Actor::*)(int32_t, int32_t, int32_t, uint32_t);
After position(CommandRun& r, PositionCall call) {
    r.actor->depth = r.c.param;
    const int32_t ok = r.throughHook([&] { return (r.actor->*call)(r.c.x, r.c.y, r.c.num, r.qid); });
    if (!ok || !r.bound()) return After::GoOn;
    return r.waits ? After::Waits : After::NextNow;
}

After placeAt(CommandRun& r) { return position(r, &Actor::PlaceAt); }
After prepare(CommandRun& r) { return position(r, &Actor::PrepareMovement); }

After hide(CommandRun& r) {
    if (r.actor) r.actor->HideIfIdle();
    return After::Ended;
}

After moveParams(CommandRun& r) {
    if (r.actor) r.actor->SetMoveParams(r.c.x, r.c.y, r.c.num, r.c.param);
    return After::Ended;
}

// With a number the scroll moves whole steps, one a frame; the part below a step is taken at
// once, so the view lands on the target and the scroll always ends. Without one the view jumps.
After scrollTo(CommandRun& r) {
    Scene* scene = r.scene;
    if (!scene || scene->statics.empty()) return After::Ended;
    const int64_t dx = int64_t(towardZeroMultiple(r.c.x, ScrollStep)) - ViewportRect.left;
    const int64_t dy = int64_t(towardZeroMultiple(r.c.y, ScrollStep)) - ViewportRect.top;
    if (r.c.num == 0) {
        ViewportRect.Offset(clampHalf(dx), clampHalf(dy));
        scene->scrollX = scene->scrollY = 0;
        scene->ClampViewport();
        return After::Ended;
    }
    const int64_t s = ScrollStep > 0 ? ScrollStep : 1;
    const int64_t restX = dx % s, restY = dy % s;
    if (restX || restY) {
        ViewportRect.Offset(int32_t(restX), int32_t(restY));
        scene->ClampViewport();
    }
    scene->scrollX = clampHalf(dx - restX);
    scene->scrollY = clampHalf(dy - restY);
    if (!r.waits || (scene->scrollX == 0 && scene->scrollY == 0)) return After::GoOn; // or already there
    scene->waitingQueue = uint16_t(r.qid);
    return After::Waits;
}

// The sound's event, then a child queue that plays the talking movement for the sample's length
// and sends the end of speech.
After speech(CommandRun& r) {
    if (tooDeep()) return r.skip("too many child queues");
    const TaskCommand& c = r.c;
    const int32_t repeats = speechRepeats(c.param, r.actor->FindMovement(c.num), r.actor->stepDelay);
    Heroes.StopGroupSounds(c.objectId);
    SendEngineEvent(std::make_unique<GameMessage>(0, c.param, 0, 0, 0, 1)); // the actor is not used after it
    auto talk = std::make_unique<TaskQueue>(uint16_t(kSpeechQueueId));
    for (int32_t i = 0; i < repeats; ++i)
        talk->AppendCommand(std::make_shared<TaskCommand>(kCmdStartMovement, c.objectId, c.instance, c.num, true));
    talk->AppendCommand(std::make_shared<TaskCommand>(kCmdSendEvent, c.objectId, 0, kEventSpeechEnded, false));
    // Speaking before the speech runs: a speech that ends at once turns it off again.
    Heroes.SetSpeaking(c.objectId, true);
    TaskQueue* child = RunningQueues.Add(std::move(talk));
    const After after = adopt(r, *child);
    child->Execute();
    return after;
}

After placeStatic(CommandRun& r) {
    ImageObject* o = r.scene ? r.scene->FindStaticObject(r.c.objectId, 0) : nullptr;
    if (o) {
        o->depth = r.c.param;
        o->x = r.c.x;
        o->y = r.c.y;
    }
    return After::Ended;
}

After sendEvent(CommandRun& r) {
    const TaskCommand& c = r.c;
    GameMessage m(c.objectId, c.num, c.x, c.y, c.param, c.flag, c.p20, c.p24, c.p28);
    m.instance = c.instance;
    SendEngineMessage(m);
    return After::Ended;
}

After childQueue(CommandRun& r) {
    auto* source = dynamic_cast<TaskQueue*>(FindQueueTemplate(r.scene, uint16_t(r.c.num)));
    if (!source) return r.skip("no template");
    if (tooDeep()) return r.skip("too many child queues");
    TaskQueue* child = TaskQueue::StartCopy(*source, r.qid, false);
    const After after = adopt(r, *child);
    child->Execute();
    return after;
}

// The actor's turn queue becomes a child; an empty actor queue of a standing actor has nothing
// to turn and is dropped.
After turn(CommandRun& r) {
    if (tooDeep()) return r.skip("too many child queues");
    TaskQueue* t = r.throughHook([&] { return r.actor->GetTurnQueue(uint16_t(r.c.num)); });
    if (!t || t->Ended() || !t->Listed() || !r.actor) return After::GoOn; // nothing to turn, or the turn is over already
    if (t->templateId == kActorQueueId && t->CommandCount() == 0 && !r.actor->Running()) {
        RunningQueues.DeleteQueue(t->id);
        return After::GoOn;
    }
    return adopt(r, *t);
}

struct CommandKind {
    int32_t code;
    After (*run)(CommandRun&);
    bool needsActor; // skipped when the scene holds no actor of the command's object
};

constexpr CommandKind kCommandKinds[] = {
    {kCmdStartMovement, startMovement, true},
    {kCmdWaitFrames, waitFrames, true},
    {kCmdScrollVertical, scrollVertical, false},
    {kCmdScrollHorizontal, scrollHorizontal, false},
    {kCmdPlace, placeAt, true},
    {kCmdHide, hide, false},
    {kCmdScrollTo, scrollTo, false},
    {kCmdLoopMovement, startMovement, true},
    {kCmdMoveParams, moveParams, false},
    {kCmdPrepare, prepare, true},
    {kCmdSpeech, speech, true},
    {kCmdStaticObject, placeStatic, false},
    {kCmdSendEvent, sendEvent, false},
    {kCmdChildQueue, childQueue, false},
    {kCmdTurn, turn, true},
};

const CommandKind* kindOf(int32_t code) {
    for (const CommandKind& k : kCommandKinds)
        if (k.code == code) return &k;
    return nullptr;
}

void goOn(CommandRun& r, After after) {
    switch (after) {
    case After::Skipped:
        queueLog("skip id %d; code %d; obj %d; %s\n", int(r.qid), r.c.code, int(r.c.objectId), r.skipped);
        r.q.Continue();
        break;
    case After::Ended:
        if (r.waits) queueLog("nowait id %d; code %d; obj %d\n", int(r.qid), r.c.code, int(r.c.objectId));
        r.q.Continue();
        break;
    case After::GoOn:
        r.q.Continue();
        break;
    case After::NextNow:
        r.q.Execute();
        break;
    case After::Waits:
    case After::Done:
        break;
    }
}

} // namespace

int32_t RunCommand(TaskCommand& c, TaskQueue& q) {
    queueLog("excm id %d; num %d; obj %d wait %d\n", c.code, c.num, int(c.objectId), c.flag);
    TaskQueueList::Busy busy;
    CommandRun r{c, q, CurrentScene, q.id, c.Waits(), actorOf(c)};
    const CommandKind* kind = kindOf(c.code);
    After after = After::Skipped;
    if (!kind)
        after = r.skip("unknown code");
    else if (kind->needsActor && !r.actor)
        after = r.skip("no actor");
    else
        after = kind->run(r);
    goOn(r, after);
    return kind ? 1 : 0;
}

} // namespace playlets
