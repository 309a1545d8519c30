// The funds and the membership programmes: the chance and the fee, the decision and the
// instalments, pauses, stops and their one message, the programmes' steps, payments, drop-out and
// dues, and their parts of the save.
#include "events_fixture.h"
#include "world/save_slot.h"

using namespace evtest;

namespace {

// Empties each fund record and gives fund 0 plain figures, so the expected days and sums can be
// worked by hand; the other funds stay at zero unless a test fills them. The two chances belong to
// the ends of the range: pMax holds at aMin and pMin at aMax.
class FundsTest : public EventsTest {
protected:
    void SetUp() override {
        EventsTest::SetUp();
        resetFunds();
        for (FundRecord& f : fundTable()) f = FundRecord{};
        f0 = fundRecord(0);
        f0->aMin = 1000;
        f0->aMax = 5000;
        f0->pMax = 0.9f;
        f0->pMin = 0.3f;
        f0->factors[kAccountEdu] = 1.0f;
        f0->purpose = kAccountEdu;
        f0->tWai = 60;
        f0->tPay = 360;
        f0->aCst = 0.0305f;
        f0->type = kFundFamily;
    }
    // Game days through the clock and the fund ticker.
    void fundDays(int n) {
        // The day must advance before the tick, as the ticker does nothing the second time on one
        // day.
        for (int i = 0; i < n; ++i) {
            GameClock::get().nextDay();
            FundTicker::get().tick();
        }
    }
    // A seed after which the first draw of the shared generator is 0.
    static uint32_t seedDrawingZero() {
        // The loop has no bound and ends with the first seed that fits. It leaves the generator
        // one draw on, so the caller has to seed again with the result.
        for (uint32_t seed = 1;; ++seed) {
            sys::srand(seed);
            if (sys::rand() == 0) return seed;
        }
    }
    // Every state field 0, as a reset leaves a fund.
    static void expectCleared(const FundRecord& f) {
        const int32_t fields[10] = {f.state,  f.purpose,        f.amount,          f.appliedDay,  f.decisionDay,
                                    f.endDay, f.nextPaymentDay, f.instalmentsPaid, f.instalments, f.paidTotal};
        for (int i = 0; i < 10; ++i) EXPECT_EQ(fields[i], 0) << "field " << i;
    }
    FundRecord* f0 = nullptr;
};

// Between 0.8 x aMin and aMin the chance climbs from 0 to pMax, inside the range it falls in a
// line to pMin, and it reaches 0 again at 1.2 x aMax. So 900, half way from 800, gives 0.45; 3000
// gives 0.6; 5500, half way to 6000, gives 0.15.
TEST_F(FundsTest, TheChanceRisesToTheRangeAndFallsBeyondIt) {
    const struct {
        int32_t amount;
        float chance;
    } cases[] = {{0, 0.0f}, {800, 0.0f}, {900, 0.45f}, {1000, 0.9f}, {3000, 0.6f}, {5000, 0.3f}, {5500, 0.15f}, {6000, 0.0f}, {9000, 0.0f}};
    for (const auto& c : cases) EXPECT_NEAR(fundSuccessChance(0, c.amount), c.chance, 1e-5f) << c.amount;
    f0->purpose = kAccountPoa;
    EXPECT_EQ(fundSuccessChance(0, 3000), 0.0f) << "a purpose the fund does not give for";
    f0->purpose = kAccountEdu;
    f0->factors[kAccountEdu] = 3.0f;
    EXPECT_EQ(fundSuccessChance(0, 1000), 1.0f) << "clamped to certainty";
    f0->aMax = f0->aMin; // no division by the empty range: the amount is past it
    // With both ends at 1000 the amount stands where the fall beyond the range begins: pMin 0.3,
    // times the factor 3, times (1200 - 1000) x 5 / 1000 = 1, is 0.9.
    EXPECT_NEAR(fundSuccessChance(0, 1000), 3.0f * 0.3f * 200.0f * 5.0f / 1000.0f, 1e-6f);
    EXPECT_EQ(fundSuccessChance(99, 1000), 0.0f);
}

TEST_F(FundsTest, TheFeeIsRoundedAndExactForEveryAmount) {
    // a_cst is the float nearest 0.0305; the fees are those of that float times the amount, plus
    // a half, computed exactly (a float product gives 30500000, 3050000 and 16944446).
    const struct {
        int32_t amount, fee;
    } cases[] = {{10000, 306},          {1000, 31},          {999999999, 30500001}, {100000000, 3050001},
                 {555555555, 16944445}, {123456789, 3765433}, {987654321, 30123458}};
    // 10000 gives 305.000003, with the half 305.500003, and the nearest whole number is 306. The
    // float lies a little above 0.0305, which is what tips it over.
    for (const auto& c : cases) EXPECT_EQ(applicationFee(0, c.amount), c.fee) << c.amount;
    EXPECT_EQ(applicationFee(0, 0), 0);
    EXPECT_EQ(applicationFee(-1, 1000), 0);
}

TEST_F(FundsTest, AGrantPaysFourInstalmentsThenEnds) {
    f0->pMax = 1.0f;
    f0->pMin = 1.0f;
    setMoney(kAccountEdu, 0);
    fundDays(10);
    setFundState(kFundApply, 0, 1000, kAccountEdu);
    const int32_t decision = f0->decisionDay;
    EXPECT_EQ(decision, 70);
    std::vector<int32_t> paidOn;
    int32_t before = 0;
    int32_t idleOn = -1;
    // The clock already stands at day 10. The account was set to 0, so a changed balance marks a
    // payment day.
    for (int d = 11; d <= 500; ++d) {
        fundDays(1);
        if (money(kAccountEdu) != before) paidOn.push_back(d);
        before = money(kAccountEdu);
        if (d == decision + 1) {
            EXPECT_EQ(f0->state, kFundPaying) << "decided the day after the decision day";
        }
        if (idleOn < 0 && f0->state == kFundIdle) idleOn = d;
    }
    // The grant comes on day 71 and the first 250 with the next tick, on day 72. The later ones
    // fall 90, 180 and 270 days after the grant, on 161, 251 and 341, so the first gap is a day
    // shorter.
    EXPECT_EQ(paidOn, (std::vector<int32_t>{decision + 2, decision + 91, decision + 181, decision + 271}));
    EXPECT_EQ(money(kAccountEdu), 1000);
    EXPECT_EQ(idleOn, decision + 361);
    expectCleared(*f0);
}

TEST_F(FundsTest, AYearlyFundPaysAQuarterEveryNinetyDays) {
    f0->yearly = 1;
    f0->pMax = f0->pMin = 1.0f;
    setFundState(kFundApply, 0, 4000, kAccountEdu);
    // Granted by hand on day 0, yet the payments count from the decision day 60: the first comes
    // on day 61 and the next ones 90 days apart, each a quarter of 4000.
    setFundState(kFundGrant, 0);
    EXPECT_EQ(f0->instalments, 121);
    EXPECT_EQ(f0->endDay, kLastGameDay);
    setMoney(kAccountEdu, 0);
    fundDays(300);
    EXPECT_EQ(money(kAccountEdu), 3 * 1000) << "on days 61, 151 and 241";
}

TEST_F(FundsTest, AChanceOfNothingIsNeverGranted) {
    setFundState(kFundApply, 0, 500, kAccountEdu); // below 0.8 x a_min
    fundDays(60);
    // Seeding waits until day 60, right before the deciding tick, or an earlier draw might use up
    // the zero. A plain test of draw <= chance would grant 0 against 0.
    sys::srand(seedDrawingZero()); // the decision's draw is 0
    fundDays(1);
    EXPECT_EQ(f0->state, kFundIdle) << "refused although the draw was not above the chance";
    expectCleared(*f0);
}

TEST_F(FundsTest, AStoppedFundIsClearedAndAnIdleFundWithoutPurposeLoads) {
    f0->pStp = 1.0f;
    f0->pMax = f0->pMin = 1.0f;
    setFundState(kFundApply, 0, 2000, kAccountEdu);
    setFundState(kFundGrant, 0);
    fundDays(f0->nextPaymentDay + 1); // the first instalment is due: the fund stops instead
    expectCleared(*f0);
    // The funds part as a reset leaves it, every fund idle with purpose 0: it loads. A fund that
    // is asked or pays without a purpose does not.
    SaveSlot out(std::string("unused"));
    ASSERT_TRUE(out.open(true));
    serializeFunds(out);
    const std::vector<uint8_t> bytes = out.buffer();
    SaveSlot in(std::string("unused"));
    ASSERT_TRUE(in.openBytes(bytes.data(), bytes.size()));
    serializeFunds(in);
    EXPECT_FALSE(in.failed());
    EXPECT_TRUE(in.atEnd());
    std::vector<uint8_t> applied = bytes;
    // The 24-byte header comes first, so byte 24 is the low byte of fund 0's state; the other
    // three stay 0.
    applied[24] = kFundApplied; // fund 0's state, its purpose still 0
    ASSERT_TRUE(in.openBytes(applied.data(), applied.size()));
    serializeFunds(in);
    EXPECT_TRUE(in.failed());
}

TEST_F(FundsTest, PurposesStayValidAndOnlyIdleFundsApply) {
    setFundState(kFundApply, 0, 2000, 0);
    EXPECT_EQ(f0->purpose, kAccountEdu) << "an application without a purpose keeps the fund's own";
    setFundState(kFundGrant, 0);
    setFundState(kFundApply, 0, 9999, kAccountFod);
    EXPECT_EQ(f0->amount, 2000) << "a paying fund takes no application";
    setFundState(kFundReset, 0);
    expectCleared(*f0);
    setFundState(kFundApply, 0, 2000, 0);
    EXPECT_EQ(f0->purpose, kFirstPurpose) << "asked without a purpose and having none: the first";
    fundRecord(1)->purpose = kAccountFod;
    resetFunds();
    EXPECT_EQ(fundRecord(1)->purpose, 0) << "a new game's funds have no purpose yet";
    setDefaultPurpose(kAccountFir);
    EXPECT_EQ(fundRecord(5)->purpose, kAccountFir);
    setDefaultPurpose(9);
    EXPECT_EQ(fundRecord(5)->purpose, kAccountFir);
    // resetFunds cleared the purposes but kept type and factors, and the search still finds fund 0
    // by those: it has a factor for edu and none for poa.
    EXPECT_EQ(findFund(kFundFamily, kAccountEdu), 0);
    EXPECT_EQ(findFund(kFundFamily, kAccountPoa), -1);
    EXPECT_EQ(firstFundOfType(kFundFamily), 0);
}

TEST_F(FundsTest, APauseKeepsTheCountAndMovesTheDays) {
    f0->pMax = f0->pMin = 1.0f;
    f0->pBrk = 1.0f;
    f0->tBrk = 90;
    setFundState(kFundApply, 0, 1000, kAccountEdu);
    fundDays(61);
    ASSERT_EQ(f0->state, kFundPaying);
    const int32_t end = f0->endDay, next = f0->nextPaymentDay;
    // The first instalment is due on day 61, and the tick of day 62 finds it. Instead of paying,
    // the fund pauses and both days move by tBrk, the next payment to day 151.
    fundDays(1);
    EXPECT_EQ(f0->state, kFundPaused) << "at the first instalment";
    EXPECT_EQ(f0->instalmentsPaid, 0);
    EXPECT_EQ(f0->endDay, end + 90);
    EXPECT_EQ(f0->nextPaymentDay, next + 90);
    // Otherwise the instalment due after the pause would pause the fund again. Day 62 + 88 = 150
    // is still paused, 151 resumes and 152 pays.
    f0->pBrk = 0.0f;
    fundDays(88);
    EXPECT_EQ(f0->state, kFundPaused);
    fundDays(1);
    EXPECT_EQ(f0->state, kFundPaying);
    EXPECT_EQ(f0->instalmentsPaid, 0);
    fundDays(1);
    EXPECT_EQ(f0->instalmentsPaid, 1);
    EXPECT_EQ(f0->instalments, 4) << "the pause changed no count";
}

TEST_F(FundsTest, OnlyTheFirstStopOfAGameIsReported) {
    // tWai is 0 for these funds, so after a grant by hand the first instalment is due almost at
    // once, and two days are enough for both to stop.
    for (int i : {21, 22}) {
        FundRecord& f = *fundRecord(i);
        f.aMin = f.aMax = 1000;
        f.pMax = f.pMin = 1.0f;
        f.factors[kAccountPoa] = 1.0f;
        f.pStp = 1.0f;
        f.tPay = 360;
        setFundState(kFundApply, i, 1000, kAccountPoa);
        setFundState(kFundGrant, i);
    }
    fundDays(2);
    EXPECT_EQ(fundRecord(21)->state, kFundIdle);
    EXPECT_EQ(fundRecord(22)->state, kFundIdle);
    EXPECT_EQ(drain(), (std::vector<int32_t>{52, 78})) << "the regional administration, then the sound";
    resetFunds();
    fundEvent(3);
    EXPECT_TRUE(drain().empty()) << "a fund without a message";
    // resetFunds above did not lift the flag, so a fund that has not stopped before stays quiet
    // too.
    fundEvent(11);
    EXPECT_TRUE(drain().empty()) << "the event flag is set for the game";
}

TEST_F(FundsTest, TheTickerRunsOnceADay) {
    setFundState(kFundApply, 0, 1000, kAccountEdu);
    // The decision is overdue from the start, so only the ticker's own day check holds it back on
    // day 0.
    f0->decisionDay = 0;
    FundTicker& ticker = FundTicker::get();
    ticker.tick();
    EXPECT_EQ(f0->state, kFundApplied) << "day 0 is the ticker's last day after a reset";
    GameClock::get().nextDay();
    ticker.tick();
    EXPECT_NE(f0->state, kFundApplied);
    EXPECT_EQ(ticker.lastDay, 1);
}

TEST_F(FundsTest, TheFundsPartHoldsTenFieldsAFund) {
    setFundState(kFundApply, 3, 1500, kAccountFir);
    fundRecord(3)->instalments = 4;
    fundRecord(3)->instalmentsPaid = 2;
    SaveSlot slot(0, "/nonexistent/");
    ASSERT_TRUE(slot.open(true));
    serializeFunds(slot);
    const std::vector<uint8_t> bytes = slot.buffer();
    ASSERT_EQ(bytes.size(), 24u + 920u);
    resetFunds();
    SaveSlot in(0, "/nonexistent/");
    ASSERT_TRUE(in.openBytes(bytes.data(), bytes.size()));
    serializeFunds(in);
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(fundRecord(3)->state, kFundApplied);
    EXPECT_EQ(fundRecord(3)->purpose, kAccountFir);
    EXPECT_EQ(fundRecord(3)->amount, 1500);
    EXPECT_EQ(fundRecord(3)->instalmentsPaid, 2);
    // Words are counted from the end of the header, so fund 3 owns words 30 to 39: state, purpose,
    // amount, the four days, instalments paid, instalments and paid total. Each row breaks one of
    // them: a state of 4, purposes 7 and 1, 5 instalments paid out of 4, and 122 instalments where
    // a yearly fund has 121.
    const struct {
        size_t word;
        int32_t value;
    } bad[] = {{30, 4}, {31, 7}, {31, 1}, {37, 5}, {38, 122}};
    for (const auto& b : bad) {
        std::vector<uint8_t> broken = bytes;
        for (int i = 0; i < 4; ++i) broken[24 + 4 * b.word + size_t(i)] = uint8_t(uint32_t(b.value) >> (8 * i));
        SaveSlot s(0, "/nonexistent/");
        ASSERT_TRUE(s.openBytes(broken.data(), broken.size()));
        serializeFunds(s);
        EXPECT_TRUE(s.failed()) << "word " << b.word << " = " << b.value;
    }
}

// ---- Membership

class MembershipTest : public EventsTest {
protected:
    // The private programme gets round figures: 20 to recruit a member, 10 in dues, and no
    // drop-out until a test sets it.
    void SetUp() override {
        EventsTest::SetUp();
        resetMembership();
        row = membershipRecord(kDealIdMemPrv);
        row->yearLimit = 600;
        row->unitProfit = 10.0f;
        row->unitCost = 20;
        row->minOut = row->maxOut = 0.0f;
        setMoney(kCellPrivateMembers, 0);
        setMoney(kAccountCommon, 100000);
    }
    // Steps run straight on the row, without the ticker's 30-day wait; twelve of them make a year.
    void steps(int n) {
        for (int i = 0; i < n; ++i) membershipStep(*row);
    }
    MembershipRecord* row = nullptr;
};

TEST_F(MembershipTest, ARunningProgrammeIsNotStartedAgain) {
    startProgramme(kDealIdMemPrv, 100);
    steps(5);
    // Five steps of 100 / 12 = 8 have recruited 40. A second start during the year is ignored, so
    // seven more steps still end at 100.
    startProgramme(kDealIdMemPrv, 240);
    EXPECT_EQ(row->target, 100) << "the paid year keeps its target";
    EXPECT_EQ(row->recruited, 40);
    EXPECT_EQ(row->programmeStep, 5);
    steps(7);
    EXPECT_EQ(money(kCellPrivateMembers), 100) << "the year ends as it was paid for";
    stopProgramme(kDealIdMemPrv);
    startProgramme(kDealIdMemPrv, 240);
    EXPECT_EQ(row->target, 240) << "stopped, it starts with the new target";
    EXPECT_EQ(row->recruited, 0);
}

TEST_F(MembershipTest, StepsOfEightAndTheTwelfthMakesTheTarget) {
    // 100 / 12 gives 8 a step and a remainder of 4, which the twelfth step of the first year adds.
    startProgramme(kDealIdMemPrv, 100);
    EXPECT_TRUE(isProgrammeRunning(kDealIdMemPrv));
    std::vector<int32_t> counts;
    for (int i = 0; i < 12; ++i) {
        steps(1);
        counts.push_back(money(kCellPrivateMembers));
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 100})) << "the twelfth adds 12";
    EXPECT_EQ(money(kAccountCommon), 100000 - 2000 + 1000) << "the next year paid, the first year's dues in";
    steps(12);
    EXPECT_EQ(money(kCellPrivateMembers), 196) << "a later year brings 12 x 8";
    EXPECT_EQ(programmeCost(kDealIdMemPrv, 100), 2000);
    EXPECT_EQ(programmeCost(kDealIdMemCrp, 5), 0) << "the corporate row has no costs in this test";
}

TEST_F(MembershipTest, AProgrammeTheCommonAccountCannotPayEnds) {
    startProgramme(kDealIdMemPrv, 120);
    // This is exactly the cost of the next year, and the account must hold more than that to go
    // on. The check comes before the dues: with the 1200 already in, 3600 would have been enough.
    setMoney(kAccountCommon, 2400);
    steps(12);
    EXPECT_FALSE(isProgrammeRunning(kDealIdMemPrv)) << "2,400 is no more than 120 x 20";
    EXPECT_EQ(money(kAccountCommon), 2400 + 1200) << "nothing charged; the dues came in";
    EXPECT_EQ(row->recruited, 0);
    startProgramme(kDealIdMemPrv, 5000);
    EXPECT_EQ(row->target, 600) << "kept to the year's limit";
    stopProgramme(kDealIdMemPrv);
    EXPECT_FALSE(isProgrammeRunning(kDealIdMemPrv));
}

TEST_F(MembershipTest, EveryYearSomeMembersLeave) {
    // Equal bounds fix the share that leaves at one in ten: 1000 becomes 900, and the dues are
    // taken after that, 900 x 10. Neither needs a running programme.
    row->minOut = row->maxOut = 0.1f;
    setMoney(kCellPrivateMembers, 1000);
    const int32_t debit = FinanceModel::get().debitTotal();
    steps(12);
    EXPECT_EQ(money(kCellPrivateMembers), 900);
    EXPECT_EQ(money(kAccountCommon), 100000 + 9000) << "the dues of those who stay";
    EXPECT_EQ(FinanceModel::get().debitTotal(), debit) << "members leaving is no money spent";
    setMoney(kCellPrivateMembers, 3);
    steps(12);
    EXPECT_EQ(money(kCellPrivateMembers), 2) << "a share that rounds to nothing still takes one";
    setMoney(kCellPrivateMembers, 1);
    steps(12);
    EXPECT_EQ(money(kCellPrivateMembers), 0);
    const int32_t before = money(kAccountCommon);
    steps(12);
    EXPECT_EQ(money(kAccountCommon), before) << "no members, no dues";
    (void)debit;
}

TEST_F(MembershipTest, DuesAndTheirMonthlyShare) {
    setMoney(kCellPrivateMembers, 1234);
    EXPECT_EQ(yearlyDues(kDealIdMemPrv), 12340);
    EXPECT_EQ(membershipMonthlyIncome(kDealIdMemPrv), 1028);
    row->unitProfit = 0.25f;
    setMoney(kCellPrivateMembers, 2);
    EXPECT_EQ(yearlyDues(kDealIdMemPrv), 0) << "0.5 rounds to the even 0";
    // A float product would give 16777216 x 1.1 as 18454938.
    row->unitProfit = 1.1f;
    // 16777217 is 2^24 + 1, which a float cannot hold, so the count itself would lose a member
    // before the product.
    setMoney(kCellPrivateMembers, 16777217);
    EXPECT_EQ(yearlyDues(kDealIdMemPrv), 18454939);
    EXPECT_EQ(yearlyDues(99), 0);
}

TEST_F(MembershipTest, TheTickerStepsEveryThirtyDays) {
    startProgramme(kDealIdMemPrv, 120);
    MembershipTicker& ticker = MembershipTicker::get();
    // The reset makes day 0 due. The next step follows on day 30, and day 60 is not reached, so
    // 120 / 12 = 10 members come twice.
    ticker.reset();
    ticker.tick();
    EXPECT_EQ(money(kCellPrivateMembers), 10) << "the first step on day 0";
    for (int d = 1; d < 60; ++d) {
        GameClock::get().nextDay();
        ticker.tick();
    }
    EXPECT_EQ(money(kCellPrivateMembers), 20);
    EXPECT_EQ(ticker.nextDueDay, 60);
}

TEST_F(MembershipTest, ThePartHoldsFourFieldsARow) {
    startProgramme(kDealIdMemPrv, 120);
    steps(5);
    SaveSlot slot(0, "/nonexistent/");
    ASSERT_TRUE(slot.open(true));
    serializeMembership(slot);
    std::vector<uint8_t> bytes = slot.buffer();
    ASSERT_EQ(bytes.size(), 24u + 32u);
    resetMembership();
    SaveSlot in(0, "/nonexistent/");
    ASSERT_TRUE(in.openBytes(bytes.data(), bytes.size()));
    serializeMembership(in);
    EXPECT_EQ(row->target, 120);
    EXPECT_EQ(row->programmeStep, 5);
    EXPECT_EQ(row->duesStep, 5);
    // Offset 8 after the header is the third field of the first row, and its low byte is enough,
    // as the others are 0. A step count of 12 is out of range and the part is refused.
    bytes[24 + 8] = 12; // a programme step of 12
    SaveSlot bad(0, "/nonexistent/");
    ASSERT_TRUE(bad.openBytes(bytes.data(), bytes.size()));
    serializeMembership(bad);
    EXPECT_TRUE(bad.failed());
}

} // namespace
