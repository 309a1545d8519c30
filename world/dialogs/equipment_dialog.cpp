/*
 * Lets the player buy and sell a team's equipment on a working copy held by the equipment editor.
 * Choosing a kind in the list fills the slot windows and the texts. A click on a slot or on the
 * all button has the editor prepare a purchase or sale, and a popup offers the choices. The chosen
 * row changes the working copy only; accept in the accounts panel pays, and the dialog then
 * applies the copy to the team. One dialog and one popup at most are registered as current, and
 * closing the dialog ends the editing.
 */
#include "world/dialogs/equipment_dialog.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/image.h"
#include "app/resource_manager.h"
#include "app/string_utils.h"
#include "app/text_utils.h"
#include "app/widget_lifetime.h"
#include "world/anti_poaching_team.h"
#include "world/equipment.h"

namespace {
EquipmentDialog* g_dialog = nullptr;
ShopChoicePopup* g_popup = nullptr;

constexpr int kIconHeight = 38;
constexpr uint32_t kSlotFace = 0xE2E2E2;

std::string text(const std::string& key) { return ResourceManager::get().getText(key); }

EquipmentEditor* editor() { return &EquipmentEditor::get(); }

// The units of a kind's slot row that the team's working set holds.
const EquipmentUnit& slotUnit(int32_t kind, int slot) {
    // Several functions here read units through this lookup, which goes by the kind's slot row.
    // The unit found carries its own kind, so drawing and selling use that one and not the kind
    // asked for.
    return editor()->working().unit(equipmentSlotRow(kind), slot);
}

// The all button: one frame of its 47-row strip on the button face.
class AllButton : public ColorButton {
public:
    AllButton(Widget* parent, const Rect& r) : ColorButton(parent, r, "tt_poa_all", nullptr) {
        picture_.reset(110);
        frameHeight_ = 47;
    }
    void drawFace(int x1, int y1, int x2, int y2) override {
        if (Image* p = picture_.get())
            ui::drawFrame(p, (x1 + x2 - p->width()) / 2 + 1, (y1 + y2 - frameHeight_) / 2 + 1, frameHeight_, visualState());
    }
};

// A row of the choice popup: the arrow of buying or selling, the kind's icon, its name and price.
class ChoiceRow : public Widget {
public:
    ChoiceRow(PopupMenu* popup, int32_t kind, bool selling)
        : Widget(popup, Rect{0, 0, 300, 76}), kind_(kind), arrow_(selling ? 109 : 108), icons_(104) {
        textStyle_ = ResourceManager::get().getFont(1);
        const EquipmentKind& k = equipmentKind(kind);
        label_ = k.name;
        // A sale shows no price; its row carries only the arrow, the icon and the name.
        price_ = selling ? std::string() : formatIntGrouped(k.onceCost);
        // The text starts at 120, so a long name widens the popup: 200 pixels of name ask for 150
        // + 200 + 20 = 370, and short names keep 300.
        popup->ensureWidth(std::max(300, 150 + textWidth(label_) + 20));
    }
    void draw() override {
        const int l = left(), t = top(), b = bottom();
        const int mid = (t + b) / 2;
        if (Image* a = arrow_.get()) ui::drawAt(a, l + 6, mid - a->height() / 2);
        ui::drawFrame(icons_.get(), l + 50, mid - kIconHeight / 2, kIconHeight, kind_);
        ui::text(textStyle_, 0, label_, l + 120, mid - fontHeight() - 1);
        ui::text(textStyle_, 0x4208, price_, l + 120, mid + 2);
        Widget::draw();
    }

private:
    int32_t kind_;
    PictureRef arrow_;
    PictureRef icons_;
    std::string label_, price_;
};
} // namespace

// ---- EquipmentKindRow

EquipmentKindRow::EquipmentKindRow(Widget* list, int32_t kind) : Widget(list, Rect{0, 0, 10, 40}), kind_(kind), icons_(104) {
    textStyle_ = ResourceManager::get().getFont(1);
}

void EquipmentKindRow::draw() {
    const int l = left(), t = top(), r = right();
    ui::fill(kSlotFace, l + 3, t + 1, l + 64, t + 39);
    ui::drawFrame(icons_.get(), l + 4, t + 1, kIconHeight, kind_);
    const EquipmentKind& k = equipmentKind(kind_);
    ui::text(textStyle_, 0, k.name, l + 72, t + 5);
    // A red marker is a unit that is used up.
    int x = l + 72;
    for (const bool expired : markers()) {
        // Markers that would touch the right edge are left out, so a narrow row may show fewer
        // than the team holds.
        if (x + 8 >= r) break;
        ui::fill(expired ? 0xFF0000 : 0x000000, x, t + 27, x + 6, t + 33);
        x += 10;
    }
    Widget::draw();
}

// Gives one entry for each filled slot, true when the unit has expired. Empty slots are skipped
// and the markers close up: units in slots 0 and 2, the latter expired, give false, true. The
// working copy is read, so purchases not yet paid for show too.
std::vector<bool> EquipmentKindRow::markers() const {
    std::vector<bool> out;
    const int32_t today = worldToday();
    const int32_t row = equipmentSlotRow(kind_);
    // A kind may allow fewer units than there are slots, and a larger maximum must not read past
    // the last slot.
    const int usable = std::min(equipmentKind(kind_).max, kEquipmentSlots);
    for (int i = 0; i < usable; ++i) {
        const EquipmentUnit& u = editor()->working().unit(row, i);
        if (!u.empty()) out.push_back(u.expired(today));
    }
    return out;
}

// ---- ShopWindow

ShopWindow::ShopWindow(Widget* parent, const Rect& rect, int slot) : ColorButton(parent, rect, nullptr, nullptr), slot_(slot) {
    picture_.reset(104);
    frameHeight_ = kIconHeight;
}

// The tooltip and the enabled state are fixed here and not while drawing, so this must run again
// after each change to the working copy. A kind with a maximum of 3 enables slots 0 to 2.
void ShopWindow::setSlot(int32_t kind) {
    kind_ = kind;
    const EquipmentKind& k = equipmentKind(kind);
    const EquipmentUnit& u = slotUnit(kind, slot_);
    const char* tip = u.empty() ? "tt_shop_empty" : u.expired(worldToday()) ? "tt_shop_failed" : "tt_shop_ok";
    setTooltipText(text(tip));
    setEnabled(slot_ < k.max);
    markDirty();
}

void ShopWindow::drawFace(int x1, int y1, int x2, int y2) {
    if (kind_ < 0) return;
    const EquipmentUnit& u = slotUnit(kind_, slot_);
    const int32_t today = worldToday();
    const bool expired = !u.empty() && u.expired(today);
    // A disabled slot keeps its pale face whatever it holds; red is for an expired unit in a
    // usable slot.
    ui::fill(!enabled_ ? 0xFFE1BF : expired ? 0xFF0000 : kSlotFace, x1 + 2, y1 + 2, x2 - 2, y2 - 2);
    if (!enabled_ || u.empty()) return;
    if (Image* p = picture_.get()) ui::drawFrame(p, (x1 + x2 - p->width()) / 2 + 1, y1 + 2, frameHeight_, u.kind);
    ui::line(0x000000, x1 + 3, y1 + 41, x2 - 3, y1 + 41);
    ui::line(0x000000, x1 + 3, y1 + 48, x2 - 3, y1 + 48);
    ui::line(0x000000, x1 + 3, y1 + 41, x1 + 3, y1 + 48);
    ui::line(0x000000, x2 - 3, y1 + 41, x2 - 3, y1 + 48);
    const int w = x2 - x1 + 1;
    // The bar has the window's width less 10, five pixels in from each side. A window 65 wide
    // leaves 55, so a unit with 0.4 remaining fills 22 pixels, from x1 + 5 to x1 + 26. A length of
    // 0 draws nothing, as the end would lie before the start.
    const int len = roundShown(double(u.remaining(today)) * double(w - 10));
    if (len > 0) ui::fill(u.worn(today) ? 0xC03010 : 0x2E8B22, x1 + 5, y1 + 43, x1 + 5 + std::min(len, w - 10) - 1, y1 + 46);
}

// ---- ShopChoicePopup

ShopChoicePopup::ShopChoicePopup(EquipmentDialog* dialog, const std::vector<int32_t>& choices, bool selling)
    : PopupMenu(GameApplication::current() ? GameApplication::current()->rootWidget() : nullptr, Rect{0, 0, 300, 10}),
      dialog_(dialog) {
    g_popup = this;
    setRowHeight(76);
    // The rows must keep the order of the editor's choices, because onChoice() passes the bare row
    // number to perform().
    for (int32_t kind : choices) make<ChoiceRow>(kind, selling);
}

ShopChoicePopup::~ShopChoicePopup() {
    if (g_popup == this) g_popup = nullptr;
}

ShopChoicePopup* ShopChoicePopup::current() { return g_popup; }

void ShopChoicePopup::onChoice(int row) {
    editor()->perform(row);
    // The popup is a child of the root widget and not of the dialog, so the pointer is used only
    // while that dialog is still the registered one.
    if (g_dialog == dialog_) dialog_->refresh();
    close();
}

void ShopChoicePopup::close() {
    // Cleared before the base class closes the popup, so that openChoice() can open another
    // without waiting for this one to be destroyed.
    if (g_popup == this) g_popup = nullptr;
    PopupMenu::close();
    redrawWholeScreen();
}

// ---- EquipmentDialog

EquipmentDialog::EquipmentDialog()
    : DialogFrame(Rect{0, 0, 912, 671}, "dt_poa_equip", kCancel | kShadeScreen | kCentreOnScreen | kHelp) {
    g_dialog = this;
    setHelpTopic("hlp_poa_equip");
    effLabel_ = text("poa_lbi_eff");
    costLabel_ = text("poa_lbi_cost");
}

EquipmentDialog::~EquipmentDialog() {
    // The popup goes first, since it keeps a pointer to this dialog.
    if (g_popup) g_popup->close();
    // The children go while the dialog is still the open one and the editor still holds its copy.
    slots_.clear();
    rows_.clear();
    deleteChildren();
    if (g_dialog == this) g_dialog = nullptr;
    if (EquipmentEditor* e = EquipmentEditor::instance()) e->finish();
    requestScreenRedraw();
}

EquipmentDialog* EquipmentDialog::current() { return g_dialog; }

void EquipmentDialog::build() {
    DialogFrame::build();
    const int l = left(), t = top();
    ResourceManager& res = ResourceManager::get();
    textStyle_ = res.getFont(0);

    list_ = make<ListBox>(Rect{l + 39, t + 126, l + 331, t + 528}, nullptr);
    list_->setId(kKindListId);
    list_->setRowSize(40);
    for (int32_t k = 0; k < kEquipmentKinds; ++k)
        if (equipmentKind(k).inDialog) rows_.push_back(list_->make<EquipmentKindRow>(k));
    scroll_ = make<ScrollBar>(Rect{l + 331, t + 126, l + 353, t + 528});
    scroll_->setId(kScrollId);
    // The range is the number of rows that do not fit: 14 rows with 10 visible give 0 to 4, and a
    // list that fits gives 0 to 0.
    scroll_->setRange(0, std::max(0, int(rows_.size()) - list_->visibleRowCount()));

    panel_ = make<AccountsPanel>(Point{l + 372, t + 37});
    panel_->setId(kPanelId);
    panel_->setAccount(kAccountPoa);
    // Purchases are charged to the same account that sales are credited to.
    panel_->setSaleTarget(kAccountPoa);

    for (int j = 0; j < kEquipmentSlots; ++j) {
        const int x = l + 39 + j * 73;
        // The windows are placed from left to right but numbered downwards, so slot 0 is the
        // rightmost. They all share one child id and are told apart by slot().
        auto* b = make<ShopWindow>(Rect{x, t + 552, x + 64, t + 603}, kEquipmentSlots - 1 - j);
        b->setId(kSlotId);
        slots_.push_back(b);
    }
    all_ = make<AllButton>(Rect{l + 784, t + 552, l + 846, t + 603});
    all_->setId(kAllId);

    picture_ = make<PictureView>(Rect{l + 385, t + 184, l + 575, t + 330});
    title_ = make<TextView>(Rect{l + 591, t + 184, l + 859, t + 208}, "poa_info_head");
    title_->setTextStyle(res.getFont(1));
    title_->setTextColour(0);
    info_ = make<TextView>(Rect{l + 591, t + 212, l + 859, t + 329}, nullptr);
    info_->setTextStyle(res.getFont(3));
    info_->setTextColour(0x4208);
    info_->setMultiLine(true);
    name_ = make<TextView>(Rect{l + 385, t + 347, l + 859, t + 374}, nullptr);
    name_->setTextStyle(res.getFont(0));
    name_->setTextColour(0xA302);
    description_ = make<TextView>(Rect{l + 385, t + 375, l + 859, t + 513}, nullptr);
    description_->setTextStyle(res.getFont(3));
    description_->setTextColour(0);
    description_->setMultiLine(true);

    // Starts on the row of the current kind, or on the first row when the list does not hold it.
    int first = 0;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i]->kind() == kind_) first = int(i);
    list_->select(first);
    // An empty list has no row to select, so the texts and slots are filled directly.
    if (rows_.empty()) showKind(kind_);
    refresh();
    redrawWholeScreen();
}

// Searches by slot number, because the position in slots_ runs the other way. Gives null for a
// number without a window, such as -1.
ShopWindow* EquipmentDialog::slotButton(int slot) const {
    for (ShopWindow* b : slots_)
        if (b->slot() == slot) return b;
    return nullptr;
}

void EquipmentDialog::showKind(int32_t kind) {
    kind_ = kind;
    const EquipmentKind& k = equipmentKind(kind);
    if (picture_) picture_->setPictureFile(k.picture.c_str(), "equip.pal");
    if (name_) name_->setCaption(k.name);
    if (description_) description_->setCaption(k.description);
    if (info_) {
        // The lines below are appended, so without this the text of the kind shown before would
        // stay above them.
        info_->setCaption(std::string());
        // The life time is shown times 12, so 3 appears as 36. The cast applies before the
        // multiplication, which is therefore done in 64 bits.
        info_->appendLine(fillFormat(text("poa_info_text1"), {(long long)k.lifeTime * 12}));
        info_->appendLine(fillFormat(text("poa_info_text2"), {(long long)k.onceCost}));
        info_->appendLine(fillFormat(text("poa_info_text3"), {(long long)k.yearCost}));
    }
    for (ShopWindow* b : slots_) b->setSlot(kind);
    markDirty();
}

// Reads the working copy again for the kind already shown. Call it after each change made through
// the editor, since the slot windows do not notice one by themselves.
void EquipmentDialog::refresh() {
    for (ShopWindow* b : slots_) b->setSlot(kind_);
    if (list_) list_->markDirty();
    if (panel_) panel_->refresh();
    markDirty();
}

// Opens the popup for one slot, or for the whole kind when slot is -1, which the all button
// passes. Nothing opens while another popup is up, without a team, or when the editor refuses to
// prepare the step. prepare() must come before choices() and selling(), which describe the
// prepared step.
void EquipmentDialog::openChoice(int slot) {
    if (g_popup) return;
    EquipmentEditor* e = editor();
    if (!e->team() || !e->prepare(kind_, slot)) return;
    // A sale has one row: the unit that goes.
    std::vector<int32_t> rows = e->choices();
    if (e->selling()) {
        // The unit in the slot may be of another kind than the one shown, and the row must name
        // what is really sold. A negative kind falls back to the shown one.
        const int32_t held = slot >= 0 ? slotUnit(kind_, slot).kind : kind_;
        rows.assign(1, held >= 0 ? held : kind_);
    }
    auto* popup = new ShopChoicePopup(this, rows, e->selling());
    const Widget* anchor = slot >= 0 ? static_cast<const Widget*>(slotButton(slot)) : all_;
    // The popup stands 8 pixels above its button: a button at 600 and a popup 152 high give 440.
    // The top never goes below 0, and keepOnScreen() then corrects the rest.
    if (anchor) popup->showAt(anchor->left(), std::max(0, anchor->top() - popup->height() - 8));
    popup->keepOnScreen();
    redrawWholeScreen();
}

void EquipmentDialog::onChildEvent(Widget* child, int code) {
    if (!child || isClosing()) return;
    if (child == list_) {
        // The code is the row number, tested against both ends before it is used as an index.
        if (code >= 0 && code < int(rows_.size())) showKind(rows_[size_t(code)]->kind());
        // The list and the scroll bar follow each other: this line moves the bar after the list,
        // and the scroll bar's branch moves the list after the bar.
        if (scroll_) scroll_->setPosition(list_->firstVisibleRow());
        return;
    }
    if (child == scroll_) {
        if (list_) list_->setFirstVisibleRow(code);
        return;
    }
    if (child == panel_) {
        if (code == AccountsPanel::kAcceptId) {
            // The panel has already taken the payment. The changes reach the team first, then its
            // yearly cost is worked out from them, and last the editor takes the team up again, so
            // that further changes are measured against the new state. The panel's stop event has
            // no effect here.
            editor()->apply();
            if (AntiPoachingTeam* team = editor()->team()) {
                team->updateYearlyCost();
                editor()->edit(team);
            }
            refresh();
            redrawWholeScreen();
        }
        return;
    }
    if (child == all_) {
        openChoice(-1);
        return;
    }
    // The slot windows are recognised by type, because they share one id. Events from the frame's
    // own buttons fall through to the base class.
    if (auto* slot = dynamic_cast<ShopWindow*>(child)) {
        openChoice(slot->slot());
        return;
    }
    DialogFrame::onChildEvent(child, code);
}

std::string EquipmentDialog::efficiencyFigure(float efficiency, float gain) {
    // The efficiency that the gauge shows (the team row's gauge shows the same), then the change
    // that the purchases make in brackets: the change alone read as an efficiency of 0%.
    std::string shown = std::to_string(roundShown(double(std::clamp(efficiency, 0.0f, 1.0f)) * 100.0)) + "%";
    // An efficiency of 0.62 with a gain of 0.08 reads 62% (+8%), and a gain of -0.05 reads 62%
    // (-5%), the minus coming from the number itself. A gain that rounds to 0 leaves the brackets
    // out.
    const int pct = roundShown(double(gain) * 100.0);
    if (pct != 0) shown.append(pct > 0 ? " (+" : " (").append(std::to_string(pct)).append("%)");
    return shown;
}

void EquipmentDialog::draw() {
    DialogFrame::draw();
    // The team's figures: the working set's efficiency, its gain over the team's, its yearly cost.
    const int l = left() + 39, t = top() + 37;
    OgTextStyle* style = ResourceManager::get().getFont(1);
    ui::fill(0xEFB77F, l, t, l + 314, t + 72);
    EquipmentEditor* e = editor();
    const float eff = std::clamp(e->efficiency(), 0.0f, 1.0f);
    const float gain = e->efficiencyGain();
    ui::text(style, 0x4208, effLabel_, l + 10, t + 10);
    ui::line(0x404040, l + 10, t + 30, l + 194, t + 30);
    ui::line(0x404040, l + 10, t + 38, l + 194, t + 38);
    ui::line(0x404040, l + 10, t + 30, l + 10, t + 38);
    ui::line(0x404040, l + 194, t + 30, l + 194, t + 38);
    // The bar is 180 pixels long inside its frame: an efficiency of 0.25 fills 45 of them, from l
    // + 12 to l + 56.
    const int len = roundShown(double(eff) * 180.0);
    if (len > 0) ui::fill(0x404040, l + 12, t + 32, l + 12 + std::min(len, 180) - 1, t + 36);
    const int pct = roundShown(double(gain) * 100.0);
    // The figure takes the warning colour when the change would lower the efficiency by at least
    // one shown percent.
    drawShadowedText(style, pct < 0 ? 0x9800 : 0x4208, 0xFF17, efficiencyFigure(eff, gain), l + 300, t + 26, true);
    ui::text(style, 0x4208, costLabel_, l + 10, t + 48);
    drawShadowedText(style, 0x4208, 0xFF17, formatIntGrouped(e->working().yearTotal()), l + 300, t + 48, true);
    // The children drew above; the figures lie beside them, not under any.
}

void openEquipmentDialog() {
    // The constructor registers the dialog and the destructor removes it, so a call in between
    // does nothing, even while the dialog is closing.
    if (g_dialog) return;
    auto* d = new EquipmentDialog();
    d->build();
}
