/*
 * Keeps the state of the one deal being prepared and turns a deal id into the matching action.
 * dealTip and computeDealCosts describe the deal from the marked cells and picked objects,
 * canPickTargets and canAcceptDeal say what is allowed, and startDeal and stopDeal hand over to
 * the deal operations. Membership and fund ids go out through the function pointers of
 * dealTargets, which may be null. From canPickTargets on, the area deals share the default branch
 * of each switch.
 */
#include "world/deal_selection.h"

#include "app/text_utils.h"
#include "world/anti_poaching_team.h"
#include "world/deal_operations.h"
#include "world/deal_types.h"
#include "world/equipment.h"
#include "world/finance_model.h"
#include "world/map_cell.h"
#include "world/map_object_list.h"
#include "world/save_slot.h"
#include "world/village.h"
#include "world/world_hooks.h"

namespace {

// The first test takes a whole span of ids, so a new id placed between kDealIdFodSoy and
// kDealIdFodMus would become an area deal too. Each id accepted here needs a table row, since
// isDealRunning and stopDeal read the row's objectType directly.
bool isAreaDeal(int32_t id) {
    return (id >= kDealIdFodSoy && id <= kDealIdFodMus) || id == kDealIdFirPrp || id == kDealIdFirBrk;
}

DealSelection& sel() { return DealSelection::get(); }

// True while an equipment editor exists and has a team. A kDealIdPoa deal that is not being
// created then counts as an edit: canAcceptDeal allows it, isDealRunning answers false and
// startDeal writes no log entry.
bool editorHasTeam() {
    const EquipmentEditor* editor = EquipmentEditor::instance();
    return editor && editor->team();
}

} // namespace

DealTargets& dealTargets() {
    static DealTargets targets;
    return targets;
}

// ---- DealSelection

void DealSelection::select(int32_t id) {
    dealId = id;
    mapTarget = true;
    creating = true;
    changed();
    clearObjectPicks();
    clearCellMarks();
}

// Ends the picking but keeps dealId, options and creating, so the deal can still be read
// afterwards. The pending costs go together with the picks and marks.
void DealSelection::clear() {
    mapTarget = false;
    changed();
    FinanceModel::get().clearPending();
    clearObjectPicks();
    clearCellMarks();
}

// Touches the fields alone: unlike in clear, pending costs, object picks and cell marks stay.
void DealSelection::reset() {
    dealId = -1;
    mapTarget = false;
    options = kAllVillageOptions;
    creating = false;
    param1 = param2 = param3 = param4 = 0;
    changed();
}

void DealSelection::serialize(SaveSlot& slot) {
    // The slot works on local copies, so a load that fails halfway leaves the current selection as
    // it was. The order of the io calls is the layout of the saved data, shared by saving and
    // loading.
    bool target = mapTarget, making = creating;
    int32_t id = dealId, p1 = param1, p2 = param2, p3 = param3;
    uint32_t opts = options;
    slot.io(target);
    slot.io(id);
    slot.io(opts);
    slot.io(making);
    slot.io(p1);
    slot.io(p2);
    slot.io(p3);
    if (!slot.loading()) return;
    // The deal is looked up in the table by its id: an id without a row is damage.
    if (id != -1 && !dealTypeById(id)) slot.fail();
    // A load that is not storing ends here, with its values checked and no member changed.
    if (!slot.storing() || slot.failed()) return;
    mapTarget = target;
    dealId = id;
    options = opts;
    creating = making;
    param1 = p1;
    param2 = p2;
    param3 = p3;
    // Not in the file: a load sets it too, so nothing of the selection before the load stays.
    param4 = 0;
    changed();
}

// ---- Dispatch

bool openDealDialog(int32_t id) {
    bool opened = false;
    // Ids that have a table row but no place in this list, such as 3 to 7, never reach openDialog
    // and give false.
    const bool known = id == 1 || id == 2 || id == 8 || (id >= 13 && id <= 16) || (id >= 18 && id <= 21) ||
                       (id >= 23 && id <= 28) || (id >= 31 && id <= 34);
    if (known)
        if (auto f = dealTargets().openDialog) opened = f(id);
    showWorldMessage(std::string());
    return opened;
}

DealTip dealTip(int32_t id) {
    const DealSelection& s = sel();
    switch (id) {
    case kDealIdPoa:
    case kDealIdRei: {
        if (!s.creating) return {"tips_poa_dsb", 0};
        const uint32_t bit = id == kDealIdPoa ? kCellPoa : kCellRei;
        // Selected cells that already carry the bit do not count, so a selection of only such
        // cells gives tips_none_area.
        return {countCells(kCellSelected, bit) < 1 ? "tips_none_area" : "tips_poa_crt", 0};
    }
    case kDealIdEdu:
    case kDealIdEmp:
    case kDealIdEvi: {
        // Park rules win over the picks here: with three villages picked and one village under the
        // rules, the tip is tips_prk_rst_ok with the number 3.
        if (id == kDealIdEmp && anyVillage(kVilParkRules)) return {"tips_prk_rst_ok", pickedVillages()};
        const int32_t picked = pickedVillages();
        if (picked > 0) return {"tips_vil_sel", picked};
        return {activeVillages() > 0 ? "tips_vil_none" : "tips_vil_evi", picked};
    }
    case kDealIdPrkRst: return {anyVillage(kVilParkRules) ? "tips_prk_rst_ok" : "tips_prk_rst_none", 0};
    case kDealIdPrkGrt: {
        const int32_t picked = pickedVillages();
        if (picked > 0) return {"tips_prk_grt_sel", picked};
        if (anyVillage(kVilParkRules)) return {"tips_prk_rst_ok", picked};
        if (anyVillage(kVilDeerPark, kVilParkRules | kVilParkGrant)) return {"tips_prk_grt_non", picked};
        return {"tips_prk_grt_ok", picked};
    }
    case kDealIdRcl: {
        const int32_t picked = pickedVillages();
        if (picked > 0) return {"tips_vil_sel", picked};
        return {evictedVillages() > 0 ? "tips_vil_none" : "tips_evi_non", picked};
    }
    case kDealIdFodSoy:
    case kDealIdFodSol:
    case kDealIdFodRoe:
    case kDealIdFodMus:
    case kDealIdFirPrp:
    case kDealIdFirBrk: {
        // The number is in area units, not cells: one cell is about 791. With no cell selected it
        // is 0, which also chooses tips_none_area.
        const int32_t a = countCells(kCellSelected, 0) > 0 ? tipAreaUnits(countCells(kCellSelected, 0)) : 0;
        return {a > 0 ? "tips_sel_area" : "tips_none_area", a};
    }
    case kDealIdFirTea: return {findObject(kObjFireBase, kObjWorking) ? "tips_fir_tea_ok" : "tips_fir_tea_none", 0};
    case kDealIdGen: return {findObject(kObjGenetic, kObjWorking) ? "tips_gen_ok" : "tips_gen_none", 0};
    case kDealIdRsv: {
        const int32_t picked = pickedReserves();
        if (picked > 0) return {"tips_rsv_sel", picked};
        return {idleReserves() > 0 ? "tips_rsv_none" : "tips_rsv_ok", picked};
    }
    case kDealIdEco: return {anyVillage(kVilEcotourism) ? "tips_eco_ok" : "tips_eco_none", 0};
    case kDealIdMemPrv:
    case kDealIdMemCrp: return {"tips_mem_ok", 0};
    default: return {};
    }
}

std::string dealTipText(int32_t id) {
    const DealTip tip = dealTip(id);
    if (!tip.key) return {};
    // The text comes from data: only its one number conversion is filled.
    return fillFormat(worldText(tip.key), {static_cast<long long>(tip.n)});
}

void computeDealCosts(int32_t id) {
    FinanceModel& finance = FinanceModel::get();
    DealCost c;
    if (id == kDealIdMemPrv || id == kDealIdMemCrp || id == kDealIdFnd) {
        if (auto f = dealTargets().externalOnceCost) c.once = f(id, sel());
    } else if (dealTypeById(id)) {
        c = dealCost(id);
    }
    // Pending amounts are replaced, not added up, so calling this again after a change of the
    // selection does not count the deal twice. An unknown id leaves all three at 0.
    finance.clearPending();
    finance.add(kPendingOnce, c.once);
    finance.add(kPendingYear, c.year);
    finance.add(kPendingSale, c.sale);
}

bool canPickTargets(int32_t id) {
    const DealSelection& s = sel();
    switch (id) {
    case kDealIdPoa:
    case kDealIdEvi:
    case kDealIdRcl:
    case kDealIdRei:
    case kDealIdRsv: return true;
    case kDealIdEdu: return (s.options & kVilEducation) != 0;
    case kDealIdEmp: return (s.options & kVilEmployment) && !anyVillage(kVilParkRules);
    case kDealIdPrkGrt: return anyVillage(kVilDeerPark, kVilParkRules | kVilParkGrant);
    case kDealIdEco: return !anyVillage(kVilEcotourism);
    default: return isAreaDeal(id);
    }
}

bool canAcceptDeal(int32_t id) {
    const DealSelection& s = sel();
    switch (id) {
    // A new team needs at least one selected cell without kCellPoa, while kDealIdRei below needs
    // exactly one without kCellRei: two such cells suit the first deal and not the second.
    case kDealIdPoa: return s.creating ? countCells(kCellSelected, kCellPoa) >= 1 : editorHasTeam();
    case kDealIdRei: return s.creating && countCells(kCellSelected, kCellRei) == 1;
    case kDealIdEdu:
    case kDealIdEmp:
    case kDealIdPrkRst:
    case kDealIdPrkGrt:
    case kDealIdEvi:
    case kDealIdRcl:
    case kDealIdFirTea:
    case kDealIdFirPrp:
    case kDealIdFirBrk:
    case kDealIdGen:
    case kDealIdRsv:
    case kDealIdEco:
    case kDealIdFnd: return true;
    // A new target is not offered while a programme runs (it would start the paid year again).
    case kDealIdMemPrv:
    case kDealIdMemCrp: return !isDealRunning(id);
    default: return isAreaDeal(id);
    }
}

bool isDealRunning(int32_t id) {
    const DealSelection& s = sel();
    switch (id) {
    case kDealIdPoa: return !s.creating && !editorHasTeam();
    // There are five calls because flags passed together must all be on the same village; one call
    // with the five joined would ask for a village that has every one.
    case kDealIdEdu: return anyVillage(kVilEduLec) || anyVillage(kVilEduSch) || anyVillage(kVilEduScr) ||
                            anyVillage(kVilEduSep) || anyVillage(kVilEduSmi);
    case kDealIdPrkGrt: return anyVillage(kVilParkGrant);
    case kDealIdFirTea: return findObject(kObjFireBase, kObjWorking) != nullptr;
    case kDealIdRei: return !s.creating;
    case kDealIdMemPrv:
    case kDealIdMemCrp: {
        auto f = dealTargets().externalRunning;
        return f && f(id);
    }
    default:
        if (!isAreaDeal(id)) return false;
        // Without an object of the deal's type nothing can be running.
        const MapObject* o = findObject(dealTypeById(id)->objectType);
        return o && o->working();
    }
}

void startDeal(int32_t id) {
    switch (id) {
    case kDealIdPoa: startPoaTeam(); break;
    case kDealIdEdu:
    case kDealIdEmp: addVillageOptions(id); break;
    case kDealIdPrkRst: startParkRules(); break;
    case kDealIdPrkGrt: startParkGrants(); break;
    case kDealIdEvi: evictVillages(); break;
    case kDealIdRcl: recallVillages(); break;
    case kDealIdFirTea: startFireTeam(); break;
    case kDealIdGen: startGenetic(); break;
    case kDealIdRei: startRaid(); break;
    case kDealIdRsv: protectReserves(); break;
    case kDealIdEco: startEcotourism(); break;
    case kDealIdMemPrv:
    case kDealIdMemCrp:
    case kDealIdFnd:
        if (auto f = dealTargets().startExternal) f(id, sel());
        break;
    default:
        // An id that starts nothing returns before takePaid, so no amounts are taken and no log
        // entry is written.
        if (!isAreaDeal(id)) return;
        startAreaDeal(id);
        break;
    }
    int32_t once = 0, year = 0;
    // Must follow the start, which makes the payment. The amounts are taken even when no log is
    // attached, and without a finance model both stay 0.
    if (FinanceModel* finance = FinanceModel::instance()) finance->takePaid(once, year);
    // The equipment editor's changes are not deals of their own.
    if (auto f = dealTargets().logDeal)
        if (!editorHasTeam()) f(id, once, year, sel());
}

void stopDeal(int32_t id) {
    switch (id) {
    case kDealIdPoa: stopPoaTeam(nullptr); break;
    case kDealIdEdu: removeEducation(); break;
    case kDealIdPrkGrt: stopParkGrants(); break;
    case kDealIdFirTea: stopFireTeam(); break;
    case kDealIdRei: stopRaid(nullptr); break;
    case kDealIdMemPrv:
    case kDealIdMemCrp:
        if (auto f = dealTargets().stopExternal) f(id, sel());
        break;
    default:
        if (isAreaDeal(id)) stopAreaDeal(findObject(dealTypeById(id)->objectType));
        break;
    }
}
