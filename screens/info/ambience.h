// The map's ambient sounds: a looped background and random short spot sounds, one set by the zone
// of the terrain in the middle of the view, a fixed set while the map is zoomed out. Sets
// cross-fade over a second; dialogs and scenes pause the current set and resume it later.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "app/game_timer.h"
#include "app/observable.h"
#include "app/service.h"

inline constexpr int32_t kAmbienceSets = 4;
inline constexpr int32_t kAmbienceNone = 5;

struct AmbienceSet {
    int32_t shortestPause; // ms
    int32_t longestPause;  // ms
    int32_t background;    // resource sound id, looped
    int32_t spotCount;
    int32_t spots[4];      // -1 where there is none
};
// Rows 0..3; null outside.
const AmbienceSet* ambienceSet(int32_t set);

// What the ambience plays through: the sound facade unless a test puts its own in.
struct AmbienceSound {
    int (*play)(int id, bool restart) = nullptr;
    int (*playLooped)(int id) = nullptr;
    int (*stop)(int id) = nullptr;
    int (*setVolume)(int id, float volume) = nullptr;
};
AmbienceSound& ambienceSound();
// Back to the sound facade.
void resetAmbienceSound();

class AmbienceChannel {
public:
    enum State : int32_t { kFadingIn = 0, kFadingOut = 1, kPlaying = 2, kStopped = 3 };
    explicit AmbienceChannel(int32_t set);
    virtual ~AmbienceChannel() = default;

    virtual void update();
    void fadeIn();
    void fadeOut(bool immediately);

    int32_t state() const { return state_; }
    int32_t set() const { return set_; }
    float pause() const { return pause_; }

private:
    GameTimer spotTimer_;
    int64_t lastSpot_ = 0;
    float pause_ = 1.0f;
    GameTimer fadeTimer_;
    int64_t fadeStart_ = 0;
    float fadeDuration_ = 1.0f;
    int32_t set_;
    int32_t state_ = kStopped;
};

class AmbienceController : public Service<AmbienceController> {
public:
    AmbienceController();
    virtual ~AmbienceController() = default;

    virtual void update();
    // set 0..3, or 5 for none (then the current set stays recorded and only its sound goes).
    void switchSet(int32_t set, bool immediately);
    void pause(bool immediately);
    void resume();
    // While the game screen is hidden (the letter, the intro, an outro, the final screen) the set
    // is held silent; showing the screen again fades it back in.
    void setHeld(bool held);
    bool held() const { return held_; }

    int32_t currentSet() const { return current_; }
    AmbienceChannel* channel(int32_t set) const;

private:
    std::map<int32_t, std::unique_ptr<AmbienceChannel>> channels_;
    int32_t current_ = kAmbienceNone;
    bool held_ = false;
};

// Watches the camera and the layer flags and picks the set for the middle of the view.
class AmbienceSelector : public Service<AmbienceSelector>, public Listener {
public:
    AmbienceSelector();
    ~AmbienceSelector() override;

    void notify(Observable* source, int code) override;
    void update();
    // Listens to the camera and the layer state that are there now (a new game replaces them).
    void attach();
    int32_t lastSet() const { return last_; }

private:
    int32_t last_ = kAmbienceNone;
};
