/*
 * Runs the fund's eight advisers, who according to their work mode ask to be hired, carry out
 * advice themselves, or propose it to the player. readTable keeps salary, mode and schedules for
 * three levels, load hands one level to the advisers, and tick calls the current work state of
 * each once per new day. Most of the work ends in runAdvice, which plays a deal through the same
 * selection, cost and payment steps the player uses, on the shared DealSelection, map marks and
 * pending costs. SelectionGuard therefore saves the player's own selection first and puts it back
 * afterwards.
 */
#include "world/office.h"

#include <algorithm>

#include "app/profile_file.h"
#include "sys/time.h"
#include "world/anti_poaching_team.h"
#include "world/deal_operations.h"
#include "world/deal_selection.h"
#include "world/deal_types.h"
#include "world/finance_model.h"
#include "world/funds.h"
#include "world/game_clock.h"
#include "world/map_grid.h"
#include "world/map_object_kinds.h"
#include "world/map_object_list.h"
#include "world/membership.h"
#include "world/message_queue.h"
#include "world/rule_tables.h"
#include "world/save_slot.h"
#include "world/village.h"

namespace {

// The position in this table is the number that setups store, and it fixes the order in which an
// adviser's due advice is tried. The five fund rows share one deal id and differ in the fund type.
// A last value of 0 means that no message tells of the start.
const AdviceCode kAdviceTable[kAdviceCodes] = {
    {"prk_grt", "adv_prk_grt", kDealIdPrkGrt, 0, 63}, {"poa", "adv_poa", kDealIdPoa, 0, 62},
    {"prk_rst", "adv_prk_rst", kDealIdPrkRst, 0, 64}, {"edu", "adv_edu", kDealIdEdu, 0, 65},
    {"fod_sol", "adv_fod_sol", kDealIdFodSol, 0, 66}, {"fod_roe", "adv_fod_roe", kDealIdFodRoe, 0, 67},
    {"fod_soy", "adv_fod_soy", kDealIdFodSoy, 0, 68}, {"fir_brk", "adv_fir_brk", kDealIdFirBrk, 0, 69},
    {"fir_tea", "adv_fir_tea", kDealIdFirTea, 0, 70}, {"gen", "adv_gen", kDealIdGen, 0, 71},
    {"rsv", "adv_rsv", kDealIdRsv, 0, 72},             {"rei", "adv_rei", kDealIdRei, 0, 73},
    {"mem_prv", "adv_mem_prv", kDealIdMemPrv, 0, 0},   {"mem_crp", "adv_mem_crp", kDealIdMemCrp, 0, 0},
    {"eco", "adv_eco", kDealIdEco, 0, 0},              {"fnd_fam", "adv_fnd_fam", kDealIdFnd, kFundFamily, 0},
    {"fnd_crp", "adv_fnd_crp", kDealIdFnd, kFundCorporate, 0}, {"fnd_prv", "adv_fnd_prv", kDealIdFnd, kFundPrivate, 0},
    {"fnd_gov", "adv_fnd_gov", kDealIdFnd, kFundGovernment, 0}, {"fnd_agn", "adv_fnd_agn", kDealIdFnd, kFundAgency, 0},
};

struct AdviserRow {
    const char* key;
    int32_t face;
    int32_t hireMessage;
    const char* descriptionKey;
    const char* greetingKey;
    const char* adviceKey;
};
// The row index is the adviser's slot, and slots 0 to 3 and 4 to 7 form two groups: each has its
// own office scene and its own order of spokesmen in firstHired.
const AdviserRow kAdviserRows[kAdvisers] = {
    {"poachr", 6, 17, "desc_poachr", "greet_poachr", "advice_poachr"},
    {"leoprd", 7, 18, "desc_leoprd", "greet_leoprd", "advice_leoprd"},
    {"fodder", 5, 19, "desc_fodder", "greet_fodder", "advice_fodder"},
    {"forest", 4, 20, "desc_forest", "greet_forest", "advice_forest"},
    {"membrs", 2, 21, "desc_membrs", "greet_membrs", "advice_membrs"},
    {"corpor", 1, 22, "desc_corpor", "greet_corpor", "advice_corpor"},
    {"ecotur", 0, 23, "desc_ecotur", "greet_ecotur", "advice_ecotur"},
    {"goverm", 3, 24, "desc_goverm", "greet_goverm", "advice_goverm"},
};

// The two scene messages have rows of the scene kind, so posting one makes the queue start a scene
// instead of a dialog.
enum : int32_t { kMsgHaveAdvice = 61, kMsgOfficeScene1 = 45, kMsgOfficeScene2 = 46 };

int32_t today() {
    const GameClock* clock = GameClock::instance();
    return clock ? clock->totalDays() : 0;
}

int32_t modeOfLetter(char c) {
    switch (c) {
    case 'S':
    case 's': return kSolver;
    case 'A':
    case 'a': return kAdviserMode;
    case 'I':
    case 'i': return kInformer;
    default: return kNotHired;
    }
}

// Returns the first match in list order. The list keeps ownership, so the pointer is for use at
// once.
template <class F>
MapObject* firstObject(F test) {
    MapObjectList* list = mapObjects();
    if (!list) return nullptr;
    for (const auto& o : list->objects())
        if (test(*o)) return o.get();
    return nullptr;
}

bool anyObject(int32_t type, uint32_t bits) {
    return firstObject([=](const MapObject& o) { return o.type == type && o.has(bits); }) != nullptr;
}

// The player's selection as it stands: the deal, its options and parameters, the cell marks, the
// pick marks and the pending costs. An adviser's automatic selection puts all of it back.
class SelectionGuard {
public:
    // Marks and picks are saved by position, without any cell or object identity, so they fit only
    // while the lists keep their order during the guard's life.
    SelectionGuard() {
        const DealSelection& s = DealSelection::get();
        mapTarget_ = s.mapTarget;
        dealId_ = s.dealId;
        options_ = s.options;
        creating_ = s.creating;
        params_ = {s.param1, s.param2, s.param3, s.param4};
        if (const MapGrid* grid = MapGrid::instance()) {
            marks_.reserve(size_t(kGridCells));
            for (const MapCell* c = grid->firstCell(); c; c = c->next) marks_.push_back((c->flags & kCellSelected) != 0);
        }
        if (MapObjectList* list = mapObjects())
            for (const auto& o : list->objects()) picks_.push_back(o->has(kObjPicked));
        const FinanceModel& finance = FinanceModel::get();
        pending_ = {finance.value(kPendingYear), finance.value(kPendingOnce), finance.value(kPendingSale)};
    }
    ~SelectionGuard() {
        DealSelection& s = DealSelection::get();
        s.mapTarget = mapTarget_;
        s.dealId = dealId_;
        s.options = options_;
        s.creating = creating_;
        s.param1 = params_[0];
        s.param2 = params_[1];
        s.param3 = params_[2];
        s.param4 = params_[3];
        s.changed();
        if (MapGrid* grid = MapGrid::instance()) {
            size_t i = 0;
            for (MapCell* c = grid->firstCell(); c && i < marks_.size(); c = c->next, ++i)
                c->flags = marks_[i] ? c->flags | kCellSelected : c->flags & ~uint32_t(kCellSelected);
        }
        if (MapObjectList* list = mapObjects()) {
            size_t i = 0;
            for (const auto& o : list->objects()) {
                // Objects added at the end since the guard was made have no saved pick and are
                // left as they are.
                if (i >= picks_.size()) break;
                if (picks_[i++]) o->setFlags(kObjPicked);
                else o->clearFlags(kObjPicked);
            }
        }
        FinanceModel& finance = FinanceModel::get();
        if (pending_[0] || pending_[1] || pending_[2]) {
            // add works on top of the present value, so the costs of the adviser's trial must go
            // before the saved ones come back.
            finance.clearPending();
            finance.add(kPendingYear, pending_[0]);
            finance.add(kPendingOnce, pending_[1]);
            finance.add(kPendingSale, pending_[2]);
        }
    }

private:
    bool mapTarget_ = false;
    int32_t dealId_ = -1;
    uint32_t options_ = 0;
    bool creating_ = false;
    std::array<int32_t, 4> params_{};
    std::vector<bool> marks_;
    std::vector<bool> picks_;
    std::array<int32_t, 3> pending_{};
};

// The worth of a cell for a deal's best block.
float blockScore(int32_t deal, const MapCell& c) {
    // Anti-poaching work looks for poaching and leopards together, the fire break counts leopards
    // only within the two fire zones, and other deals count leopards, roe and deer.
    switch (deal) {
    case kDealIdPoa: return c.netPoaching + c.leopard.value;
    case kDealIdFirBrk: return (c.flags & (kCellFireZone1 | kCellFireZone2)) ? c.leopard.value : 0.0f;
    default: return c.leopard.value + c.roe.value + c.deer.value;
    }
}

// The raid's one cell: where poaching and leopards meet most, among the cells that allow a raid.
bool markBestRaidCell() {
    MapGrid* grid = MapGrid::instance();
    const DealType* t = dealTypeById(kDealIdRei);
    if (!grid || !t) return false;
    // Starting from 0 with a strict comparison means that a cell worth nothing is never chosen,
    // and that of equal cells the first in row order wins.
    float best = 0.0f;
    int32_t bx = -1, by = -1;
    for (int32_t y = 0; y < kGridSize; ++y)
        for (int32_t x = 0; x < kGridSize; ++x) {
            const MapCell& c = grid->cell(x, y);
            // Leaves out cells that do not allow the deal and cells that already carry its bit.
            if (!(c.flags & t->allowBit) || (c.flags & t->cellBit)) continue;
            const float v = c.netPoaching + c.leopard.value;
            if (v > best) {
                best = v;
                bx = x;
                by = y;
            }
        }
    if (bx < 0) return false;
    markMatching(CellRect{bx, by, bx, by}, t->allowBit, t->cellBit);
    return true;
}

// The programme target an adviser proposes: half of what the dialog would accept, in whole
// members a step.
int32_t proposedTarget(int32_t deal) {
    const MembershipRecord* r = membershipRecord(deal);
    if (!r) return 0;
    // A limit of 250 gives 125 and then 120, ten members in each of the twelve steps. A limit
    // under 24 gives 0, which setUpTarget takes as no advice.
    return (r->yearLimit / 2) / 12 * 12;
}

// Picks or marks the advice's target in the selection; false when there is none.
bool setUpTarget(const AdviceCode& code) {
    // Works on the selection that runAdvice has just opened. Deals with a certain object pick it
    // and area deals mark cells, while some only ask whether a fitting object exists. A pick made
    // before a later test fails may stay set, since the guard in runAdvice takes it back.
    DealSelection& s = DealSelection::get();
    auto pick = [](MapObject* o) {
        if (o) o->setFlags(kObjPicked);
        return o != nullptr;
    };
    switch (code.dealId) {
    case kDealIdPoa:
        return pick(firstObject([](const MapObject& o) { return o.type == kObjPoaTeam && !o.working(); })) &&
               markBestBlock(kDealIdPoa);
    case kDealIdEdu:
        return pick(firstObject([](const MapObject& o) { return o.type == kObjVillage && !o.has(0x31f00000u); }));
    case kDealIdPrkRst:
        return firstObject([](const MapObject& o) {
                   return o.type == kObjVillage && o.has(kVilDeerPark) && !o.has(kVilParkRules);
               }) != nullptr;
    case kDealIdPrkGrt:
        return pick(firstObject([](const MapObject& o) {
            return o.type == kObjVillage && o.has(kVilDeerPark) && !o.has(kVilParkRules | kVilParkGrant);
        }));
    case kDealIdFodSoy:
    case kDealIdFodSol:
    case kDealIdFodRoe:
    case kDealIdFirBrk: {
        const DealType* t = dealTypeById(code.dealId);
        return t && findObject(t->objectType) && markBestBlock(code.dealId);
    }
    case kDealIdFirTea: return firstObject([](const MapObject& o) { return o.type == kObjFireBase && !o.working(); });
    case kDealIdGen: return firstObject([](const MapObject& o) { return o.type == kObjGenetic && !o.working(); });
    case kDealIdRei:
        // One working raid team is enough to rule out another raid, even if a second team is idle.
        if (anyObject(kObjRaidTeam, kObjWorking)) return false;
        return pick(firstObject([](const MapObject& o) { return o.type == kObjRaidTeam && !o.working(); })) &&
               markBestRaidCell();
    case kDealIdRsv: return pick(firstObject([](const MapObject& o) { return o.type == kObjReserve && !o.working(); }));
    case kDealIdEco:
        // Likewise, one village with ecotourism rules out advice for a second.
        if (anyObject(kObjVillage, kVilEcotourism)) return false;
        return pick(firstObject([](const MapObject& o) { return o.type == kObjVillage && !o.has(0x30000000u); }));
    case kDealIdMemPrv:
    case kDealIdMemCrp:
        // A programme in progress is left alone, so its target is not replaced halfway.
        if (isProgrammeRunning(code.dealId)) return false;
        s.param3 = proposedTarget(code.dealId);
        return s.param3 > 0;
    case kDealIdFnd: {
        // For the purpose account that holds least, the first fund of the kind that gives for it.
        const FinanceModel& finance = FinanceModel::get();
        // With balances of 500, 200 and 200 the second account is taken: a tie keeps the earlier
        // one. If no fund of this type gives for that account, there is no advice, and the next
        // poorest is not tried.
        int32_t purpose = kFirstPurpose;
        for (int32_t a = kFirstPurpose + 1; a <= kLastPurpose; ++a)
            if (finance.value(a) < finance.value(purpose)) purpose = a;
        const int32_t fund = findFund(code.fundType, purpose);
        const FundRecord* f = fundRecord(fund);
        if (!f) return false;
        s.param1 = fund;
        // Asks for the middle of the fund's range, so 10000 to 30000 gives 20000. The sum is made
        // in 64 bits because two large limits could overflow 32.
        s.param2 = int32_t((int64_t(f->aMin) + f->aMax) / 2);
        s.param4 = purpose;
        return true;
    }
    default: return false;
    }
}

// Worn equipment of the working teams is bought new where the anti-poaching account, with the
// common account's help, can pay.
void reequipTeams() {
    MapObjectList* list = mapObjects();
    if (!list) return;
    FinanceModel& finance = FinanceModel::get();
    const int32_t day = today();
    for (const auto& o : list->objects()) {
        if (o->type != kObjPoaTeam || !o->working()) continue;
        auto& team = static_cast<AntiPoachingTeam&>(*o);
        if (!team.equipment.anyWorn(day)) continue;
        // The payment check works on the pending costs, so each team starts from empty ones and
        // pays for its own equipment alone. This overwrites the player's pending costs, which is
        // why the caller holds a SelectionGuard.
        finance.clearPending();
        finance.add(kPendingOnce, team.equipment.wornReplacementCost(day));
        PaymentRequest r;
        r.account = kAccountPoa;
        if (finance.check(r)) {
            // Payment comes before the renewal, with the same day for the price and the new
            // equipment. A team that cannot be paid for keeps its worn equipment, and the loop
            // goes on to the next.
            finance.pay(r);
            team.equipment.renewWorn(day);
            team.changed = 1;
        }
        finance.clearPending();
    }
}

// ---- The four work states

class NotHiredState : public WorkState {
public:
    explicit NotHiredState(Adviser& a) : WorkState(a, kNotHired) {}
    void serialize(SaveSlot& slot) override {
        WorkState::serialize(slot);
        // The value passes through a local, so a failed slot leaves the member untouched.
        int32_t inv = invitationDay;
        slot.io(inv);
        if (slot.storing() && !slot.failed()) invitationDay = inv;
    }
    void daily() override {
        const int32_t day = today();
        // With a wait of 60 days, an adviser who became unhired on day 100 sends the invitation on
        // day 161.
        if (day - invitationDay > adviser.office().invitationWait()) {
            const int32_t hired = adviser.office().firstHired(adviser.slot);
            if (hired != -1) {
                // The invitation is spoken by a hired colleague from the same group, since the
                // message row names no slot. With no such colleague the day is not moved on, so
                // the attempt is repeated daily until there is one.
                if (MessageEntry* e = MessageQueue::get().post(adviser.hireMessage)) e->group = hired;
                invitationDay = day;
            }
        }
        monthlySalary();
    }
    void enter() override { invitationDay = today(); }

    int32_t invitationDay = 0;
};

class SolverState : public WorkState {
public:
    explicit SolverState(Adviser& a) : WorkState(a, kSolver) {}
    std::string problemText() override { return worldText("problem_solver"); }
    void daily() override {
        const GameClock* clock = GameClock::instance();
        auto& items = adviser.items();
        for (size_t i = 0; clock && i < items.size(); ++i) {
            // Each item is due on one day a year at most. Advice that fails on that day is not
            // tried again until its next scheduled year.
            if (!items[i].schedule.dueOn(clock->date())) continue;
            if (items[i].code->dealId == kDealIdPoa) {
                // Equipment is renewed before the deal itself is tried, so the deal sees the
                // accounts after that expense. The guard ends with this block, before runAdvice
                // makes its own.
                SelectionGuard guard;
                reequipTeams();
            }
            // At most one piece of advice is carried out a day. If one cannot be, the next item
            // due today gets its chance.
            if (adviser.runAdvice(int32_t(i), true)) break;
        }
        monthlySalary();
    }
};

class AdviserState : public WorkState {
public:
    explicit AdviserState(Adviser& a) : WorkState(a, kAdviserMode) {}
    std::string problemText() override {
        const GameClock* clock = GameClock::instance();
        bool due = false;
        auto& items = adviser.items();
        for (size_t i = 0; i < items.size(); ++i) {
            // Tries every item without starting it and stores the result, which adviceCheck later
            // reads; this text must therefore be asked for before the checks mean anything.
            items[i].possible = adviser.runAdvice(int32_t(i), false);
            due = due || (items[i].possible && clock && items[i].schedule.dueOn(clock->date()));
        }
        return worldText(due ? kAdviserRows[adviser.slot].adviceKey : "problem_none");
    }
    void adviceAction(int32_t index) override { adviser.runAdvice(index, true); }
    void daily() override {
        if (pending) {
            // The question of yesterday: a yes sends the player to the office.
            pending = false;
            // answer was written by the dialog's OK or Cancel through the reply pointer, and is
            // still 0 if the question was never shown.
            if (answer) MessageQueue::get().post(adviser.slot < 4 ? kMsgOfficeScene1 : kMsgOfficeScene2);
        } else if (const GameClock* clock = GameClock::instance()) {
            auto& items = adviser.items();
            for (size_t i = 0; i < items.size(); ++i) {
                // The date is tested first, so the full trial of a deal is made only for items due
                // today.
                if (!items[i].schedule.dueOn(clock->date()) || !adviser.runAdvice(int32_t(i), false)) continue;
                if (MessageEntry* e = MessageQueue::get().post(kMsgHaveAdvice, "<advice>", items[i].text)) {
                    // The message row has no slot of its own: without this group the queue would
                    // drop the question.
                    e->group = adviser.slot;
                    e->reply = &answer;
                }
                answer = 0;
                // No new advice is looked for until the next daily call has dealt with this
                // answer, and the break keeps it to one question a day.
                pending = true;
                break;
            }
        }
        monthlySalary();
    }
    // After a change of work mode, a late yes no longer leads to the office.
    void leave() override { pending = false; }

    bool pending = false;
    // The queue and the open dialog hold this field's address, so the state must outlive the
    // question. The adviser creates its states once and only switches between them.
    int32_t answer = 0;
};

class InformerState : public WorkState {
public:
    explicit InformerState(Adviser& a) : WorkState(a, kInformer) {}
    std::string problemText() override { return worldText("problem_informer"); }
};

} // namespace

const AdviceCode& adviceCode(int32_t i) { return kAdviceTable[std::clamp(i, 0, kAdviceCodes - 1)]; }

// ---- AdviceSchedule

void AdviceSchedule::build(const std::string& text) {
    // One character stands for each year: "3-a" means the third month (2) in year 0, nothing in
    // year 1 and the tenth month (9) in year 2. Years past the end of the text have no advice.
    for (int32_t y = 0; y < kAdviceYears; ++y) {
        const char c = y < int32_t(text.size()) ? text[size_t(y)] : '\0';
        month[size_t(y)] = int8_t(c >= '1' && c <= '9' ? c - '1' : c >= 'a' && c <= 'c' ? 9 + (c - 'a') : -1);
        // Days run from 0 to 27, so the drawn day exists in a month of any length. The schedule is
        // drawn anew each time it is built.
        day[size_t(y)] = int8_t(sys::rand() % 28);
    }
}

bool AdviceSchedule::dueOn(const GameDate& date) const {
    // The schedule has thirty years; the clock's year 30 (the game's end) has no entry.
    if (date.year < 0 || date.year >= kAdviceYears) return false;
    const size_t y = size_t(date.year);
    return month[y] >= 0 && date.month == month[y] && date.day == day[y];
}

// ---- WorkState

void WorkState::serialize(SaveSlot& slot) {
    int32_t d = day;
    slot.io(d);
    if (slot.storing() && !slot.failed()) day = d;
}

bool WorkState::adviceCheck(int32_t index) {
    const AdviceItem* item = adviser.adviceItem(index);
    // Reads the result of the last trial and makes none itself, so it may lag behind the accounts
    // and the map.
    return item && item->possible;
}

void WorkState::monthlySalary() {
    const int32_t now = today();
    // Strictly more than 30 days must pass: counted from day 0, the first salary falls on day 31.
    if (now - day <= 30) return;
    // Only a hired adviser is paid: one who does not work for the fund costs it nothing, as the
    // office's yearly salaries say.
    if (mode != kNotHired) {
        FinanceModel& finance = FinanceModel::get();
        // The account must hold more than the salary, not just as much. A salary that cannot be
        // paid is forgone, since the day below moves on all the same.
        if (finance.value(kAccountCommon) > adviser.salary()) finance.subtract(kAccountCommon, adviser.salary());
    }
    day = now;
}

// ---- Adviser

Adviser::Adviser(Office& office, int32_t slot)
    : slot(slot), key(kAdviserRows[slot].key), face(kAdviserRows[slot].face), hireMessage(kAdviserRows[slot].hireMessage),
      office_(office) {
    // The position must equal the work mode number, because setWorkMode uses the mode as the
    // index.
    states_[0] = std::make_unique<NotHiredState>(*this);
    states_[1] = std::make_unique<SolverState>(*this);
    states_[2] = std::make_unique<AdviserState>(*this);
    states_[3] = std::make_unique<InformerState>(*this);
    // setWorkMode calls leave on the current state, so this pointer must be set before the first
    // change of mode.
    state_ = states_[0].get();
}

Adviser::~Adviser() = default;

void Adviser::setWorkMode(int32_t mode) {
    mode = std::clamp(mode, 0, 3);
    // The old state leaves before the new one enters. Setting the present mode again also runs
    // both, which for an adviser not hired restarts the invitation wait.
    state_->leave();
    state_ = states_[size_t(mode)].get();
    state_->enter();
}

const AdviceItem* Adviser::adviceItem(int32_t index) const {
    return index >= 0 && index < int32_t(items_.size()) ? &items_[size_t(index)] : nullptr;
}

void Adviser::setup(const Setup& s) {
    // The days of a previous game would hold back the salary and the invitations.
    for (auto& st : states_) st->day = 0;
    setWorkMode(s.mode);
    salary_ = s.salary;
    description_ = worldText(kAdviserRows[slot].descriptionKey);
    greeting_ = worldText(kAdviserRows[slot].greetingKey);
    items_.clear();
    for (const auto& [code, text] : s.schedules) {
        AdviceItem item;
        // Points into the fixed advice table, so the item does not own its code.
        item.code = &adviceCode(code);
        item.text = worldText(item.code->textKey);
        item.schedule.build(text);
        items_.push_back(std::move(item));
    }
}

void Adviser::serialize(SaveSlot& slot) {
    int32_t mode = workMode();
    slot.io(mode);
    if (slot.loading() && (mode < 0 || mode > 3)) slot.fail();
    // All four states are written, whatever the mode, so the size and order of the data do not
    // depend on it.
    for (auto& st : states_) st->serialize(slot);
    if (!slot.storing() || slot.failed()) return;
    // The mode's enter would restart the invitation wait: the loaded day stays.
    auto& notHired = static_cast<NotHiredState&>(*states_[0]);
    const int32_t invitation = notHired.invitationDay;
    setWorkMode(mode);
    notHired.invitationDay = invitation;
}

// Tries one piece of advice and, with execute set, also pays for it and starts the deal. True
// means that the deal has a target, is acceptable and can be paid for; without execute it is a
// rehearsal whose traces the guard removes.
bool Adviser::runAdvice(int32_t index, bool execute) {
    const AdviceItem* item = adviceItem(index);
    const DealType* type = item ? dealTypeById(item->code->dealId) : nullptr;
    if (!type) return false;
    const int32_t deal = item->code->dealId;
    bool ok = false;
    {
        SelectionGuard guard;
        DealSelection& selection = DealSelection::get();
        // The deal is selected first, because setUpTarget writes its parameters and picks into
        // this selection and the costs are worked out from them.
        selection.select(deal);
        selection.options = kAllVillageOptions;
        if (setUpTarget(*item->code)) {
            computeDealCosts(deal);
            FinanceModel& finance = FinanceModel::get();
            PaymentRequest r;
            r.account = type->account;
            r.payFromCommon = r.account == kAccountCommon;
            // A deal that leaves all three pending costs at zero is turned down.
            const bool costs = finance.value(kPendingOnce) || finance.value(kPendingYear) || finance.value(kPendingSale);
            ok = canAcceptDeal(deal) && costs && finance.check(r);
            if (ok && execute) {
                // Pays while the pending costs still stand, before the deal starts and the
                // selection is cleared.
                finance.pay(r);
                startDeal(deal);
            }
        }
        // Runs for every outcome and before the guard's destructor, which then puts the player's
        // selection back over the empty one.
        selection.clear();
    }
    // Posted after the guard has gone. The start messages have no slot in their rows, so the
    // adviser's own is set as the speaker.
    if (ok && execute && messagesEnabled() && item->code->startedMessage)
        if (MessageEntry* e = MessageQueue::get().post(item->code->startedMessage)) e->group = slot;
    return ok;
}

// ---- Office

Office::Office() {
    for (int32_t i = 0; i < kAdvisers; ++i) advisers_[size_t(i)] = std::make_unique<Adviser>(*this, i);
}

Office::~Office() = default;

void Office::readTable() { readTable(openRuleTable("office.cod")); }

void Office::readTable(const ProfileFile& table) {
    // Decoding is switched on in a copy, since the caller's table is const.
    ProfileFile f = table;
    f.setDecoding(true);
    // The table gives months: 2 becomes a wait of 60 days, and the clamp keeps the result within
    // 30000.
    invHire_ = int32_t(std::clamp<long>(f.readInt("misc", "inv_hire"), 0, 1000)) * 30;
    for (int32_t slot = 0; slot < kAdvisers; ++slot) {
        const char* section = kAdviserRows[slot].key;
        const ProfileFile::IntTriple salary = f.readIntTriple(section, "salary");
        const ProfileFile::CharTriple state = f.readThreeChars(section, "state");
        // The three numbers and the three letters belong to the three levels in turn, while the
        // schedules are the same for all.
        const long salaries[3] = {salary.a, salary.b, salary.c};
        const char letters[3] = {state.a, state.b, state.c};
        std::vector<std::pair<int32_t, std::string>> schedules;
        // Only codes with a key in the adviser's section become advice.
        for (int32_t c = 0; c < kAdviceCodes; ++c)
            if (f.hasKey(section, kAdviceTable[c].code)) schedules.emplace_back(c, f.getString(section, kAdviceTable[c].code));
        for (int32_t level = 0; level < 3; ++level) {
            Adviser::Setup& s = setups_[size_t(slot)][size_t(level)];
            s.salary = int32_t(std::clamp<long>(salaries[level], 0, 10000000));
            s.mode = modeOfLetter(letters[level]);
            s.schedules = schedules;
        }
    }
}

void Office::load(int32_t level) {
    const size_t l = size_t(std::clamp(level, 0, 2));
    for (int32_t i = 0; i < kAdvisers; ++i) advisers_[size_t(i)]->setup(setups_[size_t(i)][l]);
}

void Office::reset(int32_t level) {
    // Without this, a new game whose day number equals the last one handled would skip that day.
    lastDay = 0;
    load(level);
}

void Office::tick() {
    const GameClock* clock = GameClock::instance();
    // The states run once per change of the day number, however many ticks fall on that day.
    if (!clock || lastDay == clock->totalDays()) return;
    lastDay = clock->totalDays();
    for (auto& a : advisers_) a->current().daily();
}

int32_t Office::firstHired(int32_t slot) const {
    // Fixed order of preference within each group. If slot 6 looks for a speaker and 5 and 7 are
    // hired, 5 is found first.
    static const int32_t kOrder[2][4] = {{2, 1, 0, 3}, {4, 5, 7, 6}};
    if (slot < 0 || slot >= kAdvisers) return -1;
    for (int32_t s : kOrder[slot < 4 ? 0 : 1])
        if (advisers_[size_t(s)]->workMode() != kNotHired) return s;
    return -1;
}

int32_t Office::yearlySalaries() const {
    int64_t sum = 0;
    for (const auto& a : advisers_)
        if (a->workMode() != kNotHired) sum += a->salary();
    // Salaries are monthly, hence the factor of 12.
    return clampMoney(sum * 12);
}

void Office::serialize(SaveSlot& slot) {
    int32_t day = lastDay;
    slot.io(day);
    if (slot.loading() && day < 0) slot.fail();
    for (auto& a : advisers_) a->serialize(slot);
    if (slot.storing() && !slot.failed()) lastDay = day;
}

void officeSceneResult(int32_t result) {
    if (result == -1) return;
    Office* office = Office::instance();
    if (!office) return;
    // The slot is in the second byte and the item in the lowest: 770, or 0x302, means item 2 of
    // slot 3. The call goes to the adviser's current work state.
    if (Adviser* a = office->adviser((result >> 8) & 0xff)) a->adviceAction(result & 0xff);
}

// Tries every 8 by 8 block that lies fully on the grid and marks the best one for the deal.
// Returns false without marking when no block has a worth above zero.
bool markBestBlock(int32_t deal) {
    MapGrid* grid = MapGrid::instance();
    const DealType* t = dealTypeById(deal);
    if (!grid || !t) return false;
    constexpr int32_t kBlock = 8;
    float best = 0.0f;
    int32_t bx = -1, by = -1;
    for (int32_t y = 0; y + kBlock <= kGridSize; ++y)
        for (int32_t x = 0; x + kBlock <= kGridSize; ++x) {
            // A block the selection would not mark at all is no choice.
            bool any = false;
            float sum = 0.0f;
            for (int32_t v = y; v < y + kBlock; ++v)
                for (int32_t u = x; u < x + kBlock; ++u) {
                    const MapCell& c = grid->cell(u, v);
                    if (!(c.flags & t->allowBit) || (c.flags & t->cellBit)) continue;
                    any = true;
                    sum += blockScore(deal, c);
                }
            // Divides by all 64 cells, not by those that count, so blocks with few usable cells
            // rank lower: 16 cells worth 2 each give 0.5, while 64 cells worth 1 each give 1.
            const float value = sum * (1.0f / 64.0f);
            if (any && value > best) {
                best = value;
                bx = x;
                by = y;
            }
        }
    if (bx < 0) return false;
    // The corners are inclusive: a block found at column 10 covers columns 10 to 17.
    markMatching(CellRect{bx, by, bx + kBlock - 1, by + kBlock - 1}, t->allowBit, t->cellBit);
    return true;
}
