/*
 * Runs the two office scenes, in which four advisers out of a table of eight work at their tables
 * and can be talked to. At the scene's start the office picks its four rows, makes their figures
 * and hands them to the card and the speech window, which must be released again when the scene
 * stops. On a pulse the figures move first, then the window and the card are drawn. Clicks reach
 * the card first, unless somebody is talking, and then the office. Work modes live in the game's
 * adviser and are read afresh, so figure and card agree.
 */
#include "scenes/games/office_scenes.h"

#include <algorithm>

#include "interfaces/employee.h"
#include "interfaces/playlets.h"
#include "og/ograf.h"
#include "playlets/actor.h"
#include "playlets/image_object.h"
#include "playlets/imaging.h"
#include "playlets/scene.h"
#include "scenes/games/debug_set.h"
#include "scenes/games/text_layout.h"
#include "sys/cursor.h"

using namespace playlets;

namespace {

const uint16_t kOfficeScenes[] = {55, 1, 0};
constexpr uint32_t kTemplateScene = 77;
// Copies on the card are parked here instead of being removed; COfficeBlank::place leaves this
// value untranslated, so scrolling cannot bring a parked copy into view.
constexpr int32_t kOffScreen = -10000;

// An employee's table: the opening row, then the figure's own movements played from its resting
// one and back, the delays a little longer on each round, until the table holds its count.
std::vector<AutoMoveSlot> hub(AutoMoveSlot head, uint16_t rest, std::initializer_list<uint16_t> others, int32_t minDelay,
                              int32_t maxDelay, size_t count) {
    // Table 6 asks for 10 slots: the head and round 0 give 7, then round 1 adds {10, 11, 22, 60,
    // 2}, {11, 10, 5, 12, 1} and {10, 12, 22, 60, 2} and stops in the middle of a pair.
    std::vector<AutoMoveSlot> t{head};
    for (int round = 0; t.size() < count; ++round) {
        for (uint16_t m : others) {
            if (t.size() < count) t.push_back({rest, m, minDelay + round * 6, maxDelay + round * 12, 2});
            if (t.size() < count) t.push_back({m, rest, 4 + round, 10 + round * 2, 1});
        }
        // Without other movements the table would stop growing and the outer loop would not end.
        if (others.size() == 0) break;
    }
    // Pads the table to the 20 slots that moveSlots promises in kEmployeesData; a shorter table
    // would be read past its end.
    t.resize(20);
    return t;
}

// The index here is the row in kEmployeesData, not the adviser's index in the game, so both tables
// must keep the same order.
struct Tables {
    std::array<std::vector<AutoMoveSlot>, COffice::kEmployees> t;
    Tables() {
        t[0] = hub({5, 58, 36, 120, 4}, 5, {58, 59, 60}, 24, 60, 6);
        t[1] = {{63, 66, 36, 72, 1}, {66, 63, 4, 10, 1}};
        t[1].resize(20);
        t[2] = hub({82, 83, 12, 40, 2}, 82, {83, 84, 85, 86}, 12, 40, 17);
        t[3] = hub({99, 100, 20, 60, 2}, 99, {100, 101}, 20, 60, 5);
        t[4] = {{48, 48, 0, 1, 1}};
        t[4].resize(20);
        t[5] = hub({28, 29, 16, 48, 2}, 28, {29, 30, 31}, 16, 48, 10);
        t[6] = hub({10, 11, 16, 48, 2}, 10, {11, 12, 13}, 16, 48, 10);
        t[7] = hub({3, 6, 18, 54, 2}, 3, {6, 7}, 18, 54, 9);
    }
};

const AutoMoveSlot* movesOf(int employee) {
    // Built once at the first call and not changed afterwards, so the pointers handed out stay
    // valid for the figures.
    static const Tables tables;
    return tables.t[size_t(employee)].data();
}

// Rows 0 to 3 belong to scene 55 and rows 4 to 7 to scene 1; onStart relies on this split. The
// adviser field is the game's own index and differs from the row: row 0 is adviser 6.
const EmployeeData kEmployeesData[COffice::kEmployees] = {
    {55, 4, 694, 559, 120, 6, "emp_fan_ecoturism", 486, 72, 8, {117, 118, 119, 120}, {100, 100, 624, 574}, 20},
    {55, 62, 393, 298, 140, 5, "emp_fan_juridical", 487, 70, 68, {121, 122, 123, 124}, {450, 250, 974, 724}, 20},
    {55, 81, 612, 337, 130, 4, "emp_fan_private", 488, 91, 89, {125, 126, 127, 128}, {450, 250, 974, 724}, 20},
    {55, 98, 141, 541, 110, 7, "emp_fan_nation", 489, 109, 107, {129, 130, 131, 132}, {250, 150, 774, 624}, 20},
    {1, 47, 931, 436, 110, 3, "emp_forest_officer", 490, 53, 51, {133, 134, 135, 136}, {250, 150, 774, 624}, 20},
    {1, 27, 233, 476, 120, 2, "emp_food_specialist", 491, 45, 41, {137, 138, 139, 140}, {450, 150, 974, 624}, 20},
    {1, 9, 747, 381, 130, 0, "emp_commando", 492, 34, 25, {141, 142, 143, 144}, {150, 150, 674, 624}, 20},
    {1, 2, 599, 340, 140, 1, "emp_leo_specialist", 493, 16, 57, {145, 146, 148, 147}, {450, 250, 974, 724}, 20},
};

struct ExitRegion {
    uint16_t scene;
    CRect r;
};
// Corners in view coordinates, compared with the pointer without adding the scroll.
const ExitRegion kExits[2] = {{55, {5, 91, 81, 416}}, {1, {332, 102, 452, 384}}};

// Indexed by work mode, as is kModePlaces, whose points are the centres of the marker.
const char* const kModeKeys[4] = {"employee_fired", "employee_solver", "employee_adviser", "employee_informer"};
const int32_t kModePlaces[4][2] = {{145, 695}, {195, 695}, {246, 695}, {296, 695}};
const int32_t kSmallPlaces[3][2] = {{340, 591}, {340, 650}, {340, 709}};

OgSurface* surface() { return TargetSurface(); }

// Gives the caller its own copy, so colour and alignment can be changed without touching the
// shared style. Fails without the font or a surface to draw on.
bool styleCopy(int font, CTextStyle& out) {
    CTextStyle* s = GsysBase ? GsysBase->textStyle(font) : nullptr;
    if (!s) return false;
    out = *s;
    if (!out.surface) out.surface = surface();
    return out.surface != nullptr;
}

void hideActor(Actor* a) {
    if (!a) return;
    a->flags &= uint16_t(~Actor::kVisible);
    a->CancelQueues(nullptr);
    a->CancelQueues(nullptr);
    a->StopLooping();
    a->StopMovement();
}

} // namespace

// ---- Employees ----

CEmployee::CEmployee(const EmployeeData& data, Actor* actor) : CAutoObject(actor), data_(data), figure_(actor) {
    // The subtraction finds the row number, so data must be an element of kEmployeesData itself
    // and not a copy; the figure also keeps a reference to it.
    firstMove_ = addAutoTable(*this, actor, movesOf(int(&data - kEmployeesData)), data.moveSlots);
}

void CEmployee::pulseFigure() {
    // Tested on each pulse, so a figure whose adviser was fired elsewhere in the game disappears
    // too.
    if (!works()) {
        hideFigure();
        return;
    }
    pulse();
    // Looked at after pulse(), so that a talking loop which begins in this pulse is ended in the
    // same one.
    if (stopPending_ && state() == kAutoTalking) {
        stopPending_ = false;
        stopException();
    }
}

void CEmployee::endTalking() {
    if (state() == kAutoTalking) stopException();
    else if (state() == kAutoTurning) stopPending_ = true;
}

Employee* CEmployee::adviser() const {
    IGameServer* server = GsysBase ? GsysBase->server() : nullptr;
    return server ? server->getEmployee(data_.adviser) : nullptr;
}

bool CEmployee::works() const {
    // An adviser the game doesn't have counts as fired.
    Employee* e = adviser();
    return e && e->workMode() != 0;
}

void CEmployee::place() {
    Actor* a = actor();
    if (!a) return;
    a->SetPosition(data_.x, data_.y);
    a->depth = data_.depth;
    // Drops a stop left over from an earlier talk, which would otherwise cut the next one short.
    stopPending_ = false;
    startFirst(firstMove_);
}

void CEmployee::hideFigure() { hideActor(actor()); }

void CEmployee::setWorkMode(int32_t mode) {
    if (mode < 0 || mode > 3) {
        // The game's adviser has a state for modes 0 to 3 only.
        dbgError(kStreamEmployee, "Unknown work mode detected");
        return;
    }
    Employee* e = adviser();
    // Must be read before the new mode is stored. Going from 0 to 2 places the figure and starts
    // its chain; going from 1 to 2 leaves the running chain alone.
    const bool wasFired = !e || e->workMode() == 0;
    if (wasFired && mode != 0) place();
    if (mode == 0) hideFigure();
    if (e) e->setWorkMode(mode);
}

// ---- The card ----

ImageObject* COfficeBlank::copy(uint16_t id, int32_t depth) {
    // Null when the template scene lacks the object or no scene is attached; the callers keep that
    // null and place() accepts it.
    ImageObject* t = GsysBase ? GsysBase->findStaticObject(id, 0, kTemplateScene) : nullptr;
    if (!t || !scene_) return nullptr;
    auto c = std::make_unique<ImageObject>(*t);
    c->depth = depth;
    c->x = c->homeX = kOffScreen;
    c->y = c->homeY = kOffScreen;
    // The scene takes ownership below and c becomes empty, so the plain pointer is taken first.
    // The copy must be deleted through the same scene.
    ImageObject* raw = c.get();
    scene_->InsertByDepth(std::move(c));
    return raw;
}

void COfficeBlank::place(ImageObject* o, int32_t x, int32_t y) {
    if (!o) return;
    // Card places are screen places: the office scene may have scrolled.
    o->x = x == kOffScreen || x == -1000 ? x : x + ViewportRect.left;
    // With the view scrolled to top 100, a y of 594 becomes 694, while the two hiding values pass
    // through unchanged.
    o->y = y == kOffScreen || y == -1000 ? y : y + ViewportRect.top;
}

void COfficeBlank::attach(const std::array<CEmployee*, kCount>& employees) {
    // The old copies have to leave the scene that owns them before scene_ is overwritten.
    if (attached_) detach();
    employees_ = employees;
    scene_ = CurrentScene;
    static constexpr int32_t kPieceDepth[6] = {50, 50, 40, 40, 50, 50};
    for (int i = 0; i < 6; ++i) pieces_[size_t(i)] = copy(kPieces[i], kPieceDepth[i]);
    for (int e = 0; e < kCount; ++e)
        for (int k = 0; k < 4; ++k)
            portraits_[size_t(e)][size_t(k)] = employees_[size_t(e)] ? copy(employees_[size_t(e)]->data().card[k], 20) : nullptr;
    marker_ = copy(kMarker, 10);
    attached_ = true;
}

// Needs the owning scene to be still alive. A second call finds scene_ null and does nothing more;
// selected_ and open_ are kept for the next attach.
void COfficeBlank::detach() {
    if (scene_) {
        for (ImageObject*& p : pieces_)
            if (p) scene_->DeleteObject(p), p = nullptr;
        for (auto& row : portraits_)
            for (ImageObject*& p : row)
                if (p) scene_->DeleteObject(p), p = nullptr;
        if (marker_) scene_->DeleteObject(marker_);
    }
    pieces_.fill(nullptr);
    for (auto& row : portraits_) row.fill(nullptr);
    marker_ = nullptr;
    scene_ = nullptr;
    employees_.fill(nullptr);
    attached_ = false;
}

ImageObject* COfficeBlank::largePortrait() const {
    if (!attached_ || !open_) return nullptr;
    CEmployee* e = employees_[size_t(selected_)];
    if (!e) return nullptr;
    // Kind 0 is the large working portrait and kind 1 the large fired one.
    return portraits_[size_t(selected_)][e->works() ? 0 : 1];
}

void COfficeBlank::draw() {
    if (!attached_) {
        dbgError(kStreamOfficeBlank, "Can't work with NULL employes array");
        return;
    }
    // Frame: 110 111 113 112 116 115.
    place(pieces_[0], open_ ? 1 : -1000, open_ ? 594 : -1000);
    // The closed card consists of this piece alone; a click on it opens the card again.
    place(pieces_[1], open_ ? -1000 : 1, open_ ? -1000 : 748);
    place(pieces_[2], open_ ? 322 : -1000, open_ ? 593 : -1000);
    place(pieces_[3], open_ ? 177 : -1000, open_ ? 658 : -1000);
    place(pieces_[4], -1000, -1000);
    place(pieces_[5], -1000, -1000);
    // Parks the portraits first, so those of the previous selection or work mode don't stay on the
    // card.
    for (auto& row : portraits_)
        for (ImageObject* p : row) place(p, kOffScreen, kOffScreen);
    if (!open_) {
        place(marker_, kOffScreen, kOffScreen);
        return;
    }
    CEmployee* sel = employees_[size_t(selected_)];
    if (sel) place(largePortrait(), 3, 594);
    // Counts the employees shown, not their indices: with employee 1 selected, 0, 2 and 3 take
    // places 0, 1 and 2, and a missing employee leaves no gap.
    int slot = 0;
    for (int e = 0; e < kCount; ++e) {
        if (e == selected_ || !employees_[size_t(e)]) continue;
        if (slot < 3)
            place(portraits_[size_t(e)][employees_[size_t(e)]->works() ? 2 : 3], kSmallPlaces[slot][0],
                  kSmallPlaces[slot][1]);
        ++slot;
    }
    Employee* adviser = sel ? sel->adviser() : nullptr;
    // Without an adviser the card shows mode 0, the fired one.
    const int32_t mode = adviser ? adviser->workMode() : 0;
    if (mode >= 0 && mode <= 3 && marker_) {
        const CPoint m = marker_->GetSize();
        // Centres the marker: one of 20 by 20 would go to (185, 685) for mode 1.
        place(marker_, kModePlaces[mode][0] - m.x / 2, kModePlaces[mode][1] - m.y / 2);
    }
    CTextStyle style;
    if (styleCopy(kFontComic, style)) {
        style.style.colour = 0;
        style.leftAligned = 0;
        style.underline = 0;
        if (mode >= 0 && mode <= 3) drawCentred(style, 23, 736, 316, 753, GsysBase->getText(kModeKeys[mode]));
        else dbgError(kStreamOfficeBlank, "Unknown employee mode");
        if (adviser) drawCentred(style, 200, 665, 240, 680, std::to_string(adviser->salary()));
    }
    // The whole style is overwritten here, so the centred settings above don't carry over.
    if (adviser && styleCopy(kFontCompact, style)) {
        style.style.colour = 0;
        style.leftAligned = 1;
        style.underline = 0;
        std::vector<std::string> lines;
        // 199 is the width of the text box, from 121 to 320.
        wrapText(style, adviser->description(), 199, lines);
        drawLines(style, lines, 121, 597, 320, 653, 0, 2);
    }
}

bool COfficeBlank::click(int32_t x, int32_t y) {
    if (!attached_ || !GsysBase) return false;
    // Objects are looked up in scene coordinates, while the mode places below are compared in view
    // coordinates.
    const uint16_t at = GsysBase->objectAtPoint(x + ViewportRect.left, y + ViewportRect.top);
    bool changed = false;
    if (open_)
        for (int e = 0; e < kCount; ++e) {
            CEmployee* emp = employees_[size_t(e)];
            if (emp && e != selected_ && at && (at == emp->data().card[2] || at == emp->data().card[3])) {
                selected_ = e;
                changed = true;
                break;
            }
        }
    // The mode places are on the open card only: a closed card changes nothing unseen.
    // The places stand closer than twice their reach: a click between two sets only the nearer.
    if (open_ && !changed && employees_[size_t(selected_)]) {
        int nearest = -1;
        // The square of 30 pixels, the reach of a place. At (170, 695) modes 0 and 1 are both 25
        // away, and 625 is not less than 625, so the lower mode stays.
        int32_t best = 900;
        for (int m = 0; m < 4; ++m) {
            const int32_t dx = x - kModePlaces[m][0], dy = y - kModePlaces[m][1];
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                nearest = m;
            }
        }
        if (nearest >= 0) {
            employees_[size_t(selected_)]->setWorkMode(nearest);
            changed = true;
        }
    }
    // The else keeps one click from closing the card and opening it again at once.
    if (at == 113 && open_) {
        open_ = false;
        changed = true;
    } else if (at == 111 && !open_) {
        open_ = true;
        changed = true;
    }
    if (changed) draw();
    return changed;
}

// ---- The office ----

COffice::COffice() : CMultiScene(kOfficeScenes), card_(std::make_unique<COfficeBlank>()), win_(std::make_unique<CSpeechWin>()) {
    win_->setLineColours(0x874B01, 0xFFE1BF);
}

COffice::~COffice() = default;

// An index out of range gives row 0.
const EmployeeData& COffice::employeeData(int i) { return kEmployeesData[i >= 0 && i < kEmployees ? i : 0]; }

bool COffice::inExit(int32_t x, int32_t y) const {
    for (const ExitRegion& e : kExits)
        if (e.scene == engineScene_) return e.r.ContainsInclusive(x, y);
    return false;
}

void COffice::onStart() {
    countdown_ = 0;
    escapeAllowed_ = 0;
    startBackgroundSound("of_bkg.wav");
    if (engineScene_ == 55) first_ = 0;
    else if (engineScene_ == 1) first_ = 4;
    else {
        dbgError(kStreamOffice, "Can't start unknown office");
        first_ = 0;
    }
    // Made again at each start: the sounds come from the server, which a scene made before the
    // game was linked would not have had.
    soundSet_->clear();
    soundSet_->play({"of_1.wav", "of_2.wav", "of_3.wav", "of_4.wav", "of_5.wav", "of_6.wav"}, 6, 30);
    std::array<CEmployee*, 4> four{};
    for (int i = 0; i < 4; ++i) {
        const EmployeeData& d = kEmployeesData[first_ + i];
        auto& slot = employees_[size_t(first_ + i)];
        // Emptied before the lookup, so an employee whose actor isn't found stays null; the card
        // and the loops skip it.
        slot.reset();
        Actor* a = d.actor && GsysBase ? GsysBase->findActor(d.actor, 0) : nullptr;
        if (!a) continue;
        slot = std::make_unique<CEmployee>(d, a);
        four[size_t(i)] = slot.get();
        if (slot->works()) slot->place();
        else slot->hideFigure();
    }
    active_ = 0;
    answerIndex_.clear();
    // Has to follow the loop: the card holds plain pointers, and those from an earlier start may
    // belong to figures just destroyed.
    card_->attach(four);
    card_->draw();
    if (win_->attached()) win_->detach();
    win_->attach();
    win_->hide();
    sys::setCursor(sys::arrowCursor());
}

void COffice::talk(int i, const std::string& text, bool withAnswers) {
    CEmployee* e = officeEmployee(i);
    if (!e) return;
    Employee* adviser = e->adviser();
    // A figure already talking goes on without turning to the player again.
    if (e->state() != kAutoTalking) e->startException(e->data().facing, e->data().talking);
    card_->select(i);
    const EmployeeData& d = e->data();
    win_->setBox(d.box[0], d.box[1], d.box[2], d.box[3]);
    win_->loadText(text.c_str());
    win_->setTitle(d.icon, adviser ? adviser->description().c_str() : "");
    answerIndex_.clear();
    if (withAnswers && adviser)
        for (int32_t j = 0; j < 5; ++j)
            if (adviser->adviceCheck(j)) {
                const AdviceEntry* item = adviser->adviceItem(j);
                // Records an index only for an answer the window accepted. If answers 0, 2 and 3
                // are shown, the second one on screen maps to 2.
                if (win_->addVariant(item ? item->text.c_str() : "")) answerIndex_.push_back(j);
            }
    win_->layout();
    // Counted from 1, so that 0 can mean nobody is talking.
    active_ = i + 1;
    countdown_ = kTalkPulses;
}

void COffice::endTalk() {
    for (int i = 0; i < 4; ++i)
        if (CEmployee* e = officeEmployee(i); e && e->talking()) e->endTalking();
    win_->hide();
    // The countdown may still run on, but onLoop ignores it while active_ is 0, and the next talk
    // sets it again.
    active_ = 0;
}

void COffice::click(int32_t x, int32_t y) {
    if (win_->shown() && win_->cornerHit(x, y)) win_->pressCorner();
    if (win_->shown() && win_->hovered() > 0 && active_) {
        CEmployee* e = officeEmployee(active_ - 1);
        const size_t k = size_t(win_->hovered() - 1);
        if (e && k < answerIndex_.size()) {
            // Adviser 6 with answer 2 gives 6 * 256 + 2 = 1538.
            result_ = (e->data().adviser << 8) + answerIndex_[k];
            finish(1);
            return;
        }
    }
    // During a talk, clicks outside the answers and the corner do nothing.
    if (active_) return;
    ImageObject* large = card_->largePortrait();
    if (large && large->Contains(x + ViewportRect.left, y + ViewportRect.top)) {
        CEmployee* e = officeEmployee(card_->selected());
        Employee* adviser = e ? e->adviser() : nullptr;
        if (e && e->works()) {
            talk(card_->selected(), adviser ? adviser->greeting() : std::string(), false);
            return;
        }
    }
    const uint16_t at = GsysBase ? GsysBase->objectAtPoint(x + ViewportRect.left, y + ViewportRect.top) : 0;
    int hit = -1;
    // Fired advisers are left out, and their greeting is likewise refused above.
    for (int i = 0; i < 4; ++i)
        if (CEmployee* e = officeEmployee(i); e && at && e->data().actor == at && e->works()) hit = i;
    if (hit >= 0) {
        Employee* adviser = officeEmployee(hit)->adviser();
        talk(hit, adviser ? adviser->problemText() : std::string(), true);
        return;
    }
    // Tested last, so a click on a working figure in front of the door starts a talk instead of
    // leaving.
    if (inExit(x, y)) {
        result_ = -1;
        finish(1);
    }
}

void COffice::onLoop() {
    // Set to 48, the count reaches 1 on the 47th pulse; the figure's loop is then ended, while
    // active_ stays set until endTalk.
    if (countdown_ > 0 && --countdown_ == 1 && active_)
        if (CEmployee* e = officeEmployee(active_ - 1); e && e->actor()) {
            // Still turning to the player: the loop is stopped once it has begun.
            if (e->state() == kAutoTurning) {
                // The next pulse counts down to 1 again and repeats the test.
                countdown_ = 2;
            } else {
                e->actor()->StopLooping();
                e->actor()->FinishMovement();
            }
        }
    bool talking = false;
    for (int i = 0; i < 4; ++i) {
        CEmployee* e = officeEmployee(i);
        if (!e) continue;
        // Pulsed before its state is read, so the window appears in the pulse in which talking
        // begins, but not while the figure is turning.
        e->pulseFigure();
        talking = talking || e->state() == kAutoTalking;
    }
    if (talking) win_->draw();
    card_->draw();
    // Asks for bare background under the pointer, so objects in front of the door keep the
    // ordinary cursor.
    const bool exitCursor = !active_ && inExit(pointerX_, pointerY_) && GsysBase &&
                            GsysBase->objectAtPoint(pointerX_ + ViewportRect.left, pointerY_ + ViewportRect.top) == 0;
    if (!GsysBase) return;
    if (exitCursor) {
        GsysBase->hideCursor();
        if (ImageObject* o = GsysBase->findStaticObject(kExitCursor, 0, kTemplateScene); o && o->picture) {
            const CPoint s = o->GetSize();
            o->Draw(pointerX_ - s.x / 2 + ViewportRect.left, pointerY_ - s.y / 2 + ViewportRect.top);
        }
    } else {
        GsysBase->showCursor();
    }
}

void COffice::HandleMessage(GameMessage* message) {
    if (!message) return;
    switch (message->code) {
    case SCENE_START: onStart(); break;
    case LOOP: onLoop(); break;
    case MSG_LEFT_BUTTON:
        // The card goes first, so the office's own handling below already sees the new selection
        // or work mode.
        if (!active_) card_->click(message->x, message->y);
        click(message->x, message->y);
        break;
    case MSG_MOUSE_MOVE: win_->hover(message->x, message->y); break;
    case MSG_LEFT_BUTTON_UP:
        // releaseCorner stands first so that it runs on each release; the talk ends if the button
        // was pressed on the corner and let go there.
        if (win_->releaseCorner() && win_->cornerHit(message->x, message->y)) endTalk();
        break;
    case MSG_ESC:
        // The first Escape ends the talk and another one leaves the office with -1.
        if (active_) {
            endTalk();
        } else {
            result_ = -1;
            finish(1);
        }
        break;
    case MSG_SCENE_STOP:
        card_->detach();
        win_->detach();
        // onLoop may have left the cursor hidden over the exit.
        if (GsysBase) GsysBase->showCursor();
        break;
    default: break;
    }
}
