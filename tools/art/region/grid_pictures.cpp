// region_pictures <out folder> [--report]
// Writes the thirteen 64 by 64 grid pictures of the region in 5-6-5 colour. The game reads each
// pixel's green level (0..63, times 4) as the fraction of the picture's scale; the zones picture
// speaks in colours instead: green forest, blue water, grey settlements.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "region/region.h"
#include "tg/canvas.h"
#include "tg/file_io.h"
#include "tg/qib.h"

namespace {

using region::Cell;

// The 8-bit green whose 5-6-5 form has exactly that 6-bit level.
uint8_t green8(int level6) { return uint8_t(std::lrint(float(level6) * 255.0f / 63.0f)); }

// Cell (x, y) becomes pixel (x, y), so the picture is as wide and high as the region; the colour
// function alone decides what a cell means. The name must carry its extension, as it is appended
// to the folder unchanged.
bool writePicture(const std::string& folder, const char* name, const std::function<tg::Rgba(const Cell&)>& colour) {
    const region::Region& r = region::theRegion();
    tg::Canvas canvas(region::kSize, region::kSize, tg::kBlack);
    for (int y = 0; y < region::kSize; ++y)
        for (int x = 0; x < region::kSize; ++x) canvas.setPixel(x, y, colour(r.at(x, y)));
    std::string error;
    // Written without a colour key, so black stays an ordinary pixel that reads as level 0.
    if (!tg::writeFile(folder + "/" + name, tg::writeQib565(canvas, false), &error)) {
        std::fprintf(stderr, "region_pictures: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Rounds to the six-bit level first and then widens it, so that the 5-6-5 form keeps that level:
// level 32 gives green 130, whose top six bits are 32 again.
tg::Rgba level(float fraction) { return tg::Rgba{0, green8(region::level6(fraction)), 0, 255}; }
tg::Rgba flag(bool on) { return on ? tg::Rgba{0, 255, 0, 255} : tg::kBlack; }

// Works from the six-bit levels that the pictures hold, not the region's finer fractions, so that
// its totals agree with the written files.
void report(const region::Region& r) {
    int lands[10] = {}, active = 0, eastern = 0, fire1 = 0, fire2 = 0, soy = 0, zones[3] = {};
    float leopards = 0, poachingOfLeopards = 0;
    for (const Cell& c : r.cells) {
        ++lands[int(c.land)];
        // The land counts above take in every cell; the sums below take only cells with prey.
        if (!c.hasPrey()) continue;
        ++active;
        eastern += c.eastern;
        fire1 += c.fireZone1;
        fire2 += c.fireZone2;
        soy += c.soy;
        // The zone is used as an index here and must stay within 0 to 2.
        ++zones[c.zone];
        // A full level of 63 stands for 0.2156 leopards; level 32 adds 32 / 63 * 0.2156, about
        // 0.11.
        const float l = float(region::level6(c.leopardValue)) / 63.0f * 0.2156f;
        leopards += l;
        // Weighted by leopards, so a cell with twice as many counts twice in the mean; the
        // division below is skipped when there are none.
        poachingOfLeopards += l * float(region::level6(c.poaching)) / 63.0f;
    }
    for (int i = 0; i < 10; ++i) std::printf("%-15s %5d\n", region::landName(region::Land(i)), lands[i]);
    std::printf("active %d, eastern %d, fire zone 1 %d, fire zone 2 %d, soy %d, zones %d/%d/%d\n", active, eastern,
                fire1, fire2, soy, zones[0], zones[1], zones[2]);
    std::printf("leopards at the start %.1f, their mean poaching fraction %.3f\n", leopards,
                leopards > 0 ? poachingOfLeopards / leopards : 0.0f);
    for (int y = 0; y < region::kSize; ++y) {
        for (int x = 0; x < region::kSize; ++x) {
            const Cell& c = r.at(x, y);
            // One sign for each land in the enum's order: a new or moved land needs this string,
            // the size of the counts and the loop over the names changed too.
            char g = " ~~=#:.oOA"[int(c.land)];
            // A village hides the leopard sign on its cell; a negative index means no village.
            if (c.village >= 0) g = 'V';
            else if (c.leopardValue > 0.5f) g = 'L';
            std::putchar(g);
        }
        std::putchar('\n');
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: region_pictures <out folder> [--report]\n");
        return 2;
    }
    const region::Region& r = region::theRegion();
    // Prints every error found, then stops before any picture is written.
    const auto errors = region::validate(r);
    for (const std::string& e : errors) std::fprintf(stderr, "region: %s\n", e.c_str());
    if (!errors.empty()) return 1;
    const std::string out = argv[1];
    // The chain ends at the first failed write: later pictures are not attempted, and those
    // already written stay in the folder.
    const bool ok =
        writePicture(out, "leo0.qib", [](const Cell& c) { return level(c.leopardValue); }) &&
        writePicture(out, "leo1.qib", [](const Cell& c) { return flag(c.leopardHabitat && c.hasPrey()); }) &&
        writePicture(out, "musk0.qib", [](const Cell& c) { return level(c.muskValue); }) &&
        writePicture(out, "musk1.qib", [](const Cell& c) { return level(c.muskHabitat); }) &&
        writePicture(out, "roe0.qib", [](const Cell& c) { return level(c.roeValue); }) &&
        writePicture(out, "roe1.qib", [](const Cell& c) { return level(c.roeHabitat); }) &&
        writePicture(out, "deer0.qib", [](const Cell& c) { return level(c.deerValue); }) &&
        writePicture(out, "deer1.qib", [](const Cell& c) { return level(c.deerHabitat); }) &&
        writePicture(out, "poa.qib", [](const Cell& c) { return level(c.poaching); }) &&
        writePicture(out, "fire1.qib", [](const Cell& c) { return flag(c.fireZone1); }) &&
        writePicture(out, "fire2.qib", [](const Cell& c) { return flag(c.fireZone2); }) &&
        writePicture(out, "soy.qib", [](const Cell& c) { return flag(c.soy); }) &&
        writePicture(out, "zones.qib", [](const Cell& c) {
            if (c.land == region::Land::Outside) return tg::kBlack; // leaves the zone as it was
            // Zone 0 falls to the default, green.
            switch (c.zone) {
            case 1: return tg::Rgba{0, 0, 255, 255};
            case 2: return tg::Rgba{200, 200, 200, 255};
            default: return tg::Rgba{0, 255, 0, 255};
            }
        });
    // The report needs all thirteen pictures written, and the option is looked for only as the
    // second argument.
    if (ok && argc > 2 && std::strcmp(argv[2], "--report") == 0) report(r);
    return ok ? 0 : 1;
}
