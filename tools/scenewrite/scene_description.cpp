/*
 * Parses the text description of a project into its definitions and checks that they fit together.
 * parseDescription works line by line: splitWords cuts a line into words, and the parser files the
 * statement under the project, the current scene or the block opened above it. checkProject is a
 * separate pass over the finished project for rules that need more than one line, such as order,
 * references between items and version limits. Both append messages to the caller's list and carry
 * on after an error, so one run can show many problems.
 */
#include "scene_description.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "tg/pack.h"
#include "tg/source_lines.h"

namespace scenewrite {

namespace {

// One line cut up. The order of the named arguments is not kept, and a key given twice keeps its
// last value.
struct Words {
    std::vector<std::string> plain;           // in order
    std::map<std::string, std::string> named; // key=value
};

// Splits a line at blanks; double quotes group; '#' outside quotes ends the line.
bool splitWords(std::string_view line, Words& w, std::string& error) {
    std::string cur;
    // any tells an empty quoted word from no word at all: "" yields an empty word, and name=""
    // yields the key name with an empty value.
    bool inQuote = false, any = false;
    auto flush = [&] {
        if (!any) return;
        // The first '=' separates key and value, so a value may hold more of them; a word that
        // starts with '=' stays plain.
        const size_t eq = cur.find('=');
        if (eq != std::string::npos && eq > 0 && cur[0] != '"')
            w.named[cur.substr(0, eq)] = cur.substr(eq + 1);
        else
            w.plain.push_back(cur);
        cur.clear();
        any = false;
    };
    for (char c : line) {
        // Handled before anything else, so blanks and '#' inside quotes are kept as text.
        if (inQuote) {
            if (c == '"')
                inQuote = false;
            else
                cur += c;
            continue;
        }
        if (c == '#') break;
        if (c == '"') {
            inQuote = true;
            any = true;
        } else if (c == ' ' || c == '\t') {
            flush();
        } else {
            cur += c;
            any = true;
        }
    }
    // A quote cannot run on into the next line.
    if (inQuote) {
        error = "unclosed quote";
        return false;
    }
    // The last word has no blank behind it to flush it.
    flush();
    return true;
}

// Base 0 reads 0x as hex and a leading 0 as octal, so 010 is 8. The whole string must be used up,
// which refuses 12x. A number too large for 64 bits comes back as the limit and then fails the
// callers' range checks.
bool toInt(const std::string& s, int64_t& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtoll(s.c_str(), &end, 0);
    return end && *end == '\0';
}

// Keeps the current scene and the block being filled between lines. Lines such as entry, pixel or
// frame go to that block, and the statement that opens a new one ends it.
class Parser {
public:
    Parser(const std::string& file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}

    bool run(const std::string& text, ProjectDef& p) {
        int n = 0;
        for (std::string_view raw : tg::splitLines(text)) {
            // Counted before splitting, so that blank and broken lines count and messages name the
            // right line.
            line_ = ++n;
            Words w;
            std::string err;
            if (!splitWords(raw, w, err)) {
                fail(err);
                continue;
            }
            if (w.plain.empty()) {
                if (!w.named.empty()) fail("a statement must start with its keyword");
                continue;
            }
            statement(w, p);
        }
        // Looks at the whole list, so it must be empty at the start for the result to speak of
        // this text alone.
        return errors_.empty();
    }

private:
    void fail(const std::string& m) { errors_.push_back(tg::located(file_, line_, m)); }

    // Reads key= within lo to hi. When an optional key is missing it stores def and returns true,
    // so callers assign the default as well; def itself is not checked against the range, which
    // lets -1 stand for "not given". A missing required key or a bad value is reported and returns
    // false.
    bool num(const Words& w, const char* key, int64_t lo, int64_t hi, int64_t& v, bool required, int64_t def = 0) {
        auto it = w.named.find(key);
        if (it == w.named.end()) {
            if (required) fail(std::string("missing ") + key + "=");
            v = def;
            return !required;
        }
        if (!toInt(it->second, v) || v < lo || v > hi) {
            fail(std::string("bad ") + key + "=" + it->second);
            return false;
        }
        return true;
    }
    // Word 0 is the keyword, so arguments start at 1; the message counts from 1 and calls the
    // first argument word 2.
    bool plainNum(const Words& w, size_t i, int64_t lo, int64_t hi, int64_t& v) {
        if (i >= w.plain.size() || !toInt(w.plain[i], v) || v < lo || v > hi) {
            fail("expected a number from " + std::to_string(lo) + " to " + std::to_string(hi) + " in word " +
                 std::to_string(i + 1));
            return false;
        }
        return true;
    }
    // "a,b" (or "a,b,c,d") into the values; false after a message when it is not that.
    bool numbers(const Words& w, const char* key, int32_t* out, size_t count, bool& given) {
        auto it = w.named.find(key);
        // A missing key is no error: out keeps its values and given tells the caller.
        given = it != w.named.end();
        if (!given) return true;
        const std::string& v = it->second;
        std::vector<int32_t> parts;
        size_t at = 0;
        bool ok = true;
        for (;;) {
            // Without another comma the part runs to the end of the string. "1,,2" and "3," hold
            // an empty part, which toInt refuses.
            const size_t comma = std::min(v.find(',', at), v.size());
            int64_t n = 0;
            if (!toInt(v.substr(at, comma - at), n) || n < INT32_MIN || n > INT32_MAX) ok = false;
            parts.push_back(int32_t(n));
            if (comma == v.size()) break;
            at = comma + 1;
        }
        if (!ok || parts.size() != count) {
            fail(std::string("bad ") + key + "=" + v + " (" + std::to_string(count) + " numbers)");
            given = false;
            return false;
        }
        // Copied only when every part is a number and the count is right, so a bad list leaves out
        // untouched.
        std::copy(parts.begin(), parts.end(), out);
        return true;
    }
    std::string text(const Words& w, const char* key, const std::string& def = std::string()) {
        auto it = w.named.find(key);
        return it == w.named.end() ? def : it->second;
    }
    // A value other than yes or no is reported and read as no.
    bool yesNo(const Words& w, const char* key, bool def) {
        const std::string v = text(w, key, def ? "yes" : "no");
        if (v != "yes" && v != "no") fail(std::string(key) + "= must be yes or no");
        return v == "yes";
    }
    // Only reports; the statement is still carried out, but run returns false in the end.
    void unknownKeys(const Words& w, std::initializer_list<const char*> known) {
        for (const auto& entry : w.named) {
            const std::string& k = entry.first;
            if (std::find_if(known.begin(), known.end(), [&k](const char* s) { return k == s; }) == known.end())
                fail("unknown argument " + k + "=");
        }
    }

    // Pictures and palettes that come before the first scene are loose ones of the project; later
    // ones belong to the current scene.
    std::vector<PictureDef>& pictures(ProjectDef& p) { return scene_ ? scene_->pictures : p.loosePictures; }
    std::vector<PaletteDef>& palettes(ProjectDef& p) { return scene_ ? scene_->palettes : p.loosePalettes; }

    // A pixel value: a palette index or 0xRRGGBB, or "transparent".
    bool value(const PictureDef& pic, const std::string& s, int64_t& v) {
        // -1 stands for transparent, which no number in the text can produce, as negative values
        // are refused.
        if (s == "transparent") {
            v = -1;
            return true;
        }
        const int64_t hi = pic.packing == Packing::Rgb565 ? 0xFFFFFF : 255;
        if (!toInt(s, v) || v < 0 || v > hi) {
            fail("bad pixel value " + s);
            return false;
        }
        return true;
    }

    void paint(PictureDef& pic, int64_t x, int64_t y, int64_t w, int64_t h, int64_t v) {
        // Clips to the picture, in 64 bits so that the sums cannot overflow. With x -4, w 10 and a
        // picture 8 wide, columns 0 to 5 are painted.
        const int64_t x1 = std::max<int64_t>(x, 0), y1 = std::max<int64_t>(y, 0);
        const int64_t x2 = std::min<int64_t>(x + w, pic.width), y2 = std::min<int64_t>(y + h, pic.height);
        for (int64_t j = y1; j < y2; ++j) {
            for (int64_t i = x1; i < x2; ++i) {
                if (pic.packing == Packing::Rgb565) {
                    pic.canvas.setPixel(int(i), int(j), v < 0 ? tg::kTransparent : tg::rgb(uint32_t(v)));
                    // Transparency in a 565 picture needs a key, so the first transparent pixel
                    // marks the picture as keyed. In an 8-bit picture index 255 plays that part,
                    // whether written as 255 or as transparent.
                    if (v < 0) pic.keyed = true;
                } else {
                    pic.indices[size_t(j) * size_t(pic.width) + size_t(i)] = v < 0 ? 255 : uint8_t(v);
                }
            }
        }
    }

    // Works in two halves. Lines that belong to an open block come first and return before the
    // block is closed; what gets past them is a statement of its own, which closes the block and
    // may open another.
    void statement(const Words& w, ProjectDef& p) {
        const std::string& k = w.plain[0];
        int64_t a = 0, b = 0, c = 0, d = 0, v = 0;
        // Lines that belong to the block above them.
        if (k == "entry") {
            if (!palette_) return fail("entry outside a palette");
            if (plainNum(w, 1, 0, 255, a) && plainNum(w, 2, 0, 0xFFFFFF, b)) palette_->rgb[size_t(a)] = uint32_t(b);
            return;
        }
        if (k == "fill" || k == "rect" || k == "pixel" || k == "ao") {
            // An ao line goes to the background when that is the open block, and otherwise to the
            // open picture. The two are never open together, since each opening statement clears
            // the other.
            if (k == "ao" && background_) {
                if (plainNum(w, 1, -32768, 32767, a) && plainNum(w, 2, -32768, 32767, b) &&
                    plainNum(w, 3, 0, 32767, c) && plainNum(w, 4, 0, 32767, d) && plainNum(w, 5, 0, 65535, v))
                    scene_->bgAo.push_back(AoRect{int(a), int(b), int(c), int(d), uint16_t(v)});
                return;
            }
            if (!picture_) return fail(k + " outside a picture");
            PictureDef& pic = *picture_;
            if (k == "fill") {
                // The usage message is given for a wrong word count alone; a bad value has already
                // been reported by value().
                if (w.plain.size() == 2 && value(pic, w.plain[1], v)) paint(pic, 0, 0, pic.width, pic.height, v);
                else if (w.plain.size() != 2) fail("fill <value>");
            } else if (k == "rect") {
                if (w.plain.size() == 6 && plainNum(w, 1, -32768, 32767, a) && plainNum(w, 2, -32768, 32767, b) &&
                    plainNum(w, 3, 0, 32767, c) && plainNum(w, 4, 0, 32767, d) && value(pic, w.plain[5], v))
                    paint(pic, a, b, c, d, v);
                else if (w.plain.size() != 6) fail("rect <x> <y> <w> <h> <value>");
            } else if (k == "pixel") {
                // A pixel outside the picture is an error, unlike a rect, which is clipped.
                if (w.plain.size() == 4 && plainNum(w, 1, 0, pic.width - 1, a) && plainNum(w, 2, 0, pic.height - 1, b) &&
                    value(pic, w.plain[3], v))
                    paint(pic, a, b, 1, 1, v);
                else if (w.plain.size() != 4) fail("pixel <x> <y> <value>");
            } else if (plainNum(w, 1, -32768, 32767, a) && plainNum(w, 2, -32768, 32767, b) &&
                       plainNum(w, 3, 0, 32767, c) && plainNum(w, 4, 0, 32767, d) && plainNum(w, 5, 0, 65535, v)) {
                pic.ao.push_back(AoRect{int(a), int(b), int(c), int(d), uint16_t(v)});
            }
            return;
        }
        // Tile lines fill the list in the order given; checkProject compares their number with
        // across * down.
        if (k == "tile") {
            if (!scene_ || !inTiles_) return fail("tile outside tiles");
            if (w.plain.size() != 2) return fail("tile <picture name>");
            scene_->tiles.push_back(w.plain[1]);
            return;
        }
        if (k == "command") {
            if (!queue_) return fail("command outside a queue");
            unknownKeys(w, {"code", "obj", "x", "y", "param", "p20", "p24", "p28", "wait", "instance", "num"});
            CommandDef cmd;
            int64_t o = 0, vals[10] = {};
            const char* keys[10] = {"code", "x", "y", "param", "p20", "p24", "p28", "wait", "instance", "num"};
            bool ok = num(w, "obj", 0, 65535, o, false);
            // num stands before ok so that it runs for every key and each bad one is reported.
            // Only code, the first key, is required.
            for (int i = 0; i < 10; ++i) ok = num(w, keys[i], INT32_MIN, INT32_MAX, vals[i], i == 0) && ok;
            if (!ok) return;
            cmd.object = uint16_t(o);
            // Must stay in step with keys above, as the values are matched by position.
            int32_t* fields[10] = {&cmd.code, &cmd.x,    &cmd.y,    &cmd.param,    &cmd.p20,
                                   &cmd.p24,  &cmd.p28, &cmd.wait, &cmd.instance, &cmd.num};
            for (int i = 0; i < 10; ++i) *fields[i] = int32_t(vals[i]);
            queue_->commands.push_back(cmd);
            return;
        }
        if (k == "pose") {
            if (!actor_) return fail("pose outside an actor");
            unknownKeys(w, {"picture", "hot", "foot", "wait", "event", "description"});
            PoseDef pd;
            pd.line = line_;
            if (!plainNum(w, 1, 0, 65535, a)) return;
            pd.id = uint16_t(a);
            pd.picture = text(w, "picture");
            if (pd.picture.empty()) return fail("pose needs picture=");
            pd.description = text(w, "description");
            if (!numbers(w, "hot", pd.hot, 2, pd.hasHot) || !numbers(w, "foot", pd.foot, 4, pd.hasFoot)) return;
            // Without wait= or event= this stores 0, the default of num.
            if (num(w, "wait", 0, 32767, a, false)) pd.wait = int16_t(a);
            if (num(w, "event", -32768, 32767, a, false)) pd.event = int16_t(a);
            actor_->poses.push_back(std::move(pd));
            // A pose also ends the movement above it, so frames must follow their movement with no
            // pose between.
            movement_ = nullptr;
            return;
        }
        if (k == "movement") {
            if (!actor_) return fail("movement outside an actor");
            unknownKeys(w, {"name", "start", "end", "startoffset", "endoffset", "plan", "mirror"});
            MovementDef md;
            md.line = line_;
            if (!plainNum(w, 1, 0, 32767, a)) return;
            md.number = uint16_t(a);
            md.name = text(w, "name");
            bool given = false;
            if (!numbers(w, "startoffset", md.startOffset, 2, given) || !numbers(w, "endoffset", md.endOffset, 2, given))
                return;
            if (num(w, "plan", 0, 1, a, false, 1)) md.plan = int32_t(a);
            // A mirrored movement is given by the number of its source alone; start and end are
            // required for the others.
            if (w.named.count("mirror")) {
                if (w.named.count("start") || w.named.count("end") || w.named.count("startoffset") ||
                    w.named.count("endoffset"))
                    return fail("a mirrored movement takes its poses and offsets from its source");
                if (num(w, "mirror", 0, 32767, a, true)) md.mirror = int(a);
            } else {
                if (!num(w, "start", 0, 65535, a, true)) return;
                md.start = uint16_t(a);
                if (!num(w, "end", 0, 65535, a, true)) return;
                md.end = uint16_t(a);
            }
            actor_->movements.push_back(std::move(md));
            // Taken after the push, which may have moved the earlier movements.
            movement_ = &actor_->movements.back();
            return;
        }
        if (k == "frame") {
            if (!movement_) return fail("frame outside a movement");
            // mirror is 0 or more for a mirrored movement.
            if (movement_->mirror >= 0) return fail("a mirrored movement has no frames of its own");
            unknownKeys(w, {"offset", "hot", "foot", "wait", "event"});
            FrameDef fd;
            fd.line = line_;
            if (w.plain.size() != 2) return fail("frame <picture name>");
            fd.picture = w.plain[1];
            bool given = false;
            if (!numbers(w, "offset", fd.offset, 2, given) || !numbers(w, "hot", fd.hot, 2, fd.hasHot) ||
                !numbers(w, "foot", fd.foot, 4, fd.hasFoot))
                return;
            if (num(w, "wait", 0, 32767, a, false)) fd.wait = int16_t(a);
            if (num(w, "event", -32768, 32767, a, false)) fd.event = int16_t(a);
            movement_->frames.push_back(std::move(fd));
            return;
        }
        if (k == "sound") {
            if (!sounds_) return fail("sound outside sounds");
            unknownKeys(w, {"id", "file", "description", "kind", "tone", "ms", "rate", "bits", "channels"});
            SoundDef sd;
            sd.line = line_;
            if (!num(w, "id", INT32_MIN, INT32_MAX, a, true)) return;
            sd.id = int32_t(a);
            sd.file = text(w, "file");
            if (sd.file.empty()) return fail("sound needs file=");
            sd.description = text(w, "description");
            // Keeps the 16 bits as they are: 40000 is stored as -25536.
            if (num(w, "kind", 0, 65535, a, false)) sd.kind = int16_t(uint16_t(a));
            if (num(w, "tone", 1, 20000, a, false, 440)) sd.tone = int(a);
            if (num(w, "ms", 1, 60000, a, false, 200)) sd.ms = int(a);
            if (num(w, "rate", 1000, 96000, a, false, 11025)) sd.rate = int(a);
            if (num(w, "bits", 8, 16, a, false, 8)) sd.bits = int(a);
            if (num(w, "channels", 1, 2, a, false, 1)) sd.channels = int(a);
            // The range given to num still lets 9 to 15 through.
            if (sd.bits != 8 && sd.bits != 16) return fail("bits= must be 8 or 16");
            // sounds_ is set only inside a scene, so scene_ is not null here.
            scene_->sounds.push_back(std::move(sd));
            return;
        }
        if (k == "pair") {
            if (!borrowed_) return fail("pair outside a borrowed record");
            if (num(w, "scene", 0, 65535, a, true) && num(w, "object", 0, 65535, b, true))
                borrowed_->pairs.emplace_back(uint16_t(a), uint16_t(b));
            return;
        }

        // A statement of its own ends the block above it.
        palette_ = nullptr;
        picture_ = nullptr;
        queue_ = nullptr;
        borrowed_ = nullptr;
        actor_ = nullptr;
        movement_ = nullptr;
        sounds_ = false;
        background_ = false;
        inTiles_ = false;
        if (k == "project") {
            unknownKeys(w, {"version", "cell", "scroll", "title", "name", "changed"});
            // The version and other project settings must be known before a scene is read.
            if (scene_) return fail("project must come before the scenes");
            // A missing key sets its default, here 8, whereas title and name keep what they had.
            if (num(w, "version", 0, 1000, a, false, 8)) p.version = int32_t(a);
            if (num(w, "cell", 0, 65535, a, false, 8)) p.cell = uint16_t(a);
            if (num(w, "scroll", INT32_MIN, INT32_MAX, a, false, 10)) p.scroll = int32_t(a);
            if (num(w, "changed", 0, 1, a, false, 0)) p.changed = int32_t(a);
            p.title = text(w, "title", p.title);
            p.name = text(w, "name", p.name);
        } else if (k == "palette") {
            if (w.plain.size() != 2) return fail("palette <name>");
            PaletteDef pd;
            pd.name = w.plain[1];
            pd.line = line_;
            // checkProject demands pure white at 255, so a palette meets that without an entry
            // line for it.
            pd.rgb[255] = 0xFFFFFF;
            palettes(p).push_back(pd);
            palette_ = &palettes(p).back();
        } else if (k == "picture") {
            unknownKeys(w, {"packing", "x", "y", "id"});
            PictureDef pd;
            pd.line = line_;
            if (w.plain.size() != 4 || !plainNum(w, 2, 0, 8192, a) || !plainNum(w, 3, 0, 8192, b))
                return fail("picture <name> <width> <height> packing=...");
            pd.name = w.plain[1];
            pd.width = int(a);
            pd.height = int(b);
            const std::string packing = text(w, "packing", "rle");
            if (packing == "rle") pd.packing = Packing::Rle;
            else if (packing == "cmp") pd.packing = Packing::Cmp;
            else if (packing == "565") pd.packing = Packing::Rgb565;
            else return fail("packing= must be rle, cmp or 565");
            if (num(w, "x", INT32_MIN, INT32_MAX, a, false)) pd.x = int32_t(a);
            if (num(w, "y", INT32_MIN, INT32_MAX, a, false)) pd.y = int32_t(a);
            if (num(w, "id", 0, 65535, a, false)) pd.id = uint16_t(a);
            // A new 565 picture starts out black, an 8-bit one as all 255, the index that paint
            // uses for transparent.
            if (pd.packing == Packing::Rgb565)
                pd.canvas = tg::Canvas(pd.width, pd.height, tg::kBlack);
            else
                pd.indices.assign(size_t(pd.width) * size_t(pd.height), 255);
            pictures(p).push_back(std::move(pd));
            // Looked up again after the push, so that it points at the stored picture and not at
            // the local one.
            picture_ = &pictures(p).back();
        } else if (k == "scene") {
            unknownKeys(w, {"name", "second", "pack", "compress"});
            if (!plainNum(w, 1, 0, 65535, a)) return;
            SceneDef s;
            s.number = uint16_t(a);
            s.line = line_;
            s.name = text(w, "name");
            s.second = text(w, "second");
            s.pack = yesNo(w, "pack", true);
            s.compress = yesNo(w, "compress", true);
            p.scenes.push_back(std::move(s));
            // From here on pictures and palettes go to this scene.
            scene_ = &p.scenes.back();
        } else if (!scene_) {
            fail("'" + k + "' belongs inside a scene");
        } else if (k == "background") {
            unknownKeys(w, {"width", "height", "picture"});
            if (scene_->hasBackground) return fail("a scene has one background");
            scene_->hasBackground = true;
            // -1 marks a size that was not given; checkProject then leaves it out of the
            // comparison with the tiles.
            if (num(w, "width", 1, INT32_MAX, a, false, -1)) scene_->bgWidth = int(a);
            if (num(w, "height", 1, INT32_MAX, a, false, -1)) scene_->bgHeight = int(a);
            scene_->bgPicture = text(w, "picture");
            background_ = true;
        } else if (k == "tiles") {
            unknownKeys(w, {"across", "down"});
            if (num(w, "across", 1, 1000, a, true) && num(w, "down", 1, 1000, b, true)) {
                scene_->across = int(a);
                scene_->down = int(b);
            }
            // Set even when the numbers are bad, so that the tile lines below do not each add an
            // error.
            inTiles_ = true;
        } else if (k == "object") {
            unknownKeys(w, {"id", "name", "picture", "x", "y", "depth", "zones"});
            ObjectDef o;
            o.line = line_;
            if (!num(w, "id", 0, 65535, a, true)) return;
            o.id = uint16_t(a);
            o.name = text(w, "name");
            o.picture = text(w, "picture");
            if (o.picture.empty()) return fail("object needs picture=");
            if (num(w, "x", INT32_MIN, INT32_MAX, a, false)) o.x = int32_t(a);
            if (num(w, "y", INT32_MIN, INT32_MAX, a, false)) o.y = int32_t(a);
            if (num(w, "depth", 0, 65535, a, false)) o.depth = uint16_t(a);
            const std::string zones = text(w, "zones");
            size_t at = 0;
            while (at < zones.size()) {
                // Splits at commas like numbers(), but takes any count. "1,2," is accepted, as the
                // loop ends after the last comma; an empty part before a comma is refused.
                const size_t comma = std::min(zones.find(',', at), zones.size());
                int64_t z;
                if (!toInt(zones.substr(at, comma - at), z) || z < 0 || z > 65535) return fail("bad zones=" + zones);
                o.zones.push_back(uint16_t(z));
                at = comma + 1;
            }
            scene_->objects.push_back(std::move(o));
        } else if (k == "actors") {
            // Each word is checked on its own: a bad one is reported and the others are still
            // added.
            for (size_t i = 1; i < w.plain.size(); ++i)
                if (plainNum(w, i, 0, 65535, a)) scene_->actors.push_back(uint16_t(a));
        } else if (k == "queue") {
            unknownKeys(w, {"id"});
            QueueDef q;
            q.line = line_;
            if (!plainNum(w, 1, 0, 65535, a)) return;
            q.number = uint16_t(a);
            // Without id= the queue takes its number as its id, passed here as the default.
            if (num(w, "id", 0, 65535, b, false, a)) q.id = uint16_t(b);
            scene_->queues.push_back(std::move(q));
            queue_ = &scene_->queues.back();
        } else if (k == "borrowed") {
            unknownKeys(w, {"id", "name"});
            BorrowedDef r;
            r.line = line_;
            if (!plainNum(w, 1, 0, 65535, a)) return;
            r.number = uint16_t(a);
            // As with queues, the id falls back to the record's number.
            if (num(w, "id", 0, 65535, b, false, a)) r.id = uint16_t(b);
            r.name = text(w, "name");
            scene_->borrowed.push_back(std::move(r));
            borrowed_ = &scene_->borrowed.back();
        } else if (k == "actor") {
            unknownKeys(w, {"name", "x", "y", "depth", "colours"});
            ActorDef ad;
            ad.line = line_;
            if (!plainNum(w, 1, 0, 9999, a)) return;
            ad.number = uint16_t(a);
            ad.name = text(w, "name");
            ad.colours = text(w, "colours");
            if (num(w, "x", INT32_MIN, INT32_MAX, a, false)) ad.x = int32_t(a);
            if (num(w, "y", INT32_MIN, INT32_MAX, a, false)) ad.y = int32_t(a);
            if (num(w, "depth", 0, 65535, a, false)) ad.depth = uint16_t(a);
            // Defining an actor also lists it in the scene, unless an actors line or an earlier
            // definition has done so. This reads ad, so it must come before the move below.
            if (std::find(scene_->actors.begin(), scene_->actors.end(), ad.number) == scene_->actors.end())
                scene_->actors.push_back(ad.number);
            scene_->actorDefs.push_back(std::move(ad));
            actor_ = &scene_->actorDefs.back();
        } else if (k == "sounds") {
            if (scene_->hasSounds) return fail("a scene has one sound list");
            scene_->hasSounds = true;
            sounds_ = true;
        } else if (k == "datafiles") {
            for (size_t i = 1; i < w.plain.size(); ++i) scene_->dataFiles.push_back(w.plain[i]);
        } else {
            fail("unknown statement '" + k + "'");
        }
    }

    // A reference, as is the error list: both must outlive the parser.
    const std::string& file_;
    std::vector<std::string>& errors_;
    int line_ = 0;
    // Null until the first scene statement. This and the block pointers below lead into vectors of
    // the project and own nothing.
    SceneDef* scene_ = nullptr;
    PaletteDef* palette_ = nullptr;
    PictureDef* picture_ = nullptr;
    QueueDef* queue_ = nullptr;
    BorrowedDef* borrowed_ = nullptr;
    ActorDef* actor_ = nullptr;
    MovementDef* movement_ = nullptr;
    bool sounds_ = false;
    bool background_ = false, inTiles_ = false;
};

// Searches this scene alone, not the loose pictures, and returns the first match or null. The
// pointer is good as long as the scene's picture list does not change.
const PictureDef* findPicture(const SceneDef& s, const std::string& name) {
    for (const PictureDef& p : s.pictures)
        if (p.name == name) return &p;
    return nullptr;
}

} // namespace

// The project is filled as far as the text could be read, even when the result is false.
bool parseDescription(const std::string& text, const std::string& file, ProjectDef& out,
                      std::vector<std::string>& errors) {
    // The parser keeps a pointer to the block being filled only until the next push into the
    // same list, after which it points at the new block.
    Parser parser(file, errors);
    return parser.run(text, out);
}

// Tells whether a command that waits is ever released; checkProject refuses a wait that is not.
// Code 7 with num 0 gives false, with num 5 true.
bool waitEnds(int32_t code, int32_t num) {
    switch (code) {
    case 1:  // the movement stops
    case 2:  // the frame wait runs out
    case 5:  // the placed pose has been held
    case 10: // the prepared movement stops
    case 11: // the speech ends
    case 18: // the child queue ends
    case 19: // the turn ends
        return true;
    case 7: // a scroll ends, unless num 0 moves the view at once
        return num != 0;
    default: // 8 loops for ever; the others end at once
        return false;
    }
}

// Changes nothing in the project. The result depends on errors added by this call, not on those
// already in the list.
bool checkProject(const ProjectDef& p, const std::string& file, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    auto fail = [&](int line, const std::string& m) { errors.push_back(tg::located(file, line, m)); };
    // For names that need a '.' and must fit 255 bytes; what goes into the message as the kind of
    // item.
    auto dotted = [&](int line, const std::string& name, const char* what) {
        if (name.find('.') == std::string::npos || name.size() > 255)
            fail(line, std::string(what) + " '" + name + "' needs a '.' in a name of at most 255 bytes");
    };
    auto checkPalettes = [&](const std::vector<PaletteDef>& list) {
        for (const PaletteDef& pd : list) {
            dotted(pd.line, pd.name, "palette");
            // White marks the transparent index, so it has to stand at 255 and nowhere else.
            if (pd.rgb[255] != 0xFFFFFF) fail(pd.line, "palette " + pd.name + ": index 255 must be pure white");
            for (int i = 0; i < 255; ++i)
                if (pd.rgb[size_t(i)] == 0xFFFFFF)
                    fail(pd.line, "palette " + pd.name + ": only index 255 may be pure white (index " +
                                      std::to_string(i) + ")");
        }
    };
    checkPalettes(p.loosePalettes);
    for (const PictureDef& pd : p.loosePictures) dotted(pd.line, pd.name, "picture");
    int previous = -1;
    for (const SceneDef& s : p.scenes) {
        // Starting from -1 lets 0 be the first number. Equal numbers fail too, so this also finds
        // duplicates.
        if (int(s.number) <= previous) fail(s.line, "scene numbers must ascend");
        previous = s.number;
        checkPalettes(s.palettes);
        // Made anew for each scene: two scenes may use the same picture name, one scene may not.
        std::set<std::string> names;
        for (const PictureDef& pd : s.pictures) {
            dotted(pd.line, pd.name, "picture");
            if (!names.insert(pd.name).second) fail(pd.line, "picture " + pd.name + " given twice");
        }
        if (!s.hasBackground) fail(s.line, "scene " + std::to_string(s.number) + " has no background");
        if (p.version >= 4) {
            if (!s.bgPicture.empty())
                fail(s.line, "from version 4 on the background's picture is the transparent 1 x 1 one");
            if (s.across <= 0 || s.down <= 0) fail(s.line, "scene " + std::to_string(s.number) + " has no tiles");
            if (s.tiles.size() != size_t(s.across) * size_t(s.down))
                fail(s.line, "tiles: " + std::to_string(s.tiles.size()) + " given, " +
                                 std::to_string(s.across * s.down) + " announced");
            // Null when there are no tiles or the first one's picture is missing. The size checks
            // are then skipped, as there is nothing to compare with.
            const PictureDef* first = s.tiles.empty() ? nullptr : findPicture(s, s.tiles[0]);
            for (const std::string& t : s.tiles) {
                const PictureDef* tp = findPicture(s, t);
                if (!tp) {
                    fail(s.line, "tile picture " + t + " is not in the scene");
                } else if (first && (tp->width != first->width || tp->height != first->height)) {
                    fail(tp->line, "tiles must all have the size of the first (" + std::to_string(first->width) +
                                       " x " + std::to_string(first->height) + ")");
                }
            }
            if (first) {
                // Four tiles across at 160 pixels make 640, so a width given for the background
                // must be 640.
                const int64_t fw = int64_t(first->width) * s.across, fh = int64_t(first->height) * s.down;
                if ((s.bgWidth >= 0 && s.bgWidth != fw) || (s.bgHeight >= 0 && s.bgHeight != fh))
                    fail(s.line, "the background's size must be the tiles' full size, " + std::to_string(fw) + " x " +
                                     std::to_string(fh));
            }
        } else {
            if (s.across || !s.tiles.empty()) fail(s.line, "tiles need project version 4 or more");
            // Asks for hasBackground first, because a scene without a background has already been
            // reported.
            if (s.hasBackground && !findPicture(s, s.bgPicture))
                fail(s.line, "before version 4 the background needs picture= of the scene");
        }
        int lastId = -1;
        for (const ObjectDef& o : s.objects) {
            if (int(o.id) <= lastId) fail(o.line, "object ids must ascend");
            lastId = o.id;
            if (!findPicture(s, o.picture)) fail(o.line, "object picture " + o.picture + " is not in the scene");
            if (o.depth >= 9999) fail(o.line, "depth 9999 and more is never drawn");
        }
        int lastQueue = -1;
        std::set<uint16_t> templateIds;
        // Gathered before the commands are checked, so that a command may name a queue defined
        // further down. Templates are found by id, which can differ from the queue's number.
        for (const QueueDef& q : s.queues) templateIds.insert(q.id);
        for (const QueueDef& q : s.queues) {
            if (int(q.number) <= lastQueue) fail(q.line, "queue numbers must ascend");
            lastQueue = q.number;
            for (size_t i = 0; i < q.commands.size(); ++i) {
                const CommandDef& c = q.commands[i];
                const std::string where = "queue " + std::to_string(q.number) + ", command " + std::to_string(i + 1) +
                                          " (code " + std::to_string(c.code) + ")";
                // Any wait other than 0 needs a code whose action comes to an end.
                if (c.wait && !waitEnds(c.code, c.num)) fail(q.line, where + " waits, but nothing ends it");
                if (c.code == 18 && !templateIds.count(uint16_t(c.num)))
                    fail(q.line, where + " names queue template " + std::to_string(c.num) + ", which the scene lacks");
            }
        }
        // Poses and frames must use pictures of the same scene stored as palette indices, so a 565
        // picture is refused.
        auto eightBit = [&](int line, const std::string& name, const std::string& what) {
            const PictureDef* pd = findPicture(s, name);
            if (!pd)
                fail(line, what + " picture " + name + " is not in the scene");
            else if (pd->packing == Packing::Rgb565)
                fail(line, what + " picture " + name + " must be 8-bit (rle or cmp)");
        };
        std::set<uint16_t> actorNumbers;
        for (const ActorDef& a : s.actorDefs) {
            const std::string who = "actor " + std::to_string(a.number);
            if (!actorNumbers.insert(a.number).second) fail(a.line, who + " given twice");
            // An actor may go without colours; a name that is given must be a palette of this
            // scene, and a loose one does not count.
            if (!a.colours.empty() && std::none_of(s.palettes.begin(), s.palettes.end(),
                                                   [&](const PaletteDef& pd) { return pd.name == a.colours; }))
                fail(a.line, who + ": colours " + a.colours + " is no palette of the scene");
            std::set<uint16_t> poseIds;
            for (const PoseDef& pd : a.poses) {
                if (pd.id & 0x4000) fail(pd.line, who + ": pose ids leave bit 0x4000 to the mirrored poses");
                if (!poseIds.insert(pd.id).second) fail(pd.line, who + ": pose " + std::to_string(pd.id) + " given twice");
                eightBit(pd.line, pd.picture, who + ": pose");
            }
            // Start and end may name the mirrored form of a pose by adding bit 0x4000. The bit is
            // removed first, so 0x4005 is found when pose 5 exists.
            auto hasPose = [&](uint16_t id) { return poseIds.count(uint16_t(id & ~0x4000)) != 0; };
            std::map<int, bool> movements; // number, mirrored
            for (const MovementDef& m : a.movements) {
                const std::string what = who + ", movement " + std::to_string(m.number);
                if (movements.count(m.number)) fail(m.line, what + " given twice");
                if (m.mirror >= 0) {
                    // The map holds only the movements already passed, so the source must come
                    // earlier, and a mirror of a mirror is refused.
                    auto src = movements.find(m.mirror);
                    if (src == movements.end() || src->second)
                        fail(m.line, what + ": mirror= must name an earlier movement that is no mirror");
                } else {
                    if (!hasPose(m.start)) fail(m.line, what + ": start pose " + std::to_string(m.start) + " missing");
                    if (!hasPose(m.end)) fail(m.line, what + ": end pose " + std::to_string(m.end) + " missing");
                    // Only movements with poses of their own are checked here, as the parser
                    // accepts no frames for a mirrored one.
                    for (const FrameDef& f : m.frames) eightBit(f.line, f.picture, what + ": frame");
                }
                // Entered last, so that a movement cannot name itself as its source.
                movements[m.number] = m.mirror >= 0;
            }
        }
        // Sound ids may be negative, so the start value lies below every 32-bit number.
        int64_t lastSound = INT64_MIN;
        std::set<std::string> soundFiles;
        for (const SoundDef& sd : s.sounds) {
            if (sd.id <= lastSound) fail(sd.line, "sound ids must ascend (the engine finds them by a binary search)");
            lastSound = sd.id;
            dotted(sd.line, sd.file, "sound");
            // Compared in lower case: A.wav and a.wav count as the same file.
            if (!soundFiles.insert(tg::lowerAscii(sd.file)).second) fail(sd.line, "sound file " + sd.file + " given twice");
            if (sd.kind && p.version <= 5) fail(sd.line, "a sound's kind needs project version 6 or more");
        }
        int lastRecord = -1;
        for (const BorrowedDef& r : s.borrowed) {
            // Strictly ascending, so a repeated record number is refused as well.
            if (int(r.number) <= lastRecord) fail(r.line, "borrowed record numbers must ascend");
            lastRecord = r.number;
            if (p.version < 7) fail(r.line, "borrowed records need project version 7 or more");
        }
    }
    return errors.size() == before;
}

} // namespace scenewrite
