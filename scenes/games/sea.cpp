/*
 * Runs a boat chase at sea, in which the player steers past islands and poacher boats to catch the
 * one boat that is the target. Messages reach CSea, which passes steering to the patrol boat and,
 * in each loop while the chase runs, calls the world's Update. That moves the boat, puts the
 * camera on it, draws the radar and then updates, tests and places the objects against the new
 * camera. The shared gameState decides whether a loop advances the chase or shows the end panel.
 * The scene has to outlive the world, whose objects take their copies out of it.
 */
#include "scenes/games/sea.h"

#include <algorithm>
#include <cmath>

#include "interfaces/playlets.h"
#include "interfaces/sonik.h"
#include "og/ograf.h"
#include "playlets/actor.h"
#include "playlets/image_object.h"
#include "playlets/imaging.h"
#include "playlets/scene.h"
#include "scenes/games/debug_set.h"
#include "sys/cursor.h"
#include "sys/time.h"

using namespace playlets;

namespace sea {

namespace {

// Depth of whatever is parked off screen. Copies stay in the scene between showings and are only
// moved away, so hiding and showing costs no allocation.
constexpr int32_t kHiddenDepth = 9999;
constexpr double kPi = 3.14159265358979323846;

OgSurface* surface() { return TargetSurface(); }

// Gives null when there is no server, so the users of a sound test the pointer before playing or
// stopping it.
ISound* makeSound(const char* file) {
    IGameServer* server = GsysBase ? GsysBase->server() : nullptr;
    return server ? server->createSound(file, 0) : nullptr;
}

Actor* sceneActor(Scene* s, uint16_t id) { return s ? dynamic_cast<Actor*>(FindSceneObject(s, id, 0)) : nullptr; }

void hideActor(Actor* a) {
    if (!a) return;
    a->ResetState();
    a->SetPosition(kOffScreen, kOffScreen);
}

// A static object of the scene drawn at a screen point.
void drawStaticAt(Scene* s, uint16_t id, int32_t x, int32_t y) {
    ImageObject* o = s ? s->FindStaticObject(id, 0) : nullptr;
    if (!o || !o->picture) return;
    const float keep = o->scale;
    // The object belongs to the scene and may be in use elsewhere, so its scale is changed for
    // this one drawing only and put back after it.
    o->scale = 1.0f;
    o->Draw(x + ViewportRect.left, y + ViewportRect.top);
    o->scale = keep;
}

int64_t squared(int64_t dx, int64_t dy) { return dx * dx + dy * dy; }

} // namespace

// ---- Objects ----

CSeaObject::~CSeaObject() {
    // The scene holds a bare pointer to the actor, which this object owns, so it is taken out
    // before the member frees it. The static copies are the other way round: the scene owns them
    // and has to delete them itself.
    if (actor && scene_) scene_->RemoveObject(actor.get());
    for (ImageObject* o : copies_)
        if (scene_) scene_->DeleteObject(o);
}

// Gives the object a picture of its own, so that several islands or boats can show the same static
// at different places and scales. Ownership passes to the scene at the insertion, and the pointer
// kept in copies_ serves only to delete it later. A missing source gives null, which showStatic
// and hideStatic accept.
ImageObject* CSeaObject::copyStatic(uint16_t id) {
    scene_ = CurrentScene;
    ImageObject* source = scene_ ? scene_->FindStaticObject(id, 0) : nullptr;
    if (!source) {
        dbgError(kStream, "Static object not found: " + std::to_string(id));
        return nullptr;
    }
    auto copy = std::make_unique<ImageObject>(*source);
    copy->x = copy->homeX = kOffScreen;
    copy->y = copy->homeY = kOffScreen;
    copy->depth = kHiddenDepth;
    copy->scale = 1.0f;
    ImageObject* made = copy.get();
    scene_->InsertByDepth(std::move(copy));
    copies_.push_back(made);
    return made;
}

// The screen point is the middle of the picture's lower edge, where the object meets the water. A
// picture of 200 by 80 at scale 0.5 and point (512, 300) gets its corner at (462, 260), before the
// viewport's offset is added.
void CSeaObject::showStatic(ImageObject* o) const {
    if (!o || !o->picture) return;
    const CPoint size = o->GetSize();
    o->scale = scale;
    o->depth = depth;
    o->x = screenX - int32_t(std::lrint(double(size.x) * scale / 2)) + ViewportRect.left;
    o->y = screenY - int32_t(std::lrint(double(size.y) * scale)) + ViewportRect.top;
}

void CSeaObject::hideStatic(ImageObject* o) {
    if (!o) return;
    o->x = kOffScreen;
    o->y = kOffScreen;
    o->depth = kHiddenDepth;
}

void CSeaObject::Draw() { showStatic(picture); }

void CSeaObject::Hide() { hideStatic(picture); }

CIsland::CIsland(int32_t x, int32_t y) : CSeaObject(kIsland, x, y) {
    picture = copyStatic(ids::kIslands[sys::rand() % 3]);
    // The radar picture is the scene's own object, not a copy: several islands may share one,
    // because the world's Update draws it directly at each island's radar point instead of moving
    // it.
    const uint16_t mark = ids::kRadarIslands[sys::rand() % 4];
    radarMark = CurrentScene ? CurrentScene->FindStaticObject(mark, 0) : nullptr;
}

CPoacherBoat::CPoacherBoat(CSeaWorld& world, int32_t x, int32_t y) : CSeaObject(kPoacher, x, y), world_(world) {
    for (size_t i = 0; i < directions.size(); ++i) directions[i] = copyStatic(ids::kBoatDirections[i]);
    // Idle, it lies side-on to the view, one way or the other.
    picture = copyStatic(sys::rand() % 2 ? 431 : 430);
}

// Picks the picture by the angle between the line of sight and the boat's course, in steps of
// 180/14, about 12.9 degrees. At 30 degrees the cosine 0.866 is under those of steps 1 and 2 but
// above that of step 3, so the step is 2; with a negative cross product it becomes 8. Angles past
// 77 degrees stay at step 6, so the result lies in 0 to 12.
int CPoacherBoat::directionIndex(double sightX, double sightY, double moveX, double moveY) {
    const double ls = std::sqrt(sightX * sightX + sightY * sightY), lm = std::sqrt(moveX * moveX + moveY * moveY);
    // With no line of sight or no course yet there is no angle to measure. A boat that has just
    // begun to flee and found no island has a course of zero and is shown this way.
    if (ls <= 0 || lm <= 0) return 6;
    const double c = (sightX * moveX + sightY * moveY) / (ls * lm);
    int step = 0;
    for (int k = 1; k <= 6; ++k)
        if (c <= std::cos(k * kPi / 14)) step = k;
    const double cross = sightX * moveY - sightY * moveX;
    if (cross >= 0 || step == 0) return step;
    return 6 + step;
}

void CPoacherBoat::Update(int32_t cameraX, int32_t cameraY) {
    if (state == kTargetIdle) {
        // The limit is 4500 squared. Within it the target has one chance in 84 at each update to
        // take flight, so the moment differs from game to game.
        if (squared(int64_t(worldX) - cameraX, int64_t(worldY) - cameraY) <= 20250000 && sys::rand() % 84 == 0)
            state = kTargetFleeing;
    }
    if (state != kTargetFleeing) return;
    if (fleeSlot < 0) {
        // The nearest island that lies beyond the boat as seen from the camera.
        int64_t best = INT64_MAX;
        const int64_t boatCam = squared(int64_t(worldX) - cameraX, int64_t(worldY) - cameraY);
        for (int i = 0; i < CSeaWorld::kSlots; ++i) {
            CSeaObject* o = world_.at(i);
            if (!o || o->state != kIsland) continue;
            const int64_t islandCam = squared(int64_t(o->worldX) - cameraX, int64_t(o->worldY) - cameraY);
            const int64_t islandBoat = squared(int64_t(o->worldX) - worldX, int64_t(o->worldY) - worldY);
            // By the cosine rule, the angle at the boat between camera and island is 90 degrees or
            // more when the far side's square reaches the sum of the other two. With the camera at
            // (0, 0), the boat at (1000, 0) and an island at (2000, 500), 4,250,000 exceeds
            // 1,250,000 + 1,000,000, so the island qualifies. The choice is kept in fleeSlot and
            // not made again.
            if (islandCam < islandBoat + boatCam || islandBoat >= best) continue;
            best = islandBoat;
            fleeSlot = i;
        }
        if (fleeSlot < 0) return; // nowhere to hide: it waits where it is
    }
    CSeaObject* island = world_.at(fleeSlot);
    if (!island) return;
    const double dx = double(island->worldX) - worldX, dy = double(island->worldY) - worldY;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Within 50 units of the island the boat has got away. Leaving here also keeps a distance of
    // zero out of the divisions below.
    if (d * d < 2500) {
        state = kTargetEscaped;
        Hide();
        return;
    }
    moveX = dx / d;
    moveY = dy / d;
    // The step is cut to whole units on each axis: a course of (0.6, 0.8) gives 1.8 and 2.4, so
    // the boat moves by 1 and 2. The course itself keeps its fractions for the choice of picture.
    worldX += int32_t(moveX * 3);
    worldY += int32_t(moveY * 3);
}

void CPoacherBoat::Draw() {
    if (state != kTargetFleeing) {
        for (ImageObject* o : directions) hideStatic(o);
        shownDirection = -1;
        showStatic(picture);
        return;
    }
    hideStatic(picture);
    const int k = directionIndex(double(worldX) - world_.cameraX, double(worldY) - world_.cameraY, moveX, moveY);
    // The other direction pictures are put away first, as one of them may still be standing from
    // the previous update.
    for (int i = 0; i < int(directions.size()); ++i)
        if (i != k) hideStatic(directions[size_t(i)]);
    shownDirection = k;
    showStatic(directions[size_t(k)]);
}

void CPoacherBoat::Hide() {
    hideStatic(picture);
    for (ImageObject* o : directions) hideStatic(o);
    shownDirection = -1;
}

CSwimmingAnimal::CSwimmingAnimal(CSeaWorld& world) : CSeaObject(kAnimal, 0, 0), world_(world) {
    scene_ = CurrentScene;
    if (Actor* source = sceneActor(scene_, ids::kAnimal)) {
        // Each animal swims with its own copy, so that its movement and scale run apart from the
        // others'. The flags are cleared after the insertion, and kVisible is set at the first
        // Draw.
        actor = std::make_unique<Actor>(*source);
        actor->depth = kHiddenDepth;
        scene_->AddObject(actor.get(), true);
        actor->flags = 0;
    }
}

// Puts the animal at a new random spot around the camera and starts its swim again.
// World::Populate calls it once with first set, after which Update calls it whenever the countdown
// runs out.
void CSwimmingAnimal::Place(bool first) {
    int32_t px = 0, py = 0;
    do {
        // Each axis gets an offset from -2999 to 3000. Points closer than 900 units are drawn
        // again, so that an animal does not surface right beside the boat.
        px = world_.cameraX + 3000 - sys::rand() % 6000;
        py = world_.cameraY + 3000 - sys::rand() % 6000;
    } while (squared(int64_t(px) - world_.cameraX, int64_t(py) - world_.cameraY) < 900 * 900);
    worldX = px;
    worldY = py;
    Movement* m = actor ? actor->FindMovement(ids::kAnimalSwim) : nullptr;
    const int32_t frames = m ? int32_t(m->FrameCount()) : 0;
    countdown = frames + 1;
    if (!actor || !m) return;
    actor->ResetState();
    actor->PlaceAt(kOffScreen, kOffScreen, ids::kAnimalSwim, 0);
    actor->StartLoopingMovement(ids::kAnimalSwim, 0);
    if (first && frames > 0) {
        // The animals are made together, so each starts part of the way through its swim to keep
        // them out of step. With 40 frames and 15 played ahead, the countdown falls from 41 to 26
        // and still ends with the movement.
        const int ahead = sys::rand() % frames;
        for (int i = 0; i < ahead; ++i) actor->Tick();
        countdown -= ahead;
    }
    Hide();
}

void CSwimmingAnimal::Update(int32_t, int32_t) {
    if (state != kAnimal) return;
    if (--countdown <= 0) Place(false);
}

void CSwimmingAnimal::Draw() {
    if (!actor) return;
    // The scale is set anew only when it has changed by more than a thousandth; a scale of zero is
    // not passed on.
    if (std::fabs(actor->scale - scale) > 0.001f && scale > 0.0f) actor->SetScale(scale);
    actor->depth = depth;
    actor->flags |= Actor::kVisible;
    actor->SetPosition(screenX + ViewportRect.left, screenY + ViewportRect.top);
}

void CSwimmingAnimal::Hide() {
    if (!actor) return;
    actor->depth = kHiddenDepth;
    actor->SetPosition(kOffScreen, kOffScreen);
}

// ---- Patrol boat ----

namespace {
const char* const kBoatSounds[CPatrolBoat::kSounds] = {"Se_start.wav", "Se_eng1.wav", "Se_eng2.wav", "Se_wv1.wav",
                                                      "Se_wv2.wav"};
constexpr int32_t kBowX = 494, kBowY = 627;
} // namespace

CPatrolBoat::CPatrolBoat() {
    scene_ = CurrentScene;
    bow = sceneActor(scene_, ids::kBow);
    firstHand = sceneActor(scene_, ids::kHand);
    if (firstHand) {
        // The scene has one hand actor, which serves as the first hand. The second is a copy owned
        // here, which is why the destructor removes it from the scene but only hides the first.
        secondHand = std::make_unique<Actor>(*firstHand);
        scene_->AddObject(secondHand.get(), true);
        secondHand->flags = 0;
    }
    for (int i = 0; i < kSounds; ++i) sounds[size_t(i)].reset(makeSound(kBoatSounds[i]));
}

CPatrolBoat::~CPatrolBoat() {
    if (secondHand && scene_) scene_->RemoveObject(secondHand.get());
    hideActor(firstHand);
}

void CPatrolBoat::play(int i, bool loop) {
    if (ISound* s = sounds[size_t(i)].get()) s->Play(loop ? 1 : 0);
}

void CPatrolBoat::stop(int i) {
    if (ISound* s = sounds[size_t(i)].get()) s->Stop();
}

void CPatrolBoat::Silence() {
    // The loop stops kWaves1 too, so it has to be started again afterwards; it is the one sound
    // left under the end panel.
    for (int i = 0; i < kSounds; ++i) stop(i);
    play(kWaves1, true);
}

int32_t CPatrolBoat::frames(Actor* a, uint16_t movement) const {
    Movement* m = a ? a->FindMovement(movement) : nullptr;
    return m ? int32_t(m->FrameCount()) : 0;
}

void CPatrolBoat::start(Actor* a, uint16_t movement, bool loop) {
    // An actor that is missing or lacks the movement is left as it is, so the phases of the boat
    // go on by their countdowns even without pictures.
    if (!a || !a->FindMovement(movement)) return;
    a->loop = 0;
    if (a->Running()) a->StopMovement();
    if (loop)
        a->StartLoopingMovement(movement, 0);
    else
        a->StartMovement(movement, 0);
}

// Brings the boat back to rest with its bow and hands in their first positions. Its place and
// heading are not touched, so after a lost chase it sets off again from where it stopped.
void CPatrolBoat::Reset() {
    state = kWaiting;
    bob = 0;
    bobApplied = 0;
    if (bow) {
        bow->ResetState();
        bow->depth = 100;
        bow->PlaceAt(kBowX, kBowY, ids::kBowStart, 0);
    }
    // The boat lies still for 18 steps before the engine starting phase begins.
    countdown = 18;
    hideActor(firstHand);
    hideActor(secondHand.get());
    avoidSlot = -1;
    avoidTurn = kNoTurn;
    for (int i = 0; i < kSounds; ++i) stop(i);
    play(kWaves1, true);
}

// Steering is a chain of phases: straight, starting, turning, ending and straight again. A request
// counts only when the boat is straight or turning the other way, and in the second case it merely
// ends that turn. From kRightTurning, a left request leads to kRightEnding, and a further one is
// needed once the boat is straight. Requests in other phases are dropped, which is what tryTurn
// makes up for. While an island is being avoided only forced calls get through.
void CPatrolBoat::turn(int32_t kind, bool forced) {
    if (Avoiding() && !forced) return;
    uint16_t bowMove = 0;
    if (kind == kTurnLeft && state == kStraight) {
        state = kLeftStarting;
        bowMove = ids::kBowLeft;
        start(secondHand.get(), ids::kHandLetGo, false);
        start(firstHand, ids::kHandLeftLetGo, false);
    } else if (kind == kTurnLeft && state == kRightTurning) {
        state = kRightEnding;
        bowMove = ids::kBowRightEnd;
        start(firstHand, ids::kHandBackLeft, false);
    } else if (kind == kTurnRight && state == kStraight) {
        state = kRightStarting;
        bowMove = ids::kBowRight;
        start(secondHand.get(), ids::kHandLetGo, false);
        start(firstHand, ids::kHandLeftLetGo, false);
    } else if (kind == kTurnRight && state == kLeftTurning) {
        state = kLeftEnding;
        bowMove = ids::kBowLeftEnd;
        start(secondHand.get(), ids::kHandBackRight, false);
    } else {
        return;
    }
    start(bow, bowMove, false);
    // One step more than the bow's frames, so the phase changes after the movement has run out.
    // Without the movement the count is 1 and the phase passes at the next step.
    countdown = frames(bow, bowMove) + 1;
}

// Only notes the island and the side to turn to; the turn is made by the next Step, which repeats
// the request until the boat is in a phase that takes it.
void CPatrolBoat::Avoid(int32_t slot, int32_t ix, int32_t iy, int32_t kind) {
    avoidSlot = slot;
    avoidX = ix;
    avoidY = iy;
    avoidTurn = kind;
}

void CPatrolBoat::placeHands() {
    auto place = [](Actor* a, int32_t px, int32_t py, uint16_t movement) {
        if (!a) return;
        a->ResetState();
        a->depth = 200;
        a->PlaceAt(px, py, movement, 0);
        a->StartMovement(movement, 0);
    };
    place(firstHand, -6, 725, ids::kHandLeftIn);
    place(secondHand.get(), 977, 725, ids::kHandRightIn);
}

// Positive degrees turn to the right as seen on the screen: (1, 0) turned by 5 becomes about
// (0.996, 0.087), and an object on that side is projected right of the middle. The result is
// brought back to length 1, so that rounding over many turns does not change the speed.
void CPatrolBoat::rotate(double degrees) {
    const double r = degrees * kPi / 180.0, c = std::cos(r), s = std::sin(r);
    const double nx = c * headingX - s * headingY, ny = s * headingX + c * headingY;
    const double len = std::sqrt(nx * nx + ny * ny);
    if (len <= 0) return;
    headingX = nx / len;
    headingY = ny / len;
}

int32_t CPatrolBoat::Speed() const {
    int32_t speed = 15;
    if (state == kWaiting) {
        speed = 0;
    } else if (state == kEngineStarting) {
        Movement* m = bow ? bow->FindMovement(ids::kBowStart) : nullptr;
        const int32_t n = m ? int32_t(m->FrameCount()) : 0;
        // The speed grows with the bow's starting movement: at frame 20 of 40 it is 15 * 20 / 40,
        // cut to 7. If the bow is playing something else the boat does not move yet.
        speed = n > 0 && bow->movement == m ? 15 * m->FrameIndex() / n : 0;
    }
    return Avoiding() ? speed / 2 : speed;
}

void CPatrolBoat::Step(CSeaWorld& world) {
    // 1. Avoiding an island: the turn away is held until it is far enough or out of view.
    if (Avoiding()) {
        // Forced, because the player's requests are refused for as long as the avoiding lasts.
        turn(avoidTurn, true);
        const int64_t dx = int64_t(avoidX) - x, dy = int64_t(avoidY) - y;
        if (squared(dx, dy) > 400 * 400 ||
            !world.Visible(double(avoidX) - world.cameraX, double(avoidY) - world.cameraY)) {
            avoidSlot = -1;
            avoidTurn = kNoTurn;
            // The request opposite to the running turn ends it, so the boat straightens out after
            // the island instead of circling on.
            if (state == kLeftTurning) turn(kTurnRight, true);
            else if (state == kRightTurning) turn(kTurnLeft, true);
        }
    }
    // 2. The countdown of the current phase.
    if (countdown > 0 && --countdown == 0) {
        switch (state) {
        case kWaiting:
            start(bow, ids::kBowStart, false);
            countdown = frames(bow, ids::kBowStart) + 1;
            state = kEngineStarting;
            break;
        case kEngineStarting:
        case kLeftEnding:
        case kRightEnding:
            if (state == kEngineStarting) {
                stop(kWaves1);
                play(kWaves2, true);
            }
            state = kStraight;
            start(firstHand, ids::kHandLeftHold, true);
            start(secondHand.get(), ids::kHandRightHold, true);
            stop(kEngine2);
            play(kEngine1, true);
            break;
        case kLeftStarting:
        case kRightStarting:
            if (state == kLeftStarting) {
                state = kLeftTurning;
                start(secondHand.get(), ids::kHandHoldLeft, true);
            } else {
                state = kRightTurning;
                start(firstHand, ids::kHandHoldRight, true);
            }
            stop(kEngine1);
            play(kEngine2, true);
            break;
        default: break;
        }
    }
    // 3. Sounds and hands at their moments of the phase.
    if (state == kEngineStarting && countdown == 18) play(kStart, false);
    // The hands come in a few steps before the phase ends, so that their entry is played when the
    // straight phase replaces it with the holding movement.
    if ((state == kEngineStarting && countdown == 4) ||
        ((state == kLeftEnding || state == kRightEnding) && countdown == 3))
        placeHands();
    if (countdown == 3 && state == kRightStarting && firstHand) {
        firstHand->ResetState();
        firstHand->depth = 200;
        firstHand->PlaceAt(153, 505, ids::kHandCrossRight, 0);
        firstHand->StartMovement(ids::kHandCrossRight, 0);
    }
    if (countdown == 3 && state == kLeftStarting && secondHand) {
        secondHand->ResetState();
        secondHand->depth = 200;
        secondHand->PlaceAt(814, 514, ids::kHandCrossLeft, 0);
        secondHand->StartMovement(ids::kHandCrossLeft, 0);
    }
    // 4. The bow rides the swell: a short dip, then a long rise and fall.
    if (state != kWaiting && bow) {
        // The cycle has 16 steps. Steps 1 to 4 give -7.5, -10, -7.5 and 0; the other 12 rise to 30
        // at step 10 and are back at 0 at step 16, so the next cycle joins without a jump.
        bob = bob % 16 + 1;
        double offset;
        if (bob <= 4) {
            offset = 2.5 * bob * bob - 10.0 * bob;
        } else {
            const int n = bob - 4;
            offset = -(120.0 * n * n) / 144.0 + 10.0 * n;
        }
        const int32_t whole = int32_t(std::lrint(offset));
        // Only the change since the last step is applied, so any shift the bow gets from its own
        // movement is kept and the swell does not add up.
        bow->SetPosition(bow->x, bow->y - (whole - bobApplied));
        bobApplied = whole;
    }
    // 5. Heading.
    if (state == kLeftTurning) rotate(-5.0);
    if (state == kRightTurning) rotate(5.0);
    // 6. Speed.
    const int32_t speed = Speed();
    // The same truncation as for the fleeing boat: at speed 15, a heading of (0.996, 0.087) moves
    // the boat by 14 and 1.
    x += int32_t(speed * headingX);
    y += int32_t(speed * headingY);
}

// ---- World ----

CSeaWorld::CSeaWorld() = default;

CSeaWorld::~CSeaWorld() {
    for (auto& s : slots_) s.reset();
}

// Takes ownership in either case: with the list full the object is destroyed on return, so callers
// use their kept pointer only after true. Slots are filled in order and never given back while the
// world lives, which keeps slot numbers such as fleeSlot valid.
bool CSeaWorld::Add(std::unique_ptr<CSeaObject> object) {
    if (!object) return false;
    if (used_ >= kSlots) {
        dbgError(kStream, "Out of objects list range");
        return false;
    }
    slots_[size_t(used_++)] = std::move(object);
    return true;
}

void CSeaWorld::Populate() {
    std::vector<CSeaObject*> boats;
    for (int32_t x0 = -6000; x0 <= 6000; x0 += 3000)
        for (int32_t y0 = -6000; y0 <= 6000; y0 += 3000) {
            // One island for each of the 25 grid points, moved by -1300 to 1299 on each axis.
            // Islands of neighbouring columns or rows are therefore at least 3000 - 2599 = 401
            // units apart on that axis.
            const int32_t ix = x0 + sys::rand() % 2600 - 1300;
            const int32_t iy = y0 + sys::rand() % 2600 - 1300;
            Add(std::make_unique<CIsland>(ix, iy));
            // Four points in five also get a boat, 1000 to 1999 units further along both axes.
            if (sys::rand() % 5 != 0) {
                const int32_t bx = x0 + sys::rand() % 1000 + 1000;
                const int32_t by = y0 + sys::rand() % 1000 + 1000;
                auto boat = std::make_unique<CPoacherBoat>(*this, bx, by);
                CSeaObject* made = boat.get();
                if (Add(std::move(boat))) boats.push_back(made);
            }
        }
    // Without a single poacher boat there is no target: only the time can end the chase.
    if (!boats.empty()) {
        target_ = boats[size_t(sys::rand() % int(boats.size()))];
        // The target looks like any other poacher boat while idle and has the same radar mark;
        // only its state sets it apart.
        target_->state = kTargetIdle;
    }
    for (int i = 0; i < 10; ++i) {
        auto animal = std::make_unique<CSwimmingAnimal>(*this);
        CSwimmingAnimal* a = animal.get();
        if (Add(std::move(animal))) a->Place(true);
    }
}

void CSeaWorld::SetCamera(int32_t x, int32_t y, double vx, double vy) {
    cameraX = x;
    cameraY = y;
    const double len = std::sqrt(vx * vx + vy * vy);
    // The view is kept at a fixed length, which Visible and Project rely on. A zero direction is
    // taken as looking along the x axis.
    viewX = len > 0 ? vx / len * kViewLength : kViewLength;
    viewY = len > 0 ? vy / len * kViewLength : 0.0;
}

bool CSeaWorld::Visible(double dx, double dy) const {
    const double d2 = dx * dx + dy * dy;
    // The squares stand for distances of 10 and 5000 units. The lower limit also keeps Project
    // away from a division by a distance near zero.
    if (d2 < 100 || d2 > 25000000) return false;
    const double v2 = viewX * viewX + viewY * viewY;
    const double ex = dx - viewX, ey = dy - viewY;
    // The cosine rule again, without an inverse cosine: the left side is the squared gap between
    // the tips of the two vectors, the right side what that gap would be at half the field of
    // view. A smaller gap means a smaller angle, so the object is in view.
    return ex * ex + ey * ey <= d2 + v2 - 2 * std::sqrt(d2 * v2) * kHalfAngleCos;
}

// Turns a world position into screen point, depth and scale for the drawing. The cross product
// divided by the distance grows with the sine of the angle off the view, so an object straight
// ahead lands at 512.
void CSeaWorld::Project(CSeaObject& o) const {
    const double dx = double(o.worldX) - cameraX, dy = double(o.worldY) - cameraY;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r <= 0) return;
    const double cross = dx * viewY - dy * viewX;
    o.screenX = int32_t(std::lrint(512.0 - (1.0 / r) * cross * kHalfAngleCos * 2.0 / (kFieldOfView * kViewLength) * 1024.0));
    o.screenY = int32_t(std::lrint((1.0 / r + 0.0002) * 9615.384615 + 210.0));
    o.depth = int32_t(std::lrint(r));
    // This comes to the size over the distance, at most 1: a size of 100 seen from 400 units gives
    // 0.25.
    o.scale = float(std::clamp(1.0 - (r - o.Size()) / r, 0.0, 1.0));
}

bool CSeaWorld::RadarPoint(int32_t wx, int32_t wy, int32_t& rx, int32_t& ry) const {
    rx = int32_t(std::lrint(kRadarCentreX + (double(wx) - cameraX) * kRadarScale));
    ry = int32_t(std::lrint(kRadarCentreY + (double(wy) - cameraY) * kRadarScale));
    // Half a mark and one pixel more, so that the whole mark stays inside the frame and not just
    // its centre. The point is filled in even when the result is false.
    const int32_t inset = kMark / 2 + 1;
    return rx >= kRadarLeft + inset && rx <= kRadarRight - inset && ry >= kRadarTop + inset &&
           ry <= kRadarBottom - inset;
}

void CSeaWorld::radarMark(int32_t wx, int32_t wy, uint32_t colour, double dirX, double dirY, int32_t length) {
    OgSurface* s = surface();
    int32_t rx = 0, ry = 0;
    if (!s || !RadarPoint(wx, wy, rx, ry)) return;
    ogFillRect(s, colour, rx - kMark / 2, ry - kMark / 2, rx + kMark / 2 - 1, ry + kMark / 2 - 1);
    if (length > 0) {
        const double len = std::sqrt(dirX * dirX + dirY * dirY);
        if (len <= 0) return;
        const int32_t ex = rx + int32_t(std::lrint(dirX / len * length)), ey = ry + int32_t(std::lrint(dirY / len * length));
        // The mark itself is inside, but its direction line may reach past the edge, so the end is
        // held to the frame.
        ogLine(s, colour, 0xFFFFFFFFu, rx, ry, std::clamp(ex, kRadarLeft, kRadarRight), std::clamp(ey, kRadarTop, kRadarBottom));
    }
}

void CSeaWorld::DrawRadar() {
    OgSurface* s = surface();
    if (!s) return;
    ogSetAlpha(s, 1, 160);
    ogFillRect(s, 0x28643C, kRadarLeft, kRadarTop, kRadarRight, kRadarBottom);
    // The alpha stays set on the surface, so it is switched off before the lines and whatever is
    // drawn next.
    ogSetAlpha(s, 0, 0);
    auto line = [s](int x1, int y1, int x2, int y2) { ogLine(s, 0x000000, 0xFFFFFFFFu, x1, y1, x2, y2); };
    // The frame, the centre box, the axes and their ticks: 32 lines.
    line(kRadarLeft, kRadarTop, kRadarRight, kRadarTop);
    line(kRadarLeft, kRadarBottom, kRadarRight, kRadarBottom);
    line(kRadarLeft, kRadarTop, kRadarLeft, kRadarBottom);
    line(kRadarRight, kRadarTop, kRadarRight, kRadarBottom);
    line(855, 130, 895, 130);
    line(855, 170, 895, 170);
    line(855, 130, 855, 170);
    line(895, 130, 895, 170);
    line(kRadarLeft, 149, kRadarRight, 149);
    line(873, kRadarTop, 873, kRadarBottom);
    // Eleven ticks on each axis, 20 pixels apart and running from 100 before the centre to 100
    // after it.
    for (int k = -5; k <= 5; ++k) {
        line(873 + 20 * k, 146, 873 + 20 * k, 152);
        line(870, 149 + 20 * k, 876, 149 + 20 * k);
    }
    radarMark(cameraX, cameraY, 0x283C64, viewX, viewY, 15);
}

void CSeaWorld::Update() {
    // 1. The boat, and the camera on it.
    boat.Step(*this);
    SetCamera(boat.x, boat.y, double(int64_t(boat.headingX * 10000)), double(int64_t(boat.headingY * 10000)));
    // 2. The radar.
    DrawRadar();
    // 3. Every object.
    for (int i = 0; i < used_; ++i) {
        CSeaObject* o = slots_[size_t(i)].get();
        if (!o || o->state == kTargetEscaped) continue;
        o->Update(cameraX, cameraY);
        // Checked again because the update just made may have been the one in which the target got
        // away; it has hidden itself and must not be placed again.
        if (o->state == kTargetEscaped) continue;
        const int64_t dx = int64_t(o->worldX) - cameraX, dy = int64_t(o->worldY) - cameraY;
        const int64_t d2 = squared(dx, dy);
        const bool visible = Visible(double(dx), double(dy));
        // The state also vouches for the class in the casts below: kIsland is given to islands
        // alone, and the target states only to a boat picked from the list of poachers.
        switch (o->state) {
        case kIsland: {
            auto* island = static_cast<CIsland*>(o);
            int32_t rx = 0, ry = 0;
            if (island->radarMark && island->radarMark->picture && RadarPoint(o->worldX, o->worldY, rx, ry)) {
                const CPoint size = island->radarMark->GetSize();
                const float keep = island->radarMark->scale;
                island->radarMark->scale = 1.0f;
                island->radarMark->Draw(rx - size.x / 2 + ViewportRect.left, ry - size.y / 2 + ViewportRect.top);
                island->radarMark->scale = keep;
            }
            if (visible && d2 < 400 * 400 && !boat.Avoiding()) {
                // The sign tells the side. Heading along (1, 0), an island at dy = -200 gives
                // -200, which is to the left, so the boat turns right. An island dead ahead gives
                // 0 and a left turn.
                const double cross = boat.headingX * double(dy) - boat.headingY * double(dx);
                boat.Avoid(i, o->worldX, o->worldY, cross < 0 ? kTurnRight : kTurnLeft);
            }
            break;
        }
        case kTargetFleeing: {
            auto* b = static_cast<CPoacherBoat*>(o);
            radarMark(o->worldX, o->worldY, 0x64283C, b->moveX, b->moveY, 10);
            // Caught within 120 units. Nothing is caught or hit while the boat is avoiding an
            // island, so a target close to one may slip through.
            if (d2 < 14400 && !boat.Avoiding()) {
                gameState = kWon;
                // Set slightly further off along the same line for the end picture: 100 units
                // become 108.
                o->worldX = boat.x + int32_t(double(dx) * 1.0833);
                o->worldY = boat.y + int32_t(double(dy) * 1.0833);
            }
            break;
        }
        case kTargetCaught: radarMark(o->worldX, o->worldY, 0x005A00, 0, 0, 0); break;
        case kPoacher:
        case kTargetIdle:
            radarMark(o->worldX, o->worldY, 0x5A5A00, 0, 0, 0);
            if (d2 < 14400 && !boat.Avoiding()) {
                if (o->state == kPoacher) {
                    gameState = kLost;
                } else {
                    gameState = kWon;
                    o->state = kTargetCaught;
                }
                // Pushed to more than twice the distance. A poacher met 100 units ahead ends up
                // 216 away, outside the 120 that lost the chase, so the restarted boat does not
                // lose to it again while it lies still.
                o->worldX = boat.x + int32_t(double(dx) * 2 * 1.0833);
                o->worldY = boat.y + int32_t(double(dy) * 2 * 1.0833);
            }
            break;
        default: break;
        }
        // 4. Into the picture or out of it.
        const double ox = double(o->worldX) - cameraX, oy = double(o->worldY) - cameraY;
        // Worked out anew, as the cases above may have moved the object since the first test.
        if (Visible(ox, oy)) {
            Project(*o);
            o->Draw();
        } else {
            o->Hide();
        }
    }
}

} // namespace sea

// ---- The scene ----

using namespace sea;

CSea::CSea() : CGameScene(kEngineScene) {
    soundSet().add("Map3_s1.wav");
    soundSet().add("Map3_s2.wav");
    soundSet().add("Map3_s3.wav");
    soundSet().add("Map3_s4.wav");
    soundSet().setInterval(30, 120);
    soundSet().enable();
}

CSea::~CSea() { world_.reset(); }

void CSea::onStart() {
    pendingTurn_ = kNoTurn;
    pendingDrop_ = 0;
    recentred_ = false;
    endHandled_ = false;
    // Let go before the next line, since the assignment alone would build the new world while the
    // old one's copies were still in the scene.
    world_.reset();
    world_ = std::make_unique<CSeaWorld>();
    // The camera has to be set before Populate, because the animals are placed around it.
    world_->SetCamera(0, 0, 1, 0);
    world_->Populate();
    world_->boat.Reset();
    if (!win_) win_.reset(makeSound("Se_win.wav"));
    if (!lose_) lose_.reset(makeSound("Se_lose.wav"));
    startBackgroundSound("Se_bkg.wav");
    if (GsysBase) GsysBase->hideCursor();
}

// Makes a turn now or, if the boat's phase refuses it, remembers it for onLoop to repeat until the
// boat reaches dropState. A right button let go during kRightStarting leaves a left turn pending;
// it takes effect in the loop after kRightTurning begins, so even a short click turns the boat by
// 5 degrees.
void CSea::tryTurn(int32_t kind, int32_t dropState) {
    if (!world_) return;
    world_->boat.turn(kind, false);
    if (world_->boat.state == dropState) return;
    pendingTurn_ = kind;
    pendingDrop_ = dropState;
}

// Only the boat starts afresh. The islands, boats and target stay as they were, and the loop count
// is left alone, so a lost chase costs the player time.
void CSea::restartBoat() {
    if (!world_) return;
    world_->boat.Reset();
    world_->gameState = kRunning;
    endHandled_ = false;
}

void CSea::drawTimeBar() {
    OgSurface* s = TargetSurface();
    if (!s) return;
    // The bar shrinks from the right as loops pass: 330 at the start, 230 at half the limit and
    // 130, its left edge, at the end.
    const int32_t right = 330 - 200 * std::min(loopCount_, kTimeLimit) / kTimeLimit;
    ogSetAlpha(s, 1, 80);
    if (right >= 130) ogFillRect(s, 0x6E285A, 130, 40, right, 47);
    ogSetAlpha(s, 0, 0);
    ogLine(s, 0x509664, 0xFFFFFFFFu, 130, 40, 330, 40);
    ogLine(s, 0x509664, 0xFFFFFFFFu, 130, 47, 330, 47);
    ogLine(s, 0x509664, 0xFFFFFFFFu, 130, 40, 130, 47);
    ogLine(s, 0x509664, 0xFFFFFFFFu, 330, 40, 330, 47);
    drawStaticAt(CurrentScene, ids::kClock, 30, 10);
    // Shown for as long as the boat steers itself away from an island and ignores the player.
    if (world_ && world_->boat.Avoiding()) ogFillRect(s, 0x780A00, 400, 20, 430, 50);
}

void CSea::drawOver() {
    // The panel is drawn in every loop, but the sounds are changed only in the first one after the
    // end; restartBoat clears the flag for the next end.
    if (!endHandled_) {
        endHandled_ = true;
        world_->boat.Silence();
        if (world_->gameState == kWon && win_) win_->Play(0);
    }
    drawStaticAt(CurrentScene, ids::kOverPanel, 0, 0);
    drawStaticAt(CurrentScene, world_->gameState == kWon ? ids::kWonBanner : ids::kLostBanner, 0, 250);
}

void CSea::onLoop() {
    if (!world_) return;
    if (pendingTurn_ != kNoTurn) {
        world_->boat.turn(pendingTurn_, false);
        if (world_->boat.state == pendingDrop_) pendingTurn_ = kNoTurn;
    }
    // The pointer goes back to the middle in each loop, so the next move is measured from there
    // and the player never runs out of room to steer.
    sys::setCursorPos(kScreenCentreX, kScreenCentreY);
    recentred_ = true;
    if (world_->gameState == kRunning) {
        world_->Update();
        drawTimeBar();
    } else {
        drawOver();
    }
    // A won chase stays won however long the player looks at it.
    if (world_->gameState == kWon) return;
    // Started looping shortly before or at the limit as the constants set it, and stopped again
    // when the scene stops.
    if (loopCount_ == kLoseSoundAt && lose_) lose_->Play(1);
    // The count runs on while the lost panel is up, so the time can also end the game there.
    if (loopCount_ >= kTimeLimit) {
        result_ = 0;
        finish(1);
    }
}

void CSea::HandleMessage(GameMessage* message) {
    if (!message) return;
    // Both are false without a world, as before the start and after the stop, so messages arriving
    // then change nothing in the chase.
    const bool running = world_ && world_->gameState == kRunning;
    const bool won = world_ && world_->gameState == kWon;
    switch (message->code) {
    case SCENE_START: onStart(); break;
    case LOOP: onLoop(); break;
    case MSG_MOUSE_MOVE:
        // The re-centring itself moves the pointer to the middle; that move must not use up the
        // pulse's steering, or a move of the player's after it would never turn the boat.
        if (running && recentred_ && std::abs(message->x - kScreenCentreX) > 5) {
            // A move has no release to end its turn: the boat keeps turning until a move or click
            // to the other side. The first 5 pixels count as no move.
            world_->boat.turn(message->x > kScreenCentreX ? kTurnRight : kTurnLeft, false);
            recentred_ = false;
        }
        break;
    case MSG_RIGHT_DOWN:
        if (running) world_->boat.turn(kTurnRight, false);
        break;
    case MSG_LEFT_DOWN:
        if (running) world_->boat.turn(kTurnLeft, false);
        break;
    case MSG_RIGHT_UP:
        if (!running) break;
        // Letting go asks for the opposite turn, which from kRightTurning only straightens the
        // boat. If the turn is still starting, the request has to wait.
        if (world_->boat.state == kRightTurning) world_->boat.turn(kTurnLeft, false);
        else if (world_->boat.state == kRightStarting) tryTurn(kTurnLeft, kRightEnding);
        break;
    case MSG_LEFT_UP:
        if (!running) break;
        if (world_->boat.state == kLeftTurning) world_->boat.turn(kTurnRight, false);
        else if (world_->boat.state == kLeftStarting) tryTurn(kTurnRight, kLeftEnding);
        break;
    case MSG_LEFT_BUTTON:
    case MSG_SPACE:
        // The same click or key leaves a won game with result 1 and begins a lost chase again;
        // while the chase runs it does nothing here.
        if (won) {
            result_ = 1;
            finish(1);
        } else if (world_ && world_->gameState == kLost) {
            restartBoat();
        }
        break;
    case MSG_ESC:
        // The common handling has already asked to leave.
        if (won) {
            result_ = 1;
            finish(1);
        } else if (running) {
            result_ = 0;
            finish(1);
        } else if (world_) {
            restartBoat();
        }
        break;
    case MSG_SCENE_STOP:
        // The world goes while its scene is still there, because its objects have to be taken out
        // of that scene. The losing sound may be looping and would play on without the stop.
        world_.reset();
        if (lose_) lose_->Stop();
        break;
    default: break;
    }
}
