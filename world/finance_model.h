// The fund's money: six accounts, the two membership counts and the three pending amounts of the
// deal being prepared, the check whether a deal can be paid and its payment. Every amount moves
// in 64 bits and is clamped to the 32-bit cells, so no cost can wrap round into money.
#pragma once
#include <cstdint>

#include "app/observable.h"
#include "app/service.h"
#include "world/world_types.h"

class ProfileFile;

enum FinanceCell : int32_t {
    kCellNone = 0,
    kAccountCommon = 1,
    kAccountPoa = 2,
    kAccountEdu = 3,
    kAccountEvi = 4,
    kAccountFir = 5,
    kAccountFod = 6,
    kCellPrivateMembers = 7,
    kCellCorporateMembers = 8,
    kPendingYear = 9,
    kPendingOnce = 10,
    kPendingSale = 11,
    kFinanceCells = 12,
};

class AccountCell {
public:
    virtual ~AccountCell() = default;
    virtual void serialize(SaveSlot& slot);
    // Both return whether n was not 0; the value saturates at the 32-bit limits.
    bool add(int64_t n);
    bool subtract(int64_t n);
    int32_t value(int32_t minus = 0) const { return int32_t(int64_t(value_) - minus); }

private:
    int32_t value_ = 0;
};

struct AccountInfo {
    int32_t id;
    const char* descriptionKey;
    int32_t largePicture;
    int32_t smallPicture;
    int32_t unused;
};
// Rows 0..5 (6 is the end row, id 0).
const AccountInfo* accountAt(int32_t row);
const AccountInfo* accountById(int32_t id);

struct PaymentRequest {
    int32_t account = 0;    // the deal's account
    int32_t saleTarget = 0; // the account that receives the sale value; 0 none
    bool payFromCommon = false;
    int32_t commonAfter = 0;
    int32_t shortfall = 0;
    int32_t accountAfter = 0;
    int32_t borrowed = 0;
};

class FinanceModel : public Service<FinanceModel>, public Observable, public Serializable {
public:
    FinanceModel() = default;
    ~FinanceModel() override = default;

    // cell += n; a non-zero n is remembered as the last once (cell 10) or yearly (cell 9) amount.
    void add(int32_t cell, int64_t n);
    // cell -= n; the debit total grows by n.
    void subtract(int32_t cell, int64_t n);
    int32_t value(int32_t cell) const;
    void zero(int32_t cell) { subtract(cell, value(cell)); }
    void clearPending();

    // The accounts after the pending deal; true when it can be paid (no shortfall). Out-of-range
    // account numbers count as cell 0, which holds nothing.
    bool check(PaymentRequest& request) const;
    // Charges the once cost (the first year's cost was only part of the check), credits the sale.
    void pay(PaymentRequest& request);
    // The stop of a deal: the pending once and yearly costs go first, so a stop only ever credits
    // what the deal sells for; then the payment with the two accounts swapped.
    void payForStop(int32_t account, int32_t saleTarget, bool payFromCommon);

    // finance.cod [initial] for the level (0..2).
    void loadInitial(const ProfileFile& table, int32_t level);
    void loadInitial(int32_t level);

    void serialize(SaveSlot& slot) override;

    int32_t lastOnce() const { return lastOnce_; }
    int32_t lastYear() const { return lastYear_; }
    // The once and yearly amounts of the last payment, read once by the deal log.
    int32_t paidOnce() const { return paidOnce_; }
    int32_t paidYear() const { return paidYear_; }
    void takePaid(int32_t& once, int32_t& year);
    int32_t debitTotal() const { return debitTotal_; }

private:
    static bool validCell(int32_t cell) { return cell >= 0 && cell < kFinanceCells; }

    AccountCell cells_[kFinanceCells];
    int32_t lastOnce_ = 0;
    int32_t lastYear_ = 0;
    int32_t debitTotal_ = 0;
    int32_t paidOnce_ = 0;
    int32_t paidYear_ = 0;
};
