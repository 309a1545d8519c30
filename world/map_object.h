// The base of everything on the map that the player can see, pick or pay for: named areas,
// villages, reserves, the fund's teams, the fire base, the fields, the genetic site and the event
// objects. The map object list owns them; the kinds add their own behaviour.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/image.h"
#include "app/point.h"
#include "world/world_types.h"

class ProfileFile;

enum MapObjectType : int32_t {
    kObjArea = 0,
    kObjPoaTeam = 1,
    kObjVillage = 2,
    kObjReserve = 3,
    kObjFireBase = 4,
    kObjFirPrp = 5,
    kObjFirBrk = 6,
    kObjGenetic = 7,
    kObjRaidTeam = 8,
    kObjFodSoy = 9,
    kObjFodSol = 10,
    kObjFodMus = 11,
    kObjFodRoe = 12,
    kObjFire = 13,
    kObjEventArea = 14,
    kObjEvent15 = 15,
    kObjEvent16 = 16,
};

// Flags that several kinds share.
enum MapObjectFlag : uint32_t {
    kObjPicked = 0x1000,
    kObjWorking = 0x10000,
    kObjFailed = 0x40000000,
};

// A cell of the grid that an object covers.
struct CellPos {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

class MapObject {
public:
    explicit MapObject(int32_t type) : type(type) {}
    virtual ~MapObject();
    MapObject(const MapObject&) = delete;
    MapObject& operator=(const MapObject&) = delete;

    // The base part: flags, yearly cost, the payment state and the cells. A cell outside the grid
    // or a count beyond the grid fails the load.
    virtual void serialize(SaveSlot& slot);
    // Recompute after a change.
    virtual void update() {}
    virtual void setKey(const std::string& k) { key = k; }
    virtual bool hitTest(const Point& screen) const {
        (void)screen;
        return false;
    }
    virtual bool isChanged() { return changed; }
    // The account that pays the yearly cost (0 none) and the object's deal type (0 none).
    virtual int32_t accountId() const { return 0; }
    virtual int32_t dealId() const { return 0; }
    // Stops the object's deal.
    virtual void stop() {}
    virtual void updateYearlyCost() {}
    // The object's fields from geo.cod (its key's section).
    virtual void read(const ProfileFile& geo) { (void)geo; }

    void setFlags(uint32_t bits);
    void clearFlags(uint32_t bits);
    void toggleFlags(uint32_t bits);
    uint32_t flags() const { return flags_; }
    bool has(uint32_t bits) const { return (flags_ & bits) != 0; }
    bool hasAll(uint32_t bits) const { return (flags_ & bits) == bits; }
    bool working() const { return has(kObjWorking); }
    // Loads and tests write flags straight through.
    void storeFlags(uint32_t bits) {
        if (bits != flags_) changed = true;
        flags_ = bits;
    }

    uint8_t changed = 1;
    int32_t type;
    std::string key;
    std::string name;
    Point labelPos;
    Point pos;
    Point pos2;
    std::unique_ptr<Image> pictures[2]; // zoomed out, normal map
    int32_t yearlyCost = 0;
    uint8_t fromCommon = 0;
    std::vector<CellPos> cells;
    std::vector<int32_t> cellValues;
    int32_t questionPending = 0;
    int32_t answer = 0;

private:
    uint32_t flags_ = 0;
};

// The clock's total days, 0 without a clock.
int32_t worldToday();
// The text of a key, empty without a resource manager.
std::string worldText(const std::string& key);
