/*
 * Joins the engine's global state to the game: it loads the project, takes fonts, surface and
 * sounds from the host, and lets scenes start, tick and draw through one object. The constructor
 * publishes the object as GsysBase and hooks its pulse into the engine; linkGame has to come
 * before makeGlobalSounds, which needs the server it keeps. startScene sets CurrentScene, on which
 * pulse, drawScene and the lookups with number 0 then work. ClientEventHandler plays the sound of
 * an event and hands the event to the engine or the frame timers. Apart from all this, grabScreen
 * and writeBmp32 turn a part of the screen into a picture file.
 */
#include "scenes/games/gsys_base.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "interfaces/playlets.h"
#include "interfaces/sonik.h"
#include "playlets/actor.h"
#include "playlets/engine.h"
#include "playlets/event_hook.h"
#include "playlets/game_project.h"
#include "playlets/image_object.h"
#include "playlets/scene.h"
#include "playlets/task_queue.h"
#include "scenes/games/debug_set.h"
#include "sys/cursor.h"
#include "sys/files.h"

using namespace playlets;

CGsysBase* GsysBase = nullptr;

namespace {

// In the order of FontIndex: linkGame stores the style of file i in styles_[i], and textStyle
// looks it up by that index.
const char* const kFontFiles[4] = {"comic.eft", "compact.eft", "thin.eft", "small.eft"};

struct EventSound {
    int32_t code;
    const char* file;
};
// Row i belongs to sounds_[i], so code 590 in row 4 plays sounds_[4]. The loops run to
// sounds_.size(), so table and array have to grow together.
const EventSound kEventSounds[9] = {
    {557, "In_step2.wav"}, {558, "In_step1.wav"}, {559, "In_jump1.wav"}, {560, "In_jump2.wav"}, {590, "In_leos3.wav"},
    {591, "In_leos1.wav"}, {592, "In_leos5.wav"}, {593, "In_leos4.wav"}, {594, "In_leos2.wav"},
};

// The function the engine holds in PutAllOnScreen. It goes through the global pointer because a
// plain function has no object of its own.
void putAllOnScreen() {
    if (!GsysBase) {
        dbgError(kStreamGsys, "Global part can't find object part");
        return;
    }
    GsysBase->pulse();
}

// Writes the low byte first whatever the host's byte order, as a BMP needs: 54 becomes 36 00 00 00
// in hex.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

} // namespace

void SoundRelease::operator()(ISound* s) const {
    if (s) s->Release();
}

CGsysBase::CGsysBase(const std::string& projectPath) {
    // Published before the project is read, so that code running during the read already finds the
    // global part.
    GsysBase = this;
    ScrollStep = 10;
    PutAllOnScreen = putAllOnScreen;
    std::unique_ptr<GameProject> project = ReadProjectFile(projectPath.c_str());
    // A failed read does not stop the construction: CurrentProject becomes null and the object
    // stays usable for the rest.
    if (!project) {
        dbgError(kStreamGsys, "Game project file not detected");
        ShowMessage("Can't open file", projectPath.c_str());
    }
    CurrentProject = std::move(project);
}

CGsysBase::~CGsysBase() {
    showCursor();
    // Sounds, queues, timers and the current scene go before the project, so its teardown runs
    // with no scene current and no queue left running.
    for (auto& s : sounds_) s.reset();
    RunningQueues.Clear();
    FrameTimers.Clear();
    CurrentScene = nullptr;
    CurrentProject.reset();
    // Each global is reset only while it still belongs to this object, as another one may have
    // taken it over. The draw target has to be let go here, since gsys_ is destroyed right after
    // this body.
    if (DrawTarget == gsys_.get()) SetDrawTarget(nullptr);
    if (PutAllOnScreen == putAllOnScreen) PutAllOnScreen = nullptr;
    if (GsysBase == this) GsysBase = nullptr;
}

void CGsysBase::linkGame(IGameServer* server) {
    server_ = server;
    // Without a server the four styles are still made, with a null font and surface, so textStyle
    // gives an object for every valid index.
    for (int i = 0; i < 4; ++i) {
        auto holder = std::make_unique<CTextStyle>();
        holder->style.shadowColour = 0;
        holder->style.shadowOffset = 1;
        OgFont* font = server ? server->getFont(kFontFiles[i]) : nullptr;
        holder->surface = server ? server->getScreenSurface() : nullptr;
        ogInitTextStyle(font, &holder->style);
        styles_[size_t(i)] = std::move(holder);
    }
}

CGsys* CGsysBase::linkGsys(OgSurface* surface) {
    // A second call destroys the earlier CGsys, and with it the pointer returned before. notOwned
    // marks the surface as belonging to the game.
    gsys_ = std::make_unique<CGsys>();
    gsys_->surface = surface;
    gsys_->notOwned = 1;
    SetDrawTarget(gsys_.get());
    GsysBase = this;
    return gsys_.get();
}

void CGsysBase::makeGlobalSounds() {
    // Without a server every slot becomes null, and eventSound then gives null for known codes
    // too.
    for (size_t i = 0; i < sounds_.size(); ++i)
        sounds_[i].reset(server_ ? server_->createSound(kEventSounds[i].file, 0) : nullptr);
    soundsEnabled_ = true;
}

ISound* CGsysBase::eventSound(int32_t code) const {
    for (size_t i = 0; i < sounds_.size(); ++i)
        if (kEventSounds[i].code == code) return sounds_[i].get();
    return nullptr;
}

void CGsysBase::startScene(int32_t number) {
    if (started_) dbgLog(kStreamGsys, "Scene stopped: " + std::to_string(number_));
    // Kept even when the scene is not found; CurrentScene is then null, and pulse and drawScene do
    // nothing.
    number_ = number;
    started_ = true;
    CurrentScene = GetScene(uint32_t(number));
    if (CurrentScene) CurrentScene->ResetForStart();
    else dbgError(kStreamGsys, "Scene not found: " + std::to_string(number));
}

// Only logs: CurrentScene and number_ stay as they are until the next startScene.
void CGsysBase::stopScene() { dbgLog(kStreamGsys, "Scene stop: " + std::to_string(number_)); }

void CGsysBase::drawScene() {
    if (CurrentScene) CurrentScene->Draw();
}

void CGsysBase::pulse() {
    if (!CurrentScene) return;
    CurrentScene->Tick();
    // A tick may end the scene through an event; draw only what is still current.
    if (CurrentScene) CurrentScene->Draw();
}

const char* CGsysBase::getText(const char* key) const { return server_ ? server_->getText(key) : ""; }

Scene* CGsysBase::scene(uint32_t number) { return number ? GetScene(number) : CurrentScene; }

ImageObject* CGsysBase::findStaticObject(uint16_t id, uint16_t instance, uint32_t number) {
    Scene* s = scene(number);
    return s ? s->FindStaticObject(id, instance) : nullptr;
}

Actor* CGsysBase::findActor(uint16_t id, uint16_t instance, uint32_t number) {
    Scene* s = scene(number);
    // Null also when the object exists but is no Actor.
    return s ? dynamic_cast<Actor*>(FindSceneObject(s, id, instance)) : nullptr;
}

QueueTemplate* CGsysBase::findQueueTemplate(uint16_t dataId, uint32_t number) {
    Scene* s = scene(number);
    return s ? FindQueueTemplate(s, dataId) : nullptr;
}

CRect* CGsysBase::sceneScreen() { return &ViewportRect; }

void CGsysBase::moveSceneScreen(int32_t dx, int32_t dy) {
    // All four edges move by the same amount, so the size is kept. Nothing is clamped to the scene
    // here.
    ViewportRect.left += dx;
    ViewportRect.right += dx;
    ViewportRect.top += dy;
    ViewportRect.bottom += dy;
}

uint16_t CGsysBase::objectAtPoint(int32_t x, int32_t y) {
    Scene* s = CurrentScene;
    if (!s) return 0;
    // Lower depth lies in front. This start value lets any static with a depth under 1000000 win
    // when no actor is hit.
    int32_t best = 1000000;
    uint16_t result = 0;
    // The first visible actor hit is taken, so among actors the order of the list decides and not
    // their depth.
    for (SceneObject* o : s->active) {
        auto* a = dynamic_cast<Actor*>(o);
        if (!a || !a->Visible() || !a->HitTest(x, y)) continue;
        result = a->id;
        best = a->depth;
        break;
    }
    // Entry 0 is left out, and the background is asked only when nothing else gives an id. A
    // static has to be strictly in front: against an actor at depth 20, one at 15 wins and one at
    // 20 loses.
    for (size_t i = 1; i < s->statics.size(); ++i) {
        ImageObject* o = s->statics[i].get();
        if (!o->HitTest(x, y) || o->depth >= best) continue;
        result = o->id;
        best = o->depth;
        if (o->picture) {
            // A picture may carry ids for its parts; a nonzero one at the point, in the picture's
            // own coordinates, replaces the object's id.
            const uint16_t grid = o->picture->GetAoId(x - o->x, y - o->y);
            if (grid) result = grid;
        }
    }
    if (result) return result;
    ImageObject* bg = s->Background();
    if (bg && bg->picture) return bg->picture->GetAoId(x - bg->x, y - bg->y);
    return 0;
}

TaskQueueList* CGsysBase::runningQueues() { return &RunningQueues; }

void CGsysBase::setScrollStep(int32_t n) { ScrollStep = n; }

int32_t CGsysBase::scrollStep() const { return ScrollStep; }

void CGsysBase::drawPictureAt(const OgPictureHeader* picture, int32_t x, int32_t y) { DrawPictureAt(picture, x, y); }

void CGsysBase::drawPictureScaled(const OgPictureHeader* picture, int32_t x, int32_t y, float factor) {
    DrawPictureScaled(picture, x, y, factor);
}

void CGsysBase::hideCursor() {
    // A second call would save the null cursor set below over the real one. The flag is separate
    // because the saved cursor may itself be null.
    if (cursorSaved_) return;
    savedCursor_ = sys::currentCursor();
    cursorSaved_ = true;
    sys::setCursor(nullptr);
    sys::showCursor(false);
}

void CGsysBase::showCursor() {
    // Does nothing without a hideCursor before it, so the destructor can call it in any state and
    // the show and hide calls stay paired.
    if (!cursorSaved_) return;
    sys::setCursor(savedCursor_);
    sys::showCursor(true);
    savedCursor_ = nullptr;
    cursorSaved_ = false;
}

int32_t ClientEventHandler(GameMessage* message, int32_t deleteAfter) {
    // Takes ownership only when deleteAfter is set, and frees the message on each return. That is
    // why DefaultEventHandler gets 0 below: otherwise the message could be deleted twice.
    std::unique_ptr<GameMessage> owned(deleteAfter ? message : nullptr);
    if (!message) return 1;
    const int32_t code = message->code; // a timer below may send messages of its own
    if (GsysBase && GsysBase->eventSounds())
        if (ISound* s = GsysBase->eventSound(code)) s->Play(0);
    // The scenes' actors rely on the engine's own codes (depth, playing backwards, the slide, the
    // end of a speech) and on the frame timers; the engine's scene sounds stay unheard.
    switch (code) {
    case kEventSetDepth:
    case kEventPlayBackwards:
    case kEventSlide:
    case kEventSpeechEnded: DefaultEventHandler(message, 0); break;
    default: FrameTimers.AdvanceAll(code); break;
    }
    return 1;
}

OgPicture* CGsysBase::grabScreen(OgSurface* surface, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const int32_t w = right - left, h = bottom - top;
    // The limit keeps the block at 4096 * 4096 * 2 = 33554432 bytes at most, which fits the
    // int32_t dataSize.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
    int sw = 0, sh = 0;
    const uint16_t* screen = surface ? ogSurfacePixels(surface, &sw, &sh) : nullptr;
    if (!screen) return nullptr;
    // Both sides are rounded up to a multiple of 4 for the size of the block, 5 to 8 for example,
    // while the header keeps the real w and h.
    const int32_t W = (w + 3) & ~3, H = (h + 3) & ~3;
    const size_t bytes = size_t(W) * size_t(H) * 2;
    // The pixels begin at the first byte, and OG_HEADER_BYTES is room on top of them. The block
    // passes to the caller.
    uint8_t* block = ogAlloc(bytes + OG_HEADER_BYTES);
    if (!block) return nullptr;
    auto* px = reinterpret_cast<uint16_t*>(block);
    // Rows bottom-up at a stride of w. The rows that rounding up to H adds come from below the
    // bottom edge; where that leaves the screen they stay black instead of being read.
    for (int32_t r = 0; r < H; ++r) {
        const int32_t sy = top + H - 1 - r;
        for (int32_t c = 0; c < W; ++c) {
            // W columns are written at a stride of w, so the surplus runs into the next row and is
            // overwritten by it: with w = 5, row 0 fills 0 to 7 and row 1 starts at 5. The rows
            // therefore have to be written in ascending order.
            const size_t at = size_t(r) * size_t(w) + size_t(c);
            if (at >= bytes / 2) break;
            const int32_t sx = left + c;
            px[at] = (sy >= 0 && sy < sh && sx >= 0 && sx < sw) ? screen[size_t(sy) * size_t(sw) + size_t(sx)] : 0;
        }
    }
    OgPictureHeader hdr;
    hdr.width = w;
    hdr.height = h;
    hdr.type = OG_TYPE_565;
    hdr.dataSize = int32_t(bytes);
    ogPutDesc(block, &hdr);
    return block;
}

bool CGsysBase::writeBmp32(const char* path, const OgPicture* block) {
    OgPictureHeader d;
    if (!path || !block || !ogGetDesc(block, &d)) return false;
    if (d.type != OG_TYPE_565) {
        // Writing another packing as 5-6-5 would read past its pixels: nothing is written.
        dbgError(kStreamGsys, "Unsuppoted format");
        return false;
    }
    // Checks the described size against the bytes really there, before the loops below read w * h
    // pixels.
    if (d.width <= 0 || d.height <= 0 || !ogCheckDesc(&d, ogAvailableBytes(d.pixels))) return false;
    const uint32_t w = uint32_t(d.width), h = uint32_t(d.height);
    std::vector<uint8_t> out;
    out.reserve(54 + size_t(w) * h * 4);
    out.push_back('B');
    out.push_back('M');
    // File size: 54 bytes of headers and four per pixel, so 2 x 2 pixels give 70. Rows of
    // four-byte pixels need no padding.
    put32(out, w * h * 4 + 54);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, w);
    // A positive height means rows from the bottom up, the order in which grabScreen stores them,
    // so they are copied without turning.
    put32(out, h);
    put16(out, 1);
    put16(out, 32);
    for (int i = 0; i < 6; ++i) put32(out, 0);
    const auto* px = reinterpret_cast<const uint16_t*>(d.pixels);
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t c = 0; c < w; ++c) {
            const uint16_t p = px[size_t(r) * w + c];
            // Blue, green, red and a zero byte. The 5 or 6 bits of a channel move to the top of
            // its byte and the low bits stay 0: 0x07E0 gives 00 FC 00, and 0xFFFF gives F8 FC F8.
            out.push_back(uint8_t(p << 3));
            out.push_back(uint8_t((p >> 3) & 0xFC));
            out.push_back(uint8_t((p >> 8) & 0xF8));
            out.push_back(0);
        }
    return sys::writeWholeFile(path, out.data(), out.size());
}

// Tests the pointer alone, so true does not show that the file exists.
bool CGsysBase::setWallpaper(const char* path) { return path != nullptr; }
