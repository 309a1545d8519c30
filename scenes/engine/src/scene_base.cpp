// The static part of a scene: the tile background, the static objects in depth order, scrolling
// and drawing in depth bands.
#include <algorithm>

#include "classlib/archive.h"
#include "playlets/engine.h"
#include "playlets/imaging.h"
#include "playlets/picture_packing.h"
#include "playlets/scene.h"

namespace playlets {

namespace {

// C++ division rounds towards zero, which would make the cells on both sides of 0 share a number.
// Here -7 / 3 gives -3 instead of -2.
int64_t floorDiv(int64_t a, int64_t b) { // b > 0
    int64_t q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}
// The result lies in 0 to b - 1 for negative a as well: -7 with b = 3 gives 2.
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

// The least bytes an image object's record can take (version 2 form, empty strings).
constexpr uint64_t kMinImageObjectBytes = SceneObject::kMinArchiveBytes + (1 + 4 + 4 + 2 + 8 + 1) + 2;
// Together with the grid size this lets ReadBase refuse a count that the archive cannot hold: 100
// x 50 tiles need at least 60000 bytes.
constexpr uint64_t kMinTileBytes = 1 + 4 + 4 + 2 + 1;

// Moves the view, its edges kept within 32 bits however large the scene claims to be.
void offsetViewport(int64_t dx, int64_t dy) {
    auto moved = [](int32_t edge, int64_t d) {
        return int32_t(std::clamp<int64_t>(int64_t(edge) + d, INT32_MIN, INT32_MAX));
    };
    CRect& v = ViewportRect;
    v = CRect{moved(v.left, dx), moved(v.top, dy), moved(v.right, dx), moved(v.bottom, dy)};
}

} // namespace

SceneBase::~SceneBase() = default;

// The background's repeat flags decide whether the whole scene wraps; without a background it does
// not.
bool SceneBase::WrapsX() const { return Background() && (Background()->flags & SceneObject::kRepeatX); }
bool SceneBase::WrapsY() const { return Background() && (Background()->flags & SceneObject::kRepeatY); }

// Tiles are stored column by column: with tilesDown = 3, tile (2, 1) is at 2 * 3 + 1 = 7. ReadBase
// and CutBackground fill the grid in this order. Outside the grid the result is null.
TilePicture* SceneBase::Tile(int32_t i, int32_t j) const {
    if (i < 0 || j < 0 || i >= tilesAcross || j >= tilesDown) return nullptr;
    const size_t at = size_t(i) * size_t(tilesDown) + size_t(j);
    return at < tiles.size() ? tiles[at].get() : nullptr;
}

// Returns the lowest free instance from 1 up, or 0 when all 65535 are taken.
uint16_t SceneBase::UniqueInstance(uint16_t objectId) const {
    for (uint32_t k = 1; k <= 0xFFFF; ++k) {
        bool taken = false;
        for (const auto& o : statics)
            if (o->id == objectId && o->instance == k) taken = true;
        if (!taken) return uint16_t(k);
    }
    return 0;
}

// The first entry of statics is the background and keeps its place whatever its depth. The rest
// run from the greatest depth to the least, which is the order of painting.
void SceneBase::InsertByDepth(std::unique_ptr<ImageObject> object) {
    if (!object) return;
    if (object->instance != 0) {
        for (const auto& o : statics) {
            if (o->id == object->id && o->instance == object->instance) {
                object->instance = UniqueInstance(object->id);
                break;
            }
        }
    }
    if (statics.empty()) {
        statics.push_back(std::move(object));
        return;
    }
    // A new object goes before those of equal depth and so is painted under them: 30 put into 50,
    // 30, 10 lands ahead of the old 30. The search starts at the second entry, which is why an
    // empty list is handled above.
    auto at = std::find_if(statics.begin() + 1, statics.end(), [&](const auto& o) { return o->depth <= object->depth; });
    statics.insert(at, std::move(object));
}

// Destroys the object, so the caller's pointer is dead afterwards. A pointer that is not in the
// list changes nothing.
void SceneBase::DeleteObject(ImageObject* object) {
    auto it = std::find_if(statics.begin(), statics.end(), [&](const auto& o) { return o.get() == object; });
    if (it != statics.end()) statics.erase(it);
}

// Starts at 1, so the background is never returned.
ImageObject* SceneBase::FindStaticObject(uint16_t objectId, uint16_t objectInstance) const {
    for (size_t i = 1; i < statics.size(); ++i)
        if (statics[i]->id == objectId && statics[i]->instance == objectInstance) return statics[i].get();
    return nullptr;
}

// Gives the id of the nearest static object at the point, or 0 when none is hit; the background
// does not count. The global PaletteTable is switched to the scene's colours for the tests and put
// back before returning.
uint16_t SceneBase::HitTest(int32_t px, int32_t py) {
    uint8_t* saved = PaletteTable;
    if (uint8_t* t = staticPalette ? staticPalette->ColourTable() : nullptr) PaletteTable = t;
    uint16_t result = 0;
    int64_t best = INT64_MAX;
    for (size_t i = 1; i < statics.size(); ++i) {
        ImageObject* o = statics[i].get();
        // With equal depths the later entry wins, as it is painted later and lies on top.
        if (o->depth <= best && o->HitTest(px, py)) {
            best = o->depth;
            result = o->id;
        }
    }
    PaletteTable = saved;
    return result;
}

// scrollX and scrollY hold the distance still to go, and each call moves the view by at most one
// ScrollStep on each axis.
void SceneBase::StepScroll() {
    // Checked before moving, so the queue goes on in the call after the one that ended the scroll.
    // The number is cleared first, which lets the hook set a new waiting queue without losing it.
    if (waitingQueue && scrollX == 0 && scrollY == 0) {
        const uint16_t q = waitingQueue;
        waitingQueue = 0;
        if (ContinueWaitingQueue) ContinueWaitingQueue(q);
    }
    const int64_t s = ScrollStep;
    // A step of zero or less could never use up the distance, so the scroll is dropped, and a
    // waiting queue is not held up for good.
    if (s <= 0) {
        scrollX = scrollY = 0;
        return;
    }
    int64_t mx = 0, my = 0;
    if (scrollX > 0) {
        // With 25 to go and a step of 10, the view moves 10 and 10, and the last 5 are dropped.
        if (scrollX < s)
            scrollX = 0;
        else {
            mx = s;
            scrollX -= int32_t(s);
        }
    } else if (scrollX < 0) {
        // At the left edge of a scene that does not wrap there is nowhere to go, so the remaining
        // distance is cancelled at once and not counted down.
        if (ViewportRect.left == 0 && !WrapsX())
            scrollX = 0;
        else if (-int64_t(scrollX) < s)
            scrollX = 0;
        else {
            mx = -s;
            scrollX += int32_t(s);
        }
    }
    // Vertically as horizontally: a remainder below one step is dropped, so a scroll that is no
    // multiple of the step still ends (and lets its waiting queue go on).
    if (scrollY > 0) {
        if (scrollY < s)
            scrollY = 0;
        else {
            my = s;
            scrollY -= int32_t(s);
        }
    } else if (scrollY < 0) {
        // The top edge has no early stop: ClampViewport takes the move back while scrollY runs
        // down step by step.
        if (-int64_t(scrollY) < s)
            scrollY = 0;
        else {
            my = -s;
            scrollY += int32_t(s);
        }
    }
    offsetViewport(mx, my);
    ClampViewport();
}

// Moves the view back over the background on each axis that does not wrap, and keeps its size.
// Without a background there are no limits.
void SceneBase::ClampViewport() {
    ImageObject* bg = Background();
    if (!bg) return;
    const int64_t w = bg->picture->width, h = bg->picture->height;
    CRect& v = ViewportRect;
    if (!WrapsX()) {
        if (v.left < 0)
            offsetViewport(-int64_t(v.left), 0);
        else if (v.left > 0 && v.right > w - 1)
            offsetViewport(w - 1 - v.right, 0);
    }
    if (!WrapsY()) {
        if (v.top < 0)
            offsetViewport(0, -int64_t(v.top));
        else if (v.top > 0 && v.bottom > h - 1)
            offsetViewport(0, h - 1 - v.bottom);
    }
}

// Puts the greatest depth first and leaves the background at index 0. DrawRange runs it each time,
// so a depth changed since the last call takes effect.
void SceneBase::sortStatics() {
    if (statics.size() <= 2) return;
    // Neighbour swaps until a pass swaps nothing: equal depths keep their order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 1; i + 1 < statics.size(); ++i) {
            if (statics[i]->depth < statics[i + 1]->depth) {
                std::swap(statics[i], statics[i + 1]);
                swapped = true;
            }
        }
    }
}

// Covers the view with tiles, column by column, starting at the tile under its top left corner.
// The first tile gives the regular tile size used to find that start.
void SceneBase::drawTiles() {
    ImageObject* bg = Background();
    TilePicture* first = Tile(0, 0);
    if (!bg || !first) return;
    const int64_t c = first->width, d = first->height, w = bg->picture->width, h = bg->picture->height;
    if (c <= 0 || d <= 0 || w <= 0 || h <= 0) return;
    const CRect& v = ViewportRect;
    // floorMod keeps the start inside the background for a negative view too. With w = 800, tiles
    // 100 wide and left = -30: fx = 770, column 7, ox = 70, so the first tile is drawn at x =
    // -100.
    const int64_t fx = floorMod(v.left, w), fy = floorMod(v.top, h);
    const int64_t i0 = fx / c, ox = fx % c, j0 = fy / d, oy = fy % d;
    int64_t i = i0;
    // Up to and including the view's last column and row.
    for (int64_t x = int64_t(v.left) - ox; x <= v.right;) {
        // Beyond the last column a wrapping scene goes on with column 0; otherwise the rest of the
        // view gets no tiles.
        if (i >= tilesAcross) {
            if (!WrapsX()) break;
            i = 0;
        }
        int64_t j = j0;
        for (int64_t y = int64_t(v.top) - oy; y <= v.bottom;) {
            if (j >= tilesDown) {
                if (!WrapsY()) break;
                j = 0;
            }
            TilePicture* t = Tile(int32_t(i), int32_t(j));
            if (t) t->Draw(int(x), int(y), 0, 0);
            // A missing tile still moves y on by the regular height, which keeps its place in the
            // grid and makes sure the loop ends.
            y += t && t->height > 0 ? t->height : d;
            ++j;
        }
        TilePicture* top = Tile(int32_t(i), 0);
        // The top tile sets the width of the whole column, so the tiles of one column should be
        // equally wide.
        x += top && top->width > 0 ? top->width : c;
        ++i;
    }
}

// Draws the statics with low <= depth < high, in list order. -1 opens an end: as high it means
// 9999, as low it means one below the background's depth. Objects may get a new x or y here, and
// that stays after the call.
void SceneBase::DrawRange(int32_t low, int32_t high, bool withTiles) {
    sortStatics();
    ImageObject* bg = Background();
    const int64_t lo = low == -1 ? (bg ? int64_t(bg->depth) - 1 : -1) : low;
    const int64_t hi = high == -1 ? 9999 : high;
    if (withTiles) drawTiles();
    const CRect& v = ViewportRect;
    const int64_t bw = bg ? bg->picture->width : 0;
    for (size_t k = 0; k < statics.size(); ++k) {
        ImageObject* o = statics[k].get();
        if (o->depth < lo || o->depth >= hi) continue;
        const int64_t w = o->picture->width, h = o->picture->height;
        // Shifts the object by whole widths until it touches the view. With w = 100 and v.right =
        // 639, x = 650 becomes 550; with v.left = 0, x = -250 becomes -50.
        if ((o->flags & SceneObject::kKeepInViewX) && w > 0) {
            int64_t x = o->x;
            if (x > v.right) x -= (x - v.right + w - 1) / w * w;
            if (x + w - 1 < v.left) x += (v.left - (x + w - 1) + w - 1) / w * w;
            o->x = int32_t(x);
        }
        if ((o->flags & SceneObject::kKeepInViewY) && h > 0) {
            int64_t y = o->y;
            if (y > v.bottom) y -= (y - v.bottom + h - 1) / h * h;
            if (y + h - 1 < v.top) y += (v.top - (y + h - 1) + h - 1) / h * h;
            o->y = int32_t(y);
        }
        if (WrapsX() && bw > 0) {
            // Into the copy of the background strip that is in view (modulo taken non-negative).
            const int64_t g = floorMod(o->x, bw), f = floorMod(v.left, bw), base = floorDiv(v.left, bw);
            // Picks the strip the view starts in, or the next one if the object ends left of the
            // view. With bw = 800 and v.left = 1700 (f = 100, base = 2), an object at g = 50 lands
            // at 1650 when 60 wide, but at 2450 when 40 wide.
            o->x = int32_t(g + bw * (base + (g + w < f ? 1 : 0)));
        }
        SetQIBPalette(staticPalette);
        o->Draw();
        // The background's repeat flags make the scene wrap, which drawTiles takes care of, so it
        // gets no extra copies.
        if (k == 0) continue;
        // At most one copy on each side, and only where the view reaches beyond the object.
        if ((o->flags & SceneObject::kRepeatX) && w > 0) {
            if (o->x > v.left) o->Draw(int(int64_t(o->x) - w), o->y);
            if (int64_t(o->x) + w <= v.right) o->Draw(int(int64_t(o->x) + w), o->y);
        }
        if ((o->flags & SceneObject::kRepeatY) && h > 0) {
            if (o->y > v.top) o->Draw(o->x, int(int64_t(o->y) - h));
            if (int64_t(o->y) + h <= v.bottom) o->Draw(o->x, int(int64_t(o->y) + h));
        }
    }
}

// Expects empty statics and reads the name, the image objects and the tile grid in that order.
// False means the scene is unusable, though it may already hold some objects.
bool SceneBase::ReadBase(CArchive& ar) {
    name = ar.ReadString();
    const uint16_t n = ar.ReadU16();
    if (!ar.Holds(n, kMinImageObjectBytes)) return false;
    for (uint16_t i = 0; i < n; ++i) {
        // The first record is the background. It keeps the first place because InsertByDepth finds
        // the list empty at that moment.
        auto o = std::make_unique<ImageObject>(ar, i == 0);
        if (o->Failed()) return false;
        InsertByDepth(std::move(o));
    }
    if (ProjectVersion >= 4) {
        const int32_t across = ar.ReadI32();
        // Version 4 stores only the number of columns and has a single row.
        const int32_t down = ProjectVersion >= 5 ? ar.ReadI32() : 1;
        if (ar.Failed() || across < 0 || down < 0) return false;
        // Multiplied in 64 bits, so large counts cannot wrap round to a small product and pass the
        // check.
        if (!ar.Holds(uint64_t(across) * uint64_t(down), kMinTileBytes)) return false;
        std::vector<std::unique_ptr<TilePicture>> grid;
        for (int64_t k = 0; k < int64_t(across) * down; ++k) {
            grid.push_back(std::make_unique<TilePicture>(ar, false));
            if (ar.Failed()) return false;
        }
        SetTiles(across, down, std::move(grid));
    } else if (n >= 1) {
        // The old form: the background picture itself is the one tile.
        ImageObject* bg = Background();
        std::vector<std::unique_ptr<TilePicture>> grid;
        // The tile takes the picture's name, so this must happen before Reset replaces that name
        // below.
        grid.push_back(std::make_unique<TilePicture>(bg->picture->Name().c_str(), false));
        SetTiles(1, 1, std::move(grid));
        // The size is saved across Reset because scrolling limits and tiling take the scene's
        // extent from the background picture.
        const int32_t w = bg->picture->width, h = bg->picture->height;
        bg->picture->Reset("aaaa.dib", 0, 0);
        bg->picture->width = w;
        bg->picture->height = h;
    }
    return !ar.Failed();
}

// Writes the layout that ReadBase expects from version 5 on, with both grid sizes. The background
// goes out first, as the reader takes the first record for it.
void SceneBase::WriteBase(CArchive& ar) const {
    ar.WriteString(name);
    ar.WriteU16(uint16_t(statics.size()));
    for (const auto& o : statics) o->Write(ar);
    ar.WriteI32(tilesAcross);
    ar.WriteI32(tilesDown);
    for (const auto& t : tiles) t->Save(ar);
}

// Keeps the rule that tiles holds exactly across * down entries. A grid that breaks it is thrown
// away and the scene is left without tiles.
void SceneBase::SetTiles(int32_t across, int32_t down, std::vector<std::unique_ptr<TilePicture>> grid) {
    if (across < 0 || down < 0 || grid.size() != size_t(across) * size_t(down)) {
        across = down = 0;
        grid.clear();
    }
    tilesAcross = across;
    tilesDown = down;
    tiles = std::move(grid);
}

// The sizes are passed on before they are cleared, and other ends with a consistent empty grid.
void SceneBase::TakeTiles(SceneBase& other) {
    SetTiles(other.tilesAcross, other.tilesDown, std::move(other.tiles));
    other.tilesAcross = other.tilesDown = 0;
    other.tiles.clear();
}

// Cuts a large picture into tile files and makes them this scene's background. The grid is
// replaced only after every cut has worked, so on failure the scene stays as it was, while tile
// files already written remain.
bool SceneBase::CutBackground(const char* pictureName, int32_t tileWidth, int32_t tileHeight) {
    if (!pictureName || tileWidth <= 0 || tileHeight <= 0) return false;
    Picture big(pictureName, false);
    const OgPictureHeader* d = big.Descriptor();
    if (!d) return false;
    const int32_t w = d->width, h = d->height;
    // A picture less than two tiles wide stays in one piece: 1000 with tiles of 640 gives one
    // column of 1000. A width of 1500 gives three, and CutPicture clips the last to 220.
    const int32_t across = w < 2 * tileWidth ? 1 : int32_t((int64_t(w) + tileWidth - 1) / tileWidth);
    const int32_t down = h < 2 * tileHeight ? 1 : int32_t((int64_t(h) + tileHeight - 1) / tileHeight);
    const int32_t tw = across == 1 ? w : tileWidth, th = down == 1 ? h : tileHeight;
    const CString base = big.Name().ReverseFind('.') < 0 ? big.Name() : big.Name().Left(size_t(big.Name().ReverseFind('.')));
    // CutPicture does not convert between 8 and 16 bits, so the tiles keep the depth of the
    // source; RLE sources give plain 8-bit tiles.
    const uint32_t type = d->type == OG_TYPE_565 ? OG_TYPE_565 : OG_TYPE_CMP;
    std::vector<std::unique_ptr<TilePicture>> grid;
    for (int32_t i = 0; i < across; ++i) {
        for (int32_t j = 0; j < down; ++j) {
            // Column first, then row, each with at least two digits: column 2, row 1 adds ".0201"
            // to the base name.
            const CString tileName = base + CString::Format(".%02d%02d", i, j);
            if (CutPicture(d, i * tw, j * th, tw, th, tileName.c_str(), false, type).empty()) return false;
            grid.push_back(std::make_unique<TilePicture>(tileName.c_str(), false));
        }
    }
    SetTiles(across, down, std::move(grid));
    if (statics.empty()) statics.push_back(std::make_unique<ImageObject>());
    Picture& bgPicture = *statics.front()->picture;
    // The tiles now hold the pixels. The background picture gets the same name as in ReadBase's
    // old form and keeps only the full size, which scrolling and wrapping need.
    bgPicture.SetName("aaaa.dib");
    bgPicture.x = bgPicture.y = 0;
    bgPicture.width = w;
    bgPicture.height = h;
    return true;
}

// Starts at 1 and skips target, so neither the background nor the object itself is passed to
// Punch.
void SceneBase::PunchStatics(ImageObject* target) {
    if (!target) return;
    for (size_t i = 1; i < statics.size(); ++i)
        if (statics[i].get() != target) target->Punch(*statics[i]);
}

} // namespace playlets
