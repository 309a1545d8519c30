/*
 * Keeps the accounts and the pending costs of a deal as cells of 32-bit numbers that stop at their
 * limits instead of wrapping. Costs and sale proceeds are first added to the pending cells; check
 * works out what a payment would leave, and pay books it and clears the two costs. What was paid
 * stays available until takePaid collects it. Changes made through add and subtract notify the
 * observers.
 */
#include "world/finance_model.h"

#include <algorithm>
#include <climits>

#include "app/profile_file.h"
#include "world/deal_types.h"
#include "world/rule_tables.h"
#include "world/save_slot.h"

namespace {

// The last row, with id 0, is the answer of accountAt to a row outside 0 to 5. accountById
// searches only the six real rows and returns null for an unknown id, 0 included.
const AccountInfo kAccounts[] = {
    {1, "desc_acc_com", 128, 63, -1}, {2, "desc_acc_poa", 129, 64, 4}, {3, "desc_acc_edu", 130, 65, 7},
    {4, "desc_acc_evi", 131, 66, 5},  {5, "desc_acc_fir", 132, 67, 7}, {6, "desc_acc_fod", 133, 68, 5},
    {0, nullptr, 0, 0, 0},
};

int32_t saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

} // namespace

void AccountCell::serialize(SaveSlot& slot) { slot.io(value_); }

// Returns whether the amount was non-zero, not whether the value moved: a cell already at its
// limit still reports a change.
bool AccountCell::add(int64_t n) {
    value_ = saturate(int64_t(value_) + n);
    return n != 0;
}

bool AccountCell::subtract(int64_t n) {
    value_ = saturate(int64_t(value_) - n);
    return n != 0;
}

const AccountInfo* accountAt(int32_t row) { return &kAccounts[row >= 0 && row < 6 ? row : 6]; }

const AccountInfo* accountById(int32_t id) {
    for (int i = 0; i < 6; ++i)
        if (kAccounts[i].id == id) return &kAccounts[i];
    return nullptr;
}

// lastOnce_ and lastYear_ hold the latest amount, not the sum: adding 300 and then 200 leaves 500
// in the cell and 200 in lastOnce_. Zero amounts and invalid cells change nothing and notify
// nobody.
void FinanceModel::add(int32_t cell, int64_t n) {
    if (!validCell(cell) || cell == kCellNone) return;
    if (!cells_[cell].add(n)) return;
    if (cell == kPendingOnce) lastOnce_ = saturate(n);
    if (cell == kPendingYear) lastYear_ = saturate(n);
    Observable::notify(kObservableChanged);
}

void FinanceModel::subtract(int32_t cell, int64_t n) {
    if (!validCell(cell) || cell == kCellNone) return;
    if (!cells_[cell].subtract(n)) return;
    // Counts what is taken from every cell, not just the accounts; a negative amount lowers the
    // total.
    debitTotal_ = saturate(int64_t(debitTotal_) + n);
    Observable::notify(kObservableChanged);
}

int32_t FinanceModel::value(int32_t cell) const { return validCell(cell) ? cells_[cell].value() : 0; }

void FinanceModel::clearPending() {
    zero(kPendingOnce);
    zero(kPendingYear);
    zero(kPendingSale);
}

// Changes only the request. With 100 in common, 50 in the account, once 60 and year 20, the
// account lacks 30, so 30 is borrowed and common is left with 70. With only 20 in common, the
// shortfall is 10 and the result false.
bool FinanceModel::check(PaymentRequest& r) const {
    int64_t common = value(kAccountCommon);
    int64_t account = value(r.account);
    const int64_t once = value(kPendingOnce), year = value(kPendingYear), sale = value(kPendingSale);
    int64_t shortfall = 0, borrowed = 0;
    if (r.saleTarget == kAccountCommon) common += sale;
    else account += sale;
    if (r.payFromCommon) {
        common -= once + year;
    } else {
        account -= once + year;
        if (account < 0) {
            borrowed = -account;
            common -= borrowed;
            account = 0;
        }
    }
    if (common < 0) {
        shortfall = -common;
        common = 0;
    }
    r.commonAfter = saturate(common);
    r.accountAfter = saturate(account);
    r.shortfall = saturate(shortfall);
    r.borrowed = saturate(borrowed);
    return shortfall == 0;
}

// Does not refuse on a shortfall, so callers must have looked at check themselves. check runs
// before the sale is booked because it adds the pending sale itself; afterwards the sale would
// count twice.
void FinanceModel::pay(PaymentRequest& r) {
    check(r);
    const int64_t once = value(kPendingOnce), year = value(kPendingYear);
    if (r.saleTarget != 0 && validCell(r.saleTarget)) {
        add(r.saleTarget, value(kPendingSale));
        zero(kPendingSale);
    }
    if (r.borrowed != 0) {
        // Together the two take the once cost; a loan below the first year's cost leaves the
        // common account with the difference, since that year is paid later from the account.
        subtract(r.account, once + year - r.borrowed);
        // Account 50, common 100, once 60, year 20: borrowed is 30, so the account pays 50 and
        // common 10, together the 60. Common ends at 90, not the 70 of check, which also counted
        // the year.
        subtract(kAccountCommon, r.borrowed - year);
    } else {
        // Only the once cost leaves an account here; the yearly amount is just noted in paidYear_.
        subtract(r.payFromCommon ? int32_t(kAccountCommon) : r.account, once);
    }
    paidOnce_ = saturate(once);
    paidYear_ = saturate(year);
    zero(kPendingOnce);
    zero(kPendingYear);
}

// The costs are zeroed first, otherwise those left from a deal that was not concluded would be
// charged along with the sale.
void FinanceModel::payForStop(int32_t account, int32_t saleTarget, bool payFromCommon) {
    zero(kPendingOnce);
    zero(kPendingYear);
    PaymentRequest r;
    r.account = saleTarget;
    r.saleTarget = account;
    r.payFromCommon = payFromCommon;
    pay(r);
}

// Hands the amounts over once: a second call before the next payment gives zeros.
void FinanceModel::takePaid(int32_t& once, int32_t& year) {
    once = paidOnce_;
    year = paidYear_;
    paidOnce_ = paidYear_ = 0;
}

void FinanceModel::loadInitial(const ProfileFile& file, int32_t level) {
    ProfileFile f = file;
    f.setDecoding(true);
    static const char* const kKeys[8] = {"com", "poa", "edu", "evi", "fir", "fod", "mem", "cor"};
    // The order of the keys is the order of cells 1 to 8. Level 0 or below takes the first number
    // of a triple, 1 the second and anything higher the third.
    for (int32_t i = 0; i < 8; ++i) {
        const ProfileFile::IntTriple t = f.readIntTriple("initial", kKeys[i]);
        const long v = level <= 0 ? t.a : level == 1 ? t.b : t.c;
        zero(i + 1);
        add(i + 1, v);
    }
    zero(kPendingYear);
    zero(kPendingOnce);
    zero(kPendingSale);
    debitTotal_ = 0;
    lastOnce_ = lastYear_ = paidOnce_ = paidYear_ = 0;
}

void FinanceModel::loadInitial(int32_t level) { loadInitial(openRuleTable("finance.cod"), level); }

void FinanceModel::serialize(SaveSlot& slot) {
    int32_t debit = debitTotal_;
    int32_t values[kFinanceCells] = {};
    for (int32_t i = 1; i < kFinanceCells; ++i) values[i] = cells_[i].value();
    slot.io(debit);
    for (int32_t i = 1; i < kFinanceCells; ++i) slot.io(values[i]);
    if (!slot.storing() || slot.failed()) return;
    debitTotal_ = debit;
    // Uses the cells directly, not the model's add and subtract, so the loaded debit total stays
    // as read and observers hear of one change instead of one per cell.
    for (int32_t i = 1; i < kFinanceCells; ++i) {
        cells_[i].subtract(cells_[i].value());
        cells_[i].add(values[i]);
    }
    Observable::notify(kObservableChanged);
}
