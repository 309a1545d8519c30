/*
 * Plays the scenes of the intro and its two outros, pulse by pulse, mostly from tables of
 * placements, cues and steps. CIntroScene turns messages into hooks: the start message calls
 * onStart, the one before the loop onBeforePulse, the loop onPulse, and the stop message onStop,
 * after which the copied actors are removed. A scene ends when space is pressed or EXIT_TIME is
 * reached, and both hand next_ to finish(), so a scene with several successors must choose next_
 * in onStart. CZoomFrame, CMoveChain and CMascotWalker are small state machines which the scenes
 * set up and then advance once a pulse. Scene coordinates and screen coordinates differ by
 * ViewportRect, so whatever must stay fixed on the screen adds its left and top.
 */
#include "scenes/games/intro_scenes.h"

#include <algorithm>
#include <iterator>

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
using intro::Cue;
using intro::CueKind;
using intro::kKeepDepth;
using intro::Placement;
namespace ids = intro::ids;
namespace process = intro::process;

namespace {

// Objects parked at this coordinate stay in their scene but fall outside the 1024 by 768 view.
constexpr int32_t kOffScreen = -10000;
// Where the mascot's badge stands from the mascot's feet.
constexpr int32_t kBadgeX = -97, kBadgeY = -112;

OgSurface* surface() { return TargetSurface(); }

// Alpha is a mode of the surface, not an argument of the fill, so it is switched on just for the
// fill and off again; left on, it would make later drawing translucent. An alpha of 0 or less
// draws nothing, and 255 or more fills opaquely without touching the mode.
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
    // The viewport's origin turns the screen position into the scene position passed to Draw, so
    // the picture keeps its place on the screen when the scene has scrolled.
    o->Draw(x + ViewportRect.left, y + ViewportRect.top);
    if (alpha < 255) ogSetAlpha(s, 0, 0);
}

// Callers use the result as a duration in pulses. A missing actor or movement counts as 0, so
// whatever waits for its end comes at once.
int32_t frameCount(Actor* a, uint16_t movement) {
    Movement* m = a ? a->FindMovement(movement) : nullptr;
    return m ? int32_t(m->FrameCount()) : 0;
}

// Plays the movement again from where the actor stands.
void restartAtPlace(Actor* a, uint16_t movement) {
    if (!a) return;
    // Clearing loop makes the new movement play once even if the actor was looping before. A
    // caller that wants a loop has to set it after this call, as CFirstWinter does.
    a->loop = 0;
    if (a->Running()) a->StopMovement();
    a->StartMovement(movement, 0);
}

void stopAndHide(Actor* a) {
    if (!a) return;
    a->loop = 0;
    if (a->Running()) a->StopMovement();
    a->flags &= uint16_t(~Actor::kVisible);
}

// Freezes the actor in a single picture. Clearing movement while still is set is also how
// CMascotWalker::pulse recognises such a pose. If the actor lacks the picture, it is merely
// stopped.
void turnTo(Actor* a, uint16_t pose) {
    if (!a) return;
    a->loop = 0;
    if (a->Running()) a->StopMovement();
    if (ActorPicture* p = a->FindPicture(pose)) {
        // The picture's hot spot lands on the actor's position: with the actor at (300, 500) and a
        // hot spot of (40, 100), the picture goes to (260, 400).
        p->x = a->x - p->hotX;
        p->y = a->y - p->hotY;
        a->still = p;
        a->movement = nullptr;
    }
}

// The marker codes of the scheme's nodes.
enum MarkerCode : int32_t { kNone = 14, kSecondPlaced = 15, kFirstPlaced = 16, kSecondStarted = 17, kFirstStarted = 18 };

// The order matters: CScheme::onPulse changes node 0 first, then nodes 1 to 3 of the middle row,
// then nodes 4 to 12 of the bottom row.
const int32_t kNodeXY[CScheme::kNodes][2] = {{514, 97},  {304, 341}, {514, 407}, {721, 340}, {52, 462},
                                             {132, 552}, {237, 614}, {398, 667}, {514, 677}, {629, 662},
                                             {790, 610}, {888, 547}, {968, 463}};

// One visit to the scheme: the markers it opens with, those the three waves change them to, and
// the rectangle the zoom frame closes on. In later, kNone hides both markers of a node and does
// not mean "leave as it was".
struct SchemeEntry {
    int32_t initial[CScheme::kNodes];
    int32_t later[CScheme::kNodes];
    bool zoom;
    int32_t rect[4];
};
// Row entry() - 1 is used. Each zoom rectangle is centred on a node: the second row's on node 0 at
// (514, 97), the third's on node 2 at (514, 407), the fourth's on node 7 at (398, 667). The third
// row ends with markers on nodes 2 and 9 alone, since its other later codes are 14.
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

// The mascot's movements and those that may follow each.
constexpr CMoveChain::Link kWalkerMoves[] = {
    {ids::kMascotBreathe, ids::kMascotWave}, {ids::kMascotBreathe, ids::kMascotNod},
    {ids::kMascotBreathe, ids::kMascotCrouch}, {ids::kMascotWave, ids::kMascotBreathe},
    {ids::kMascotWave, ids::kMascotWave},     {ids::kMascotWave, ids::kMascotNod},
    {ids::kMascotWave, ids::kMascotCrouch},   {ids::kMascotNod, ids::kMascotBreathe},
    {ids::kMascotNod, ids::kMascotWave},      {ids::kMascotNod, ids::kMascotNod},
    {ids::kMascotNod, ids::kMascotCrouch},    {ids::kMascotCrouch, ids::kMascotJump},
    {ids::kMascotCrouch, ids::kMascotLand},   {ids::kMascotJump, ids::kMascotJump},
    {ids::kMascotJump, ids::kMascotLand},     {ids::kMascotLand, ids::kMascotBreathe},
    {ids::kMascotLand, ids::kMascotWave},     {ids::kMascotLand, ids::kMascotNod},
    {ids::kMascotLand, ids::kMascotCrouch},
};
// In the lost outro the mascot only waves and nods.
constexpr CMoveChain::Link kMournerMoves[] = {
    {ids::kMascotBreathe, ids::kMascotWave}, {ids::kMascotBreathe, ids::kMascotNod},
    {ids::kMascotWave, ids::kMascotBreathe}, {ids::kMascotWave, ids::kMascotWave},
    {ids::kMascotWave, ids::kMascotNod},     {ids::kMascotNod, ids::kMascotBreathe},
    {ids::kMascotNod, ids::kMascotWave},     {ids::kMascotNod, ids::kMascotNod},
};

// The first winter: the leopard walks, stops and looks, and rests; each movement after the one
// before ends (the look comes two pulses early).
struct Step {
    uint16_t movement;
    // Taken off this movement's own frame count, so it belongs to the step being left, not to the
    // one that then starts early.
    int32_t early;
    bool loop;
};
// The last step has to loop: onPulse stops advancing once it is reached, and nothing would restart
// it.
constexpr Step kSnowLeopardSteps[] = {
    {ids::kSnowLeopardWalk, 2, false},
    {ids::kSnowLeopardLooks, 0, false},
    {ids::kSnowLeopardRests, 0, true},
};

// Spring's leaping leopard, and the prey under the crane, whose cues come round every cycle.
constexpr Placement kLeapPlacement[] = {{ids::kStalkingLeopard, 442, 569, ids::kStalk, 100, true, true}};
// Only the crane starts moving at once; the three deer stand where they are placed until a cue
// starts them.
constexpr Placement kPreyPlacements[] = {
    {ids::kSpringDeer, 439, 576, ids::kSpringDeerGraze, 50, false, false},
    {ids::kSpringRoeDeer, 545, 484, ids::kSpringRoeDeerWalk, 75, false, false},
    {ids::kSpringMuskDeer, 464, 502, ids::kSpringMuskDeerGraze, 100, false, false},
    {ids::kCrane, 706, 609, ids::kCraneFly, 100, true, false},
};
// The counter runs from 0 to 127, so a cue in kPreyCues needs a pulse below 128 to be played.
constexpr int32_t kPreyCycle = 128;
// State set by a cue lasts over the end of the cycle: the roe deer gets depth 125 at pulse 96 and
// keeps it until pulse 4 of the next round puts it back to 75.
constexpr Cue kPreyCues[] = {
    {0, ids::kSpringMuskDeer, ids::kSpringMuskDeerWalk},
    {4, ids::kSpringRoeDeer, ids::kSpringRoeDeerWalk, 75},
    {6, ids::kSpringDeer, 0, kKeepDepth, CueKind::kHide},
    {20, ids::kSpringDeer, ids::kSpringDeerGraze, kKeepDepth, CueKind::kShow},
    {34, ids::kSpringMuskDeer, ids::kSpringMuskDeerLook},
    {60, ids::kSpringMuskDeer, ids::kSpringMuskDeerGraze},
    {95, ids::kSpringMuskDeer, ids::kSpringMuskDeerLook},
    {96, ids::kSpringRoeDeer, 0, 125, CueKind::kDepth},
};

constexpr Placement kSummerPlacements[] = {
    {ids::kRestingLeopard, 125, 424, ids::kRestingLeopardLie, 100, true, true}};

// Autumn: the animals at their start, the two that graze and look up by turns (the movement and
// the pause after it, grazing first), and the flight at the shot (pulses counted from the shot).
constexpr Placement kAutumnPlacements[] = {
    {ids::kAutumnDeer, 419, 603, ids::kAutumnDeerGraze, 90, true, true},
    {ids::kBoar, 489, 548, ids::kBoarRoot, 110, true, true},
    {ids::kAutumnRoeDeer, 646, 592, ids::kAutumnRoeDeerGraze, 100, true, false},
    {ids::kAutumnMuskDeer, 663, 558, ids::kAutumnMuskDeerGraze, 150, true, false},
    {ids::kPheasant, 345, 511, ids::kPheasantPeck, 130, true, true},
};
// Both arrays are indexed by Turns::looking, so index 0 is grazing and index 1 is looking up.
struct Turn {
    uint16_t actor;
    uint16_t movement[2];
    int32_t pause[2];
};
constexpr Turn kAutumnTurns[2] = {
    {ids::kAutumnRoeDeer, {ids::kAutumnRoeDeerGraze, ids::kAutumnRoeDeerLook}, {18, 9}},
    {ids::kAutumnMuskDeer, {ids::kAutumnMuskDeerGraze, ids::kAutumnMuskDeerLook}, {10, 15}},
};
constexpr Cue kAutumnFlight[] = {
    {0, ids::kAutumnDeer, ids::kAutumnDeerFlee},
    {0, ids::kBoar, ids::kBoarFlee},
    {0, ids::kAutumnRoeDeer, ids::kAutumnRoeDeerFlee},
    {0, ids::kAutumnMuskDeer, ids::kAutumnMuskDeerFlee},
    {0, ids::kPheasant, 0, kKeepDepth, CueKind::kStopAndHide},
};

// The walking leopards of the panorama and the won outro: the lead and the one behind it are
// copies of the scene's leopard, which the panorama sends last.
constexpr int8_t kLead = 0, kFollower = 1;
// Left of the view's edge, so the leopards walk into sight. A kEnter cue adds the viewport's left
// to it, because the scene may have scrolled by then.
constexpr int32_t kLeopardsEnterX = -170;
constexpr Cue kPanoramaCues[] = {
    {9, ids::kWalkingLeopard, ids::kWalkingLeopardWalk, 200, CueKind::kEnter, kLeopardsEnterX, 531, kFollower},
    {20, ids::kWalkingLeopard, ids::kWalkingLeopardWalk, 210, CueKind::kEnter, kLeopardsEnterX, 506},
};
constexpr Cue kOutroWinCues[] = {
    {27, ids::kWalkingLeopard, ids::kWalkingLeopardWalk, 200, CueKind::kEnter, kLeopardsEnterX, 525, kFollower},
};

constexpr Placement kSecondWinterPlacements[] = {
    {ids::kLeavingLeopard, 24, 519, ids::kLeavingLeopardWalk, 200, true, false}};

// The lost outro: the empty forest, then it fades to black under the last leopard and the fading
// tracks, which fade in their turn; the screen is black but for its bottom right quarter from
// kDarkUntil, where the mascot shows and starts moving.
constexpr int32_t kForestUntil = 24, kFadeUntil = 60, kPortraitsUntil = 84, kDarkUntil = 83;
// Between these two pulses the mascot stands still for 24 pulses before its movement chain begins.
constexpr int32_t kMournerShows = 108, kMournerStarts = 132;
constexpr int32_t kLastLeopardX = 174, kLastLeopardY = 239, kTracksX = 694, kTracksY = 231;

} // namespace

// ---- Zoom frame ----

void CZoomFrame::setup(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t steps, uint32_t colour) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    // Kept at 1 or more, because step() divides by it and takes 0 to mean that no frame is set up.
    steps_ = std::max(steps, 1);
    colour_ = colour;
    state_ = 'A';
    counter_ = 0;
}

// In state 'A' four double lines close in from the screen's edges to the rectangle; after that 'B'
// (outline) and 'C' (outline with a tint) alternate without end. The counter advances even when
// there is no surface, so the timing of whoever waits for the frame does not depend on drawing.
void CZoomFrame::step() {
    OgSurface* s = surface();
    if (!steps_) return;
    if (state_ == 'A') {
        const int32_t k = ++counter_;
        // Each line covers k/steps of its way, measured from its own edge. With left 464, right
        // 564 and 5 steps, the first pulse gives 464 / 5 = 92 and 1024 - 460 / 5 = 932, and the
        // fifth lands exactly on 464 and 564.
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
        // The blinking outline starts on the next pulse, not on the one that completes the
        // approach.
        return;
    }
    if (s) {
        // The second round is one pixel further out, which makes the outline two pixels thick and
        // leaves the inside free.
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
    // Each look lasts three pulses, the plain outline first.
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
    // A maximum below the minimum is raised to it, so the range in pulse() cannot turn negative.
    maxDelay_ = std::max(maxDelay, minDelay);
    // Lets pulse() choose a successor even if startFirst() was never called.
    last_ = links_.empty() ? 0 : links_.front().from;
    // -1 means that no pause has been drawn yet; pulse() draws one once the actor has come to
    // rest.
    wait_ = -1;
}

// Starts with the target of the first link, not its source, so the first row of a table decides
// the opening: kWalkerMoves and kMournerMoves both begin with the wave.
void CMoveChain::startFirst() {
    if (!actor_ || links_.empty()) return;
    last_ = links_.front().to;
    actor_->loop = 0;
    actor_->StartMovement(last_, 0);
    wait_ = -1;
}

// Waits for the running movement to end, draws a random pause, counts it down and then starts a
// random successor. A drawn pause of 3 is set on one pulse and the movement starts three pulses
// later.
void CMoveChain::pulse() {
    if (!actor_ || links_.empty() || actor_->Running()) return;
    if (wait_ < 0) {
        // The + 1 makes the maximum reachable: with 1 and 6 the remainder is 0 to 5 and the pause
        // 1 to 6. Equal bounds skip the random number.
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
    // Has to come before scene_ is overwritten, since remove() takes earlier copies out of the
    // scene stored there.
    remove();
    show_ = showPulse;
    start_ = startPulse;
    bye_ = byePulse;
    scene_ = CurrentScene;
    Scene* templ = GetScene(ids::kTemplateScene);
    if (!scene_ || !templ) return false;
    if (auto* a = dynamic_cast<Actor*>(FindSceneObject(templ, ids::kMascot, 0))) {
        // The walker owns this copy and the scene gets only a pointer, so remove() must withdraw
        // it before freeing it. Instance 1 tells it apart from an original with instance 0.
        actor_ = std::make_unique<Actor>(*a);
        actor_->instance = 1;
        actor_->depth = 10;
        scene_->AddObject(actor_.get(), true);
        // Clears kVisible along with the other flags, so the mascot is in the scene but not shown
        // before its pulse.
        actor_->flags = 0;
    }
    if (ImageObject* o = templ->FindStaticObject(ids::kMascotBadge, 0)) {
        auto copy = std::make_unique<ImageObject>(*o);
        copy->depth = 20;
        copy->x = copy->homeX = kOffScreen;
        copy->y = copy->homeY = kOffScreen;
        // Ownership of the badge passes to the scene below; picture_ is only a borrowed pointer
        // for moving it and for having the scene delete it.
        picture_ = copy.get();
        scene_->InsertByDepth(std::move(copy));
    }
    moves_.setup(actor_.get(), {std::begin(kWalkerMoves), std::end(kWalkerMoves)}, 1, 6);
    lastLeft_ = ViewportRect.left;
    shown_ = false;
    return actor_ != nullptr;
}

// Expects one call per pulse, because the three moments are matched exactly and the scroll is
// measured against the previous call. On the showing pulse PlaceAt already uses the current
// viewport, so following the scroll begins one pulse later; otherwise that pulse's shift would be
// added twice.
void CMascotWalker::pulse(int32_t p) {
    if (!actor_) return;
    const int32_t left = ViewportRect.left, top = ViewportRect.top;
    if (p == show_) {
        actor_->PlaceAt(left + kHomeX, top + kHomeY, ids::kMascotBreathe, 0);
        if (picture_) {
            picture_->x = left + kHomeX + kBadgeX;
            picture_->y = top + kHomeY + kBadgeY;
        }
        shown_ = true;
    }
    if (p == start_) moves_.startFirst();
    if (p == bye_) turnTo(actor_.get(), ids::kMascotBye);
    if (p > show_ && shown_ && left > lastLeft_) {
        // If the view moves from 100 to 109, the mascot and the badge move 9 to the right as well
        // and so stand still on the screen. Only scrolling to the right is followed.
        const int32_t dx = left - lastLeft_;
        actor_->SetPosition(actor_->x + dx, actor_->y);
        // A pose set by turnTo has coordinates of its own, so it has to be shifted along with the
        // actor.
        if (actor_->still && !actor_->movement) actor_->still->x += dx;
        if (picture_) picture_->x += dx;
    }
    // Both bounds are exclusive: startFirst() has the starting pulse to itself, and from the
    // farewell on no new movement replaces the pose.
    if (p > start_ && p < bye_) moves_.pulse();
    // Kept up to date before the mascot shows too, so that scrolling done earlier is not made up
    // in one jump.
    lastLeft_ = left;
}

// The chain lets go of the actor first, then the scene, and only then is the actor freed, so
// nobody is left holding a dead pointer. The badge belongs to the scene and is deleted by it. On a
// second call scene_ is null and no scene is touched.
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
        // -1 stands for a scene without a fade, which drawFade tests for.
        startFade_ = setScript_ && setScript_->has("START_FADE") ? int32_t(setScript_->pulses("START_FADE")) : -1;
        onStart();
        break;
    case MSG_SCENE_STOP:
        // The scene's own onStop runs while the copies still exist, so it can drop its plain
        // pointers to them before removeCopies() frees them.
        onStop();
        removeCopies();
        shot_.reset();
        break;
    case MSG_BEFORE_LOOP: onBeforePulse(loopCount_); break;
    case LOOP:
        onPulse(loopCount_);
        // Once a change has been requested, the time limit does not ask again.
        if (requested_ == 0 && loopCount_ >= exitTime_) finish(next_);
        break;
    case MSG_SPACE: finish(next_); break;
    default: break;
    }
}

void CIntroScene::playShot() {
    IGameServer* server = GsysBase ? GsysBase->server() : nullptr;
    // The member keeps the sound alive after this method returns; it goes at the scene's stop or
    // when another shot replaces it. Without a server there is simply no sound.
    shot_.reset(server ? server->createSound("In_shot.wav", 0) : nullptr);
    if (shot_) shot_->Play(0);
}

// The darkness grows evenly from START_FADE to EXIT_TIME: with 100 and 200, pulse 150 gives 50 *
// 255 / 100 = 127. An exit time not after the start of the fade is turned away, which also
// prevents a division by zero; the 64-bit product cannot overflow.
void CIntroScene::drawFade(int32_t p) {
    if (startFade_ < 0 || p < startFade_ || exitTime_ <= startFade_) return;
    fillBlack(0, 0, 1023, 767, int32_t(int64_t(p - startFade_) * 255 / (exitTime_ - startFade_)));
}

// Asks for instance 0, while copies carry instance 1; those are reached through the pointers their
// scene keeps, or through cueCopy().
Actor* CIntroScene::actor(uint16_t id) { return GsysBase ? GsysBase->findActor(id, 0) : nullptr; }

// The returned pointer is borrowed from copies_ and lasts until removeCopies(); growth of the
// vector does not move the actor itself. The result is null when the source scene, the actor or
// the current scene is missing, so callers have to allow for that.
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
    // Each copy leaves the scene before clear() frees it, as the scene holds only a pointer.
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
    // Without start the actor just stands at the place and movement set above; loop then has no
    // effect.
    if (start) loop ? a->StartLoopingMovement(movement, 0) : a->StartMovement(movement, 0);
}

void CIntroScene::placeAll(std::span<const Placement> placements) {
    for (const Placement& p : placements) place(actor(p.actor), p.x, p.y, p.movement, p.depth, p.start, p.loop);
}

// Cues fire only on an exact match, so the caller has to come by once for every pulse: a skipped
// pulse loses its cues and a repeated one plays them twice. A cue whose actor or copy is absent is
// passed over.
void CIntroScene::runCues(std::span<const Cue> cues, int32_t pulse) {
    for (const Cue& c : cues) {
        if (c.pulse != pulse) continue;
        Actor* a = c.copy == intro::kSceneActor ? actor(c.actor) : cueCopy(c.copy);
        if (!a) continue;
        switch (c.kind) {
        case CueKind::kRestart: restartAtPlace(a, c.movement); break;
        // Nothing to do here, since the depth is applied after the switch for every kind of cue.
        case CueKind::kDepth: break;
        // The movement is left as it is while the actor is hidden, unlike with kStopAndHide.
        case CueKind::kHide: a->flags &= uint16_t(~Actor::kVisible); break;
        case CueKind::kStopAndHide: stopAndHide(a); break;
        case CueKind::kShow:
            a->flags |= Actor::kVisible;
            restartAtPlace(a, c.movement);
            break;
        // place() takes the depth as given, so a cue of this kind has to name a real one and not
        // kKeepDepth.
        case CueKind::kEnter: place(a, c.x + ViewportRect.left, c.y, c.movement, c.depth, true, true); break;
        }
        if (c.depth != kKeepDepth) a->depth = c.depth;
    }
}

// ---- Maps ----

void CRussiaMap::onStart() {
    prepoint_ = scriptPulses("PREPOINT_TIME");
    zoom_.reset();
    if (GsysBase) GsysBase->hideCursor();
}

void CRussiaMap::onPulse(int32_t p) {
    // The frame is set up once, on the first pulse at or after PREPOINT_TIME, and takes its first
    // step in the same pulse. It then stays active, so the test does not start it over.
    if (p >= prepoint_ && !zoom_.active()) zoom_.setup(target_[0], target_[1], target_[2], target_[3], 18, 0xFFFFFF);
    if (zoom_.active()) zoom_.step();
}

// ---- First winter ----

void CFirstWinter::onStart() {
    Actor* a = actor(ids::kSnowLeopard);
    const Step& first = kSnowLeopardSteps[0];
    place(a, -51, 516, first.movement, 200, true, false);
    phase_ = 0;
    // A walk of 40 frames gives 40 - 2 = 38, and onPulse starts the look on its 38th call.
    countdown_ = frameCount(a, first.movement) - first.early;
    startBackgroundSound("In_bkg1.wav");
}

void CFirstWinter::onPulse(int32_t) {
    constexpr int32_t kLast = int32_t(std::size(kSnowLeopardSteps)) - 1;
    if (phase_ >= kLast || --countdown_ > 0) return;
    Actor* a = actor(ids::kSnowLeopard);
    const Step& step = kSnowLeopardSteps[++phase_];
    restartAtPlace(a, step.movement);
    if (step.loop) {
        // Has to follow restartAtPlace, which clears the flag.
        if (a) a->loop = 1;
    } else {
        countdown_ = frameCount(a, step.movement) - step.early;
    }
}

// ---- Scheme ----

void CScheme::apply(int node, int32_t code, bool wind) {
    // Puts one node into the state named by the code. The marker that is not wanted is hidden as
    // the other is shown, so a node never shows both; a code outside the four cases hides the two
    // of them.
    Actor* first = first_[size_t(node)];
    Actor* second = second_[size_t(node)];
    const int32_t x = kNodeXY[node][0], y = kNodeXY[node][1];
    codes_[size_t(node)] = code;
    auto hide = stopAndHide;
    auto show = [&](Actor* a, uint16_t movement, bool start) {
        if (!a) return;
        place(a, x, y, movement, 200, start, false);
        // onStart passes wind to finish started markers at once, as part of the opening picture;
        // the waves in onPulse pass false and let them play.
        if (start && wind) a->FinishMovement();
    };
    switch (code) {
    case kSecondPlaced: hide(first); show(second, ids::kPreyMarkerPulse, false); break;
    case kFirstPlaced: hide(second); show(first, ids::kLeopardMarkerPulse, false); break;
    case kSecondStarted: hide(first); show(second, ids::kPreyMarkerPulse, true); break;
    case kFirstStarted: hide(second); show(first, ids::kLeopardMarkerPulse, true); break;
    default: hide(first); hide(second); break;
    }
}

void CScheme::onStart() {
    const int e = std::clamp(entry(), 1, 4);
    constexpr int32_t kAfter[4] = {process::kSpringPrey, process::kSpringLeap, process::kWinterPanorama,
                                   process::kSecondWinter};
    next_ = kAfter[e - 1];
    // Node 0 uses the scene's own two markers and the other twelve nodes use copies, which is why
    // onStop hides the originals itself while the base class removes the copies.
    first_[0] = actor(ids::kLeopardMarker);
    second_[0] = actor(ids::kPreyMarker);
    for (int i = 1; i < kNodes; ++i) {
        first_[size_t(i)] = copyActor(ids::kLeopardMarker, 0, 200);
        second_[size_t(i)] = copyActor(ids::kPreyMarker, 0, 200);
        for (Actor* a : {first_[size_t(i)], second_[size_t(i)]})
            if (a) a->SetPosition(200, 0);
    }
    const SchemeEntry& entry = kEntries[e - 1];
    for (int i = 0; i < kNodes; ++i) apply(i, entry.initial[i], true);
    if (ImageObject* shot = GsysBase ? GsysBase->findStaticObject(ids::kShot, 0) : nullptr) {
        shot->x = kOffScreen;
        shot->y = kOffScreen;
    }
    zoom_.reset();
    steps_ = 0;
    // stepsFrom_ is the pulse the waves count from. -1 holds them back until the zoom frame has
    // closed; 0, used without a zoom, means "from the next pulse".
    stepsFrom_ = -1;
    if (entry.zoom) zoom_.setup(entry.rect[0], entry.rect[1], entry.rect[2], entry.rect[3], 5, 0xFF0000);
    else stepsFrom_ = 0;
}

void CScheme::onStop() {
    // The copies are freed right after this method, so no pointer to them may remain.
    for (int i = 0; i < kNodes; ++i) {
        first_[size_t(i)] = second_[size_t(i)] = nullptr;
    }
    if (Actor* a = actor(ids::kLeopardMarker)) a->flags = 0;
    if (Actor* a = actor(ids::kPreyMarker)) a->flags = 0;
}

void CScheme::onPulse(int32_t p) {
    const int e = std::clamp(entry(), 1, 4);
    const SchemeEntry& entry = kEntries[e - 1];
    if (zoom_.active()) {
        // Comparing the state before and after the step catches the one pulse on which the frame
        // closes, so the shot sounds once although the frame goes on blinking.
        const bool was = zoom_.done();
        zoom_.step();
        if (!was && zoom_.done()) {
            playShot();
            if (ImageObject* shot = GsysBase ? GsysBase->findStaticObject(ids::kShot, 0) : nullptr) {
                const CPoint size = shot->GetSize();
                // Centres the picture on the rectangle: for 464 to 564 the middle is 514, and a
                // picture 60 wide goes to 484, plus the viewport's left.
                shot->x = (entry.rect[0] + entry.rect[2]) / 2 - size.x / 2 + ViewportRect.left;
                shot->y = (entry.rect[1] + entry.rect[3]) / 2 - size.y / 2 + ViewportRect.top;
            }
            stepsFrom_ = p;
        }
    }
    if (stepsFrom_ >= 0 && stepsFrom_ == 0) stepsFrom_ = p;
    // The three waves come six pulses apart: counted from pulse 4 they fall on 4, 10 and 16. At
    // most one runs per pulse, and steps_ at 3 ends them.
    if (stepsFrom_ > 0 && steps_ < 3 && p >= stepsFrom_ + 6 * steps_) {
        const int from = steps_ == 0 ? 0 : steps_ == 1 ? 1 : 4;
        const int to = steps_ == 0 ? 1 : steps_ == 1 ? 4 : kNodes;
        for (int i = from; i < to; ++i) apply(i, entry.later[i], false);
        ++steps_;
    }
    // Only the first visit fades out.
    if (e == 1) drawFade(p);
}

// ---- Spring ----

void CSpring::onStart() {
    startBackgroundSound("In_bkg2.wav");
    counter_ = 0;
    if (process_ == process::kSpringLeap) {
        placeAll(kLeapPlacement);
        const int32_t repeat = setScript_ && setScript_->has("REPEAT_NUM") ? setScript_->value("REPEAT_NUM") : 1;
        // The leap waits for whole rounds of the stalk: 16 frames repeated 3 times put it at pulse
        // 48. A REPEAT_NUM below 1 counts as 1.
        leapAt_ = frameCount(actor(ids::kStalkingLeopard), ids::kStalk) * std::max(repeat, 1);
        next_ = process::kSummer;
    } else {
        placeAll(kPreyPlacements);
        next_ = process::kSchemeSpring;
    }
}

void CSpring::onPulse(int32_t p) {
    if (process_ == process::kSpringLeap) {
        if (p == leapAt_) {
            // This also ends the looping of the stalk, so the leap plays once.
            restartAtPlace(actor(ids::kStalkingLeopard), ids::kLeap);
            playShot();
        }
        return;
    }
    runCues(kPreyCues, counter_);
    counter_ = (counter_ + 1) % kPreyCycle;
}

// ---- Summer ----

void CSummer::onStart() {
    // The same scene serves twice: as part of the intro it leads on to autumn, and as an outro it
    // brings in the mascot and leads to the end.
    next_ = outroByTime() ? process::kEnd : process::kAutumn;
    placeAll(kSummerPlacements);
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
    placeAll(kAutumnPlacements);
    for (size_t i = 0; i < turns_.size(); ++i) {
        const Turn& t = kAutumnTurns[i];
        // The first wait covers the grazing movement and its pause; false records that grazing is
        // the current phase.
        turns_[i] = {frameCount(actor(t.actor), t.movement[0]) + t.pause[0], false};
    }
}

// Until KILL_TIME the two animals take turns; the first pulse at or past it sets off flight and
// shot together, and killed_ keeps both from happening again. The fade is drawn in either case.
void CAutumn::onPulse(int32_t p) {
    if (!killed_ && p < kill_) {
        for (size_t i = 0; i < turns_.size(); ++i) {
            const Turn& t = kAutumnTurns[i];
            Turns& now = turns_[i];
            if (--now.wait > 0) continue;
            now.looking = !now.looking;
            const uint16_t m = t.movement[now.looking];
            restartAtPlace(actor(t.actor), m);
            // Each phase lasts its frames plus its own pause: for the roe deer, a look of 12
            // frames gives 12 + 9 = 21 pulses until it grazes again.
            now.wait = frameCount(actor(t.actor), m) + t.pause[now.looking];
        }
    } else if (!killed_) {
        killed_ = true;
        // The table is played once with pulse 0, so a cue with any other pulse would not fire.
        runCues(kAutumnFlight, 0);
        playShot();
    }
    drawFade(p);
}

// ---- Winter panorama ----

Actor* CWinterPanorama::cueCopy(int8_t n) { return n == kLead ? lead_ : n == kFollower ? second_ : nullptr; }

void CWinterPanorama::onStart() {
    lead_ = copyActor(ids::kWalkingLeopard, 0, 220);
    // Stays hidden until its cue at pulse 9 brings it in through cueCopy().
    second_ = copyActor(ids::kWalkingLeopard, 0, 200);
    place(lead_, kLeopardsEnterX, 494, ids::kWalkingLeopardWalk, 220, true, true);
    startBackgroundSound("In_bkg1.wav");
    maleLook_ = scriptPulses("MALE_LOOK_TIME");
    turned_ = looked_ = false;
}

void CWinterPanorama::onStop() { lead_ = second_ = nullptr; }

void CWinterPanorama::onPulse(int32_t p) {
    runCues(kPanoramaCues, p);
    Actor* male = actor(ids::kWalkingLeopard);
    // The scene's own leopard first stands in a still pose, and on a later pulse, once its queueId
    // is zero, it looks round. The two flags make each happen once.
    if (p >= maleLook_ && !turned_ && male) {
        turnTo(male, ids::kWalkingLeopardFace);
        turned_ = true;
    } else if (turned_ && !looked_ && male && !male->queueId) {
        restartAtPlace(male, ids::kWalkingLeopardLooksRound);
        looked_ = true;
    }
    // Once the lead is past the middle of the 1024 wide view, the view moves on, so the leopard is
    // not left to walk out at the right.
    if (lead_ && lead_->x - ViewportRect.left > 512 && GsysBase) GsysBase->moveSceneScreen(9, 0);
}

// ---- Second winter ----

void CSecondWinter::onStart() {
    placeAll(kSecondWinterPlacements);
    // A walk of 30 frames hides the leopard at pulse 29. A missing movement gives -1, which no
    // pulse matches.
    hideAt_ = frameCount(actor(ids::kLeavingLeopard), ids::kLeavingLeopardWalk) - 1;
    startBackgroundSound("In_bkg1.wav");
}

void CSecondWinter::onPulse(int32_t p) {
    if (p == hideAt_) stopAndHide(actor(ids::kLeavingLeopard));
}

// ---- Outros ----

COutroWin::COutroWin() : CIntroScene(ids::kOutroWinScene, process::kEnd) {
    soundSet_->play({"fo_1.wav", "fo_2.wav", "fo_3.wav", "fo_4.wav"}, 6, 30);
}

Actor* COutroWin::cueCopy(int8_t n) { return n == kLead ? lead_ : n == kFollower ? second_ : nullptr; }

void COutroWin::onStart() {
    // Has to be paired with the call in onStop, or event sounds would stay off after the outro.
    if (GsysBase) GsysBase->setEventSounds(false);
    walker_.make(scriptPulses("MASCOT_SHOW_TIME"), scriptPulses("MASCOT_START_TIME"), scriptPulses("MASCOT_BYE_TIME"));
    // The leopard is taken from the panorama's scene, so both copies stay null if that scene
    // cannot be had; place(), the cues and the scrolling all allow for it.
    lead_ = copyActor(ids::kWalkingLeopard, ids::kPanoramaScene, 220);
    second_ = copyActor(ids::kWalkingLeopard, ids::kPanoramaScene, 200);
    place(lead_, kLeopardsEnterX, 500, ids::kWalkingLeopardWalk, 220, true, true);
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
    runCues(kOutroWinCues, p);
    walker_.pulse(p);
}

void COutroWin::onPulse(int32_t) {
    if (lead_ && lead_->x - ViewportRect.left > 512 && GsysBase) GsysBase->moveSceneScreen(10, 0);
}

void COutroLose::onStart() {
    if (GsysBase) GsysBase->setEventSounds(false);
    // onPulse draws these two by hand with its own alpha, so the scene's objects are parked out of
    // view, where they do not show a second time.
    for (uint16_t id : {ids::kLastLeopard, ids::kFadingTracks})
        if (ImageObject* o = GsysBase ? GsysBase->findStaticObject(id, 0) : nullptr) {
            o->x = kOffScreen;
            o->y = kOffScreen;
        }
    bye_ = scriptPulses("MASCOT_BYE_TIME");
    Scene* templ = GetScene(ids::kTemplateScene);
    Scene* scene = CurrentScene;
    mascot_.reset();
    mascotPicture_ = nullptr;
    if (templ && scene) {
        if (auto* a = dynamic_cast<Actor*>(FindSceneObject(templ, ids::kMascot, 0))) {
            // The same ownership as in CMascotWalker::make: the copy of the actor stays with this
            // object, and the badge goes to the scene.
            mascot_ = std::make_unique<Actor>(*a);
            mascot_->instance = 1;
            mascot_->depth = 10;
            scene->AddObject(mascot_.get(), true);
            mascot_->flags = 0;
        }
        if (ImageObject* o = templ->FindStaticObject(ids::kMascotBadge, 0)) {
            auto copy = std::make_unique<ImageObject>(*o);
            copy->depth = 20;
            copy->x = copy->homeX = kOffScreen;
            copy->y = copy->homeY = kOffScreen;
            mascotPicture_ = copy.get();
            scene->InsertByDepth(std::move(copy));
        }
    }
    moves_.setup(mascot_.get(), {std::begin(kMournerMoves), std::end(kMournerMoves)}, 1, 6);
    if (GsysBase) GsysBase->hideCursor();
}

void COutroLose::onStop() {
    moves_.clear();
    if (Scene* scene = CurrentScene) {
        // The scene lets go of the actor before reset() frees it; the badge is deleted by the
        // scene that owns it.
        if (mascot_) scene->RemoveObject(mascot_.get());
        if (mascotPicture_) scene->DeleteObject(mascotPicture_);
    }
    mascot_.reset();
    mascotPicture_ = nullptr;
    if (GsysBase) GsysBase->setEventSounds(true);
}

void COutroLose::onBeforePulse(int32_t p) {
    // Up to pulse 82 the whole screen is blackened before the pulse's own drawing. From 83 on only
    // the quarter from (512, 384) is, which wipes the mascot's previous picture.
    if (p < kDarkUntil) fillBlack(0, 0, 1023, 767, 255);
    else fillBlack(512, 384, 1023, 767, 255);
}

void COutroLose::onPulse(int32_t p) {
    ImageObject* picture = GsysBase ? GsysBase->findStaticObject(ids::kEmptyForest, 0) : nullptr;
    ImageObject* left = GsysBase ? GsysBase->findStaticObject(ids::kLastLeopard, 0) : nullptr;
    ImageObject* right = GsysBase ? GsysBase->findStaticObject(ids::kFadingTracks, 0) : nullptr;
    if (p <= kForestUntil) {
        drawStatic(picture, 0, 0, 255);
    } else if (p <= kFadeUntil) {
        drawStatic(picture, 0, 0, 255);
        // Goes from 0 at pulse 24 to 255 at pulse 60; pulse 42 gives 18 * 255 / 36 = 127. The two
        // portraits are drawn after the black, so they keep their full strength while the forest
        // sinks behind them.
        fillBlack(0, 0, 1023, 767,
                  std::clamp((p * 255 - kForestUntil * 255) / (kFadeUntil - kForestUntil), 0, 255));
        drawStatic(left, kLastLeopardX, kLastLeopardY, 255);
        drawStatic(right, kTracksX, kTracksY, 255);
    } else if (p <= kPortraitsUntil) {
        // The reverse, from 255 at pulse 60 down to 0 at pulse 84: pulse 72 gives 255 - 127 = 128.
        // At 0 drawStatic draws nothing.
        const int32_t alpha =
            std::clamp(255 - (p * 255 - kFadeUntil * 255) / (kPortraitsUntil - kFadeUntil), 0, 255);
        drawStatic(left, kLastLeopardX, kLastLeopardY, alpha);
        drawStatic(right, kTracksX, kTracksY, alpha);
    }
    if (p > kFadeUntil) fillBlack(0, 0, 50, 50, 255);
    if (p == kMournerShows && mascot_) {
        const int32_t x = ViewportRect.left + CMascotWalker::kHomeX, y = ViewportRect.top + CMascotWalker::kHomeY;
        mascot_->PlaceAt(x, y, ids::kMascotBreathe, 0);
        if (mascotPicture_) {
            mascotPicture_->x = x + kBadgeX;
            mascotPicture_->y = y + kBadgeY;
        }
    }
    if (p == kMournerStarts) moves_.startFirst();
    // Exclusive on both sides, so that the chain neither runs on its starting pulse nor replaces
    // the farewell pose set below.
    if (p > kMournerStarts && p < bye_) moves_.pulse();
    if (p == bye_) turnTo(mascot_.get(), ids::kMascotBye);
}
