/*
 * Keeps the one table of donor funds and moves each record through its life: idle, applied,
 * paying, perhaps paused, and back to idle. readFunds fills in the fixed terms and clears the
 * state. setFundState makes the transitions and sets the dates, except the resume from a pause,
 * which fundDay does itself. FundTicker::tick calls fundDay when the game day has changed, and
 * fundDay compares the dates with that day and draws the random outcomes. Granted money goes
 * through pay into the FinanceModel cell that has the purpose's number. Only the state is saved,
 * so the terms have to come from readFunds.
 */
#include "world/funds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/profile_file.h"
#include "app/text_keys.h"
#include "sys/time.h"
#include "world/deal_types.h"
#include "world/finance_model.h"
#include "world/game_clock.h"
#include "world/map_object.h"
#include "world/message_queue.h"
#include "world/rule_tables.h"
#include "world/save_slot.h"

TEXT_KEYS("fund_%02d", 1, 23)

namespace {

constexpr int32_t kPaymentPeriod = 90;
// As many whole 90-day periods as fit before kLastGameDay (121 x 90 = 10890, the day 10950).
// serializeFunds also uses it as the upper limit for a loaded instalment count.
constexpr int32_t kYearlyInstalments = 121;
constexpr int32_t kMsgGovernmentStopped = 78;

// NaN and infinity from the table become 0 here, before they can reach the chance and fee
// formulas.
float finite(float v) { return std::isfinite(v) ? v : 0.0f; }

float random01() { return float(sys::rand()) * (1.0f / 32767.0f); }

int32_t today() {
    const GameClock* clock = GameClock::instance();
    return clock ? clock->totalDays() : 0;
}

bool validPurpose(int32_t p) { return p >= kFirstPurpose && p <= kLastPurpose; }

// Every state field back to 0, the purpose too: an idle fund has none until it is asked (the
// funds dialog gives every idle fund the purpose it shows).
void clearState(FundRecord& f) {
    f.state = kFundIdle;
    f.purpose = 0;
    f.amount = 0;
    f.appliedDay = f.decisionDay = f.endDay = f.nextPaymentDay = 0;
    f.instalmentsPaid = f.instalments = 0;
    f.paidTotal = 0;
}

// The purpose doubles as the account number, since purposes 2 to 6 are the cells 2 to 6 of
// FinanceModel. Without a finance model the amount is dropped.
void pay(int32_t purpose, int64_t amount) {
    if (FinanceModel* finance = FinanceModel::instance()) finance->add(purpose, amount);
}

} // namespace

std::array<FundRecord, kFundCount>& fundTable() {
    static std::array<FundRecord, kFundCount> table;
    return table;
}

FundRecord* fundRecord(int32_t i) { return i >= 0 && i < kFundCount ? &fundTable()[size_t(i)] : nullptr; }

int32_t fundTypeOf(const std::string& text) {
    if (text == "FAML") return kFundFamily;
    if (text == "CORP") return kFundCorporate;
    if (text == "AGNC") return kFundAgency;
    if (text == "PRIV") return kFundPrivate;
    if (text == "GVRM") return kFundGovernment;
    return kFundNone;
}

void readFunds() { readFunds(openRuleTable("funds.cod")); }

void readFunds(const ProfileFile& table) {
    // Works on a copy because the decoding switch changes the table object, which the caller
    // passed as const.
    ProfileFile f = table;
    f.setDecoding(true);
    static const char* const kPurposeKeys[5] = {"p_poa", "p_edu", "p_evi", "p_fir", "p_fod"};
    for (int32_t i = 0; i < kFundCount; ++i) {
        char section[16];
        std::snprintf(section, sizeof section, "fund_%02d", int(i + 1));
        FundRecord r;
        r.pMin = finite(f.readFloat(section, "p_min"));
        r.pMax = finite(f.readFloat(section, "p_max"));
        r.pBrk = finite(f.readFloat(section, "p_brk"));
        r.pStp = finite(f.readFloat(section, "p_stp"));
        for (int p = 0; p < 5; ++p) r.factors[kFirstPurpose + p] = finite(f.readFloat(section, kPurposeKeys[p]));
        // Amounts and times below 0 read 0; times beyond the game are kept to a day count that
        // cannot overflow when added to a game day.
        r.aMin = int32_t(std::clamp<long>(f.readInt(section, "a_min"), 0, 1L << 30));
        r.aMax = int32_t(std::clamp<long>(f.readInt(section, "a_max"), 0, 1L << 30));
        r.aCst = std::max(0.0f, finite(f.readFloat(section, "a_cst")));
        // The three times are given in units of 30 days and kept in days: a t_wai of 2 becomes 60.
        r.tWai = int32_t(std::clamp<long>(f.readInt(section, "t_wai"), 0, 1000)) * 30;
        r.tPay = int32_t(std::clamp<long>(f.readInt(section, "t_pay"), 0, 1000)) * 30;
        r.tBrk = int32_t(std::clamp<long>(f.readInt(section, "t_brk"), 0, 1000)) * 30;
        r.yearly = f.readInt(section, "yearly") != 0 ? 1 : 0;
        r.type = fundTypeOf(f.getString(section, "type"));
        const std::string text = worldText(section);
        // The text has the form "name|text2|text3". Without a bar it is all name, and any bar
        // after the second stays in text3.
        const size_t a = text.find('|');
        r.name = text.substr(0, a);
        if (a != std::string::npos) {
            const size_t b = text.find('|', a + 1);
            r.text2 = text.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
            if (b != std::string::npos) r.text3 = text.substr(b + 1);
        }
        fundTable()[size_t(i)] = std::move(r);
    }
    resetFunds();
}

void resetFunds() {
    for (FundRecord& f : fundTable()) {
        f.purpose = kFirstPurpose;
        clearState(f);
        // clearState leaves the event flag alone, so that a fund that stops does not make the next
        // event announce itself again; it is cleared here instead.
        f.eventFlag = 0;
    }
}

void freeFundTexts() {
    for (FundRecord& f : fundTable()) {
        // Swapping with an empty temporary gives the string's memory back, whereas clear() may
        // keep the buffer.
        std::string().swap(f.name);
        std::string().swap(f.text2);
        std::string().swap(f.text3);
    }
}

// Sums the whole granted amounts, not the instalments received so far. Paused funds do not count.
// The sum runs in 64 bits and is clamped only at the end.
int32_t fundPaidTotal(int32_t purpose) {
    int64_t sum = 0;
    for (const FundRecord& f : fundTable())
        if (f.state == kFundPaying && f.purpose == purpose) sum += f.amount;
    return clampMoney(sum);
}

int32_t findFund(int32_t type, int32_t purpose) {
    for (int32_t i = 0; i < kFundCount; ++i) {
        const FundRecord& f = fundTable()[size_t(i)];
        if (f.type == type && f.state == kFundIdle && f.factor(purpose) != 0.0f) return i;
    }
    return -1;
}

int32_t firstFundOfType(int32_t type) {
    for (int32_t i = 0; i < kFundCount; ++i)
        if (fundTable()[size_t(i)].type == type) return i;
    return -1;
}

// Funds that are applied, paying or paused keep their purpose, because it decides the account
// their instalments go to.
void setDefaultPurpose(int32_t purpose) {
    if (!validPurpose(purpose)) return;
    for (FundRecord& f : fundTable())
        if (f.state == kFundIdle) f.purpose = purpose;
}

int32_t applicationFee(int32_t fund, int32_t amount) {
    const FundRecord* f = fundRecord(fund);
    if (!f || amount <= 0) return 0;
    // The 31 bits of the amount times the 24 of the factor, plus the half, fit the long double's
    // 64: the fee is exact for every amount (a float would lose the last digits of nine).
    const long double fee = static_cast<long double>(amount) * static_cast<long double>(f->aCst) + 0.5L;
    // For example 1001 at a factor of 0.25 gives 250.25, with the half 250.75, and so a fee of
    // 251. The cap is tested before the conversion, so a huge product never has to fit 32 bits.
    return fee >= 2.0e9L ? 2000000000 : int32_t(std::llrint(fee));
}

// The chance rises from 0 at 80% of aMin to pMax x factor at aMin, falls in a straight line to
// pMin x factor at aMax, and reaches 0 again at 120% of aMax. With aMin 1000, an amount of 900
// gets (900 - 800) x 5 / 1000, half of the peak. Equal limits skip the middle branch, so its
// division by aMax - aMin never sees 0.
float fundSuccessChance(int32_t fund, int32_t amount) {
    const FundRecord* r = fundRecord(fund);
    if (!r) return 0.0f;
    const float f = r->factor(r->purpose);
    const float a = float(amount), aMin = float(r->aMin), aMax = float(r->aMax);
    const float lo = 0.8f * aMin;
    float chance;
    if (a < lo) {
        chance = 0.0f;
    } else if (a < aMin) {
        chance = r->pMax * f * (a - lo) * 5.0f / aMin;
    } else if (a < aMax) {
        const float g = r->pMax * f, h = f * r->pMin;
        chance = g - (a - aMin) * (g - h) / (aMax - aMin);
    } else {
        const float hi = 1.2f * aMax;
        chance = a >= hi ? 0.0f : f * r->pMin * (hi - a) * 5.0f / aMax;
    }
    // Written as a negation so that NaN, which fails every comparison, also ends as 0.
    if (!(chance > 0.0f)) return 0.0f;
    return std::min(chance, 1.0f);
}

void setFundState(int32_t action, int32_t fund, int32_t amount, int32_t purpose) {
    FundRecord* f = fundRecord(fund);
    if (!f) return;
    switch (action) {
    case kFundReset: clearState(*f); break;
    case kFundApply:
        // Only an idle fund takes an application: one that pays would lose its schedule.
        if (f->state != kFundIdle) return;
        f->state = kFundApplied;
        // No application is decided on the factor of a purpose that does not exist.
        if (validPurpose(purpose)) f->purpose = purpose;
        else if (!validPurpose(f->purpose)) f->purpose = kFirstPurpose;
        f->amount = std::max(0, amount);
        f->appliedDay = today();
        f->decisionDay = f->appliedDay + f->tWai;
        break;
    case kFundGrant:
        // Only a fresh grant sets up the schedule; from another state the fund just goes on paying
        // with the dates and counts it has. A t_pay of 720 days gives 8 instalments, and one under
        // 90 days gives none, which leaves the whole amount to the end day.
        if (f->state == kFundApplied) {
            f->endDay = f->yearly ? kLastGameDay : f->decisionDay + f->tPay;
            f->nextPaymentDay = f->decisionDay;
            f->instalmentsPaid = 0;
            f->paidTotal = 0;
            f->instalments = f->yearly ? kYearlyInstalments : f->tPay / kPaymentPeriod;
        }
        f->state = kFundPaying;
        break;
    case kFundPause:
        f->state = kFundPaused;
        // Both dates move by the same span, so the remaining instalments still fall before the
        // end. The one that was due is postponed, not lost.
        f->nextPaymentDay += f->tBrk;
        f->endDay += f->tBrk;
        break;
    default: break;
    }
}

void fundDay(int32_t fund, int32_t day) {
    FundRecord* f = fundRecord(fund);
    if (!f) return;
    // Drawn on every call, even when nothing is due. It decides an application or a stop; the
    // pause test makes a draw of its own.
    const float u = random01();
    switch (f->state) {
    case kFundApplied: {
        // The comparison is strict: applied on day 10 with a wait of 30, the fund is decided on
        // day 41 and pays first on day 42, as each call takes one step.
        if (f->decisionDay >= day) return;
        // A chance of 0 is a refusal, even when the draw is 0 too.
        const float chance = fundSuccessChance(fund, f->amount);
        if (chance <= 0.0f || chance < u) setFundState(kFundReset, fund);
        else setFundState(kFundGrant, fund);
        return;
    }
    case kFundPaying:
        if (f->nextPaymentDay < day && f->instalmentsPaid < f->instalments) {
            // The test against 0 keeps a fund with no stop chance from stopping on a draw of
            // exactly 0; the pause below is guarded likewise.
            if (f->pStp != 0.0f && u <= f->pStp) {
                fundEvent(fund);
                setFundState(kFundReset, fund);
                return;
            }
            if (f->pBrk != 0.0f && random01() <= f->pBrk) {
                fundEvent(fund);
                setFundState(kFundPause, fund);
                return;
            }
            // A yearly amount is paid in quarters, so 1000 gives 250 each time. Otherwise it is
            // split evenly and rounded down: 1000 in 3 instalments gives 333.
            const int32_t d = f->yearly ? f->amount / 4 : f->amount / std::max(1, f->instalments);
            // Counts from the due day, not from today, so a late call does not shift the later
            // payments.
            f->nextPaymentDay += kPaymentPeriod;
            f->paidTotal += d;
            f->instalmentsPaid += 1;
            pay(f->purpose, d);
        }
        if (f->endDay < day) {
            // Pays what the rounding left over, 1 in the case of 3 x 333 out of 1000. It must come
            // before the reset, which clears the amount and the purpose.
            if (f->paidTotal < f->amount) pay(f->purpose, int64_t(f->amount) - f->paidTotal);
            setFundState(kFundReset, fund);
        }
        return;
    case kFundPaused:
        if (f->nextPaymentDay < day) f->state = kFundPaying;
        return;
    default: return;
    }
}

void fundEvent(int32_t fund) {
    const FundRecord* f = fundRecord(fund);
    if (!f || f->eventFlag) return;
    // Every fund is flagged, even if the one that stopped has no message below, so later events
    // stay silent.
    for (FundRecord& r : fundTable()) r.eventFlag = 1;
    int32_t message = 0;
    bool government = false;
    // The cases are table indices from 0, so 11 is the section "fund_12".
    switch (fund) {
    case 11: message = 50; break; // "msg_stop_usaid"
    case 12: message = 54; break; // "msg_stop_sdc"
    case 13: message = 53; break; // "msg_stop_matra"
    case 14: message = 55; break; // "msg_stop_gef"
    case 15: message = 56; break; // "msg_stop_depa"
    case 21:
        message = 52; // "msg_stop_reg"
        government = true;
        break;
    case 22:
        message = 51; // "msg_stop_fed"
        government = true;
        break;
    default: return;
    }
    MessageQueue& queue = MessageQueue::get();
    queue.post(message);
    if (government) queue.post(kMsgGovernmentStopped);
}

void serializeFunds(SaveSlot& slot) {
    for (FundRecord& f : fundTable()) {
        // The order is the save format, and the indices used below must match it. Loaded values
        // stay in this array until they pass the check, and are copied to the fund only when the
        // slot is storing and has not failed.
        int32_t v[10] = {f.state,         f.purpose,        f.amount,      f.appliedDay,  f.decisionDay,
                         f.endDay,        f.nextPaymentDay, f.instalmentsPaid, f.instalments, f.paidTotal};
        for (int32_t& x : v) slot.io(x);
        if (!slot.loading()) continue;
        // An idle fund may have no purpose (0, as a reset leaves it); one that is asked or pays has one.
        const bool purposeOk = validPurpose(v[1]) || (v[0] == kFundIdle && v[1] == 0);
        const bool valid = v[0] >= kFundIdle && v[0] <= kFundPaused && purposeOk && v[2] >= 0 && v[8] >= 0 &&
                           v[8] <= kYearlyInstalments && v[7] >= 0 && v[7] <= v[8] && v[9] >= 0;
        if (!valid) slot.fail();
        if (!slot.storing() || slot.failed()) continue;
        f.state = v[0];
        f.purpose = v[1];
        f.amount = v[2];
        f.appliedDay = v[3];
        f.decisionDay = v[4];
        f.endDay = v[5];
        f.nextPaymentDay = v[6];
        f.instalmentsPaid = v[7];
        f.instalments = v[8];
        f.paidTotal = v[9];
        f.eventFlag = 0;
    }
}

void FundTicker::tick() {
    const int32_t day = today();
    // Several ticks within one day count once, and a jump over several days still gives each fund
    // a single fundDay call.
    if (day == lastDay) return;
    lastDay = day;
    for (int32_t i = 0; i < kFundCount; ++i)
        if (fundTable()[size_t(i)].state != kFundIdle) fundDay(i, day);
}

// With lastDay in the save, a loaded game whose clock still shows that day does not run it a
// second time.
void FundTicker::serialize(SaveSlot& slot) {
    int32_t day = lastDay;
    slot.io(day);
    if (slot.storing() && !slot.failed()) lastDay = day;
}
