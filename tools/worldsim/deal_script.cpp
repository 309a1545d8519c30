/*
 * Plays the fund without a screen: day() answers open questions and, when the year changes, runs
 * the yearly steps of the chosen plan. Each step looks for teams, blocks, villages or donors in
 * the world's shared objects and hands a set-up function with its context to take(). That function
 * fills the one global selection, after which take() computes the costs, checks the accounts, pays
 * and starts the deal. The order matters, because the set-up functions and the cost calculation
 * work on the selection made just before them.
 */
#include "deal_script.h"

#include <algorithm>
#include <vector>

#include "world/anti_poaching_team.h"
#include "world/deal_operations.h"
#include "world/deal_selection.h"
#include "world/deal_types.h"
#include "world/event_scheduler.h"
#include "world/finance_model.h"
#include "world/funds.h"
#include "world/membership.h"
#include "world/game_clock.h"
#include "world/map_grid.h"
#include "world/map_object_list.h"
#include "world/village.h"

namespace {

// The list keeps ownership; the result is a borrowed pointer, or null when no object has the key.
MapObject* byKey(const char* key) {
    MapObjectList& list = MapObjectList::get();
    for (const auto& o : list.objects())
        if (o->key == key) return o.get();
    return nullptr;
}

// The n-by-n block whose active cells, not yet under the deal nor in a working reserve, lose
// the most leopards to poaching; false when no block has any.
bool bestBlock(int32_t n, uint32_t skipBits, CellRect& best) {
    // Ties go to the block found first, row by row from the top, because only a higher score
    // replaces the best. A zero score never does, so best is left untouched when the result is
    // false.
    MapGrid& grid = MapGrid::get();
    float bestScore = 0.0f;
    for (int32_t y = 0; y + n <= kGridSize; ++y)
        for (int32_t x = 0; x + n <= kGridSize; ++x) {
            float score = 0.0f;
            for (int32_t v = y; v < y + n; ++v)
                for (int32_t u = x; u < x + n; ++u) {
                    const MapCell& c = grid.cell(u, v);
                    // Skipped cells add nothing but don't rule the block out, so a partly covered
                    // block can still win.
                    if (!c.active() || (c.flags & skipBits) || c.reserve > 0.0f) continue;
                    // A negative net poaching counts as zero; otherwise a well-guarded cell would
                    // hide the losses of its neighbours. A cell with 0.5 leopards and a net
                    // poaching of 0.2 adds 0.1.
                    score += c.leopard.value * std::max(0.0f, c.netPoaching);
                }
            if (score > bestScore) {
                bestScore = score;
                // Both corners are inclusive: a block of 3 at x = 10 spans 10 to 12.
                best = CellRect{x, y, x + n - 1, y + n - 1};
            }
        }
    return bestScore > 0.0f;
}

struct Picks {
    std::vector<const char*> keys;
};

void pickKeys(void* context) {
    // Keys without an object are passed over, and the deal goes on with the rest.
    for (const char* key : static_cast<Picks*>(context)->keys)
        if (MapObject* o = byKey(key)) o->setFlags(kObjPicked);
}

struct TeamArea {
    MapObject* team;
    CellRect rect;
};

// The team must not be null; callers check it before they pass the area.
void pickTeamAndMark(void* context) {
    auto* t = static_cast<TeamArea*>(context);
    t->team->setFlags(kObjPicked);
    markRect(t->rect);
}

// Farmland and lowland cells that allow a deal, whatever lives there: how money is wasted.
void markAllowed(void* context) {
    const auto* n = static_cast<int32_t*>(context);
    // The deal comes from the selection, so this works only as a set-up function of take(), after
    // select().
    const DealType* t = dealTypeById(DealSelection::get().dealId);
    MapGrid& grid = MapGrid::get();
    int32_t marked = 0;
    // The count is an upper limit: the first matching cells in list order are taken, and fewer are
    // marked when the list runs out. Cells with 0.01 leopards or more are left out.
    for (MapCell* c = grid.firstCell(); c && marked < *n; c = c->next)
        if ((c->flags & t->allowBit) && !(c->flags & t->cellBit) && c->leopard.value < 0.01f) {
            c->flags |= kCellSelected;
            ++marked;
        }
}

MapObject* idleTeam(int32_t type) {
    for (const auto& o : MapObjectList::get().objects())
        if (o->type == type && !o->working()) return o.get();
    return nullptr;
}

// Worn equipment of the working teams is bought new where the anti-poaching account (with the
// common account's help) can pay, as the office's solver does.
void renewEquipment() {
    FinanceModel& finance = FinanceModel::get();
    const int32_t today = GameClock::get().totalDays();
    for (const auto& o : MapObjectList::get().objects()) {
        if (o->type != kObjPoaTeam || !o->working()) continue;
        // The cast is valid only because the type was checked above.
        auto& team = static_cast<AntiPoachingTeam&>(*o);
        if (!team.equipment.anyWorn(today)) continue;
        const int32_t cost = team.equipment.wornReplacementCost(today);
        const int64_t poa = finance.value(kAccountPoa), common = finance.value(kAccountCommon);
        // Balances are read again for each team, since the renewal before may have used them up.
        // With a cost of 5000, the two accounts together need at least 25000.
        if (poa + common < int64_t(cost) + 20000) continue; // keeps a reserve for the running costs
        // The anti-poaching account pays first and the common one the rest: with 3000 there and a
        // cost of 5000, the common account gives 2000.
        const int64_t fromPoa = std::min<int64_t>(poa, cost);
        finance.subtract(kAccountPoa, fromPoa);
        finance.subtract(kAccountCommon, cost - fromPoa);
        team.equipment.renewWorn(today);
        team.changed = 1;
    }
}

struct Programme {
    int32_t members;
};

void setTarget(void* context) { DealSelection::get().param3 = static_cast<Programme*>(context)->members; }

struct Application {
    int32_t fund, amount, purpose;
};

// param3 is left alone here; it holds the member target of the membership programmes.
void setApplication(void* context) {
    const auto* a = static_cast<Application*>(context);
    DealSelection& s = DealSelection::get();
    s.param1 = a->fund;
    s.param2 = a->amount;
    s.param4 = a->purpose;
}

// The idle donor whose grant is worth most on average for the purpose: its chance times the
// amount, at the smallest or the largest regular amount.
bool bestApplication(int32_t purpose, Application& best) {
    float bestWorth = 0.0f;
    for (int32_t i = 0; i < kFundCount; ++i) {
        FundRecord& f = *fundRecord(i);
        // A donor with factor zero for the purpose is passed over, as is one that isn't idle.
        if (f.state != kFundIdle || f.factor(purpose) == 0.0f) continue;
        const int32_t keep = f.purpose;
        // The chance function gets only the donor's index and the amount, so the purpose is put
        // into the record for the calls and restored afterwards. Without the restore, merely
        // comparing donors would change their records.
        f.purpose = purpose;
        for (int32_t amount : {f.aMin, f.aMax}) {
            // A chance of 0.5 for 10000 is worth 5000 and beats 0.1 for 40000, worth 4000. On a
            // tie the lower index, then the smaller amount, stays.
            const float worth = fundSuccessChance(i, amount) * float(amount);
            if (worth > bestWorth) {
                bestWorth = worth;
                best = Application{i, amount, purpose};
            }
        }
        f.purpose = keep;
    }
    return bestWorth > 0.0f;
}

} // namespace

// Names must match exactly, in lower case. An unknown name returns false and leaves plan as it
// was.
bool parseDealPlan(const std::string& name, DealPlan& plan) {
    if (name == "none") plan = DealPlan::None;
    else if (name == "medium") plan = DealPlan::Medium;
    else if (name == "waste") plan = DealPlan::Waste;
    else if (name == "good") plan = DealPlan::Good;
    else return false;
    return true;
}

const char* dealPlanName(DealPlan plan) {
    switch (plan) {
    case DealPlan::Medium: return "medium";
    case DealPlan::Waste: return "waste";
    case DealPlan::Good: return "good";
    default: return "none";
    }
}

bool DealScript::take(int32_t id, void (*setUp)(void*), void* context) {
    DealSelection& selection = DealSelection::get();
    FinanceModel& finance = FinanceModel::get();
    // The selection must hold the deal before the set-up runs, as markAllowed() reads it from
    // there, and the marks must be in place before the costs are computed.
    selection.select(id);
    if (setUp) setUp(context);
    computeDealCosts(id);
    const DealType* t = dealTypeById(id);
    PaymentRequest r;
    r.account = t ? t->account : 0;
    r.payFromCommon = r.account == kAccountCommon;
    // A deal with nothing to pay, now, yearly or as a sale, is refused and counted as such.
    const bool something = finance.value(kPendingOnce) || finance.value(kPendingYear) || finance.value(kPendingSale);
    const bool ok = canAcceptDeal(id) && something && finance.check(r);
    if (ok) {
        finance.pay(r);
        startDeal(id);
        ++accepted_;
    } else {
        ++refused_;
    }
    // Runs after a refusal too, so that one attempt's selection isn't carried into the next.
    selection.clear();
    return ok;
}

void DealScript::day() {
    // The player answers every question about missing money with yes.
    for (const auto& o : MapObjectList::get().objects())
        if (o->questionPending) o->answer = 1;
    if (plan_ == DealPlan::Good) answerEvents();
    const int32_t year = GameClock::get().year();
    // lastYear_ starts at -1, so the first call already runs the steps of year 0 rather than
    // waiting for a new year.
    if (year != lastYear_) {
        lastYear_ = year;
        yearly(year);
    }
}

void DealScript::yearly(int32_t year) {
    switch (plan_) {
    case DealPlan::Medium: medium(year); break;
    case DealPlan::Waste: waste(year); break;
    case DealPlan::Good: good(year); break;
    default: break;
    }
}

void DealScript::medium(int32_t year) {
    if (year == 0) {
        Picks reserves{{"r_gorny", "r_borisov"}};
        take(kDealIdRsv, pickKeys, &reserves);
    }
    if (year == 3) {
        Picks reserves{{"r_kedrpad"}};
        take(kDealIdRsv, pickKeys, &reserves);
    }
    if (year == 6) {
        Picks reserves{{"r_lesnoy"}};
        take(kDealIdRsv, pickKeys, &reserves);
    }
    if (year == 1) {
        Picks villages{{"v_gorna", "v_filip"}};
        // The options are set before take(), so they have to survive its select(). They are shared
        // state and are put back below, or later education deals would inherit the narrower
        // choice.
        DealSelection::get().options = 0x0b00000; // lectures, school classes and hunters' seminars
        take(kDealIdEdu, pickKeys, &villages);
        DealSelection::get().options = kAllVillageOptions;
    }
    // A team more in the first years, on the block that loses most leopards to poachers.
    const int32_t teams = year == 0 ? 2 : (year == 2 || year == 5) ? 1 : 0;
    // Team and block are looked up anew in each pass, because the deal just started may have
    // changed both. Without an idle team or a block with losses, further passes would find nothing
    // either, hence the break.
    for (int32_t i = 0; i < teams; ++i) {
        MapObject* team = idleTeam(kObjPoaTeam);
        TeamArea area{team, {}};
        if (!team || !bestBlock(3, kCellPoa, area.rect)) break;
        take(kDealIdPoa, pickTeamAndMark, &area);
    }
    // Comes after the new deals, which therefore have first call on the money.
    renewEquipment();
}

void DealScript::waste(int32_t year) {
    if (year == 0) {
        int32_t cells = 40;
        take(kDealIdFodSoy, markAllowed, &cells);
        // The same variable serves both deals; take() runs the set-up before it returns, so
        // changing it between calls is fine.
        cells = 30;
        take(kDealIdFodRoe, markAllowed, &cells);
        take(kDealIdFirTea, nullptr, nullptr);
        take(kDealIdGen, nullptr, nullptr);
        Picks eco{{"v_ovchn"}};
        take(kDealIdEco, pickKeys, &eco);
        Picks villages{{"v_ovchn", "v_anane", "v_nezhn", "v_veniv", "v_kroun"}};
        take(kDealIdEdu, pickKeys, &villages);
    }
    if (year == 1) {
        int32_t cells = 40;
        take(kDealIdFirBrk, markAllowed, &cells);
        take(kDealIdFodSol, markAllowed, &cells);
    }
    // A raid every year on the best-known poaching spot, and a team where there are no leopards.
    MapObject* raid = idleTeam(kObjRaidTeam);
    CellRect one;
    if (raid && bestBlock(1, kCellRei, one)) {
        TeamArea area{raid, one};
        take(kDealIdRei, pickTeamAndMark, &area);
    }
    if (year == 2) {
        MapObject* team = idleTeam(kObjPoaTeam);
        // A fixed block of 4 by 4 cells, not one found by bestBlock().
        TeamArea area{team, CellRect{30, 20, 33, 23}};
        if (team) take(kDealIdPoa, pickTeamAndMark, &area);
    }
}

void DealScript::answerEvents() {
    // The player says yes to every call of the scenario while it waits for its answer.
    EventScheduler& events = EventScheduler::get();
    if (events.winState == kEventAsked) events.winAnswer = 1;
    if (events.defState == kEventAsked) events.defAnswer = 1;
    if (events.firState == kEventAsked) events.firAnswer = 1;
    // Two separate states of this event wait for an answer, unlike the others with their single
    // asked state.
    if (events.epzState == 1 || events.epzState == 3) events.epzAnswer = 1;
    if (events.photoState == kEventAsked) events.photoAnswer = 1;
    if (events.boatState == kEventAsked) events.boatAnswer = 1;
    for (int i = 0; i < 3; ++i)
        if (events.talkState[i] == kEventAsked) events.talkAnswer[i] = 1;
}

void DealScript::good(int32_t year) {
    medium(year);
    FinanceModel* finance = &FinanceModel::get();
    // Members first: their dues pay the office, and they carry the emergency appeals.
    if (!isProgrammeRunning(kDealIdMemPrv)) {
        Programme p{year < 12 ? 450 : 300};
        take(kDealIdMemPrv, setTarget, &p);
    }
    if (!isProgrammeRunning(kDealIdMemCrp)) {
        Programme p{12};
        take(kDealIdMemCrp, setTarget, &p);
    }
    // One application a year for each purpose account, the emptiest first.
    std::vector<int32_t> purposes;
    for (int32_t a = kFirstPurpose; a <= kLastPurpose; ++a) purposes.push_back(a);
    // Purpose numbers double as account numbers here. The order is fixed before the first
    // application, and the stable sort keeps equal balances in account order, so the result is
    // repeatable.
    std::stable_sort(purposes.begin(), purposes.end(),
                     [finance](int32_t a, int32_t b) { return finance->value(a) < finance->value(b); });
    for (int32_t purpose : purposes) {
        Application app{};
        // Donors are compared afresh for each purpose, so one that is no longer idle after an
        // earlier application drops out.
        if (bestApplication(purpose, app)) take(kDealIdFnd, setApplication, &app);
    }
    if (year == 1) take(kDealIdFirTea, nullptr, nullptr);
    if (year >= 5 && year <= 7) take(kDealIdGen, nullptr, nullptr);
}
