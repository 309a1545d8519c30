// The map view: edge scrolling, zoom and scroll keys, the wheel, area selection, the hover states
// and the picks of map-target mode, each way out of a state giving back the capture and the cursor.
#include "screen_fixture.h"

#include "world/area_selection.h"
#include "world/deal_operations.h"
#include "world/deal_selection.h"
#include "world/layer_state.h"
#include "world/map_camera.h"
#include "world/map_grid.h"
#include "world/map_object_list.h"
#include "world/village.h"

namespace {

using namespace screentest;

// The pointer position that the view polls. The hook is a lambda without captures, so the point is
// kept in a static, and tests move the pointer by assigning to the returned reference.
Point& pointer() {
    static Point p;
    return p;
}

class MapViewTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The middle of the screen, away from the edges, so that no test starts out scrolling.
        pointer() = Point{512, 384};
        // Must follow the base SetUp, which replaces the whole set of hooks.
        uiFeedbackHooks().pointerPosition = [] { return pointer(); };
        view = screen->mapView();
        LayerState::get().setFlags(kLayerZoomedOut, false);
        MapCamera& camera = MapCamera::get();
        camera.setSmoothNav(false);
        // Brings the scroll to exactly (600, 600), with room to move in both directions; the
        // expected positions in the tests count from here.
        camera.scrollBy(600 - camera.scroll().x, 600 - camera.scroll().y, false);
        frame();
    }
    Point scroll() { return MapCamera::get().scroll(); }
    bool captured() { return app->dispatcher()->capture() != nullptr; }
    // A point of the open map that lies on the given cell.
    Point onCell(int cx, int cy) {
        Point p = MapCamera::get().cellToScreen(Point{cx, cy});
        // Half of a 36-pixel cell, so the point lies in the middle of the cell while the map is
        // zoomed in.
        p.add(18, 18);
        return p;
    }
    // Sets the flag directly, without a drag; both corners are included.
    void selectCells(int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) MapGrid::get().cell(x, y).flags |= kCellSelected;
    }

    MapView* view = nullptr;
};

TEST_F(MapViewTest, EdgeScrollingWaitsThenRunsAt800PixelsASecond) {
    const size_t depth = CursorManager::stackDepth();
    pointer() = Point{0, 300};
    frame(16);
    EXPECT_EQ(view->state(), MapView::kEdgeWait);
    frame(300);
    EXPECT_EQ(view->state(), MapView::kEdgeWait) << "0.3 s: still waiting";
    EXPECT_EQ(scroll(), (Point{600, 600}));
    // The wait has now lasted over 0.4 s. The frame that switches to scrolling does not move the
    // map yet: the next 0.1 s alone accounts for the 80 pixels from 600 to 520.
    frame(120);
    EXPECT_EQ(view->state(), MapView::kEdgeScroll);
    EXPECT_EQ(CursorManager::stackDepth(), depth + 1);
    frame(100); // 0.1 s at 800 pixels a second
    EXPECT_EQ(scroll(), (Point{520, 600}));
    EXPECT_EQ(CursorManager::currentKind(), CursorManager::kScrollLeft);
    pointer() = Point{1023, 767};
    frame(50);
    // In the corner both axes run at full speed: 0.05 s gives 40 pixels right and 40 down. The
    // cursor can show one direction only, and down wins.
    EXPECT_EQ(scroll(), (Point{560, 640}));
    EXPECT_EQ(CursorManager::currentKind(), CursorManager::kScrollDown);
    pointer() = Point{1022, 766}; // still at the edge, but on the column and row that scroll nowhere
    frame(50);
    EXPECT_EQ(view->state(), MapView::kEdgeScroll);
    EXPECT_EQ(scroll(), (Point{560, 640}));
    pointer() = Point{500, 400};
    frame(16);
    EXPECT_EQ(view->state(), MapView::kIdle);
    // The scroll cursor has been taken off the stack again, so leaving the edge balances the push
    // made on entering.
    EXPECT_EQ(CursorManager::stackDepth(), depth);
}

TEST_F(MapViewTest, NoEdgeScrollingWhileZoomedOutOrCaptured) {
    pointer() = Point{0, 300};
    LayerState::get().setFlags(kLayerZoomedOut, true);
    // Two seconds in all, several times the wait that starts scrolling in the test above.
    for (int i = 0; i < 40; ++i) frame(50);
    EXPECT_EQ(view->state(), MapView::kIdle);
    LayerState::get().setFlags(kLayerZoomedOut, false);
    // Any widget holding the capture blocks edge scrolling, here the mini-map.
    app->dispatcher()->setCapture(screen->miniMap());
    for (int i = 0; i < 40; ++i) frame(50);
    EXPECT_EQ(view->state(), MapView::kIdle);
    EXPECT_EQ(scroll(), (Point{600, 600}));
    app->dispatcher()->setCapture(nullptr);
}

TEST_F(MapViewTest, TabZoomsAndArrowsStepWithoutEasing) {
    // Easing is switched on deliberately: the full step must still show at once after each key.
    MapCamera::get().setSmoothNav(true);
    EXPECT_TRUE(key(sys::VK_LEFT));
    EXPECT_EQ(scroll(), (Point{568, 600}));
    EXPECT_TRUE(key(sys::VK_DOWN));
    EXPECT_EQ(scroll(), (Point{568, 632}));
    EXPECT_TRUE(key(sys::VK_TAB));
    EXPECT_TRUE(LayerState::get().zoomedOut());
    EXPECT_TRUE(key(sys::VK_RIGHT));
    // The step is 32 pixels zoomed in and 48 zoomed out, so x goes from 568 to 616.
    EXPECT_EQ(scroll(), (Point{616, 632})) << "48 pixels zoomed out";
    EXPECT_TRUE(key(sys::VK_TAB));
    EXPECT_FALSE(LayerState::get().zoomedOut());
    // A key the view has no use for is reported as not handled.
    EXPECT_FALSE(key('A'));
}

TEST_F(MapViewTest, WheelZoomsAndIsNeverConsumed) {
    EXPECT_FALSE(wheel(120, 500, 300)); // forward while zoomed in: nothing
    EXPECT_FALSE(LayerState::get().zoomedOut());
    EXPECT_FALSE(wheel(-120, 500, 300));
    EXPECT_TRUE(LayerState::get().zoomedOut());
    // A second step back while already zoomed out changes nothing; the wheel sets the zoom and
    // does not toggle it.
    EXPECT_FALSE(wheel(-120, 500, 300));
    EXPECT_TRUE(LayerState::get().zoomedOut());
    EXPECT_FALSE(wheel(120, 500, 300));
    EXPECT_FALSE(LayerState::get().zoomedOut());
}

TEST_F(MapViewTest, DraggingSelectsCellsAndGivesBackTheCapture) {
    const size_t depth = CursorManager::stackDepth();
    const Point a = onCell(20, 20), b = onCell(22, 21);
    EXPECT_TRUE(press(a.x, a.y));
    EXPECT_EQ(view->state(), MapView::kDragging);
    EXPECT_TRUE(view->holdsCapture());
    EXPECT_EQ(CursorManager::currentKind(), CursorManager::kAreaSelection);
    EXPECT_TRUE(move(b.x, b.y));
    EXPECT_FALSE(AreaSelection::get().idle());
    EXPECT_TRUE(release(b.x, b.y));
    EXPECT_EQ(view->state(), MapView::kIdle);
    EXPECT_FALSE(captured());
    EXPECT_EQ(CursorManager::stackDepth(), depth);
    // Columns 20 to 22 by rows 20 to 21, both ends included, make 3 * 2 = 6 cells.
    EXPECT_EQ(countCells(kCellSelected, 0), 6);
}

TEST_F(MapViewTest, EveryWayOutOfTheHoverGivesBackCaptureAndCursor) {
    const size_t depth = CursorManager::stackDepth();
    selectCells(20, 20, 21, 21);
    const Point on = onCell(20, 20), off = onCell(25, 25);
    // One way of leaving the hover, with the dialog it must open, or null when it must open none.
    struct Exit {
        const char* name;
        std::function<void(MapViewTest&)> leave;
        const char* dialog;
    };
    // The rows share one view, so none may disturb the next. The wheel row turns forward, which
    // does nothing to a map that is already zoomed in.
    const Exit exits[] = {
        {"moving off", [off](MapViewTest& t) { t.move(off.x, off.y); }, nullptr},
        {"moving onto the panel", [](MapViewTest& t) { t.move(100, 300); }, nullptr},
        {"left click", [on](MapViewTest& t) { t.press(on.x, on.y); }, "terrain"},
        {"right click", [on](MapViewTest& t) { t.rightPress(on.x, on.y); }, "terrain"},
        {"wheel", [on](MapViewTest& t) { t.wheel(120, on.x, on.y); }, nullptr},
        {"a key", [](MapViewTest& t) { t.key('A'); }, nullptr},
    };
    for (const Exit& e : exits) {
        // Emptied for each row, because the whole list is compared below; a dialog opened twice
        // would fail too.
        opened().dialogs.clear();
        // Enters the hover afresh: the selected cell under the pointer makes the view take the
        // capture and push the finger cursor.
        ASSERT_TRUE(move(on.x, on.y)) << e.name;
        ASSERT_EQ(view->state(), MapView::kOverCell) << e.name;
        EXPECT_EQ(CursorManager::currentKind(), CursorManager::kFinger);
        EXPECT_TRUE(view->holdsCapture());
        e.leave(*this);
        EXPECT_EQ(view->state(), MapView::kIdle) << e.name;
        EXPECT_FALSE(captured()) << e.name;
        EXPECT_EQ(CursorManager::stackDepth(), depth) << e.name;
        EXPECT_EQ(opened().dialogs, e.dialog ? std::vector<std::string>{e.dialog} : std::vector<std::string>{}) << e.name;
        // Ends the left press of the click row, which sends no release itself.
        release(0, 0);
    }
    // Shift alone keeps the hover.
    ASSERT_TRUE(move(on.x, on.y));
    key(sys::VK_SHIFT);
    EXPECT_EQ(view->state(), MapView::kOverCell);
    // Leaves the hover, so the capture is not still held when the test ends.
    move(off.x, off.y);
}

TEST_F(MapViewTest, PanelsAndFramesOverTheMapStartNoSelection) {
    const Point chart{230, 600}, legend{700, 650}, ruler{300, 700};
    for (Point p : {chart, legend, ruler}) {
        // The legend is shown only with a density layer on, so the layer is needed for the legend
        // point to be covered.
        LayerState::get().setFlags(kLayerLeopards, true);
        EXPECT_FALSE(view->onOpenMap(p)) << p.x << "," << p.y;
        press(p.x, p.y);
        EXPECT_NE(view->state(), MapView::kDragging) << p.x << "," << p.y;
        release(p.x, p.y);
    }
    // With the layer off the legend hides, and the same point counts as open map again.
    LayerState::get().setFlags(kLayerLeopards, false);
    EXPECT_FALSE(screen->mapView()->legend()->isVisible());
    EXPECT_TRUE(view->onOpenMap(legend)) << "the hidden legend does not cover the map";
    EXPECT_FALSE(view->onOpenMap(Point{965, 300})) << "the right frame's trim";
    EXPECT_TRUE(view->onOpenMap(Point{600, 300}));
}

TEST_F(MapViewTest, MapTargetClicksOnEmptyMapClearPicksUnlessShift) {
    DealSelection::get().select(2); // education: villages are picked
    MapObject* village = findObject(kObjVillage);
    ASSERT_NE(village, nullptr);
    // Picked directly, so the test depends only on what the two presses on empty map do.
    village->setFlags(kObjPicked);
    const Point empty{600, 300};
    ASSERT_TRUE(view->onOpenMap(empty));
    // Shift travels in the key state of the mouse message, not as a key press.
    EXPECT_TRUE(press(empty.x, empty.y, sys::MK_SHIFT));
    EXPECT_TRUE(village->has(kObjPicked));
    EXPECT_TRUE(press(empty.x, empty.y));
    EXPECT_FALSE(village->has(kObjPicked));
    // In map-target mode with a deal that picks villages, a press on empty map starts no drag.
    EXPECT_EQ(view->state(), MapView::kIdle);
    DealSelection::get().clear();
}

TEST_F(MapViewTest, RaidDealSelectsASingleCellThatFollowsThePointer) {
    DealSelection::get().select(27);
    const Point a = onCell(20, 20), b = onCell(23, 22);
    EXPECT_TRUE(press(a.x, a.y));
    EXPECT_TRUE(AreaSelection::get().singleCell());
    move(b.x, b.y);
    // An ordinary drag would keep its start at (20, 20); here start and end move together to the
    // cell under the pointer.
    EXPECT_EQ(AreaSelection::get().start(), (Point{23, 22}));
    EXPECT_EQ(AreaSelection::get().end(), (Point{23, 22}));
    release(b.x, b.y);
    // Releasing the button also ends the single-cell mode.
    EXPECT_FALSE(AreaSelection::get().singleCell());
    DealSelection::get().clear();
}

TEST_F(MapViewTest, ClickingAVillageNameOpensItsInformation) {
    LayerState::get().setFlags(kLayerVillageLabels, true);
    Village* village = nullptr;
    for (const auto& o : MapObjectList::get().objects())
        if (o->type == kObjVillage) {
            village = static_cast<Village*>(o.get());
            break;
        }
    ASSERT_NE(village, nullptr);
    MapCamera::get().centreOn(village->labelPos, false);
    redraw();
    // Worked out after the camera has moved, since the screen position of the label depends on the
    // scroll.
    const Point p = MapCamera::get().mapToScreen(village->labelPos);
    ASSERT_TRUE(move(p.x + 4, p.y + 4));
    EXPECT_EQ(view->state(), MapView::kOverObject);
    EXPECT_TRUE(press(p.x + 4, p.y + 4));
    // The press alone opens the dialog and gives the capture back; no release is needed.
    EXPECT_EQ(opened().dialogs, (std::vector<std::string>{"village"}));
    EXPECT_FALSE(captured());
}

} // namespace
