#include "scenes/games/foto_panorama.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "interfaces/playlets.h"
#include "interfaces/sonik.h"
#include "playlets/actor.h"
#include "playlets/game_project.h"
#include "playlets/image_object.h"
#include "playlets/imaging.h"
#include "playlets/scene.h"
#include "scenes/games/debug_set.h"
#include "scenes/games/foto_look.h"
#include "scenes/games/foto_zone.h"
#include "sys/cursor.h"
#include "sys/time.h"

using namespace playlets;

CFoto* FotoPanorama = nullptr;
int32_t CPointer::GaugeFrame = 0;

namespace {

const uint16_t kFotoScenes[] = {kPanoramaScene, 0};

constexpr int32_t kChanceDivisor = 180;
constexpr int32_t kZoneDepth = 200;
// The rows the crosshair may stand on, between the sky and the grass at the foot of the screen.
constexpr int32_t kCrossTop = 200, kCrossBottom = 700;
constexpr uint16_t kGaugeActor = 223, kGaugeMovement = 224, kCrosshair = 234;

int32_t floorMod(int64_t a, int64_t b) {
    const int64_t m = a % b;
    return int32_t(m < 0 ? m + b : m);
}

int32_t backgroundWidth() {
    ImageObject* bg = CurrentScene ? CurrentScene->Background() : nullptr;
    return bg && bg->picture ? bg->picture->width : 0;
}

int32_t gaugeStep(int32_t) { return CPointer::GaugeFrame; }

// A copy of the template with the frames of one walk unpacked for the scaled draw (a zone animal
// shows nothing else; the unpacked frames serve every scale, and a walk's mirror shows the same
// frames reversed), made once for every kind and walk in use and kept while a zone animal shows
// it. The panorama binds 91 animals of six kinds: each unpacking every frame of its own copy, they
// took about 150 MB.
std::shared_ptr<Actor> walkFrames(const Actor& tmpl, uint16_t walk) {
    const Movement* m = tmpl.FindMovement(walk);
    const int32_t shownId = m && m->source ? m->source->id : walk;
    struct Entry {
        const Actor* tmpl;
        int32_t walk;
        std::weak_ptr<Actor> frames;
    };
    static std::vector<Entry> entries;
    std::erase_if(entries, [](const Entry& e) { return e.frames.expired(); });
    for (const Entry& e : entries)
        if (e.tmpl == &tmpl && e.walk == shownId)
            if (auto frames = e.frames.lock()) return frames;
    auto frames = std::make_shared<Actor>(tmpl);
    // Already raw as far as the actor knows, so scaling a copy unpacks nothing more.
    frames->packing = 0;
    std::vector<Picture*> shown;
    if (const Movement* own = frames->FindMovement(shownId)) {
        shown.assign(own->frames.begin(), own->frames.end());
        for (const auto& w : frames->movements)
            if (w.get() == own || w->source == own) shown.insert(shown.end(), {w->startPicture, w->endPicture});
    }
    for (Picture* p : shown)
        if (p) p->SetPacking(false);
    // A zone animal shows nothing else: the rest's bytes go.
    auto unshown = [&](Picture* p) {
        if (std::find(shown.begin(), shown.end(), p) != shown.end()) return;
        p->ReleaseImage();
        p->Release();
    };
    for (const auto& p : frames->pictures) unshown(p.get());
    for (const auto& w : frames->movements)
        if (!w->IsCopy())
            for (FramePicture* f : w->frames) unshown(f);
    entries.push_back(Entry{&tmpl, shownId, frames});
    return frames;
}

ScriptSound makeSound(const char* file) {
    IGameServer* server = GsysBase ? GsysBase->server() : nullptr;
    return ScriptSound(server ? server->createSound(file, 0) : nullptr);
}

} // namespace

// ---- The tables ----

const CFoto::ZoneRow CFoto::kZones[17] = {
    {3506, 482, 3597, 482, 0.15f, 16}, {3155, 555, 3259, 555, 0.15f, 13}, {2881, 549, 3020, 549, 0.15f, 13},
    {1776, 617, 1863, 617, 0.2f, 13},  {54, 459, 117, 459, 0.15f, 13},    {2382, 389, 2544, 389, 0.15f, 15},
    {2171, 433, 2338, 433, 0.2f, 14},  {494, 330, 601, 330, 0.1f, 16},    {3597, 482, 3506, 482, 0.15f, 16},
    {3259, 555, 3155, 555, 0.15f, 13}, {3020, 549, 2881, 549, 0.15f, 13}, {1863, 617, 1776, 617, 0.2f, 13},
    {117, 459, 54, 459, 0.15f, 13},    {4809, 402, 4737, 402, 0.15f, 16}, {2544, 389, 2382, 389, 0.15f, 15},
    {2338, 433, 2171, 433, 0.2f, 14},  {601, 330, 494, 330, 0.1f, 16},
};

const std::array<CFoto::ObjectRow, CFoto::kObjectCount>& CFoto::objects() {
    static const std::array<ObjectRow, kObjectCount> table = [] {
        std::array<ObjectRow, kObjectCount> t{};
        size_t n = 0;
        auto add = [&](uint16_t kind, uint16_t early, uint16_t late, int32_t weight, std::initializer_list<int> zones) {
            for (int z : zones) t[n++] = ObjectRow{kind, z <= 7 ? early : late, weight, z, kTemplateScene};
        };
        const std::initializer_list<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        add(228, 254, 255, 10, all);
        add(236, 237, 292, 3, all);
        add(236, 239, 293, 3, all);
        add(411, 416, 419, 3, all);
        add(595, 601, 613, 3, {1, 2, 3, 4, 6, 9, 10, 11, 12, 15});
        add(602, 616, 610, 3, {0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 16});
        return t;
    }();
    return table;
}

// ---- Zone objects ----

ZoneObject::~ZoneObject() { unbind(); }

bool ZoneObject::bind(uint16_t kind, uint16_t movement, float scale, int32_t weight, int32_t x1, int32_t y1,
                      int32_t x2, int32_t y2, int32_t depth, uint16_t templateScene) {
    if (bound_) {
        dbgError(kStreamZoneObject, "Can't bound to bounded ZoneObject");
        return false;
    }
    Actor* tmpl = GsysBase ? GsysBase->findActor(kind, 0, templateScene) : nullptr;
    Scene* panorama = GetScene(kPanoramaScene);
    if (!tmpl || !panorama) return false;
    frames_ = walkFrames(*tmpl, movement);
    actor_ = std::make_unique<Actor>(*frames_, true);
    panorama->AddObject(actor_.get(), true);
    actor_->flags = 0;
    actor_->SetScale(scale);
    actor_->SetPosition(kOffScreen, kOffScreen);
    movement_ = movement;
    weight_ = weight;
    kind_ = kind;
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    depth_ = depth;
    scale_ = scale;
    endX_ = 0;
    bound_ = true;
    return true;
}

void ZoneObject::unbind() {
    if (actor_) {
        actor_->loop = 0;
        if (Scene* panorama = GetScene(kPanoramaScene)) panorama->RemoveObject(actor_.get());
        actor_.reset();
    }
    frames_.reset();
    bound_ = false;
    kind_ = 0;
    movement_ = 0;
    weight_ = 0;
    scale_ = 1.0f;
}

bool ZoneObject::start() {
    if (!actor_ || actor_->queueId) return false;
    const int32_t w = backgroundWidth();
    if (w <= 0) return false;
    const CRect& v = ViewportRect;
    const int32_t b = floorMod(v.left, w), c = floorMod(v.right, w);
    // Where the start lies in the view decides which copy of the wrapped strip it is drawn in. When
    // the view spans the seam, a start right of b is in the strip's first copy and only one left
    // of c in the next.
    int32_t shift = -1;
    if (b < c && b < x1_ && x1_ < c) shift = 0;
    else if (c < b && x1_ > b) shift = 0;
    else if (c < b && x1_ < c) shift = w;
    const int32_t base = v.left - b + shift;
    const int32_t sx = x1_ + base;
    actor_->depth = depth_;
    actor_->PlaceAt(sx, y1_, -1, 0);
    actor_->SetPosition(sx, y1_);
    actor_->StartLoopingMovement(movement_, 0);
    const int32_t fh = actor_->GetFrameSize().y;
    actor_->SetPosition(sx, y1_ - int32_t(std::lrint(float(fh) * scale_ / 2.0f)));
    endX_ = x2_ + base;
    return true;
}

bool ZoneObject::checkFinish() {
    if (!actor_) return true;
    const bool right = x2_ > x1_;
    if (right ? actor_->x < endX_ : actor_->x > endX_) return false;
    actor_->StopLooping();
    actor_->flags &= uint16_t(~Actor::kVisible);
    actor_->SetPosition(kOffScreen, kOffScreen);
    // The reversed frames a walk to the left was drawn with are made again at its next crossing.
    for (const auto& m : actor_->movements) m->ForgetReversed();
    return true;
}

// ---- Zones ----

CActiveZone::CActiveZone(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float scale, int32_t chanceDivisor,
                         int32_t depth)
    : x1_(x1), y1_(y1), x2_(x2), y2_(y2), scale_(scale), chance_(chanceDivisor > 0 ? chanceDivisor : 1),
      depth_(depth) {}

CActiveZone::~CActiveZone() { freeObjects(); }

bool CActiveZone::addObject(uint16_t kind, uint16_t movement, int32_t weight, uint16_t templateScene) {
    if (count_ >= kMaxObjects) return false;
    auto o = std::make_unique<ZoneObject>();
    if (!o->bind(kind, movement, scale_, weight, x1_, y1_, x2_, y2_, depth_, templateScene)) return false;
    objects_[size_t(count_++)] = std::move(o);
    return true;
}

void CActiveZone::pulse() {
    if (count_ == 0) {
        dbgError(kStreamActiveZone, "no objects in the zone");
        return;
    }
    if (ZoneObject* r = running()) {
        if (r->checkFinish()) running_ = 0;
        return;
    }
    if (sys::rand() % chance_ != 0) return;
    int32_t sum = 0;
    for (int32_t i = 0; i < count_; ++i) sum += std::max(objects_[size_t(i)]->weight(), 0);
    if (sum <= 0) return;
    int32_t c = sys::rand() % sum + 1;
    for (int32_t i = 0; i < count_; ++i) {
        const int32_t w = std::max(objects_[size_t(i)]->weight(), 0);
        if (c <= w) {
            if (objects_[size_t(i)]->start()) running_ = i + 1;
            return;
        }
        c -= w;
    }
}

bool CActiveZone::isPressed(int32_t x, int32_t y) const {
    ZoneObject* r = running();
    if (!r || !r->actor()) return false;
    const int64_t dx = int64_t(r->actor()->x) - x, dy = int64_t(r->actor()->y) - y;
    return dx * dx + dy * dy < 2500;
}

void CActiveZone::freeObjects() {
    for (auto& o : objects_) o.reset();
    count_ = 0;
    running_ = 0;
}

// ---- Pointer ----

bool CPointer::attach(Actor* gauge, uint16_t movement, int32_t x, int32_t y, ImageObject* crosshair) {
    if (attached_) {
        dbgError(kStreamPointer, "Can't attach to attached CPointer");
        return false;
    }
    gauge_ = gauge;
    movement_ = movement;
    gaugeX_ = x;
    gaugeY_ = y;
    crosshair_ = crosshair;
    attached_ = true;
    if (gauge_) {
        gauge_->stepCallback = gaugeStep;
        gauge_->StartMovement(movement_, 0);
    }
    if (crosshair_) crosshair_->SetPosition(kOffScreen, kOffScreen);
    return true;
}

void CPointer::detach() {
    if (gauge_) gauge_->stepCallback = nullptr;
    gauge_ = nullptr;
    crosshair_ = nullptr;
    attached_ = false;
}

void CPointer::keepPoint(int32_t x, int32_t y) {
    if (!attached_) {
        dbgError(kStreamPointer, "Can't work without attached object");
        return;
    }
    y = std::clamp(y, kCrossTop, kCrossBottom);
    const CRect& v = ViewportRect;
    if (gauge_) {
        gauge_->loop = 0;
        gauge_->PlaceAt(v.left + gaugeX_, v.top + gaugeY_, movement_, 0);
        gauge_->StartMovement(movement_, 0);
        Movement* m = gauge_->FindMovement(movement_);
        const int32_t frames = m ? int32_t(m->FrameCount()) : 0;
        GaugeFrame = frames > 0 ? std::min((y - 200) * frames / 500, frames - 1) : 0;
    }
    if (crosshair_ && crosshair_->picture) {
        const CPoint s = crosshair_->GetSize();
        crosshair_->SetPosition(v.left + x - s.x / 2, v.top + y - s.y / 2);
        crosshair_->depth = 10;
    }
}

CPoint CPointer::crosshairCentre() const {
    if (!crosshair_ || !crosshair_->picture) {
        dbgError(kStreamPointer, "Can't work without attached object");
        return CPoint{0, 0};
    }
    const CPoint s = crosshair_->GetSize();
    return CPoint{crosshair_->x + s.x / 2, crosshair_->y + s.y / 2};
}

// ---- Panorama ----

CPanorama::CPanorama(const uint16_t* scenes) : CMultiScene(scenes) {}

CPanorama::~CPanorama() { freeZones(); }

void CPanorama::freeZones() {
    for (auto& z : zones_) z.reset();
    zoneCount_ = 0;
}

void CPanorama::HandleMessage(GameMessage* message) {
    if (!message) return;
    switch (message->code) {
    case LOOP:
        for (int32_t i = 0; i < zoneCount_; ++i)
            if (zones_[size_t(i)]) zones_[size_t(i)]->pulse();
        OnLoop();
        break;
    case SCENE_START: {
        if (ImageObject* bg = CurrentScene ? CurrentScene->Background() : nullptr) {
            bg->SetWrap(true, false);
            // Far to the right, so the view never meets the strip's left edge whichever way it turns.
            const int32_t shift = 10000 * backgroundWidth();
            ViewportRect.left += shift;
            ViewportRect.right += shift;
        }
        px_ = 512;
        py_ = 384;
        InitScene();
        break;
    }
    case MSG_SCENE_STOP: FreeScene(); break;
    case MSG_LEFT_BUTTON: OnLeftButton(); break;
    case MSG_MOUSE_MOVE:
        px_ = message->x;
        py_ = message->y;
        break;
    case MSG_SCROLL:
        turn();
        AfterScroll();
        break;
    default: OnOtherMessage(message); break;
    }
}

void CPanorama::turn() {
    const int32_t a = int32_t(double(px_ - 512) * 0.1);
    if (GsysBase) GsysBase->setScrollStep(std::min(std::abs(4 * a), 20));
    if (CurrentScene) {
        CurrentScene->scrollX = 4 * a;
        CurrentScene->scrollY = 0;
    }
    // The cross stands where the pointer is (the pointer itself is hidden), and the pointer is
    // drawn back toward the centre as the view turns; the pointer's place is updated at once, so
    // a relative move from the warped place and an absolute one name the same spot.
    py_ = std::clamp(py_, kCrossTop, kCrossBottom);
    px_ -= a;
    sys::setCursorPos(px_, py_);
    if (pointer_) pointer_->keepPoint(px_, py_);
}

// ---- The photo panorama ----

CFoto::CFoto() : CPanorama(kFotoScenes) {
    if (FotoPanorama) dbgError(kStreamFoto, "More than one CFoto object detected");
    FotoPanorama = this;
    FotoData = new CFotoData();
    FotoData->cursor = sys::currentCursor();
    target_ = makeSound("Fo_targ.wav");
    soundSet_->play({"fo_1.wav", "fo_2.wav", "fo_3.wav", "fo_4.wav"}, 6, 30);
}

CFoto::~CFoto() {
    look_.reset();
    freeZones();
    pointer_.reset();
    delete FotoData;
    FotoData = nullptr;
    if (FotoPanorama == this) FotoPanorama = nullptr;
}

void CFoto::InitScene() {
    freeZones();
    for (const ZoneRow& z : kZones)
        zones_[size_t(zoneCount_++)] =
            std::make_unique<CActiveZone>(z.x1, z.y1, z.x2, z.y2, z.scale, kChanceDivisor, kZoneDepth);
    for (const ObjectRow& o : objects())
        if (CActiveZone* z = zone(o.zone)) z->addObject(o.kind, o.movement, o.weight, o.templateScene);
    // A safari broken off (F10) leaves its photos and the panorama's place behind. A close-up
    // broken off still holds the request it made at its stop, which the scene manager clears on
    // the way back here; a visit that is no return from a close-up starts with an empty film.
    if (FotoCloseUp && FotoCloseUp->requestedProcess() != 0) {
        FotoCloseUp->setRequestedProcess(0);
        saved_ = CRect{0, 0, 0, 0};
    }
    const bool returning = saved_.left || saved_.top || saved_.right || saved_.bottom;
    if (returning) ViewportRect = saved_;
    else if (FotoData)
        FotoData->clear();
    pointer_ = std::make_unique<CPointer>();
    Actor* gauge = GsysBase ? GsysBase->findActor(kGaugeActor, 0) : nullptr;
    ImageObject* crosshair = GsysBase ? GsysBase->findStaticObject(kCrosshair, 0) : nullptr;
    pointer_->attach(gauge, kGaugeMovement, 817, 654, crosshair);
    if (FotoData) FotoData->switchCompleted();
    kind_ = 0;
    saved_ = CRect{0, 0, 0, 0};
    look_ = std::make_unique<CFotoLook>(CFotoLook::kCounter);
    if (!target_) target_ = makeSound("Fo_targ.wav");
    startBackgroundSound("in_bkg3.wav");
}

void CFoto::OnLoop() {
    if (loopCount_ == kWarmUpPulses + 1 && GsysBase) GsysBase->hideCursor();
    if (look_) look_->view(px_, py_);
}

void CFoto::OnLeftButton() {
    if (!pointer_) return;
    // A click that comes in the frame of a move is judged where the pointer now is, as the cross
    // will be drawn there, not where the last turning step left it.
    pointer_->keepPoint(px_, std::clamp(py_, kCrossTop, kCrossBottom));
    const CPoint c = pointer_->crosshairCentre();
    for (int32_t i = 0; i < 17 && i < zoneCount_; ++i) {
        CActiveZone* z = zones_[size_t(i)].get();
        if (!z || !z->isPressed(c.x, c.y)) continue;
        kind_ = z->running()->kind();
        if (target_) target_->Play(0);
        finish(kZones[i].process);
        return;
    }
}

void CFoto::FreeScene() {
    if (pointer_) pointer_->detach();
    pointer_.reset();
    for (int32_t i = 0; i < zoneCount_; ++i)
        if (zones_[size_t(i)]) zones_[size_t(i)]->freeObjects();
    freeZones();
    look_.reset();
    if (FotoData) FotoData->prepareSwitch(kind_);
    if (kind_)
        saved_ = ViewportRect;
    else
        finish(5);
}
