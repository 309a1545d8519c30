// The game object: loads the rule tables once, starts a game at a level, resets the model before
// a level start or a load, drives the model once per frame step in a fixed order, and saves and
// loads the model through a save slot.
#pragma once
#include <cstdint>
#include <string>

#include "app/service.h"
#include "world/world_types.h"

class ProfileFile;

enum GameLevel : int32_t { kLevelEasy = 0, kLevelMedium = 1, kLevelHard = 2, kLevelNone = 3 };

// Why a save or a load did not happen, as the player is told it.
enum class SlotFault : int32_t { kNone, kFolderNotWritable, kDiskFull, kDamaged, kOtherVersion };
// The text key that tells the player of the fault (null for kNone).
const char* slotFaultTextKey(SlotFault fault);

class GameSession : public Service<GameSession>, public Tickable, public Serializable {
public:
    GameSession() = default;
    ~GameSession() override = default;

    // Once, at start-up: the tables, then a new game at the hard level.
    void newGame();
    // Every model object back to the start of a game; no table is read again.
    void reset();
    void tick() override;
    // Every object's part in the order of the save file.
    void serialize(SaveSlot& slot) override;
    // Saves into, or loads from, the slot manager's current slot.
    bool saveOrLoad(bool save);
    // Saves into, or loads from, the slot. False when the slot cannot be opened, the file cannot
    // be written, or the file is not a complete save of this game; a refused load leaves the game
    // in play as it was.
    bool saveOrLoad(bool save, SaveSlot& slot);
    // The same through a slot that is open already (its mode decides); the slot is closed after.
    bool transfer(SaveSlot& slot);
    void startLevel(int32_t level);

    int32_t level() const { return level_; }
    // Why the last load was refused (empty after a load that worked).
    const std::string& loadError() const { return loadError_; }
    // What kept the last save or load from happening (kNone after one that worked).
    SlotFault slotFault() const { return fault_; }

private:
    void newGameSteps(const ProfileFile& scenario);
    int32_t level_ = kLevelNone;
    std::string loadError_;
    SlotFault fault_ = SlotFault::kNone;
};
