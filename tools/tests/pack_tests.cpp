/*
 * Writes packs in memory, reads them back and then damages them byte by byte to see what the
 * reader refuses. A pack is a header, the aligned entry data and an index at the end, which the
 * header points to. One sample pack serves several tests, and some address its index by fixed
 * distances, so its first entry cannot change freely. Faults in the structure must show when a
 * pack is opened; faults in a compressed stream show only when that entry is read. The last test
 * runs the packing tool on real files.
 */
#include <gtest/gtest.h>

#include <functional>

#include "og/formats.h"
#include "tg/noise.h"
#include "tg/pack.h"
#include "test_util.h"

namespace {

// The pattern 0 to 6 repeats, so zlib shrinks it well, and the same size gives the same bytes on
// each call.
std::vector<uint8_t> compressible(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i % 7);
    return v;
}

// The fixed seed makes the bytes repeatable, so a test can call this again for the expected data.
// They have no pattern for zlib to use.
std::vector<uint8_t> noise(size_t n) {
    tg::Random r(42);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = uint8_t(r.next());
    return v;
}

// The last argument of add allows compression but does not promise it: the noise and the empty
// entry are stored as they are. Order matters to the callers, which expect "map1.dib" first,
// compressed and with a name of eight letters.
std::vector<uint8_t> samplePack() {
    tg::PackWriter w;
    EXPECT_TRUE(w.add("Map1.DIB", compressible(5000), true));
    EXPECT_TRUE(w.add("LPan.pal", noise(1024), true)); // does not shrink: stored
    EXPECT_TRUE(w.add("ReadMe.TXT", compressible(33), false));
    EXPECT_TRUE(w.add("empty.bin", {}, true));
    return w.build();
}

} // namespace

TEST(Pack, WriterAndReaderRoundTrip) {
    tg::PackReader r;
    std::string error;
    ASSERT_TRUE(r.open(samplePack(), &error)) << error;
    ASSERT_EQ(r.entries().size(), 4u);
    const struct {
        const char* lookup;
        const char* stored;
        bool packed;
        std::vector<uint8_t> data;
    } expect[] = {
        {"MAP1.dib", "map1.dib", true, compressible(5000)},
        {"lpan.PAL", "lpan.pal", false, noise(1024)},
        {"readme.txt", "readme.txt", false, compressible(33)},
        {"EMPTY.BIN", "empty.bin", false, {}},
    };
    for (size_t i = 0; i < 4; ++i) {
        // Lookup ignores case and returns the position in the order of adding; the names
        // themselves come back in lower case.
        const int at = r.find(expect[i].lookup);
        ASSERT_EQ(at, int(i)) << expect[i].lookup;
        const auto& e = r.entries()[i];
        EXPECT_EQ(e.name, expect[i].stored);
        EXPECT_EQ(e.packed, expect[i].packed) << e.name;
        // Alignment holds for the stored and the empty entries too, not just for compressed ones.
        EXPECT_EQ(e.offset % ogfmt::kPackAlign, 0u) << e.name;
        std::vector<uint8_t> data;
        ASSERT_TRUE(r.read(i, data, &error)) << error;
        EXPECT_EQ(data, expect[i].data) << e.name;
    }
    EXPECT_EQ(r.find("missing.qib"), -1);
    // The packed flag alone would not prove a gain, so the stored size is compared with the 5000
    // bytes put in.
    EXPECT_LT(r.entries()[0].storedSize, 5000u);
}

TEST(Pack, WriterRefusesBadNames) {
    tg::PackWriter w;
    ASSERT_TRUE(w.add("Tab_AR.qib", {1}, false));
    std::string error;
    // The name differs only in case, and names are lowered when stored, so both would end up as
    // one entry.
    EXPECT_FALSE(w.add("tab_ar.QIB", {2}, false, &error)) << "same name in another case";
    EXPECT_NE(error.find("twice"), std::string::npos);
    EXPECT_FALSE(w.add("", {1}, false));
    EXPECT_FALSE(w.add(std::string(256, 'a'), {1}, false));
    // The index keeps the name length in one byte, so 255 is the longest name that fits and 256 is
    // refused.
    EXPECT_TRUE(w.add(std::string(255, 'a'), {1}, false));
    // The explicit length 3 is needed; without it the string would end at the NUL and be the valid
    // name "a".
    EXPECT_FALSE(w.add(std::string("a\0b", 3), {1}, false));
    // Only the two accepted names count, so a refused add leaves nothing behind.
    EXPECT_EQ(w.size(), 2u);
}

TEST(Pack, EmptyPackIsValid) {
    tg::PackReader r;
    const std::vector<uint8_t> bytes = tg::PackWriter().build();
    // With no entries there is neither data nor index, and the header is the whole file.
    EXPECT_EQ(bytes.size(), ogfmt::kPackHeaderBytes);
    ASSERT_TRUE(r.open(bytes));
    EXPECT_TRUE(r.entries().empty());
}

TEST(Pack, ReaderRefusesCorruptPacks) {
    const std::vector<uint8_t> good = samplePack();
    // In the header, the version is at byte 4, the entry count at 8 and the index offset at 12;
    // the damage below is aimed at these words.
    const uint32_t indexOffset = ogfmt::rd32(good.data() + 12);
    // The first index entry: name length, "map1.dib", flags, offset, stored, size.
    const size_t first = indexOffset, firstOffset = first + 1 + 8 + 1;
    // Counted from first, the flags are at 1 + 8 = 9, the data offset at 10, the stored size at 14
    // and the unpacked size at 18. The last case claims about a billion bytes from a short stream;
    // deflate expands at most about 1032 to 1, so the claim can be refused without unpacking.
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"wrong magic", [](auto& b) { b[0] = 'X'; }},
        {"wrong version", [](auto& b) { ogfmt::wr32(b.data() + 4, 2); }},
        {"index past the end", [](auto& b) { ogfmt::wr32(b.data() + 12, uint32_t(b.size() + 1)); }},
        {"index inside the header", [](auto& b) { ogfmt::wr32(b.data() + 12, 8); }},
        {"too many entries", [](auto& b) { ogfmt::wr32(b.data() + 8, 5); }},
        {"huge count", [](auto& b) { ogfmt::wr32(b.data() + 8, 0xFFFFFFFF); }},
        {"empty name", [=](auto& b) { b[first] = 0; }},
        {"name past the end", [=](auto& b) { b[first] = 255; }},
        {"unknown flag", [=](auto& b) { b[first + 9] = 0x81; }},
        {"misaligned entry", [=](auto& b) { ogfmt::wr32(b.data() + firstOffset, 17); }},
        {"entry past the end", [=](auto& b) { ogfmt::wr32(b.data() + firstOffset + 4, 0x7FFFFFFF); }},
        {"unpacked size beyond zlib", [=](auto& b) { ogfmt::wr32(b.data() + firstOffset + 8, 0x3FFFFFFF); }},
    };
    for (const auto& c : cases) {
        // Each fault is applied to a fresh copy, so that a refusal is owed to that fault alone.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        tg::PackReader r;
        std::string error;
        EXPECT_FALSE(r.open(bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Every shortened copy fails cleanly: the index sits at the end.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        // The cuts run from the empty file to one byte short of the whole.
        tg::PackReader r;
        EXPECT_FALSE(r.open(std::vector<uint8_t>(good.begin(), good.begin() + long(cut)))) << cut;
    }
}

TEST(Pack, ReaderRefusesCorruptZlibData) {
    std::vector<uint8_t> bytes = samplePack();
    tg::PackReader probe;
    ASSERT_TRUE(probe.open(bytes));
    // The entry tells the damage functions where the compressed stream lies and what its true size
    // is.
    const auto e = probe.entries()[0];
    ASSERT_TRUE(e.packed);
    // The flips begin at byte 2, after the two-byte zlib header, so they hit the compressed data
    // itself. The other two cases leave the stream intact and change the unpacked size in the
    // index, 18 bytes from its start, by one either way.
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"flipped stream bytes", [&](auto& b) { for (uint32_t i = 2; i < e.storedSize; i += 3) b[e.offset + i] ^= 0x5A; }},
        {"size claims more", [&](auto& b) { ogfmt::wr32(b.data() + ogfmt::rd32(b.data() + 12) + 18, e.size + 1); }},
        {"size claims less", [&](auto& b) { ogfmt::wr32(b.data() + ogfmt::rd32(b.data() + 12) + 18, e.size - 1); }},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> damaged = bytes;
        c.damage(damaged);
        tg::PackReader r;
        // Opening must still succeed, since the structure is sound and the fault only comes out on
        // unpacking.
        ASSERT_TRUE(r.open(damaged)) << c.what;
        std::vector<uint8_t> out;
        EXPECT_FALSE(r.read(0, out)) << c.what;
        // A failed read hands back no partly unpacked data.
        EXPECT_TRUE(out.empty());
    }
}

TEST(Pack, PakbuildPacksFilesFromAListUnderTheirNames) {
    ScratchDir dir;
    const std::string a = dir.write("Icons.QIB", std::string(4000, 'x'));
    const std::string b = dir.write("b.wav", "RIFF");
    // Lines starting with # and blank lines are skipped. --pack and --store are switches within
    // the list and apply to the files named after them.
    const std::string list = dir.write("files.list", "# pictures first\n--pack\n" + a + "\n\n--store\n" + b + "\n");
    // The test does not create the "out" folder itself; the tool is given a path inside it.
    const std::string out = dir.file("out/test.pak");
    ASSERT_EQ(runTool(std::string(PAKBUILD_EXE) + " " + out + " @" + list, dir), 0);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(tg::readFile(out, bytes));
    tg::PackReader r;
    ASSERT_TRUE(r.open(bytes));
    ASSERT_EQ(r.entries().size(), 2u);
    // The entry name is the file name alone, in lower case, without the scratch folder's path.
    EXPECT_EQ(r.entries()[0].name, "icons.qib");
    EXPECT_TRUE(r.entries()[0].packed);
    EXPECT_EQ(r.entries()[1].name, "b.wav");
    EXPECT_FALSE(r.entries()[1].packed);

    std::string err;
    // The first file exists and the second, on a file system that tells case apart, does not. One
    // good input must not be enough for a partial pack.
    EXPECT_NE(runTool(std::string(PAKBUILD_EXE) + " " + dir.file("bad.pak") + " " + a + " " + dir.file("icons.qib"), dir, &err), 0)
        << "a missing file fails";
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.pak")));
}
