// The imaging layer: data files from the pack or the disk, the drawing entries at scene positions,
// palette selection and lookups, and the fade steps.
#include "playlets/picture_packing.h"
#include "sys/window.h"
#include "test_support.h"
#include "tg/pack.h"

using namespace playlets;
using namespace enginetest;

namespace {

class Imaging : public EngineTest {};

// The values run from 0 to 12 and repeat, which gives the packer something to shrink while a
// shifted or missing byte still shows.
Bytes plain(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i % 13);
    return b;
}

void writePack(const std::string& path, std::initializer_list<std::tuple<const char*, Bytes, bool>> entries) {
    tg::PackWriter w;
    for (const auto& [name, bytes, packed] : entries) w.add(name, bytes, packed);
    writeFileBytes(path, w.build());
}

TEST_F(Imaging, ReadDataFileFromThePackByTheNameAfterTheFolder) {
    writePack("scene.nl", {{"0017.sc", plain(3000), true}, {"raw.bin", {1, 2, 3}, false}});
    // With a pack open, ReadDataFile looks in it instead of on the disk.
    CurrentPack = ogOpenPack("scene.nl", 0);
    ASSERT_TRUE(CurrentPack);
    uint32_t size = 0;
    int packed = 0;
    BlockPtr b = ReadDataFile("0001\\0017.sc", size, packed);
    ASSERT_TRUE(b);
    EXPECT_EQ(packed, 1);
    // For a packed entry this is the unpacked length, not that of the returned block, so the block
    // has to go through ogUnpack before size can be used as its extent.
    EXPECT_EQ(size, 3000u);
    size_t n = 0;
    BlockPtr bytes(ogUnpack(b.get(), &n));
    EXPECT_EQ(Bytes(bytes.get(), bytes.get() + n), plain(3000));
    // Entry names match without regard to case, and an entry stored unpacked comes back ready for
    // use with packed at 0.
    b = ReadDataFile("RAW.BIN", size, packed);
    ASSERT_TRUE(b);
    EXPECT_EQ(packed, 0);
    EXPECT_EQ(Bytes(b.get(), b.get() + size), (Bytes{1, 2, 3}));
    EXPECT_EQ(GetEntrySize("x\\raw.bin", size), 1);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(GetEntrySize("none", size), -1);

    EXPECT_FALSE(ReadDataFile("0001\\0099.sc", size, packed));
    // A failed read also sets size to 0, so the 3 from the lookup before does not linger. The
    // report keeps the full name, folder included.
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(reported("Can't read file from library", "0001\\0099.sc"));
}

TEST_F(Imaging, ReadDataFileFromTheDisk) {
    std::filesystem::create_directories("sub");
    writeFileBytes("sub/file.bin", {5, 6, 7, 8});
    uint32_t size = 0;
    // Starts at 1 to show that a read from the disk writes the flag itself.
    int packed = 1;
    // Backslashes and the wrong case still find sub/file.bin on a file system that tells case
    // apart.
    BlockPtr b = ReadDataFile("SUB\\File.BIN", size, packed);
    ASSERT_TRUE(b);
    EXPECT_EQ(packed, 0);
    EXPECT_EQ(Bytes(b.get(), b.get() + size), (Bytes{5, 6, 7, 8}));
    EXPECT_FALSE(ReadDataFile("sub\\none.bin", size, packed));
    EXPECT_TRUE(reported("function ReadFile", "Can't read sub\\none.bin"));

    EXPECT_TRUE(WriteDataFile("sub\\out.bin", "abc", 3));
    EXPECT_EQ(readFileBytes("sub/out.bin"), (Bytes{'a', 'b', 'c'}));
    EXPECT_TRUE(WriteDataFile("sub\\out.bin", "z", 1)) << "an existing file is truncated";
    EXPECT_EQ(readFileBytes("sub/out.bin"), (Bytes{'z'}));
    // A missing folder is a failure; it is not created.
    EXPECT_FALSE(WriteDataFile("none\\out.bin", "z", 1));
    // A link planted at the temporary name is removed, not written through.
    writeFileBytes("victim.bin", {'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'});
    // The link's target is absolute because a relative one would be resolved from sub, where there
    // is no victim.bin.
    std::filesystem::create_symlink(std::filesystem::absolute("victim.bin"), "sub/out.bin.tmp");
    EXPECT_TRUE(WriteDataFile("sub\\out.bin", "new", 3));
    EXPECT_EQ(readFileBytes("sub/out.bin"), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(readFileBytes("victim.bin"), (Bytes{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
}

// A 2 x 2 16-bit picture of one colour.
DescPtr square565(uint16_t c) {
    Bytes d(8);
    for (int i = 0; i < 4; ++i) ogfmt::wr16(d.data() + 2 * i, c);
    return desc(d, 2, 2, OG_TYPE_565);
}

TEST_F(Imaging, DrawsAtTheScenePositionLessTheViewport) {
    DescPtr p = square565(0x1234);
    ViewportRect = CRect{100, 0, 1123, 767};
    // 1100 less the viewport's left edge of 100 gives column 1000 on the screen.
    DrawPictureAt(p.get(), 1100, 50);
    EXPECT_EQ(at(1000, 50), 0x1234);
    EXPECT_EQ(at(1001, 51), 0x1234);
    EXPECT_EQ(at(999, 50), 0);
    EXPECT_EQ(p->x, 0) << "the caller's descriptor keeps its position";
    // x becomes 0 and then 0 - 100 = -100, so the picture falls wholly off the screen.
    DrawPictureAtOrZero(p.get(), -1, -1);
    EXPECT_EQ(at(0, 0), 0) << "-1 reads as 0, then the viewport is taken off";
    ViewportRect = CRect{0, 0, 1023, 767};
    DrawPictureAtOrZero(p.get(), -1, 5);
    EXPECT_EQ(at(0, 5), 0x1234);
    // Without a target nothing is drawn and nothing fails.
    SetDrawTarget(nullptr);
    // Drawing without a target counts as success and returns 1.
    EXPECT_EQ(DrawPictureAt(p.get(), 0, 0), 1);
    SetDrawTarget(&screen_);
}

TEST_F(Imaging, ScaledDrawTruncatesTheSize) {
    selectPalette();
    // The picture is 101 x 51. Half of that is 50.5 x 25.5, cut to 50 x 25, so from (10, 10) it
    // covers columns 10 to 59 and rows 10 to 34.
    DescPtr p = cmp(std::vector<Bytes>(51, Bytes(101, 7)));
    DrawPictureScaled(p.get(), 10, 10, 0.5f);
    const uint16_t seven = PaletteFile::To565(paletteBytes().data() + 4 * 7);
    EXPECT_EQ(at(10, 10), seven);
    EXPECT_EQ(at(59, 34), seven);
    EXPECT_EQ(at(60, 34), 0);
    EXPECT_EQ(at(59, 35), 0);
}

TEST_F(Imaging, RawPicturesDrawAsTheirRleForm) {
    selectPalette();
    DescPtr c = cmp({{1, 2, 255, 3}, {255, 255, 4, 4}});
    DescPtr r = Encode(c.get());
    // A background other than black tells a skipped pixel from one that was drawn black.
    clear(0x5555);
    DrawPictureDesc(c.get(), 20, 30);
    // Copied out because the second draw goes to the same screen memory.
    std::vector<uint16_t> viaCmp(pixels(), pixels() + 1024 * 768);
    clear(0x5555);
    DrawPictureDesc(r.get(), 20, 30);
    EXPECT_TRUE(std::equal(viaCmp.begin(), viaCmp.end(), pixels()));
    EXPECT_EQ(at(22, 30), 0x5555) << "the transparent index is a skip";
    EXPECT_NE(at(20, 30), 0x5555);
}

TEST_F(Imaging, RotatedDrawAtAngleZeroIsUpright) {
    selectPalette();
    DescPtr r = Encode(cmp({{1, 2, 3}, {4, 5, 6}}).get());
    DrawPictureRotated(r.get(), 0, 300, 200);
    std::vector<uint16_t> rotated(pixels(), pixels() + 1024 * 768);
    clear();
    DrawPictureAt(r.get(), 300, 200);
    EXPECT_TRUE(std::equal(rotated.begin(), rotated.end(), pixels()));
    clear();
    DrawPictureRotated(r.get(), 180, 300, 200);
    // Turned about the square's centre: an odd width lands one column to the right.
    EXPECT_EQ(at(301, 200), PaletteFile::To565(paletteBytes().data() + 4 * 6));
    EXPECT_EQ(at(303, 201), PaletteFile::To565(paletteBytes().data() + 4 * 1));
    // A picture larger than the rotation square is not drawn.
    clear();
    DrawPictureRotated(Encode(cmp({Bytes(300, 1)}).get()).get(), 10, 0, 0);
    EXPECT_TRUE(std::all_of(pixels(), pixels() + 1024 * 768, [](uint16_t p) { return p == 0; }));
}

TEST_F(Imaging, EffectDrawsBlendAndEndBlending) {
    selectPalette();
    DescPtr p = square565(0xFFFF);
    DrawPictureEffect(p.get(), 2, 0, 0);
    EXPECT_NE(at(0, 0), 0);
    EXPECT_NE(at(0, 0), 0xFFFF) << "blended with what was there";
    DrawPictureAt(p.get(), 0, 0);
    EXPECT_EQ(at(0, 0), 0xFFFF) << "the blend ends with the effect draw";
    // An empty picture is accepted with 1 and nothing to draw.
    DescPtr empty = desc({}, 0, 0, OG_TYPE_565);
    EXPECT_EQ(DrawPictureEffect(empty.get(), 1, 0, 0), 1);
}

TEST_F(Imaging, PaletteLookups) {
    // The palette is a ramp of greys, entry i being grey i, apart from the entries replaced here.
    selectPalette({{3, 0x102030}, {9, 0x102030}, {20, 0x0A0A0B}});
    EXPECT_EQ(FindPaletteIndex(0x10, 0x20, 0x30), 3) << "the first of two equal entries";
    // A colour that is not in the table also gives 0, so the result alone does not tell a miss
    // from a match at entry 0.
    EXPECT_EQ(FindPaletteIndex(1, 2, 3), 0);
    EXPECT_EQ(NearestPaletteIndex(255, 255, 255), 255);
    // (10, 10, 11): grey 10 and grey 11 are both 1 away, entry 20 is 0 away.
    EXPECT_EQ(NearestPaletteIndex(10, 10, 11), 20);
    // (12, 12, 12) is grey 12 itself; a later equal distance never wins.
    EXPECT_EQ(ColourDistance(12, 12, 12, 12), 0);
    EXPECT_EQ(NearestPaletteIndex(0, 0, 0), 0);
    // Both lookups have to cope with no palette being selected, and answer 0.
    PaletteTable = nullptr;
    EXPECT_EQ(FindPaletteIndex(0, 0, 0), 0);
    EXPECT_EQ(NearestPaletteIndex(5, 5, 5), 0);
}

TEST_F(Imaging, SetQIBPaletteSelectsTheFilesColours) {
    writeFileBytes("one.col", paletteBytes({{1, 0xF82010}}));
    PaletteFile pf("one.col");
    // The table stores blue, green, red, 0. Red 0xF8 gives 31 << 11 = 0xF800, green 0x20 gives 8
    // << 5 = 0x100 and blue 0x10 gives 2, together 0xF902.
    EXPECT_EQ(PaletteFile::To565(pf.ColourTable() + 4), 0xF902) << "bytes 0x10, 0x20, 0xF8, 0";
    SetQIBPalette(&pf);
    EXPECT_EQ(PaletteTable, pf.ColourTable());
    DescPtr p = cmp({{1}});
    DrawPictureAt(p.get(), 0, 0);
    EXPECT_EQ(at(0, 0), 0xF902);

    SetQIBPalette(nullptr);
    EXPECT_EQ(PaletteTable, pf.ColourTable()) << "no palette keeps the current one";
    // 100 bytes fall short of the 1024 that 256 entries of four bytes take, so this file yields no
    // colour table.
    writeFileBytes("short.col", Bytes(100, 1));
    PaletteFile bad("short.col");
    SetQIBPalette(&bad);
    EXPECT_TRUE(reported("SetQIBPalette", "Can't set NULL palette"));
    EXPECT_EQ(PaletteTable, pf.ColourTable());
}

// Stands in for the CD control and keeps every volume word, so a test can check the whole course
// of a fade.
struct CdRecorder : CdFadeControl {
    std::vector<uint32_t> volumes;
    int stops = 0, resends = 0;
    void SetVolume(uint32_t v) override { volumes.push_back(v); }
    void Stop() override { ++stops; }
    void ResendPlay() override { ++resends; }
};

TEST_F(Imaging, CdVolumeStepsDownAndStops) {
    CdRecorder cd;
    SetCdFadeControl(&cd);
    CdVolumeStep(0);
    EXPECT_TRUE(cd.volumes.empty()) << "no fade active";
    CdFadeActive = 1;
    CdVolume = 0x5FFF;
    // Each step takes 0x400 off. After 23 steps 0x5FFF is down to 0x03FF, less than one more step,
    // so the 24th sends 0 and stops the CD.
    for (int i = 0; i < 24; ++i) CdVolumeStep(0);
    ASSERT_EQ(cd.volumes.size(), 24u);
    // The same level goes into both 16-bit halves of the word.
    EXPECT_EQ(cd.volumes[0], 0x5BFFu | 0x5BFFu << 16);
    EXPECT_EQ(cd.volumes[22], 0x03FFu | 0x03FFu << 16);
    EXPECT_EQ(cd.volumes[23], 0u);
    EXPECT_EQ(cd.stops, 1);
    EXPECT_EQ(CdVolume, 0x5FFF) << "the word is back for the next play";
    // The recorder is a local, so the engine must let go of it before the test returns.
    SetCdFadeControl(nullptr);
    CdFadeActive = 0;
}

TEST_F(Imaging, FadesLeaveThePaletteFilesAlone) {
    // No table: the display palette goes black.
    FadePalette(-1, 1, -1, 0);
    DescPtr p = cmp({{200}});
    DrawPictureAt(p.get(), 0, 0);
    EXPECT_EQ(at(0, 0), 0);

    selectPalette();
    const Bytes before(palette_->ColourTable(), palette_->ColourTable() + 1024);
    FadePalette(-1, 10, -1, 0);
    EXPECT_EQ(Bytes(palette_->ColourTable(), palette_->ColourTable() + 1024), before);
    // The fade works on a copy that the engine owns. Writing through the selected table would
    // change the colours of the loaded file for good.
    EXPECT_TRUE(PaletteTableIsOwn());
    // The step of 10 is taken off each component: grey 200 becomes 190, and grey 5 stops at 0
    // instead of wrapping round.
    EXPECT_EQ(PaletteTable[4 * 200], 190);
    EXPECT_EQ(PaletteTable[4 * 5], 0) << "a component that reaches 0 stays 0";
    // No component exceeds 255, so a step of 256 blackens everything at once.
    FadePalette(-1, 256, -1, 0);
    EXPECT_EQ(PaletteTable, nullptr) << "a full fade out lets its table go";
}

// A bitmap copied onto the window's drawing context keeps the window's pixels where it has its
// transparent colour, and is clipped at the window's edges.
TEST_F(Imaging, MaskedBitmapLeavesItsTransparentColour) {
    // The scripted backend keeps the window's pixels where dcPixels can read them back.
    sys::selectBackend(sys::BackendKind::Scripted);
    sys::script::reset();
    sys::WindowClass wc;
    wc.name = "masked_bitmap";
    wc.proc = [](sys::Window* w, uint32_t m, uintptr_t wp, intptr_t lp) { return sys::defWindowProc(w, m, wp, lp); };
    sys::registerClass(wc);
    sys::WindowParams params;
    params.className = wc.name;
    params.width = 8;
    params.height = 4;
    sys::Window* w = sys::createWindow(params);
    sys::Dc* dc = sys::windowDc(w);
    ASSERT_NE(dc, nullptr);
    sys::dcFill(dc, sys::Rect{0, 0, 8, 4}, 0x101010);
    const uint32_t k = 0xFF00FF, a = 0x112233, b = 0x445566;
    const uint32_t bitmap[] = {a, k, b, //
                               k, a, k};
    DrawMaskedBitmap(dc, bitmap, 3, 2, 1, 1, k);
    DrawMaskedBitmap(dc, bitmap, 3, 2, 6, 3, k); // the right and bottom edges cut it
    DrawMaskedBitmap(dc, bitmap, 3, 2, -1, -1, k); // so do the left and top
    int width = 0, height = 0;
    const std::vector<uint32_t> px = sys::script::dcPixels(width, height);
    ASSERT_EQ(width, 8);
    const uint32_t g = 0x101010;
    // At (1, 1) the bitmap gives a and b in row 1 and a in row 2, with the background left
    // wherever it holds k. At (6, 3) just its top left a shows, as k leaves column 7 alone and b
    // would be column 8. At (-1, -1) the middle a of its second row lands on (0, 0).
    const std::vector<uint32_t> expected = {a, g, g, g, g, g, g, g, //
                                            g, a, g, b, g, g, g, g, //
                                            g, g, a, g, g, g, g, g, //
                                            g, g, g, g, g, g, a, g};
    EXPECT_EQ(px, expected);
    sys::destroyWindow(w);
    sys::script::reset();
}

} // namespace
