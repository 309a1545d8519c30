/*
 * Gives a village its identity from a fixed table and its place, homes and weight from a profile,
 * then carries its options into the map cells and the yearly cost. setKey has to run before read,
 * which uses the key as section name and mask file name. The option flags are the shared state:
 * update turns them into cell influence, isChanged moves them on as days pass, and stop clears
 * programmes.
 */
#include "world/village.h"

#include <cstring>

#include "app/image.h"
#include "app/profile_file.h"
#include "app/resource_manager.h"
#include "og/ograf.h"
#include "sys/time.h"
#include "world/deal_operations.h"
#include "world/deal_types.h"
#include "world/finance_model.h"
#include "world/map_camera.h"
#include "world/map_grid.h"
#include "world/map_object_list.h"
#include "world/message_queue.h"
#include "world/population_model.h"
#include "world/save_slot.h"
#include "world/scenario_rules.h"

namespace {

struct VillageRow {
    const char* key;
    uint32_t bit;
    const char* farPicture;
    const char* nearPicture;
    int32_t x2, y2;
};

// Cells keep their villages as a mask, so each row needs a bit of its own; together the 13 bits
// make kVillageBits.
const VillageRow kVillages[13] = {
    {"v_ovchn", 0x1, "e3_ovchn.dib", "e1_ovchn.dib", 1013, 900},
    {"v_anane", 0x2, "e3_anane.dib", "e1_anane.dib", 1382, 632},
    {"v_gorna", 0x4, "e3_gorna.dib", "e1_gorna.dib", 1294, 649},
    {"v_filip", 0x8, "e3_filip.dib", "e1_filip.dib", 1167, 883},
    {"v_suhrk", 0x10, "e3_suhrk.dib", "e1_suhrk.dib", 1126, 1172},
    {"v_nezhn", 0x20, "e3_nezhn.dib", "e1_nezhn.dib", 1425, 555},
    {"v_veniv", 0x40, "e3_veniv.dib", "e1_veniv.dib", 1411, 621},
    {"v_tihoe", 0x80, "e3_tihoe.dib", "e1_tihoe.dib", 1463, 464},
    {"v_kroun", 0x100, "e3_kroun.dib", "e1_kroun.dib", 1350, 147},
    {"v_zanad", 0x200, "e3_zanad.dib", "e1_zanad.dib", 1247, 791},
    {"v_bezve", 0x400, "e3_bezve.dib", "e1_bezve.dib", 1105, 1272},
    {"v_andre", 0x800, "e3_andre.dib", "e1_andre.dib", 708, 1740},
    {"v_gvozd", 0x1000, "e3_gvozd.dib", "e1_gvozd.dib", 463, 1644},
};

// Options that end with an eviction or a recall: the park, its work, the grant and every programme.
constexpr uint32_t kClosedClears =
    kVilEcotourism | kVilParkWorks | kVilDeerPark | kVilParkRules | kVilParkGrant | kVilEducation | kVilEmployment;
constexpr uint32_t kVillageBits = 0x1fff;

// Gives null without a resource manager, so a village can be set up with no pictures.
std::unique_ptr<Image> picture(const char* file) {
    ResourceManager* resources = ResourceManager::instance();
    return resources ? resources->loadPicture(file, nullptr) : nullptr;
}

Point readPoint(const ProfileFile& geo, const std::string& section, const char* key) {
    const auto v = geo.readIntPair(section.c_str(), key);
    return Point{int32_t(v.first), int32_t(v.second)};
}

} // namespace

Village::Village() : MapObject(kObjVillage) {}

Village::~Village() = default;

// A key that is not in the table leaves bit at 0 and the second position and pictures as they
// were.
void Village::setKey(const std::string& k) {
    MapObject::setKey(k);
    for (const VillageRow& row : kVillages) {
        if (k != row.key) continue;
        bit = row.bit;
        pos2 = Point{row.x2, row.y2};
        pictures[0] = picture(row.farPicture);
        pictures[1] = picture(row.nearPicture);
        break;
    }
}

void Village::read(const ProfileFile& geo) {
    pos = readPoint(geo, key, "wxy");
    const Point offset = readPoint(geo, key, "tof");
    labelPos = Point{pos.x + offset.x, pos.y + offset.y};
    if (geo.readInt(key.c_str(), "deer_park") != 0) setFlags(kVilDeerPark);
    const long n = geo.readInt(key.c_str(), "n_vil");
    // The limits are applied while the number is still a long, so the cast cannot cut it: -5 reads
    // 0 and 250000 reads 100000.
    homes = n < 0 ? 0 : n > 100000 ? 100000 : int32_t(n);
    const float w = geo.readFloat(key.c_str(), "k_vil");
    // NaN fails both comparisons and so reads 0 too.
    weight = w >= 0.0f && w <= 100.0f ? w : 0.0f; // a weight the model cannot hold reads 0
    cellsFromMask(*this, key + ".qib");
}

void Village::update() {
    // This comes first because both the cells and the yearly cost below are worked out from the
    // flags that remain.
    if (has(kVilEvicted | kVilRecalled)) clearFlags(kClosedClears);
    MapGrid* grid = MapGrid::instance();
    const MapObjectList* list = mapObjects();
    if (grid) {
        const bool removing = has(kVilNoInfluence);
        for (const CellPos& p : cells) {
            MapCell& c = grid->cell(p.x, p.y);
            setVillageInfluence(c, bit, flags(), weight);
            // A cell that other villages still influence takes their protection again, rather
            // than keeping nothing or the one just removed.
            if (!removing || !(c.villages & kVillageBits) || !list) continue;
            // Only cells that lose this village's influence get here. Neighbours that are closed
            // or have a deer park are passed over, as they have no influence to give back.
            for (const auto& o : list->objects()) {
                if (o->type != kObjVillage || o.get() == this) continue;
                // The cast relies on the type check above; the Village constructor sets
                // kObjVillage.
                const Village& other = static_cast<const Village&>(*o);
                if ((c.villages & other.bit) && !other.has(kVilNoInfluence))
                    setVillageInfluence(c, other.bit, other.flags(), other.weight);
            }
        }
    }
    updateYearlyCost();
}

// More than a query: it also does the village's timed work, so it has to be called as the days
// pass. An eviction ends once more than eviAlive days have gone: closed on day 100 with a limit of
// 10, the village is back on day 111. A recall is not ended here.
bool Village::isChanged() {
    const int32_t today = worldToday();
    const ScenarioMisc& misc = scenarioMisc();
    if (has(kVilEvicted) && today - closedDay > misc.eviAlive) {
        clearFlags(kVilEvicted);
        MessageQueue::get().post(kMsgVillageAlive, "<name>", name);
    }
    if (has(kVilEcotourism)) {
        // parkDay serves two waits in turn, first ecoWait days until the park works, then 365 days
        // between payments. It is set to today rather than moved on by 365, so a late check pays
        // once and shifts the next payment.
        if (has(kVilParkWorks)) {
            if (today - parkDay > 365) {
                FinanceModel::get().add(kAccountCommon, ecoIncome(sys::rand()));
                parkDay = today;
            }
        } else if (today - parkDay > misc.ecoWait) {
            setFlags(kVilParkWorks);
            parkDay = today;
        }
    }
    return changed;
}

// Tests the box of the name label with 2 pixels added on each side. A label at (100, 50), 40 wide
// and 12 high, takes x 98 to 142 and y 48 to 64.
bool Village::hitTest(const Point& screen) const {
    const MapCamera* camera = MapCamera::instance();
    ResourceManager* resources = ResourceManager::instance();
    if (!camera || !resources) return false;
    OgTextStyle* font = resources->getFont(2);
    if (!font) return false;
    const Point p = camera->mapToScreen(labelPos);
    const int w = ogTextWidth(font, name.c_str());
    return screen.x >= p.x - 2 && screen.x <= p.x + w + 2 && screen.y >= p.y - 2 && screen.y <= p.y + font->height + 2;
}

// One call ends one thing, in the order that dealId() reports: the grant while it runs, otherwise
// all education at once. A village with both needs two calls.
void Village::stop() {
    if (has(kVilParkGrant)) clearFlags(kVilParkGrant);
    else clearFlags(kVilEducation);
}

void Village::updateYearlyCost() {
    int64_t cost = 0;
    if (has(kVilParkGrant))
        if (const DealType* t = dealTypeById(kDealIdPrkGrt)) cost += t->yearCost;
    // Bit i belongs to the deal id kDealIdEduLec + i, so the array and the ids must keep the same
    // order. A per-unit programme costs its price for each home, 20 * 50 homes = 1000. The sum is
    // 64 bits wide because 100000 homes at 30000 already pass the 32-bit range; clampMoney narrows
    // it at the end.
    for (int i = 0; i < 5; ++i) {
        if (!has(kVilEducationBits[i])) continue;
        const DealType* t = dealTypeById(kDealIdEduLec + i);
        if (!t) continue;
        cost += t->perUnit ? int64_t(t->yearCost) * homes : int64_t(t->yearCost);
    }
    yearlyCost = clampMoney(cost);
}

void Village::serialize(SaveSlot& slot) {
    MapObject::serialize(slot);
    int32_t closed = closedDay, park = parkDay;
    slot.io(closed);
    slot.io(park);
    if (!slot.storing() || slot.failed()) return;
    closedDay = closed;
    parkDay = park;
}
