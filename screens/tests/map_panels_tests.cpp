// The minimap and its zoom button, the filter indicator, the legend and the year chart.
#include "screen_fixture.h"

#include <cmath>

#include "world/deal_selection.h"
#include "world/game_clock.h"
#include "world/layer_state.h"
#include "world/map_camera.h"

namespace {

using namespace screentest;

class PanelsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        camera = &MapCamera::get();
        // Smooth navigation is on, so a test can tell a move that eases from one that jumps.
        camera->setSmoothNav(true);
        mini = screen->miniMap();
    }
    // The camera scrolls by a distance, so the present position is taken off to reach an absolute
    // one.
    void scrollTo(int x, int y) { camera->scrollBy(x - camera->scroll().x, y - camera->scroll().y, false); }
    MapCamera* camera = nullptr;
    MiniMap* mini = nullptr;
};

TEST_F(PanelsTest, ViewFrameAtTheCornersOfTheMap) {
    EXPECT_EQ(MiniMap::viewFrameFor(Point{0, 0}), (Rect{18, 16, 77, 73}));
    // The far corner of the scroll range: the frame's right and bottom edges land on 202 and 199,
    // the edges of the minimap itself.
    EXPECT_EQ(MiniMap::viewFrameFor(Point{1553, 1583}), (Rect{142, 141, 202, 199}));
    for (Point s : {Point{0, 0}, Point{777, 901}, Point{1553, 1583}}) {
        const Rect f = MiniMap::viewFrameFor(s);
        EXPECT_TRUE(f.width() == 59 || f.width() == 60) << f.width();
        // 57 rows, one more where the division rounds the top down and the bottom not.
        EXPECT_TRUE(f.height() == 57 || f.height() == 58) << f.height();
        // Zoomed out the view shows all but the map's last columns and rows, wherever it scrolled.
        EXPECT_EQ(MiniMap::viewFrameFor(s, true), (Rect{18, 16, 197, 187}));
    }
}

TEST_F(PanelsTest, ClickOutsideTheFrameCentresWithEasing) {
    LayerState::get().setFlags(kLayerZoomedOut, false); // the normal view's frame
    scrollTo(0, 0);
    redraw();
    click(150, 120);
    EXPECT_TRUE(camera->moving());
    // The clicked point is scaled up from 184 minimap pixels to 2304 map pixels, then half the
    // view is taken off to centre it: 132 * 2304 / 184 = 1652, less 375 is 1277, and 102 gives
    // 1277, less 360 is 917.
    EXPECT_EQ(camera->target(), (Point{(150 - 18) * 2304 / 184 - 375, (120 - 18) * 2304 / 184 - 360}));
}

TEST_F(PanelsTest, DraggingTheFrameMovesTheViewWithoutEasing) {
    LayerState::get().setFlags(kLayerZoomedOut, false); // the normal view's frame
    scrollTo(0, 0);
    redraw();
    // Kept so that the end of the test can show that the cursor put up for the drag is taken off
    // again.
    const size_t depth = CursorManager::stackDepth();
    EXPECT_TRUE(press(40, 40));
    EXPECT_TRUE(mini->dragging());
    EXPECT_EQ(CursorManager::currentKind(), CursorManager::kMove);
    EXPECT_TRUE(move(50, 45));
    EXPECT_FALSE(camera->moving());
    // The view follows the mouse's movement, not its position: 10 pixels right and 5 down, scaled
    // to the map and rounded down, give a scroll of 125 and 62.
    EXPECT_EQ(camera->scroll(), (Point{10 * 2304 / 184, 5 * 2304 / 184}));
    frame();
    // Dotted while dragging: the frame's top side has gaps.
    const Rect f = mini->viewFrame();
    int lit = 0;
    for (int x = f.left + 2; x < f.right - 2; ++x) lit += pixel(x, f.top) == 0xFFFF;
    EXPECT_GT(lit, 5);
    // A solid side would light all the pixels looked at, the width less 4, and so fail this limit.
    EXPECT_LT(lit, f.width() - 8);
    EXPECT_TRUE(release(50, 45));
    EXPECT_FALSE(mini->dragging());
    EXPECT_EQ(CursorManager::stackDepth(), depth);
    EXPECT_EQ(app->dispatcher()->capture(), nullptr);
}

TEST_F(PanelsTest, ZoomButtonLooksAndItsHitRectangle) {
    ZoomButton* zoom = mini->zoomButton();
    LayerState::get().setFlags(kLayerZoomedOut, true);
    EXPECT_EQ(zoom->visualState(), 0);
    LayerState::get().setFlags(kLayerZoomedOut, false);
    EXPECT_EQ(zoom->visualState(), 1);
    // Pressing changes only the look, to state 3; the zoom itself switches on the release.
    EXPECT_TRUE(press(170, 160));
    EXPECT_EQ(zoom->visualState(), 3);
    EXPECT_TRUE(release(170, 160));
    EXPECT_TRUE(LayerState::get().zoomedOut());
    EXPECT_EQ(zoom->visualState(), 0);
    // The border round the picture: inside the widget, outside the hit rectangle.
    EXPECT_FALSE(zoom->hitTest(Point{190, 180}));
    // The hit rectangle is smaller than the widget: 154, 147 is inside it and 184, 170 already
    // outside. The click on the border below must therefore leave the map zoomed out.
    EXPECT_TRUE(zoom->hitTest(Point{154, 147}));
    EXPECT_FALSE(zoom->hitTest(Point{184, 170}));
    click(190, 180);
    EXPECT_TRUE(LayerState::get().zoomedOut());
}

TEST_F(PanelsTest, FilterIndicatorFrames) {
    const struct {
        uint32_t flags;
        // When 0x100 and 0x1000 are both set the frame of 0x100 is shown. A flag without a
        // picture, or no flag at all, gives -1.
        int frame;
    } cases[] = {{0x100, 0},       {0x1000, 6}, {0x2000, 1}, {0x4000, 5}, {0x8000, 2}, {0x20000, 3},
                 {0x40000, 4},     {0x100 | 0x1000, 0},      {0x80000, -1},           {0, -1}};
    for (const auto& c : cases) EXPECT_EQ(FilterIndicator::frameFor(c.flags), c.frame) << std::hex << c.flags;
}

TEST_F(PanelsTest, FilterIndicatorShowsTheDealBeingPlaced) {
    // With the whole filter group off, whatever the indicator shows later can come only from the
    // selected deal.
    LayerState::get().setFlags(kLayerFilterGroup, false);
    redraw();
    const uint16_t before = uint16_t(pixel(238, 15));
    EXPECT_FALSE(screen->mapView()->filterIndicator()->showsFilter());
    DealSelection::get().select(25); // fire breaks: their layer in the frame
    redraw();
    // Frame 4 is the one that the table in the test above gives for flag 0x40000.
    EXPECT_EQ(screen->mapView()->filterIndicator()->frameIndex(), 4);
    EXPECT_EQ(pixel(238, 15), ogRgbTo565(0xFFE1BF));
    DealSelection::get().clear();
    redraw();
    EXPECT_EQ(pixel(238, 15), before);
}

TEST_F(PanelsTest, LegendFollowsTheDensityLayer) {
    MapLegend* legend = screen->mapView()->legend();
    LayerState::get().setFlags(kLayerLeopards, true);
    EXPECT_TRUE(legend->isVisible());
    EXPECT_EQ(legend->caption(), ResourceManager::get().getText("dt_leg_leo"));
    EXPECT_EQ(legend->swatch(0), 0xFFFFFFu);
    EXPECT_EQ(legend->swatch(5), 0xCEBA86u);
    EXPECT_NE(legend->maximumText(), "0");
    EXPECT_FALSE(legend->showsBlackSwatch()) << "no leopard cell is painted black";
    // The leopard layer is not switched off first: turning on another density layer takes its
    // place, and the legend must follow.
    LayerState::get().setFlags(kLayerMusk, true);
    EXPECT_EQ(legend->row(), 1);
    EXPECT_TRUE(legend->showsBlackSwatch()) << "musk deer cells with an epizootic are black";
    LayerState::get().setFlags(kLayerPoaching, true);
    EXPECT_EQ(legend->row(), 4);
    EXPECT_EQ(legend->caption(), ResourceManager::get().getText("dt_leg_poach"));
    EXPECT_NE(legend->maximumText(), "0");
    LayerState::get().setFlags(kLayerPoaching, false);
    EXPECT_FALSE(legend->isVisible());
}

TEST_F(PanelsTest, YearChartStripSplitAndProgress) {
    // The start is -185 - (day + 1) * 420 / 365. Day 0 gives -186; day 364 gives -605, which is
    // moved one strip width to the right, to -185. With a width of 0 there is nothing to add, and
    // day 100 stays at -301.
    EXPECT_EQ(YearChartPanel::stripStart(0, 420), -186);
    EXPECT_EQ(YearChartPanel::stripStart(364, 420), -605 + 420);
    EXPECT_EQ(YearChartPanel::stripStart(100, 0), -185 - 101 * 420 / 365) << "no width, no wrap";
    EXPECT_EQ(YearChartPanel::splitColumn(-230), 142);
    EXPECT_EQ(YearChartPanel::splitColumn(22), 115 + 22 + 28) << "a label band is kept whole";
    EXPECT_EQ(YearChartPanel::splitColumn(0), 143) << "today on the band's last column";
    EXPECT_EQ(YearChartPanel::progressWidth(0), 0);
    // The values fit (day + 1) * 176 / 10950 rounded down: day 61 gives 0, day 62 gives 1, and day
    // 10949 fills all 176 pixels.
    EXPECT_EQ(YearChartPanel::progressWidth(61), 0);
    EXPECT_EQ(YearChartPanel::progressWidth(62), 1);
    EXPECT_EQ(YearChartPanel::progressWidth(10949), 176);
}

TEST_F(PanelsTest, YearChartCurveStaysOnTheChartAndNeedsAGoal) {
    EXPECT_EQ(YearChartPanel::curveRow(0, 60), 608);
    EXPECT_EQ(YearChartPanel::curveRow(60, 60), 544);
    // The goal lies 64 rows above zero, 608 - 64 = 544. Ten times the goal would be row -32 and is
    // held at 535, -100 leopards are held at 628, and a value that is not a number also ends on
    // row 535.
    EXPECT_EQ(YearChartPanel::curveRow(600, 60), 535);
    EXPECT_EQ(YearChartPanel::curveRow(-100, 60), 628);
    EXPECT_EQ(YearChartPanel::curveRow(std::nanf(""), 60), 535);

    // Static, so that the source's lambda can read it without a capture, which a plain function
    // pointer does not allow.
    static float goal = 0;
    yearChartSource().decadeLeopards = [](int32_t) { return 30.0f; };
    yearChartSource().leopardGoal = [] { return goal; };
    auto curvePixels = [&] {
        redraw();
        int n = 0;
        for (int y = 535; y < 629; ++y)
            for (int x = 31; x < 207; ++x) n += pixel(x, y) == ogRgbTo565(0x64DCB0);
        return n;
    };
    // A goal of zero or less gives the curve no scale, so not one pixel of its colour may appear.
    for (float g : {0.0f, -5.0f}) {
        goal = g;
        EXPECT_EQ(curvePixels(), 0) << "goal " << g;
    }
    goal = 60;
    // The same 30 leopards now have a goal of 60 to be measured against, so the curve must appear.
    EXPECT_GT(curvePixels(), 0);
}

} // namespace
