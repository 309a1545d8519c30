// The fund's two membership programmes: private members (deal 32) and corporate members (deal
// 33). A programme recruits a yearly target of members over twelve steps of 30 days and is paid
// a year in advance; the members pay yearly dues into the common account, and each year a random
// share of them leaves. The member counts are the finance cells 7 and 8.
#pragma once
#include <cstdint>
#include <string>

#include "app/service.h"
#include "world/world_types.h"

class ProfileFile;

struct MembershipRecord {
    int32_t deal = 0; // 32 or 33; 0 ends the table
    const char* code = nullptr;
    int32_t cell = 0; // the finance cell of the member count
    int32_t yearLimit = 0;
    float unitProfit = 0; // yearly dues per member
    int32_t unitCost = 0; // recruiting cost per member of the target
    float minOut = 0, maxOut = 0;
    // The state, saved with the game.
    int32_t target = 0;
    int32_t recruited = 0;
    int32_t programmeStep = 0;
    int32_t duesStep = 0;
};

inline constexpr int32_t kMembershipRows = 2;

// The rows of deals.cod's "mem_prv" and "mem_crp" sections; then every state is cleared.
void readMembership();
void readMembership(const ProfileFile& table);
void resetMembership();
// Null for a deal that is not a programme.
MembershipRecord* membershipRecord(int32_t deal);
MembershipRecord* membershipRow(int32_t row);

bool isProgrammeRunning(int32_t deal);
// The once cost of a programme for n members a year.
int32_t programmeCost(int32_t deal, int32_t n);
// n is kept to 0..year_limit.
void startProgramme(int32_t deal, int32_t n);
void stopProgramme(int32_t deal);
// round(member count x unit_profit).
int32_t yearlyDues(int32_t deal);
// The yearly dues spread over the months, for the statistics.
int32_t membershipMonthlyIncome(int32_t deal);
// One 30-day step of a row: recruiting, the year's payment, the dues and the drop-out.
void membershipStep(MembershipRecord& row);

// Four fields of each row, 32 bytes.
void serializeMembership(SaveSlot& slot);

class MembershipTicker : public Service<MembershipTicker>, public Tickable, public Serializable {
public:
    MembershipTicker() = default;
    virtual ~MembershipTicker() = default;
    void tick() override;
    void reset() { nextDueDay = 0; }
    void serialize(SaveSlot& slot) override;

    int32_t nextDueDay = 0;
};
