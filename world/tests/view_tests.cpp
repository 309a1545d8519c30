/*
 * Checks the map camera, the layer flags, the area selection with its saved marks, and the leopard
 * counter against numbers that follow from the fixture's round set-up. Each set-up drops the
 * world's services and fetches new ones, so the service pointers hold for one test only, and a
 * test starts unscrolled, at the near zoom, with a counter bonus of 4. SelectionTest adds a full
 * land grid to CameraTest, while CounterTest builds a smaller one. Time moves only when a test
 * sets the timer or steps the clock.
 */
#include <cmath>
#include <numbers>

#include "world/save_slot.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

class CameraTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        camera = &MapCamera::get();
        layers = &LayerState::get();
        layers->setFlags(kLayerZoomedOut, false);
    }
    MapCamera* camera = nullptr;
    LayerState* layers = nullptr;
};

// The near zoom draws 36 pixels a cell, less the scroll; the far zoom draws 12 and ignores the
// scroll. Both views start at screen (217, 3). In the first row screen x 252 is map pixel 35 + 100
// = 135, and 135 / 36 gives column 3. Points beyond the grid clamp: screen x 0 gives -117 and
// column 0, and in the last row (1023 - 217) / 12 = 67 becomes 63.
TEST_F(CameraTest, ConversionsAtBothZooms) {
    camera->scrollBy(100, 50, false);
    struct Case {
        bool zoomedOut;
        Point map, screen;     // mapToScreen
        Point screenIn, cell;  // screenToCell
        Point cellIn, corner;  // cellToScreen
    } cases[] = {
        {false, {100, 50}, {217, 3}, {217 + 35, 3 + 35}, {3, 2}, {3, 2}, {217 + 8, 3 + 22}},
        {false, {0, 0}, {117, -47}, {0, 0}, {0, 1}, {63, 63}, {2268 - 100 + 217, 2268 - 50 + 3}},
        {false, {0, 0}, {117, -47}, {1020, 760}, {25, 22}, {0, 0}, {117, -47}},
        {true, {300, 36}, {317, 15}, {217 + 12, 3 + 11}, {1, 0}, {2, 5}, {217 + 24, 3 + 60}},
        {true, {0, 0}, {217, 3}, {0, 0}, {0, 0}, {63, 63}, {217 + 756, 3 + 756}},
        {true, {0, 0}, {217, 3}, {1023, 767}, {63, 63}, {0, 0}, {217, 3}},
    };
    for (const Case& c : cases) {
        layers->setFlags(kLayerZoomedOut, c.zoomedOut);
        SCOPED_TRACE(c.zoomedOut);
        EXPECT_EQ(camera->mapToScreen(c.map), c.screen);
        EXPECT_EQ(camera->screenToCell(c.screenIn), c.cell);
        EXPECT_EQ(camera->cellToScreen(c.cellIn), c.corner);
    }
    // The last row leaves the view zoomed out, so the tile is 12 here. pixelToCell still divides
    // by 36, as map pixels do not depend on the zoom: 71 is in column 1 and 72 starts row 2.
    EXPECT_EQ(layers->tileSize(), 12);
    EXPECT_EQ(pixelToCell(Point{71, 72}), (Point{1, 2}));
}

TEST_F(CameraTest, CentreOnAndClamping) {
    Recorder heard;
    camera->subscribe(&heard);
    // Centring takes half the view, 375 by 360, off the point. Here that is negative and clamps to
    // the scroll the camera already has; below, 1000 - 375 = 625 and 800 - 360 = 440.
    camera->centreOn(Point{0, 0}, false);
    EXPECT_EQ(camera->scroll(), (Point{0, 0}));
    EXPECT_TRUE(heard.codes.empty()) << "no move, no notice";
    camera->centreOn(Point{5000, 5000}, false);
    EXPECT_EQ(camera->scroll(), (Point{1553, 1583}));
    camera->centreOn(Point{1000, 800}, false);
    EXPECT_EQ(camera->scroll(), (Point{625, 440}));
    // The axes clamp separately: x stops at 0 while y still moves from 440 to 450.
    camera->scrollBy(-2000, 10, false);
    EXPECT_EQ(camera->scroll(), (Point{0, 450}));
    EXPECT_EQ(heard.codes.size(), 3u);
}

TEST_F(CameraTest, EasedMoveFollowsTheSine) {
    // The time is set before the move because the easing runs from the frame time of the call,
    // here from 1.0 to 1.6.
    setTime(1.0);
    camera->scrollBy(400, 200, true);
    EXPECT_TRUE(camera->moving());
    EXPECT_EQ(camera->scroll(), (Point{0, 0}));
    setTime(1.3); // half the 0.6 s
    camera->tick();
    // k is sin(pi / 4), about 0.707, so the camera should be near (283, 141). The tolerance of one
    // pixel covers the rounding to whole pixels and timer ticks.
    const float k = std::sin(0.5f * std::numbers::pi_v<float> / 2.0f);
    EXPECT_NEAR(camera->scroll().x, 400 * k, 1.0f);
    EXPECT_NEAR(camera->scroll().y, 200 * k, 1.0f);
    setTime(1.7);
    camera->tick();
    EXPECT_EQ(camera->scroll(), (Point{400, 200}));
    EXPECT_FALSE(camera->moving());

    camera->setSmoothNav(false); // the player's setting turns easing off
    camera->scrollBy(10, 0, true);
    EXPECT_FALSE(camera->moving());
    EXPECT_EQ(camera->scroll(), (Point{410, 200}));
}

TEST_F(CameraTest, LoadStopsTheEasing) {
    // No tick follows, so the scroll saved is still 0 with a move to 700 under way. If loading
    // kept that move, later ticks would carry the camera off the loaded position.
    camera->scrollBy(700, 0, true);
    SaveSlot out(0, "/nonexistent/");
    ASSERT_TRUE(out.open(true));
    camera->serialize(out);
    const std::vector<uint8_t> bytes = out.buffer();
    SaveSlot in(0, "/nonexistent/");
    ASSERT_TRUE(in.openBytes(bytes.data(), bytes.size()));
    camera->serialize(in);
    EXPECT_FALSE(camera->moving());
    EXPECT_EQ(camera->scroll(), (Point{0, 0}));
}

TEST_F(CameraTest, LayerGroupsExcludeEachOther) {
    EXPECT_EQ(LayerState().flags(), 0x2d90ee1u) << "the word that new games start with and saves hold";
    layers->setFlags(kLayerLeopards | kLayerPoa | kLayerAreaLabels, true);
    Recorder heard;
    // Subscribing after the first setFlags keeps that change out of the count. The five notices
    // are three setFlags calls that change something and two toggles.
    layers->subscribe(&heard);
    layers->setFlags(kLayerRoe, true); // a density layer: the other density bits go, the filters stay
    EXPECT_EQ(layers->flags() & kLayerDensityGroup, kLayerRoe);
    EXPECT_TRUE(layers->has(kLayerPoa));
    EXPECT_TRUE(layers->has(kLayerAreaLabels));
    layers->setFlags(kLayerFodSol, true); // a filter of the group: the other filters go
    EXPECT_EQ(layers->flags() & kLayerFilterGroup, kLayerFodSol);
    EXPECT_TRUE(layers->has(kLayerRoe));
    layers->setFlags(kLayerRsv, true); // outside the groups: nothing else changes
    EXPECT_TRUE(layers->has(kLayerFodSol) && layers->has(kLayerRsv));
    layers->toggle(kLayerFodSol);
    EXPECT_FALSE(layers->has(kLayerFodSol));
    layers->toggle(kLayerFodSoy);
    EXPECT_TRUE(layers->has(kLayerFodSoy));
    layers->setFlags(kLayerFodSoy, true); // no change, no notice
    EXPECT_EQ(heard.codes.size(), 5u);
}

class SelectionTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        // With land on the whole grid, the number of marked cells is simply the width times the
        // height of the rectangle.
        MapGrid::get().build(landRect(0, 0, 63, 63));
        selection = &AreaSelection::get();
    }
    // A point 5 pixels inside the cell's top left corner. It holds only for the unscrolled near
    // view that the set-up leaves.
    static Point screenOfCell(int x, int y) { return Point{217 + 36 * x + 5, 3 + 36 * y + 5}; }
    int marked() {
        int n = 0;
        for (const MapCell* c = MapGrid::get().firstCell(); c; c = c->next) n += (c->flags & kCellSelected) != 0;
        return n;
    }
    AreaSelection* selection = nullptr;
};

TEST_F(SelectionTest, ShortDragSelectsNothing) {
    selection->press(screenOfCell(2, 2), false);
    EXPECT_TRUE(selection->idle());
    selection->drag(Point{screenOfCell(2, 2).x + 2, screenOfCell(2, 2).y + 2});
    EXPECT_FALSE(selection->release(Point{screenOfCell(2, 2).x + 2, screenOfCell(2, 2).y + 2})); // 8 < 9
    EXPECT_EQ(marked(), 0);
    EXPECT_TRUE(selection->idle());

    selection->press(screenOfCell(4, 3), false);
    EXPECT_TRUE(selection->drag(screenOfCell(1, 5)));
    EXPECT_FALSE(selection->idle());
    EXPECT_TRUE(selection->release(screenOfCell(1, 5)));
    // The corners come out in order whichever way the drag went: from (4, 3) to (1, 5) is columns
    // 1 to 4 and rows 3 to 5, 4 * 3 = 12 cells.
    EXPECT_EQ(selection->start(), (Point{1, 3}));
    EXPECT_EQ(selection->end(), (Point{4, 5}));
    EXPECT_EQ(marked(), 12);
    // The right and bottom edges lie past the last cell: (4 + 1) * 36 = 180 and (5 + 1) * 36 =
    // 216.
    const Rect r = selection->pixelRect();
    EXPECT_EQ(r, (Rect{217 + 36, 3 + 108, 217 + 180, 3 + 216}));

    // A new press clears the marks unless told to keep them.
    selection->press(screenOfCell(10, 10), true);
    EXPECT_EQ(marked(), 12);
    selection->press(screenOfCell(10, 10), false);
    EXPECT_EQ(marked(), 0);
}

TEST_F(SelectionTest, SingleCellModeNeedsNoDistance) {
    selection->setSingleCell(true);
    selection->press(screenOfCell(7, 8), false);
    EXPECT_FALSE(selection->idle());
    // In this mode the drag moves the one cell instead of stretching a rectangle, so start follows
    // the pointer and (7, 8) is given up.
    selection->drag(screenOfCell(9, 9));
    EXPECT_EQ(selection->start(), (Point{9, 9}));
    EXPECT_TRUE(selection->release(screenOfCell(9, 9)));
    EXPECT_EQ(marked(), 1);
    EXPECT_TRUE(MapGrid::get().cell(9, 9).flags & kCellSelected);
    // The mode lasts for one selection; the release switches it off.
    EXPECT_FALSE(selection->singleCell());
}

TEST_F(SelectionTest, CoverageShownWhilePatrolAreaIsPicked) {
    // The hooks are plain function pointers, so their lambdas cannot capture and must use statics.
    // These outlive the test, hence the reset before use.
    static std::string shown;
    static int deal;
    shown.clear();
    deal = 0;
    worldHooks().showMessage = [](const std::string& t) { shown = t; };
    worldHooks().mapTargetDeal = [] { return int32_t(deal); };
    selection->press(screenOfCell(0, 0), false);
    selection->drag(screenOfCell(4, 4));
    EXPECT_EQ(shown, "") << "no patrol area is being picked";
    deal = kDealPoa;
    // The 24000 is maxArea less effArea of the fixture's table, 32000 - 8000, and a cell counts
    // for 23730 / 30 = 791.
    selection->drag(screenOfCell(4, 5)); // 30 cells: (8000 - 23730) / 24000 + 1 = 34%
    EXPECT_EQ(shown, " 34%");
    // 4 cells make 3164, below effArea; the formula gives 1.20, which is shown as 100%.
    selection->drag(screenOfCell(1, 1));
    EXPECT_EQ(shown, " 100%");
}

TEST_F(SelectionTest, MarkSnapshotRestoresTheMarks) {
    selection->press(screenOfCell(0, 0), false);
    selection->release(screenOfCell(2, 0));
    CellMarkSnapshot& snapshot = CellMarkSnapshot::get();
    snapshot.save();
    // This press does not keep marks, so the three saved ones are gone from the grid before the
    // restore, which must also remove the nine new ones.
    selection->press(screenOfCell(10, 10), false);
    selection->release(screenOfCell(12, 12));
    EXPECT_EQ(marked(), 9);
    snapshot.restore();
    EXPECT_EQ(marked(), 3);
    EXPECT_TRUE(MapGrid::get().cell(1, 0).flags & kCellSelected);
}

class CounterTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        MapGrid::get().build(landRect(0, 0, 9, 9)); // 100 cells of 0.2156 leopards
        counter = &LeopardCounter::get();
        counter->reset();
        ScenarioMisc misc;
        misc.bonWait = 30;
        misc.leoCrtcl = 25.0f;
        setScenarioMisc(misc);
        clock = &GameClock::get();
    }
    void day(int n) {
        for (int i = 0; i < n; ++i) clock->nextDay();
    }
    LeopardCounter* counter = nullptr;
    GameClock* clock = nullptr;
};

TEST_F(CounterTest, BonusDecaysOnlyInCriticalTimes) {
    EXPECT_NEAR(counter->value(), 21.56f + 4.0f, 1e-4f);
    // The wait must be exceeded, not just reached: with bonWait 30 a drop needs day 31. The
    // critical test uses the leopards without the bonus, since 21.56 + 4 would be above 25.
    day(31);
    counter->decayBonus();
    EXPECT_FLOAT_EQ(counter->bonus(), 3.0f) << "21.56 leopards are below the critical 25";
    day(30);
    counter->decayBonus();
    EXPECT_FLOAT_EQ(counter->bonus(), 3.0f) << "not more than 30 days since the last drop";
    day(1);
    counter->decayBonus();
    EXPECT_FLOAT_EQ(counter->bonus(), 2.0f);

    ScenarioMisc misc = scenarioMisc();
    misc.leoCrtcl = 20.0f;
    setScenarioMisc(misc);
    day(100);
    counter->decayBonus();
    EXPECT_FLOAT_EQ(counter->bonus(), 2.0f) << "not critical";

    counter->addBonus(-1.5f);
    misc.leoCrtcl = 25.0f;
    setScenarioMisc(misc);
    // No day passes before this call, so it also shows that the refused decay above did not
    // restart the wait.
    counter->decayBonus();
    EXPECT_EQ(counter->bonus(), 0.0f) << "0.5 decays to 0, not to -0.5";
    counter->addBonus(-3.0f);
    EXPECT_EQ(counter->bonus(), 0.0f);
}

TEST_F(CounterTest, FollowsTheGridAndSharesTheBonusByArea) {
    Recorder heard;
    counter->subscribe(&heard);
    MapGrid::get().removeLeopard();
    EXPECT_NEAR(counter->base(), 20.56f, 1e-4f);
    EXPECT_EQ(heard.codes, std::vector<int>{0});
    // The bonus is spread in proportion to the leopards: 25 * 0.2156 = 5.39, times 1 + 4 / 20.56 =
    // 1.195, is about 6.44.
    const float block = counter->areaLeopards(5, 5, 9, 9); // 25 cells, none touched by the removal
    EXPECT_NEAR(block, 25 * 0.2156f * (1.0f + 4.0f / 20.56f), 1e-3f);
}

TEST_F(CounterTest, HeaderRoundsTheCounterAsTheLeftPanelShowsIt) {
    struct Case {
        float base;
        int header;
    } cases[] = {{8.0f, 12}, {9.0f, 13}, {8.3f, 12}, {8.5f, 13}}; // with the bonus of 4: 12.0, 13.0, 12.3, 12.5
    for (const Case& c : cases) {
        MapGrid& grid = MapGrid::get();
        grid.build(landRect(0, 0, 0, 0, 0));
        // The value is written straight into the cell, so the totals must be recomputed before the
        // counter and the header can show it. The 12.5 case pins halves to round up, where
        // rounding to even would give 12.
        grid.cell(0, 0).leopard.value = c.base;
        grid.recomputeTotals();
        counter->reset();
        SaveSlot slot(0, "/nonexistent/");
        ASSERT_TRUE(slot.open(true));
        EXPECT_EQ(slot.header().leopards, c.header) << c.base;
    }
}

} // namespace
