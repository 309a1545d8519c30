#include "world/village.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

class PopulationTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        grid = &MapGrid::get();
    }
    // One active cell at (30, 30) with full habitat for every species and no animals.
    MapCell& lonelyCell() {
        grid->build(landRect(30, 30, 30, 30, 0));
        return grid->cell(30, 30);
    }
    MapGrid* grid = nullptr;
};

// Growth is 1.2 a year for each prey species and 1.0 for leopards; ten prey feed a leopard and
// the predation weight is 0.4 (see roundTable).
TEST_F(PopulationTest, OneCellSteps) {
    struct Case {
        const char* what;
        float netPoaching, leopards, musk, roe;
        float musk2, roe2, leopards2, leopardSurplus;
    } cases[] = {
        {"growth alone", 0.0f, 0.0f, 5.0f, 5.0f, 5.0f * (1 + 0.2f / 36), 5.0f * (1 + 0.2f / 36), 0.0f, 0.0f},
        {"poaching of 0.1", 0.1f, 0.0f, 5.0f, 5.0f, 5.0f * (1 + 0.08f / 36), 5.0f * (1 + 0.08f / 36), 0.0f, 0.0f},
        // With all poached, only the predation term is left: at least 1/36 goes each step.
        {"poaching of 1", 1.0f, 0.0f, 5.0f, 0.0f, 5.0f * (1 - 1.0f / 36), 0.0f, 0.0f, 0.0f},
        // One leopard on 20 prey: predation 10 x 1 / 20 x 0.4 = 0.2 cancels the growth.
        {"a fed leopard", 0.0f, 1.0f, 10.0f, 10.0f, 10.0f, 10.0f, 1.0f, 0.0f},
        // Three leopards eat faster than the prey grow and outnumber what 19.78 prey feed.
        {"too many leopards", 0.0f, 3.0f, 10.0f, 10.0f, 10.0f * (1 - 0.4f / 36), 10.0f * (1 - 0.4f / 36),
         2.0f * 10.0f * (1 - 0.4f / 36) / 10.0f, 3.0f - 2.0f * 10.0f * (1 - 0.4f / 36) / 10.0f},
        // No prey: no predation term, no capacity, every leopard becomes surplus.
        {"no prey", 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f},
        // Leopards lose by poaching as prey do: (1 - 0.36) x 1.0 - 1 over 36.
        {"poached leopards", 0.36f, 0.1f, 10.0f, 10.0f, 10.0f * (1 + (0.64f * 1.2f - 0.02f - 1) / 36),
         10.0f * (1 + (0.64f * 1.2f - 0.02f - 1) / 36), 0.1f * (1 - 0.36f / 36), 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        MapCell& c = lonelyCell();
        c.netPoaching = k.netPoaching;
        c.leopard.value = k.leopards;
        c.musk.value = k.musk;
        c.roe.value = k.roe;
        grid->step();
        EXPECT_NEAR(c.musk.value, k.musk2, 2e-5f);
        EXPECT_NEAR(c.roe.value, k.roe2, 2e-5f);
        EXPECT_NEAR(c.leopard.value, k.leopards2, 2e-6f);
        EXPECT_NEAR(c.leopard.surplus, k.leopardSurplus, 2e-6f);
        EXPECT_EQ(grid->surplusRaised(kLeopard), k.leopardSurplus > 0.0f);
    }
}

TEST_F(PopulationTest, NoPreyNeededPerLeopardMeansNoCapacity) {
    MathTable t = roundTable();
    t.leo.req = 0.0f; // as when the key is missing
    populationModel().setTable(t);
    MapCell& c = lonelyCell();
    c.leopard.value = 0.5f;
    c.roe.value = 10.0f;
    grid->step();
    EXPECT_EQ(c.leopard.capacity, 0.0f);
    EXPECT_EQ(c.leopard.value, 0.0f);
    EXPECT_FLOAT_EQ(c.leopard.surplus, 0.5f);
    EXPECT_FLOAT_EQ(c.roe.value, 10.0f * (1 + 0.2f / 36));
    EXPECT_EQ(leopardCapacity(30.0f), 0.0f);
}

TEST_F(PopulationTest, PreyAtCapacityKeepTheSurplusAndTheBit) {
    MapCell& c = lonelyCell();
    const float cap = c.roe.capacity;
    c.roe.value = cap;
    c.deer.value = cap;
    c.flags |= kCellDeerEpizootic; // a sick herd never counts as full
    grid->step();
    EXPECT_EQ(c.roe.value, cap);
    EXPECT_NEAR(c.roe.surplus, cap * 0.2f / 36, 1e-5f);
    EXPECT_TRUE(c.flags & kCellRoeFull);
    EXPECT_FALSE(c.flags & kCellDeerFull);
    EXPECT_GT(c.deer.surplus, 0.0f);
    c.roe.value = cap / 2;
    grid->step();
    EXPECT_FALSE(c.flags & kCellRoeFull);
    EXPECT_EQ(c.roe.surplus, 0.0f);
}

class MigrationTest : public PopulationTest {
protected:
    void SetUp() override {
        PopulationTest::SetUp();
        // Roe deer that neither grow nor die, alone on the map: only migration moves them.
        MathTable t = roundTable();
        t.roe.fem = 0.0f;
        t.roe.dth = 1.0f;
        populationModel().setTable(t);
    }
    // A 3 by 3 block around (31, 31), every cell full but the centre's overflow and three rooms.
    void fill(float overflow, float roomN, float roomE, float roomS) {
        grid->build(landRect(30, 30, 32, 32, 0));
        for (int y = 30; y <= 32; ++y)
            for (int x = 30; x <= 32; ++x) grid->cell(x, y).roe.value = grid->cell(x, y).roe.capacity;
        cap = grid->cell(31, 31).roe.capacity;
        grid->cell(31, 31).roe.value = cap + overflow;
        grid->cell(31, 30).roe.value = cap - roomN;
        grid->cell(32, 31).roe.value = cap - roomE;
        grid->cell(31, 32).roe.value = cap - roomS;
        grid->recomputeTotals();
    }
    float cap = 0;
};

TEST_F(MigrationTest, SurplusSharedByRoom) {
    struct Case {
        float overflow;
        float north, east, south; // after the step
    } cases[] = {
        {6.0f, 1.0f, 2.0f, 3.0f}, // the surplus fills every room
        {3.0f, 0.5f, 1.0f, 1.5f}, // shares by room
        {10.0f, 1.0f, 2.0f, 3.0f}, // what finds no room is lost
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.overflow);
        fill(k.overflow, 1.0f, 2.0f, 3.0f);
        grid->step();
        EXPECT_NEAR(grid->cell(31, 30).roe.value, cap - 1.0f + k.north, 1e-4f);
        EXPECT_NEAR(grid->cell(32, 31).roe.value, cap - 2.0f + k.east, 1e-4f);
        EXPECT_NEAR(grid->cell(31, 32).roe.value, cap - 3.0f + k.south, 1e-4f);
        EXPECT_EQ(grid->cell(30, 30).roe.value, cap);
        const MapCell& centre = grid->cell(31, 31);
        EXPECT_EQ(centre.roe.value, cap);
        EXPECT_NEAR(centre.roe.surplus, k.overflow, 1e-5f) << "the surplus stays recorded";
    }
}

TEST_F(MigrationTest, FullNeighboursLoseTheSurplus) {
    fill(4.0f, 0.0f, 0.0f, 0.0f);
    const float before = grid->total(kRoe);
    grid->step();
    EXPECT_NEAR(grid->total(kRoe), before - 4.0f, 1e-4f);
}

TEST_F(MigrationTest, CrossingPartnerIsTheNinthNeighbour) {
    auto at = [](int x, int y) { return y == 7 && (x == 43 || x == 48); };
    GridPictures pics;
    pics[kPicRoeHabitat] = picture([&](int x, int y) { return at(x, y) ? green(63) : uint16_t(0); });
    grid->build(pics);
    MapCell& west = grid->cell(43, 7);
    MapCell& east = grid->cell(48, 7);
    west.roe.value = west.roe.capacity + 2.0f;
    east.roe.value = 1.0f;
    grid->step();
    EXPECT_NEAR(east.roe.value, 3.0f, 1e-5f);
    EXPECT_EQ(west.roe.value, west.roe.capacity);
}

TEST_F(PopulationTest, WinterFactorByFodder) {
    struct Case {
        uint32_t flags;
        float factor;
    } cases[] = {{0, 0.5f * 0.8f}, {kCellFodSoy, 0.8f}, {kCellFodRoe, 0.5f}, {kCellFodSoy | kCellFodRoe, 1.0f}};
    for (const Case& k : cases) {
        MapCell& c = lonelyCell();
        c.flags |= k.flags;
        setWinter(c, true);
        EXPECT_FLOAT_EQ(c.winterFactor, k.factor) << k.flags;
        setWinter(c, false);
        EXPECT_EQ(c.winterFactor, 1.0f);
    }
}

TEST_F(PopulationTest, FireAndEpizooticStages) {
    MapCell& c = lonelyCell();
    const float roeHabitat = c.roe.habitat, muskHabitat = c.musk.habitat;
    setFireStage(c, 1);
    EXPECT_FLOAT_EQ(c.fireGrowthFactor, 0.7f);
    EXPECT_FLOAT_EQ(c.roe.capacity, roeHabitat * 0.6f);
    EXPECT_FLOAT_EQ(c.musk.capacity, muskHabitat) << "fire spares the musk deer's capacity";
    c.flags |= kCellBurning;
    setFireStage(c, 4);
    EXPECT_FALSE(c.flags & kCellBurning);
    EXPECT_EQ(c.fireGrowthFactor, 1.0f);
    EXPECT_EQ(c.roe.capacity, roeHabitat);

    setEpizootic(c, 1, kCellMuskEpizootic);
    EXPECT_TRUE(c.flags & kCellMuskEpizootic);
    EXPECT_FLOAT_EQ(c.musk.capacity, muskHabitat * 0.5f);
    EXPECT_EQ(c.roe.epizootic, 1.0f);
    setEpizootic(c, 2, kCellMuskEpizootic);
    EXPECT_FLOAT_EQ(c.musk.epizootic, 0.75f);
    c.flags |= kCellMuskVaccinated;
    setEpizootic(c, 3, kCellMuskEpizootic);
    EXPECT_FALSE(c.flags & (kCellMuskEpizootic | kCellVaccinated));
    EXPECT_EQ(c.musk.capacity, muskHabitat);
}

// Each fodder field feeds its own species: musk deer from theirs, roe deer and deer from the
// roe deer's.
TEST_F(PopulationTest, FodderFieldsRaiseTheirSpeciesCapacity) {
    MapCell& c = lonelyCell();
    c.flags |= kCellFodMus;
    recomputeFactors(c);
    EXPECT_FLOAT_EQ(c.musk.fodder, 1.5f);
    EXPECT_EQ(c.roe.fodder, 1.0f);
    EXPECT_EQ(c.deer.fodder, 1.0f);
    c.flags = (c.flags & ~uint32_t(kCellFodMus)) | kCellFodRoe | kCellFodSoy | kCellFodSol;
    recomputeFactors(c);
    EXPECT_EQ(c.musk.fodder, 1.0f);
    EXPECT_FLOAT_EQ(c.roe.capacity, c.roe.habitat * 1.25f * 1.5f);
    EXPECT_FLOAT_EQ(c.deer.fodder, 1.5f);
    EXPECT_FLOAT_EQ(c.deer.salt, 1.1f);
    setDeforestation(true);
    recomputeFactors(c);
    EXPECT_FLOAT_EQ(c.musk.capacity, c.musk.habitat * 0.5f);
    setDeforestation(false);
}

TEST_F(PopulationTest, VillageReserveAndPatrolProtection) {
    MathTable t = roundTable();
    t.poa.eduLec = 0.01f;
    t.poa.eduSch = 0.02f;
    t.poa.empAgr = 0.04f;
    populationModel().setTable(t);
    MapCell& c = lonelyCell();
    c.poaching = 0.2f;
    setVillageInfluence(c, 1u << 3, kVilEduLec | kVilEduSch | kVilEmpAgr, 0.5f);
    EXPECT_EQ(c.villages, 1u << 3);
    EXPECT_FLOAT_EQ(c.villageProtection, (0.01f + 0.02f + 0.04f) * 0.5f);
    EXPECT_FLOAT_EQ(c.hunting, 0.05f);
    EXPECT_FLOAT_EQ(c.netPoaching, 0.25f - 0.035f);
    setReserve(c, 0x10000);
    setPatrol(c, 0.1f);
    EXPECT_FLOAT_EQ(c.protectionTotal, 0.3f + 0.035f + 0.1f);
    setReserve(c, 0);
    EXPECT_FLOAT_EQ(c.reserve, 0.3f) << "a reserve without the working bit keeps its protection";
    setVillageInfluence(c, 1u << 3, 0x20000, 0.5f); // the village gives no influence any more
    EXPECT_EQ(c.villages, 0u);
    EXPECT_EQ(c.hunting, 0.0f);
    EXPECT_FLOAT_EQ(c.netPoaching, 0.2f - 0.4f);
}

TEST(PatrolArea, FactorByCells) {
    populationModel().setTable(roundTable()); // full effect to 8000 ha, none from 32000 ha
    struct Case {
        int cells;
        float factor;
    } cases[] = {{0, 0.0f}, {10, 1.0f}, {11, (8000 - 11 * 791.015625f) / 24000 + 1}, {40, (8000 - 40 * 791.015625f) / 24000 + 1}, {41, 0.0f}};
    for (const Case& k : cases) EXPECT_FLOAT_EQ(patrolAreaFactor(k.cells), k.factor) << k.cells;
}

} // namespace
