// A village of the region: its programmes (education, employment, the deer park and its grant)
// change the hunting and protection on the cells around it; an evicted village comes back after a
// time, and a working deer park brings in ecotourism money once a year.
#pragma once
#include "world/map_object.h"

// The village's options; they are stored in saves, so the values stay. The programmes are named
// after their deal types.
enum VillageFlag : uint32_t {
    kVilEcotourism = 0x800,
    kVilParkWorks = 0x10000,
    kVilDeerPark = 0x20000,
    kVilParkRules = 0x40000,
    kVilParkGrant = 0x80000,
    kVilEduLec = 0x100000,
    kVilEduSch = 0x200000,
    kVilEduSmi = 0x400000,
    kVilEduSep = 0x800000,
    kVilEduScr = 0x1000000,
    kVilEmpAgr = 0x2000000,
    kVilEmpFrs = 0x4000000,
    kVilEmpEco = 0x8000000,
    kVilEvicted = 0x10000000,
    kVilRecalled = 0x20000000,
};
// The programmes in the order of their deal ids.
inline constexpr uint32_t kVilEducationBits[5] = {kVilEduLec, kVilEduSch, kVilEduSmi, kVilEduSep, kVilEduScr};
inline constexpr uint32_t kVilEmploymentBits[3] = {kVilEmpAgr, kVilEmpFrs, kVilEmpEco};
inline constexpr uint32_t kVilEducation = kVilEduLec | kVilEduSch | kVilEduSmi | kVilEduSep | kVilEduScr;
inline constexpr uint32_t kVilEmployment = kVilEmpAgr | kVilEmpFrs | kVilEmpEco;
// A village that influences no cell: gone, or employed by its deer park.
inline constexpr uint32_t kVilNoInfluence = kVilEvicted | kVilRecalled | kVilDeerPark;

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
