// The intro (the map of Russia, the Hasan map and the seasons of the area, each introduced by
// the habitat scheme) and the three outros. Each scene takes its timing from its "set" script
// and goes on to the next process at "EXIT_TIME" or on Space; Escape ends the whole chain.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "playlets/actor.h"
#include "playlets/image_object.h"
#include "playlets/scene.h"
#include "scenes/games/game_scene.h"

namespace intro {

// The processes of the chains: each scene goes on to the next of these.
namespace process {
constexpr int32_t kEnd = 1; // the chain's game ends
constexpr int32_t kRussiaMap = 17, kAutumn = 18, kHasanMap = 19;
constexpr int32_t kSchemeFirst = 20, kSchemeSpring = 21, kSchemeAutumn = 22, kSchemeWinter = 23;
constexpr int32_t kSpringPrey = 24, kSpringLeap = 25, kSummer = 26, kFirstWinter = 27, kSecondWinter = 28;
constexpr int32_t kWinterPanorama = 29, kOutroWin = 30, kOutroLeopards = 31, kOutroTime = 32;
} // namespace process

// Engine object identifiers of the intro's and the outros' scenes, and of the template scene whose
// mascot they borrow.
namespace ids {
constexpr uint16_t kRussiaScene = 324, kHasanScene = 325, kSchemeScene = 328, kSpringScene = 334,
                   kAutumnScene = 335, kSummerScene = 336, kFirstWinterScene = 337, kSecondWinterScene = 338,
                   kPanoramaScene = 339, kOutroWinScene = 572, kOutroLoseScene = 575;
constexpr uint32_t kTemplateScene = 77;
// The template's mascot and its badge; the mascot breathes where it stands, waves, nods, crouches,
// jumps and lands, and turns to say goodbye.
constexpr uint16_t kMascot = 157, kMascotBadge = 588;
constexpr uint16_t kMascotBreathe = 351, kMascotBye = 352, kMascotWave = 554, kMascotNod = 555,
                   kMascotCrouch = 556, kMascotJump = 578, kMascotLand = 581;
// The habitat scheme: the leopard's and the prey's markers and the shot.
constexpr uint16_t kLeopardMarker = 326, kLeopardMarkerPulse = 327, kPreyMarker = 331, kPreyMarkerPulse = 332,
                   kShot = 343;
// Spring: the stalking leopard, and the prey (deer, roe deer, musk deer) under a flying crane.
constexpr uint16_t kStalkingLeopard = 345, kStalk = 346, kLeap = 353;
constexpr uint16_t kSpringDeer = 383, kSpringDeerGraze = 384;
constexpr uint16_t kSpringRoeDeer = 387, kSpringRoeDeerWalk = 388;
constexpr uint16_t kSpringMuskDeer = 373, kSpringMuskDeerLook = 374, kSpringMuskDeerGraze = 376,
                   kSpringMuskDeerWalk = 377;
constexpr uint16_t kCrane = 380, kCraneFly = 381;
// Summer: the resting leopard.
constexpr uint16_t kRestingLeopard = 340, kRestingLeopardLie = 341;
// Autumn: deer, wild boar, roe deer, musk deer and pheasant, who flee at the shot.
constexpr uint16_t kAutumnDeer = 93, kAutumnDeerGraze = 94, kAutumnDeerFlee = 546;
constexpr uint16_t kBoar = 97, kBoarRoot = 204, kBoarFlee = 548;
constexpr uint16_t kAutumnRoeDeer = 539, kAutumnRoeDeerGraze = 540, kAutumnRoeDeerLook = 545,
                   kAutumnRoeDeerFlee = 552;
constexpr uint16_t kAutumnMuskDeer = 535, kAutumnMuskDeerGraze = 536, kAutumnMuskDeerLook = 534,
                   kAutumnMuskDeerFlee = 550;
constexpr uint16_t kPheasant = 542, kPheasantPeck = 543;
// The winters: the leopard in the snow, the leopard leaving, and the walking leopards of the
// panorama (and of the won outro, which borrows them).
constexpr uint16_t kSnowLeopard = 363, kSnowLeopardWalk = 364, kSnowLeopardLooks = 366, kSnowLeopardRests = 368;
constexpr uint16_t kLeavingLeopard = 358, kLeavingLeopardWalk = 359;
constexpr uint16_t kWalkingLeopard = 349, kWalkingLeopardWalk = 350, kWalkingLeopardLooksRound = 348,
                   kWalkingLeopardFace = 579;
// The lost outro: the empty forest, the last leopard and the fading tracks.
constexpr uint16_t kEmptyForest = 587, kLastLeopard = 576, kFadingTracks = 577;
} // namespace ids

// Where an actor stands when its scene starts.
struct Placement {
    uint16_t actor;
    int32_t x, y;
    uint16_t movement;
    int32_t depth;
    bool start, loop;
};

// What a cue does to its actor.
enum class CueKind : uint8_t {
    kRestart,     // plays the movement again from where the actor stands
    kDepth,       // only moves the actor to the depth
    kHide,        // takes it off the screen; its movement goes on unseen
    kStopAndHide, // stops its movement and takes it off the screen
    kShow,        // back on the screen, playing the movement from where it stands
    kEnter,       // stands at (x, y) of the view, looping the movement
};

constexpr int32_t kKeepDepth = -1;
constexpr int8_t kSceneActor = -1;

// One cue of a scene's choreography: at its pulse the actor (the scene's own, or the scene's n-th
// copy) does what the kind says with the movement and, unless kKeepDepth, moves to the depth.
struct Cue {
    int32_t pulse;
    uint16_t actor;
    uint16_t movement;
    int32_t depth = kKeepDepth;
    CueKind kind = CueKind::kRestart;
    int32_t x = 0, y = 0;
    int8_t copy = kSceneActor;
};

} // namespace intro

// A frame of lines that converges on a rectangle, then blinks around it.
class CZoomFrame {
public:
    void setup(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t steps, uint32_t colour);
    // One pulse of drawing.
    void step();
    bool done() const { return state_ != 'A'; }
    bool active() const { return steps_ > 0; }
    void reset() { steps_ = 0; }
    char state() const { return state_; }

private:
    int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    int32_t steps_ = 0;
    uint32_t colour_ = 0;
    char state_ = 'A';
    int32_t counter_ = 0;
};

// Random chains of movements: after a movement ends, one of those that may follow it starts
// after a delay of a few pulses.
class CMoveChain {
public:
    struct Link {
        uint16_t from, to;
    };
    void setup(playlets::Actor* actor, std::vector<Link> links, int32_t minDelay, int32_t maxDelay);
    void startFirst();
    void pulse();
    void clear() { actor_ = nullptr; }

private:
    playlets::Actor* actor_ = nullptr;
    std::vector<Link> links_;
    int32_t minDelay_ = 1, maxDelay_ = 6;
    uint16_t last_ = 0;
    int32_t wait_ = -1;
};

// The fund's mascot, walking in from the right and staying in the view as it moves.
class CMascotWalker {
public:
    static constexpr int32_t kHomeX = 900, kHomeY = 591;
    // Copies of the mascot's picture and actor of the template scene join the current scene.
    bool make(int32_t showPulse, int32_t startPulse, int32_t byePulse);
    void pulse(int32_t p);
    void remove();
    playlets::Actor* actor() const { return actor_.get(); }
    playlets::ImageObject* picture() const { return picture_; }

private:
    playlets::Scene* scene_ = nullptr;
    std::unique_ptr<playlets::Actor> actor_;
    playlets::ImageObject* picture_ = nullptr;
    CMoveChain moves_;
    int32_t show_ = 0, start_ = 0, bye_ = 0;
    int32_t lastLeft_ = 0;
    bool shown_ = false;
};

// What every scene of the chain shares: the exit time and the next process.
class CIntroScene : public CGameScene {
public:
    CIntroScene(uint16_t engineScene, int32_t next) : CGameScene(engineScene), next_(next) {}
    void HandleMessage(playlets::GameMessage* message) override;
    int32_t nextProcess() const { return next_; }

protected:
    virtual void onStart() {}
    virtual void onStop() {}
    virtual void onPulse(int32_t p) { (void)p; }
    virtual void onBeforePulse(int32_t p) { (void)p; }
    // Darkens the screen from "START_FADE" to "EXIT_TIME".
    void drawFade(int32_t p);
    // "In_shot.wav", held by the scene until it stops (the sound manager may go before the library).
    void playShot();
    playlets::Actor* actor(uint16_t id);
    // The scene's own copy that a cue names (see intro::Cue); none by default.
    virtual playlets::Actor* cueCopy(int8_t n) {
        (void)n;
        return nullptr;
    }
    // A copy of an actor (of this scene or another) listed in the current scene; the scene
    // object keeps it until removeCopies.
    playlets::Actor* copyActor(uint16_t id, uint32_t fromScene, int32_t depth);
    void removeCopies();
    void place(playlets::Actor* a, int32_t x, int32_t y, uint16_t movement, int32_t depth, bool start, bool loop);
    void placeAll(std::span<const intro::Placement> placements);
    // Plays the cues of the table that fall on the pulse, in the table's order.
    void runCues(std::span<const intro::Cue> cues, int32_t pulse);

    int32_t next_;
    int32_t exitTime_ = 0;
    int32_t startFade_ = -1;
    std::vector<std::unique_ptr<playlets::Actor>> copies_;
    ScriptSound shot_;
};

class CRussiaMap : public CIntroScene {
public:
    CRussiaMap() : CIntroScene(intro::ids::kRussiaScene, intro::process::kHasanMap) {}

protected:
    CRussiaMap(uint16_t scene, int32_t next, std::array<int32_t, 4> target)
        : CIntroScene(scene, next), target_(target) {}
    void onStart() override;
    void onPulse(int32_t p) override;
    std::array<int32_t, 4> target_{876, 620, 918, 653};
    int32_t prepoint_ = 0;
    CZoomFrame zoom_;
};

class CHasanMap : public CRussiaMap {
public:
    CHasanMap() : CRussiaMap(intro::ids::kHasanScene, intro::process::kFirstWinter, {420, 440, 460, 480}) {}
};

class CFirstWinter : public CIntroScene {
public:
    CFirstWinter() : CIntroScene(intro::ids::kFirstWinterScene, intro::process::kSchemeFirst) {}

protected:
    void onStart() override;
    void onPulse(int32_t p) override;
    int32_t phase_ = 0, countdown_ = 0;
};

class CScheme : public CIntroScene {
public:
    static constexpr int kNodes = 13;
    CScheme() : CIntroScene(intro::ids::kSchemeScene, intro::process::kSpringPrey) {}
    int32_t entry() const { return process_ - intro::process::kSchemeFirst + 1; }
    // The code each node shows now.
    int32_t nodeCode(int node) const { return node >= 0 && node < kNodes ? codes_[size_t(node)] : 0; }

protected:
    void onStart() override;
    void onStop() override;
    void onPulse(int32_t p) override;
    void apply(int node, int32_t code, bool wind);
    std::array<playlets::Actor*, kNodes> first_{}, second_{};
    std::array<int32_t, kNodes> codes_{};
    CZoomFrame zoom_;
    int32_t stepsFrom_ = -1, steps_ = 0;
};

class CSpring : public CIntroScene {
public:
    CSpring() : CIntroScene(intro::ids::kSpringScene, intro::process::kSchemeSpring) {}

protected:
    void onStart() override;
    void onPulse(int32_t p) override;
    int32_t counter_ = 0, leapAt_ = 0;
};

class CSummer : public CIntroScene {
public:
    CSummer() : CIntroScene(intro::ids::kSummerScene, intro::process::kAutumn) {}
    bool outroByTime() const { return process_ == intro::process::kOutroTime; }
    const CMascotWalker& walker() const { return walker_; }

protected:
    void onStart() override;
    void onStop() override;
    void onBeforePulse(int32_t p) override;
    CMascotWalker walker_;
};

class CAutumn : public CIntroScene {
public:
    CAutumn() : CIntroScene(intro::ids::kAutumnScene, intro::process::kSchemeAutumn) {}

protected:
    void onStart() override;
    void onPulse(int32_t p) override;
    // The roe deer and the musk deer graze and look up by turns; pulses left and which one plays.
    struct Turns {
        int32_t wait = 0;
        bool looking = false;
    };
    std::array<Turns, 2> turns_{};
    int32_t kill_ = 0;
    bool killed_ = false;
};

class CWinterPanorama : public CIntroScene {
public:
    CWinterPanorama() : CIntroScene(intro::ids::kPanoramaScene, intro::process::kSchemeWinter) {}

protected:
    playlets::Actor* cueCopy(int8_t n) override;
    void onStart() override;
    void onStop() override;
    void onPulse(int32_t p) override;
    playlets::Actor* lead_ = nullptr;
    playlets::Actor* second_ = nullptr;
    int32_t maleLook_ = 0;
    bool turned_ = false, looked_ = false;
};

class CSecondWinter : public CIntroScene {
public:
    CSecondWinter() : CIntroScene(intro::ids::kSecondWinterScene, intro::process::kEnd) {}

protected:
    void onStart() override;
    void onPulse(int32_t p) override;
    int32_t hideAt_ = 0;
};

class COutroWin : public CIntroScene {
public:
    COutroWin();

protected:
    playlets::Actor* cueCopy(int8_t n) override;
    void onStart() override;
    void onStop() override;
    void onBeforePulse(int32_t p) override;
    void onPulse(int32_t p) override;
    CMascotWalker walker_;
    playlets::Actor* lead_ = nullptr;
    playlets::Actor* second_ = nullptr;
};

class COutroLose : public CIntroScene {
public:
    COutroLose() : CIntroScene(intro::ids::kOutroLoseScene, intro::process::kEnd) {}

protected:
    void onStart() override;
    void onStop() override;
    void onBeforePulse(int32_t p) override;
    void onPulse(int32_t p) override;
    std::unique_ptr<playlets::Actor> mascot_;
    playlets::ImageObject* mascotPicture_ = nullptr;
    CMoveChain moves_;
    int32_t bye_ = 0;
};
