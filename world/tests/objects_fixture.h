// Set-up of the tests of the map objects, deals, equipment, finance and messages: a grid of land
// everywhere, costs and equipment set by the test, rule tables written in the letter code, and
// the hooks of later rooms recorded.
#pragma once
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

#include "app/profile_file.h"
#include "sys/profile.h"
#include "world/anti_poaching_team.h"
#include "world/deal_operations.h"
#include "world/deal_types.h"
#include "world/map_object_kinds.h"
#include "world/raid_team.h"
#include "world/village.h"
#include "world_fixture.h"

namespace objtest {

using Section = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;

// A rule table in the letter code under a name of its own (the profile reader keeps what it read).
inline std::string writeTable(const std::string& name, const std::vector<Section>& sections) {
    static int serial = 0;
    const auto path = std::filesystem::temp_directory_path() /
                      ("objects_" + std::to_string(::getpid()) + "_" + std::to_string(++serial) + "_" + name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& [section, keys] : sections) {
        out << "[" << section << "]\n";
        for (const auto& [key, value] : keys) out << key << "=" << encodeLetterPairs(value) << "\n";
    }
    out.close();
    sys::flushProfileCache(path.string());
    return path.string();
}

class ObjectsTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        clearDealCosts();
        for (int k = 0; k < kEquipmentKinds; ++k) {
            EquipmentKind& e = equipmentKind(k);
            e.max = e.defaultCount = e.onceCost = e.yearCost = e.lifeTime = 0;
            e.eff = 0.0f;
            e.defaults[0] = e.defaults[1] = e.defaults[2] = 0;
        }
        setMessagesEnabled(false);
        messageHooks() = MessageHooks{};
        dealTargets() = DealTargets{};
        ScenarioMisc misc;
        misc.payDeals = 30;
        misc.reiClose = 365;
        misc.eviAlive = 730;
        misc.ecoWait = 730;
        setScenarioMisc(misc);
        MapGrid::get().build(worldtest::landRect(0, 0, 63, 63, 30));
        LeopardCounter::get().reset();
        FinanceModel::get();
        DealSelection::get().reset();
        MessageQueue::get();
        list = &MapObjectList::get();
        list->load({}, ProfileFile());
    }
    void TearDown() override {
        clearDealCosts();
        messageHooks() = MessageHooks{};
        dealTargets() = DealTargets{};
        WorldTest::TearDown();
    }

    static void setCosts(int32_t id, int32_t once, int32_t year, int32_t perUnit = 0) {
        DealType* t = dealTypeById(id);
        t->onceCost = once;
        t->yearCost = year;
        t->perUnit = perUnit;
    }
    // The n-th object of a type in list order.
    template <class T = MapObject>
    T* nth(int32_t type, int n = 0) const {
        for (const auto& o : list->objects())
            if (o->type == type && n-- == 0) return static_cast<T*>(o.get());
        return nullptr;
    }
    static void mark(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { markMatching(CellRect{x0, y0, x1, y1}, kCellActive, 0); }
    static int32_t money(int32_t cell) { return FinanceModel::get().value(cell); }
    static void setMoney(int32_t cell, int32_t v) {
        FinanceModel::get().zero(cell);
        FinanceModel::get().add(cell, v);
    }
    static void days(int n) {
        for (int i = 0; i < n; ++i) {
            GameClock::get().nextDay();
            MapObjectList::get().tick();
        }
    }

    MapObjectList* list = nullptr;
};

} // namespace objtest
