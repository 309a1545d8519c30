// The event hook with the engine's own handler, frame timers, subtitles and the debug services.
#include "playlets/event_hook.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <cstdio>

#include "classlib/text_file.h"
#include "playlets/actor.h"
#include "playlets/engine.h"
#include "playlets/game_project.h"
#include "playlets/hero_table.h"
#include "playlets/imaging.h"
#include "playlets/scene.h"
#include "playlets/sound_bank.h"
#include "sys/files.h"

namespace playlets {

// Can be replaced by another handler. While it is null, events are dropped and both send functions
// return 0.
EngineEventHandler EngineEventHook = DefaultEventHandler;
FrameTimerList FrameTimers;
SubtitleTable Subtitles;
void (*CdCommandSink)(const char*) = nullptr;
int32_t LastCdTrack = 0;
std::string LastCdCommand;

namespace {

int32_t backwardsStep(int32_t index) { return index - 1; }

// The positional sound of any other event code.
int32_t playEventSound(int32_t code) {
    // This code stands for no single sound: it places each sample of the active banks anew and
    // counts as handled.
    if (code == kEventPlaceSounds) {
        for (SoundBank* bank : ActiveSoundBanks)
            for (size_t i = 0; i < bank->Count(); ++i) bank->At(i)->Place();
        return 1;
    }
    SoundSample* s = FindSceneSound(code);
    if (!s) return 0;
    if (!s->buffer) s->LoadSound();
    if (s->buffer) {
        // A sample bound to an object present in the scene gets its volume and pan from Place; any
        // other plays at full volume with pan 0.
        if (s->BoundObject() && FindSceneObject(CurrentScene, s->BoundObject(), 0))
            s->Place();
        else
            s->SetVolumePan(kLoudestVolume, 0);
        // A sample placed at the quietest volume is not started, yet the event still counts as
        // handled.
        if (s->Volume() > kQuietestVolume) s->Play(false);
    }
    return 1;
}

} // namespace

// With deleteAfter set, the handler owns the message and frees it on return; otherwise it stays
// the caller's. The codes with a case of their own return 0, and 1 comes only from the default
// branch, when a timer matched or a sound was found. A subtitle alone does not change the result.
int32_t DefaultEventHandler(GameMessage* message, int32_t deleteAfter) {
    std::unique_ptr<GameMessage> owned(deleteAfter ? message : nullptr);
    if (!message) return 0;
    int32_t result = 0;
    const GameMessage m = *message; // the message may be the caller's, changed by what runs here
    SceneObject* object = FindSceneObject(CurrentScene, m.objectId, uint16_t(m.instance));
    switch (m.code) {
    case kEventSetDepth:
        if (object) object->depth = m.param;
        break;
    case kEventPlayBackwards:
        if (Actor* a = dynamic_cast<Actor*>(object)) {
            // Played backwards: each step goes one frame back.
            a->stepCallback = m.param ? backwardsStep : nullptr;
            // The flag and the step callback change together: a nonzero param sets both, and 0
            // clears both for forward play.
            a->flags = m.param ? uint16_t(a->flags | Actor::kBackwards) : uint16_t(a->flags & ~Actor::kBackwards);
        }
        break;
    case kEventSlide:
        if (Actor* a = dynamic_cast<Actor*>(object)) {
            a->SetMoveParams(0, 0, m.x, m.y);
            if (a->movement) a->movement->ClearSecondEvents();
        }
        break;
    case kEventSpeechEnded:
        Heroes.SetSpeaking(m.objectId, m.param != 0);
        break;
    default:
        // Timers come first, and one that expires sends its message at once through the hook. That
        // nested event is handled in full before the subtitle and sound of this code.
        if (FrameTimers.AdvanceAll(m.code)) result = 1;
        if (Subtitles.on) {
            if (const CString* text = Subtitles.Find(uint16_t(m.code))) Subtitles.Append(*text);
        }
        if (SoundOn && playEventSound(m.code)) result = 1;
        break;
    }
    return result;
}

// Ownership passes to the hook with the second argument 1, so a replacement hook must free the
// message as the default one does. Without a hook it is freed here.
int32_t SendEngineEvent(std::unique_ptr<GameMessage> message) {
    if (!message) return 0;
    GameMessage* m = message.release();
    if (!EngineEventHook) {
        delete m;
        return 0;
    }
    return EngineEventHook(m, 1);
}

// The argument 0 leaves the message with the caller, so it may live on the stack.
int32_t SendEngineMessage(GameMessage& message) { return EngineEventHook ? EngineEventHook(&message, 0) : 0; }

// ---- FrameTimer ----

FrameTimer::FrameTimer(const GameMessage& msg, int32_t limit_, int32_t trigger, bool once, int32_t restart)
    : triggerCode(trigger), limit(limit_), message(msg), restartValue(restart), oneShot(once), counter(restart) {}

// A value of -1 resumes from the present count; any other value replaces it.
void FrameTimer::Start(int32_t value) {
    running = true;
    if (value != -1) counter = value;
}

void FrameTimer::Restart() {
    running = true;
    counter = restartValue;
}

// Counts one trigger event. With limit 3 and restart value 0 the counter goes 1, 2, 3, the message
// goes out on the third event, and counting begins again at 0. The counter stops at INT32_MAX
// instead of wrapping.
void FrameTimer::Advance() {
    if (!running) return;
    if (counter < INT32_MAX) ++counter;
    if (counter < limit) return;
    // Cleared before the send, so that the same trigger code arriving from within the message
    // cannot advance or fire this timer again.
    running = false;
    // A copy goes out: the receiver may remove this timer.
    GameMessage m = message;
    SendEngineMessage(m);
    // Members are read again after the send, although the receiver may have removed the timer.
    // That works because AdvanceAll keeps removed timers alive in retired_ until its pass is over.
    if (oneShot || restartValue == -1) return;
    counter = restartValue;
    running = true;
}

FrameTimer* FrameTimerList::Add(std::unique_ptr<FrameTimer> timer) {
    if (!timer) return nullptr;
    timers_.push_back(std::move(timer));
    return timers_.back().get();
}

// The pointer is only compared, so one that is not in the list does nothing. During a pass the
// timer moves to retired_ instead of being destroyed, since its own Advance may still be running.
void FrameTimerList::Remove(FrameTimer* timer) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const auto& t) { return t.get() == timer; });
    if (it == timers_.end()) return;
    std::unique_ptr<FrameTimer> gone = std::move(*it);
    timers_.erase(it);
    if (busy_) retired_.push_back(std::move(gone));
}

void FrameTimerList::Clear() {
    if (busy_) {
        for (auto& t : timers_) retired_.push_back(std::move(t));
    }
    timers_.clear();
}

// Works on a snapshot, as messages sent by the timers may add or remove others. Timers added
// meanwhile wait for the next event, and removed ones are skipped by the check below. The result
// is true if a timer has this trigger code, even a stopped one.
bool FrameTimerList::AdvanceAll(int32_t code) {
    std::vector<FrameTimer*> snapshot;
    for (const auto& t : timers_)
        if (t->triggerCode == code) snapshot.push_back(t.get());
    if (snapshot.empty()) return false;
    ++busy_;
    for (FrameTimer* t : snapshot) {
        const bool listed = std::any_of(timers_.begin(), timers_.end(), [&](const auto& u) { return u.get() == t; });
        if (listed) t->Advance();
    }
    // busy_ is a count because passes can nest; only the outermost frees the retired timers. Until
    // then no new timer can get the address of one in a snapshot.
    if (--busy_ == 0) retired_.clear();
    return true;
}

// ---- Subtitles ----

const CString* SubtitleTable::Find(uint16_t id) const {
    // The first entry wins when an id occurs twice.
    for (const auto& [key, text] : entries)
        if (key == id) return &text;
    return nullptr;
}

void SubtitleTable::Append(const CString& text) {
    buffer += text.Str();
    // Over the limit, the oldest bytes go from the front and the newest text stays.
    if (buffer.size() > kBufferLimit) buffer.erase(0, buffer.size() - kBufferLimit);
    counter = 0;
}

void SubtitleTable::Clear() {
    entries.clear();
    on = false;
    buffer.clear();
    counter = 0;
}

// ---- Debug services ----

std::string MemoryReport() {
    struct sysinfo si {};
    ::sysinfo(&si);
    // sysinfo gives its sizes in multiples of mem_unit; 0 is taken as 1.
    const uint64_t unit = si.mem_unit ? si.mem_unit : 1;
    const uint64_t total = uint64_t(si.totalram) * unit, freeRam = uint64_t(si.freeram) * unit;
    const uint64_t swap = uint64_t(si.totalswap) * unit, freeSwap = uint64_t(si.freeswap) * unit;
    // Used share in percent: 8000 in total with 2000 free gives 75. A total of 0 gives 0 and
    // avoids dividing by it.
    const int load = total ? int((total - freeRam) * 100 / total) : 0;
    // The figures are 32-bit, as the report has always shown them; larger values are capped.
    auto cap = [](uint64_t v) { return int(std::min<uint64_t>(v, INT32_MAX)); };
    return CString::Format(" Memory Status: \n Merko gived %d \n percent of memory in use %d \n  bytes of physical memory  %d "
                           "\n  free physical memory bytes  %d \n  bytes of paging file  %d \n  free bytes of paging file  "
                           "%d \n  user bytes of address space  %d \n  free user bytes  %d \n ",
                           cap(ogMemoryInUse()), load, cap(total), cap(freeRam), cap(total + swap),
                           cap(freeRam + freeSwap), cap(total), cap(freeRam))
        .Str();
}

void ShowMemoryReport() { ShowMessage("Memory", MemoryReport().c_str()); }

void LogMemoryReport() { AppendLog("memstat", MemoryReport().c_str()); }

// Track 5 gives "play cddream from 5 to 6 notify"; from 18 on no end is named. Track and command
// are remembered even when nothing is sent, but with the sound off the earlier ones stay.
std::string PlayCdTrack(int32_t track, bool send) {
    if (!SoundOn) return std::string();
    const std::string command = track < 18 ? CString::Format("play %s from %d to %d notify", "cddream", track, track + 1).Str()
                                           : CString::Format("play %s from %d notify", "cddream", track).Str();
    LastCdTrack = track;
    LastCdCommand = command;
    if (send && CdCommandSink) CdCommandSink(command.c_str());
    return command;
}

// At most the count many, and no more than the file has.
void ReadTextList(const char* path, char stop, bool& opened) {
    opened = false;
    CStdioFile f;
    if (!f.Open(ResolveDataPath(path).c_str(), CFile::modeRead)) return;
    opened = true;
    CString line;
    if (!f.ReadString(line)) return;
    // The first line holds the count and each later one an id, a semicolon and the text. With '|'
    // as stop, "12;Hello|note" is stored as 12 and "Hello". Lines without a semicolon are skipped
    // but still use up the count.
    const long count = std::strtol(line.c_str(), nullptr, 10);
    for (long i = 0; i < count && f.ReadString(line); ++i) {
        const int semi = line.Find(';');
        if (semi < 0) continue;
        const long id = std::strtol(line.c_str(), nullptr, 10);
        std::string text = line.Mid(size_t(semi) + 1).Str();
        if (stop) {
            const size_t bar = text.find(stop);
            if (bar != std::string::npos) text.resize(bar);
        }
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
        Subtitles.entries.emplace_back(uint16_t(id), CString(std::move(text)));
    }
}

// A project that cannot be read returns 0 and leaves CurrentProject as it was. Missing text files
// do not count as failure.
int32_t LoadStoryFiles(const char* projectPath) {
    std::unique_ptr<GameProject> project = ReadProjectFile(projectPath);
    if (!project) return 0;
    CurrentProject = std::move(project);
    bool opened = false;
    ReadTextList("0000.st", '|', opened);
    if (opened) Subtitles.on = true;
    // These texts join the same table after the subtitles, so on a shared id the subtitle is found
    // first. The 0 keeps any '|' in the text, and this file alone does not switch subtitles on.
    ReadTextList("tasks.000", 0, opened);
    Heroes.Read();
    return 1;
}

} // namespace playlets
