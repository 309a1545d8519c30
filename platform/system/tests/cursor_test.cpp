// The .cur reader on small files made here, good and bad.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "cur_reader.h"
#include "sys/cursor.h"
#include "sys/window.h"

using namespace sys;

namespace {

// Builds small cursor and icon files byte by byte and checks what the reader makes of them. An
// ImageDesc says how one image looks, image() turns it into BMP bytes, and cursorFile() puts the
// file header and directory in front. The result goes to loadCursorFromMemory, to a file in a
// temporary folder, or straight to cur::decode where single pixels matter. Numbers are written low
// byte first, whatever the host's own order. The fixture selects the scripted backend before each
// test, and Loaded destroys the cursor a test has loaded.
void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

// The defaults give a valid 32 by 32 image, all black and opaque, so a test sets just what it is
// about. In pixel and mask, y counts from the top row, although the file stores rows bottom up.
struct ImageDesc {
    int w = 32, h = 32, bpp = 1;
    int hotX = 0, hotY = 0;
    std::vector<uint32_t> palette = {0x000000, 0xFFFFFF};
    std::function<uint32_t(int, int)> pixel = [](int, int) { return 0u; }; // index, or 0xAARRGGBB
    std::function<bool(int, int)> mask = [](int, int) { return false; };   // true: AND bit set
};

// The BMP part of one image: header, palette, colour rows and mask rows, both bottom up.
std::vector<uint8_t> image(const ImageDesc& s) {
    std::vector<uint8_t> v;
    put32(v, 40);
    put32(v, static_cast<uint32_t>(s.w));
    // The height field covers the colour rows and the mask rows together, so a 32 pixel image
    // stores 64.
    put32(v, static_cast<uint32_t>(s.h * 2));
    put16(v, 1);
    put16(v, static_cast<uint32_t>(s.bpp));
    put32(v, 0);
    put32(v, 0);
    put32(v, 0);
    put32(v, 0);
    // Number of palette entries that follow the header; deeper images have no palette and store 0.
    put32(v, s.bpp <= 8 ? static_cast<uint32_t>(s.palette.size()) : 0);
    put32(v, 0);
    if (s.bpp <= 8)
        for (uint32_t c : s.palette) put32(v, c & 0xFFFFFF);
    // A row takes whole 32-bit words. At 4 bits, 4 pixels need 16 bits: (16 + 31) / 32 * 4 = 4
    // bytes, two of them padding that stays zero.
    size_t stride = (static_cast<size_t>(s.w) * s.bpp + 31) / 32 * 4;
    for (int y = s.h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < s.w; ++x) {
            uint32_t p = s.pixel(x, y);
            switch (s.bpp) {
            // The leftmost pixel is the highest bit: x = 9 lands in byte 1 at bit 6.
            case 1: row[x / 8] |= static_cast<uint8_t>((p & 1) << (7 - x % 8)); break;
            // Two pixels share a byte, the even x in the high half.
            case 4: row[x / 2] |= static_cast<uint8_t>((p & 15) << (x % 2 ? 0 : 4)); break;
            case 8: row[x] = static_cast<uint8_t>(p); break;
            case 24:
                // Lowest byte first, so 0xRRGGBB is stored as blue, green, red.
                for (int k = 0; k < 3; ++k) row[x * 3 + k] = static_cast<uint8_t>(p >> (8 * k));
                break;
            default:
                // As with 24 bits, but alpha follows as the fourth byte: 0x80FF0000 becomes 00 00
                // FF 80.
                for (int k = 0; k < 4; ++k) row[x * 4 + k] = static_cast<uint8_t>(p >> (8 * k));
            }
        }
        v.insert(v.end(), row.begin(), row.end());
    }
    // The mask has one bit per pixel at any colour depth, with its own row padding: 48 pixels fill
    // 6 bytes, rounded up to 8.
    size_t mstride = (static_cast<size_t>(s.w) + 31) / 32 * 4;
    for (int y = s.h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(mstride, 0);
        for (int x = 0; x < s.w; ++x)
            if (s.mask(x, y)) row[x / 8] |= static_cast<uint8_t>(1 << (7 - x % 8));
        v.insert(v.end(), row.begin(), row.end());
    }
    return v;
}

// Writes a 6-byte header, one 16-byte entry per image, then the images in the same order. Type 2
// marks a cursor and 1 an icon; the layout is otherwise built alike for both.
std::vector<uint8_t> cursorFile(const std::vector<ImageDesc>& descs, uint16_t type = 2) {
    std::vector<std::vector<uint8_t>> images;
    for (const ImageDesc& s : descs) images.push_back(image(s));
    std::vector<uint8_t> v;
    put16(v, 0);
    put16(v, type);
    put16(v, static_cast<uint32_t>(descs.size()));
    // The first image starts right after the directory: at 22 for one image, at 38 for two. Each
    // entry then moves the offset on by its image's size, so the offsets hold only while the
    // images are appended in this order.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * descs.size());
    for (size_t i = 0; i < images.size(); ++i) {
        v.push_back(static_cast<uint8_t>(descs[i].w & 0xFF));
        v.push_back(static_cast<uint8_t>(descs[i].h & 0xFF));
        v.push_back(0);
        v.push_back(0);
        // The hot spot is kept in the directory entry, not in the BMP header, so image() does not
        // write it.
        put16(v, static_cast<uint32_t>(descs[i].hotX));
        put16(v, static_cast<uint32_t>(descs[i].hotY));
        put32(v, static_cast<uint32_t>(images[i].size()));
        put32(v, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (auto& img : images) v.insert(v.end(), img.begin(), img.end());
    return v;
}

// Destroys the cursor at the end of the scope, also when a failed ASSERT leaves the test early.
// After a failed load it passes null to destroyCursor.
struct Loaded {
    Cursor* c = nullptr;
    ~Loaded() { destroyCursor(c); }
};

class CursorReader : public ::testing::Test {
protected:
    void SetUp() override { selectBackend(BackendKind::Scripted); }
};

// Checks size and hot spot through the public calls, one single-image file per depth. Colours are
// left to the next test, which can look at the decoded pixels.
TEST_F(CursorReader, ReadsEveryDepthWithHotSpotAndMask) {
    struct Case {
        const char* what;
        ImageDesc desc;
    };
    std::vector<Case> cases;
    ImageDesc mono;
    mono.hotX = 5;
    mono.hotY = 7;
    mono.pixel = [](int x, int) { return static_cast<uint32_t>(x % 2); };
    mono.mask = [](int, int y) { return y < 4; };
    cases.push_back({"1 bit", mono});
    ImageDesc four;
    four.w = four.h = 16;
    four.bpp = 4;
    // The default palette has two entries, so it must grow to 16 before the loop writes by index.
    four.palette.assign(16, 0);
    for (int i = 0; i < 16; ++i) four.palette[i] = static_cast<uint32_t>(i * 0x111111);
    four.pixel = [](int x, int) { return static_cast<uint32_t>(x); };
    cases.push_back({"4 bits", four});
    // Keeps the 16 pixel size and the pixel function of the 4-bit case; only the depth and the
    // palette change.
    ImageDesc eight = four;
    eight.bpp = 8;
    eight.palette.assign(256, 0x123456);
    cases.push_back({"8 bits", eight});
    ImageDesc rgb;
    rgb.bpp = 24;
    rgb.pixel = [](int x, int y) { return static_cast<uint32_t>(x << 16 | y << 8 | 7); };
    cases.push_back({"24 bits", rgb});
    ImageDesc argb;
    argb.bpp = 32;
    // Neither 16 nor 32 pixels: a lone image is taken at its own size.
    argb.w = argb.h = 48;
    argb.pixel = [](int x, int) { return x < 10 ? 0u : 0x80FF0000u; };
    argb.mask = [](int, int) { return true; }; // ignored when the image has alpha
    cases.push_back({"32 bits", argb});

    for (const Case& c : cases) {
        auto bytes = cursorFile({c.desc});
        Loaded l{loadCursorFromMemory(bytes.data(), bytes.size())};
        ASSERT_NE(l.c, nullptr) << c.what;
        CursorInfo info;
        ASSERT_TRUE(cursorInfo(l.c, info));
        EXPECT_EQ(info.width, c.desc.w) << c.what;
        EXPECT_EQ(info.height, c.desc.h) << c.what;
        EXPECT_EQ(info.hotX, c.desc.hotX) << c.what;
        EXPECT_EQ(info.hotY, c.desc.hotY) << c.what;
    }
}

TEST_F(CursorReader, PixelsFollowPaletteMaskAndAlpha) {
    ImageDesc mono;
    mono.w = mono.h = 8;
    // Column 0: black shown; 1: white shown; 2: black under the mask (transparent); 3: white under
    // the mask (an inverting pixel, shown black). Row 0 is the top row.
    mono.pixel = [](int x, int y) { return static_cast<uint32_t>(x == 1 || x == 3 || (x == 4 && y == 0)); };
    mono.mask = [](int x, int) { return x == 2 || x == 3; };
    cur::Image img;
    auto bytes = cursorFile({mono});
    ASSERT_TRUE(cur::decode(bytes.data(), bytes.size(), img));
    ASSERT_EQ(img.argb.size(), 64u);
    // Expected start of the second row, at argb[8] since the image is 8 wide. Column 4 is black
    // here and white in row 0, so a reader that kept the file's bottom-up order would fail on one
    // of the two.
    const uint32_t row1[5] = {0xFF000000u, 0xFFFFFFFFu, 0x00000000u, 0xFF000000u, 0xFF000000u};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(img.argb[8 + x], row1[x]) << x;
    EXPECT_EQ(img.argb[4], 0xFFFFFFFFu); // the top row is the file's last

    ImageDesc pal;
    pal.w = pal.h = 4;
    pal.bpp = 4;
    // Three colours where 4 bits could address 16: a short palette is valid, and the pixels use
    // only indexes 0 to 2.
    pal.palette = {0x000000, 0x102030, 0x405060};
    pal.pixel = [](int x, int) { return static_cast<uint32_t>(x % 3); };
    // The same img is decoded into again, so its earlier pixels must be replaced.
    bytes = cursorFile({pal});
    ASSERT_TRUE(cur::decode(bytes.data(), bytes.size(), img));
    EXPECT_EQ(img.argb[1], 0xFF102030u);
    EXPECT_EQ(img.argb[2], 0xFF405060u);

    ImageDesc alpha;
    alpha.w = alpha.h = 4;
    alpha.bpp = 32;
    alpha.pixel = [](int x, int) { return x == 0 ? 0x00000000u : 0x80FF0000u; };
    alpha.mask = [](int, int) { return true; }; // with alpha the mask does not count
    bytes = cursorFile({alpha});
    ASSERT_TRUE(cur::decode(bytes.data(), bytes.size(), img));
    EXPECT_EQ(img.argb[0], 0x00000000u);
    // The colour comes back as stored, not multiplied by its alpha; that would have given
    // 0x80800000.
    EXPECT_EQ(img.argb[1], 0x80FF0000u);
    alpha.pixel = [](int, int) { return 0x00FF0000u; }; // no alpha anywhere: the mask decides
    alpha.mask = [](int x, int) { return x == 0; };
    bytes = cursorFile({alpha});
    ASSERT_TRUE(cur::decode(bytes.data(), bytes.size(), img));
    EXPECT_EQ(img.argb[0], 0xFF000000u); // red under the mask inverts: shown black
    EXPECT_EQ(img.argb[1], 0xFFFF0000u);
}

TEST_F(CursorReader, PrefersThe32PixelImageAndClampsTheHotSpot) {
    ImageDesc small;
    small.w = small.h = 16;
    small.hotX = small.hotY = 1;
    ImageDesc big;
    big.hotX = 40; // outside: clamped
    big.hotY = 3;
    // The small image comes first, so simply taking the first entry would give width 16 and fail.
    auto bytes = cursorFile({small, big});
    Loaded l{loadCursorFromMemory(bytes.data(), bytes.size())};
    ASSERT_NE(l.c, nullptr);
    CursorInfo info;
    ASSERT_TRUE(cursorInfo(l.c, info));
    EXPECT_EQ(info.width, 32);
    // The last column of a 32 pixel image: 40 is pulled back to 31, while 3 is within range and
    // stays.
    EXPECT_EQ(info.hotX, 31);
    EXPECT_EQ(info.hotY, 3);
}

TEST_F(CursorReader, RefusesWhatIsNotAReadableCursor) {
    ImageDesc base;
    auto good = cursorFile({base});
    // Copies the good file and overwrites bytes in place from offset at. The length never changes,
    // and the patch must end inside the file because the index is not checked.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        auto v = good;
        for (size_t i = 0; i < bytes.size(); ++i) v[at + i] = bytes[i];
        return v;
    };
    // 6 bytes of file header and one 16-byte entry. Fields are patched relative to it: width at
    // +4, doubled height at +8, depth at +14, compression at +16, palette count at +32.
    const size_t img = 22; // the image's header
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each case breaks one thing in a file of 326 bytes (22 + 40 header + 8 palette + 128 colour +
    // 128 mask). 64 images would need a directory of 6 + 16 * 64 = 1030 bytes, the patched offset
    // is 65535, the height reads as -64, the width as 513, and 3 colours are one more than 1 bit
    // can address.
    const Case cases[] = {
        {"an icon, not a cursor", cursorFile({base}, 1)},
        {"no images", patched(4, {0, 0})},
        {"more images than the file holds", patched(4, {0x40, 0})},
        {"image beyond the end", patched(18, {0xFF, 0xFF, 0, 0})},
        {"header too small", patched(img, {12, 0, 0, 0})},
        {"zero width", patched(img + 4, {0, 0, 0, 0})},
        {"negative height", patched(img + 8, {0xC0, 0xFF, 0xFF, 0xFF})},
        {"too wide", patched(img + 4, {0x01, 0x02, 0, 0})},
        {"compressed", patched(img + 16, {1, 0, 0, 0})},
        {"16 bits", patched(img + 14, {16, 0})},
        {"palette larger than the depth", patched(img + 32, {3, 0, 0, 0})},
        {"PNG image", patched(img, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})},
    };
    for (const Case& c : cases) EXPECT_EQ(loadCursorFromMemory(c.bytes.data(), c.bytes.size()), nullptr) << c.what;
    // Every truncation fails cleanly (the mask is needed below 32 bits).
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(loadCursorFromMemory(good.data(), n), nullptr) << n;
    // The size claims 100 bytes, so the null pointer itself has to be noticed.
    EXPECT_EQ(loadCursorFromMemory(nullptr, 100), nullptr);
}

// An icon file (type 1) becomes the window's icon; a cursor file or a missing one leaves the icon
// as it was. The game's own icon is 48 pixels square with an opaque centre.
TEST_F(CursorReader, WindowIconsComeFromIconFiles) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/tgsys-ico-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary and closes at the end of the statement, so the bytes are in
        // the file before anyone opens it.
        std::ofstream(dir + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    ImageDesc s;
    s.w = s.h = 16;
    write("small.ico", cursorFile({s}, 1));
    write("arrow.cur", cursorFile({s}));
    WindowClass wc;
    wc.name = "icon_test";
    wc.proc = [](Window* w, uint32_t m, uintptr_t wp, intptr_t lp) { return defWindowProc(w, m, wp, lp); };
    registerClass(wc);
    WindowParams p;
    p.className = wc.name;
    Window* w = createWindow(p);
    int iw = 0, ih = 0;
    // A new window has no icon of its own, so the 16 read below can only come from small.ico.
    EXPECT_FALSE(windowIconSize(w, iw, ih));
    EXPECT_TRUE(setWindowIcon(w, dir + "/SMALL.ICO"));
    EXPECT_TRUE(windowIconSize(w, iw, ih));
    EXPECT_EQ(iw, 16);
    EXPECT_FALSE(setWindowIcon(w, dir + "/arrow.cur"));
    EXPECT_FALSE(setWindowIcon(w, dir + "/none.ico"));
    // Both refused calls must leave the earlier icon in place.
    EXPECT_TRUE(windowIconSize(w, iw, ih));
    EXPECT_EQ(iw, 16);
    const std::string game = std::string(TAIGRUN_GAME_DIR) + "/taigrun.ico";
    // Without the game's icon on disk this part is passed over and the test can still succeed.
    if (std::filesystem::exists(game)) {
        EXPECT_TRUE(setWindowIcon(w, game));
        EXPECT_TRUE(windowIconSize(w, iw, ih));
        EXPECT_EQ(iw, 48);
        EXPECT_EQ(ih, 48);
        std::ifstream in(game, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        cur::Image img;
        // The last argument goes with an icon file; the calls that decode cursor files leave it
        // out.
        ASSERT_TRUE(cur::decode(bytes.data(), bytes.size(), img, true));
        // Row 24, column 24 of 48, index 1176; the shift leaves the alpha byte.
        EXPECT_EQ(img.argb[size_t(24 * 48 + 24)] >> 24, 0xFFu) << "the badge is opaque";
        EXPECT_EQ(img.argb[0] >> 24, 0u) << "its corners are not";
    }
    destroyWindow(w);
    std::filesystem::remove_all(dir);
}

TEST_F(CursorReader, LoadsFromAFileFoundWithoutRegardToCase) {
    char tmpl[] = "/tmp/tgsys-cur-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;
    ImageDesc s;
    auto bytes = cursorFile({s});
    std::ofstream(dir + "/arrow.cur", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
    // Differs from the file on disk in both ways at once: a backslash as separator and upper case.
    Loaded l{loadCursorFromFile(dir + "\\ARROW.CUR")};
    EXPECT_NE(l.c, nullptr);
    EXPECT_EQ(loadCursorFromFile(dir + "/wait.cur"), nullptr);
    // A folder exists but is not a file, so it must give null just as the missing name does.
    EXPECT_EQ(loadCursorFromFile(dir), nullptr);
    std::filesystem::remove_all(dir);
}

} // namespace
