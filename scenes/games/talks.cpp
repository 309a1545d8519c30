/*
 * Runs a talk with one of three partners: the scene's start picks a row of kPartnerTable, sets up
 * the talk window from it and wraps the scene's actor in a CAutoObject with a generated table of
 * movements. Each pulse moves the figure, draws the window and counts the talking down, which a
 * taken answer starts again. A finished talk or the corner button sets result_ before finish is
 * called. current_ points into partners_, so the two must change together.
 */
#include "scenes/games/talks.h"

#include <vector>

#include "interfaces/playlets.h"
#include "playlets/actor.h"
#include "playlets/image_object.h"
#include "playlets/scene.h"
#include "scenes/games/debug_set.h"
#include "sys/cursor.h"
#include "sys/files.h"

using namespace playlets;

namespace {

// Each non-zero number needs a row in kPartnerTable with the same scene, because partnerOf finds
// the partner by it; without one onStart reports an error and falls back to row 0.
const uint16_t kTalkScenes[] = {168, 448, 468, 0};

// A partner's table: the rows that open it, then the partner's transitions repeated with the
// delays stretched a little on each round until the table holds its count of slots.
std::vector<AutoMoveSlot> makeTable(std::initializer_list<AutoMoveSlot> head, std::initializer_list<AutoMoveSlot> cycle,
                                    size_t count) {
    std::vector<AutoMoveSlot> t(head);
    // The delays grow from the cycle's own values, since s is a copy: {474, 470, 8, 16, 2} waits 8
    // to 16 in round 0 and 18 to 31 in round 5. The cycle must not be empty while head is shorter
    // than count, or the loop never ends.
    for (int round = 0; t.size() < count; ++round)
        for (AutoMoveSlot s : cycle) {
            if (t.size() >= count) break;
            s.minDelay += round * 2;
            s.maxDelay += round * 3;
            t.push_back(s);
        }
    t.resize(70); // the empty rest, {0, 0}
    return t;
}

const std::vector<AutoMoveSlot>& quilloMoves() {
    static const std::vector<AutoMoveSlot> t =
        makeTable({{149, 152, 1, 1, 1}, {149, 170, 6, 12, 3}, {152, 149, 16, 24, 1}},
                  {{149, 171, 10, 20, 2}, {170, 149, 4, 8, 2}, {171, 149, 4, 10, 2}, {152, 170, 8, 16, 1},
                   {170, 171, 6, 12, 1}, {171, 152, 8, 16, 1}, {149, 149, 12, 30, 2}},
                  70);
    return t;
}

const std::vector<AutoMoveSlot>& yarrowickMoves() {
    static const std::vector<AutoMoveSlot> t =
        makeTable({{451, 454, 1, 4, 1}}, {{454, 451, 10, 20, 2}, {451, 455, 12, 24, 2}, {455, 451, 6, 12, 1},
                                          {451, 456, 18, 30, 1}, {456, 451, 6, 10, 1}, {454, 455, 8, 14, 1},
                                          {451, 451, 14, 28, 2}},
                  52);
    return t;
}

const std::vector<AutoMoveSlot>& osnMoves() {
    static const std::vector<AutoMoveSlot> t =
        makeTable({{470, 474, 18, 30, 3}}, {{474, 470, 8, 16, 2}, {470, 471, 12, 24, 2}, {471, 470, 6, 12, 1},
                                            {470, 472, 20, 36, 1}, {472, 470, 6, 12, 1}, {470, 470, 16, 30, 2}},
                  34);
    return t;
}

const TalkPartner kPartnerTable[CTalks::kPartners] = {
    {168, "Playlets\\talk_qul.ini", "Qul_bkg.wav", {"Qul_1.wav", "Qul_2.wav", "Qul_3.wav", nullptr}, "sponsor_1",
     494, {730, 37, 1005, 561}, 54, 518, 329, 100, 169, 150, 70},
    {448, "Playlets\\talk_yrw.ini", "Yrw_bkg.wav", {"Yrw_1.wav", "Yrw_2.wav", "Yrw_3.wav", "Yrw_4.wav", nullptr},
     "sponsor_2", 495, {19, 9, 343, 584}, 450, 463, 429, 100, 467, 465, 52},
    {468, "Playlets\\talk_osn.ini", "Osn_bkg.wav", {"Osn_1.wav", "Osn_2.wav", "Osn_3.wav", "Osn_4.wav", "Osn_5.wav"},
     "sponsor_3", 496, {683, 89, 1007, 694}, 469, 373, 398, 100, 475, 477, 34},
};

// The pointers stay valid because the vectors are function statics left unchanged once built. The
// row's moveSlots has to match the count given to makeTable: the first table fills all 70 rows, so
// no empty row ends it.
const AutoMoveSlot* movesOf(int partner) {
    switch (partner) {
    case 1: return yarrowickMoves().data();
    case 2: return osnMoves().data();
    default: return quilloMoves().data();
    }
}

constexpr uint16_t kG9Object = 73;

} // namespace

CTalks::CTalks() : CMultiScene(kTalkScenes), win_(std::make_unique<CTalkWin>()) {
    win_->setLineColours(0x874B01, 0xFFE1BF);
}

CTalks::~CTalks() = default;

const TalkPartner& CTalks::partner(int index) { return kPartnerTable[index >= 0 && index < kPartners ? index : 0]; }

int CTalks::partnerOf(uint16_t scene) {
    for (int i = 0; i < kPartners; ++i)
        if (kPartnerTable[i].scene == scene) return i;
    return -1;
}

void CTalks::beginTalking() {
    // A partner that still talks goes on: a turn asked of a looping actor would wait for a stop
    // that never comes, and the talk could then never be ended.
    if (current_ && current_->state() != kAutoTalking)
        current_->startException(partner(partnerIndex_).facing, partner(partnerIndex_).talking);
    // Set even when the partner already talks, so a new answer prolongs the talking to a full 48
    // pulses.
    countdown_ = kTalkPulses;
}

// The stop comes at 1, which a countdown from 48 reaches on the 47th call. While the figure turns,
// the counter goes back to 2 and the next call tries again. Without a figure it just runs out to
// 0.
void CTalks::countDown(int32_t& countdown, CAutoObject* figure) {
    if (countdown <= 0) return;
    --countdown;
    if (countdown != 1 || !figure) return;
    // Stopping while the figure still turns would be ignored, and the talk would loop for good.
    if (figure->state() == kAutoTurning) countdown = 2;
    else figure->stopException();
}

void CTalks::onStart() {
    partnerIndex_ = partnerOf(engineScene_);
    if (partnerIndex_ < 0) {
        dbgError(kStreamTalks, "Can't start unknown talks");
        partnerIndex_ = 0;
    }
    const TalkPartner& p = partner(partnerIndex_);
    g9_ = false;
    countdown_ = 0;
    startBackgroundSound(p.background);
    soundSet_->clear();
    soundSet_->play(p.ambient, 6, 30);

    if (win_->attached()) win_->detach();
    win_->attach();
    win_->setBox(p.box[0], p.box[1], p.box[2], p.box[3]);
    win_->setTitle(p.icon, GsysBase ? GsysBase->getText(p.titleKey) : "");
    IGameServer* server = GsysBase ? GsysBase->server() : nullptr;
    const std::string folder = server && server->getProgramFolder() ? server->getProgramFolder() : "";
    win_->loadScheme(sys::resolvePath(folder + p.file));

    // The scene may have been read again since the last visit: the figure is bound afresh.
    Actor* actor = GsysBase ? GsysBase->findActor(p.actor, 0) : nullptr;
    auto& object = partners_[size_t(partnerIndex_)];
    object.reset();
    // Cleared along with the object it pointed to; if the actor isn't found it stays null, which
    // beginTalking, onLoop and countDown all allow for.
    current_ = nullptr;
    if (actor) {
        object = std::make_unique<CAutoObject>(actor);
        firstMove_ = addAutoTable(*object, actor, movesOf(partnerIndex_), p.moveSlots);
        actor->SetPosition(p.x, p.y);
        actor->depth = p.depth;
        current_ = object.get();
        current_->startFirst(firstMove_);
    }
    beginTalking();
    sys::setCursor(sys::arrowCursor());
}

void CTalks::onLoop() {
    if (current_) current_->pulse();
    win_->draw();
    countDown(countdown_, current_);
    if (partnerIndex_ == 2) {
        const CTalkNode* n = win_->node(win_->currentNode());
        // Once the node has been reached the flag holds until the next start, so the object is put
        // in place on every later pulse, even after the talk moves on.
        if (n && n->name() == "g9") g9_ = true;
        if (g9_)
            if (ImageObject* o = GsysBase ? GsysBase->findStaticObject(kG9Object, 0) : nullptr) {
                o->x = 543;
                o->y = 489;
                o->depth = 200;
            }
    }
}

void CTalks::HandleMessage(GameMessage* message) {
    if (!message) return;
    switch (message->code) {
    case SCENE_START: onStart(); break;
    case LOOP: onLoop(); break;
    case MSG_MOUSE_MOVE: win_->hover(message->x, message->y); break;
    case MSG_LEFT_BUTTON:
        if (win_->pressAnswer()) beginTalking();
        if (win_->cornerHit(message->x, message->y)) win_->pressCorner();
        if (win_->finished()) {
            const char* r = win_->result();
            // The text is compared before freeResult lets it go; a null result counts as 0.
            result_ = r && std::string(r) == "win" ? 1 : 0;
            win_->freeResult();
            finish(1);
        }
        break;
    case MSG_LEFT_BUTTON_UP:
        // releaseCorner stands first so that it runs wherever the button comes up; the talk ends
        // only if the pointer is still on the corner.
        if (win_->releaseCorner() && win_->cornerHit(message->x, message->y)) {
            result_ = 0;
            finish(1);
        }
        break;
    case MSG_SCENE_STOP:
        win_->detach();
        break;
    default: break;
    }
}
