// Task queues: lists of commands run one after another (an actor walks, waits or speaks, the view
// scrolls, an event goes to the game layer). A scene's templates come from its "qu" files; a
// running queue is a copy of one, or a queue that an actor or the engine builds. Every running
// queue is listed in RunningQueues, which owns it. Queues form trees: a command can start a child
// and wait for it or let it run detached; a queue reports its end to its parent.
//
// Lifetime: a queue that ends, or is deleted, is taken off the list at once and freed only when
// no queue code is running any more, so a queue whose own command ends it is never freed under
// its feet. Each started command ends exactly once: a command that nothing would complete (or an
// unknown code, or an object or template the scene does not hold) lets the queue go on at once.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "classlib/byte_string.h"
#include "playlets/game_message.h"
#include "playlets/scene.h"

class CArchive;
class CStdioFile;

namespace playlets {

class CMapStringToObject;

enum CommandCode : int32_t {
    kCmdStartMovement = 1,
    kCmdWaitFrames = 2,
    kCmdScrollVertical = 3,
    kCmdScrollHorizontal = 4,
    kCmdPlace = 5,
    kCmdHide = 6,
    kCmdScrollTo = 7,
    kCmdLoopMovement = 8,
    kCmdMoveParams = 9,
    kCmdPrepare = 10,
    kCmdSpeech = 11,
    kCmdStaticObject = 12,
    kCmdSendEvent = 17,
    kCmdChildQueue = 18,
    kCmdTurn = 19,
};

// Template identifiers of the queues the engine makes, and those that log more.
enum QueueDataId : uint16_t {
    kSpeechQueueId = 61717,
    kActorQueueId = 3333,
    kPlanQueueId = 555,
    kChainOutId = 556,
    kChainInId = 557,
    kLogDeletesId = 3411,
    kLogCopiesId = 245,
    kLogCopiesId2 = 1977,
};

// One command: a GameMessage whose flag word is the wait word, then the numeric argument and the
// owner word.
struct TaskCommand : GameMessage {
    int32_t num = 0;
    int32_t free = 1; // 1: owned by its queue alone; 0: read from a template file

    TaskCommand() = default;
    TaskCommand(int32_t code, uint16_t objectId, int32_t instance, int32_t num, bool wait);
    bool Waits() const { return flag != 0; }

    // Archive form, 54 bytes: the GameMessage form (50), then num. Reading sets free to 0.
    static constexpr int kArchiveBytes = GameMessage::kArchiveBytes + 4;
    void Read(CArchive& ar);
    void Write(CArchive& ar) const;
};

class TaskQueue : public QueueTemplate {
public:
    // Commands are shared between a template and its shallow copies.
    using CommandPtr = std::shared_ptr<TaskCommand>;

    // Empty, with that template identifier and a fresh identifier; not listed.
    explicit TaskQueue(uint16_t templateId = 0);
    // A template from its "qu" file: two bytes skipped, the template identifier and a 16-bit
    // count (both 16-bit), the commands. Failed() tells a short or corrupt file.
    explicit TaskQueue(CArchive& ar);
    ~TaskQueue() override;
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    // A running copy listed in RunningQueues: deep copies its own commands, otherwise it shares
    // the template's. The parent is parentId, or the template's when that is 0.
    static TaskQueue* StartCopy(const TaskQueue& source, uint32_t parentId, bool deep);

    uint16_t TemplateId() const override { return templateId; }
    bool Failed() const { return failed_; }

    // Runs the next command, or ends the queue when nothing is left to wait for.
    void Execute();
    // One started command (or a child waited for) has ended.
    void Continue();

    size_t CommandCount() const { return commands_.size(); }
    TaskCommand* CommandAt(size_t index) const;
    // Before the command at index, or at the end.
    void InsertCommand(size_t index, CommandPtr command);
    void AppendCommand(CommandPtr command) { InsertCommand(commands_.size(), std::move(command)); }
    CommandPtr RemoveCommand(size_t index);
    // Writes both into every command (a queue sharing its template's commands copies them first).
    void SetObject(uint16_t objectId, int32_t instance);

    bool Listed() const { return listed_; }
    bool Ended() const { return dead_; }

    // ---- The data tools ----
    // The template form the reader takes (the two skipped bytes included).
    void Write(CArchive& ar) const;
    void WriteListLine(CStdioFile& list) const;
    void AddToSet(CMapStringToObject& set) const;

    uint32_t id = 0;
    CString name;
    uint16_t templateId = 0;
    std::vector<uint8_t> userBlock;
    int32_t pending = 0; // commands started and not ended, plus detached children still running
    bool borrowed = false;
    bool finished = false;
    uint32_t parentId = 0;
    bool detached = false;

private:
    friend class TaskQueueList;
    void advance();
    void step();
    void runHead();
    void finish();
    void reportEnd();

    std::deque<CommandPtr> commands_;
    bool listed_ = false;
    bool dead_ = false; // ended or deleted; waiting to be freed
    bool failed_ = false;
    bool running_ = false;
    int advances_ = 0;
};

// The list of every running queue (owned).
class TaskQueueList {
public:
    TaskQueueList() = default;
    TaskQueueList(const TaskQueueList&) = delete;
    TaskQueueList& operator=(const TaskQueueList&) = delete;
    ~TaskQueueList();

    TaskQueue* Add(std::unique_ptr<TaskQueue> queue);
    TaskQueue* FindQueue(uint32_t id) const;
    // Takes it off the list, ends it silently for its children and reports its end to its
    // parent; freed at the next safe point.
    void DeleteQueue(uint32_t id);
    // Takes it off without ending it: the caller owns it.
    std::unique_ptr<TaskQueue> DetachQueue(uint32_t id);
    // Drops every queue without a report (a scene starts afresh).
    void Clear();
    // The smallest identifier from 1 that no listed queue holds; finished queues still listed
    // are taken off first.
    uint32_t NewId();
    size_t Count() const { return live_.size(); }
    TaskQueue* At(size_t i) const { return i < live_.size() ? live_[i].get() : nullptr; }
    // Queues taken off and not yet freed.
    size_t Unfreed() const { return unlinked_.size(); }

    // Held while queue code runs; the last one out frees the queues taken off meanwhile.
    struct Busy {
        Busy();
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };
    int Depth() const { return busy_; }
    // Counts a child queue started since queue code last began to run; false once there have
    // been kMaxChildStarts, or kMaxLive queues run, so a template that starts many children of
    // itself ends in time and in memory.
    bool MayStartChild() { return ++childStarts_ <= kMaxChildStarts && live_.size() < kMaxLive; }
    static constexpr int kMaxChildStarts = 4096;
    static constexpr size_t kMaxLive = 8192;

private:
    friend class TaskQueue;
    void unlink(TaskQueue* queue, bool report);
    void freeUnlinked();

    std::vector<std::unique_ptr<TaskQueue>> live_;
    std::vector<std::unique_ptr<TaskQueue>> unlinked_;
    int busy_ = 0;
    int childStarts_ = 0;
};
extern TaskQueueList RunningQueues;

// Runs one command of the queue; 1 when the code was one the engine handles.
int32_t RunCommand(TaskCommand& command, TaskQueue& queue);
// The scene's hook for the queue that waited for the end of a scroll.
void ContinueQueue(uint32_t id);
// The scene's reader of "qu" files.
std::unique_ptr<QueueTemplate> ReadQueueTemplate(CArchive& ar);

// How deep queues may start children inside one another's commands before a child command is
// skipped; it stops a template that starts itself from exhausting the stack.
inline constexpr int kMaxQueueNesting = 48;

} // namespace playlets
