// Writes the seed files of the engine's fuzz targets into <folder>/<target>/: small project and
// scene files, records and pictures in the layouts the engine reads, laid out byte by byte here
// so the seeds do not depend on the code they test.
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "og/formats.h"
#include "cmake/corpus_tool.h"
#include "og/ograf.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends fields to one byte vector in the order of the calls. Each method returns the writer
// itself, so a record reads as one chain, and moving a call in the chain moves its bytes in the
// file.
struct W {
    Bytes b;
    W& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // Low byte first, whatever the host's byte order: 0x1234 becomes 0x34, 0x12. u32 builds on
    // this and puts its low half first.
    W& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    W& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    // The length is cut to one byte while every character is appended, so a name must stay within
    // 255 characters or the fields after it shift. An empty name is the single byte 0.
    W& name(const std::string& s) { // a length byte, then the characters
        u8(uint8_t(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    W& str(const std::string& s) { return name(s); } // the counted form below 255 bytes
    W& bytes(const Bytes& x) {
        b.insert(b.end(), x.begin(), x.end());
        return *this;
    }
};

// The size fields exist from version 2 on; for version 1, pw and ph are dropped. The version must
// match the one the reader will be given, or it takes the grid name's bytes for a size. Negative
// coordinates keep their bit pattern through the cast.
void picture(W& w, const std::string& name, int x, int y, int id, int pw, int ph, const std::string& grid, int version) {
    w.name(name).u32(uint32_t(x)).u32(uint32_t(y)).u16(uint16_t(id));
    if (version >= 2) w.u32(uint32_t(pw)).u32(uint32_t(ph));
    w.name(grid);
}

void object(W& w, int id, const std::string& name, int x, int y, int depth) {
    w.u16(uint16_t(id)).str(name).u32(uint32_t(x)).u32(uint32_t(y)).u16(uint16_t(depth));
}

// One scene in the layout of the given version, which is also its first byte. Version 1 has no
// picture sizes, 3 has them, 4 adds the two tile pictures, 5 one more number before them, and 7 a
// last 16-bit field.
Bytes scene(int version) {
    W w;
    w.u8(uint8_t(version)).str("seed");
    // The count of the objects that follow with a picture: background, rock, tree and sign. After
    // each picture comes the count of its own nested objects, 1 for the background (id 900) and 0
    // for the others. Adding an object means raising the matching count.
    w.u16(4);
    object(w, 0, "background", 0, 0, 0);
    picture(w, "a.qib", 0, 0, 0, 128, 48, "a.ggg", version);
    w.u16(1);
    object(w, 900, "", 0, 0, 0);
    object(w, 3, "rock", 10, 20, 30);
    picture(w, "a.qib", 10, 20, 3, 4, 2, "a.ggg", version);
    w.u16(0);
    object(w, 4, "tree", 12, 18, 10);
    picture(w, "b.dib", 12, 18, 4, 3, 2, "", version);
    w.u16(0);
    object(w, 5, "sign", 1100, 5, 20);
    picture(w, "c.qib", 1100, 5, 5, 2, 1, "", version);
    w.u16(0);
    if (version >= 4) {
        // The number of tile pictures below. The second starts at x 64, where the first, 64 wide,
        // ends.
        w.u32(2);
        if (version >= 5) w.u32(1);
        picture(w, "t.00", 0, 0, 0, 64, 48, "", version);
        picture(w, "t.01", 64, 0, 0, 64, 48, "", version);
    }
    w.u16(5).str("second").u16(0).u16(0);
    if (version >= 7) w.u16(0);
    return w.b;
}

// Builds a picture block with its header behind the pixel data instead of before it. The data is
// first padded with zeros to a multiple of 16: 24 bytes become 32, and the header starts at offset
// 32.
Bytes qib(const Bytes& data, int w, int h, uint32_t type, uint32_t flags) {
    Bytes out = data;
    out.resize((out.size() + 15) / 16 * 16 + ogfmt::kHeaderBytes, 0);
    // The header takes the unpadded length, data.size(), so the padding does not count as picture
    // data.
    ogfmt::writeHeader(out.data() + out.size() - ogfmt::kHeaderBytes,
                       ogfmt::DiskHeader{0, 0, w, h, 0, type, int32_t(data.size()), flags});
    return out;
}

// A seed's file name: the letter and the number. (Built by appending: GCC 12 misreads the
// prepending form, "v" + std::to_string(v), as an overlapping copy in optimised builds.)
std::string name(const char* letter, int number) {
    std::string s(letter);
    s += std::to_string(number);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path root;
    if (!corpus::outputFolder(argc, argv, {"project", "scene", "picture", "records", "hero"}, root)) return 2;
    bool ok = true;
    // These versions cover each form of the layout: 2 has none of the optional numbers, 3 has the
    // first, 5 and 8 have all three.
    for (int v : {2, 3, 5, 8}) {
        W p;
        p.u32(uint32_t(v)).u16(8).u32(10).name("seed").u16(2).u16(5).str("forest").u16(6).str("clearing");
        if (v >= 3) p.u32(1);
        if (v >= 5) p.u32(0).u32(0);
        p.u16(1).u16(7).str("list");
        // The write stands left of the && so that it runs even after an earlier one failed; with
        // ok first, one failure would skip all the later seeds.
        ok = corpus::write(root / "project" / name("v", v), p.b) && ok;
    }
    for (int v : {1, 3, 4, 8}) ok = corpus::write(root / "scene" / name("v", v), scene(v)) && ok;

    const Bytes rle = qib({3, 1, 0, 2, 1, 0, 0, 0, 0, 4, 1, 2, 3, 4, 0, 2, 1, 1, 2, 5, 0, 0, 0, 1}, 4, 3, OG_TYPE_RLE,
                          0x100000FF);
    ok = corpus::write(root / "picture" / "rle", rle) && ok;
    ok = corpus::write(root / "picture" / "cmp", qib({1, 2, 3, 0, 4, 5, 255, 0}, 3, 2, OG_TYPE_CMP, OG_FLAG_KEYED | 255)) && ok;
    ok = corpus::write(root / "picture" / "rgb", qib({0x1F, 0xF8, 0x34, 0x12, 0, 0, 1, 1}, 2, 2, OG_TYPE_565, OG_FLAG_KEY565)) &&
         ok;
    uLongf n = compressBound(rle.size());
    Bytes packed(n);
    compress2(packed.data(), &n, rle.data(), rle.size(), 9);
    // compressBound gave the worst-case size, and compress2 has put the real length into n.
    // Without the cut the seed would end in unused zero bytes.
    packed.resize(n);
    ok = corpus::write(root / "picture" / "stored", packed) && ok;

    W list, set, borrowed, message, image, pic, base;
    // The first byte of each record goes to the records target: its low three bits choose the
    // record, its high nibble the project version. So 0x84 below is record 4 at version 8, which
    // is why the pictures there are written with version 8.
    list.u8(0).u32(2).name("a.qib").name("b.dib");
    set.u8(1).u16(3).str("0005.SC").str("A").str("a");
    borrowed.u8(2).u16(7).str("guests").u32(2).u16(6).u16(12).u16(6).u16(13);
    message.u8(3).u16(7).u32(1011).u32(1).u32(2).u32(3).u32(0).u32(0).u32(0).u32(1).u32(0).u32(0).u32(0).u32(0);
    image.u8(0x84);
    object(image, 3, "rock", 10, 20, 30);
    picture(image, "a.qib", 10, 20, 3, 4, 2, "a.ggg", 8);
    image.u16(1);
    object(image, 21, "zone", 0, 0, 0);
    pic.u8(0x86);
    picture(pic, "b.dib", 5, 5, 1, 3, 2, "", 8);
    Bytes baseScene = scene(8);
    // The scene's own version byte is left out, since the high nibble of 0x87 already carries the
    // 8.
    base.u8(0x87).bytes(Bytes(baseScene.begin() + 1, baseScene.end()));
    int k = 0;
    // The number in the name is the place in this list, not the record's selector: no seed uses
    // selector 5, so "r5" holds record 6 and "r6" record 7.
    for (const W* r : {&list, &set, &borrowed, &message, &image, &pic, &base})
        ok = corpus::write(root / "records" / name("r", k++), r->b) && ok;
    // The line ends are mixed on purpose of coverage: one "\r\n" among plain "\n".
    const std::string hero = "3\n3 1 2 3\r\n2 4 5\n4 6\n";
    ok = corpus::write(root / "hero" / "groups", Bytes(hero.begin(), hero.end())) && ok;
    if (!ok) std::fprintf(stderr, "make_corpus: could not write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
