// The engine's side of its talk with the game layer: the one event hook that commands, actors
// and frame timers hand their GameMessages to, the engine's own handler behind it, the frame
// timers, the subtitle table, and the debug services that the shipped set-up leaves switched off.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classlib/byte_string.h"
#include "playlets/game_message.h"
#include "playlets/scene_object.h"

namespace playlets {

// Event codes the engine raises or acts on.
enum EngineEvent : int32_t {
    kEventSetDepth = 359,
    kEventPlaceSounds = 1008,
    kEventMovementStarted = 1011,
    kEventMovementStopped = 1012,
    kEventPlayBackwards = 1017,
    kEventSlide = 1018,
    kEventSpeechEnded = 17608,
};

// A handler returns 1 when it handled the message. deleteAfter = 1 hands the message over: it
// was made on the heap (std::make_unique(...).release()) and the handler deletes it, handled
// or not. With 0 the caller keeps it.
using EngineEventHandler = int32_t (*)(GameMessage* message, int32_t deleteAfter);

// Starts as DefaultEventHandler. The client layer installs its own handler once at start-up and
// from then on the engine's default handling no longer runs (that handler decides what it does
// with the engine's events).
extern EngineEventHandler EngineEventHook;
int32_t DefaultEventHandler(GameMessage* message, int32_t deleteAfter);

// Through the hook: the first hands the message over, the second keeps it.
int32_t SendEngineEvent(std::unique_ptr<GameMessage> message);
int32_t SendEngineMessage(GameMessage& message);

// A counter of events of one code that sends its message when it reaches its limit. The counter
// fires when it is at or above the limit (so a timer started beyond it fires at the next event
// instead of never); a restart value of -1 keeps no value to restart from, so such a timer stops
// after it fired, as a one-shot timer does.
class FrameTimer : public SceneObject {
public:
    FrameTimer(const GameMessage& message, int32_t limit, int32_t triggerCode, bool oneShot, int32_t restartValue);

    // Running; the counter takes the value unless it is -1.
    void Start(int32_t value);
    void Restart();
    void Stop() { running = false; }
    void Advance();

    int32_t triggerCode = 0;
    int32_t limit = 0;
    GameMessage message;
    int32_t restartValue = -1;
    bool oneShot = false;
    bool running = false;
    int32_t counter = 0;
};

// Every frame timer of the process. A timer removed while timers are being advanced (its own
// message may remove it) stays alive until the advance is over.
class FrameTimerList {
public:
    FrameTimerList() = default;
    FrameTimerList(const FrameTimerList&) = delete;
    FrameTimerList& operator=(const FrameTimerList&) = delete;

    FrameTimer* Add(std::unique_ptr<FrameTimer> timer);
    void Remove(FrameTimer* timer);
    void Clear();
    // Advances every timer of that trigger code; true when there was one.
    bool AdvanceAll(int32_t code);
    size_t Count() const { return timers_.size(); }
    FrameTimer* At(size_t i) const { return i < timers_.size() ? timers_[i].get() : nullptr; }

private:
    std::vector<std::unique_ptr<FrameTimer>> timers_;
    std::vector<std::unique_ptr<FrameTimer>> retired_;
    int busy_ = 0;
};
extern FrameTimerList FrameTimers;

// Texts shown for events: an event whose code's low 16 bits name an entry appends its text to
// the buffer while subtitles are on. The buffer keeps its last kBufferLimit bytes.
struct SubtitleTable {
    static constexpr size_t kBufferLimit = 4096;

    const CString* Find(uint16_t id) const;
    void Append(const CString& text);
    void Clear();

    std::vector<std::pair<uint16_t, CString>> entries;
    bool on = false;
    std::string buffer;
    int32_t counter = 0; // the game layer counts the frames it has shown the buffer
};
extern SubtitleTable Subtitles;

// ---- Debug services that nothing in the game calls ----

// The memory figures: the graphics library's blocks, then the system's memory status.
std::string MemoryReport();
void ShowMemoryReport();
void LogMemoryReport();
// Builds the play command of the CD alias "cddream" (tracks below 18 play to the next one) and
// remembers it; with send it goes to the installed command sink. Only with SoundOn set.
std::string PlayCdTrack(int32_t track, bool send);
extern void (*CdCommandSink)(const char* command);
extern int32_t LastCdTrack;
extern std::string LastCdCommand;
// The start-up loader no code path reaches: the project file, the subtitle texts "0000.st" and
// "tasks.000" from the current folder, and the hero groups. 0 when the project does not load.
int32_t LoadStoryFiles(const char* projectPath);
// One of those subtitle files into Subtitles: lines "<id>;<text>" after a first line with the
// count; the text ends at the line end (or at stop when it is not 0). opened tells whether the
// file was there.
void ReadTextList(const char* path, char stop, bool& opened);

} // namespace playlets
