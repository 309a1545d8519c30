// fontbuild <ttf> <pixel size> <out.eft> [--spacing N] [--leading N]
//                  [--hinting normal|light|none] [--verbose]
// Rasterises the 256 Windows-1252 code points of a TrueType face into the game's bitmap font.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tg/file_io.h"
#include "tg/font_builder.h"

namespace {

// Returns 2 so that main can end with it directly; a failed build or write exits with 1 instead.
int usage() {
    std::fprintf(stderr,
                 "usage: fontbuild <ttf> <pixel size> <out.eft> [--spacing N] [--leading N] [--hinting normal|light|none] "
                 "[--verbose]\n");
    return 2;
}

bool parseInt(const char* s, int lo, int hi, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    // Without digits end stays at s, and trailing characters leave it short of the NUL, so both ""
    // and "12px" are refused. strtol saturates on overflow, so a huge number fails the range
    // check; out is untouched on failure.
    if (!end || *end != '\0' || end == s || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string ttf = argv[1], outPath = argv[3];
    int size = 0;
    if (!parseInt(argv[2], 1, 512, size)) return usage();
    tg::FontBuildOptions options;
    bool verbose = false;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but stands last fails this test and falls through to the
        // usage branch. Otherwise ++i consumes the value, so the loop does not take it for an
        // option.
        if (arg == "--spacing" && i + 1 < argc) {
            if (!parseInt(argv[++i], -8, 32, options.spacing)) return usage();
        } else if (arg == "--leading" && i + 1 < argc) {
            if (!parseInt(argv[++i], 0, 32, options.leading)) return usage();
        } else if (arg == "--hinting" && i + 1 < argc) {
            const std::string mode = argv[++i];
            if (mode == "normal") options.hinting = tg::FontFace::Hinting::Normal;
            else if (mode == "light") options.hinting = tg::FontFace::Hinting::Light;
            else if (mode == "none") options.hinting = tg::FontFace::Hinting::None;
            else return usage();
        } else if (arg == "--verbose") {
            verbose = true;
        } else {
            return usage();
        }
    }
    std::vector<uint8_t> font;
    tg::FontBuildReport report;
    std::string error;
    // The short circuit keeps a failed build from writing anything, and both steps report through
    // the same error string.
    if (!tg::buildFont(ttf, size, options, font, &report, &error) || !tg::writeFile(outPath, font, &error)) {
        std::fprintf(stderr, "fontbuild: %s\n", error.c_str());
        return 1;
    }
    // Missing glyphs only cause warnings: the font is already written by now and the exit code
    // stays 0.
    for (uint32_t cp : report.missing)
        std::fprintf(stderr, "fontbuild: warning: %s has no glyph for U+%04X\n", ttf.c_str(), unsigned(cp));
    if (verbose)
        std::printf("%s: line %d, ascent %d, widest %d\n", tg::baseName(outPath).c_str(), report.lineHeight,
                    report.ascent, report.maxAdvance);
    return 0;
}
