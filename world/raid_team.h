// A raid: a team that works on one cell for rei_close days and then ends by itself.
#pragma once
#include "world/map_object.h"

class RaidTeam : public MapObject {
public:
    RaidTeam();
    ~RaidTeam() override;

    void serialize(SaveSlot& slot) override;
    void update() override { updateYearlyCost(); }
    // The raid's end: its cells are let go and the player is told.
    bool isChanged() override;
    int32_t accountId() const override { return 6; }
    int32_t dealId() const override { return 27; }
    void stop() override;
    void updateYearlyCost() override;

    int32_t startDay = 0;
};
