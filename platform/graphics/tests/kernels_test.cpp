// The fast row kernels against the plain reference, pixel for pixel.
#include <gtest/gtest.h>

#include <vector>

#include "helpers.h"
#include "kernels.h"

using ogtest::Rng;

namespace {

// Runs each kernel call twice on equal copies of the same pixels, once through the plain table and
// once through each table that runnableKernels() gives, and compares the two buffers whole.
// Because the buffers hold more than the drawn pixels in most tests, a stray write beside a row
// fails as surely as a wrong colour. The first two tests stand apart: they hold the single-pixel
// blend and shade formulas to worked numbers. The random data is drawn before the two copies are
// made, so both sides start from the same input.
const og::Kernels& ref = og::referenceKernels();

std::vector<uint16_t> randomRow(Rng& rng, size_t n) {
    std::vector<uint16_t> v(n);
    for (auto& p : v) p = uint16_t(rng.next());
    return v;
}

// Lengths around the vector widths, at every start alignment, so heads and tails are covered.
template <class Apply> void forEachShape(Apply apply) {
    // One generator is passed by reference through all 17 * 15 = 255 shapes, so the pixels differ
    // from shape to shape. An offset counts 16-bit pixels: a step of one moves the row start by
    // two bytes.
    Rng rng(7);
    for (int offset = 0; offset < 17; ++offset)
        for (int n : {0, 1, 7, 8, 9, 15, 16, 17, 31, 33, 63, 64, 65, 200, 1024}) apply(rng, offset, n);
}

TEST(Kernels, BlendChannelFormula) {
    // The ends of the scale are exact, the middle rounds to nearest.
    EXPECT_EQ(og::blend565(0xFFFF, 0x0000, 255), 0xFFFF);
    EXPECT_EQ(og::blend565(0xFFFF, 0x1234, 0), 0x1234);
    // 31 * 128 / 255 is 15.56. Adding 127 before the division gives 4095 / 255 = 16, the nearest
    // value, where plain truncation would give 15.
    EXPECT_EQ(og::blendChannel(31, 0, 128), (31u * 128 + 127) / 255);
    // Level 255 returns the source unchanged even when the source is itself a blend, so a second
    // pass at full level loses nothing.
    EXPECT_EQ(og::blend565(og::blend565(0xF800, 0x001F, 128), 0, 255), og::blend565(0xF800, 0x001F, 128));
}

TEST(Kernels, ShadeModesPerChannel) {
    // mode 0 halves, 1 keeps a quarter, 2 three quarters rounded down; unknown modes halve.
    const uint16_t p = uint16_t(31 << 11 | 63 << 5 | 3);
    EXPECT_EQ(og::shade565(p, 0), uint16_t(15 << 11 | 31 << 5 | 1));
    EXPECT_EQ(og::shade565(p, 1), uint16_t(7 << 11 | 15 << 5 | 0));
    // Three quarters are taken in one step: 31 * 3 / 4 = 23. Adding the half and the quarter, each
    // already rounded down, would give 15 + 7 = 22, and a fast version built that way would differ
    // here.
    EXPECT_EQ(og::shade565(p, 2), uint16_t(23 << 11 | 47 << 5 | 2));
    EXPECT_EQ(og::shade565(p, 9), og::shade565(p, 0));
}

TEST(Kernels, FastBlendFillEqualsReferenceForEveryPixelAndLevel) {
    std::vector<uint16_t> all(65536);
    // Each pixel value sits at the index equal to itself, so one fill over the row meets every
    // possible destination, and the index of a mismatch names the pixel that went wrong.
    for (size_t i = 0; i < all.size(); ++i) all[i] = uint16_t(i);
    for (const og::Kernels* fast : og::runnableKernels()) {
        for (uint16_t colour : {uint16_t(0x0000), uint16_t(0xFFFF), uint16_t(0xA5C3)}) {
            for (uint32_t level = 0; level < 256; ++level) {
                // The fill blends in place, so both sides need a fresh copy for each level;
                // otherwise a level would start from the result of the one before.
                std::vector<uint16_t> a = all, b = all;
                ref.blendFill(a.data(), int(a.size()), colour, level);
                fast->blendFill(b.data(), int(b.size()), colour, level);
                ASSERT_EQ(a, b) << "colour " << colour << " level " << level << " (" << fast->name << ")";
            }
        }
    }
}

TEST(Kernels, FastRowsEqualReferenceAtEveryAlignment) {
    forEachShape([](Rng& rng, int offset, int n) {
        // The row has offset pixels before the drawn part and 16 after it. With offset 3 and n 8
        // it holds 27 pixels, of which 3 to 10 are drawn and the others must come back unchanged.
        const std::vector<uint16_t> dst = randomRow(rng, size_t(offset + n + 16));
        std::vector<uint16_t> src = randomRow(rng, size_t(n));
        for (size_t i = 0; i < src.size(); i += 3) src[i] = OG_KEY565; // every third pixel keyed out
        std::vector<uint8_t> cov(static_cast<size_t>(n));
        for (auto& c : cov) {
            uint32_t r = rng.next() % 4;
            c = r == 0 ? 0 : r == 1 ? 255 : uint8_t(rng.next());
        }
        const uint16_t colour = uint16_t(rng.next());
        const uint32_t level = rng.next() % 256;
        // Each operation starts from the untouched dst, so the order of the checks below does not
        // matter. ASSERT_EQ returns from this lambda only: after a mismatch the remaining tables
        // are skipped, but the next operation is still checked.
        auto check = [&](const char* what, auto op) {
            for (const og::Kernels* fast : og::runnableKernels()) {
                std::vector<uint16_t> a = dst, b = dst;
                op(ref, a.data() + offset);
                op(*fast, b.data() + offset);
                ASSERT_EQ(a, b) << what << " n=" << n << " offset=" << offset << " (" << fast->name << ")";
            }
        };
        check("fill", [&](const og::Kernels& k, uint16_t* d) { k.fill(d, n, colour); });
        check("blendFill", [&](const og::Kernels& k, uint16_t* d) { k.blendFill(d, n, colour, level); });
        // Mode 5 stands for the unknown modes, which must fall back alike in both tables.
        for (int mode : {0, 1, 2, 5}) check("shade", [&](const og::Kernels& k, uint16_t* d) { k.shade(d, n, mode); });
        check("copyKeyed", [&](const og::Kernels& k, uint16_t* d) { k.copyKeyed(d, src.data(), n, OG_KEY565); });
    });
}

TEST(Kernels, FastCoverageEqualsReferenceWithAndWithoutSlack) {
    Rng rng(11);
    for (int w : {1, 5, 8, 9, 15, 16, 17, 33}) {
        // Drawing starts at pixel 3 of a line that is 40 wider than the mask, so 40 pixels lie
        // untouched between one drawn row and the next. A wrong pitch or a write past the row end
        // shows up there.
        const int h = 3, pitch = w + 40;
        std::vector<uint8_t> cov(size_t(w * h + 16), 0);
        for (int i = 0; i < w * h; ++i) {
            const uint32_t r = rng.next() % 4;
            cov[size_t(i)] = r == 0 ? 0 : r == 1 ? 255 : uint8_t(rng.next());
        }
        // The mask has 16 bytes behind its last row, so reading a little past the end stays inside
        // the buffer. They hold random values rather than 0, so that one leaking into a pixel
        // would change it.
        for (size_t i = size_t(w * h); i < cov.size(); ++i) cov[i] = uint8_t(rng.next()); // never drawn
        const std::vector<uint16_t> dst = randomRow(rng, size_t(pitch * h));
        for (uint32_t level : {255u, 200u, 1u, 0u}) {
            for (bool slack : {false, true}) {
                for (const og::Kernels* fast : og::runnableKernels()) {
                    const uint16_t colour = uint16_t(rng.next());
                    std::vector<uint16_t> a = dst, b = dst;
                    // The reference always runs without slack; the flag may change how the fast
                    // table works but not what it draws.
                    ref.coverage(a.data() + 3, pitch, cov.data(), w, w, h, colour, level, false);
                    fast->coverage(b.data() + 3, pitch, cov.data(), w, w, h, colour, level, slack);
                    ASSERT_EQ(a, b) << "w=" << w << " level=" << level << " slack=" << slack << " (" << fast->name
                                    << ")";
                }
            }
        }
    }
}

TEST(Kernels, FastRleEqualsReferenceForEveryClip) {
    Rng rng(23);
    std::vector<uint16_t> palette(256);
    for (auto& c : palette) c = uint16_t(rng.next());
    constexpr int kPitch = 400, kRows = 40;
    // Counts the comparisons in which the reference changed the surface. One table gives 9 * 40 =
    // 360 of them, and with no table to run the count stays 0 and the test fails.
    int changed = 0;
    for (int w : {1, 3, 8, 15, 16, 17, 48, 100, 300}) {
        for (int trial = 0; trial < 40; ++trial) {
            const int h = 1 + int(rng.next() % 30);
            const bool keyed = trial % 2 == 1;
            const uint8_t key = uint8_t(rng.next());
            std::vector<uint8_t> codes = ogtest::randomRle(rng, w, h, key);
            // Now and then cut short, mid-code or mid-literal.
            if (trial % 7 == 3) codes.resize(codes.size() * (rng.next() % 100) / 100);
            // Whole pictures, and clips on every edge.
            int64_t firstCol = 0, endCol = w, firstRow = 0, endRow = h;
            if (trial % 4 != 0) {
                // The clip is half open and never empty: with w 8 and firstCol 5, endCol falls
                // between 6 and 8.
                firstCol = rng.next() % uint32_t(w);
                endCol = firstCol + 1 + rng.next() % uint32_t(w - firstCol);
                firstRow = rng.next() % uint32_t(h);
                endRow = firstRow + 1 + rng.next() % uint32_t(h - firstRow);
            }
            // Column firstCol lands on 20 to 39 whatever the clip, so the widest picture ends
            // before column 339 of 400. The picture's own left edge may be far off the surface:
            // firstCol 299 puts x at -279 or a little more.
            const int x = 20 - int(firstCol) + int(rng.next() % 20);
            const int64_t bottomY = h - 1 + int64_t(rng.next() % uint32_t(kRows - h + 1));
            const std::vector<uint16_t> dst = randomRow(rng, size_t(kPitch * kRows));
            for (const og::Kernels* fast : og::runnableKernels()) {
                std::vector<uint16_t> a = dst, b = dst;
                og::RleJob ja{codes.data(), codes.size(), w,      firstCol,       endCol, firstRow, endRow,
                              bottomY,      a.data(),     kPitch, x,              palette.data(), keyed,    key};
                // Both jobs share the codes and the palette; only the surface differs.
                og::RleJob jb = ja;
                jb.surface = b.data();
                ref.rle(ja);
                fast->rle(jb);
                changed += a != dst;
                ASSERT_EQ(a, b) << "w=" << w << " trial=" << trial << " cols " << firstCol << ".." << endCol << " rows "
                                << firstRow << ".." << endRow << " (" << fast->name << ")";
            }
        }
    }
    // The streams must draw, or the comparison proves nothing.
    EXPECT_GT(changed, 200);
}

} // namespace
