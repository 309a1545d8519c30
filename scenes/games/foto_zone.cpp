/*
 * Runs the close-up of the photo safari and, apart from it, the random chaining of an actor's
 * movements. On SCENE_START the scene draws one row of the script table for the chosen kind and
 * puts a copy of the template actor on it; each LOOP then advances the animal, takes a requested
 * photo and redraws the viewfinder. The scene finishes when the animal has passed its end, the
 * film is full or the scene is stopped. CAutoObject works through CAutoMove: each move counts down
 * its delay and frames, and when it turns idle the object draws a successor by weight.
 */
#include "scenes/games/foto_zone.h"

#include "interfaces/playlets.h"
#include "interfaces/sonik.h"
#include "og/ograf.h"
#include "playlets/actor.h"
#include "playlets/imaging.h"
#include "playlets/scene.h"
#include "playlets/task_queue.h"
#include "scenes/games/debug_set.h"
#include "scenes/games/foto_look.h"
#include "scenes/games/foto_panorama.h"
#include "sys/time.h"

using namespace playlets;

namespace {

// These are the four scene numbers that the script table uses in its first column; a scene added
// here needs rows there, or its close-up gets no animal.
const uint16_t kZoneScenes[] = {243, 251, 247, 241, 0};

// Without a server the ScriptSound wraps null, which is why the scene tests click_ and ok_ before
// playing them.
ScriptSound makeSound(const char* file) {
    IGameServer* server = GsysBase ? GsysBase->server() : nullptr;
    return ScriptSound(server ? server->createSound(file, 0) : nullptr);
}

// The frames one play of the movement takes, the source's for a mirrored copy.
int32_t framesOf(Actor* a, uint16_t movement) {
    Movement* m = a ? a->FindMovement(movement) : nullptr;
    if (!m) return 0;
    return int32_t(m->FrameCount());
}

} // namespace

// Rows with the same scene and kind are alternatives, drawn with equal chance. Leading zeros in
// the movement triple skip stages, while the third movement is set in every row because it carries
// the animal to endX. Whether startX lies left or right of endX decides the walking direction, so
// the movements must face the same way.
const AnimalScript kAnimalScripts[63] = {
    {241, 228, {0, 233, 255}, 1278, 595, 189, 200},   {241, 236, {0, 0, 292}, 1677, 632, 189, 200},
    {241, 236, {0, 0, 293}, 1763, 613, 189, 200},     {241, 236, {402, 404, 293}, 1668, 417, 189, 200},
    {241, 236, {399, 401, 293}, 1254, 604, 189, 200}, {241, 236, {391, 393, 293}, 1194, 664, 189, 200},
    {241, 411, {417, 418, 419}, 1392, 669, 189, 200}, {241, 411, {0, 0, 419}, 1392, 669, 189, 200},
    {243, 236, {0, 0, 292}, 2061, 485, 838, 120},     {243, 236, {0, 0, 237}, 166, 485, 1985, 120},
    {243, 236, {0, 0, 239}, 133, 450, 1985, 220},     {243, 236, {0, 0, 239}, 133, 465, 1985, 120},
    {243, 236, {0, 0, 293}, 2065, 465, 838, 120},     {243, 228, {0, 0, 255}, 2014, 461, 838, 120},
    {243, 228, {0, 230, 254}, 567, 447, 1985, 120},   {243, 236, {394, 395, 239}, 1196, 535, 1985, 100},
    {243, 236, {391, 393, 293}, 1507, 535, 838, 120}, {243, 236, {394, 395, 239}, 147, 519, 1985, 220},
    {243, 236, {405, 406, 239}, 977, 390, 1985, 100}, {243, 236, {407, 408, 239}, 125, 459, 1985, 120},
    {243, 411, {412, 414, 416}, 1124, 528, 1985, 120}, {243, 411, {417, 418, 419}, 1547, 538, 838, 120},
    {243, 411, {0, 0, 416}, 67, 505, 1985, 120},      {243, 411, {0, 0, 419}, 1824, 505, 838, 120},
    {243, 602, {606, 608, 610}, 1515, 454, 838, 120}, {243, 602, {0, 0, 616}, 171, 413, 1985, 220},
    {243, 595, {0, 612, 613}, 1531, 502, 838, 120},   {243, 595, {0, 0, 601}, 210, 473, 1985, 120},
    {243, 595, {0, 0, 613}, 1911, 473, 838, 220},     {247, 236, {0, 0, 239}, 407, 490, 1700, 200},
    {247, 236, {0, 0, 293}, 1695, 490, 380, 200},     {247, 236, {0, 0, 237}, 358, 509, 1700, 200},
    {247, 236, {0, 0, 292}, 1670, 509, 380, 200},     {247, 228, {0, 0, 254}, 355, 487, 1700, 200},
    {247, 228, {0, 0, 255}, 1731, 487, 380, 200},     {247, 236, {407, 408, 239}, 7, 481, 1684, 200},
    {247, 236, {399, 401, 293}, 1247, 481, 385, 200}, {247, 236, {394, 395, 239}, 1098, 541, 1684, 200},
    {247, 236, {391, 393, 293}, 1128, 541, 385, 200}, {247, 411, {417, 418, 419}, 1313, 555, 385, 200},
    {247, 411, {412, 414, 416}, 1053, 555, 1684, 200}, {247, 411, {0, 0, 419}, 1803, 529, 385, 200},
    {247, 411, {0, 0, 416}, 479, 529, 1684, 200},     {247, 595, {0, 599, 601}, 1125, 500, 1700, 200},
    {247, 595, {0, 0, 601}, 363, 497, 1700, 200},     {247, 595, {0, 0, 613}, 1750, 497, 385, 200},
    {251, 236, {0, 0, 292}, 1377, 586, 132, 115},     {251, 236, {0, 0, 237}, 247, 586, 1478, 115},
    {251, 236, {0, 0, 239}, 221, 567, 1478, 115},     {251, 236, {0, 0, 293}, 1323, 567, 132, 115},
    {251, 228, {0, 0, 254}, 254, 565, 1478, 115},     {251, 228, {0, 0, 255}, 1714, 565, 132, 115},
    {251, 236, {394, 395, 239}, 560, 621, 1478, 95},  {251, 236, {407, 408, 239}, 629, 558, 1478, 115},
    {251, 236, {399, 401, 293}, 2038, 558, 1478, 115}, {251, 236, {399, 401, 293}, 1108, 558, 132, 115},
    {251, 411, {412, 414, 416}, 557, 635, 1478, 115}, {251, 411, {417, 418, 419}, 1053, 635, 132, 115},
    {251, 411, {0, 0, 416}, 316, 606, 1478, 115},     {251, 411, {0, 0, 419}, 1210, 606, 132, 115},
    {251, 602, {606, 608, 610}, 527, 540, 132, 115},  {251, 602, {0, 0, 616}, 838, 531, 1478, 115},
    {251, 602, {0, 0, 610}, 1392, 514, 132, 115},
};

// The result is one less than the frame count, so a 12-frame movement returns 11. A null actor
// gives 0, a movement the actor doesn't have gives -1.
int32_t restartMovement(Actor* a, uint16_t movement) {
    if (!a) return 0;
    a->StopMovement();
    a->FinishMovement();
    a->StartMovement(movement, 0);
    return framesOf(a, movement) - 1;
}

// ---- Animal ----

CAnimal::~CAnimal() { remove(); }

// The scene was handed the bare pointer, so the actor leaves it before being destroyed. Going back
// to kNone lets generate() run again; row_ keeps its old value, which start() won't use before a
// new draw.
void CAnimal::remove() {
    if (actor_) {
        actor_->loop = 0;
        if (CurrentScene) CurrentScene->RemoveObject(actor_.get());
        actor_.reset();
    }
    status_ = kNone;
}

// The checks all come before the first change of state, so a false return leaves the animal as it
// was. On success the actor is in the scene but parked out of sight until start().
bool CAnimal::generate(uint16_t kind, uint16_t zoneScene) {
    if (status_ != kNone || actor_) {
        dbgError(kStreamAnimal, "Animal is active");
        return false;
    }
    Actor* tmpl = GsysBase ? GsysBase->findActor(kind, 0, kTemplateScene) : nullptr;
    if (!tmpl || !CurrentScene) return false;
    int32_t count = 0;
    for (const AnimalScript& s : kAnimalScripts) count += s.zoneScene == zoneScene && s.kind == kind ? 1 : 0;
    if (count == 0) {
        dbgError(kStreamAnimal, "No scripts availible fo this animal");
        return false;
    }
    // The draw counts down over matching rows only. With three matches and a random 7, pick is 1:
    // the first match lowers it to 0 and the second is taken.
    int32_t pick = sys::rand() % count;
    for (int32_t i = 0; i < 63; ++i) {
        const AnimalScript& s = kAnimalScripts[i];
        if (s.zoneScene != zoneScene || s.kind != kind) continue;
        if (pick-- == 0) {
            row_ = i;
            break;
        }
    }
    // A copy, so that position, flags and movement can change without touching the template.
    actor_ = std::make_unique<Actor>(*tmpl);
    CurrentScene->AddObject(actor_.get(), true);
    actor_->flags = 0;
    actor_->SetPosition(kOffScreen, kOffScreen);
    status_ = kGenerated;
    return true;
}

// Loads the countdown for pulse(): after a 12-frame movement it holds 11, and the eleventh pulse
// brings it to 0 and may already start the next movement.
void CAnimal::startMovement(uint16_t movement) { countdown_ = restartMovement(actor_.get(), movement); }

// Begins with the first movement that isn't 0 and sets the status to match its place. A triple of
// 0, 612, 613 starts 612 as kSecond; 0, 0, 601 starts 601 directly as kThird.
bool CAnimal::start() {
    if (status_ != kGenerated || row_ < 0 || !actor_) {
        dbgError(kStreamAnimal, "Animal is not in GENERATED status");
        return false;
    }
    const AnimalScript& s = kAnimalScripts[row_];
    for (int k = 0; k < 3; ++k) {
        const uint16_t m = s.movement[k];
        if (!m) continue;
        actor_->depth = s.depth;
        actor_->PlaceAt(s.startX, s.startY, m, 0);
        startMovement(m);
        // The start of a movement steps by its first offset: the script's point is where it begins.
        actor_->SetPosition(s.startX, s.startY);
        status_ = kFirst + k;
        return true;
    }
    dbgError(kStreamAnimal, "Change status not detected");
    return false;
}

// The end of the path is tested before the countdown, so an animal that has just passed endX isn't
// given another movement.
void CAnimal::pulse() {
    if (!actor_ || row_ < 0) return;
    const AnimalScript& s = kAnimalScripts[row_];
    const bool rightward = s.endX >= s.startX;
    // The comparison is strict: a walk from 407 to 1700 finishes at 1701, one from 1695 to 380 at
    // 379. Standing exactly on endX still counts as walking.
    if (status_ != kFinished && (rightward ? actor_->x > s.endX : actor_->x < s.endX)) status_ = kFinished;
    if (countdown_ > 0) --countdown_;
    if (countdown_ == 0) {
        if (status_ == kFirst) {
            // The countdown stays at 0 while the draw fails, so the draw is repeated on each pulse
            // with a chance of one in five, and the pause before the second movement varies in
            // length.
            if (sys::rand() % 5 == 0 && s.movement[1]) {
                startMovement(s.movement[1]);
                status_ = kSecond;
            }
        } else if ((status_ == kSecond || status_ == kThird) && s.movement[2]) {
            // The third movement is restarted whenever it runs out, which keeps the animal walking
            // until the test on endX ends it.
            startMovement(s.movement[2]);
            status_ = kThird;
        } else if (status_ != kSecond && status_ != kThird) {
            actor_->StopMovement();
            actor_->HideIfIdle();
        }
    }
    if (status_ == kFinished) {
        actor_->loop = 0;
        actor_->StopMovement();
        actor_->HideIfIdle();
    }
}

// ---- Close-up ----

CFotoZone* FotoCloseUp = nullptr;

CFotoZone::CFotoZone() : CMultiScene(kZoneScenes) {
    FotoCloseUp = this;
    click_ = makeSound("Fo_click.wav");
    ok_ = makeSound("Fo_ok.wav");
    soundSet_->play({"fo_1.wav", "fo_2.wav", "fo_3.wav", "fo_4.wav"}, 6, 30);
}

// The global is cleared only if it still names this object, so a close-up constructed in the
// meantime keeps its registration.
CFotoZone::~CFotoZone() {
    look_.reset();
    animal_.reset();
    if (FotoCloseUp == this) FotoCloseUp = nullptr;
}

void CFotoZone::HandleMessage(GameMessage* message) {
    if (!message) return;
    switch (message->code) {
    case SCENE_START: {
        startBackgroundSound("in_bkg3.wav");
        if (FotoData) FotoData->switchCompleted();
        animal_ = std::make_unique<CAnimal>();
        // With no FotoData the kind is 0, which no script row has; generate() then fails and the
        // first LOOP finishes the scene.
        if (animal_->generate(FotoData ? FotoData->kind() : 0, engineScene_)) animal_->start();
        look_ = std::make_unique<CFotoLook>(CFotoLook::kViewfinder);
        look_->centre();
        // The pointer now stands where the viewfinder was centred.
        pointerX_ = 512 - look_->frameWidth() / 2;
        // Half the frame is subtracted from the centre: a frame 300 wide and 200 high gives 362
        // and 284.
        pointerY_ = 384 - look_->frameHeight() / 2;
        request_ = false;
        break;
    }
    case LOOP:
        if (animal_) {
            animal_->pulse();
            // Without an animal there is nothing to wait for.
            if (animal_->status() == CAnimal::kFinished || !animal_->actor()) finish(1);
        }
        // The click only sets a flag and the photo is taken here, after the animal has moved.
        // Several clicks between two loops therefore give one photo.
        if (request_ && look_) {
            OgPicture* photo = look_->takePhoto();
            const bool good = photo && look_->isGoodPhoto(animal_ ? animal_->actor() : nullptr);
            const bool stored = photo && FotoData && FotoData->add(photo, good);
            if (stored && good && ok_) ok_->Play(0);
            // Checked even if this photo wasn't stored, so a film that is already full also ends
            // the scene.
            if (FotoData && FotoData->count() >= CFotoData::kMaxPhotos) finish(5);
            request_ = false;
        }
        if (look_) look_->view(pointerX_, pointerY_);
        break;
    case MSG_WARMUP:
        // The animal waits at its start until the warm-up is over.
        if (animal_ && animal_->actor() && animal_->script() >= 0) {
            const AnimalScript& s = kAnimalScripts[animal_->script()];
            animal_->actor()->SetPosition(s.startX, s.startY);
        }
        [[fallthrough]];
    case MSG_SCROLL:
        if (look_) look_->view(pointerX_, pointerY_);
        break;
    case MSG_LEFT_BUTTON:
        if (click_) click_->Play(0);
        request_ = true;
        break;
    case MSG_SCENE_STOP:
        animal_.reset();
        look_.reset();
        if (FotoData) FotoData->prepareSwitch(0);
        if (OgSurface* s = TargetSurface()) ogSetClip(s, 0, 0, 1024, 768);
        // The results differ by cause: 1 when the animal is gone, 5 when the film is full, 4 when
        // the scene is stopped earlier.
        finish(FotoData && FotoData->count() >= CFotoData::kMaxPhotos ? 5 : 4);
        break;
    default: break;
    }
}

// ---- Automatic movements ----

CAutoMove::CAutoMove(Actor* actor, uint16_t previous, uint16_t movement, int32_t minDelay, int32_t maxDelay,
                     int32_t weight)
    : actor_(actor), movement_(movement), previous_(previous), max_(maxDelay), min_(minDelay), weight_(weight) {}

// The delay runs from min_ up to but not including max_: 10 and 25 give 10 to 24. Equal or
// reversed limits give min_, which also avoids a modulo by zero.
void CAutoMove::start(int32_t x, int32_t y) {
    if (actor_) actor_->PlaceAt(x, y, movement_, 0);
    const int32_t delay = min_ == max_ || max_ < min_ ? min_ : min_ + sys::rand() % (max_ - min_);
    countdown_ = framesOf(actor_, movement_) + delay;
    state_ = kWaiting;
}

// With 8 frames and a delay of 10 the countdown starts at 18; the tenth pulse brings it to 8 and
// starts the movement, the eighteenth makes the state idle.
void CAutoMove::pulse() {
    if (state_ == kIdle) return;
    --countdown_;
    // Once the delay has run out; a delay of 0 would otherwise never reach the frame count.
    if (state_ == kWaiting && countdown_ <= framesOf(actor_, movement_) && actor_) {
        actor_->PlaceAt(actor_->x, actor_->y, movement_, 0);
        actor_->StartMovement(movement_, 0);
        state_ = kPlaying;
    }
    if (countdown_ <= 0) state_ = kIdle;
}

CAutoObject::CAutoObject(Actor* actor) : actor_(actor) {}

CAutoObject::~CAutoObject() { free(); }

// Ownership is taken before the search, so a move that finds no slot is deleted on return and the
// caller must not use it again.
bool CAutoObject::add(CAutoMove* move) {
    std::unique_ptr<CAutoMove> owned(move);
    for (auto& slot : moves_)
        if (!slot) {
            slot = std::move(owned);
            ++count_;
            return true;
        }
    dbgError(kStreamAutoObject, "Movement list out of space");
    return false;
}

CAutoMove* CAutoObject::first() const {
    for (const auto& m : moves_)
        if (m) return m.get();
    return nullptr;
}

// A move outside the list is logged but still becomes current. It is held by bare pointer, so its
// owner must keep it alive while it is current.
void CAutoObject::startFirst(CAutoMove* move) {
    bool listed = false;
    for (const auto& m : moves_) listed = listed || m.get() == move;
    if (!listed) {
        dbgError(kStreamAutoObject, "Can't start NULL automovement");
    }
    current_ = move;
    if (current_ && actor_) current_->start(actor_->x, actor_->y);
    state_ = 3;
}

// Only prepares the exception; pulse() starts the looping movement once the turn is over. That
// needs a current move, since pulse() returns early without one.
void CAutoObject::startException(uint16_t facing, uint16_t movement) {
    facing_ = facing;
    exception_ = movement;
    state_ = 5;
    TaskQueue* turn = actor_ ? actor_->GetTurnQueue(facing) : nullptr;
    turnId_ = turn ? turn->id : 0;
}

// Works only while the exception is looping (state 4); during the turn it does nothing. The
// movement queued here is the one the first move follows on from, so the chain can resume there.
void CAutoObject::stopException() {
    if (state_ != 4 || !actor_) return;
    actor_->StopLooping();
    actor_->FinishMovement();
    if (CAutoMove* f = first()) actor_->QueueMovement(f->previous());
    state_ = 6;
}

// States 2 and 3 run the chain, 5 waits for the turn, 4 leaves the exception looping and 6 waits
// for the queued way back.
void CAutoObject::pulse() {
    if (state_ == 0 || state_ == 1) return;
    if (!current_) {
        dbgError(kStreamAutoObject, "No automovment active");
        return;
    }
    if (state_ == 5) {
        if (actor_ && !actor_->queueId) {
            if (turnId_ && RunningQueues.FindQueue(turnId_)) RunningQueues.DeleteQueue(turnId_);
            turnId_ = 0;
            actor_->StartLoopingMovement(exception_, 0);
            state_ = 4;
        }
        return;
    }
    if (state_ == 6) {
        if (actor_ && !actor_->queueId) {
            if (CAutoMove* f = first()) {
                current_ = f;
                f->start(actor_->x, actor_->y);
            }
            state_ = 2;
        }
        return;
    }
    if (state_ != 2 && state_ != 3) return;
    current_->pulse();
    if (current_->state() != CAutoMove::kIdle) return;
    // Only moves that follow the one just played compete, and weights of 0 or less are left out of
    // both passes. With weights 3, 1 and 6 the sum is 10: draws 0 to 2 take the first, 3 the
    // second, 4 to 9 the third.
    int32_t sum = 0;
    for (const auto& m : moves_)
        if (m && m->previous() == current_->movement()) sum += m->weight() > 0 ? m->weight() : 0;
    CAutoMove* next = nullptr;
    if (sum > 0) {
        int32_t r = sys::rand() % sum;
        for (const auto& m : moves_) {
            if (!m || m->previous() != current_->movement() || m->weight() <= 0) continue;
            if (m->weight() > r) {
                next = m.get();
                break;
            }
            r -= m->weight();
        }
    }
    if (!next) {
        dbgError(kStreamAutoMove, "Next auto movement not found");
        next = first();
    }
    if (!next) return;
    current_ = next;
    if (actor_) current_->start(actor_->x, actor_->y);
    state_ = 3;
}

// current_ is cleared with the list because it usually points into it.
void CAutoObject::free() {
    for (auto& m : moves_) m.reset();
    current_ = nullptr;
    count_ = 0;
}
