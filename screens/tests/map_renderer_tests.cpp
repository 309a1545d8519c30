// The map renderer on a small fixture grid: the density colours, the frame flags of map-target
// mode, which layer wins, the uncovered cells, and golden pictures of the layers, icons and marks.
#include "screen_fixture.h"

#include <functional>

#include "world/area_selection.h"
#include "world/deal_selection.h"
#include "world/layer_state.h"
#include "world/map_camera.h"
#include "world/map_grid.h"
#include "world/map_object_list.h"

namespace {

using namespace screentest;

// Pixel (0, 0) of a rendered image is screen point (217, 3). With the scroll at zero, cell edges
// therefore lie at multiples of 36 in the image.
constexpr Rect kMapArea{217, 3, 968, 724};
constexpr uint32_t kGround = 0x808080;

// Puts a level of 0..63 into bits 5 to 10, the green field of a 5-6-5 pixel; 63 becomes 0x7E0. A
// level above 63 would spill into the red bits.
GridPixels picture(const std::function<int(int x, int y)>& level6) {
    GridPixels p;
    p.pixels.resize(kGridCells);
    for (int y = 0; y < kGridSize; ++y)
        for (int x = 0; x < kGridSize; ++x) p.pixels[size_t(y) * kGridSize + size_t(x)] = uint16_t(level6(x, y) << 5);
    return p;
}

class RendererTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Land on cells 0..19 both ways with full habitat, the animals in gradients.
        auto land = [](int x, int y) { return x < 20 && y < 20; };
        GridPictures pics;
        for (GridPicture p : {kPicLeopardHabitat, kPicMuskHabitat, kPicRoeHabitat, kPicDeerHabitat})
            pics[p] = picture([=](int x, int y) { return land(x, y) ? 63 : 0; });
        pics[kPicLeopardValue] = picture([=](int x, int y) { return land(x, y) ? (x * 3 + y * 2) % 64 : 0; });
        pics[kPicMuskValue] = picture([=](int x, int y) { return land(x, y) ? (x * 7 + y * 5) % 64 : 0; });
        // The gradients without a modulo must stay within 0..63 by themselves: on land x ends at
        // 19, so this one runs from 63 down to 6.
        pics[kPicRoeValue] = picture([=](int x, int y) { return land(x, y) ? (63 - x * 3) : 0; });
        pics[kPicDeerValue] = picture([=](int x, int y) { return land(x, y) ? (y * 3) : 0; });
        MapGrid::get().build(pics);
        MapObjectList::get().clear();
        MapCamera& camera = MapCamera::get();
        camera.setSmoothNav(false);
        // Scrolling back by the current offset lands on (0, 0), which the pixel positions in the
        // tests below count on.
        camera.scrollBy(-camera.scroll().x, -camera.scroll().y, false);
        setLayers(0);
    }
    // Clears every bit, then sets the wanted ones singly. The final check catches a switch that
    // disturbs another bit, but a failure here leaves only this helper; the calling test goes on.
    void setLayers(uint32_t flags) {
        LayerState& l = LayerState::get();
        l.setFlags(0xFFFFFFFFu, false);
        for (uint32_t bit = 1; bit; bit <<= 1)
            if (flags & bit) l.setFlags(bit, true);
        ASSERT_EQ(l.flags(), flags);
    }
    // Draws straight onto the screen surface without a frame step, so no panel covers the result.
    // The fill comes first, because uncovered cells are recognised by the ground showing through.
    pngio::Image render() {
        OgSurface* s = screenSurface();
        ogFillRect(s, kGround, 0, 0, 1023, 767);
        ogPushClip(s, 217, 3, 968, 724);
        MapRenderer::drawAll();
        ogPopClip(s);
        return shot(kMapArea);
    }
    static bool ground(const pngio::Image& img, int x, int y) {
        const uint8_t* p = &img.rgb[(size_t(y) * size_t(img.width) + size_t(x)) * 3];
        // The surface holds 16-bit pixels, so the ground colour takes the same trip through 5-6-5
        // before it is compared.
        return og565ToRgb(ogRgbTo565(kGround)) == (uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    MapCell& cell(int x, int y) { return MapGrid::get().cell(x, y); }
};

TEST_F(RendererTest, LeopardColoursAtHalfAndFull) {
    const MapRenderer::DensityRow& leo = MapRenderer::densityRow(0);
    EXPECT_EQ(MapRenderer::densityColour(leo, 1.0f), 0x9D760Du);
    // Halfway from white to the full colour: red is 255 - (255 - 157) / 2 = 206, or 0xCE.
    EXPECT_EQ(MapRenderer::densityColour(leo, 0.5f), 0xCEBA86u);
    EXPECT_EQ(MapRenderer::densityColour(leo, 0.0f), 0xFFFFFFu);
    // Smoothed weights can leave 0..1; every channel stays a channel.
    EXPECT_EQ(MapRenderer::densityColour(leo, 2.0f), 0x3A0000u);
    EXPECT_EQ(MapRenderer::densityColour(leo, -1.0f), 0xFFFFFFu);
    EXPECT_EQ(MapRenderer::densityColour(MapRenderer::densityRow(2), 3.0f) & 0xFF00u, 0u);
}

TEST_F(RendererTest, MapTargetFrameFlags) {
    DealSelection selection;
    // Without map-target mode the flags pass through unchanged.
    EXPECT_EQ(MapRenderer::frameFlags(0x2D90EE1, &selection), 0x2D90EE1u);
    selection.mapTarget = true;
    selection.dealId = 18; // soy fields
    EXPECT_EQ(MapRenderer::frameFlags(0x2D90EE1, &selection), (0x2D90EE1u & 0xFFC90EFFu) | 0x1000u | 0x1000000u);
    selection.dealId = 28; // reserves
    // The mask removes every bit of 0x6F100, so only the two added bits remain.
    EXPECT_EQ(MapRenderer::frameFlags(0x6F100, &selection), 0x200000u | 0x1000000u);
    selection.dealId = 22; // no such deal
    EXPECT_EQ(MapRenderer::frameFlags(0x41, &selection), 0x1000041u);
}

TEST_F(RendererTest, TheFirstDensityLayerWins) {
    const struct {
        uint32_t flags;
        int row;
    } cases[] = {{0x11, 0}, {0x18, 3}, {0x16, 1}, {0x10, 4}, {0x20, -1}, {0, -1}};
    for (const auto& c : cases) EXPECT_EQ(MapRenderer::densityRowOf(c.flags), c.row) << c.flags;
}

TEST_F(RendererTest, CellsBelowAHundredthStayUncoveredWhenSmoothed) {
    cell(5, 5).leopard.value = 0.005f;
    MapGrid::get().recomputeTotals();
    setLayers(kLayerLeopards);
    ASSERT_TRUE(MapCamera::get().smoothLayers());
    const pngio::Image img = render();
    // Smoothing must not bleed colour in from the neighbours, so all 36 by 36 pixels of the cell
    // are checked.
    for (int y = 5 * 36; y < 6 * 36; ++y)
        for (int x = 5 * 36; x < 6 * 36; ++x) ASSERT_TRUE(ground(img, x, y)) << x << "," << y;
    // The middle of the neighbouring cell is coloured, which shows that the layer was drawn at
    // all.
    EXPECT_FALSE(ground(img, 4 * 36 + 18, 5 * 36 + 18));
}

TEST_F(RendererTest, EmptyGridScalesByOne) {
    for (int y = 0; y < kGridSize; ++y)
        for (int x = 0; x < kGridSize; ++x) cell(x, y).leopard.value = 0;
    MapGrid::get().recomputeTotals();
    // With every value at zero the maximum is reported as 1, not 0.
    EXPECT_EQ(MapRenderer::densityMaximum(0), 1.0f);
    setLayers(kLayerLeopards);
    const pngio::Image img = render();
    for (int y = 0; y < img.height; y += 3)
        for (int x = 0; x < img.width; x += 3) ASSERT_TRUE(ground(img, x, y)) << x << "," << y;
}

TEST_F(RendererTest, GoldenLeopardsSmoothed) {
    setLayers(kLayerLeopards);
    expectLikeReference(render(), "renderer_leopards_smooth");
}

TEST_F(RendererTest, GoldenMuskDeerCellsWithEpizooticBlack) {
    MapCamera::get().setSmoothLayers(false);
    // Marks a diagonal from cell (2, 16) to (11, 7), all of it on land.
    for (int i = 2; i < 12; ++i) cell(i, 18 - i).flags |= kCellMuskEpizootic;
    setLayers(kLayerMusk);
    expectLikeReference(render(), "renderer_musk_cells");
}

TEST_F(RendererTest, GoldenZoomedOutAllCellsInFourPixelSquares) {
    setLayers(kLayerRoe | kLayerZoomedOut);
    expectLikeReference(render(), "renderer_roe_zoomed_out");
}

TEST_F(RendererTest, GoldenPlannedFodderBesideRunningWithSelection) {
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 8; ++x) cell(x, y).flags |= kCellFodSoy;
    for (int y = 8; y < 14; ++y)
        for (int x = 3; x < 12; ++x) cell(x, y).flags |= kCellFodSoyAllowed; // planned there
    setLayers(kLayerDeer);
    DealSelection::get().select(18);
    for (int y = 9; y < 11; ++y)
        for (int x = 4; x < 6; ++x) cell(x, y).flags |= kCellSelected;
    // The selection takes screen points, so the map's origin is added: this is 5 pixels inside
    // cell (7, 9), and the drag ends in cell (10, 12).
    AreaSelection::get().press(Point{217 + 7 * 36 + 5, 3 + 9 * 36 + 5}, true);
    AreaSelection::get().drag(Point{217 + 10 * 36 + 5, 3 + 12 * 36 + 5});
    expectLikeReference(render(), "renderer_target_icons");
    // The frame bit comes from the selected deal; setLayers asked for the deer layer alone.
    EXPECT_TRUE(MapRenderer::layerFlags() & MapRenderer::kTargetFrame);
    // Both selections are shared objects that outlive this test body, so they are reset here. A
    // failed picture comparison returns only from its helper and still reaches these lines.
    AreaSelection::get().cancel();
    DealSelection::get().clear();
}

} // namespace
