// The smaller map object kinds: named areas, reserves, the fire team's base, the fields of the
// area deals, the genetic programme's site, and the event objects whose behaviour the scenario
// gives them.
#pragma once
#include "world/event_objects.h"
#include "world/map_object.h"

enum AreaFlag : uint32_t { kAreaOnX1 = 0x2000, kAreaOnX3 = 0x4000, kAreaWater = 0x8000 };

// A name on the map.
class AreaLabel : public MapObject {
public:
    AreaLabel() : MapObject(kObjArea) {}
    void read(const ProfileFile& geo) override;
};

class Reserve : public MapObject {
public:
    Reserve() : MapObject(kObjReserve) {}
    void read(const ProfileFile& geo) override;
    void serialize(SaveSlot& slot) override;
    void update() override;
    bool hitTest(const Point& screen) const override;
    int32_t dealId() const override { return 28; }
    // The border codes of the cells, from their neighbours inside the reserve.
    void computeOutline();

    int32_t cost = 0;
    int32_t bonus = 0;
};

class FireBase : public MapObject {
public:
    FireBase() : MapObject(kObjFireBase) {}
    void read(const ProfileFile& geo) override;
    void update() override { updateYearlyCost(); }
    int32_t accountId() const override { return 5; }
    int32_t dealId() const override { return 23; }
    void stop() override { clearFlags(kObjWorking); }
    void updateYearlyCost() override;
};

// The object that holds an area deal's cells: fir_prp, fir_brk and the four fodder fields.
class DealField : public MapObject {
public:
    explicit DealField(int32_t type);
    void update() override { updateYearlyCost(); }
    int32_t accountId() const override;
    int32_t dealId() const override;
    void stop() override;
    void updateYearlyCost() override;
};

class GeneticSite : public MapObject {
public:
    GeneticSite() : MapObject(kObjGenetic) {}
    void read(const ProfileFile& geo) override;
    // While it works and has not failed, the leopards grow by the better variant.
    void update() override;
    // Paid from the fodder account like its deal.
    int32_t accountId() const override { return 6; }
    int32_t dealId() const override { return 26; }
    // Ends the programme: its bit goes and the leopards grow as before.
    void stop() override;
    void updateYearlyCost() override;
};

// Outline code of a cell from its neighbours inside the set (bit 1 north, 2 east, 4 south,
// 8 west).
int32_t outlineCode(uint32_t neighbourBits);
std::vector<int32_t> outlineCodes(const std::vector<CellPos>& cells);
