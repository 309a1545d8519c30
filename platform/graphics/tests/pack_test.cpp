// Packs written in the test with the documented layout: lookups, entries, pictures, palettes,
// fonts, and corrupt packs and pictures that must give null.
#include <gtest/gtest.h>
#include <unistd.h>

#include "helpers.h"
#include "internal.h"

using ogtest::Bytes;
using ogtest::PackEntry;
using ogtest::Screen;

namespace {

// Builds small packs in memory, opens them through the library and compares what comes back with
// the bytes that went in. Tests of the file interface hold their pack in OpenPack, which writes a
// temporary file and closes the pack at the end, while the corruption tests hand their bytes
// straight to openPackFromMemory. Damage is refused at two stages: a bad header or index makes the
// opening fail, whereas a bad entry leaves the pack open and fails only when that entry is loaded.
// The two pictures here serve as known content, stored plain in some entries and deflated in
// others.
const Bytes kCmp = ogtest::picture(ogtest::cmpRows({{1, 2, 3}, {4, 5, 6}}), 3, 2, OG_TYPE_CMP, 0, 4, 5);
const Bytes k565 = ogtest::picture(ogtest::u16le({0x1111, 0x2222}), 2, 1, OG_TYPE_565);

// Makes 256 entries of four bytes, the fourth left at 0. Entry 10 is red 10, green 245, blue 0x80,
// which is the 0x0AF580 looked up in the round trip test.
Bytes paletteImage() {
    Bytes b(1024, 0);
    for (int i = 0; i < 256; ++i) {
        b[size_t(4 * i)] = uint8_t(i);           // red
        b[size_t(4 * i + 1)] = uint8_t(255 - i); // green
        b[size_t(4 * i + 2)] = 0x80;             // blue
    }
    return b;
}

// The member order matters: pack is opened from file.path, so file must be constructed first. The
// destructor closes the pack before the file member goes. A test that closes the pack itself must
// set pack to null, or it would be closed twice.
struct OpenPack {
    ogtest::TempFile file;
    OgPack* pack;
    OpenPack(const std::string& name, const Bytes& bytes) : file(name, bytes), pack(ogOpenPack(file.path.c_str(), 0)) {}
    ~OpenPack() { ogClosePack(pack); }
};

TEST(Pack, RoundTripOfPackedAndUnpackedEntries) {
    const Bytes raw = {'h', 'e', 'l', 'l', 'o'};
    OpenPack op("round.pak", ogtest::packBytes({{"Map1.DIB", kCmp, false},
                                                {"lpan.qib", k565, true},
                                                {"lpan.pal", paletteImage(), true},
                                                {"notes.txt", raw, false},
                                                {"empty.bin", {}, false}}));
    OgPack* pack = op.pack;
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(ogEntryCount(pack), 5);
    EXPECT_EQ(ogFindEntry(pack, "map1.dib"), 0);
    EXPECT_EQ(ogFindEntry(pack, "MAP1.dib"), 0);
    EXPECT_EQ(ogFindEntry(pack, "LPAN.QIB"), 1);
    // The whole name has to match, extension included; only the case of letters is ignored.
    EXPECT_EQ(ogFindEntry(pack, "lpan"), -1);
    EXPECT_EQ(ogFindEntry(pack, nullptr), -1);
    EXPECT_FALSE(ogIsPacked(pack, 0));
    EXPECT_TRUE(ogIsPacked(pack, 1));
    EXPECT_FALSE(ogIsPacked(pack, 99));

    for (int id : {0, 1}) {
        OgPicture* p = ogLoadEntry(pack, id);
        ASSERT_NE(p, nullptr) << id;
        const Bytes& want = id == 0 ? kCmp : k565;
        // The block equals the stored image byte for byte, header included, whether or not the
        // entry was deflated.
        EXPECT_EQ(Bytes(p, p + ogBlockSize(p)), want);
        ogFree(p);
    }
    EXPECT_EQ(ogLoadEntry(pack, 3), nullptr) << "not a picture";
    EXPECT_EQ(ogLoadEntry(pack, 4), nullptr);
    EXPECT_EQ(ogLoadEntry(pack, -1), nullptr);

    uint8_t* data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(ogReadEntry(pack, 3, &data, &size));
    EXPECT_EQ(Bytes(data, data + size), raw);
    ogFree(data);
    ASSERT_TRUE(ogReadEntry(pack, 2, &data, &size));
    EXPECT_EQ(size, 1024u);
    ogFree(data);
    // data still holds the address freed just above. A failed read must overwrite it with null, so
    // a caller that ignores the result is not left with the old pointer.
    EXPECT_FALSE(ogReadEntry(pack, 7, &data, &size));
    EXPECT_EQ(data, nullptr);

    OgPalette* pal = ogLoadPalette(pack, 2);
    ASSERT_NE(pal, nullptr);
    // The 1024 stored bytes become 256 colours of 16 bits, hence 512.
    EXPECT_EQ(ogBlockSize(pal), 512u);
    EXPECT_EQ(pal[10], ogRgbTo565(0x0AF580));
    EXPECT_EQ(ogLoadPalette(pack, 3), nullptr) << "five bytes are no palette";
    ogFree(pal);
}

TEST(Pack, ReadDescPointsIntoThePackOnlyWhenAskedAndUnpacked) {
    OpenPack op("desc.pak", ogtest::packBytes({{"a.dib", kCmp, false}, {"b.dib", kCmp, true}}));
    ASSERT_NE(op.pack, nullptr);
    OgPictureHeader h;
    ASSERT_TRUE(ogReadDesc(op.pack, 0, &h));
    EXPECT_EQ(h.pixels, nullptr);
    EXPECT_EQ(h.width, 3);
    EXPECT_EQ(h.x, 4);
    ASSERT_TRUE(ogReadDesc(op.pack, 0 | OG_DESC_IN_PACK, &h));
    ASSERT_NE(h.pixels, nullptr);
    // Eight bytes are both rows: a width of 3 is padded to a stride of 4.
    EXPECT_EQ(Bytes(h.pixels, h.pixels + 8), Bytes(kCmp.begin(), kCmp.begin() + 8));
    ASSERT_TRUE(ogReadDesc(op.pack, 1 | OG_DESC_IN_PACK, &h));
    EXPECT_EQ(h.pixels, nullptr) << "a packed entry has no pixels in the pack";

    // A missing entry or'ed with the flag stays invalid and reads nothing.
    OgPictureHeader untouched;
    // 77 is a marker: a refused call must leave the caller's header as it was.
    untouched.width = 77;
    // -1 has every bit set already, so adding the flag leaves it -1 and it cannot turn into a
    // valid entry number.
    EXPECT_FALSE(ogReadDesc(op.pack, -1 | OG_DESC_IN_PACK, &untouched));
    EXPECT_FALSE(ogReadDesc(op.pack, 0xFFFFFF, &untouched));
    EXPECT_FALSE(ogReadDesc(nullptr, 0, &untouched));
    EXPECT_EQ(untouched.width, 77);

    // Drawn straight from the mapping through the palette.
    OgPalette* pal = reinterpret_cast<OgPalette*>(ogAlloc(512));
    for (int k = 0; k < 256; ++k) pal[k] = uint16_t(k * 0x0841);
    ogSelectPalette(pal);
    // The block is freed before anything is drawn, yet the colours below must still be right, so a
    // selected palette may not depend on its block staying alive.
    ogFree(pal);
    Screen sc;
    ASSERT_TRUE(ogReadDesc(op.pack, 0 | OG_DESC_IN_PACK, &h));
    ogDrawDesc(sc.s, &h);
    EXPECT_EQ(sc.at(4, 5), 0x0841);
    // The picture lies at 4,5, so 6,6 is its third column and second row, which holds index 6.
    EXPECT_EQ(sc.at(6, 6), 6 * 0x0841);
    // After the pack closes, the same descriptor no longer draws.
    ogClosePack(op.pack);
    // Keeps the destructor of OpenPack from closing the pack again.
    op.pack = nullptr;
    // A fresh screen, because the earlier drawing has already marked the first one dirty. h.pixels
    // still holds its old address, and the drawing must notice that it is no longer valid.
    Screen after;
    ogDrawDesc(after.s, &h);
    EXPECT_FALSE(og::hasDirty(after.s));
}

TEST(Pack, FontsAreFoundByName) {
    const Bytes font = ogtest::fontBytes({{'a', {5, 0, 0, {{255}}}}});
    OpenPack op("fonts.pak", ogtest::packBytes({{"small.eft", font, true}, {"bad.eft", Bytes(40, 1), false}}));
    OgFont* f = ogLoadFont(op.pack, "SMALL.EFT");
    ASSERT_NE(f, nullptr);
    OgTextStyle st;
    ogInitTextStyle(f, &st);
    // Two glyphs of advance 5 make 10. The font was stored deflated and asked for in capitals, so
    // this covers both on the way.
    EXPECT_EQ(ogTextWidth(&st, "aa"), 10);
    ogFree(f);
    EXPECT_EQ(ogLoadFont(op.pack, "bad.eft"), nullptr);
    EXPECT_EQ(ogLoadFont(op.pack, "missing.eft"), nullptr);
    EXPECT_EQ(ogLoadFont(nullptr, "small.eft"), nullptr);
}

TEST(Pack, MissingFilesGiveNull) {
    EXPECT_EQ(ogOpenPack("/nonexistent/folder/x.pak", 0), nullptr);
    EXPECT_EQ(ogOpenPack(nullptr, 0), nullptr);
    // This file exists but has no bytes, so it is refused for its content and not for its path.
    ogtest::TempFile empty("empty.pak", {});
    EXPECT_EQ(ogOpenPack(empty.path.c_str(), 0), nullptr);
    ogClosePack(nullptr);
}

// A new build copied over the folder of a running game cuts or replaces its packs: the open pack
// keeps giving what it held when it was opened, and a pack opened afterwards is checked anew.
TEST(Pack, CuttingTheFileUnderAnOpenPackLeavesItsEntriesReadable) {
    // The entries lie pages past the cut, where a mapped file would fault.
    const Bytes filler(3 * 4096, 7);
    const Bytes bytes = ogtest::packBytes({{"filler.bin", filler, false}, {"x.qib", kCmp, false}, {"y.qib", k565, true}});
    OpenPack op("cut.pak", bytes);
    ASSERT_NE(op.pack, nullptr);
    OgPicture* first = ogLoadEntry(op.pack, 1);
    ASSERT_NE(first, nullptr);
    ogFree(first);

    // Twenty bytes keep the header fields whole, the last of which starts at byte 12, but the
    // index they point to is gone.
    ASSERT_EQ(truncate(op.file.path.c_str(), 20), 0);
    // Entry 1 is stored plain and entry 2 deflated, so both ways of reading are tried after the
    // cut.
    for (int id : {1, 2}) {
        OgPicture* p = ogLoadEntry(op.pack, id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(Bytes(p, p + ogBlockSize(p)), id == 1 ? kCmp : k565);
        ogFree(p);
    }
    OgPictureHeader h{};
    EXPECT_TRUE(ogReadDesc(op.pack, 1 | OG_DESC_IN_PACK, &h));
    EXPECT_EQ(ogOpenPack(op.file.path.c_str(), 0), nullptr) << "the cut file is refused at the next opening";
}

// Bytes of a good pack with one change.
Bytes corrupt(void (*change)(Bytes&)) {
    Bytes b = ogtest::packBytes({{"x.qib", kCmp, false}, {"y.qib", k565, true}});
    change(b);
    return b;
}
// The header holds the index offset at byte 12. An index entry is a length byte, the name, one
// more byte, then offset, size and unpacked size of four bytes each. For x.qib, with five letters,
// these three start at 7, 11 and 15, and the second entry starts at 19.
size_t indexAt(const Bytes& b) { return ogfmt::rd32(b.data() + 12); }

TEST(Pack, CorruptPacksGiveNull) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"short header", Bytes{'O', 'G', 'P', 'K', 1, 0, 0}},
        {"magic", corrupt([](Bytes& b) { b[0] = 'X'; })},
        {"version", corrupt([](Bytes& b) { ogfmt::wr32(b.data() + 4, 2); })},
        {"count beyond the index", corrupt([](Bytes& b) { ogfmt::wr32(b.data() + 8, 3); })},
        {"huge count", corrupt([](Bytes& b) { ogfmt::wr32(b.data() + 8, 0xFFFFFFFF); })},
        {"index past the end", corrupt([](Bytes& b) { ogfmt::wr32(b.data() + 12, uint32_t(b.size() + 1)); })},
        {"index inside the header", corrupt([](Bytes& b) { ogfmt::wr32(b.data() + 12, 4); })},
        {"empty name", corrupt([](Bytes& b) { b[indexAt(b)] = 0; })},
        {"name past the end", corrupt([](Bytes& b) { b[indexAt(b) + 1 + 5 + 1 + 12] = 255; })},
        {"offset past the end", corrupt([](Bytes& b) { ogfmt::wr32(b.data() + indexAt(b) + 7, 0x7FFFFFF0); })},
        {"size past the end", corrupt([](Bytes& b) { ogfmt::wr32(b.data() + indexAt(b) + 11, uint32_t(b.size())); })},
        {"offset wraps", corrupt([](Bytes& b) {
             // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which looks like a place inside the
             // pack. The end of an entry must therefore be checked without letting the sum wrap.
             ogfmt::wr32(b.data() + indexAt(b) + 7, 0xFFFFFFF0);
             ogfmt::wr32(b.data() + indexAt(b) + 11, 0x20);
         })},
        {"unpacked size differs", corrupt([](Bytes& b) { ogfmt::wr32(b.data() + indexAt(b) + 15, 3); })},
        {"inflated size beyond reason",
         corrupt([](Bytes& b) { ogfmt::wr32(b.data() + indexAt(b) + 19 + 1 + 5 + 1 + 8, 0x7FFFFFFF); })},
        {"truncated index", corrupt([](Bytes& b) { b.resize(b.size() - 3); })},
    };
    for (const Case& c : cases) {
        OgPack* p = og::openPackFromMemory(c.bytes.data(), c.bytes.size());
        // EXPECT and not ASSERT, so one accepted pack does not hide the cases after it; the close
        // below then releases that pack.
        EXPECT_EQ(p, nullptr) << c.what;
        ogClosePack(p);
    }
    // The unchanged pack opens, from memory and from a file.
    Bytes good = corrupt([](Bytes&) {});
    // Shows that the unchanged pack is valid, so each refusal above comes from its one change and
    // not from a flaw they share.
    OgPack* p = og::openPackFromMemory(good.data(), good.size());
    EXPECT_NE(p, nullptr);
    ogClosePack(p);
}

TEST(Pack, CorruptEntriesGiveNull) {
    Bytes badStream = ogtest::deflate(kCmp);
    // The flip changes one byte in the middle and keeps the length, so the index still describes
    // the stream correctly.
    badStream[badStream.size() / 2] ^= 0x5A;
    Bytes shortCmp = ogtest::picture(Bytes(5, 1), 3, 2, OG_TYPE_CMP); // needs 7 bytes
    // The pixels are complete, since 2 * 2 * 2 is 8 bytes; only the data size of 100 in the header
    // is false.
    Bytes lyingSize = ogtest::picture(Bytes(8, 1), 2, 2, OG_TYPE_565, 0, 0, 0, 100);
    Bytes negative = ogtest::picture(Bytes(8, 1), -2, 2, OG_TYPE_RLE);
    Bytes unknownType = ogtest::picture(Bytes(8, 1), 2, 2, 0x11223344);
    Bytes pack = ogtest::packBytes({{"short.qib", shortCmp, false},
                                    {"lying.qib", lyingSize, true},
                                    {"neg.qib", negative, false},
                                    {"type.qib", unknownType, false},
                                    {"tiny.qib", Bytes(31, 0), false},
                                    {"stream.qib", kCmp, true}});
    // Replace the last entry's stream with the damaged one of the same length.
    const size_t idx = ogfmt::rd32(pack.data() + 12);
    size_t at = idx;
    // Steps over five index entries of 14 bytes plus the name. For short.qib that is 23, and for
    // all five 111, which leaves at on the length byte of stream.qib.
    for (int i = 0; i < 5; ++i) at += 1 + pack[at] + 13;
    const uint32_t off = ogfmt::rd32(pack.data() + at + 1 + pack[at] + 1);
    // The copy below writes the whole damaged stream, so the slot must have exactly its length; a
    // shorter slot would let it run over whatever follows.
    ASSERT_EQ(ogfmt::rd32(pack.data() + at + 1 + pack[at] + 5), badStream.size());
    std::copy(badStream.begin(), badStream.end(), pack.begin() + off);

    OgPack* p = og::openPackFromMemory(pack.data(), pack.size());
    // The pack must open although none of its pictures is usable, as the header and index are in
    // order.
    ASSERT_NE(p, nullptr);
    for (int id = 0; id < ogEntryCount(p); ++id) {
        EXPECT_EQ(ogLoadEntry(p, id), nullptr) << id;
        OgPictureHeader h;
        EXPECT_FALSE(ogReadDesc(p, id | OG_DESC_IN_PACK, &h)) << id;
    }
    uint8_t* data;
    size_t size;
    EXPECT_FALSE(ogReadEntry(p, 5, &data, &size)) << "a damaged stream is not read";
    // tiny.qib has 31 bytes, one fewer than a picture header, and so fails as a picture but can
    // still be read as plain bytes.
    EXPECT_TRUE(ogReadEntry(p, 4, &data, &size)) << "raw bytes need no picture header";
    ogFree(data);
    ogClosePack(p);
}

} // namespace
