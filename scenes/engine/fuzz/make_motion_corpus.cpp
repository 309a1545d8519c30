// Writes the seed files of the fuzz targets of actors, queues and sounds into <folder>/<target>/:
// WAV files and sound lists, actor, movement and pose archives, and queue templates, laid out
// byte by byte here so the seeds do not depend on the code they test.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cmake/corpus_tool.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct W {
    Bytes b;
    W& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    W& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    W& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    W& tag(const char* t) {
        b.insert(b.end(), t, t + 4);
        return *this;
    }
    W& name(const std::string& s) { // a length byte, then the characters
        u8(uint8_t(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    W& bytes(const Bytes& x) {
        b.insert(b.end(), x.begin(), x.end());
        return *this;
    }
};

Bytes wav(uint16_t tag, uint32_t samples, bool list) {
    W d;
    for (uint32_t i = 0; i < samples; ++i) d.u8(uint8_t(128 + 60 * std::sin(double(i) / 3.0)));
    if (samples & 1) d.u8(0);
    W body;
    body.tag("WAVE");
    if (list) body.tag("LIST").u32(3).u8('a').u8('b').u8('c').u8(0);
    body.tag("fmt ").u32(tag == 1 ? 16 : 20).u16(tag).u16(1).u32(8000).u32(8000).u16(1).u16(8);
    if (tag != 1) body.u16(2).u16(0x1234);
    body.tag("data").u32(samples).bytes(d.b);
    W out;
    out.tag("RIFF").u32(uint32_t(body.b.size())).bytes(body.b);
    return out.b;
}

void object(W& w, uint16_t id, const std::string& name, int32_t x, int32_t y, uint16_t depth) {
    w.u16(id).name(name).u32(uint32_t(x)).u32(uint32_t(y)).u16(depth);
}

// A frame: the picture form (version 2 on), wait, value A, event, value C, foot, hot spot.
void frame(W& w, const std::string& picture, int32_t dx, int32_t dy, int16_t wait, int16_t event) {
    w.name(picture).u32(uint32_t(dx)).u32(uint32_t(dy)).u16(0).u32(4).u32(2).name("");
    w.u16(uint16_t(wait)).u16(1).u16(uint16_t(event)).u16(1);
    w.u32(0).u32(1).u32(4).u32(2).u32(2).u32(1);
}

void pose(W& w, const std::string& picture, uint16_t id) {
    frame(w, picture, 0, 0, 0, 0);
    w.u16(id).name("pose");
    w.name("").u32(0).u32(0).u16(0).u32(0).u32(0).name(""); // no grid picture
}

Bytes command(uint16_t obj, int32_t code, int32_t x, int32_t y, int32_t param, int32_t wait, int32_t num) {
    W w;
    w.u16(obj).u32(uint32_t(code)).u32(uint32_t(x)).u32(uint32_t(y)).u32(uint32_t(param));
    w.u32(0).u32(0).u32(0).u32(uint32_t(wait)).u32(0).u32(0).u32(0).u32(0).u32(uint32_t(num));
    return w.b;
}

Bytes queue(uint16_t id, const std::vector<Bytes>& commands) {
    W w;
    w.u16(0).u16(id).u16(uint16_t(commands.size()));
    for (const Bytes& c : commands) w.bytes(c);
    return w.b;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path root;
    if (!corpus::outputFolder(argc, argv, {"wav", "actor", "queue"}, root)) return 2;
    bool ok = true;

    // Sounds: a 0 byte, then a WAV; an odd byte (its high nibble the version), then a sound list.
    auto withByte = [](uint8_t first, const Bytes& b) {
        Bytes out{first};
        out.insert(out.end(), b.begin(), b.end());
        return out;
    };
    ok = corpus::write(root / "wav" / "pcm", withByte(0, wav(1, 41, false))) && ok;
    ok = corpus::write(root / "wav" / "extra", withByte(0, wav(2, 16, false))) && ok;
    ok = corpus::write(root / "wav" / "list", withByte(0, wav(1, 8, true))) && ok;
    W list;
    list.u32(2).name("a.wav").u32(3).name("bird").u16(12).name("b.wav").u32(8).name("").u16(0);
    ok = corpus::write(root / "wav" / "bank", withByte(0x61, list.b)) && ok;

    // Actors: the first byte the kind (0 "ani", 1 "mov", 2 a pose), the second the version.
    W ani;
    ani.u8(0).u8(8);
    object(ani, 12, "deer", 20, 30, 5);
    ani.u16(2);
    pose(ani, "a.qib", 1);
    pose(ani, "b.dib", 2);
    ani.u16(1).u16(3);
    ok = corpus::write(root / "actor" / "ani", ani.b) && ok;
    W mov;
    mov.u8(1).u8(8);
    object(mov, 3, "walk", 0, 0, 0);
    mov.u16(2);
    frame(mov, "a.qib", 0, 0, 1, 950);
    frame(mov, "b.dib", 4, -1, 0, 0);
    mov.u16(1).u32(1).u32(0).u16(0x4002).u32(3).u32(0).u32(1);
    ok = corpus::write(root / "actor" / "mov", mov.b) && ok;
    W old;
    old.u8(1).u8(7);
    object(old, 4, "", 0, 0, 0);
    old.u16(1);
    frame(old, "a.qib", 2, 2, 0, 0);
    old.u16(2).u32(0).u32(0).u16(1).u32(0).u32(0);
    ok = corpus::write(root / "actor" / "mov7", old.b) && ok;
    W one;
    one.u8(2).u8(8);
    pose(one, "a.qib", 0x0005);
    ok = corpus::write(root / "actor" / "pose", one.b) && ok;

    // Queues: every command code, waiting and not, on the actor 12 the target gives.
    ok = corpus::write(root / "queue" / "walk",
               queue(9, {command(12, 1, 0, 0, 0, 1, 1), command(12, 2, 0, 0, 0, 1, 3), command(12, 19, 0, 0, 0, 1, 1),
                         command(0, 17, 1, 2, 3, 0, 777)})) &&
         ok;
    ok = corpus::write(root / "queue" / "children",
               queue(9, {command(0, 18, 0, 0, 0, 1, 40), command(0, 18, 0, 0, 0, 0, 40), command(12, 11, 0, 0, 300, 1, 2),
                         command(12, 11, 0, 0, 300, 0, 2)})) &&
         ok;
    ok = corpus::write(root / "queue" / "view",
               queue(9, {command(0, 3, 0, 0, 0, 0, 40), command(0, 4, 0, 0, 0, 1, -25), command(0, 7, 300, 200, 0, 1, 1),
                         command(0, 7, 0, 0, 0, 0, 0), command(12, 5, 50, 60, 3, 1, 2), command(12, 10, 80, 90, 4, 1, 1),
                         command(12, 8, 0, 0, 0, 0, 3), command(12, 9, 100, 0, 2, 0, 5), command(12, 6, 0, 0, 0, 0, 0),
                         command(3, 12, 1, 1, 1, 0, 0), command(0, 14, 0, 0, 0, 1, 0)})) &&
         ok;
    ok = corpus::write(root / "queue" / "self", queue(41, {command(0, 18, 0, 0, 0, 1, 41)})) && ok;
    if (!ok) std::fprintf(stderr, "make_motion_corpus: could not write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
