// Writes the fuzz targets' seed files (small packs, pictures and fonts in the documented layouts)
// into the folders given: <dir>/pack, <dir>/picture, <dir>/font.
#include <cstdio>
#include <filesystem>
#include <string>

#include "../tests/helpers.h"
#include "cmake/corpus_tool.h"

using ogtest::Bytes;

int main(int argc, char** argv) {
    std::filesystem::path root;
    // Exit code 2 means that no output folder was obtained, and 1 that a seed could not be
    // written.
    if (!corpus::outputFolder(argc, argv, {"pack", "picture", "font"}, root)) return 2;

    const Bytes rle =
        ogtest::picture({3, 1, 0, 3, 2, 3, 9, 0, 0, 0, 0, 2, 2, 0, 2, 4, 0, 0, 1, 5, 0, 2, 1, 1, 2, 6, 10, 7, 0, 1}, 6,
                        4, OG_TYPE_RLE, OG_FLAG_KEYED | 9, 10, 20);
    // One picture of each of the three types is made, so that each decoder has a valid input to
    // start from.
    const Bytes cmp = ogtest::picture(ogtest::cmpRows({{1, 2, 3}, {4, 5, 6}}), 3, 2, OG_TYPE_CMP, OG_FLAG_KEYED | 5);
    // Four 16-bit values for 2 by 2 pixels, the middle two equal to the key value.
    const Bytes rgb = ogtest::picture(ogtest::u16le({0x0001, OG_KEY565, OG_KEY565, 0x1234}), 2, 2, OG_TYPE_565,
                                      OG_FLAG_KEY565, 1020, 766);
    Bytes palette(1024);
    // A fixed pattern rather than random bytes, so each run writes the same seed.
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t(i * 7);
    // The space has no rows, which seeds the case of a glyph without pixels.
    const Bytes font = ogtest::fontBytes({{'A', {4, 0, 1, {{255, 128}, {0, 64}}}},
                                          {'a', {3, -1, 2, {{10, 20, 30}, {255, 255, 0}, {1, 2, 3}}}},
                                          {' ', {2, 0, 0, {}}}});
    bool ok = corpus::write(root / "picture" / "rle.qib", rle) && corpus::write(root / "picture" / "cmp.qib", cmp) &&
              corpus::write(root / "picture" / "rgb.qib", rgb) && corpus::write(root / "font" / "small.eft", font);
    // Holds the same bytes as the single seeds plus the palette, with the last field of an entry
    // both true and false. After an earlier failure ok stays false and nothing more is written.
    ok = ok && corpus::write(root / "pack" / "mixed.pak", ogtest::packBytes({{"rle.qib", rle, false},
                                                                     {"CMP.dib", cmp, true},
                                                                     {"rgb.qib", rgb, false},
                                                                     {"lpan.pal", palette, true},
                                                                     {"small.eft", font, false}}));
    // A pack without entries is a case of its own for the reader.
    ok = ok && corpus::write(root / "pack" / "empty.pak", ogtest::packBytes({}));
    if (!ok) std::fprintf(stderr, "make_corpus: could not write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
