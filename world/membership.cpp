/*
 * Runs the two membership programmes in steps of 30 days, with twelve steps to a membership year.
 * The member counts live in the finance model's cells, while the records here hold the rates, the
 * target and the step counters. The ticker calls membershipStep for each record: it adds recruits,
 * renews or ends the programme after twelve steps, and once a year lets members leave before it
 * books the dues.
 */
#include "world/membership.h"

#include <algorithm>
#include <cmath>

#include "app/profile_file.h"
#include "sys/time.h"
#include "world/deal_types.h"
#include "world/finance_model.h"
#include "world/game_clock.h"
#include "world/rule_tables.h"
#include "world/save_slot.h"

namespace {

constexpr int32_t kSteps = 12;
constexpr int32_t kStepDays = 30;

// The code doubles as the section name in deals.cod, and the cell is the finance cell that holds
// the member count.
MembershipRecord g_rows[kMembershipRows + 1] = {
    {32, "mem_prv", kCellPrivateMembers},
    {33, "mem_crp", kCellCorporateMembers},
    {0, nullptr, 0},
};

float share(const ProfileFile& f, const char* section, const char* key) {
    const float v = f.readFloat(section, key);
    // NaN would pass through clamp, so a value that is not finite becomes 0 first.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

int32_t count(const MembershipRecord& r) {
    const FinanceModel* finance = FinanceModel::instance();
    return finance ? finance->value(r.cell) : 0;
}

int32_t rounded(double v) { return v >= 2.0e9 ? 2000000000 : v <= -2.0e9 ? -2000000000 : int32_t(std::llrint(v)); }

} // namespace

void readMembership() { readMembership(openRuleTable("deals.cod")); }

void readMembership(const ProfileFile& table) {
    ProfileFile f = table;
    f.setDecoding(true);
    for (int32_t i = 0; i < kMembershipRows; ++i) {
        MembershipRecord& r = g_rows[i];
        // With both the limit and the unit cost held to 2^24, a year's cost is at most 2^48 and
        // fits in 64 bits.
        r.yearLimit = int32_t(std::clamp<long>(f.readInt(r.code, "year_limit"), 0, 1L << 24));
        const float profit = f.readFloat(r.code, "unit_profit");
        r.unitProfit = std::isfinite(profit) ? std::clamp(profit, 0.0f, 1.0e6f) : 0.0f;
        r.unitCost = int32_t(std::clamp<long>(f.readInt(r.code, "unit_cost"), 0, 1L << 24));
        r.minOut = share(f, r.code, "min_out");
        // Never below minOut, so the range for the yearly loss cannot be negative.
        r.maxOut = std::max(r.minOut, share(f, r.code, "max_out"));
    }
    // Reading the table again therefore also ends running programmes.
    resetMembership();
}

void resetMembership() {
    for (int32_t i = 0; i < kMembershipRows; ++i) {
        MembershipRecord& r = g_rows[i];
        r.target = r.recruited = r.programmeStep = r.duesStep = 0;
    }
}

MembershipRecord* membershipRecord(int32_t deal) {
    for (int32_t i = 0; i < kMembershipRows; ++i)
        if (g_rows[i].deal == deal) return &g_rows[i];
    return nullptr;
}

MembershipRecord* membershipRow(int32_t row) { return row >= 0 && row < kMembershipRows ? &g_rows[row] : nullptr; }

bool isProgrammeRunning(int32_t deal) {
    const MembershipRecord* r = membershipRecord(deal);
    return r && r->target != 0;
}

int32_t programmeCost(int32_t deal, int32_t n) {
    const MembershipRecord* r = membershipRecord(deal);
    return r && n > 0 ? clampMoney(int64_t(n) * r->unitCost) : 0;
}

void startProgramme(int32_t deal, int32_t n) {
    MembershipRecord* r = membershipRecord(deal);
    // A running programme keeps its target and the year it has paid for: it is stopped first.
    if (!r || r->target != 0) return;
    // A target of 0 means no programme, so n of 0 or less starts nothing. The dues counter is left
    // alone, as dues are also owed without a programme.
    r->target = std::clamp(n, 0, r->yearLimit);
    r->recruited = 0;
    r->programmeStep = 0;
}

void stopProgramme(int32_t deal) {
    if (MembershipRecord* r = membershipRecord(deal)) r->target = 0;
}

int32_t yearlyDues(int32_t deal) {
    const MembershipRecord* r = membershipRecord(deal);
    // In double: a large membership's dues are exact to the unit.
    return r ? rounded(double(count(*r)) * double(r->unitProfit)) : 0;
}

int32_t membershipMonthlyIncome(int32_t deal) { return yearlyDues(deal) / 12; }

void membershipStep(MembershipRecord& r) {
    FinanceModel& finance = FinanceModel::get();
    const int32_t t = r.target;
    if (t != 0) {
        // The division drops the rest: a target of 100 brings 8 a step, 96 in twelve steps, and
        // the top-up below adds the missing 4. After the second year recruited is 192, so no
        // top-up follows.
        finance.add(r.cell, t / kSteps);
        r.recruited += t / kSteps;
        if (++r.programmeStep >= kSteps) {
            r.programmeStep = 0;
            // The first year brings exactly the target; later years only what the steps bring.
            if (r.recruited < t) finance.add(r.cell, t - r.recruited);
            const int64_t cost = int64_t(t) * r.unitCost;
            if (cost < finance.value(kAccountCommon)) {
                finance.subtract(kAccountCommon, cost);
            } else {
                // The common account must hold more than the cost. Otherwise the programme ends
                // uncharged, and the members already won stay.
                r.target = r.recruited = r.programmeStep = 0;
            }
        }
    }
    if (++r.duesStep < kSteps) return;
    r.duesStep = 0;
    const int32_t n = count(r);
    // With both shares 0 nobody leaves. Without this test the minimum of 1 below would still take
    // a member.
    if (r.minOut != 0.0f || r.maxOut != 0.0f) {
        const float u = float(sys::rand()) * (1.0f / 32767.0f);
        // With 200 members, shares 0.05 and 0.15 and u at 0.5, 20 leave. The next statement caps
        // the loss at n, so an empty membership stays at 0.
        const int32_t leave = std::max(1, rounded(float(n) * (r.minOut + u * (r.maxOut - r.minOut))));
        // Members leaving are no money spent: the count goes down without a debit.
        finance.add(r.cell, -(n > leave ? leave : n));
    }
    // The count is read again here, so those who have just left pay no dues.
    finance.add(kAccountCommon, yearlyDues(r.deal));
}

void serializeMembership(SaveSlot& slot) {
    for (int32_t i = 0; i < kMembershipRows; ++i) {
        MembershipRecord& r = g_rows[i];
        int32_t v[4] = {r.target, r.recruited, r.programmeStep, r.duesStep};
        for (int32_t& x : v) slot.io(x);
        if (!slot.loading()) continue;
        if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[2] >= kSteps || v[3] < 0 || v[3] >= kSteps) slot.fail();
        if (!slot.storing() || slot.failed()) continue;
        r.target = v[0];
        r.recruited = v[1];
        r.programmeStep = v[2];
        r.duesStep = v[3];
    }
}

void MembershipTicker::tick() {
    const GameClock* clock = GameClock::instance();
    if (!clock || clock->totalDays() < nextDueDay) return;
    for (int32_t i = 0; i < kMembershipRows; ++i) membershipStep(g_rows[i]);
    // Moves on from the due day, not from today, so missed steps are made up one a tick: due on
    // day 30 and first ticked on day 95, it steps on three ticks and is next due on day 120.
    nextDueDay += kStepDays;
}

void MembershipTicker::serialize(SaveSlot& slot) {
    int32_t next = nextDueDay;
    slot.io(next);
    if (!slot.loading()) return;
    if (next < 0) slot.fail();
    if (slot.storing() && !slot.failed()) nextDueDay = next;
}
