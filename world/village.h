// A village of the region: its programmes (education, employment, the deer park and its grant)
// change the hunting and protection on the cells around it; an evicted village comes back after a
// time, and a working deer park brings in ecotourism money once a year.
#pragma once
#include "world/map_object.h"

enum VillageFlag : uint32_t {
    kVilEcotourism = 0x800,
    kVilParkWorks = 0x10000,
    kVilDeerPark = 0x20000,
    kVilParkRules = 0x40000,
    kVilParkGrant = 0x80000,
    kVilEducation = 0x1f00000,
    kVilEmployment = 0xe000000,
    kVilEvicted = 0x10000000,
    kVilRecalled = 0x20000000,
};

class Village : public MapObject {
public:
    Village();
    ~Village() override;

    void setKey(const std::string& k) override;
    void read(const ProfileFile& geo) override;
    void serialize(SaveSlot& slot) override;
    // Influence: the village's programmes go into its cells.
    void update() override;
    bool isChanged() override;
    bool hitTest(const Point& screen) const override;
    int32_t accountId() const override { return 3; }
    int32_t dealId() const override { return has(kVilParkGrant) ? 14 : 2; }
    void stop() override;
    void updateYearlyCost() override;

    uint32_t bit = 0;
    float weight = 0.0f;
    int32_t homes = 0;
    int32_t closedDay = 0;
    int32_t parkDay = 0;
};
