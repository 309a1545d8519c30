// The map objects' tables of any content: the text is compiled as a plain table and read as
// geo.cod, deals.cod, equip.cod and finance.cod, and its lines as the keys of geo_enum.ini; then
// it is read once more as it stands (a table that is no letter code). The objects built from
// whatever was read run 40 days with their payments, take a few deals and go through a
// save and a load without faults.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/profile_file.h"
#include "fuzz_world.h"
#include "table_input.h"
#include "world/deal_operations.h"
#include "world/deal_selection.h"
#include "world/deal_types.h"
#include "world/equipment.h"
#include "world/finance_model.h"
#include "world/map_object_list.h"
#include "world/message_queue.h"
#include "world/save_slot.h"
#include "world/scenario_rules.h"

namespace {

void readAndRun(const std::string& path, const std::string& content, const std::vector<std::string>& keys) {
    const ProfileFile table(path);
    readDealCosts(table);
    loadEquipment(table, int32_t(content.size() % 3));
    FinanceModel::get().loadInitial(table, int32_t(content.size() % 3));
    MapGrid& grid = MapGrid::get();
    grid.build(fuzzworld::pictures());
    // The objects are under test, not the population model: the grid does not step here.
    grid.stopListening(&GameClock::get());
    MapObjectList& list = MapObjectList::get();
    list.load(keys, table);
    setMessagesEnabled(content.size() % 2 == 0);
    // A few deals on a block of land, whatever they cost.
    DealSelection& selection = DealSelection::get();
    for (int32_t id : {kDealIdPoa, kDealIdRei, kDealIdFodRoe, kDealIdEdu, kDealIdRsv, kDealIdFirTea, kDealIdGen, kDealIdEco}) {
        selection.select(id);
        if (MapObject* o = findObject(id == kDealIdPoa ? kObjPoaTeam : id == kDealIdRei ? kObjRaidTeam : kObjVillage)) o->setFlags(kObjPicked);
        if (MapObject* r = findObject(kObjReserve)) r->setFlags(kObjPicked);
        markRect(CellRect{30, 10, id == kDealIdRei ? 30 : 35, id == kDealIdRei ? 10 : 15});
        computeDealCosts(id);
        dealTipText(id);
        canAcceptDeal(id);
        startDeal(id);
    }
    selection.clear();
    for (int i = 0; i < 40; ++i) {
        GameClock::get().nextDay();
        list.tick();
        MessageQueue::get().dispatch();
    }
    stopDeal(kDealIdPoa);
    stopDeal(kDealIdFodRoe);
    SaveSlot out(0, "/nonexistent/");
    out.open(true);
    list.serialize(out);
    list.load(keys, table);
    SaveSlot in(0, "/nonexistent/");
    if (in.openBytes(out.buffer().data(), out.buffer().size())) list.serialize(in);
    list.tick();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        populationModel().setTable(fuzzworld::table());
        GameSession::get();
        // Short spans, so that 40 days see payments, a raid's end, a village's return and a park.
        ScenarioMisc misc;
        misc.eviAlive = 10;
        misc.reiClose = 15;
        misc.payDeals = 7;
        misc.ecoWait = 5;
        setScenarioMisc(misc);
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> keys;
    std::istringstream lines(text);
    // Section names and the names before "=" become keys: the seeds' sections name objects.
    for (std::string line; std::getline(lines, line) && keys.size() < 64;) {
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') keys.push_back(line.substr(1, line.find(']') == std::string::npos ? std::string::npos : line.find(']') - 1));
        else keys.push_back(line.substr(0, line.find('=')));
    }
    fuzzworld::readTableInput(data, size, "world_objects_fuzz", [&keys](const std::string& path, const std::string& content) {
        readAndRun(path, content, keys);
    });
    return 0;
}
