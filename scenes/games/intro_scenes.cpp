#include "scenes/games/intro_scenes.h"

#include <algorithm>

#include "interfaces/playlets.h"
#include "interfaces/sonik.h"
#include "og/ograf.h"
#include "playlets/actor.h"
#include "playlets/game_project.h"
#include "playlets/image_object.h"
#include "playlets/imaging.h"
#include "playlets/scene.h"
#include "playlets/task_queue.h"
#include "sys/time.h"

using namespace playlets;

namespace {

constexpr uint32_t kTemplateScene = 77;
constexpr uint16_t kMascotActor = 157, kMascotPicture = 588;
constexpr int32_t kOffScreen = -10000;

OgSurface* surface() { return TargetSurface(); }

void fillBlack(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t alpha) {
    OgSurface* s = surface();
    if (!s || alpha <= 0) return;
    if (alpha < 255) ogSetAlpha(s, 1, std::min(alpha, 255));
    ogFillRect(s, 0x000000, x1, y1, x2, y2);
    if (alpha < 255) ogSetAlpha(s, 0, 0);
}

// A static object drawn at a screen position, optionally translucent.
void drawStatic(ImageObject* o, int32_t x, int32_t y, int32_t alpha) {
    OgSurface* s = surface();
    if (!o || !s || alpha <= 0) return;
    if (alpha < 255) ogSetAlpha(s, 1, alpha);
    o->Draw(x + ViewportRect.left, y + ViewportRect.top);
    if (alpha < 255) ogSetAlpha(s, 0, 0);
}

int32_t frameCount(Actor* a, uint16_t movement) {
    Movement* m = a ? a->FindMovement(movement) : nullptr;
    return m ? int32_t(m->FrameCount()) : 0;
}

// Plays the movement again from where the actor stands.
void restartAtPlace(Actor* a, uint16_t movement) {
    if (!a) return;
    a->loop = 0;
    if (a->Running()) a->StopMovement();
    a->StartMovement(movement, 0);
}

void turnTo(Actor* a, uint16_t pose) {
    if (!a) return;
    a->loop = 0;
    if (a->Running()) a->StopMovement();
    if (ActorPicture* p = a->FindPicture(pose)) {
        p->x = a->x - p->hotX;
        p->y = a->y - p->hotY;
        a->still = p;
        a->movement = nullptr;
    }
}

// The marker codes of the scheme's nodes.
enum MarkerCode : int32_t { kNone = 14, kSecondPlaced = 15, kFirstPlaced = 16, kSecondStarted = 17, kFirstStarted = 18 };

const int32_t kNodeXY[CScheme::kNodes][2] = {{514, 97},  {304, 341}, {514, 407}, {721, 340}, {52, 462},
                                             {132, 552}, {237, 614}, {398, 667}, {514, 677}, {629, 662},
                                             {790, 610}, {888, 547}, {968, 463}};

struct SchemeEntry {
    int32_t initial[CScheme::kNodes];
    int32_t later[CScheme::kNodes];
    bool zoom;
    int32_t rect[4];
};
const SchemeEntry kEntries[4] = {
    {{16, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14}, {16, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}, false, {}},
    {{16, 15, 16, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15},
     {18, 17, 14, 17, 17, 17, 17, 14, 14, 14, 17, 17, 17},
     true,
     {509, 87, 519, 107}},
    {{18, 17, 16, 17, 17, 17, 17, 16, 16, 15, 17, 17, 17},
     {14, 14, 18, 14, 14, 14, 14, 14, 14, 17, 14, 14, 14},
     true,
     {464, 357, 564, 457}},
    {{18, 17, 18, 17, 17, 17, 17, 16, 16, 17, 17, 17, 17},
     {14, 14, 14, 14, 14, 14, 14, 18, 16, 14, 14, 14, 14},
     true,
     {348, 617, 448, 717}},
};

constexpr uint16_t kFirstMarker = 326, kFirstMove = 327, kSecondMarker = 331, kSecondMove = 332, kShotMark = 343;

} // namespace

// ---- Zoom frame ----

void CZoomFrame::setup(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t steps, uint32_t colour) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    steps_ = std::max(steps, 1);
    colour_ = colour;
    state_ = 'A';
    counter_ = 0;
}

void CZoomFrame::step() {
    OgSurface* s = surface();
    if (!steps_) return;
    if (state_ == 'A') {
        const int32_t k = ++counter_;
        const int32_t xl = k * left_ / steps_, xr = 1024 - k * (1024 - right_) / steps_;
        const int32_t yt = k * top_ / steps_, yb = 768 - k * (768 - bottom_) / steps_;
        if (s) {
            ogLine(s, colour_, 0xFFFFFFFFu, xl, 0, xl, 768);
            ogLine(s, colour_, 0xFFFFFFFFu, xl - 1, 0, xl - 1, 768);
            ogLine(s, colour_, 0xFFFFFFFFu, xr, 0, xr, 768);
            ogLine(s, colour_, 0xFFFFFFFFu, xr + 1, 0, xr + 1, 768);
            ogLine(s, colour_, 0xFFFFFFFFu, 0, yt, 1024, yt);
            ogLine(s, colour_, 0xFFFFFFFFu, 0, yt - 1, 1024, yt - 1);
            ogLine(s, colour_, 0xFFFFFFFFu, 0, yb, 1024, yb);
            ogLine(s, colour_, 0xFFFFFFFFu, 0, yb + 1, 1024, yb + 1);
        }
        if (k >= steps_) {
            state_ = 'B';
            counter_ = 0;
        }
        return;
    }
    if (s) {
        for (int32_t d = 0; d < 2; ++d) {
            ogLine(s, colour_, 0xFFFFFFFFu, left_ - d, top_ - d, right_ + d, top_ - d);
            ogLine(s, colour_, 0xFFFFFFFFu, left_ - d, bottom_ + d, right_ + d, bottom_ + d);
            ogLine(s, colour_, 0xFFFFFFFFu, left_ - d, top_ - d, left_ - d, bottom_ + d);
            ogLine(s, colour_, 0xFFFFFFFFu, right_ + d, top_ - d, right_ + d, bottom_ + d);
        }
        if (state_ == 'C') {
            ogSetAlpha(s, 1, 64);
            ogFillRect(s, colour_, left_, top_, right_, bottom_);
            ogSetAlpha(s, 0, 0);
        }
    }
    if (++counter_ >= 3) {
        counter_ = 0;
        state_ = state_ == 'B' ? 'C' : 'B';
    }
}

// ---- Movement chains ----

void CMoveChain::setup(Actor* actor, std::vector<Link> links, int32_t minDelay, int32_t maxDelay) {
    actor_ = actor;
    links_ = std::move(links);
    minDelay_ = minDelay;
    maxDelay_ = std::max(maxDelay, minDelay);
    last_ = links_.empty() ? 0 : links_.front().from;
    wait_ = -1;
}

void CMoveChain::startFirst() {
    if (!actor_ || links_.empty()) return;
    last_ = links_.front().to;
    actor_->loop = 0;
    actor_->StartMovement(last_, 0);
    wait_ = -1;
}

void CMoveChain::pulse() {
    if (!actor_ || links_.empty() || actor_->Running()) return;
    if (wait_ < 0) {
        wait_ = minDelay_ + (maxDelay_ > minDelay_ ? sys::rand() % (maxDelay_ - minDelay_ + 1) : 0);
        return;
    }
    if (--wait_ > 0) return;
    std::vector<uint16_t> next;
    for (const Link& l : links_)
        if (l.from == last_) next.push_back(l.to);
    if (next.empty()) next.push_back(links_.front().from);
    last_ = next[size_t(sys::rand()) % next.size()];
    actor_->StartMovement(last_, 0);
    wait_ = -1;
}

// ---- Mascot ----

bool CMascotWalker::make(int32_t showPulse, int32_t startPulse, int32_t byePulse) {
    remove();
    show_ = showPulse;
    start_ = startPulse;
    bye_ = byePulse;
    scene_ = CurrentScene;
    Scene* templ = GetScene(kTemplateScene);
    if (!scene_ || !templ) return false;
    if (auto* a = dynamic_cast<Actor*>(FindSceneObject(templ, kMascotActor, 0))) {
        actor_ = std::make_unique<Actor>(*a);
        actor_->instance = 1;
        actor_->depth = 10;
        scene_->AddObject(actor_.get(), true);
        actor_->flags = 0;
    }
    if (ImageObject* o = templ->FindStaticObject(kMascotPicture, 0)) {
        auto copy = std::make_unique<ImageObject>(*o);
        copy->depth = 20;
        copy->x = copy->homeX = kOffScreen;
        copy->y = copy->homeY = kOffScreen;
        picture_ = copy.get();
        scene_->InsertByDepth(std::move(copy));
    }
    moves_.setup(actor_.get(),
                 {{351, 554}, {351, 555}, {351, 556}, {554, 351}, {554, 554}, {554, 555}, {554, 556}, {555, 351},
                  {555, 554}, {555, 555}, {555, 556}, {556, 578}, {556, 581}, {578, 578}, {578, 581}, {581, 351},
                  {581, 554}, {581, 555}, {581, 556}},
                 1, 6);
    lastLeft_ = ViewportRect.left;
    shown_ = false;
    return actor_ != nullptr;
}

void CMascotWalker::pulse(int32_t p) {
    if (!actor_) return;
    const int32_t left = ViewportRect.left, top = ViewportRect.top;
    if (p == show_) {
        actor_->PlaceAt(left + kHomeX, top + kHomeY, 351, 0);
        if (picture_) {
            picture_->x = left + kHomeX - 97;
            picture_->y = top + kHomeY - 112;
        }
        shown_ = true;
    }
    if (p == start_) moves_.startFirst();
    if (p == bye_) turnTo(actor_.get(), 352);
    if (p > show_ && shown_ && left > lastLeft_) {
        const int32_t dx = left - lastLeft_;
        actor_->SetPosition(actor_->x + dx, actor_->y);
        if (actor_->still && !actor_->movement) actor_->still->x += dx;
        if (picture_) picture_->x += dx;
    }
    if (p > start_ && p < bye_) moves_.pulse();
    lastLeft_ = left;
}

void CMascotWalker::remove() {
    moves_.clear();
    if (scene_) {
        if (actor_) scene_->RemoveObject(actor_.get());
        if (picture_) scene_->DeleteObject(picture_);
    }
    actor_.reset();
    picture_ = nullptr;
    scene_ = nullptr;
}

// ---- Common ----

void CIntroScene::HandleMessage(GameMessage* message) {
    switch (message->code) {
    case SCENE_START:
        exitTime_ = scriptPulses("EXIT_TIME");
        startFade_ = setScript_ && setScript_->has("START_FADE") ? int32_t(setScript_->pulses("START_FADE")) : -1;
        onStart();
        break;
    case MSG_SCENE_STOP:
        onStop();
        removeCopies();
        shot_.reset();
        break;
    case MSG_BEFORE_LOOP: onBeforePulse(loopCount_); break;
    case LOOP:
        onPulse(loopCount_);
        if (requested_ == 0 && loopCount_ >= exitTime_) finish(next_);
        break;
    case MSG_SPACE: finish(next_); break;
    default: break;
    }
}

void CIntroScene::playShot() {
    IGameServer* server = GsysBase ? GsysBase->server() : nullptr;
    shot_.reset(server ? server->createSound("In_shot.wav", 0) : nullptr);
    if (shot_) shot_->Play(0);
}

void CIntroScene::drawFade(int32_t p) {
    if (startFade_ < 0 || p < startFade_ || exitTime_ <= startFade_) return;
    fillBlack(0, 0, 1023, 767, int32_t(int64_t(p - startFade_) * 255 / (exitTime_ - startFade_)));
}

Actor* CIntroScene::actor(uint16_t id) { return GsysBase ? GsysBase->findActor(id, 0) : nullptr; }

Actor* CIntroScene::copyActor(uint16_t id, uint32_t fromScene, int32_t depth) {
    Scene* from = GsysBase ? GsysBase->scene(fromScene) : nullptr;
    Scene* into = CurrentScene;
    auto* a = from ? dynamic_cast<Actor*>(FindSceneObject(from, id, 0)) : nullptr;
    if (!a || !into) return nullptr;
    auto copy = std::make_unique<Actor>(*a);
    copy->instance = 1;
    copy->depth = depth;
    into->AddObject(copy.get(), true);
    copy->flags = 0;
    copies_.push_back(std::move(copy));
    return copies_.back().get();
}

void CIntroScene::removeCopies() {
    for (auto& c : copies_)
        if (CurrentScene) CurrentScene->RemoveObject(c.get());
    copies_.clear();
}

void CIntroScene::place(Actor* a, int32_t x, int32_t y, uint16_t movement, int32_t depth, bool start, bool loop) {
    if (!a) return;
    a->loop = 0;
    if (a->Running()) a->StopMovement();
    a->depth = depth;
    a->PlaceAt(x, y, movement, 0);
    if (start) loop ? a->StartLoopingMovement(movement, 0) : a->StartMovement(movement, 0);
}

// ---- Maps ----

void CRussiaMap::onStart() {
    prepoint_ = scriptPulses("PREPOINT_TIME");
    zoom_.reset();
    if (GsysBase) GsysBase->hideCursor();
}

void CRussiaMap::onPulse(int32_t p) {
    if (p >= prepoint_ && !zoom_.active()) zoom_.setup(target_[0], target_[1], target_[2], target_[3], 18, 0xFFFFFF);
    if (zoom_.active()) zoom_.step();
}

// ---- First winter ----

void CFirstWinter::onStart() {
    Actor* a = actor(363);
    place(a, -51, 516, 364, 200, true, false);
    phase_ = 0;
    countdown_ = frameCount(a, 364) - 2;
    startBackgroundSound("In_bkg1.wav");
}

void CFirstWinter::onPulse(int32_t) {
    if (phase_ >= 2 || --countdown_ > 0) return;
    Actor* a = actor(363);
    if (phase_ == 0) {
        restartAtPlace(a, 366);
        countdown_ = frameCount(a, 366);
        phase_ = 1;
    } else {
        restartAtPlace(a, 368);
        if (a) a->loop = 1;
        phase_ = 2;
    }
}

// ---- Scheme ----

void CScheme::apply(int node, int32_t code, bool wind) {
    Actor* first = first_[size_t(node)];
    Actor* second = second_[size_t(node)];
    const int32_t x = kNodeXY[node][0], y = kNodeXY[node][1];
    codes_[size_t(node)] = code;
    auto hide = [](Actor* a) {
        if (!a) return;
        a->loop = 0;
        if (a->Running()) a->StopMovement();
        a->flags &= uint16_t(~Actor::kVisible);
    };
    auto show = [&](Actor* a, uint16_t movement, bool start) {
        if (!a) return;
        place(a, x, y, movement, 200, start, false);
        if (start && wind) a->FinishMovement();
    };
    switch (code) {
    case kSecondPlaced: hide(first); show(second, kSecondMove, false); break;
    case kFirstPlaced: hide(second); show(first, kFirstMove, false); break;
    case kSecondStarted: hide(first); show(second, kSecondMove, true); break;
    case kFirstStarted: hide(second); show(first, kFirstMove, true); break;
    default: hide(first); hide(second); break;
    }
}

void CScheme::onStart() {
    const int e = std::clamp(entry(), 1, 4);
    next_ = e == 1 ? 24 : e == 2 ? 25 : e == 3 ? 29 : 28;
    first_[0] = actor(kFirstMarker);
    second_[0] = actor(kSecondMarker);
    for (int i = 1; i < kNodes; ++i) {
        first_[size_t(i)] = copyActor(kFirstMarker, 0, 200);
        second_[size_t(i)] = copyActor(kSecondMarker, 0, 200);
        for (Actor* a : {first_[size_t(i)], second_[size_t(i)]})
            if (a) a->SetPosition(200, 0);
    }
    const SchemeEntry& entry = kEntries[e - 1];
    for (int i = 0; i < kNodes; ++i) apply(i, entry.initial[i], true);
    if (ImageObject* shot = GsysBase ? GsysBase->findStaticObject(kShotMark, 0) : nullptr) {
        shot->x = kOffScreen;
        shot->y = kOffScreen;
    }
    zoom_.reset();
    steps_ = 0;
    stepsFrom_ = -1;
    if (entry.zoom) zoom_.setup(entry.rect[0], entry.rect[1], entry.rect[2], entry.rect[3], 5, 0xFF0000);
    else stepsFrom_ = 0;
}

void CScheme::onStop() {
    for (int i = 0; i < kNodes; ++i) {
        first_[size_t(i)] = second_[size_t(i)] = nullptr;
    }
    if (Actor* a = actor(kFirstMarker)) a->flags = 0;
    if (Actor* a = actor(kSecondMarker)) a->flags = 0;
}

void CScheme::onPulse(int32_t p) {
    const int e = std::clamp(entry(), 1, 4);
    const SchemeEntry& entry = kEntries[e - 1];
    if (zoom_.active()) {
        const bool was = zoom_.done();
        zoom_.step();
        if (!was && zoom_.done()) {
            playShot();
            if (ImageObject* shot = GsysBase ? GsysBase->findStaticObject(kShotMark, 0) : nullptr) {
                const CPoint size = shot->GetSize();
                shot->x = (entry.rect[0] + entry.rect[2]) / 2 - size.x / 2 + ViewportRect.left;
                shot->y = (entry.rect[1] + entry.rect[3]) / 2 - size.y / 2 + ViewportRect.top;
            }
            stepsFrom_ = p;
        }
    }
    if (stepsFrom_ >= 0 && stepsFrom_ == 0) stepsFrom_ = p;
    if (stepsFrom_ > 0 && steps_ < 3 && p >= stepsFrom_ + 6 * steps_) {
        const int from = steps_ == 0 ? 0 : steps_ == 1 ? 1 : 4;
        const int to = steps_ == 0 ? 1 : steps_ == 1 ? 4 : kNodes;
        for (int i = from; i < to; ++i) apply(i, entry.later[i], false);
        ++steps_;
    }
    if (e == 1) drawFade(p);
}

// ---- Spring ----

void CSpring::onStart() {
    startBackgroundSound("In_bkg2.wav");
    counter_ = 0;
    if (process_ == 25) {
        Actor* a = actor(345);
        place(a, 442, 569, 346, 100, true, true);
        const int32_t repeat = setScript_ && setScript_->has("REPEAT_NUM") ? setScript_->value("REPEAT_NUM") : 1;
        leapAt_ = frameCount(a, 346) * std::max(repeat, 1);
        next_ = 26;
    } else {
        place(actor(383), 439, 576, 384, 50, false, false);
        place(actor(387), 545, 484, 388, 75, false, false);
        place(actor(373), 464, 502, 376, 100, false, false);
        place(actor(380), 706, 609, 381, 100, true, false);
        next_ = 21;
    }
}

void CSpring::onPulse(int32_t p) {
    if (process_ == 25) {
        if (p == leapAt_) {
            restartAtPlace(actor(345), 353);
            playShot();
        }
        return;
    }
    const int32_t c = counter_;
    counter_ = (counter_ + 1) % 128;
    Actor* a383 = actor(383);
    Actor* a387 = actor(387);
    Actor* a373 = actor(373);
    switch (c) {
    case 0: restartAtPlace(a373, 377); break;
    case 4:
        restartAtPlace(a387, 388);
        if (a387) a387->depth = 75;
        break;
    case 6:
        if (a383) a383->flags &= uint16_t(~Actor::kVisible);
        break;
    case 20:
        if (a383) a383->flags |= Actor::kVisible;
        restartAtPlace(a383, 384);
        break;
    case 34:
    case 95: restartAtPlace(a373, 374); break;
    case 60: restartAtPlace(a373, 376); break;
    case 96:
        if (a387) a387->depth = 125;
        break;
    default: break;
    }
}

// ---- Summer ----

void CSummer::onStart() {
    next_ = outroByTime() ? 1 : 18;
    place(actor(340), 125, 424, 341, 100, true, true);
    startBackgroundSound("In_bkg3.wav");
    if (outroByTime()) {
        walker_.make(scriptPulses("MASCOT_SHOW_TIME"), scriptPulses("MASCOT_START_TIME"), scriptPulses("MASCOT_BYE_TIME"));
        if (GsysBase) GsysBase->hideCursor();
    }
}

void CSummer::onStop() { walker_.remove(); }

void CSummer::onBeforePulse(int32_t p) {
    if (outroByTime()) walker_.pulse(p);
}

// ---- Autumn ----

void CAutumn::onStart() {
    startBackgroundSound("In_bkg4.wav");
    kill_ = scriptPulses("KILL_TIME");
    killed_ = false;
    place(actor(93), 419, 603, 94, 90, true, true);
    place(actor(97), 489, 548, 204, 110, true, true);
    place(actor(539), 646, 592, 540, 100, true, false);
    place(actor(535), 663, 558, 536, 150, true, false);
    place(actor(542), 345, 511, 543, 130, true, true);
    alt539_ = alt535_ = false;
    wait539_ = frameCount(actor(539), 540) + 18;
    wait535_ = frameCount(actor(535), 536) + 10;
}

void CAutumn::onPulse(int32_t p) {
    if (!killed_ && p < kill_) {
        if (--wait539_ <= 0) {
            alt539_ = !alt539_;
            const uint16_t m = alt539_ ? 545 : 540;
            restartAtPlace(actor(539), m);
            wait539_ = frameCount(actor(539), m) + (alt539_ ? 9 : 18);
        }
        if (--wait535_ <= 0) {
            alt535_ = !alt535_;
            const uint16_t m = alt535_ ? 534 : 536;
            restartAtPlace(actor(535), m);
            wait535_ = frameCount(actor(535), m) + (alt535_ ? 15 : 10);
        }
    } else if (!killed_) {
        killed_ = true;
        restartAtPlace(actor(93), 546);
        restartAtPlace(actor(97), 548);
        restartAtPlace(actor(539), 552);
        restartAtPlace(actor(535), 550);
        if (Actor* a = actor(542)) {
            a->loop = 0;
            if (a->Running()) a->StopMovement();
            a->flags &= uint16_t(~Actor::kVisible);
        }
        playShot();
    }
    drawFade(p);
}

// ---- Winter panorama ----

void CWinterPanorama::onStart() {
    lead_ = copyActor(349, 0, 220);
    second_ = copyActor(349, 0, 200);
    place(lead_, -170, 494, 350, 220, true, true);
    startBackgroundSound("In_bkg1.wav");
    maleLook_ = scriptPulses("MALE_LOOK_TIME");
    turned_ = looked_ = false;
}

void CWinterPanorama::onStop() { lead_ = second_ = nullptr; }

void CWinterPanorama::onPulse(int32_t p) {
    if (p == 9) place(second_, -170 + ViewportRect.left, 531, 350, 200, true, true);
    if (p == 20) place(actor(349), -170 + ViewportRect.left, 506, 350, 210, true, true);
    Actor* male = actor(349);
    if (p >= maleLook_ && !turned_ && male) {
        turnTo(male, 579);
        turned_ = true;
    } else if (turned_ && !looked_ && male && !male->queueId) {
        restartAtPlace(male, 348);
        looked_ = true;
    }
    if (lead_ && lead_->x - ViewportRect.left > 512 && GsysBase) GsysBase->moveSceneScreen(9, 0);
}

// ---- Second winter ----

void CSecondWinter::onStart() {
    Actor* a = actor(358);
    place(a, 24, 519, 359, 200, true, false);
    hideAt_ = frameCount(a, 359) - 1;
    startBackgroundSound("In_bkg1.wav");
}

void CSecondWinter::onPulse(int32_t p) {
    if (p == hideAt_)
        if (Actor* a = actor(358)) {
            a->loop = 0;
            if (a->Running()) a->StopMovement();
            a->flags &= uint16_t(~Actor::kVisible);
        }
}

// ---- Outros ----

COutroWin::COutroWin() : CIntroScene(572, 1) {
    soundSet_->play({"fo_1.wav", "fo_2.wav", "fo_3.wav", "fo_4.wav"}, 6, 30);
}

void COutroWin::onStart() {
    if (GsysBase) GsysBase->setEventSounds(false);
    walker_.make(scriptPulses("MASCOT_SHOW_TIME"), scriptPulses("MASCOT_START_TIME"), scriptPulses("MASCOT_BYE_TIME"));
    lead_ = copyActor(349, 339, 220);
    second_ = copyActor(349, 339, 200);
    place(lead_, -170, 500, 350, 220, true, true);
    startBackgroundSound("In_bkg4.wav");
    if (CurrentScene) CurrentScene->scrollX = 10;
    if (GsysBase) GsysBase->hideCursor();
}

void COutroWin::onStop() {
    lead_ = second_ = nullptr;
    walker_.remove();
    if (GsysBase) GsysBase->setEventSounds(true);
}

void COutroWin::onBeforePulse(int32_t p) {
    if (p == 27) place(second_, -170 + ViewportRect.left, 525, 350, 200, true, true);
    walker_.pulse(p);
}

void COutroWin::onPulse(int32_t) {
    if (lead_ && lead_->x - ViewportRect.left > 512 && GsysBase) GsysBase->moveSceneScreen(10, 0);
}

void COutroLose::onStart() {
    if (GsysBase) GsysBase->setEventSounds(false);
    for (uint16_t id : {uint16_t(576), uint16_t(577)})
        if (ImageObject* o = GsysBase ? GsysBase->findStaticObject(id, 0) : nullptr) {
            o->x = kOffScreen;
            o->y = kOffScreen;
        }
    bye_ = scriptPulses("MASCOT_BYE_TIME");
    Scene* templ = GetScene(kTemplateScene);
    Scene* scene = CurrentScene;
    mascot_.reset();
    mascotPicture_ = nullptr;
    if (templ && scene) {
        if (auto* a = dynamic_cast<Actor*>(FindSceneObject(templ, kMascotActor, 0))) {
            mascot_ = std::make_unique<Actor>(*a);
            mascot_->instance = 1;
            mascot_->depth = 10;
            scene->AddObject(mascot_.get(), true);
            mascot_->flags = 0;
        }
        if (ImageObject* o = templ->FindStaticObject(kMascotPicture, 0)) {
            auto copy = std::make_unique<ImageObject>(*o);
            copy->depth = 20;
            copy->x = copy->homeX = kOffScreen;
            copy->y = copy->homeY = kOffScreen;
            mascotPicture_ = copy.get();
            scene->InsertByDepth(std::move(copy));
        }
    }
    moves_.setup(mascot_.get(), {{351, 554}, {351, 555}, {554, 351}, {554, 554}, {554, 555}, {555, 351}, {555, 554}, {555, 555}},
                 1, 6);
    if (GsysBase) GsysBase->hideCursor();
}

void COutroLose::onStop() {
    moves_.clear();
    if (Scene* scene = CurrentScene) {
        if (mascot_) scene->RemoveObject(mascot_.get());
        if (mascotPicture_) scene->DeleteObject(mascotPicture_);
    }
    mascot_.reset();
    mascotPicture_ = nullptr;
    if (GsysBase) GsysBase->setEventSounds(true);
}

void COutroLose::onBeforePulse(int32_t p) {
    if (p < 83) fillBlack(0, 0, 1023, 767, 255);
    else fillBlack(512, 384, 1023, 767, 255);
}

void COutroLose::onPulse(int32_t p) {
    ImageObject* picture = GsysBase ? GsysBase->findStaticObject(587, 0) : nullptr;
    ImageObject* left = GsysBase ? GsysBase->findStaticObject(576, 0) : nullptr;
    ImageObject* right = GsysBase ? GsysBase->findStaticObject(577, 0) : nullptr;
    if (p <= 24) {
        drawStatic(picture, 0, 0, 255);
    } else if (p <= 60) {
        drawStatic(picture, 0, 0, 255);
        fillBlack(0, 0, 1023, 767, std::clamp((p * 255 - 6120) / 36, 0, 255));
        drawStatic(left, 174, 239, 255);
        drawStatic(right, 694, 231, 255);
    } else if (p <= 84) {
        const int32_t alpha = std::clamp(255 - (p * 255 - 15300) / 24, 0, 255);
        drawStatic(left, 174, 239, alpha);
        drawStatic(right, 694, 231, alpha);
    }
    if (p >= 61) fillBlack(0, 0, 50, 50, 255);
    if (p == 108 && mascot_) {
        mascot_->PlaceAt(ViewportRect.left + CMascotWalker::kHomeX, ViewportRect.top + CMascotWalker::kHomeY, 351, 0);
        if (mascotPicture_) {
            mascotPicture_->x = ViewportRect.left + CMascotWalker::kHomeX - 97;
            mascotPicture_->y = ViewportRect.top + CMascotWalker::kHomeY - 112;
        }
    }
    if (p == 132) moves_.startFirst();
    if (p > 132 && p < bye_) moves_.pulse();
    if (p == bye_) turnTo(mascot_.get(), 352);
}
