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
    NextNow, // a detached child counts the command's end; run the next command now
    Done,    // the actor has already let the queue go on
};

int32_t towardZeroMultiple(int32_t value, int32_t step) {
    if (step <= 0) return 0;
    return int32_t(int64_t(value) / step * step);
}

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

} // namespace

int32_t RunCommand(TaskCommand& c, TaskQueue& q) {
    queueLog("excm id %d; num %d; obj %d wait %d\n", c.code, c.num, int(c.objectId), c.flag);
    TaskQueueList::Busy busy;
    Scene* scene = CurrentScene;
    const bool waits = c.Waits();
    SceneObject* object = FindSceneObject(scene, c.objectId, uint16_t(c.instance));
    Actor* actor = dynamic_cast<Actor*>(object);
    const uint32_t qid = q.id;
    // The actor again after a call that went through the event hook, which may have deleted it.
    auto again = [&] { return dynamic_cast<Actor*>(FindSceneObject(CurrentScene, c.objectId, uint16_t(c.instance))); };
    // A waiting command whose actor took no note of this queue has nothing that completes it.
    auto boundOrGoOn = [&](int32_t ok) {
        if (!ok) return After::Done;
        Actor* a = again();
        return a && a->queueId == qid ? After::Waits : After::GoOn;
    };
    // Place and prepare: the actor takes the command's depth, then goes to the point with the
    // movement; a refused start completes nothing, so a waiting queue goes on. Without waiting
    // the next command runs at once, but the queue stays pending until the actor's movement ends.
    using PositionCall = int32_t (Actor::*)(int32_t, int32_t, int32_t, uint32_t);
    auto position = [&](PositionCall call) {
        actor->depth = c.param;
        const int32_t ok = (actor->*call)(c.x, c.y, c.num, qid);
        if (!ok) return After::GoOn;
        if (waits) return boundOrGoOn(ok);
        Actor* a = again();
        return a && a->queueId == qid ? After::NextNow : After::GoOn;
    };
    After after = After::GoOn;
    int32_t handled = 1;
    bool nothingCompletes = false;
    const char* skipped = nullptr;
    switch (c.code) {
    case kCmdStartMovement:
    case kCmdLoopMovement: {
        if (!actor) {
            skipped = "no actor";
            break;
        }
        const bool looping = c.code == kCmdLoopMovement;
        if (waits) {
            after = boundOrGoOn(looping ? actor->StartLoopingMovement(c.num, qid) : actor->StartMovement(c.num, qid));
        } else {
            // Nobody waits for its end, so the actor works for no queue.
            if (looping)
                actor->StartLoopingMovement(c.num, 0);
            else
                actor->StartMovement(c.num, 0);
        }
        break;
    }
    case kCmdWaitFrames:
        if (!actor) {
            skipped = "no actor";
            break;
        }
        if (waits)
            after = boundOrGoOn(actor->WaitFrames(c.num, qid));
        else
            actor->WaitFrames(c.num, 0);
        break;
    case kCmdScrollVertical:
        if (scene) scene->scrollY = towardZeroMultiple(c.num, ScrollStep);
        nothingCompletes = waits;
        break;
    case kCmdScrollHorizontal:
        if (scene) scene->scrollX = towardZeroMultiple(c.num, ScrollStep);
        nothingCompletes = waits;
        break;
    case kCmdPlace:
        if (!actor) {
            skipped = "no actor";
            break;
        }
        after = position(&Actor::PlaceAt);
        break;
    case kCmdHide:
        if (actor) actor->HideIfIdle();
        nothingCompletes = waits;
        break;
    case kCmdScrollTo: {
        if (!scene || scene->statics.empty()) {
            nothingCompletes = waits;
            break;
        }
        const int64_t dx = int64_t(towardZeroMultiple(c.x, ScrollStep)) - ViewportRect.left;
        const int64_t dy = int64_t(towardZeroMultiple(c.y, ScrollStep)) - ViewportRect.top;
        const int64_t s = ScrollStep > 0 ? ScrollStep : 1;
        if (c.num != 0) {
            // The scroll moves whole steps; the part below a step is taken at once, so the view
            // lands on the target and the scroll always ends.
            const int64_t restX = dx % s, restY = dy % s;
            if (restX || restY) {
                ViewportRect.Offset(int32_t(restX), int32_t(restY));
                scene->ClampViewport();
            }
            scene->scrollX = int32_t(std::clamp<int64_t>(dx - restX, INT32_MIN / 2, INT32_MAX / 2));
            scene->scrollY = int32_t(std::clamp<int64_t>(dy - restY, INT32_MIN / 2, INT32_MAX / 2));
            if (waits) {
                if (scene->scrollX == 0 && scene->scrollY == 0) {
                    after = After::GoOn; // already there
                } else {
                    scene->waitingQueue = uint16_t(qid);
                    after = After::Waits;
                }
            }
        } else {
            ViewportRect.Offset(int32_t(std::clamp<int64_t>(dx, INT32_MIN / 2, INT32_MAX / 2)),
                                int32_t(std::clamp<int64_t>(dy, INT32_MIN / 2, INT32_MAX / 2)));
            scene->scrollX = scene->scrollY = 0;
            scene->ClampViewport();
            nothingCompletes = waits;
        }
        break;
    }
    case kCmdMoveParams:
        if (actor) actor->SetMoveParams(c.x, c.y, c.num, c.param);
        nothingCompletes = waits;
        break;
    case kCmdPrepare:
        if (!actor) {
            skipped = "no actor";
            break;
        }
        after = position(&Actor::PrepareMovement);
        break;
    case kCmdSpeech: {
        if (!actor) {
            skipped = "no actor";
            break;
        }
        if (tooDeep()) {
            skipped = "too many child queues";
            break;
        }
        const int32_t r = speechRepeats(c.param, actor->FindMovement(c.num), actor->stepDelay);
        Heroes.StopGroupSounds(c.objectId);
        SendEngineEvent(std::make_unique<GameMessage>(0, c.param, 0, 0, 0, 1));
        auto talk = std::make_unique<TaskQueue>(uint16_t(kSpeechQueueId));
        for (int32_t i = 0; i < r; ++i)
            talk->AppendCommand(std::make_shared<TaskCommand>(kCmdStartMovement, c.objectId, c.instance, c.num, true));
        talk->AppendCommand(std::make_shared<TaskCommand>(kCmdSendEvent, c.objectId, 0, kEventSpeechEnded, false));
        talk->parentId = qid;
        talk->detached = !waits;
        // Speaking before the speech runs: a speech that ends at once turns it off again.
        Heroes.SetSpeaking(c.objectId, true);
        RunningQueues.Add(std::move(talk))->Execute();
        after = waits ? After::Waits : After::NextNow;
        break;
    }
    case kCmdStaticObject:
        if (scene) {
            if (ImageObject* o = scene->FindStaticObject(c.objectId, 0)) {
                o->depth = c.param;
                o->x = c.x;
                o->y = c.y;
            }
        }
        nothingCompletes = waits;
        break;
    case kCmdSendEvent: {
        GameMessage m(c.objectId, c.num, c.x, c.y, c.param, c.flag, c.p20, c.p24, c.p28);
        m.instance = c.instance;
        SendEngineMessage(m);
        nothingCompletes = waits;
        break;
    }
    case kCmdChildQueue: {
        auto* source = dynamic_cast<TaskQueue*>(FindQueueTemplate(scene, uint16_t(c.num)));
        if (!source) {
            skipped = "no template";
            break;
        }
        if (tooDeep()) {
            skipped = "too many child queues";
            break;
        }
        TaskQueue* child = TaskQueue::StartCopy(*source, qid, false);
        child->detached = !waits;
        child->Execute();
        after = waits ? After::Waits : After::NextNow;
        break;
    }
    case kCmdTurn: {
        if (!actor) {
            skipped = "no actor";
            break;
        }
        if (tooDeep()) {
            skipped = "too many child queues";
            break;
        }
        TaskQueue* t = actor->GetTurnQueue(uint16_t(c.num));
        actor = again();
        if (!t || t->Ended() || !t->Listed() || !actor) {
            after = After::GoOn; // nothing to turn, or the turn is over already
            break;
        }
        const bool isEmpty3333 = t->templateId == kActorQueueId && t->CommandCount() == 0;
        if (isEmpty3333 && !actor->Running()) {
            RunningQueues.DeleteQueue(t->id);
            after = After::GoOn;
            break;
        }
        t->parentId = qid;
        t->detached = !waits;
        after = waits ? After::Waits : After::NextNow;
        break;
    }
    default:
        handled = 0;
        skipped = "unknown code";
        break;
    }
    if (skipped) {
        queueLog("skip id %d; code %d; obj %d; %s\n", int(qid), c.code, int(c.objectId), skipped);
        after = After::GoOn;
    } else if (nothingCompletes) {
        queueLog("nowait id %d; code %d; obj %d\n", int(qid), c.code, int(c.objectId));
    }
    switch (after) {
    case After::GoOn:
        q.Continue();
        break;
    case After::NextNow:
        q.Execute();
        break;
    case After::Waits:
    case After::Done:
        break;
    }
    return handled;
}

} // namespace playlets
