/*
 * Moves a camera frame over a game scene, copies what it encloses, judges the shot, and later
 * shows the kept photos on a film of 24 cells. CFotoLook::view must run first: it sets the
 * viewport and the frame position that takePhoto and isGoodPhoto read. Photos and their verdicts
 * live in CFotoData, reached through the shared FotoData pointer, which may be null. Scene changes
 * are bracketed by prepareSwitch and switchCompleted, and nothing can be added in between.
 * CFotoResult builds thumbnails from the store at its start, and at its stop it takes the good
 * count and empties the store.
 */
#include "scenes/games/foto_look.h"

#include <algorithm>
#include <cmath>

#include "interfaces/playlets.h"
#include "playlets/actor.h"
#include "playlets/image_object.h"
#include "playlets/imaging.h"
#include "playlets/scene.h"
#include "scenes/games/debug_set.h"
#include "scenes/games/foto_panorama.h"
#include "scenes/games/text_layout.h"
#include "sys/cursor.h"
#include "sys/files.h"
#include "sys/shell.h"

using namespace playlets;

// Set by the CFoto constructor and nulled again by its destructor, so code here tests it before
// use.
CFotoData* FotoData = nullptr;
std::string CFotoResult::wallpaperPath;

namespace {

constexpr uint16_t kGoodKind = 236;
constexpr uint16_t kResultScene = 288;
constexpr uint16_t kCountColour = 0xF738; // the cream of the film's edge, in 5-6-5

OgSurface* surface() { return TargetSurface(); }

// Takes screen coordinates, unlike the object and picture draws below, which need the viewport's
// offset added.
void fill(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (OgSurface* s = surface()) ogFillRect(s, 0x000000, x1, y1, x2, y2);
}

// A static object at a screen position (objects draw at scene positions).
void drawAtScreen(ImageObject* o, int32_t x, int32_t y) {
    if (o && o->picture) o->Draw(x + ViewportRect.left, y + ViewportRect.top);
}

void drawBlockAt(const OgPicture* p, int32_t x, int32_t y) {
    OgPictureHeader d;
    if (!p || !ogGetDesc(p, &d)) return;
    DrawPictureAt(&d, x + ViewportRect.left, y + ViewportRect.top);
}

// A missing or unreadable picture counts as 0 by 0, so callers can do arithmetic on the result
// without a test.
CPoint blockSize(const OgPicture* p) {
    OgPictureHeader d;
    if (!p || !ogGetDesc(p, &d)) return CPoint{0, 0};
    return CPoint{d.width, d.height};
}

} // namespace

// ---- Viewfinder ----

CFotoLook::CFotoLook(int32_t mode) : mode_(mode) {
    if (GsysBase) {
        if (mode_ == kViewfinder) frame_ = GsysBase->findStaticObject(kFrameObject, 0, kTemplateScene);
        camera_ = GsysBase->findStaticObject(kCameraObject, 0, kTemplateScene);
    }
    // In counter mode the frame is never looked up, so only the camera picture is required there.
    if (!camera_ || (mode_ == kViewfinder && !frame_)) dbgError(kStreamFotoLook, "Can't find the camera's pictures");
    if (OgSurface* s = surface()) {
        ogFillRect(s, 0x000000, 0, 0, screenW_, screenH_);
        ogPresent(s);
    }
}

// Zero in counter mode or without a picture, which also makes the area framed by takePhoto empty.
int32_t CFotoLook::frameWidth() const { return frame_ && frame_->picture ? frame_->picture->width : 0; }
int32_t CFotoLook::frameHeight() const { return frame_ && frame_->picture ? frame_->picture->height : 0; }

// The alpha is a state of the surface, so it is put back after the draw or later drawing would
// inherit it.
void CFotoLook::drawObject(ImageObject* o, int32_t x, int32_t y, int32_t alpha) {
    OgSurface* s = surface();
    if (!o || !s) return;
    ogSetAlpha(s, 1, alpha);
    drawAtScreen(o, x, y);
    ogSetAlpha(s, 0, 0);
}

void CFotoLook::view(int32_t x, int32_t y) {
    if (mode_ == kViewfinder) {
        const int32_t w = frameWidth(), h = frameHeight();
        // The pointer is the frame's centre, where its cross is: a frame that ran ahead of the
        // pointer left the cross a hand's breadth from where the player pointed.
        int32_t fx = x - w / 2, fy = y - h / 2;
        // The inner max keeps the upper bound from falling below 0 when the frame is larger than
        // the screen; std::clamp requires ordered bounds.
        fx = std::clamp(fx, 0, std::max(0, screenW_ - w));
        fy = std::clamp(fy, 0, std::max(0, screenH_ - h));
        ImageObject* bg = CurrentScene ? CurrentScene->Background() : nullptr;
        const int32_t bw = bg && bg->picture ? bg->picture->width : screenW_;
        const int32_t room = screenW_ - w;
        // The frame's travel across the screen is stretched over the whole background. With a
        // background of 2048, a frame 224 wide and fx 400, room is 800 and left is 1024 * 400 /
        // 800 = 512; at fx 800 the view reaches the right edge at 1024. The product is taken in 64
        // bits so that it cannot overflow, and a frame as wide as the screen gives 0 instead of a
        // division by zero.
        const int32_t left = room > 0 ? int32_t(int64_t(bw - screenW_) * fx / room) : 0;
        // Vertically the view moves pixel for pixel with the frame. The right and bottom edges are
        // inclusive, hence the - 1. This must be set before the draws below, which add the
        // viewport's corner to their screen positions.
        ViewportRect = CRect{left, fy, left + screenW_ - 1, fy + screenH_ - 1};
        // Four black bars, left, right, above and below, hide everything outside the frame.
        fill(0, 0, fx, screenH_);
        fill(fx + w, 0, screenW_, screenH_);
        fill(fx, 0, fx + w, fy);
        fill(fx, fy + h, fx + w, screenH_);
        drawObject(frame_, fx, fy, 141);
        // Kept for takePhoto and isGoodPhoto, which work on the frame as last drawn, not on the
        // pointer.
        fx_ = fx;
        fy_ = fy;
    }
    drawObject(camera_, 850, 50, 200);
    counter_ = CPoint{940, 65};
    OgSurface* s = surface();
    if (!s || !GsysBase) return;
    // Shots left, held to two digits. With 5 photos stored it is 24 - 5 = 19, drawn with objects
    // 562 + 1 and 562 + 9; the digit pictures have consecutive ids starting at zero's.
    const int32_t left = std::clamp(CFotoData::kMaxPhotos - (FotoData ? FotoData->count() : 0), 0, 99);
    ImageObject* tens = GsysBase->findStaticObject(uint16_t(kFirstDigit + left / 10), 0, kTemplateScene);
    ImageObject* ones = GsysBase->findStaticObject(uint16_t(kFirstDigit + left % 10), 0, kTemplateScene);
    ogSetAlpha(s, 1, 200);
    drawAtScreen(tens, counter_.x, counter_.y);
    const int32_t tensWidth = tens && tens->picture ? tens->picture->width : 0;
    drawAtScreen(ones, counter_.x + tensWidth + 10, counter_.y);
    ogSetAlpha(s, 0, 0);
}

// The view is updated directly as well, so the frame is in place without waiting for a mouse
// message.
void CFotoLook::centre() {
    sys::setCursorPos(screenW_ / 2, screenH_ / 2);
    view(screenW_ / 2, screenH_ / 2);
}

// Copies pixels already on the surface, so the picture is whatever was drawn there by the time of
// the call.
OgPicture* CFotoLook::takePhoto() {
    return CGsysBase::grabScreen(surface(), fx_, fy_, fx_ + frameWidth(), fy_ + frameHeight());
}

bool CFotoLook::isGoodPhoto(Actor* animal) {
    // The kind is the one passed to the last prepareSwitch; animals of other kinds can be
    // photographed but never count as good.
    if (!animal || !FotoData || FotoData->kind() != kGoodKind) return false;
    const CPoint size = animal->GetFrameSize();
    const CRect& v = ViewportRect;
    // The box of the frame shown, in screen coordinates. The view's top comes off as its left
    // does, or a shot framed anywhere but the screen's top would be judged against the wrong rows.
    // The frame lies around the actor's point by its hot spot (its centre for a centred one).
    const FramePicture* shown = animal->movement ? animal->movement->CurrentFrame() : animal->still;
    // The hot spot is in unscaled picture pixels, so it is scaled like the actor. Without a
    // current frame, half the size stands in for it.
    const int32_t hx = shown ? int32_t(std::lrint(float(shown->hotX) * animal->scale)) : size.x / 2;
    const int32_t hy = shown ? int32_t(std::lrint(float(shown->hotY) * animal->scale)) : size.y / 2;
    const int32_t left = animal->x - hx - v.left, right = left + size.x;
    const int32_t top = animal->y - hy - v.top, bottom = top + size.y;
    const int32_t w = frameWidth(), h = frameHeight();
    auto inFrame = [&](int32_t px, int32_t py) { return px >= fx_ && px < fx_ + w && py >= fy_ && py < fy_ + h; };
    // Two opposite corners are enough for an upright box. Right and bottom lie one past the box's
    // last pixel and must still be inside, so an animal touching those frame edges fails: with a
    // frame from 0 to 200, a box from 100 with width 100 gives right = 200 and is refused.
    if (!inFrame(left, top) || !inFrame(right, bottom)) return false;
    if (!GsysBase) return true;
    // The middles of the box's four sides are probed for something covering the animal. They are
    // in screen coordinates, so the viewport's corner is added back for the lookup.
    const CPoint points[4] = {{(left + right) / 2, top}, {left, (top + bottom) / 2}, {(left + right) / 2, bottom},
                              {right, (top + bottom) / 2}};
    for (const CPoint& p : points) {
        const uint16_t id = GsysBase->objectAtPoint(p.x + v.left, p.y + v.top);
        if (id == 0 || id == animal->id) continue;
        ImageObject* o = GsysBase->findStaticObject(id, 0);
        // A static object of smaller depth than the animal spoils the shot; equal or greater depth
        // does not. An id that belongs to no static object spoils it too.
        if (!o || o->depth < animal->depth) return false;
    }
    return true;
}

// ---- Photo store ----

CFotoData::CFotoData() = default;

CFotoData::~CFotoData() { clear(); }

// A new store starts out switching, so the first call expected is switchCompleted, not this one. A
// call out of turn is reported but still takes effect.
void CFotoData::prepareSwitch(uint16_t kind) {
    if (switching_) dbgError(kStreamFotoData, "Switching already started");
    kind_ = kind;
    switching_ = 1;
}

void CFotoData::switchCompleted() {
    if (!switching_) dbgError(kStreamFotoData, "Switching not in process");
    switching_ = 0;
}

// Photos are appended, so the used slots are always 0 to count_ - 1. Each refusal frees the photo,
// because the caller has already given it up.
bool CFotoData::add(OgPicture* photo, bool good) {
    if (switching_) {
        dbgError(kStreamFotoData, "Can't add foto on switching");
        ogFree(photo);
        return false;
    }
    if (count_ >= kMaxPhotos) {
        dbgError(kStreamFotoData, "Out of fotos limit");
        ogFree(photo);
        return false;
    }
    photos_[size_t(count_)] = photo;
    good_[size_t(count_)] = good ? 1 : 0;
    ++count_;
    return true;
}

// The check is against the capacity, not the count: an unused slot within range gives null without
// an error. The store keeps ownership, and the pointer is good only until clear.
OgPicture* CFotoData::get(int32_t index) const {
    if (index < 0 || index >= kMaxPhotos) {
        dbgError(kStreamFotoData, "Out of fotos array");
        return nullptr;
    }
    return photos_[size_t(index)];
}

int32_t CFotoData::goodCount() const {
    int32_t n = 0;
    for (int32_t i = 0; i < count_; ++i) n += good_[size_t(i)] ? 1 : 0;
    return n;
}

// Pointers are nulled as they are freed, so clearing again, as the destructor does after a scene's
// clear, frees nothing twice.
void CFotoData::clear() {
    for (auto& p : photos_) {
        if (p) ogFree(p);
        p = nullptr;
    }
    good_.fill(0);
    count_ = 0;
}

// ---- Result ----

CFotoResult::CFotoResult() : CGameScene(kResultScene) {}

CFotoResult::~CFotoResult() { freeThumbnails(); }

// Creates the folder if needed; an empty string means there is nowhere to write, and
// exportWallpaper then gives up.
std::string CFotoResult::defaultWallpaperPath() {
    const std::string folder = sys::userDataFolder();
    if (folder.empty() || (!sys::folderExists(folder) && !sys::createFolder(folder))) return std::string();
    return folder + "/zel_wallpaper.bmp";
}

// Six columns and four rows. Cell 8 is column 2, row 1: x = 95 + 2 * 138 = 371, y = 35 + 180 =
// 215. The last cell ends at 917, 670, clear of the text line at 713.
CRect CFotoResult::cell(int i) {
    const int32_t x = 95 + (i % 6) * 138, y = 35 + (i / 6) * 180;
    return CRect{x, y, x + 132, y + 95};
}

void CFotoResult::freeThumbnails() {
    for (auto& t : thumbs_) {
        if (t) ogFree(t);
        t = nullptr;
    }
}

// Uses the screen as a workspace: each photo is drawn scaled into its cell and grabbed back as a
// separate picture, which must be freed on its own. Cells without a photo are blacked and keep a
// null thumbnail.
void CFotoResult::prepareThumbnails() {
    freeThumbnails();
    OgSurface* s = surface();
    for (int i = 0; i < kCells; ++i) {
        const CRect c = cell(i);
        OgPicture* photo = FotoData && i < FotoData->count() ? FotoData->get(i) : nullptr;
        OgPictureHeader d;
        if (photo && s && ogGetDesc(photo, &d)) {
            DrawPictureScaled(&d, c.left + ViewportRect.left, c.top + ViewportRect.top, kThumbScale);
            thumbs_[size_t(i)] = CGsysBase::grabScreen(s, c.left, c.top, c.right, c.bottom);
        } else {
            fill(c.left, c.top, c.right, c.bottom);
        }
    }
}

void CFotoResult::HandleMessage(GameMessage* message) {
    if (!message) return;
    switch (message->code) {
    case SCENE_START:
        if (FotoData) FotoData->switchCompleted();
        prepareThumbnails();
        enlarged_ = false;
        selected_ = 0;
        // The panorama hid the cursor for the crosshair; the photos are chosen with the pointer.
        if (GsysBase) GsysBase->showCursor();
        sys::setCursor(sys::arrowCursor());
        exportAllowed_ = 1;
        break;
    case LOOP:
        redraw_ = !enlarged_;
        draw();
        break;
    case MSG_LEFT_BUTTON: leftButton(pointerX_, pointerY_); break;
    case MSG_ESC: enlarged_ = false; break;
    case MSG_SCENE_STOP:
        freeThumbnails();
        // The count has to be read before clear, which resets it to zero.
        result_ = FotoData ? FotoData->goodCount() : 0;
        if (FotoData) {
            FotoData->clear();
            // Leaves the store in the switching state, which the next scene's switchCompleted
            // expects.
            FotoData->prepareSwitch(0);
        }
        break;
    default: break;
    }
}

void CFotoResult::leftButton(int32_t x, int32_t y) {
    const bool onExport = x >= 300 && x <= 725 && y >= 713 && y <= 733;
    // One export per enlargement: the permission returns when a photo is next enlarged. After it
    // is spent, a click on the button falls through and closes the photo like any other click.
    if (exportAllowed_ && enlarged_ && onExport) {
        exportWallpaper();
        exportAllowed_ = 0;
        return;
    }
    if (enlarged_) {
        enlarged_ = false;
    } else {
        for (int i = 0; i < kCells; ++i) {
            const CRect c = cell(i);
            // An empty cell cannot be chosen. Cells are 132 wide at steps of 138 and so never
            // overlap, which means at most one matches and the loop needs no break.
            if (thumbs_[size_t(i)] && c.left < x && x < c.right && c.top < y && y < c.bottom) {
                selected_ = i;
                enlarged_ = true;
                exportAllowed_ = 1;
            }
        }
    }
    redraw_ = !enlarged_;
    // Tested whatever the click did above. The area lies to the right of the last cell, so leaving
    // never enlarges a photo by accident.
    if (x >= 945 && x < 993 && y >= 699 && y < 747) finish(1);
}

void CFotoResult::draw() {
    OgSurface* s = surface();
    if (!s) return;
    for (int i = 0; i < kCells; ++i) {
        const CRect c = cell(i);
        const bool over = c.left < pointerX_ && pointerX_ < c.right && c.top < pointerY_ && pointerY_ < c.bottom;
        const bool good = FotoData && FotoData->good(i);
        OgPicture* t = thumbs_[size_t(i)];
        // Good photos are drawn plainly under the pointer and at alpha 180 otherwise; the rest are
        // drawn fainter over a blackened cell, at 120 or 80, so the good ones stand out.
        if (good && t) {
            if (!over) ogSetAlpha(s, 1, 180);
            drawBlockAt(t, c.left, c.top);
            ogSetAlpha(s, 0, 0);
            continue;
        }
        ogSetAlpha(s, 1, 180);
        ogFillRect(s, 0x000000, c.left, c.top, c.right, c.bottom);
        if (t) {
            ogSetAlpha(s, 1, over ? 120 : 80);
            drawBlockAt(t, c.left, c.top);
        }
        ogSetAlpha(s, 0, 0);
    }
    if (enlarged_) drawEnlarged();
    else drawCounts();
}

// Under the film: how many photos were taken and how many of them are good, the number the
// safari hands back.
void CFotoResult::drawCounts() {
    CTextStyle* style = GsysBase ? GsysBase->textStyle(kFontCompact) : nullptr;
    const char* text = GsysBase ? GsysBase->getText("foto_result_count") : nullptr;
    if (!style || !text) return;
    std::string line = text;
    // Replaces only the first occurrence of the key and leaves the text alone if it is absent, so
    // a translation may drop either number.
    auto put = [&line](const std::string& key, int32_t value) {
        if (const size_t at = line.find(key); at != std::string::npos) line.replace(at, key.size(), std::to_string(value));
    };
    put("<photos>", FotoData ? FotoData->count() : 0);
    put("<good>", FotoData ? FotoData->goodCount() : 0);
    // Set on every draw because the export button uses the same style object and gives it its own
    // colours.
    style->style.colour = kCountColour;
    drawCentred(*style, 95, 713, 923, 733, line);
}

void CFotoResult::drawEnlarged() {
    OgSurface* s = surface();
    OgPicture* photo = FotoData ? FotoData->get(selected_) : nullptr;
    if (!s || !photo) return;
    const CPoint size = blockSize(photo);
    const int32_t w = size.x, h = size.y;
    // Centres the photo on the 1024 by 768 screen: one of 400 by 300 lands at 312, 234.
    // exportWallpaper repeats this centring and must change with it.
    const int32_t px = 512 - w / 2, py = 384 - h / 2;
    const uint32_t line = 0xA36314;
    ogLine(s, line, 0xFFFFFFFFu, 300, 713, 725, 713);
    ogLine(s, line, 0xFFFFFFFFu, 300, 733, 725, 733);
    ogLine(s, line, 0xFFFFFFFFu, 300, 713, 300, 733);
    ogLine(s, line, 0xFFFFFFFFu, 725, 713, 725, 733);
    if (GsysBase) {
        // The frame pieces lie outside the photo, in a border 15 pixels wide that the export
        // includes.
        drawAtScreen(GsysBase->findStaticObject(kFrameLeft, 0), px - 15, py);
        drawAtScreen(GsysBase->findStaticObject(kFrameRight, 0), px + w, py);
        drawAtScreen(GsysBase->findStaticObject(kFrameTop, 0), px - 15, py - 15);
        drawAtScreen(GsysBase->findStaticObject(kFrameBottom, 0), px - 15, py + h);
        ImageObject* icon = GsysBase->findStaticObject(kExportIcon, 0);
        const int32_t ih = icon && icon->picture ? icon->picture->height : 0;
        drawAtScreen(icon, px, 723 - ih / 2);
        if (CTextStyle* style = GsysBase->textStyle(kFontCompact)) {
            const bool over = pointerX_ >= 300 && pointerX_ <= 725 && pointerY_ >= 713 && pointerY_ <= 733;
            // Colours in 5-6-5: grey once the export is spent, blue under the pointer, white
            // otherwise. The rectangle tested is the one leftButton uses.
            style->style.colour = !exportAllowed_ ? 0x94B2 : over ? 31 : 0xFFFF;
            const char* text = GsysBase->getText("export_button");
            drawCentred(*style, 300, 713, 725, 733, text ? text : "");
        }
    }
    drawBlockAt(photo, px, py);
}

void CFotoResult::exportWallpaper() {
    OgPicture* photo = FotoData ? FotoData->get(selected_) : nullptr;
    if (!photo) return;
    const CPoint size = blockSize(photo);
    const std::string path = wallpaperPath.empty() ? defaultWallpaperPath() : wallpaperPath;
    if (path.empty()) return;
    // Grabs the enlarged photo from the screen together with its border, so it relies on
    // drawEnlarged having drawn it. A 400 by 300 photo gives 297, 219 to 727, 549, which is 430 by
    // 330.
    OgPicture* grab = CGsysBase::grabScreen(surface(), 512 - size.x / 2 - 15, 384 - size.y / 2 - 15,
                                            512 + size.x / 2 + 15, 384 + size.y / 2 + 15);
    if (!grab) return;
    // The desktop is changed only if the file was written; the grab is freed either way.
    if (CGsysBase::writeBmp32(path.c_str(), grab)) CGsysBase::setWallpaper(path.c_str());
    ogFree(grab);
}
