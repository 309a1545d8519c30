// The boat chase: the patrol boat seen from its bow chases poacher boats among islands and
// swimming animals on an open sea. The sea world keeps every object at world coordinates and
// draws it in perspective from the boat, with a radar in the top-right corner and a time bar in
// the top-left. Catching the target boat wins, touching any other poacher boat loses, and the
// time runs out after 2880 pulses.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "scenes/games/game_scene.h"

namespace playlets {
class Actor;
class ImageObject;
class Scene;
} // namespace playlets

namespace sea {

constexpr uint16_t kEngineScene = 294;
constexpr int32_t kProcess = 9;
constexpr int kStream = 37;

constexpr int32_t kScreenCentreX = 512, kScreenCentreY = 384;
constexpr double kFieldOfView = 1.5707963;
constexpr double kHalfAngleCos = 0.70710678118654752; // cos(pi / 4)
constexpr double kViewLength = 5000.0;
constexpr int32_t kTimeLimit = 2880;
constexpr int32_t kLoseSoundAt = 2844;
constexpr int32_t kOffScreen = -10000;

// Radar.
constexpr int32_t kRadarLeft = 750, kRadarTop = 25, kRadarRight = 1000, kRadarBottom = 275;
constexpr int32_t kRadarCentreX = 875, kRadarCentreY = 150;
constexpr double kRadarScale = (1000 - 750) / 2 * 0.0002;
constexpr int32_t kMark = 4;

// World objects' states.
enum ObjectState : int32_t {
    kAnimal = 0,
    kPoacher = 1,
    kIsland = 2,
    kTargetIdle = 3,
    kTargetFleeing = 4,
    kTargetCaught = 5,
    kTargetEscaped = 6,
};

// Patrol boat states.
enum BoatState : int32_t {
    kWaiting = 1,
    kEngineStarting = 2,
    kStraight = 3,
    kLeftStarting = 4,
    kLeftTurning = 5,
    kLeftEnding = 6,
    kRightStarting = 7,
    kRightTurning = 8,
    kRightEnding = 9,
};
enum TurnKind : int32_t { kNoTurn = 0, kTurnLeft = 4, kTurnRight = 7 };

// The world's game state.
enum GameState : int32_t { kRunning = 1025, kLost = 1026, kWon = 1027 };

// Engine object identifiers of scene 294.
namespace ids {
constexpr uint16_t kBow = 295, kHand = 303, kAnimal = 423, kAnimalSwim = 424;
constexpr uint16_t kIslands[3] = {420, 421, 422};
constexpr uint16_t kRadarIslands[4] = {74, 75, 76, 92};
constexpr uint16_t kBoatDirections[13] = {442, 441, 439, 437, 435, 433, 431, 440, 438, 436, 434, 432, 430};
constexpr uint16_t kClock = 497, kOverPanel = 443, kLostBanner = 444, kWonBanner = 445;
// Bow movements: the engine starting, a left turn begun and ended, a right turn begun and ended.
constexpr uint16_t kBowStart = 296, kBowLeft = 299, kBowLeftEnd = 301, kBowRight = 302, kBowRightEnd = 304;
// Hand movements.
constexpr uint16_t kHandRightIn = 305, kHandRightHold = 309, kHandLetGo = 310, kHandCrossLeft = 312,
                   kHandHoldLeft = 315, kHandBackRight = 316, kHandLeftIn = 318, kHandLeftHold = 319,
                   kHandLeftLetGo = 320, kHandCrossRight = 321, kHandHoldRight = 322, kHandBackLeft = 323;
} // namespace ids

class CSeaWorld;

// What every object of the sea world has: a picture (a static object copy or an actor), its state,
// its place in the world and where the last projection put it on the screen.
class CSeaObject {
public:
    explicit CSeaObject(int32_t state, int32_t x, int32_t y) : state(state), worldX(x), worldY(y) {}
    virtual ~CSeaObject();
    CSeaObject(const CSeaObject&) = delete;
    CSeaObject& operator=(const CSeaObject&) = delete;

    virtual void Update(int32_t cameraX, int32_t cameraY) {
        (void)cameraX;
        (void)cameraY;
    }
    // Shows the picture with its bottom centre at the projected point, at the projected scale.
    virtual void Draw();
    virtual void Hide();
    virtual int32_t Size() const { return 0; }

    // Static copies the object shows, and the actor it moves; both leave the scene with it.
    playlets::ImageObject* picture = nullptr;
    std::unique_ptr<playlets::Actor> actor;
    int32_t state = 0;
    float scale = 1.0f;
    int32_t worldX = 0, worldY = 0;
    int32_t screenX = kOffScreen, screenY = kOffScreen;
    int32_t depth = 0;

protected:
    // A copy of the scene's static object, listed in the scene (hidden) and removed with the object.
    playlets::ImageObject* copyStatic(uint16_t id);
    void showStatic(playlets::ImageObject* o) const;
    static void hideStatic(playlets::ImageObject* o);

    playlets::Scene* scene_ = nullptr;
    std::vector<playlets::ImageObject*> copies_;
};

class CIsland : public CSeaObject {
public:
    CIsland(int32_t x, int32_t y);
    int32_t Size() const override { return 300; }
    // The radar's picture of the island (the scene's own object, not a copy).
    playlets::ImageObject* radarMark = nullptr;
};

class CPoacherBoat : public CSeaObject {
public:
    CPoacherBoat(CSeaWorld& world, int32_t x, int32_t y);
    void Update(int32_t cameraX, int32_t cameraY) override;
    void Draw() override;
    void Hide() override;
    int32_t Size() const override { return 100; }

    // The direction picture for a movement (dx, dy) seen along the line of sight; 0..12.
    static int directionIndex(double sightX, double sightY, double moveX, double moveY);
    // The island the fleeing boat heads for, -1 before it has one.
    int32_t fleeSlot = -1;
    int shownDirection = -1;
    double moveX = 0, moveY = 0;
    std::array<playlets::ImageObject*, 13> directions{};

private:
    CSeaWorld& world_;
};

class CSwimmingAnimal : public CSeaObject {
public:
    CSwimmingAnimal(CSeaWorld& world);
    void Update(int32_t cameraX, int32_t cameraY) override;
    void Draw() override;
    void Hide() override;
    int32_t Size() const override { return 100; }
    // Somewhere 900 to about 4200 pixels from the camera, the movement started again.
    void Place(bool first);
    int32_t countdown = 0;

private:
    CSeaWorld& world_;
};

// The patrol boat: the bow, the two hands on the wheel, the turns and the engine and wave sounds.
class CPatrolBoat {
public:
    CPatrolBoat();
    ~CPatrolBoat();
    CPatrolBoat(const CPatrolBoat&) = delete;
    CPatrolBoat& operator=(const CPatrolBoat&) = delete;

    // Back to waiting for the start where it is.
    void Reset();
    void turn(int32_t kind, bool forced);
    // One pulse: avoidance, the countdown, the hands, bobbing, heading and position.
    void Step(CSeaWorld& world);
    // Stops the engine and waves and lets only the waves lap.
    void Silence();
    int32_t Speed() const;
    bool Avoiding() const { return avoidSlot >= 0; }
    void Avoid(int32_t slot, int32_t x, int32_t y, int32_t kind);

    int32_t state = kWaiting;
    playlets::Actor* bow = nullptr;
    playlets::Actor* firstHand = nullptr;
    std::unique_ptr<playlets::Actor> secondHand;
    int32_t countdown = 0;
    int32_t x = 0, y = 0;
    double headingX = 1.0, headingY = 0.0;
    int32_t avoidX = 0, avoidY = 0, avoidSlot = -1, avoidTurn = kNoTurn;
    int32_t bob = 0;          // pulses into the bobbing cycle of 16
    int32_t bobApplied = 0;   // whole pixels the bow stands raised
    enum SoundIndex { kStart, kEngine1, kEngine2, kWaves1, kWaves2, kSounds };
    std::array<ScriptSound, kSounds> sounds;

private:
    void play(int i, bool loop);
    void stop(int i);
    void placeHands();
    void rotate(double degrees);
    int32_t frames(playlets::Actor* a, uint16_t movement) const;
    void start(playlets::Actor* a, uint16_t movement, bool loop);
    playlets::Scene* scene_ = nullptr;
};

class CSeaWorld {
public:
    static constexpr int kSlots = 1024;
    CSeaWorld();
    ~CSeaWorld();
    CSeaWorld(const CSeaWorld&) = delete;
    CSeaWorld& operator=(const CSeaWorld&) = delete;

    // The next free slot takes the object; false (reported) when the list is full.
    bool Add(std::unique_ptr<CSeaObject> object);
    // Islands and poacher boats on the 5 x 5 grid, the target chosen, ten animals around the boat.
    void Populate();
    void SetCamera(int32_t x, int32_t y, double viewX, double viewY);
    // One pulse while the game runs.
    void Update();
    void DrawRadar();
    // Whether the offset from the camera is in view, and its projection.
    bool Visible(double dx, double dy) const;
    void Project(CSeaObject& o) const;
    // A radar point for the world point; false outside the radar's drawing area.
    bool RadarPoint(int32_t wx, int32_t wy, int32_t& rx, int32_t& ry) const;

    CSeaObject* at(int i) const { return i >= 0 && i < kSlots ? slots_[size_t(i)].get() : nullptr; }
    int count() const { return used_; }
    CSeaObject* target() const { return target_; }

    int32_t cameraX = 0, cameraY = 0;
    double viewX = kViewLength, viewY = 0;
    CPatrolBoat boat;
    int32_t gameState = kRunning;

private:
    void radarMark(int32_t wx, int32_t wy, uint32_t colour, double dirX, double dirY, int32_t length);
    std::array<std::unique_ptr<CSeaObject>, kSlots> slots_;
    int used_ = 0;
    CSeaObject* target_ = nullptr;
};

} // namespace sea

class CSea : public CGameScene {
public:
    CSea();
    ~CSea() override;
    void HandleMessage(playlets::GameMessage* message) override;

    sea::CSeaWorld* world() const { return world_.get(); }
    int32_t pendingTurn() const { return pendingTurn_; }
    bool recentred() const { return recentred_; }

private:
    void onStart();
    void onLoop();
    void drawTimeBar();
    void drawOver();
    void restartBoat();
    void tryTurn(int32_t kind, int32_t dropState);

    std::unique_ptr<sea::CSeaWorld> world_;
    ScriptSound win_, lose_;
    int32_t pendingTurn_ = sea::kNoTurn;
    int32_t pendingDrop_ = 0;
    bool recentred_ = false;
    bool endHandled_ = false;
};
