// The base of every scene of the game layer: a game scene bound to an engine scene by number,
// the common handling of the client messages (pulse, scrolling, Escape, the warm-up), its timing
// and sound scripts from "ani_moves.ini", its random ambient sounds and its looping background
// sound, and the finish request that the scene manager turns into the next process.
#pragma once
#include <array>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "playlets/game_message.h"
#include "scenes/games/gsys_base.h"

// The client's message codes.
enum ClientMessage : int32_t {
    LOOP = 5000,
    SCENE_START = 5001,
    MSG_SCENE_STOP = 5002,
    MSG_LEFT_BUTTON = 5003,
    MSG_MOUSE_MOVE = 5004,
    MSG_SCROLL = 5005,
    MSG_ESC = 5006,
    MSG_WARMUP = 5007,
    MSG_KEY_UP = 5008,
    MSG_KEY_DOWN = 5009,
    MSG_SPACE = 5010,
    MSG_SCROLL_OTHER = 5011,
    MSG_LEFT_BUTTON_UP = 5013,
    MSG_BEFORE_LOOP = 5014,
    MSG_RIGHT_DOWN = 5015,
    MSG_LEFT_DOWN = 5016,
    MSG_RIGHT_UP = 5017,
    MSG_LEFT_UP = 5018,
};

// The pulses a started scene spends warming up: every message reaches it as MSG_WARMUP until this
// many LOOPs are counted; the next LOOP is the first the scene sees.
constexpr int32_t kWarmUpPulses = 2;
// A timing of the scene's script that is missing: it never comes, so the scene runs on (Space
// and Escape still leave it) in place of ending right after the warm-up.
constexpr int32_t kNeverPulse = INT32_MAX;

// A client message: object 0, parameter 0, flag 1.
playlets::GameMessage clientMessage(int32_t code, int32_t x = 0, int32_t y = 0);

// The section of "ani_moves.ini" that a process reads; null for the mini-games.
const char* scriptSection(int32_t process);

// Reads one section of "ani_moves.ini" line by line into Command (word, arguments).
class CScriptReader {
public:
    virtual ~CScriptReader() = default;
    // The section of the process from the program folder's "Playlets\ani_moves.ini"; a missing
    // file or section leaves the script empty.
    void load(int32_t process);
    // The lines of a section buffer (NUL-ended lines, an empty one last).
    void parseLines(const char* buffer, size_t size);
    virtual void Command(const std::string& word, const std::string& arguments) = 0;

protected:
    virtual void clear() = 0;
};

class CSetScript : public CScriptReader {
public:
    // Milliseconds as pulses of 83 ms (times 12 over 1000); a missing name reports and gives -1.
    uint32_t pulses(const std::string& name) const;
    int32_t value(const std::string& name) const;
    bool has(const std::string& name) const;
    void Command(const std::string& word, const std::string& arguments) override;
    size_t size() const { return values_.size(); }

protected:
    void clear() override { values_.clear(); }

private:
    const std::pair<std::string, int32_t>* find(const std::string& name) const;
    std::vector<std::pair<std::string, int32_t>> values_;
};

class CPlayScript : public CScriptReader {
public:
    // Plays once every sound whose pulse is the count.
    void onPulse(int32_t loopCount);
    void Command(const std::string& word, const std::string& arguments) override;
    size_t size() const { return sounds_.size(); }
    int32_t pulseAt(size_t i) const { return i < sounds_.size() ? sounds_[i].second : -1; }

protected:
    void clear() override { sounds_.clear(); }

private:
    std::vector<std::pair<ScriptSound, int32_t>> sounds_;
};

// Random ambient sounds, one every minimum to maximum pulses while enabled.
class CSoundSet {
public:
    static constexpr int kSlots = 128;
    void add(const char* file);
    void setInterval(int32_t minimum, int32_t maximum);
    // The files added in order (null ones skipped), the interval set, then the set enabled.
    void play(std::span<const char* const> files, int32_t minimum, int32_t maximum);
    void play(std::initializer_list<const char*> files, int32_t minimum, int32_t maximum) {
        play(std::span<const char* const>(files.begin(), files.size()), minimum, maximum);
    }
    // Only a set that has a sound and a maximum above its minimum can be enabled: the tick
    // divides by both.
    void enable();
    void tick();
    void clear();
    int32_t count() const { return count_; }
    bool enabled() const { return enabled_ != 0; }
    int32_t countdown() const { return countdown_; }

private:
    int32_t countdown_ = 1;
    int32_t count_ = 0;
    int32_t minimum_ = 0, maximum_ = 1;
    int32_t enabled_ = 0;
    std::array<ScriptSound, kSlots> sounds_;
};

class CGameScene {
public:
    enum Status : int32_t { kPassive = 1, kActive = 2 };

    explicit CGameScene(uint16_t engineScene);
    virtual ~CGameScene();
    CGameScene(const CGameScene&) = delete;
    CGameScene& operator=(const CGameScene&) = delete;

    virtual void start(int32_t process);
    virtual void stop();
    void finish(int32_t process);
    void dispatch(playlets::GameMessage* message);
    virtual void HandleMessage(playlets::GameMessage* message) = 0;

    int32_t status() const { return status_; }
    int32_t requestedProcess() const { return requested_; }
    void setRequestedProcess(int32_t p) { requested_ = p; }
    int32_t result() const { return result_; }
    int32_t process() const { return process_; }
    int32_t loopCount() const { return loopCount_; }
    uint16_t engineScene() const { return engineScene_; }
    CSetScript* setScript() const { return setScript_.get(); }
    CPlayScript* playScript() const { return playScript_.get(); }
    CSoundSet& soundSet() { return *soundSet_; }
    bool hasBackgroundSound() const { return background_ != nullptr; }

    void startBackgroundSound(const char* file);
    int32_t pointerX() const { return pointerX_; }
    int32_t pointerY() const { return pointerY_; }

protected:
    // The script value in pulses; kNeverPulse (reported) when the script or the name is missing.
    int32_t scriptPulses(const char* name) const;

    int32_t pointerX_ = 0, pointerY_ = 0;
    std::unique_ptr<CSoundSet> soundSet_;
    std::unique_ptr<CSetScript> setScript_;
    std::unique_ptr<CPlayScript> playScript_;
    uint16_t engineScene_ = 0;
    int32_t requested_ = 0;
    int32_t process_ = 0;
    int32_t result_ = 0;
    int32_t status_ = kPassive;
    ScriptSound background_;
    int32_t loopCount_ = 0;
    uint8_t escapeAllowed_ = 1;
};

// The list of engine scenes a multi scene can run on, and its current one.
class CMultiObject {
public:
    // A list ending in 0, or a list and its length.
    explicit CMultiObject(const uint16_t* zeroEnded);
    CMultiObject(const uint16_t* list, size_t length);
    uint16_t current() const { return current_ < list_.size() ? list_[current_] : 0; }
    // Makes the number current; false (and reported) when it is not in the list.
    bool select(uint16_t number);
    size_t length() const { return list_.size(); }

private:
    std::vector<uint16_t> list_;
    size_t current_ = 0;
};

class CMultiScene : public CGameScene {
public:
    explicit CMultiScene(const uint16_t* zeroEndedScenes);
    ~CMultiScene() override;
    // Stops the scene when it runs, then makes the number its engine scene.
    void selectScene(uint16_t number);
    const CMultiObject& scenes() const { return multi_; }

private:
    CMultiObject multi_;
};
