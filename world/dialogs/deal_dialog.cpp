/*
 * Runs the dialogs in which a deal is prepared, from choosing its selection to starting or
 * stopping it. The constructor ties the shared deal selection to the deal, and build() lays out
 * the accounts panel and the tip before buildContent() lets a derived dialog add its part. Panel
 * clicks and option changes then work out the costs, tip and minimise button again. Closing clears
 * the selection, unless the dialog was minimised to pick targets on the map.
 */
#include "world/dialogs/deal_dialog.h"

#include <algorithm>

#include "app/image.h"
#include "app/resource_manager.h"
#include "app/string_utils.h"
#include "app/widget_lifetime.h"
#include "world/deal_operations.h"
#include "world/deal_selection.h"
#include "world/deal_types.h"
#include "world/map_object_kinds.h"
#include "world/map_object_list.h"

namespace {
constexpr uint32_t kTipFill = 0xEFB77F;
constexpr uint16_t kTipText = 0x4208;

std::string text(const std::string& key) { return ResourceManager::get().getText(key); }

// Gives an empty string instead of null, because the callers join the result to a std::string,
// which must not be built from a null pointer.
const char* codeOf(int32_t id) {
    const DealType* t = dealTypeById(id);
    return t && t->code ? t->code : "";
}
} // namespace

DialogFrame*& dealDialogSlot(int32_t id) {
    static DialogFrame* slots[36] = {};
    static DialogFrame* none = nullptr;
    // Callers assign through the returned reference, so an identifier outside 0 to 35 needs a real
    // place too. It is set to null on each such call, so a pointer stored there earlier does not
    // come back.
    if (id < 0 || id > 35) {
        none = nullptr;
        return none;
    }
    return slots[id];
}

// ---- DealDialog

DealDialog::DealDialog(int32_t id)
    : DialogFrame(Rect{0, 0, 560, 480}, nullptr, kCancel | kCentreOnMap | kHelp | kMinimise), id_(id),
      type_(dealTypeById(id)) {
    setHelpTopic(std::string("hlp_") + codeOf(id));
    // A selection still picking for another deal is not this dialog's to keep.
    DealSelection& s = DealSelection::get();
    // A dialog reopened after minimise finds its own deal still in map-target mode and keeps the
    // picked targets; in the other cases the selection starts anew.
    if (!s.mapTarget || s.dealId != id) s.select(id);
}

DealDialog::~DealDialog() {
    // The dialog's children go before it lets go of its deal.
    deleteChildren();
    // The slot may already hold a newer dialog, since openDealDialogFor() replaces one that is
    // still closing; only its own entry may be cleared.
    if (dealDialogSlot(id_) == this) dealDialogSlot(id_) = nullptr;
    if (!keepSelection_)
        if (DealSelection* s = DealSelection::instance()) s->clear();
    requestScreenRedraw();
}

void DealDialog::build() {
    // Opening a dialog that already exists calls build() again, so the second and later calls only
    // bring the figures up to date and add no second set of children.
    if (built_) {
        refreshCosts();
        refreshTip();
        refreshMinimise();
        redrawWholeScreen();
        return;
    }
    built_ = true;
    DialogFrame::build();
    panel_ = make<AccountsPanel>(Point{left() + 30, top() + 24});
    panel_->setId(kPanelId);
    panel_->setAccount(type_ ? type_->account : 0);
    // The tip fills the space to the left of the minimise button. The fixed rectangle stands in
    // when the frame has no such button.
    const Rect m = minimiseButton() ? minimiseButton()->rect() : Rect{right() - 200, bottom() - 51, right() - 170, bottom() - 21};
    tip_ = make<TextView>(Rect{left() + 30, m.top + 1, m.left - 16, m.bottom - 1}, nullptr);
    tip_->setTextStyle(ResourceManager::get().getFont(1));
    tip_->setMultiLine(true);
    tip_->setFill(true);
    tip_->setBackground(kTipFill);
    tip_->setTextColour(kTipText);
    tip_->setMargins(8, 0, 0, 0);
    setCaption(text(std::string("desc_") + codeOf(id_)));
    // This comes after the panel and the tip because VillageOptionDialog reads the tip's top to
    // place its list. It is called from here and not from the constructor, where a virtual call
    // would not reach the derived class.
    buildContent();
    refreshCosts();
    refreshTip();
    refreshMinimise();
    redrawWholeScreen();
}

void DealDialog::refreshTip() {
    if (tip_) tip_->setCaption(dealTipText(id_));
}

// The costs are worked out before the panel refreshes, because the refresh decides from the
// pending sums whether accept is enabled.
void DealDialog::refreshCosts() {
    computeDealCosts(id_);
    if (panel_) panel_->refresh();
}

void DealDialog::refreshMinimise() {
    if (CaptionButton* b = minimiseButton()) b->setEnabled(canPickTargets(id_));
}

void DealDialog::afterPanelEvent() {
    refreshCosts();
    refreshTip();
    refreshMinimise();
    redrawWholeScreen();
}

void DealDialog::onChildEvent(Widget* child, int code) {
    if (child && child == panel_) {
        // The panel has already moved the money when this event arrives, so what remains is to
        // start or stop the deal itself.
        if (code == AccountsPanel::kAcceptId) startDeal(id_);
        else if (code == AccountsPanel::kStopId) stopDeal(id_);
        afterPanelEvent();
        return;
    }
    DialogFrame::onChildEvent(child, code);
}

void DealDialog::minimise() {
    // Must be set before dismiss(): the destructor reads it to decide whether the selection is
    // cleared.
    keepSelection_ = true;
    dismiss();
}

// ---- DealListDialog

DealListDialog::~DealListDialog() {
    // The children go before the dialog lets go of its deal, the description first.
    deleteChildren();
}

void DealListDialog::buildContent() {
    description_ = make<TextView>(Rect{left() + 30, top() + 180, right() - 30, descriptionBottom()}, nullptr);
    description_->setTextStyle(ResourceManager::get().getFont(3));
    description_->setTextColour(0);
    description_->setMultiLine(true);
    description_->setCaption(text(std::string("short_") + codeOf(id_)));
}

// ---- VillageOptionDialog

OptionRow::OptionRow(Widget* list, const std::string& caption, uint32_t bit)
    : CheckBox(list, Rect{0, 0, 13, 13}, nullptr, nullptr), bit_(bit) {
    setCaption(caption);
    setValue(int32_t(bit));
}

bool OptionRow::hitTest(const Point& p) const {
    for (const Widget* w = this; w; w = w->parent())
        if (!w->isVisible()) return false;
    return CheckBox::hitTest(p);
}

// The employment dialog has a longer description, so its description end and its list both move
// down by 60. The list would run from 320 to 520 in a dialog 480 high; without a tip it is cut at
// 420.
VillageOptionDialog::VillageOptionDialog(int32_t id) : DealListDialog(id), offset_(id == kDealIdEmp ? 60 : 0) {}

VillageOptionDialog::~VillageOptionDialog() {
    // The option rows go before their list, and the children before the dialog lets go of its deal.
    if (options_) options_->clear();
    deleteChildren();
}

void VillageOptionDialog::buildContent() {
    DealListDialog::buildContent();
    // The list ends above the tip: the employment dialog's would otherwise reach below the dialog.
    const int tipTop = tip_ ? tip_->top() - 4 : bottom() - 60;
    options_ = make<ButtonList>(
        Rect{left() + 30, top() + 260 + offset_, right() - 30, std::min(top() + 460 + offset_, tipTop)}, nullptr);
    options_->setId(kOptionListId);
    options_->setRowSize(30);
    options_->setFitRows(false);
    fillOptions();
}

OptionRow* VillageOptionDialog::optionRow(int i) const {
    return options_ ? dynamic_cast<OptionRow*>(options_->childAt(i)) : nullptr;
}

// Rebuilds the rows from scratch, so a pointer from optionRow() does not outlive this call. The
// options are the table rows directly after the deal's own, up to the first without an allow bit
// or the end row; a deal missing from the table gets none.
void VillageOptionDialog::fillOptions() {
    if (!options_) return;
    options_->clear();
    const DealSelection& s = DealSelection::get();
    // Once a village is picked the options are fixed, so the boxes show their state but cannot be
    // changed.
    const bool locked = pickedVillages() > 0;
    const int32_t row = dealTypeIndex(id_);
    int index = 0;
    for (int32_t r = row + 1; row >= 0 && r < kDealTypeRows; ++r) {
        const DealType* o = dealTypeAt(r);
        if (!o || o->id == 0 || o->allowBit == 0) break;
        auto* check = options_->make<OptionRow>(text(std::string("desc_") + o->code), o->allowBit);
        check->setId(index++);
        check->setChecked((s.options & o->allowBit) != 0);
        check->setEnabled(!locked);
    }
    options_->markDirty();
}

void VillageOptionDialog::onChildEvent(Widget* child, int code) {
    if (child && child == panel_) {
        DealDialog::onChildEvent(child, code);
        // Starting or stopping may change the options and the picked villages, so the boxes and
        // their lock are read again.
        fillOptions();
        return;
    }
    if (child && child == options_) {
        if (OptionRow* r = optionRow(code)) {
            DealSelection& s = DealSelection::get();
            // Only this row's bit changes: options 0101 with bit 0010 become 0111 when checked and
            // 0101 again when cleared.
            if (r->isChecked()) s.options |= r->bit();
            else s.options &= ~r->bit();
            s.changed();
            refreshMinimise();
            refreshCosts();
            refreshTip();
        }
        return;
    }
    DealListDialog::onChildEvent(child, code);
}

// ---- RecallDialog

void RecallDialog::refreshMinimise() {
    // The base class sets the button first; the test after it can only switch it off, so the order
    // matters.
    DealDialog::refreshMinimise();
    if (evictedVillages() == 0)
        if (CaptionButton* b = minimiseButton()) b->disable();
}

// ---- Rows

ObjectRow::ObjectRow(Widget* list, MapObject* object) : Widget(list, Rect{0, 0, 10, 10}), object_(object) {
    textStyle_ = ResourceManager::get().getFont(1);
}

ReserveRow::ReserveRow(Widget* list, MapObject* reserve)
    : ObjectRow(list, reserve), status_(113), on_(text("rsv_on")), selected_(text("rsv_sel")), off_(text("rsv_off")) {}

void ReserveRow::draw() {
    const int l = left(), t = top(), r = right(), b = bottom();
    const int mid = (t + b) / 2;
    // Running takes precedence over picked, for the picture as for the text: frame 0 is running, 1
    // picked, 2 neither. The cost appears only while the reserve is not running.
    const bool running = object_->working();
    const bool picked = object_->has(kObjPicked);
    ui::drawFrame(status_.get(), l + 8, mid - 8, 16, running ? 0 : picked ? 1 : 2);
    const int y = mid - fontHeight() / 2;
    ui::text(textStyle_, 0, object_->name, l + 30, y);
    const std::string& state = running ? on_ : picked ? selected_ : off_;
    ui::text(textStyle_, 0, state, r - 8 - textWidth(state), y);
    if (!running) {
        const auto* reserve = dynamic_cast<const Reserve*>(object_);
        drawShadowedText(textStyle_, 0x4208, 0xFF17, formatIntGrouped(reserve ? reserve->cost : 0), r - 186, y, true);
    }
    Widget::draw();
}

// ---- ReserveDialog

ReserveDialog::~ReserveDialog() {
    // The list and its rows go first, as they always did.
    rows_.clear();
    deleteChildren();
}

void ReserveDialog::buildContent() {
    list_ = make<ListBox>(Rect{left() + 27, top() + 185, right() - 28, top() + 400}, nullptr);
    list_->setRowSize(30);
    // The rows keep plain pointers to the map's objects, so those must outlive the rows. The list
    // is filled once, when the dialog is built.
    if (MapObjectList* objects = mapObjects())
        for (const auto& o : objects->objects())
            if (o->type == kObjReserve) rows_.push_back(list_->make<ReserveRow>(o.get()));
    list_->disable();
}
