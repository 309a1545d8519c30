// One of the fund's ten anti-poaching teams: its equipment drives how well it protects the cells
// it patrols, and its equipment's yearly cost is what it costs to run.
#pragma once
#include "world/equipment.h"
#include "world/map_object.h"

class AntiPoachingTeam : public MapObject {
public:
    AntiPoachingTeam();
    ~AntiPoachingTeam() override;

    void serialize(SaveSlot& slot) override;
    // Patrol: every cell of the team gets its protection, then the yearly cost follows.
    void update() override;
    // Once a year while it works, so that wear shows in its protection.
    bool isChanged() override;
    int32_t accountId() const override { return 2; }
    int32_t dealId() const override { return 1; }
    void stop() override;
    void updateYearlyCost() override;

    // The share of its full effect that the team keeps on its area (0..1).
    float areaFactor() const;
    // factor x the equipment's efficiency, the protection each cell gets.
    float protection() const;
    // What the team dialogs show: factor x efficiency x 5.
    float shownEfficiency() const { return protection() * 5.0f; }

    EquipmentSet equipment;
    int32_t lastYearDay = 0;

    // Teams alive now (names count from 1).
    static int32_t liveCount();
};
