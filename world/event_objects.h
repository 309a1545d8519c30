// The map objects through which the scripted events act on the map: the fire markers, the eight
// fire areas, the epizootic area and the winter object. A working event object has a start day
// and a stage that grows with time; its update pushes the stage into its cells and stops the
// object after its last stage. Also how a fire picks its start and spreads over the fire zones,
// and how an epizootic breaks out.
#pragma once
#include <cstdint>

#include "world/map_object.h"

inline constexpr int32_t kObjFireMarker = kObjFire;      // 13, from the "x" lines of geo_enum.ini
inline constexpr int32_t kObjFireArea = kObjEventArea;   // 14, eight of them
inline constexpr int32_t kObjEpizootic = kObjEvent15;    // 15
inline constexpr int32_t kObjWinter = kObjEvent16;       // 16

// The winter's call went out (set at the question, cleared by stop) and the winter was paid for.
inline constexpr uint32_t kWinterCalled = 0x80000000u;
inline constexpr uint32_t kWinterPaid = 0x40000000u;

class EventObject : public MapObject {
public:
    explicit EventObject(int32_t type) : MapObject(type) {}
    void read(const ProfileFile& geo) override;
    void serialize(SaveSlot& slot) override;
    // While working the stage is recomputed; a new stage counts as a change, so update runs.
    bool isChanged() override;
    void update() override;
    // Works from today at stage 0.
    void start();
    void stop() override;
    void computeOutline();

    // The stage for a day: (day - startDay) / period + 1; the fire markers have none (0).
    int32_t stageOn(int32_t day) const;

    int32_t startDay = -1;
    int32_t stage = 0;
    uint32_t speciesMask = 0; // the epizootic area: the epizootic bits of its species
};

// A fire of the scheduler (kind 2, the "fir" fires) or a burning (kind 1, "bur").
struct FireRecord {
    int32_t kind = 0;
    int32_t x = -1, y = -1; // the start cell, -1 when none
    uint8_t flag = 0;       // the fire is held off by fire prevention
    int32_t handled = 0;    // the fire is fought: it burns only its first cell

    void clearStart() {
        x = y = -1;
        handled = 0;
    }
    bool hasStart() const { return x >= 0 && y >= 0; }
    // 20 bytes: kind, x, y, the flag as one byte and three of padding, handled. A kind other
    // than expected or a start outside the grid fails the load.
    void serialize(SaveSlot& slot, int32_t expectedKind);
};

// Picks the start cell among the free cells of the record's fire zone; a fire on fire prevention
// is held off once. With no free cell nothing changes.
void startFire(FireRecord& record);
// Fills a free fire area from the start cell along the zone and starts it. Nothing without a start
// cell or a free area.
void spreadFire(const FireRecord& record);
// The epizootic bits of the prey species that are at capacity somewhere; 0: no epizootic can break out.
uint32_t epizooticMask();
// The epizootic area, when idle, takes every cell at capacity and starts.
void spreadEpizootic();
