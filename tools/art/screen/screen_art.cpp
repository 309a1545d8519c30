// screen_art <output folder> <DejaVu folder>
// Draws the pictures of the game screen into the output folder:
// - the map of the region at 36 pixels a cell ("map1.dib", 2304 square), its overview at 12
//   ("map2.dib") and the minimap ("minimap.dib", 184 by 183), all from the region's description;
// - the left and right panels with their holes, the year chart's frame and season strips, the
//   zoom button, the speed ruler's track and knob, the buttons of both panels;
// - the map icons in both sets, the area strips and the filter indicator;
// - the palettes that the picture table names for them.
#include <chrono>
#include <cstdio>
#include <string>

#include "art_util.h"
#include "map_painter.h"
#include "panel_art.h"
#include "region/region.h"

namespace {

bool hasTransparency(const art::Canvas& c) {
    for (const tg::Rgba& p : c.pixels())
        if (p.a < 128) return true;
    return false;
}

std::unique_ptr<tg::FontFace> face(const std::string& folder, const char* file, int size) {
    std::string error;
    auto f = tg::FontFace::open(folder + "/" + file, size, &error);
    if (!f) std::fprintf(stderr, "screen_art: %s: %s\n", file, error.c_str());
    return f;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: screen_art <output folder> <DejaVu folder>\n");
        return 2;
    }
    const std::string out = argv[1], fontDir = argv[2];
    art::Fonts fonts;
    fonts.bold11 = face(fontDir, "DejaVuSans-Bold.ttf", 11);
    fonts.bold9 = face(fontDir, "DejaVuSansCondensed-Bold.ttf", 10);
    fonts.regular9 = face(fontDir, "DejaVuSansCondensed.ttf", 9);
    fonts.condensed9 = face(fontDir, "DejaVuSansCondensed-Bold.ttf", 8);
    fonts.bold14 = face(fontDir, "DejaVuSans-Bold.ttf", 14);
    if (!fonts.bold11 || !fonts.bold9 || !fonts.regular9 || !fonts.condensed9 || !fonts.bold14) return 1;

    const auto start = std::chrono::steady_clock::now();
    const region::Region& r = region::theRegion();
    const art::Canvas map1 = art::paintMap(r, 36);
    const art::Canvas map2 = art::downsample(map1, 768, 768);
    const art::Canvas minimap = art::downsample(map1, 184, 183);
    bool ok = art::writePicture(out, "map1.dib", map1, false);
    ok = art::writePicture(out, "map2.dib", map2, false) && ok;
    ok = art::writePicture(out, "minimap.dib", minimap, false) && ok;

    const std::map<std::string, art::Canvas> pictures = art::screenPictures(fonts);
    for (const auto& [name, canvas] : pictures) ok = art::writePicture(out, name, canvas, hasTransparency(canvas)) && ok;

    auto group = [&](std::initializer_list<const char*> names) {
        std::vector<const art::Canvas*> g;
        for (const char* n : names) g.push_back(&pictures.at(n));
        return g;
    };
    ok = art::writePalette(out, "lpan.pal", group({"lpan.qib", "yearx.qib"})) && ok;
    ok = art::writePalette(out, "rpan.pal", group({"rpan.qib"})) && ok;
    ok = art::writePalette(out, "tsbtn.pal", group({"tsback.dib", "tsball.qib"})) && ok;
    ok = art::writePalette(out, "lpbtn.pal", group({"lpbtn1.dib", "lpbtn4.dib", "lpbtn5.dib", "lpbtn6.dib", "lpbtn7.dib"})) && ok;
    ok = art::writePalette(out, "rpbtn.pal", group({"rpbtn1.dib", "rpbtn5.dib", "rpbtn10.dib", "rpbtn8.dib"})) && ok;
    ok = art::writePalette(out, "xx_tiles.pal", group({"x3_rsv_1.qib", "x3_rsv_2.qib", "x3_rsv_3.qib", "x3_fir.qib"})) && ok;

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("screen_art: %zu pictures in %.1f s\n", pictures.size() + 3, seconds);
    return ok ? 0 : 1;
}
