// The game object: loads the rule tables once, starts a game at a level, resets the model before
// a level start or a load, drives the model once per frame step in a fixed order, and saves and
// loads the model through a save slot.
#pragma once
#include <cstdint>

#include "app/service.h"
#include "world/world_types.h"

enum GameLevel : int32_t { kLevelEasy = 0, kLevelMedium = 1, kLevelHard = 2, kLevelNone = 3 };

class GameSession : public Service<GameSession>, public Tickable, public Serializable {
public:
    GameSession() = default;
    ~GameSession() override = default;

    // Once, at start-up: the tables, then a new game at the hard level.
    void newGame();
    // Every model object back to the start of a game; no table is read again.
    void reset();
    void tick() override;
    void serialize(SaveSlot& slot) override;
    // Saves into, or loads from, the slot. False when the slot cannot be opened (nothing changed)
    // or when the file turned out broken, in which case a fresh game stands in its place.
    bool saveOrLoad(bool save, SaveSlot& slot);
    // The same through a slot that is open already (its mode decides); the slot is closed after.
    bool transfer(SaveSlot& slot);
    void startLevel(int32_t level);

    int32_t level() const { return level_; }

private:
    void newGameSteps();
    int32_t level_ = kLevelNone;
};
