/*
 * Runs a game scene from start to stop and feeds it the client's messages. start binds the engine
 * scene, loads the two scripts of the process, clears old queues and gives the subclass
 * SCENE_START; after that dispatch does the work common to all scenes before HandleMessage sees
 * the message or its warm-up substitute. loopCount_, raised once per LOOP, is the clock for the
 * play script and the warm-up. Leaving is a request: finish stores a process number that is read
 * through requestedProcess, while stop does the teardown.
 */
#include "scenes/games/game_scene.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "interfaces/playlets.h"
#include "interfaces/sonik.h"
#include "playlets/scene.h"
#include "playlets/task_queue.h"
#include "scenes/games/debug_set.h"
#include "sys/profile.h"
#include "sys/files.h"
#include "sys/time.h"

using namespace playlets;

namespace {

struct SectionRow {
    int32_t process;
    const char* section;
};
// Ended by the row with process 0, where scriptSection stops: a row added after it would never be
// found, and process 0 itself gives null.
const SectionRow kSections[] = {
    {17, "russia_map"}, {19, "hasan_map"}, {27, "winter_1"}, {20, "scheme_1"}, {24, "spring_1"},
    {21, "scheme_2"},   {25, "spring_2"},  {26, "summer"},   {18, "autumn"},   {22, "scheme_3"},
    {29, "winter_panorama"}, {23, "scheme_4"}, {28, "winter_2"}, {31, "outro_lose"}, {32, "outro_time"},
    {30, "outro_win"},  {0, nullptr},
};

constexpr size_t kSectionBuffer = 1024;
constexpr size_t kWordLimit = 255; // the line's word and arguments each fit a 256-byte buffer

// Twelve pulses a second, rounded down: 83 ms gives 996 / 1000 = 0, 84 ms gives 1 and 1000 ms
// gives 12. The product is taken in 64 bits because ms * 12 can leave the int32_t range.
int32_t pulsesOf(int32_t ms) { return int32_t(int64_t(ms) * 12 / 1000); }

} // namespace

GameMessage clientMessage(int32_t code, int32_t x, int32_t y) { return GameMessage(0, code, x, y, 0, 1); }

const char* scriptSection(int32_t process) {
    for (const SectionRow* r = kSections; r->process; ++r)
        if (r->process == process) return r->section;
    return nullptr;
}

// ---- Scripts ----

void CScriptReader::load(int32_t process) {
    // Cleared ahead of the early return, so a process without a section does not keep the lines
    // loaded before.
    clear();
    const char* section = scriptSection(process);
    IGameServer* server = GsysBase ? GsysBase->server() : nullptr;
    if (!section || !server) return;
    const std::string path = sys::resolvePath(std::string(server->getProgramFolder()) + "Playlets\\ani_moves.ini");
    char buffer[kSectionBuffer] = {};
    const size_t n = sys::getPrivateProfileSection(section, buffer, sizeof buffer, path);
    parseLines(buffer, n);
}

void CScriptReader::parseLines(const char* buffer, size_t size) {
    size_t at = 0;
    // An empty line or the end of size stops the loop; strnlen keeps the search for the NUL inside
    // the buffer even when the last line lacks one.
    while (at < size && buffer[at]) {
        const size_t len = strnlen(buffer + at, size - at);
        const std::string line(buffer + at, len);
        at += len + 1;
        // The first space ends the word; from the rest, spaces and tabs are dropped and a '/' cuts
        // off the remainder. The line "set delay, 500 / slow" gives the word "set" and the
        // arguments "delay,500".
        const size_t blank = line.find(' ');
        std::string word = line.substr(0, blank);
        std::string args;
        if (blank != std::string::npos)
            for (char c : line.substr(blank + 1)) {
                if (c == '/') break;
                if (c != ' ' && c != '\t') args += c;
            }
        if (word.size() > kWordLimit) word.resize(kWordLimit);
        if (args.size() > kWordLimit) args.resize(kWordLimit);
        Command(word, args);
    }
}

void CSetScript::Command(const std::string& word, const std::string& arguments) {
    // Both script classes read the same section, so each passes over the words that are not its
    // own.
    if (word != "set") return;
    const size_t comma = arguments.find(',');
    const std::string name = arguments.substr(0, comma);
    const int32_t v = comma == std::string::npos ? 0 : int32_t(std::strtol(arguments.c_str() + comma + 1, nullptr, 10));
    values_.emplace_back(name, v);
}

const std::pair<std::string, int32_t>* CSetScript::find(const std::string& name) const {
    // Of two lines with the same name the earlier one counts. The pointer leads into values_ and
    // does not outlive the next Command or clear.
    for (const auto& p : values_)
        if (p.first == name) return &p;
    return nullptr;
}

bool CSetScript::has(const std::string& name) const { return find(name) != nullptr; }

uint32_t CSetScript::pulses(const std::string& name) const {
    const auto* p = find(name);
    if (!p) {
        dbgError(kStreamMain, "Can't find scripted value");
        return uint32_t(-1);
    }
    return uint32_t(p->second) * 12u / 1000u;
}

int32_t CSetScript::value(const std::string& name) const {
    const auto* p = find(name);
    if (!p) {
        dbgError(kStreamMain, "Can't find scripted value");
        return -1;
    }
    return p->second;
}

void CPlayScript::Command(const std::string& word, const std::string& arguments) {
    if (word != "play") return;
    const size_t comma = arguments.find(',');
    const std::string file = arguments.substr(0, comma);
    const int32_t ms = comma == std::string::npos ? 0 : int32_t(std::strtol(arguments.c_str() + comma + 1, nullptr, 10));
    IGameServer* server = GsysBase ? GsysBase->server() : nullptr;
    // Created while loading, so that onPulse only has to play it; when no sound comes back, no
    // entry is made.
    ScriptSound sound(server ? server->createSound(file.c_str(), 0) : nullptr);
    if (!sound) return;
    sounds_.emplace_back(std::move(sound), pulsesOf(ms));
}

void CPlayScript::onPulse(int32_t loopCount) {
    // The match is exact and nothing is marked as played. dispatch raises the count by one before
    // each call, so an entry comes up once per start: one of 1000 ms plays at count 12.
    for (auto& [sound, pulse] : sounds_)
        if (pulse == loopCount && sound) sound->Play(0);
}

// ---- Ambient sound set ----

void CSoundSet::add(const char* file) {
    if (count_ >= kSlots) return;
    IGameServer* server = GsysBase ? GsysBase->server() : nullptr;
    // A sound that could not be made still takes its slot; tick stays silent when it draws that
    // one.
    sounds_[size_t(count_++)].reset(server && file ? server->createSound(file, 0) : nullptr);
}

void CSoundSet::play(std::span<const char* const> files, int32_t minimum, int32_t maximum) {
    for (const char* f : files)
        if (f) add(f);
    setInterval(minimum, maximum);
    enable();
}

void CSoundSet::setInterval(int32_t minimum, int32_t maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

void CSoundSet::enable() {
    if (count_ < 1 || maximum_ <= minimum_) return;
    enabled_ = 1;
}

void CSoundSet::tick() {
    // Tested again because setInterval can change the bounds of a set already enabled; the
    // countdown then stands still.
    if (!enabled_ || count_ < 1 || maximum_ <= minimum_) return;
    // The countdown begins at 1, so the first tick of a newly enabled set plays at once. clear
    // leaves it where it was.
    if (--countdown_ != 0) return;
    if (ISound* s = sounds_[size_t(sys::rand() % count_)].get()) s->Play(0);
    // The maximum itself never comes up: bounds of 24 and 60 with a random number of 100 give 24 +
    // 100 % 36 = 52 pulses.
    countdown_ = minimum_ + sys::rand() % (maximum_ - minimum_);
    if (countdown_ < 1) countdown_ = 1; // a zero would count down past it and never play again
}

void CSoundSet::clear() {
    for (auto& s : sounds_) s.reset();
    count_ = 0;
    enabled_ = 0;
}

// ---- Scene base ----

CGameScene::CGameScene(uint16_t engineScene) : soundSet_(std::make_unique<CSoundSet>()), engineScene_(engineScene) {}

CGameScene::~CGameScene() = default;

void CGameScene::start(int32_t process) {
    status_ = kActive;
    // Reset before SCENE_START, whose handler may already call finish; the test ahead of drawScene
    // then sees the request and skips the drawing.
    requested_ = 0;
    result_ = 0;
    process_ = process;
    if (GsysBase) GsysBase->startScene(engineScene_);
    loopCount_ = 0;
    escapeAllowed_ = 1;
    background_.reset();
    setScript_ = std::make_unique<CSetScript>();
    setScript_->load(process);
    playScript_ = std::make_unique<CPlayScript>();
    playScript_->load(process);
    if (CurrentScene) {
        CurrentScene->Tick();
        if (CurrentScene) CurrentScene->Tick();
    }
    // No queue of an earlier scene may run on in this one.
    RunningQueues.Clear();
    // Sent straight to HandleMessage, since dispatch would turn it into MSG_WARMUP while
    // loopCount_ is 0. The scripts are loaded and the old queues gone by now, so the handler can
    // read timings and start queues of its own.
    GameMessage m = clientMessage(SCENE_START);
    HandleMessage(&m);
    // On the screen from its start, not only from its first pulse: until then the screen would
    // show what it held before (black, right after start-up).
    if (GsysBase && requested_ == 0) GsysBase->drawScene();
}

void CGameScene::stop() {
    if (status_ == kPassive) dbgError(kStreamScene, "Scene has status PASSIVE");
    // Gone before the handler runs: scriptPulses called during MSG_SCENE_STOP reports and gives
    // kNeverPulse. The background sound is still held then and is released last.
    setScript_.reset();
    playScript_.reset();
    GameMessage m = clientMessage(MSG_SCENE_STOP);
    HandleMessage(&m);
    if (GsysBase) GsysBase->stopScene();
    status_ = kPassive;
    background_.reset();
    // The allocator keeps the pages of what the scene freed for later use; the game screen
    // after it would stay as large as the scene was.
    malloc_trim(0);
}

void CGameScene::finish(int32_t process) {
    // The scene stays active and goes on getting messages, but without scripts: timings must be
    // read before finish is called.
    setScript_.reset();
    playScript_.reset();
    requested_ = process;
}

int32_t CGameScene::scriptPulses(const char* name) const {
    // has is asked first, since the -1 that pulses gives for a missing name would lie below every
    // loop count and pass as already reached.
    if (!setScript_ || !setScript_->has(name)) {
        dbgError(kStreamScene, std::string("Can't find scripted value ") + name);
        return kNeverPulse;
    }
    return int32_t(setScript_->pulses(name));
}

void CGameScene::startBackgroundSound(const char* file) {
    // The old sound goes first, so a null file simply ends the background sound.
    background_.reset();
    IGameServer* server = GsysBase ? GsysBase->server() : nullptr;
    background_.reset(server && file ? server->createSound(file, 0) : nullptr);
    if (background_) background_->Play(1);
}

void CGameScene::dispatch(GameMessage* message) {
    if (!message) return;
    if (status_ == kPassive) {
        dbgError(kStreamScene, "Scene has status PASSIVE");
        return;
    }
    // Reaches the scene even during the warm-up, and before loopCount_ is raised: ahead of the
    // first LOOP it reads 0.
    if (message->code == LOOP) {
        GameMessage before = clientMessage(MSG_BEFORE_LOOP);
        HandleMessage(&before);
    }
    switch (message->code) {
    case LOOP:
        ++loopCount_;
        if (GsysBase) GsysBase->pulse();
        soundSet_->tick();
        // Null once finish was called, which the handling of MSG_BEFORE_LOOP above may have done.
        if (playScript_) playScript_->onPulse(loopCount_);
        if (CurrentScene) CurrentScene->StepScroll();
        break;
    case MSG_SCROLL:
    case MSG_SCROLL_OTHER:
        if (CurrentScene) CurrentScene->StepScroll();
        break;
    case MSG_MOUSE_MOVE:
        pointerX_ = message->x;
        pointerY_ = message->y;
        break;
    case MSG_ESC:
        if (escapeAllowed_) finish(1);
        break;
    default: break;
    }
    // Tested after the count went up: LOOPs 1 and 2 arrive as MSG_WARMUP, LOOP 3 as itself. The
    // switch above works on the real message, so Escape, the pointer and the pulse already count
    // during the warm-up.
    if (loopCount_ <= kWarmUpPulses) {
        GameMessage warm = clientMessage(MSG_WARMUP);
        HandleMessage(&warm);
    } else {
        HandleMessage(message);
    }
}

// ---- Multi scenes ----

CMultiObject::CMultiObject(const uint16_t* zeroEnded) {
    for (const uint16_t* p = zeroEnded; p && *p; ++p) list_.push_back(*p);
}

CMultiObject::CMultiObject(const uint16_t* list, size_t length) : list_(list, list + (list ? length : 0)) {}

bool CMultiObject::select(uint16_t number) {
    // A number listed twice is found at its first place; on failure the former choice stays.
    for (size_t i = 0; i < list_.size(); ++i)
        if (list_[i] == number) {
            current_ = i;
            return true;
        }
    dbgError(kStreamMultiObject, "Can't access object out of range");
    return false;
}

// Base and list both begin with the first number, or with 0 when there is none, so engineScene_
// and multi_.current() agree from the start.
CMultiScene::CMultiScene(const uint16_t* zeroEndedScenes) : CGameScene(zeroEndedScenes ? zeroEndedScenes[0] : 0),
                                                             multi_(zeroEndedScenes) {}

CMultiScene::~CMultiScene() = default;

void CMultiScene::selectScene(uint16_t number) {
    // A number outside the list still stops the scene, which then keeps its former engine scene. A
    // valid one takes effect at the next start.
    if (status_ == kActive) stop();
    if (multi_.select(number)) engineScene_ = number;
    dbgLog(kStreamMultiScene, "Switch data scene");
}
