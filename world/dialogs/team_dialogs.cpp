/*
 * Draws and runs the list dialogs of the anti-poaching teams and the raids. buildContent makes a
 * row for each map object of the dialog's type, in the order of the map's object list, and
 * restores the remembered row. A click in the list only raises selectionChanged_; the next update
 * turns the selected row into the picked object, marks the cells of a running team, sets whether
 * the deal creates or dissolves, and then refreshes costs, tip and buttons. The remembered rows
 * are function statics, so they outlast the dialogs.
 */
#include "world/dialogs/team_dialogs.h"

#include <algorithm>
#include <cmath>

#include "app/image.h"
#include "app/resource_manager.h"
#include "app/string_utils.h"
#include "world/anti_poaching_team.h"
#include "world/deal_operations.h"
#include "world/deal_selection.h"
#include "world/dialogs/equipment_dialog.h"
#include "world/equipment.h"
#include "world/map_cell.h"
#include "world/map_object_list.h"

namespace {
std::string text(const char* key) { return ResourceManager::get().getText(key); }
constexpr uint32_t kGauge = 0x404040;

void outline(uint32_t c, int x1, int y1, int x2, int y2) {
    ui::line(c, x1, y1, x2, y1);
    ui::line(c, x1, y2, x2, y2);
    ui::line(c, x1, y1, x1, y2);
    ui::line(c, x2, y1, x2, y2);
}
} // namespace

// ---- EquipmentButton

EquipmentButton::EquipmentButton(Widget* row) : ColorButton(row, Rect{0, 0, 37, 35}, "tt_poa_equip", nullptr) {
    picture_.reset(105);
    frameHeight_ = 31;
    faceColour_ = 0xEFB77F;
}

void EquipmentButton::drawFace(int x1, int y1, int x2, int y2) {
    Image* p = picture_.get();
    if (!p) return;
    // Centres a single frame, so the height used is frameHeight_ and not that of the whole
    // picture; visualState() chooses the frame.
    ui::drawFrame(p, (x1 + x2 - p->width()) / 2 + 1, (y1 + y2 - frameHeight_) / 2 + 1, frameHeight_, visualState());
}

// A row scrolled out of the list is hidden while the button's own flag can still say visible, so
// the whole parent chain is checked before the rectangle.
bool EquipmentButton::hitTest(const Point& p) const {
    for (const Widget* w = this; w; w = w->parent())
        if (!w->isVisible()) return false;
    return ColorButton::hitTest(p);
}

// ---- TeamRow

TeamRow::TeamRow(Widget* list, AntiPoachingTeam* team, TeamListDialog* dialog)
    : ObjectRow(list, team), dialog_(dialog), eff_(text("poa_lbi_eff")), cost_(text("poa_lbi_cost")),
      none_(text("poa_lbi_none")), status_(106) {
    equip_ = make<EquipmentButton>();
    equip_->hide();
    equip_->disable();
}

TeamRow::~TeamRow() = default;

AntiPoachingTeam* TeamRow::team() const { return static_cast<AntiPoachingTeam*>(object_); }

void TeamRow::draw() {
    const int l = left(), t = top(), r = right(), b = bottom();
    const int h = fontHeight();
    AntiPoachingTeam* team = this->team();
    const bool running = team->working();
    ui::drawFrame(status_.get(), l + 8, t + 8, 16, running ? 0 : 1);
    ui::text(textStyle_, 0, team->name, l + 31, t + 8);
    if (running) {
        // The clamp keeps the bar inside its outline. An efficiency of 0.5 gives 90 pixels, from r
        // - 276 to r - 186; 1.0 gives 180 and ends at r - 96, two pixels short of the right edge.
        const float eff = std::clamp(team->shownEfficiency(), 0.0f, 1.0f);
        outline(kGauge, r - 278, b - h - 18, r - 94, b - h - 10);
        const int len = roundShown(double(eff) * 180.0);
        if (len > 0) ui::fill(kGauge, r - 276, b - h - 16, r - 276 + len, b - h - 12);
        ui::text(textStyle_, 0x4208, eff_, l + 31, b - h - 14 - h / 2);
        ui::text(textStyle_, 0x4208, cost_, l + 31, b - h - 3);
        drawShadowedText(textStyle_, 0x4208, 0xFF17, formatIntGrouped(team->equipment.yearTotal()), r - 94, b - h - 3,
                         true);
        equip_->moveTo(r - 46, t + 8);
        equip_->enable();
        equip_->show();
    } else {
        ui::text(textStyle_, 0x4208, none_, l + 31, b - 2 * h - 9);
        equip_->disable();
        equip_->hide();
    }
    Widget::draw();
}

void TeamRow::onChildEvent(Widget* child, int) {
    if (child != equip_ || !team()->working()) return;
    // openEquipmentDialog() takes no team, so the editor must be given it first.
    EquipmentEditor::get().edit(team());
    dialog_->markSelectionChanged();
    openEquipmentDialog();
}

// ---- RaidRow

RaidRow::RaidRow(Widget* list, MapObject* raid) : ObjectRow(list, raid), status_(106), on_(text("rsv_on")), off_(text("rsv_off")) {}

void RaidRow::draw() {
    const int l = left(), t = top(), r = right(), b = bottom();
    const int mid = (t + b) / 2;
    const bool running = object_->working();
    ui::drawFrame(status_.get(), l + 8, mid - 8, 16, running ? 0 : 1);
    const int y = mid - fontHeight() / 2;
    ui::text(textStyle_, 0, object_->name, l + 31, y);
    const std::string& state = running ? on_ : off_;
    ui::text(textStyle_, 0, state, r - 31 - textWidth(state), y);
    Widget::draw();
}

// ---- TeamListDialog

TeamListDialog::TeamListDialog(int32_t id, int32_t objectType, int rowHeight)
    : DealDialog(id), objectType_(objectType), rowHeight_(rowHeight) {}

TeamListDialog::~TeamListDialog() = default;

void TeamListDialog::buildContent() {
    list_ = make<ListBox>(Rect{left() + 30, top() + 170, right() - 48, top() + 412}, nullptr);
    list_->setId(kListId);
    list_->setRowSize(rowHeight_);
    scroll_ = make<ScrollBar>(Rect{right() - 49, top() + 170, right() - 27, top() + 413});
    scroll_->setId(kScrollId);
    const int32_t today = worldToday();
    if (MapObjectList* objects = mapObjects())
        for (const auto& o : objects->objects()) {
            if (o->type != objectType_) continue;
            if (auto* team = dynamic_cast<AntiPoachingTeam*>(o.get())) team->equipment.recompute(today);
            rows_.emplace_back(makeRow(o.get()));
        }
    // With 10 rows and 4 visible the bar runs from 0 to 6; a list that fits gives 0 to 0.
    scroll_->setRange(0, std::max(0, int(rows_.size()) - list_->visibleRowCount()));
    // The list may be shorter than when the row was remembered. The inner max keeps the upper
    // bound at 0 for an empty list, as std::clamp needs bounds in order.
    const int row = std::clamp(rememberedRow(), 0, std::max(0, int(rows_.size()) - 1));
    list_->select(row);
    scroll_->setPosition(list_->firstVisibleRow());
    // Nothing is picked here; the first update() does it.
    selectionChanged_ = true;
}

MapObject* TeamListDialog::selectedObject() const {
    if (!list_) return nullptr;
    const int i = list_->selected();
    if (i < 0 || i >= int(rows_.size())) return nullptr;
    auto* row = dynamic_cast<ObjectRow*>(rows_[size_t(i)]);
    return row ? row->object() : nullptr;
}

void TeamListDialog::onChildEvent(Widget* child, int code) {
    // list_ is null until buildContent() has run, and a null child would match it without the
    // first test.
    if (child && child == list_) {
        rememberedRow() = list_->selected();
        if (scroll_) scroll_->setPosition(list_->firstVisibleRow());
        selectionChanged_ = true;
        return;
    }
    if (child && child == scroll_) {
        if (list_) list_->setFirstVisibleRow(code);
        return;
    }
    // Accept and stop can change whether the object is running, so the base handles the event
    // first and the selection is then evaluated again.
    const bool panel = child && child == panel_;
    DealDialog::onChildEvent(child, code);
    if (panel) selectionChanged_ = true;
}

void TeamListDialog::update() {
    if (selectionChanged_ && !isClosing()) {
        // Lowered before the work, so a change raised during it is kept for the next update.
        selectionChanged_ = false;
        DealSelection& s = DealSelection::get();
        // Drops the earlier pick, so that at most the selected object stays picked.
        clearObjectPicks();
        if (MapObject* o = selectedObject()) {
            o->setFlags(kObjPicked);
            s.creating = !o->working();
            if (o->working()) {
                // The map shows where the running team works.
                clearCellMarks();
                setCellBits(o->cells, kCellSelected);
                showsTeamCells_ = true;
            } else if (showsTeamCells_) {
                // Those cells were the other team's, not a pick for this one.
                clearCellMarks();
                showsTeamCells_ = false;
            }
            s.changed();
        }
        refreshCosts();
        refreshTip();
        refreshMinimise();
        redrawWholeScreen();
    }
    DealDialog::update();
}

// ---- TeamDialog

TeamDialog::TeamDialog() : TeamListDialog(1, kObjPoaTeam, 60) {
    const DealSelection& s = DealSelection::get();
    // With a map selection under way, the team picked there decides the row; -1 means none was
    // picked and the old row stays.
    if (s.mapTarget) {
        const int32_t picked = pickedTeamIndex();
        if (picked != -1) remembered() = picked;
    }
}

int& TeamDialog::remembered() {
    static int row = 0;
    return row;
}

void TeamDialog::buildContent() {
    TeamListDialog::buildContent();
    // The panel comes from the base, so this follows the base call. It sends the value of a
    // dissolved team to the anti-poaching account.
    panel_->setSaleTarget(kAccountPoa);
}

Widget* TeamDialog::makeRow(MapObject* object) {
    return list_->make<TeamRow>(static_cast<AntiPoachingTeam*>(object), this);
}

// ---- RaidDialog

RaidDialog::RaidDialog() : TeamListDialog(27, kObjRaidTeam, 48) {}

int& RaidDialog::remembered() {
    static int row = 0;
    return row;
}

Widget* RaidDialog::makeRow(MapObject* object) { return list_->make<RaidRow>(object); }
