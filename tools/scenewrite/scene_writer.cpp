// The files of the data set, laid out as the scene engine reads them: every number little-endian,
// every record field by field.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "og/formats.h"
#include "og/ograf.h"
#include "scene_description.h"
#include "tg/pack.h"
#include "tg/qib.h"

namespace scenewrite {

namespace {

using Bytes = std::vector<uint8_t>;

// Runs fn on a storing archive over a file in memory and returns the bytes it wrote; the writers
// of the scene, queue, borrowed, actor, movement and sound-list files all go through here. The
// inner block matters: the archive is flushed and destroyed while f still lives, and the buffer is
// read only after that, so nothing is left behind in the archive.
template <class Fn> Bytes archived(Fn fn) {
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        fn(ar);
        ar.Flush();
    }
    return f.Buffer();
}

// Pads each number to four places with blanks, then turns the blanks into zeros. With a = 17 and b
// = 5 the buffer holds "  17   5.nl", which becomes "00170005.nl". A zero a is left out
// altogether, so a = 0 and b = 5 give "0005.bg"; a zero b is still written, as in "00120000.col".
std::string dataName(uint16_t a, uint16_t b, const char* ext) {
    char buf[64];
    if (a)
        std::snprintf(buf, sizeof buf, "%4d%4d.%s", a, b, ext);
    else
        std::snprintf(buf, sizeof buf, "%4d.%s", b, ext);
    std::string s(buf);
    std::replace(s.begin(), s.end(), ' ', '0');
    return s;
}

// The header goes behind the data, not before it. The data is first padded with zeros to a
// multiple of 16: 16 bytes stay 16, 17 become 32. Since the padding hides the true length, the
// caller passes the unpadded count in dataSize.
Bytes withHeader(Bytes data, int w, int h, uint32_t type, int32_t dataSize, uint32_t flags) {
    data.resize((data.size() + 15) / 16 * 16 + ogfmt::kHeaderBytes, 0);
    ogfmt::writeHeader(data.data() + data.size() - ogfmt::kHeaderBytes,
                       ogfmt::DiskHeader{0, 0, w, h, 0, type, dataSize, flags});
    return data;
}

// The result is 1024 bytes whatever the palette holds: 256 entries of four bytes. The low byte of
// each rgb value is blue, so 0x102030 is stored as 0x30, 0x20, 0x10, 0.
Bytes paletteBytes(const PaletteDef& p) {
    // Blue, green, red and a byte not read, as the engine's palette files are.
    Bytes out(1024, 0);
    for (size_t i = 0; i < 256; ++i) {
        out[4 * i] = uint8_t(p.rgb[i]);
        out[4 * i + 1] = uint8_t(p.rgb[i] >> 8);
        out[4 * i + 2] = uint8_t(p.rgb[i] >> 16);
    }
    return out;
}

// The two 8-bit forms are made from the palette indices, the 565 form from the canvas. A packing
// outside the three cases gives no bytes, which buildOutput reports as an empty file when the
// picture belongs to a scene.
Bytes pictureBytes(const PictureDef& p) {
    switch (p.packing) {
    case Packing::Rle:
        return encodeForm(p.width, p.height, p.indices);
    case Packing::Cmp:
        return tg::writeQibCmp(tg::IndexedImage{p.width, p.height, p.indices, 255});
    case Packing::Rgb565:
        return tg::writeQib565(p.canvas, p.keyed);
    }
    return {};
}

// Column-major 16-bit identifiers, one per cell of the picture.
Bytes gridBytes(int width, int height, uint16_t cell, const std::vector<AoRect>& rects) {
    // An empty result stands for "no grid possible"; it also keeps the divisions below from
    // dividing by zero.
    if (cell == 0 || width <= 0 || height <= 0) return {};
    // Rounded up, so a part cell at the right or bottom edge still counts: width 10 with cell 4
    // gives 3 columns. The sums are done in 64 bits so that large sizes do not overflow.
    const int64_t cols = (int64_t(width) + cell - 1) / cell, rows = (int64_t(height) + cell - 1) / cell;
    Bytes out(size_t(cols * rows * 2), 0);
    // Cells that no rectangle touches keep 0. Where rectangles share a cell, the later one in the
    // list wins.
    for (const AoRect& r : rects) {
        if (r.w <= 0 || r.h <= 0) continue;
        const int64_t i0 = std::max<int64_t>(r.x, 0) / cell, j0 = std::max<int64_t>(r.y, 0) / cell;
        // The last pixel, x + w - 1, decides the last column, so a rectangle marks each cell it
        // touches even in part. With cell 8, x = 6 and w = 4 cover pixels 6 to 9 and mark columns
        // 0 and 1. The cap at cols - 1 keeps the write inside the buffer; a rectangle that starts
        // past the right edge gives i0 > i1 and marks nothing.
        const int64_t i1 = std::min<int64_t>((int64_t(r.x) + r.w - 1) / cell, cols - 1);
        const int64_t j1 = std::min<int64_t>((int64_t(r.y) + r.h - 1) / cell, rows - 1);
        // Cell (i, j) lies at byte 2 * (i * rows + j): a whole column is stored before the next
        // begins.
        for (int64_t i = i0; i <= i1; ++i)
            for (int64_t j = j0; j <= j1; ++j) ogfmt::wr16(out.data() + 2 * (i * rows + j), r.id);
    }
    return out;
}

// Returns the first picture of that name, or null. The pointer leads into s.pictures, so it holds
// only while that list is unchanged. Callers take null as size 0 and id 0 rather than as an error.
const PictureDef* findPicture(const SceneDef& s, const std::string& name) {
    for (const PictureDef& p : s.pictures)
        if (p.name == name) return &p;
    return nullptr;
}

} // namespace

std::string backgroundName(uint16_t scene) { return dataName(0, scene, "bg"); }

namespace {

// The picture part shared by objects, tiles, frames and poses. The defaults form the "no picture"
// record. Several callers fill it by position, so the order of the fields must not change without
// them.
struct PictureRecord {
    std::string name;
    int32_t x = 0, y = 0;
    uint16_t id = 0;
    int32_t w = 0, h = 0;
    // Name of the grid file, or empty when the picture has no areas.
    std::string grid;
};

// The order of the writes is the format. The size is present only from version 2 on, so records of
// different versions differ in length.
void writePicture(CArchive& ar, const PictureRecord& r, int32_t version) {
    ar.WriteShortString(r.name.c_str());
    ar.WriteI32(r.x);
    ar.WriteI32(r.y);
    ar.WriteU16(r.id);
    if (version >= 2) {
        ar.WriteI32(r.w);
        ar.WriteI32(r.h);
    }
    ar.WriteShortString(r.grid.c_str());
}

// The common start of objects, zones, actors and movements. With an empty name it takes 13 bytes:
// 2 for the id, 1 for the name, 4 and 4 for the position, 2 for the depth.
void writeObjectBase(CArchive& ar, uint16_t id, const std::string& name, int32_t x, int32_t y, uint16_t depth) {
    ar.WriteU16(id);
    ar.WriteString(name.c_str());
    ar.WriteI32(x);
    ar.WriteI32(y);
    ar.WriteU16(depth);
}

// Keeps the given zones in their order, then appends the ids of the rectangles that are not yet
// listed, leaving out id 0. Given {3} and rectangles with ids 5, 3, 5 and 0, the result is {3, 5}.
std::vector<uint16_t> zonesOf(const std::vector<uint16_t>& given, const std::vector<AoRect>& rects) {
    std::vector<uint16_t> out = given;
    for (const AoRect& r : rects)
        if (r.id && std::find(out.begin(), out.end(), r.id) == out.end()) out.push_back(r.id);
    return out;
}

// A zone is written as a full object base of which only the id carries a value.
void writeZones(CArchive& ar, const std::vector<uint16_t>& zones) {
    ar.WriteU16(uint16_t(zones.size()));
    for (uint16_t z : zones) writeObjectBase(ar, z, std::string(), 0, 0, 0);
}

Bytes sceneArchive(const ProjectDef& p, const SceneDef& s) {
    return archived([&](CArchive& ar) {
        ar.WriteString(s.name.c_str());
        // The count includes the background object written below, hence the 1.
        ar.WriteU16(uint16_t(1 + s.objects.size()));
        // The background object first.
        PictureRecord bg;
        // From version 4 on the background is made of tiles, and its size is that of the first
        // tile times their number each way: tiles of 8 x 4 with across 1 and down 2 give 8 x 8.
        // Earlier versions take the size of the one background picture.
        if (p.version >= 4) {
            const PictureDef* t = s.tiles.empty() ? nullptr : findPicture(s, s.tiles[0]);
            bg.name = backgroundName(s.number);
            bg.w = t ? t->width * s.across : 0;
            bg.h = t ? t->height * s.down : 0;
        } else {
            const PictureDef* pic = findPicture(s, s.bgPicture);
            bg.name = s.bgPicture;
            bg.w = pic ? pic->width : 0;
            bg.h = pic ? pic->height : 0;
        }
        // Must agree with buildOutput, which writes the grid file under this same name and on the
        // same condition.
        if (!s.bgAo.empty()) bg.grid = gridName(bg.name);
        writeObjectBase(ar, 0, "background", 0, 0, 0);
        writePicture(ar, bg, p.version);
        writeZones(ar, zonesOf({}, s.bgAo));
        for (const ObjectDef& o : s.objects) {
            const PictureDef* pic = findPicture(s, o.picture);
            // A picture that is not in the scene keeps its name in the record but gets id 0, size
            // 0 x 0 and no grid.
            PictureRecord r{o.picture, o.x, o.y, pic ? pic->id : uint16_t(0), pic ? pic->width : 0,
                            pic ? pic->height : 0, pic && !pic->ao.empty() ? gridName(o.picture) : std::string()};
            writeObjectBase(ar, o.id, o.name, o.x, o.y, o.depth);
            writePicture(ar, r, p.version);
            writeZones(ar, zonesOf(o.zones, pic ? pic->ao : std::vector<AoRect>{}));
        }
        // Version 4 stores only the number of columns and one tile for each; from version 5 on the
        // number of rows is stored too and all rows are written.
        if (p.version >= 4) {
            ar.WriteI32(s.across);
            if (p.version >= 5) ar.WriteI32(s.down);
            const int down = p.version >= 5 ? s.down : 1;
            for (int i = 0; i < s.across; ++i) {
                for (int j = 0; j < down; ++j) {
                    // Tiles are listed column by column, so the step from one column to the next
                    // is s.down. With down 3, the tile at i = 1, j = 2 is number 5.
                    const size_t k = size_t(i) * size_t(s.down) + size_t(j);
                    const PictureDef* t = k < s.tiles.size() ? findPicture(s, s.tiles[k]) : nullptr;
                    const int tw = t ? t->width : 0, th = t ? t->height : 0;
                    // The place is computed from the tile's own size, which is right only while
                    // all tiles of a scene are equally large. A position past the end of the list
                    // still writes a record, with an empty name and zeros, so that the count
                    // announced above holds.
                    writePicture(ar, PictureRecord{k < s.tiles.size() ? s.tiles[k] : "", i * tw, j * th, 0, tw, th, ""},
                                 p.version);
                }
            }
        }
        ar.WriteU16(s.number);
        ar.WriteString(s.second.c_str());
        ar.WriteU16(uint16_t(s.actors.size()));
        for (uint16_t a : s.actors) ar.WriteU16(a);
        ar.WriteU16(uint16_t(s.queues.size()));
        for (const QueueDef& q : s.queues) ar.WriteU16(q.number);
        // These numbers, like those of the actors and queues above, only refer to files;
        // buildOutput writes the contents of queues and borrowed objects under names made from the
        // same numbers.
        if (p.version >= 7) {
            ar.WriteU16(uint16_t(s.borrowed.size()));
            for (const BorrowedDef& r : s.borrowed) ar.WriteU16(r.number);
        }
    });
}

Bytes queueFile(const QueueDef& q) {
    return archived([&](CArchive& ar) {
        ar.WriteU16(0); // two bytes the reader skips
        ar.WriteU16(q.id);
        ar.WriteU16(uint16_t(q.commands.size()));
        for (const CommandDef& c : q.commands) {
            ar.WriteU16(c.object);
            // Thirteen 32-bit values follow the object number, so a command takes 2 + 13 * 4 = 54
            // bytes. The three zeros hold places before num and cannot be dropped. The braced list
            // compiles only while all its elements have the same type.
            for (int32_t v : {c.code, c.x, c.y, c.param, c.p20, c.p24, c.p28, c.wait, c.instance, 0, 0, 0, c.num})
                ar.WriteI32(v);
        }
    });
}

// The number of pairs is 32 bits wide here, unlike the 16-bit counts of the scene and queue files.
Bytes borrowedFile(const BorrowedDef& r) {
    return archived([&](CArchive& ar) {
        ar.WriteU16(r.id);
        ar.WriteString(r.name.c_str());
        ar.WriteU32(uint32_t(r.pairs.size()));
        for (const auto& [scene, object] : r.pairs) {
            ar.WriteU16(scene);
            ar.WriteU16(object);
        }
    });
}

// A frame of an actor as the engine reads it: the picture form (its x and y as given), the wait,
// value A, the event code, value C, the foot rectangle and, from version 1 on, the hot spot.
void writeFrame(CArchive& ar, const PictureDef* pic, const std::string& name, int32_t x, int32_t y, int32_t version,
                int16_t wait, int16_t event, bool hasHot, const int32_t* hot, bool hasFoot, const int32_t* foot) {
    // A missing picture counts as 0 x 0, which also makes the default foot rectangle and hot spot
    // below all zeros.
    const int w = pic ? pic->width : 0, h = pic ? pic->height : 0;
    writePicture(ar, PictureRecord{name, x, y, pic ? pic->id : uint16_t(0), w, h, pic && !pic->ao.empty() ? gridName(name) : ""},
                 version);
    ar.WriteI16(wait);
    ar.WriteI16(1);
    ar.WriteI16(event);
    ar.WriteI16(1);
    // Used when the description gives no foot: full width, starting at two thirds of the height.
    // The two divisions round down separately, so h = 4 gives 2 and 2 + 1 = 3, not 4.
    const int32_t defaultFoot[4] = {0, 2 * h / 3, w, 2 * h / 3 + h / 3};
    const int32_t* f = hasFoot ? foot : defaultFoot;
    for (int i = 0; i < 4; ++i) ar.WriteI32(f[i]);
    if (version > 0) {
        // Without a given hot spot the middle of the picture is taken: 2, 2 for a picture of 4 x
        // 4.
        ar.WriteI32(hasHot ? hot[0] : w / 2);
        ar.WriteI32(hasHot ? hot[1] : h / 2);
    }
}

// Each pose is a frame at 0, 0 followed by its id, its description and an empty picture record. Of
// the movements only the numbers are stored; their frames lie in files of their own, written by
// movementFile.
Bytes actorFile(const ProjectDef& p, const SceneDef& s, const ActorDef& a) {
    return archived([&](CArchive& ar) {
        writeObjectBase(ar, a.number, a.name, a.x, a.y, a.depth);
        ar.WriteU16(uint16_t(a.poses.size()));
        for (const PoseDef& pd : a.poses) {
            writeFrame(ar, findPicture(s, pd.picture), pd.picture, 0, 0, p.version, pd.wait, pd.event, pd.hasHot, pd.hot,
                       pd.hasFoot, pd.foot);
            ar.WriteU16(pd.id);
            ar.WriteString(pd.description.c_str());
            writePicture(ar, PictureRecord{}, p.version); // the pose's grid picture: none
        }
        ar.WriteU16(uint16_t(a.movements.size()));
        for (const MovementDef& m : a.movements) ar.WriteI16(int16_t(m.number));
    });
}

Bytes movementFile(const ProjectDef& p, const SceneDef& s, const ActorDef& a, const MovementDef& m) {
    return archived([&](CArchive& ar) {
        // The actor starts where its first movement says.
        writeObjectBase(ar, m.number, m.name, a.x, a.y, 0);
        // A mirrored movement stores 0xFFFF where the frame count would be, then the number of its
        // source, and has no frames, start or end. A negative mirror means the movement has its
        // own frames.
        if (m.mirror >= 0) {
            ar.WriteU16(0xFFFF);
            ar.WriteU16(uint16_t(m.mirror));
        } else {
            ar.WriteU16(uint16_t(m.frames.size()));
            for (const FrameDef& f : m.frames)
                writeFrame(ar, findPicture(s, f.picture), f.picture, f.offset[0], f.offset[1], p.version, f.wait, f.event,
                           f.hasHot, f.hot, f.hasFoot, f.foot);
            ar.WriteU16(m.start);
            ar.WriteI32(m.startOffset[0]);
            ar.WriteI32(m.startOffset[1]);
            ar.WriteU16(m.end);
            ar.WriteI32(m.endOffset[0]);
            ar.WriteI32(m.endOffset[1]);
        }
        // Comes after both forms, so a mirrored movement carries it too.
        if (p.version > 7) ar.WriteI32(m.plan);
    });
}

Bytes soundList(const ProjectDef& p, const SceneDef& s) {
    return archived([&](CArchive& ar) {
        ar.WriteU32(uint32_t(s.sounds.size()));
        for (const SoundDef& sd : s.sounds) {
            ar.WriteShortString(sd.file.c_str());
            ar.WriteI32(sd.id);
            ar.WriteString(sd.description.c_str());
            // Present from version 6 on; as it ends each entry, it changes the length of every
            // entry and not just of the list.
            if (p.version > 5) ar.WriteI16(sd.kind);
        }
    });
}

// Serves the loose pictures and those of a scene alike: each picture is followed by its grid when
// it has areas.
void addPictures(const std::vector<PictureDef>& pictures, uint16_t cell, std::vector<OutputFile>& files) {
    for (const PictureDef& pd : pictures) {
        files.push_back({pd.name, pictureBytes(pd)});
        if (!pd.ao.empty()) files.push_back({gridName(pd.name), gridBytes(pd.width, pd.height, cell, pd.ao)});
    }
}

} // namespace

// Changes only what follows the last dot: digits '0' to '9' become 'a' to 'j' (adding 49), and
// characters from ':' upward become 'g'. So "t.01" gives "t.ab" and "rock.qib" gives "rock.ggg". A
// name without a dot gives an empty string.
std::string gridName(const std::string& pictureName) {
    const size_t dot = pictureName.rfind('.');
    if (dot == std::string::npos) return std::string();
    std::string s = pictureName;
    for (size_t i = dot + 1; i < s.size(); ++i) s[i] = s[i] < ':' ? char(s[i] + 49) : 'g';
    return s;
}

// Takes rows top first and writes them bottom first, in pairs as in run-length coded bitmaps:
// count and value for a run, 0 0 for the end of a row, 0 1 for the end of the picture. topFirst
// must hold at least width * height bytes.
std::vector<uint8_t> encodeForm(int width, int height, const std::vector<uint8_t>& topFirst) {
    Bytes codes;
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = topFirst.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width;) {
            const uint8_t v = row[x];
            // The count is a single byte, so a run stops at 255: 600 equal pixels become runs of
            // 255, 255 and 90.
            int run = 1;
            while (x + run < width && run < 255 && row[x + run] == v) ++run;
            // Index 255 is transparent and is never written as a value; it becomes 0 2 with the
            // number of pixels to move right and 0 rows.
            if (v == 255)
                codes.insert(codes.end(), {0, 2, uint8_t(run), 0});
            else
                codes.insert(codes.end(), {uint8_t(run), v});
            x += run;
        }
        codes.insert(codes.end(), {0, 0});
    }
    codes.insert(codes.end(), {0, 1});
    // Taken before withHeader pads the codes, so that the header states their true length.
    const int32_t n = int32_t(codes.size());
    return withHeader(std::move(codes), width, height, OG_TYPE_RLE, n, 0x100000FF);
}

std::vector<uint8_t> transparentPixel() { return encodeForm(1, 1, {255}); }

// Makes a whole sound file in memory: a sine tone with the same sample on each channel. bits is
// meant to be 8 or 16, as any value but 8 writes two bytes per sample.
std::vector<uint8_t> toneWav(int tone, int ms, int rate, int bits, int channels) {
    // The fade lasts a hundredth of a second, at least 1 frame so that the envelope never divides
    // by 0. A rate of 22050 and 100 ms give 2205 frames and a fade of 220.
    const int64_t frames = int64_t(rate) * ms / 1000, fade = std::max<int64_t>(1, int64_t(rate) / 100);
    const int bytesPerSample = bits / 8;
    Bytes data;
    data.reserve(size_t(frames * channels * bytesPerSample));
    for (int64_t i = 0; i < frames; ++i) {
        // Rises from 0 at the first frame and falls back to 0 at the last, so the tone neither
        // starts nor stops with a jump.
        const double envelope = std::min({1.0, double(i) / double(fade), double(frames - 1 - i) / double(fade)});
        const double v = std::sin(2.0 * 3.14159265358979 * double(tone) * double(i) / double(rate)) * envelope;
        for (int c = 0; c < channels; ++c) {
            // 8-bit samples are unsigned around 128, here 28 to 228; 16-bit ones are signed, low
            // byte first.
            if (bits == 8) {
                data.push_back(uint8_t(std::lrint(128.0 + 100.0 * v)));
            } else {
                const int16_t sample = int16_t(std::lrint(12000.0 * v));
                data.push_back(uint8_t(sample));
                data.push_back(uint8_t(uint16_t(sample) >> 8));
            }
        }
    }
    Bytes out;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i]));
    };
    auto u16 = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const uint32_t block = uint32_t(channels * bytesPerSample);
    tag("RIFF");
    // All that follows this field: 4 for "WAVE", 8 + 16 for the format chunk, 8 for the head of
    // the data chunk, then the data and its padding. 4410 bytes of data give 4446, in a file of
    // 4454.
    u32(uint32_t(4 + 8 + 16 + 8 + data.size() + (data.size() & 1)));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Format 1 is plain PCM.
    u16(1);
    u16(uint32_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate) * block);
    u16(block);
    u16(uint32_t(bits));
    tag("data");
    // The padding byte is not counted here, though it is in the size at the front; chunks must
    // start at even offsets.
    u32(uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1) out.push_back(0);
    return out;
}

// Clears out but only adds to errors, and returns true only when errors is empty at the end, so
// messages already there make it fail as well. Problems are gathered rather than stopping the
// work, so one run shows them all.
bool buildOutput(const ProjectDef& p, Output& out, std::vector<std::string>& errors) {
    out = Output{};
    out.loose.push_back({"Playlets.gam", archived([&](CArchive& ar) {
                             ar.WriteShortString(p.title.c_str());
                             ar.WriteI32(p.version);
                             ar.WriteU16(p.cell);
                             ar.WriteI32(p.scroll);
                             ar.WriteShortString(p.name.c_str());
                             ar.WriteU16(uint16_t(p.scenes.size()));
                             for (const SceneDef& s : p.scenes) {
                                 ar.WriteU16(s.number);
                                 ar.WriteString(s.name.c_str());
                             }
                             // The fields at the end depend on the version; an older project file
                             // simply ends earlier.
                             if (p.version >= 3) ar.WriteI32(p.changed);
                             if (p.version >= 5) {
                                 ar.WriteU32(0);
                                 ar.WriteU32(0);
                             }
                         })});
    for (const PaletteDef& pd : p.loosePalettes) out.loose.push_back({pd.name, paletteBytes(pd)});
    addPictures(p.loosePictures, p.cell, out.loose);

    for (const SceneDef& s : p.scenes) {
        std::vector<OutputFile> files;
        files.push_back({dataName(0, s.number, "sc"), sceneArchive(p, s)});
        // From version 4 on the background object shows a transparent pixel; before, its picture is
        // the one tile and the object takes "aaaa.dib", a transparent pixel too.
        files.push_back({p.version >= 4 ? backgroundName(s.number) : std::string("aaaa.dib"), transparentPixel()});
        const PictureDef* first = s.tiles.empty() ? nullptr : findPicture(s, s.tiles[0]);
        if (!s.bgAo.empty()) {
            const int w = p.version >= 4 ? (first ? first->width * s.across : 0) : 0;
            const int h = p.version >= 4 ? (first ? first->height * s.down : 0) : 0;
            // The grid is sized by the background picture if the scene has it, otherwise by the
            // tiles as in sceneArchive. Its name must match the one stored in the scene file.
            const PictureDef* own = findPicture(s, s.bgPicture);
            files.push_back({gridName(p.version >= 4 ? backgroundName(s.number) : s.bgPicture),
                             gridBytes(own ? own->width : w, own ? own->height : h, p.cell, s.bgAo)});
        }
        for (const PaletteDef& pd : s.palettes) files.push_back({pd.name, paletteBytes(pd)});
        addPictures(s.pictures, p.cell, files);
        for (const QueueDef& q : s.queues) files.push_back({dataName(0, q.number, "qu"), queueFile(q)});
        for (const BorrowedDef& r : s.borrowed) files.push_back({dataName(0, r.number, "fa"), borrowedFile(r)});
        for (const ActorDef& a : s.actorDefs) {
            files.push_back({dataName(0, a.number, "ani"), actorFile(p, s, a)});
            for (const MovementDef& m : a.movements)
                files.push_back({dataName(a.number, m.number, "mov"), movementFile(p, s, a, m)});
            // The actor's colours are a copy of the scene palette it names, under the actor's
            // number and 0: actor 12 gets "00120000.col".
            for (const PaletteDef& pd : s.palettes)
                if (pd.name == a.colours) files.push_back({dataName(a.number, 0, "col"), paletteBytes(pd)});
        }
        // The sound list lies loose while the sounds go into a pack of their own, "00170005.nl"
        // for scene 5, even when the scene itself is not packed.
        if (s.hasSounds) {
            out.loose.push_back({dataName(0, s.number, "sls"), soundList(p, s)});
            tg::PackWriter sounds;
            for (const SoundDef& sd : s.sounds) {
                std::string error;
                if (!sounds.add(sd.file, toneWav(sd.tone, sd.ms, sd.rate, sd.bits, sd.channels), s.compress, &error))
                    errors.push_back("scene " + std::to_string(s.number) + ": " + error);
            }
            out.packs.emplace_back(dataName(17, s.number, "nl"), sounds.build());
        }
        if (!s.dataFiles.empty()) {
            out.loose.push_back({dataName(0, s.number, "shd"), archived([&](CArchive& ar) {
                                     ar.WriteU32(uint32_t(s.dataFiles.size()));
                                     for (const std::string& n : s.dataFiles) ar.WriteShortString(n.c_str());
                                 })});
        }
        // Has to run before the loops below, which move the names or bytes out of files.
        for (const OutputFile& f : files) {
            if (f.bytes.empty()) errors.push_back("scene " + std::to_string(s.number) + ": " + f.name + " is empty");
        }
        if (!s.pack) {
            for (OutputFile& f : files) out.loose.push_back(std::move(f));
            continue;
        }
        tg::PackWriter pack;
        for (OutputFile& f : files) {
            std::string error;
            if (!pack.add(f.name, std::move(f.bytes), s.compress, &error))
                errors.push_back("scene " + std::to_string(s.number) + ": " + error);
        }
        out.packs.emplace_back(dataName(0, s.number, "nl"), pack.build());
    }
    return errors.empty();
}

} // namespace scenewrite
