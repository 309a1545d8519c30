// Anti-poaching equipment: the eighteen kinds with their costs and life times from equip.cod,
// the ten slots per kind that every team owns, wear and depreciation, and the editor that the
// equipment dialog works through on a copy of a team's set.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/service.h"
#include "world/world_types.h"

class AntiPoachingTeam;
class ProfileFile;

inline constexpr int32_t kEquipmentKinds = 18;
inline constexpr int32_t kEquipmentSlots = 10;

struct EquipmentKind {
    int32_t kind;
    const char* code; // null in the end row
    int32_t max = 0;          // usable slots, 0..10
    int32_t defaultCount = 0; // units a team starts with at the current level, 0..10
    int32_t onceCost = 0;
    int32_t yearCost = 0;
    int32_t lifeTime = 0; // years
    float eff = 0.0f;
    int32_t sellable;
    int32_t inDialog;
    std::string picture;
    std::string name;
    std::string description;
    int32_t slotRow; // non-zero: the units live in the slots of that kind's row
    int32_t grade;   // 0 no versions; 1 the basic version; 2, 3 better ones (3 ends a chain)
    int32_t defaults[3] = {}; // the default count of each level
};

// Kinds 0..17; anything else gives the end row (code null).
EquipmentKind& equipmentKind(int32_t kind);
// The row whose slots hold a kind's units.
int32_t equipmentSlotRow(int32_t kind);

// equip.cod: eff, max, once_cost, year_cost, life_time and the default triple of every kind, with
// max and default clamped to 0..10 and costs and life times below 0 read as 0; the level picks the
// default. Kinds in the dialog also get their picture name and texts.
void loadEquipment(const ProfileFile& table, int32_t level);
void loadEquipment(int32_t level);
// The default count of each kind follows the level (every reset).
void selectEquipmentLevel(int32_t level);
// Names and texts of every row are let go (shut-down).
void freeEquipmentTexts();

struct EquipmentUnit {
    int32_t kind = -1; // -1 empty
    int32_t startDay = 0;

    bool empty() const { return kind < 0 || kind >= kEquipmentKinds; }
    // Share of the life time left (0 when used up), from the day of purchase to today.
    double remaining(int32_t today) const;
    bool expired(int32_t today) const;
    // Expired, or less than a fifth of its life left (the single-precision 0.2, slightly above).
    bool worn(int32_t today) const;
};

class EquipmentSet {
public:
    EquipmentSet() = default;

    // Totals over every unit that is not empty and not expired on that day.
    void recompute(int32_t today);
    void copyFrom(const EquipmentSet& other, int32_t today);
    bool anyWorn(int32_t today) const;
    int32_t wornReplacementCost(int32_t today) const;
    void renewWorn(int32_t today);
    // Every unit emptied, then each kind's default units bought today.
    void resetToDefaults(int32_t today);
    // The 180 units; a kind outside the table reads as an empty slot.
    void serialize(SaveSlot& slot);

    EquipmentUnit& unit(int32_t row, int32_t slot) { return units_[row][slot]; }
    const EquipmentUnit& unit(int32_t row, int32_t slot) const { return units_[row][slot]; }
    float effSum() const { return effSum_; }
    int32_t yearTotal() const { return yearTotal_; }
    int32_t valueTotal() const { return valueTotal_; }

private:
    EquipmentUnit units_[kEquipmentKinds][kEquipmentSlots];
    float effSum_ = 0.0f;
    int32_t yearTotal_ = 0;
    int32_t valueTotal_ = 0;
};

class EquipmentEditor : public Service<EquipmentEditor> {
public:
    EquipmentEditor() = default;
    virtual ~EquipmentEditor() = default;

    // Edits the team it is given (null ends the editing); the working set copies the team's.
    void edit(AntiPoachingTeam* team);
    void finish();
    void apply();
    AntiPoachingTeam* team() const { return team_; }
    const EquipmentSet& working() const { return working_; }
    EquipmentSet& working() { return working_; }

    float efficiency() const;
    float efficiencyGain() const;

    // The shop's first step on a kind's slot (0..9) or, with slot -1, on all its usable slots.
    // True when the action can go on: selling a sellable kind, or buying from choices().
    bool prepare(int32_t kind, int32_t slot);
    bool selling() const { return selling_; }
    const std::vector<int32_t>& choices() const { return choices_; }
    // Sells, or buys choices()[choice], over the prepared range and books the difference as the
    // pending once cost or sale and the pending yearly cost.
    void perform(int32_t choice);

private:
    AntiPoachingTeam* team_ = nullptr;
    EquipmentSet working_;
    int32_t row_ = -1;
    int32_t first_ = 0, last_ = -1;
    bool selling_ = false;
    std::vector<int32_t> choices_;
};
