// What the game screen shows, kept as reference pictures: the panels at the start, and the map
// while a deal's targets are being picked.
#include "screen_fixture.h"

#include "world/deal_selection.h"
#include "world/layer_state.h"
#include "world/map_camera.h"

namespace {

using namespace screentest;

// The start: the screen drawn whole with the panels round the zoomed-out map. The left panel and
// the toolbar, which frame every view of the game, are kept as the reference.
TEST_F(ScreenTest, PanelsAtStart) {
    frame();
    redraw();
    expectLikeReference(shot(Rect{0, 0, 260, 768}), "game_screen_start_left", 20);
    expectLikeReference(shot(Rect{880, 0, 1024, 768}), "game_screen_start_right", 20);
}

} // namespace

namespace {

using namespace screentest;

// Picking a reserve: every reserve shows its area and its name, the views around the map
// disabled, the view moved onto the reserve between the villages.
TEST_F(ScreenTest, WholeScreenWhilePickingAReserve) {
    LayerState::get().setFlags(kLayerZoomedOut, false);
    MapCamera::get().centreOn(Point{810, 1600}, false);
    DealSelection::get().select(28);
    frame();
    redraw();
    expectLikeReference(shot(Rect{420, 240, 820, 520}), "game_screen_reserve_target", 20);
    DealSelection::get().clear();
}

// Placing anti-poaching teams on a zoomed-out map: the planned cells, the filter indicator.
TEST_F(ScreenTest, WholeScreenWhilePlacingPatrolsZoomedOut) {
    DealSelection::get().select(1);
    frame();
    redraw();
    expectLikeReference(shot(Rect{217, 3, 600, 300}), "game_screen_patrol_target", 20);
    DealSelection::get().clear();
}

} // namespace
