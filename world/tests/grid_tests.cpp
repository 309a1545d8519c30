/*
 * Checks the map grid from its input pictures to its save. The tests paint 64 x 64 pictures, let
 * build() turn them into cells, and compare cells, links and totals with values worked out by
 * hand; others step the grid, directly or through the clock, and watch what its listeners hear.
 * The grid is one shared object that keeps some cell data from one build to the next, so each test
 * builds the land it needs before it checks. The save helpers split the header from the body,
 * which lets a test damage the body alone.
 */
#include "world/save_slot.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

class GridTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        grid = &MapGrid::get();
    }
    MapGrid* grid = nullptr;
};

TEST_F(GridTest, PicturesScaleIntoTheCells) {
    GridPictures pics = landRect(10, 10, 12, 12, 21);
    pics[kPicPoaching] = picture([](int, int) { return green(63); });
    grid->build(pics);
    const PopulationModel& m = populationModel();
    const MapCell& c = grid->cell(11, 11);
    const float third = 84.0f / 252.0f; // level 21 of 63
    EXPECT_FLOAT_EQ(c.leopard.value, third * 0.2156f);
    EXPECT_FLOAT_EQ(c.leopard.habitat, 1.0f);
    EXPECT_FLOAT_EQ(c.musk.value, third * (10.0f * m.cellArea()));
    EXPECT_FLOAT_EQ(c.roe.habitat, 20.0f * m.cellArea());
    EXPECT_NEAR(m.cellArea(), 0.791015625f, 1e-7f);
    EXPECT_FLOAT_EQ(c.poaching, (0.05f + 0.15f) * 0.9844f);
    EXPECT_FLOAT_EQ(c.netPoaching, c.poaching);
    // The deal bits only: the model may have marked a species at capacity meanwhile.
    EXPECT_EQ(c.flags & ((kCellReiAllowed << 1) - 1), kCellBuiltActive);
    EXPECT_FLOAT_EQ(c.musk.capacity, c.musk.habitat);
    EXPECT_NEAR(grid->total(kMusk), 9.0f * c.musk.value, 1e-5f);
    EXPECT_FLOAT_EQ(grid->maximum(kLeopard), c.leopard.value);

    // Outside the rectangle the poaching picture still fills the cell, but nothing lives there.
    const MapCell& off = grid->cell(30, 30);
    EXPECT_FALSE(off.active());
    EXPECT_FLOAT_EQ(off.poaching, c.poaching);
    EXPECT_FLOAT_EQ(off.netPoaching, 0.0f) << "pressure totals are kept for active cells only";
}

TEST_F(GridTest, CellWithoutPreyHabitatIsNeverActive) {
    GridPictures pics = landRect(20, 20, 22, 22);
    // A leopard-only cell in the middle: leopards need prey land.
    for (GridPicture p : {kPicMuskHabitat, kPicRoeHabitat, kPicDeerHabitat}) pics[p].pixels[21 * 64 + 21] = 0;
    grid->build(pics);
    // Only the three prey pictures have a hole here, at row 21 and column 21 of 64; the leopard
    // picture still covers the cell, yet its habitat comes out as 0.
    const MapCell& c = grid->cell(21, 21);
    EXPECT_FALSE(c.active());
    EXPECT_EQ(c.leopard.habitat, 0.0f);
    EXPECT_EQ(c.leopard.value, 0.0f);
    EXPECT_EQ(c.musk.value, 0.0f);
    // An inactive cell must not be linked from anywhere, so the whole list is walked and not just
    // the cells around it.
    for (const MapCell* n = grid->firstCell(); n; n = n->next)
        for (MapCell* link : n->neighbours) ASSERT_NE(link, &c);
    const MapCell& corner = grid->cell(20, 20);
    EXPECT_EQ(corner.neighbours[kEast], &grid->cell(21, 20));
    EXPECT_EQ(corner.neighbours[kSouthEast], nullptr);
    EXPECT_EQ(corner.neighbours[kSouth], &grid->cell(20, 21));
    EXPECT_EQ(corner.neighbours[kNorth], nullptr);
}

TEST_F(GridTest, FlagPicturesZonesAndCrossings) {
    GridPictures pics = landRect(0, 0, 62, 59);
    pics[kPicFire1] = picture([](int x, int) { return x == 3 ? green(1) : uint16_t(0); });
    // White has its green bits set and pure blue has none, so only column 4 belongs to the second
    // zone.
    pics[kPicFire2] = picture([](int x, int) { return x == 4 ? uint16_t(0xffff) : uint16_t(0x001f); }); // blue is no green
    pics[kPicSoy] = picture([](int x, int) { return x == 5 ? green(63) : uint16_t(0); });
    pics[kPicZones] = picture([](int x, int) -> uint16_t {
        switch (x) {
        case 0: return 0xffff; // white: settlements
        case 1: return 0x001f; // blue: water
        case 2: return 0x07e0; // green: forest
        default: return 0x8000; // red alone is no zone colour
        }
    });
    grid->build(pics);
    EXPECT_TRUE(grid->cell(3, 9).flags & kCellFireZone1);
    EXPECT_FALSE(grid->cell(4, 9).flags & kCellFireZone1);
    EXPECT_TRUE(grid->cell(4, 9).flags & kCellFireZone2);
    EXPECT_FALSE(grid->cell(5, 9).flags & kCellFireZone2);
    EXPECT_TRUE(grid->cell(5, 9).flags & kCellFodSoyAllowed);
    EXPECT_FALSE(grid->cell(6, 9).flags & kCellFodSoyAllowed);
    EXPECT_EQ(grid->cell(0, 9).zone, 2);
    EXPECT_EQ(grid->cell(1, 9).zone, 1);
    EXPECT_EQ(grid->cell(2, 9).zone, 0);

    // A colour that names no zone keeps what the last build gave the cell.
    pics[kPicZones] = picture([](int, int) { return uint16_t(0x8000); });
    grid->build(pics);
    // The cells outlive a build, so the zones 2 and 1 seen here are those of the first one.
    EXPECT_EQ(grid->cell(0, 9).zone, 2);
    EXPECT_EQ(grid->cell(1, 9).zone, 1);

    for (const Crossing& k : kCrossings) {
        MapCell& a = grid->cell(k.first, k.row);
        MapCell& b = grid->cell(k.second, k.row);
        EXPECT_EQ(a.partner, &b);
        EXPECT_EQ(b.partner, &a);
    }
    EXPECT_EQ(grid->cell(42, 7).partner, nullptr);
    // The list runs row after row: column 63 leads to column 0 of the next row, and the last cell
    // ends it.
    EXPECT_EQ(grid->cell(63, 0).next, &grid->cell(0, 1));
    EXPECT_EQ(grid->cell(63, 63).next, nullptr);
}

TEST_F(GridTest, MissingPicturesReadAsZero) {
    grid->build(GridPictures{});
    for (const MapCell* c = grid->firstCell(); c; c = c->next) ASSERT_FALSE(c->active());
    for (int s = 0; s < kSpeciesCount; ++s) EXPECT_EQ(grid->total(Species(s)), 0.0f);
    grid->build(); // through the resource manager, which has no pack here
    EXPECT_EQ(grid->total(kLeopard), 0.0f);
    // Stepping a grid without life must leave a true 0; a NaN from dividing by an empty total
    // would fail the comparison.
    grid->step();
    EXPECT_EQ(grid->total(kLeopard), 0.0f);
}

TEST_F(GridTest, RemoveLeopard) {
    // One leopard is gathered cell by cell in map order: 0.4 + 0.4 leaves 0.2 to take from 0.5,
    // which keeps 0.3; in the last case 0.3 leaves 0.7 to take from 2.0, which keeps 1.3.
    struct Case {
        std::vector<float> before;
        std::vector<float> after;
    } cases[] = {
        {{0.4f, 0.4f, 0.5f}, {0.0f, 0.0f, 0.3f}},
        {{0.9f, 0.0f, 0.0f}, {0.9f, 0.0f, 0.0f}}, // less than one leopard on the map: nothing goes
        {{1.5f, 2.0f, 0.0f}, {0.5f, 2.0f, 0.0f}},
        // Exactly one leopard goes even when whole leopards follow gathered fractions.
        {{0.3f, 2.0f, 0.0f}, {0.0f, 1.3f, 0.0f}},
    };
    for (const Case& c : cases) {
        grid->build(landRect(0, 0, 2, 0, 0));
        for (int i = 0; i < 3; ++i) grid->cell(i, 0).leopard.value = c.before[size_t(i)];
        // The values were written straight into the cells, so the totals are stale until this
        // call, and total() is read next.
        grid->recomputeTotals();
        Recorder heard;
        grid->subscribe(&heard);
        const float total = grid->total(kLeopard);
        grid->removeLeopard();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(grid->cell(i, 0).leopard.value, c.after[size_t(i)], 1e-6f) << i;
        if (total >= 1.0f) {
            EXPECT_NEAR(grid->total(kLeopard), total - 1.0f, 1e-6f);
            EXPECT_EQ(heard.codes, std::vector<int>{0});
        }
        grid->unsubscribe(&heard);
    }
}

TEST_F(GridTest, SelectionStats) {
    GridPictures pics = landRect(0, 0, 3, 0);
    pics[kPicPoaching] = picture([](int, int) { return green(63); });
    grid->build(pics);
    LeopardCounter& counter = LeopardCounter::get();
    counter.reset(); // bonus 4 over 4 cells of 0.2156 leopards
    MapCell& a = grid->cell(0, 0);
    MapCell& b = grid->cell(1, 0);
    a.flags |= kCellSelected | kCellFirBrk;
    b.flags |= kCellSelected;
    setPatrol(b, 0.1f);
    const SelectionStats st = grid->selectionStats(true);
    const float leoSum = a.leopard.value + b.leopard.value;
    EXPECT_EQ(st.count, 2);
    EXPECT_TRUE(st.present[kDeer]);
    // Two of four equal cells are selected, so the selection gets 4 x 2 / 4 = 2 bonus leopards on
    // top of its own 2 x 0.2156, and the food ratio below uses that larger sum.
    EXPECT_FLOAT_EQ(st.sum[kLeopard], leoSum + 4.0f * leoSum / grid->total(kLeopard)); // half the bonus
    EXPECT_FLOAT_EQ(st.sum[kMusk], a.musk.value + b.musk.value);
    const float prey = st.sum[kMusk] + st.sum[kRoe] + st.sum[kDeer];
    EXPECT_FLOAT_EQ(st.preyFill, prey / (2.0f * (a.musk.habitat + a.roe.habitat + a.deer.habitat)));
    EXPECT_FLOAT_EQ(st.foodRatio, prey / (10.0f * st.sum[kLeopard]));
    EXPECT_FLOAT_EQ(st.poachingLevel, (a.netPoaching + b.netPoaching) / 2.0f / populationModel().poachingScale());
    EXPECT_FLOAT_EQ(st.protectionLevel, 0.1f / 2.0f / populationModel().protectionScale());
    // The cell with kCellFirBrk counts 0.75 and the plain one 0.5, so the mean is 0.625.
    EXPECT_FLOAT_EQ(st.fireProtection, (0.75f + 0.5f) / 2.0f);
    EXPECT_FLOAT_EQ(st.area, 2.0f * 791.015625f);

    // With nothing selected the count is 0, so the averages must come out as 0 and not as the
    // result of a division by it.
    grid->cell(0, 0).flags &= ~uint32_t(kCellSelected);
    grid->cell(1, 0).flags &= ~uint32_t(kCellSelected);
    const SelectionStats none = grid->selectionStats();
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.poachingLevel, 0.0f);
    EXPECT_EQ(none.foodRatio, 0.0f);
}

TEST_F(GridTest, TenthDayStepsThePopulationAndTellsListeners) {
    grid->build(landRect(5, 5, 7, 7, 20));
    Recorder heard;
    grid->subscribe(&heard);
    const float before = grid->total(kRoe);
    GameClock& clock = GameClock::get();
    // The grid hears of the days from the clock; nothing here calls step(). Nine days pass in
    // silence and the tenth steps once. Land filled to level 20 of 63 leaves the roe deer room to
    // grow.
    for (int i = 0; i < 9; ++i) clock.nextDay();
    EXPECT_TRUE(heard.codes.empty());
    EXPECT_EQ(grid->total(kRoe), before);
    clock.nextDay();
    EXPECT_EQ(heard.codes, std::vector<int>{0});
    EXPECT_GT(grid->total(kRoe), before);
}

// Every tenth day steps the population once, whatever the speed, including the first of January
// of a year that starts on a tenth day (day 730 is one); a reset or a load in between steps nothing.
TEST_F(GridTest, EveryTenthDayStepsOnceAtEverySpeed) {
    GameClock& clock = GameClock::get();
    HistoryRecorder& history = HistoryRecorder::get();
    for (int speed = 1; speed < kSpeedCount; ++speed) {
        SCOPED_TRACE(speed);
        clock.reset();
        grid->build(landRect(5, 5, 7, 7, 20));
        history.reset();
        Recorder steps;
        grid->subscribe(&steps);
        double now = 0.0;
        setTime(now);
        clock.setSpeed(speed);
        // A frame lasts 1.1 game days, so each tick has at least a whole day to pass.
        const double frame = double(secondsPerDayOf(speed)) * 1.1;
        int secondOfJanuaryStepsBefore = -1;
        while (clock.totalDays() < 4 * 365) {
            now += frame;
            setTime(now);
            clock.tick();
            // Read right after the tick that reaches day 730: by then 730 / 10 = 73 steps are due,
            // that of 1 January included.
            if (clock.totalDays() == 730) secondOfJanuaryStepsBefore = int(steps.codes.size());
            if (clock.totalDays() == 1000 && steps.codes.size() == 100u) {
                clock.applySpeed(speed); // a load's notification on a tenth day
                EXPECT_EQ(steps.codes.size(), 100u);
            }
        }
        EXPECT_EQ(steps.codes.size(), size_t(4 * 365 / 10));
        EXPECT_EQ(secondOfJanuaryStepsBefore, 73) << "1 January of year 3 steps the population";
        EXPECT_EQ(history.yearStartDecade(2), 73);
        EXPECT_NE(history.decade(73).roe, 0.0f);
        grid->unsubscribe(&steps);
    }
}

class GridSaveTest : public GridTest {
protected:
    // Returns the body without its header. EXPECT is used because ASSERT returns without a value
    // and would not compile in a function that has a result.
    std::vector<uint8_t> saveGrid() {
        SaveSlot out(0, "/nonexistent/");
        EXPECT_TRUE(out.open(true));
        grid->serialize(out);
        return std::vector<uint8_t>(out.buffer().begin() + kSaveHeaderBytes, out.buffer().end());
    }
    // Puts a fresh header before the given body, so a refusal comes from the body; the result
    // tells whether the load went through.
    bool loadGrid(std::vector<uint8_t> body) {
        SaveSlot out(0, "/nonexistent/");
        EXPECT_TRUE(out.open(true));
        std::vector<uint8_t> bytes(out.buffer().begin(), out.buffer().begin() + kSaveHeaderBytes);
        bytes.insert(bytes.end(), body.begin(), body.end());
        SaveSlot in(0, "/nonexistent/");
        EXPECT_TRUE(in.openBytes(bytes.data(), bytes.size()));
        grid->serialize(in);
        return !in.failed();
    }
};

TEST_F(GridSaveTest, LoadedGridMatchesTheSavedOneButPoachingComesFromThePicture) {
    GridPictures pics = landRect(0, 0, 9, 9, 30);
    pics[kPicPoaching] = picture([](int x, int) { return green(x * 6); });
    grid->build(pics);
    setPatrol(grid->cell(2, 2), 0.05f);
    setWinter(grid->cell(3, 3), true);
    for (int i = 0; i < 5; ++i) grid->step();
    setLeopardVariant(2);
    const std::vector<uint8_t> body = saveGrid();
    // 622600 bytes are 4096 cells of 152 bytes and 8 more.
    EXPECT_EQ(body.size(), 622600u);
    // The cells are copied by value, but the links in the copy still point into the live grid, so
    // only plain fields are compared below.
    std::vector<MapCell> saved(grid->firstCell(), grid->firstCell() + kGridCells);

    // Picture and variant change before the load, which separates what the save restores from what
    // the grid takes from the current picture.
    pics[kPicPoaching] = picture([](int, int) { return green(10); });
    grid->build(pics);
    setLeopardVariant(0);
    Recorder heard;
    grid->subscribe(&heard);
    ASSERT_TRUE(loadGrid(body));
    EXPECT_EQ(heard.codes, std::vector<int>{0});
    EXPECT_FLOAT_EQ(populationModel().leopardVariant(), 1.1f);
    for (int i = 0; i < kGridCells; ++i) {
        const MapCell& now = grid->firstCell()[i];
        const MapCell& was = saved[size_t(i)];
        ASSERT_EQ(now.flags, was.flags) << i;
        ASSERT_EQ(now.musk.value, was.musk.value) << i;
        ASSERT_EQ(now.leopard.surplus, was.leopard.surplus) << i;
        ASSERT_EQ(now.winterFactor, was.winterFactor) << i;
        ASSERT_EQ(now.patrol, was.patrol) << i;
    }
    const MapCell& c = grid->cell(2, 2);
    EXPECT_FLOAT_EQ(c.poaching, 40.0f / 252.0f * ((0.05f + 0.15f) * 0.9844f));
    // Level 10 of 63 gives about 0.0313, less than the saved patrol of 0.05, so the net value is
    // about -0.0188: it is not cut at 0.
    EXPECT_FLOAT_EQ(c.netPoaching, c.poaching - 0.05f);
    EXPECT_EQ(c.neighbours[kEast], &grid->cell(3, 2));
}

TEST_F(GridSaveTest, BrokenFileLeavesTheGridAsItWas) {
    grid->build(landRect(0, 0, 4, 4, 30));
    std::vector<uint8_t> body = saveGrid();
    // Three steps move the grid away from the saved body, so a load that took hold would show in
    // the roe total.
    for (int i = 0; i < 3; ++i) grid->step();
    const float roe = grid->total(kRoe);

    // 1000 bytes end long before the 622600 of a full body; body itself stays whole for the next
    // part.
    std::vector<uint8_t> shortBody(body.begin(), body.begin() + 1000);
    EXPECT_FALSE(loadGrid(shortBody));
    EXPECT_EQ(grid->total(kRoe), roe);

    // A NaN in the roe value of the first cell.
    const size_t roeValue = 4 + 4 + 24;
    // Lowest byte first, these four make 0x7fc00000, a quiet NaN.
    body[roeValue + 0] = 0x00;
    body[roeValue + 1] = 0x00;
    body[roeValue + 2] = 0xc0;
    body[roeValue + 3] = 0x7f;
    EXPECT_FALSE(loadGrid(body));
    EXPECT_EQ(grid->total(kRoe), roe);
}

} // namespace
