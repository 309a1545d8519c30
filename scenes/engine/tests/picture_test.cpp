// Data files, pictures and image objects: grids, culling, the release after drawing, hit tests
// through the owner's palette, the archive forms, and the copies of image objects.
#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "playlets/image_object.h"
#include "playlets/picture.h"
#include "playlets/picture_packing.h"
#include "test_support.h"
#include "tg/pack.h"

using namespace playlets;
using namespace enginetest;

namespace {

class Pictures : public EngineTest {
protected:
    // The base set-up runs first and the palette is selected on top of it, so each test here
    // starts with a current palette. The colour checks against paletteBytes() and the hit tests
    // rely on that.
    void SetUp() override {
        EngineTest::SetUp();
        selectPalette();
    }
};

// Only the start pointer is given to ogBlockSize, so the length comes from the block itself. The
// descriptor must therefore point at the start of a whole block.
Bytes fileOf(const DescPtr& d) { return Bytes(d->pixels, d->pixels + ogBlockSize(d->pixels)); }

template <class Fn> Bytes archived(Fn fn) {
    // The inner scope destroys the archive before the buffer is read, so nothing it may still hold
    // back is missing from the returned bytes.
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        fn(ar);
    }
    return f.Buffer();
}

// The least a picture's owner must offer. The palette is a plain pointer that the test keeps
// alive, and stays null until one is set.
struct Owner : DrawAttributes {
    PaletteFile* palette = nullptr;
    float scale = 1.0f;
    PaletteFile* GetPalette() override { return palette; }
    float GetScale() override { return scale; }
    void SetPalette(PaletteFile* p) override { palette = p; }
};

TEST_F(Pictures, GridNames) {
    // Only what follows the last dot changes: a digit d becomes the letter 'a' + d and a letter
    // becomes 'g'. So "09" gives "aj" and "9z" gives "jg". A name without an extension gives an
    // empty grid name.
    const std::pair<const char*, const char*> cases[] = {
        {"wall.123", "wall.bcd"}, {"wall.dib", "wall.ggg"}, {"a.b.09", "a.b.aj"}, {"sub\\x.9z", "sub\\x.jg"}, {"none", ""}};
    for (auto [name, grid] : cases) EXPECT_EQ(AoGrid::GridName(name).Str(), grid) << name;
}

TEST_F(Pictures, GridCellsOfAPicture) {
    // 100 x 50 at cell size 8: 13 columns and 7 rows, column-major, cell (i, j) holding 100 i + j.
    writeFileBytes("wall.123", fileOf(cmp(std::vector<Bytes>(50, Bytes(100, 1)))));
    // Each cell takes 16 bits. With 7 rows to a column, cell (12, 6) is number 12 * 7 + 6 = 90 and
    // sits at byte 180, the last of the 182.
    Bytes grid(13 * 7 * 2);
    for (int i = 0; i < 13; ++i)
        for (int j = 0; j < 7; ++j) ogfmt::wr16(grid.data() + 2 * (i * 7 + j), uint16_t(100 * i + j));
    writeFileBytes("wall.bcd", grid);
    // The record is written by hand in the order Picture reads it: name, x, y, id, width, height,
    // grid name. The 100 x 50 here decides the size of the table, not the length of the grid file.
    const Bytes rec = archived([](CArchive& ar) {
        ar.WriteShortString("wall.123");
        ar.WriteI32(0);
        ar.WriteI32(0);
        ar.WriteU16(1);
        ar.WriteI32(100);
        ar.WriteI32(50);
        ar.WriteShortString("wall.bcd");
    });
    CMemFile f(rec.data(), rec.size());
    CArchive ar(&f, CArchive::load);
    Picture p(ar, false);
    ASSERT_TRUE(p.grid.HasTable());
    EXPECT_EQ(p.grid.Columns(), 13);
    EXPECT_EQ(p.grid.Rows(), 7);
    struct Case {
        int x, y, id;
    };
    // Pixels are divided by the cell size: (99, 49) falls in cell (12, 6), hence 1206, and (8, 7)
    // in cell (1, 0), hence 100. Positions outside read 0. For (3, 56) the row needs its own
    // check: row 7 of column 0 would otherwise run on into cell (1, 0) and give 100.
    const Case cases[] = {{99, 49, 1206}, {0, 0, 0}, {8, 7, 100}, {104, 0, 0}, {-1, 3, 0}, {3, 56, 0}};
    for (const Case& c : cases) EXPECT_EQ(p.GetAoId(c.x, c.y), c.id) << c.x << "," << c.y;
    EXPECT_EQ(p.GetAoIdAtCell(12, 6), 1206);

    // A grid file shorter than the picture needs reads 0 beyond its bytes.
    writeFileBytes("wall.bcd", Bytes(grid.begin(), grid.begin() + 20));
    CMemFile f2(rec.data(), rec.size());
    CArchive ar2(&f2, CArchive::load);
    Picture q(ar2, false);
    // The 20 bytes hold ten cells: all seven of column 0 and three of column 1. Cell (1, 2) is
    // number 9, the last one present, while number 90 lies far beyond.
    EXPECT_EQ(q.GetAoIdAtCell(1, 2), 102);
    EXPECT_EQ(q.GetAoIdAtCell(12, 6), 0);
    // A cell size of 0 makes no grid.
    AoCellSize = 0;
    CMemFile f3(rec.data(), rec.size());
    CArchive ar3(&f3, CArchive::load);
    Picture z(ar3, false);
    EXPECT_FALSE(z.grid.HasTable());
    EXPECT_EQ(z.GetAoId(10, 10), 0);
    z.SetAoCell(10, 10, 7); // and takes no cell either
    z.FillAoRect(0, 0, 20, 20, 7);
    EXPECT_EQ(z.GetAoId(10, 10), 0);
}

TEST_F(Pictures, PicturesWhollyOutsideTheViewAreNotLoaded) {
    struct Case {
        int x, y;
        bool tried;
    };
    // With a width of 40, x = -40 leaves no column in view and x = -39 leaves one. On the far
    // sides the last starting points that still count are 1022 and 766.
    const Case cases[] = {{1030, 0, false}, {-40, 0, false}, {-39, 0, true}, {1022, 766, true},
                          {1023, 0, false}, {0, 767, false}, {0, 768, false}};
    for (const Case& c : cases) {
        messages().clear();
        Picture p;
        // The file does not exist, so an attempt to load it shows up as a message. The size is set
        // by hand because culling has to decide before anything is loaded.
        p.SetName("missing.qib");
        p.width = 40;
        p.height = 20;
        p.Draw(c.x, c.y, 0, 0);
        EXPECT_EQ(!messages().empty(), c.tried) << c.x << "," << c.y;
    }
    // A picture starting at the right edge is outside the view; one a column before it shows.
    writeFileBytes("red.qib", fileOf(desc(Bytes(8, 0xF8), 2, 2, OG_TYPE_565)));
    Picture red("red.qib", false);
    red.Draw(1023, 10, 0, 0);
    EXPECT_NE(at(1023, 10), 0xF8F8);
    // Two pixels wide, the picture now covers columns 1022 and 1023, so the pixel that stayed
    // unpainted before gets its colour.
    red.Draw(1022, 10, 0, 0);
    EXPECT_EQ(at(1023, 10), 0xF8F8);
}

TEST_F(Pictures, StoredPicturesAreUnpackedForEachDrawAndReleased) {
    DescPtr rle = Encode(cmp({{1, 2, 3}, {4, 5, 6}}).get());
    // The same block goes in twice: the entry added with true has to be unpacked before it can be
    // drawn, the one added with false can be used as it lies.
    tg::PackWriter w;
    w.add("pic.qib", fileOf(rle), true);
    w.add("raw.qib", fileOf(rle), false);
    writeFileBytes("p.nl", w.build());
    CurrentPack = ogOpenPack("p.nl", 0);
    Picture packed("pic.qib", false);
    Picture raw("raw.qib", false);
    Picture descOnly("raw.qib", true);
    Picture descOnlyPacked("pic.qib", true);
    CurrentPack = nullptr; // the data files keep the pack they were made with
    ASSERT_TRUE(packed.HasImage());
    EXPECT_EQ(packed.width, 3);
    // The second round starts from a released image and a cleared screen, so its pixels prove that
    // the stored bytes can be unpacked again.
    for (int round = 0; round < 2; ++round) {
        clear();
        packed.Draw(10, 10, 0, 0);
        EXPECT_FALSE(packed.HasImage()) << "released after the draw";
        EXPECT_TRUE(packed.Bytes()) << "the stored bytes stay";
        // A palette entry takes four bytes, so index 1 is at offset 4 and index 6, the last pixel
        // of the lower row, at offset 24.
        EXPECT_EQ(at(10, 10), PaletteFile::To565(paletteBytes().data() + 4));
        EXPECT_EQ(at(12, 11), PaletteFile::To565(paletteBytes().data() + 24));
    }
    raw.Draw(0, 0, 0, 0);
    EXPECT_TRUE(raw.HasImage()) << "plain bytes are the image and stay";
    // Only the descriptor was read: in place in the pack, or, for a stored entry, loaded at the draw.
    EXPECT_TRUE(descOnly.HasImage());
    EXPECT_FALSE(descOnly.Bytes());
    EXPECT_FALSE(descOnlyPacked.HasImage());
    EXPECT_EQ(descOnlyPacked.Descriptor()->width, 3);
    clear();
    descOnlyPacked.Draw(50, 60, 0, 0);
    EXPECT_EQ(at(52, 61), PaletteFile::To565(paletteBytes().data() + 24));
    EXPECT_TRUE(descOnlyPacked.HasImage()) << "its bytes were plain after loading";
    // CurrentPack is null by now, so the pack is reached through a picture that kept it. It is
    // closed after the last draw, since an image read in place needs it open.
    ogClosePack(descOnly.Pack());
}

TEST_F(Pictures, ReflectionAndHalfTransparentModes) {
    // 1 x 2: white over blue.
    Bytes px(4);
    ogfmt::wr16(px.data(), 0x001F);     // the bottom row first
    ogfmt::wr16(px.data() + 2, 0xFFFF);
    writeFileBytes("two.qib", fileOf(desc(px, 1, 2, OG_TYPE_565)));
    Picture p("two.qib", false);
    // The picture covers rows 10 and 11, so its bottom edge is at 12 and the reflection fills rows
    // 42 and 43.
    p.Draw(10, 10, 1, 0);
    EXPECT_EQ(at(10, 10), 0) << "a reflection draws only the reflection";
    EXPECT_EQ(at(10, 41), 0);
    EXPECT_NE(at(10, 42), 0) << "upside down, 30 below the picture's bottom";
    // The mask keeps only the red bits, which blue lacks and white has. That tells the two rows
    // apart without fixing how strong the reflection is.
    EXPECT_EQ(at(10, 42) & 0xF800, 0) << "the blue row first";
    EXPECT_NE(at(10, 43) & 0xF800, 0);
    EXPECT_EQ(at(10, 44), 0);
    p.Draw(20, 10, 2, 0);
    EXPECT_NE(at(20, 10), 0);
    EXPECT_NE(at(20, 10), 0xFFFF) << "half-transparent over black";
    p.Draw(30, 10, 0, 0);
    EXPECT_EQ(at(30, 10), 0xFFFF) << "and blending ends with it";
}

TEST_F(Pictures, HitTestUsesTheOwnersPalette) {
    // Owner's palette: index 7 is its white, 255 an ordinary colour.
    writeFileBytes("own.col", paletteBytes({{7, 0xFFFFFF}, {255, 0x808080}}));
    PaletteFile own("own.col");
    Owner owner;
    owner.palette = &own;
    // One row of three pixels. The 3 joined to the keyed flag is the transparent index, so the
    // third pixel can never be hit whichever palette applies.
    writeFileBytes("pic.qib", fileOf(cmp({{7, 255, 3}}, OG_FLAG_KEYED | 3)));
    Picture p("pic.qib", false);
    p.x = 100;
    p.y = 50;
    EXPECT_TRUE(p.HitTest(100, 50)) << "7 is no white of the current palette";
    EXPECT_FALSE(p.HitTest(101, 50)) << "255 is the current palette's white";
    // Setting the owner swaps the answers for the first two pixels: white is looked up in the
    // owner's palette when there is one, otherwise in the current one.
    p.owner = &owner;
    EXPECT_FALSE(p.HitTest(100, 50)) << "7 is the owner's white";
    EXPECT_TRUE(p.HitTest(101, 50));
    EXPECT_FALSE(p.HitTest(102, 50)) << "the descriptor's transparent index";
    EXPECT_FALSE(p.HitTest(103, 50)) << "outside";
    // The test with an owner must leave the global colour table as it found it, or whatever is
    // drawn next would take the owner's colours.
    EXPECT_EQ(PaletteTable, palette_->ColourTable()) << "the current palette is put back";

    Bytes px(4);
    // A 16-bit picture has no index to compare: the pixel holding the key colour is the one that
    // misses.
    ogfmt::wr16(px.data(), OG_KEY565);
    ogfmt::wr16(px.data() + 2, 0x1234);
    writeFileBytes("rgb.qib", fileOf(desc(px, 2, 1, OG_TYPE_565, OG_FLAG_KEY565)));
    Picture rgb("rgb.qib", false);
    EXPECT_FALSE(rgb.HitTest(0, 0));
    EXPECT_TRUE(rgb.HitTest(1, 0));
}

TEST_F(Pictures, ArchiveFormsByVersion) {
    writeFileBytes("a.qib", fileOf(cmp({{1, 2, 3}, {4, 5, 6}})));
    // Version 1: no stored size; the picture is loaded while read.
    ProjectVersion = 1;
    // The form is name, x, y, id and grid name. An empty grid name is still written, as the reader
    // expects one in that place.
    const Bytes v1 = archived([](CArchive& ar) {
        ar.WriteShortString("a.qib");
        ar.WriteI32(-5);
        ar.WriteI32(7);
        ar.WriteU16(42);
        ar.WriteShortString("");
    });
    CMemFile f(v1.data(), v1.size());
    CArchive ar(&f, CArchive::load);
    Picture old(ar, false);
    EXPECT_FALSE(ar.Failed());
    EXPECT_EQ(ar.BytesLeft(), 0u);
    // The record holds no size, so 3 x 2 can only come from a.qib itself.
    EXPECT_EQ(old.width, 3);
    EXPECT_EQ(old.height, 2);
    EXPECT_EQ(old.x, -5);
    EXPECT_EQ(old.id, 42);

    // The writer always writes the version-2 form, and reads back the same.
    ProjectVersion = 8;
    old.grid.SetName("a.ggg");
    const Bytes v2 = archived([&](CArchive& a) { old.Save(a); });
    // The 8 bytes are the width and height, 32 bits each, and the 5 are the characters of "a.ggg".
    // The length of the name was already counted in the first record, where it was 0.
    EXPECT_EQ(v2.size(), v1.size() + 8 + 5);
    CMemFile f2(v2.data(), v2.size());
    CArchive ar2(&f2, CArchive::load);
    Picture back(ar2, false);
    EXPECT_EQ(back.Name().Str(), "a.qib");
    EXPECT_EQ(back.x, -5);
    EXPECT_EQ(back.y, 7);
    EXPECT_EQ(back.id, 42);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.grid.Name().Str(), "a.ggg");
    EXPECT_FALSE(back.Bytes()) << "nothing loaded at version 2";

    // A picture from the disk writes its bytes back; a tile does not.
    std::remove("a.qib");
    // The returned record is dropped: what counts is that saving puts the file back from the bytes
    // the picture loaded when it was read at version 1.
    archived([&](CArchive& a) { old.Save(a); });
    EXPECT_EQ(readFileBytes("a.qib"), fileOf(cmp({{1, 2, 3}, {4, 5, 6}})));
    std::remove("a.qib");
    TilePicture tile("none.qib", false);
    archived([&](CArchive& a) { tile.Save(a); });
    EXPECT_FALSE(std::filesystem::exists("none.qib"));

    // A record cut short fails the archive.
    CMemFile f3(v2.data(), v2.size() - 3);
    // The cut falls inside the last field: the grid name announces five characters and only two
    // are left. Everything before it reads well, and the archive must fail all the same.
    CArchive ar3(&f3, CArchive::load);
    Picture cut(ar3, false);
    EXPECT_TRUE(ar3.Failed());
}

TEST_F(Pictures, ImageObjectCopiesShareAndReset) {
    writeFileBytes("rock.qib", fileOf(desc(Bytes(8, 0x11), 2, 2, OG_TYPE_565)));
    auto original = std::make_unique<ImageObject>("rock.qib", false);
    original->id = 9;
    original->x = original->homeX = 300;
    original->y = original->homeY = 400;
    original->flags = SceneObject::kRepeatX;
    original->FindZone(5, true);
    // The copy shares the picture and the zones, as the equal pointers below show, and takes over
    // the id. It is marked as an instance and as borrowed, and starts with its flags cleared.
    auto copy = std::make_unique<ImageObject>(*original);
    EXPECT_EQ(copy->instance, 1);
    EXPECT_EQ(copy->borrowed, 1);
    EXPECT_EQ(copy->flags, 0);
    EXPECT_EQ(copy->id, 9);
    EXPECT_EQ(copy->picture, original->picture);
    EXPECT_EQ(copy->FindZone(5, false), original->FindZone(5, false));
    copy.reset();
    ASSERT_TRUE(original->picture->HasImage()) << "the copy's end leaves the shared picture";

    original->x = 1;
    original->y = 2;
    // The position returns to homeX and homeY, so an object moved for good needs both pairs set.
    original->ResetState();
    EXPECT_EQ(original->x, 300);
    EXPECT_EQ(original->y, 400);
    EXPECT_EQ(original->flags, SceneObject::kRepeatX) << "the flags stay";

    // A copy outlives the object it was made from.
    auto second = std::make_unique<ImageObject>(*original);
    // The original goes before the copy draws, so the shared picture must live as long as its last
    // user. The copy was made after the reset and so stands at (300, 400).
    original.reset();
    second->Draw();
    EXPECT_EQ(at(300, 400), 0x1111);

    // With false a missing zone gives null and nothing is added; with true it is created under the
    // id asked for.
    EXPECT_EQ(second->FindZone(6, false), nullptr);
    EXPECT_EQ(second->FindZone(6, true)->id, 6);
}

TEST_F(Pictures, ImageObjectScaleAndPosition) {
    writeFileBytes("sq.qib", fileOf(desc(Bytes(32, 0x22), 4, 4, OG_TYPE_565)));
    ImageObject o("sq.qib", false);
    o.x = 10;
    o.y = 20;
    // Given -1, -1 the object draws at its own x and y: four pixels from 10 end at column 13. At
    // scale 2 they become eight and end at 17.
    o.Draw(-1, -1);
    EXPECT_EQ(at(13, 23), 0x2222);
    EXPECT_EQ(at(14, 23), 0);
    clear();
    o.scale = 2.0f;
    o.Draw(-1, -1);
    EXPECT_EQ(at(17, 27), 0x2222);
    EXPECT_EQ(at(18, 27), 0);
    // The scale is still 2 here, yet Contains goes by the unscaled 4 x 4 pixels.
    EXPECT_TRUE(o.Contains(13, 23));
    EXPECT_FALSE(o.Contains(14, 23));
}

TEST_F(Pictures, ImageObjectArchiveRoundTrip) {
    ImageObject o;
    o.id = 77;
    o.name = "stone";
    o.x = -20;
    o.y = 30;
    // 65000 does not fit a signed 16-bit number: read back as one it would become -536.
    o.depth = 65000;
    o.picture->SetName("stone.qib");
    o.picture->x = 1;
    o.picture->y = 2;
    o.picture->id = 3;
    o.picture->width = 40;
    o.picture->height = 50;
    o.FindZone(11, true)->name = "left";
    o.FindZone(12, true);
    const Bytes b = archived([&](CArchive& ar) { o.Write(ar); });
    // The same bytes are read twice: the flag does not change the format, only whether the picture
    // is made as a TilePicture.
    for (bool first : {false, true}) {
        CMemFile f(b.data(), b.size());
        CArchive ar(&f, CArchive::load);
        ImageObject r(ar, first);
        ASSERT_FALSE(r.Failed());
        EXPECT_EQ(ar.BytesLeft(), 0u);
        EXPECT_EQ(r.id, 77);
        EXPECT_EQ(r.name.Str(), "stone");
        EXPECT_EQ(r.x, -20);
        EXPECT_EQ(r.homeY, 30);
        EXPECT_EQ(r.depth, 65000) << "depth is 16-bit unsigned, widened";
        EXPECT_EQ(r.picture->Name().Str(), "stone.qib");
        EXPECT_EQ(r.picture->width, 40);
        EXPECT_EQ(r.zones->size(), 2u);
        EXPECT_EQ(r.FindZone(11, false)->name.Str(), "left");
        EXPECT_EQ(dynamic_cast<TilePicture*>(r.picture.get()) != nullptr, first);
    }
    // A zone count beyond the bytes fails the object without reading on.
    Bytes bad = b;
    // Counted from the end: two zones of the least size, the four characters of "left", then the
    // two bytes of the count. A field added behind the zones would move this place.
    const size_t zoneCountAt = b.size() - 2 * SceneObject::kMinArchiveBytes - 4 - 2;
    ogfmt::wr16(bad.data() + zoneCountAt, 60000);
    CMemFile f(bad.data(), bad.size());
    CArchive ar(&f, CArchive::load);
    ImageObject r(ar, false);
    EXPECT_TRUE(r.Failed());
}

} // namespace
