// The close-ups of the photo safari: one animal of the kind chosen on the panorama walks through
// the zone's scene along a script drawn at random, and the player frames it and takes photos until
// it has gone or the film is full. Beside them, the automatic movements with which an actor
// chains movements at random after delays (the office, the talks and the mascot use them).
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "scenes/games/game_scene.h"

namespace playlets {
class Actor;
class TaskQueue;
} // namespace playlets

class CFotoLook;

struct AnimalScript {
    uint16_t zoneScene, kind;
    uint16_t movement[3]; // first, second, third; 0 = none
    int32_t startX, startY, endX, depth;
};
extern const AnimalScript kAnimalScripts[63];

class CAnimal {
public:
    enum Status : int32_t { kNone = 0, kGenerated = 1, kFirst = 2, kSecond = 3, kThird = 4, kFinished = 8 };
    CAnimal() = default;
    ~CAnimal();
    CAnimal(const CAnimal&) = delete;
    CAnimal& operator=(const CAnimal&) = delete;

    // False when already active, when the template is missing or no script fits.
    bool generate(uint16_t kind, uint16_t zoneScene);
    bool start();
    void pulse();
    // Takes the actor out of the scene.
    void remove();

    int32_t status() const { return status_; }
    int32_t script() const { return row_; }
    int32_t countdown() const { return countdown_; }
    playlets::Actor* actor() const { return actor_.get(); }

private:
    void startMovement(uint16_t movement);

    int32_t row_ = -1;
    int32_t countdown_ = 0;
    std::unique_ptr<playlets::Actor> actor_;
    int32_t status_ = kNone;
};

// Starts a movement afresh: stopped, wound to its end, then the new one; the frames it takes.
int32_t restartMovement(playlets::Actor* actor, uint16_t movement);

class CFotoZone : public CMultiScene {
public:
    CFotoZone();
    ~CFotoZone() override;
    void HandleMessage(playlets::GameMessage* message) override;

    CAnimal* animal() const { return animal_.get(); }
    CFotoLook* look() const { return look_.get(); }
    bool photoRequested() const { return request_; }

private:
    std::unique_ptr<CAnimal> animal_;
    std::unique_ptr<CFotoLook> look_;
    bool request_ = false;
    ScriptSound click_, ok_;
};

// The close-up scene object while it exists.
extern CFotoZone* FotoCloseUp;

class CAutoMove {
public:
    enum State : int32_t { kIdle = 1, kWaiting = 2, kPlaying = 3 };
    CAutoMove(playlets::Actor* actor, uint16_t previous, uint16_t movement, int32_t minDelay, int32_t maxDelay,
              int32_t weight);
    void start(int32_t x, int32_t y);
    void pulse();

    uint16_t previous() const { return previous_; }
    uint16_t movement() const { return movement_; }
    int32_t weight() const { return weight_; }
    int32_t state() const { return state_; }
    int32_t countdown() const { return countdown_; }

private:
    playlets::Actor* actor_;
    uint16_t movement_, previous_;
    int32_t max_, min_, weight_;
    int32_t countdown_ = 0;
    int32_t state_ = kIdle;
};

class CAutoObject {
public:
    static constexpr int kMaxMoves = 100;
    explicit CAutoObject(playlets::Actor* actor);
    virtual ~CAutoObject();
    CAutoObject(const CAutoObject&) = delete;
    CAutoObject& operator=(const CAutoObject&) = delete;

    // Takes the movement over; false (and deleted) with all slots used.
    bool add(CAutoMove* move);
    // The movement stays its owner's when it is not one of the list's.
    void startFirst(CAutoMove* move);
    void pulse();
    void startException(uint16_t facing, uint16_t movement);
    void stopException();
    void free();

    int32_t state() const { return state_; }
    CAutoMove* current() const { return current_; }
    int32_t count() const { return count_; }

private:
    CAutoMove* first() const;

    CAutoMove* current_ = nullptr;
    int32_t count_ = 0;
    int32_t state_ = 1;
    uint32_t turnId_ = 0; // the turn queue, looked up by id: it may end and be freed on its own
    playlets::Actor* actor_;
    uint16_t exception_ = 0, facing_ = 0;
    std::array<std::unique_ptr<CAutoMove>, kMaxMoves> moves_;
};
