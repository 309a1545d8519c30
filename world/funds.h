// The 23 outside donors of funds.cod: an application costs a fee, is decided by chance after a
// waiting time, and a granted fund pays in instalments every 90 days (every quarter for the rest
// of the game when it gives yearly); a paying fund may stop or pause at random. The fund ticker
// advances them once a game day.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "app/service.h"
#include "world/world_types.h"

class ProfileFile;

inline constexpr int32_t kFundCount = 23;
// The game's last day: a yearly fund pays until then.
inline constexpr int32_t kLastGameDay = 10950;

enum FundType : int32_t { kFundNone = 0, kFundFamily = 1, kFundCorporate = 2, kFundAgency = 3, kFundPrivate = 4, kFundGovernment = 5 };
enum FundState : int32_t { kFundIdle = 0, kFundApplied = 1, kFundPaying = 2, kFundPaused = 3 };
// The purposes are the accounts 2 to 6 (anti-poaching, education, evidence, fire, fodder).
inline constexpr int32_t kFirstPurpose = 2;
inline constexpr int32_t kLastPurpose = 6;

struct FundRecord {
    std::string name, text2, text3;
    float pMin = 0, pMax = 0, pBrk = 0, pStp = 0;
    float factors[7] = {}; // by purpose; 0 and 1 are always 0
    int32_t aMin = 0, aMax = 0;
    float aCst = 0;
    int32_t tWai = 0, tPay = 0, tBrk = 0; // days
    int32_t yearly = 0;
    int32_t type = kFundNone;
    // The state, saved with the game.
    int32_t state = kFundIdle;
    int32_t purpose = kFirstPurpose;
    int32_t amount = 0;
    int32_t appliedDay = 0, decisionDay = 0, endDay = 0, nextPaymentDay = 0;
    int32_t instalmentsPaid = 0, instalments = 0;
    int32_t paidTotal = 0;
    int32_t eventFlag = 0;

    float factor(int32_t purpose) const { return purpose >= 0 && purpose <= kLastPurpose ? factors[purpose] : 0.0f; }
};

// The table of the 23 funds (fund i is the section "fund_" and i + 1 in two digits).
std::array<FundRecord, kFundCount>& fundTable();
// Null outside 0..22.
FundRecord* fundRecord(int32_t i);

// funds.cod through the search folders; then every fund's state is cleared.
void readFunds();
void readFunds(const ProfileFile& table);
// The state of every fund cleared (new game, reset), with the event flag.
void resetFunds();
// The shut-down step: the names and texts go.
void freeFundTexts();

int32_t fundTypeOf(const std::string& text);
// The sum of the amounts that the paying funds give for the purpose.
int32_t fundPaidTotal(int32_t purpose);
// The first idle fund of the type that gives for the purpose, else -1.
int32_t findFund(int32_t type, int32_t purpose);
int32_t firstFundOfType(int32_t type);
// Every idle fund takes the purpose (a purpose outside 2..6 changes nothing).
void setDefaultPurpose(int32_t purpose);

// The once cost of an application: amount x a_cst + 0.5, rounded.
int32_t applicationFee(int32_t fund, int32_t amount);
// The chance that an application for the amount is granted, 0..1, for the fund's purpose.
float fundSuccessChance(int32_t fund, int32_t amount);

enum FundAction : int32_t { kFundReset = 0, kFundApply = 1, kFundGrant = 2, kFundPause = 3 };
void setFundState(int32_t action, int32_t fund, int32_t amount = 0, int32_t purpose = 0);
// One game day of a fund that is not idle.
void fundDay(int32_t fund, int32_t today);
// The first stop or pause of a game tells the player (for the funds that have a message).
void fundEvent(int32_t fund);

// Ten fields of every fund, 920 bytes.
void serializeFunds(SaveSlot& slot);

class FundTicker : public Service<FundTicker>, public Tickable, public Serializable {
public:
    FundTicker() = default;
    virtual ~FundTicker() = default;
    void tick() override;
    void reset() { lastDay = 0; }
    void serialize(SaveSlot& slot) override;

    int32_t lastDay = 0;
};
