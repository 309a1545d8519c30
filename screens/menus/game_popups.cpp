/*
 * Fills four popup menus with rows and turns the chosen row into a deal dialog, a switched map
 * layer or a new game. An opener creates the popup and has it filled; later onChoice receives the
 * index of a child row, and in three of the menus the meaning is read from that row's value. Those
 * that close on a choice do so before they act, while the layer menu stays open and redraws when
 * the layer state reports a change.
 */
#include "screens/menus/game_popups.h"

#include <string>

#include "app/application.h"
#include "app/image.h"
#include "app/mode_manager.h"
#include "app/resource_manager.h"
#include "world/deal_selection.h"
#include "world/deal_types.h"
#include "world/finance_model.h"
#include "world/game_session.h"
#include "world/layer_state.h"

namespace {

Widget* popupParent() {
    GameApplication* app = GameApplication::current();
    return app ? app->rootWidget() : nullptr;
}

std::string text(const std::string& key) { return ResourceManager::get().getText(key); }

// Example: a row from 100 to 130 with a font 16 high gives (230 - 16 - 1) / 2 + 2 = 108.
int rowTextTop(const Widget& row) { return (row.top() + row.bottom() - row.fontHeight() - 1) / 2 + 2; }

// The rows go with the popup, so a caller has to copy what it needs from a row before this call.
void dismissPopup(PopupMenu* popup) {
    popup->close();
    redrawWholeScreen();
}

} // namespace

// ---- Rows ----

DealDescItem::DealDescItem(PopupMenu* popup, int32_t accountId) : AutoLabel(popup, nullptr) {
    const AccountInfo* account = accountById(accountId);
    if (account) {
        // The mark at the end is not shown: draw takes the caption through captionMarks first.
        setCaption(text(account->descriptionKey) + " ^");
        picture_.reset(account->largePicture);
    }
    // Also done for an unknown account, whose row stays blank but still counts as a child.
    disable();
    // 58 pixels before the text, where draw puts it, and 16 after it.
    if (popup) popup->ensureWidth(textWidth(caption_) + 74);
}

void DealDescItem::draw() {
    ui::fill(0xE1DAA1, left() + 1, top() + 1, right() - 2, bottom() - 1);
    ui::text(textStyle_, colour_, captionMarks(caption_).text, left() + 58, rowTextTop(*this));
    // Centres a picture 25 high: in the list's rows of 30 it starts 2 below the top.
    ui::drawAt(picture_.get(), left() + 8, (top() + bottom() - 25) / 2);
    Widget::draw();
}

DealCheckItem::DealCheckItem(PopupMenu* popup, int32_t dealTypeRow) : AutoLabel(popup, nullptr), row_(dealTypeRow) {
    const DealType* type = dealTypeAt(dealTypeRow);
    setCaption(text(std::string("desc_") + (type && type->code ? type->code : "")));
    box_ = make<CheckBox>(Rect{0, 0, 13, 13}, nullptr, nullptr);
    // The box starts 46 from the left and the text 8 after it, which leaves 8 at the right end.
    if (popup) popup->ensureWidth(textWidth(caption_) + box_->width() + 62);
}

DealCheckItem::~DealCheckItem() { deleteChildren(); }

// The box keeps no state of its own that counts: each drawing sets it from the layer flags. It is
// placed first, because the text starts from its right edge.
void DealCheckItem::draw() {
    const DealType* type = dealTypeAt(row_);
    const int boxTop = (top() + bottom() - box_->height()) / 2;
    box_->moveTo(left() + 46, boxTop);
    const LayerState* layers = LayerState::instance();
    box_->setChecked(type && layers && layers->has(type->layerBit));
    box_->setVisible(isEnabled());
    ui::text(textStyle_, colour_, caption_, box_->right() + 8, rowTextTop(*this));
    // The icon is looked up at the first drawing only; the flag is set even for a type without
    // one, so there is no second try.
    if (!iconTaken_) {
        iconTaken_ = true;
        if (type && type->icon > 0) icon_.reset(type->icon);
    }
    ui::drawAt(icon_.get(), left() + 8, (top() + bottom() - 28) / 2);
    Widget::draw();
}

// ---- DealListPopup ----

DealListPopup::DealListPopup() : PopupMenu(popupParent(), Rect{220, 36, 220, 36}) {}

DealListPopup::~DealListPopup() { Service<DealListPopup>::forget(this); }

// Goes through the whole type table once for each account, so the deals stand under their account
// in table order. An account without deals still gets its header.
void DealListPopup::fill() {
    setRowHeight(30);
    for (int32_t account = 2; account <= 6; ++account) {
        make<DealDescItem>(account);
        for (int32_t row = 0; row < kDealTypeRows; ++row) {
            const DealType* type = dealTypeAt(row);
            if (!type || type->id == 0 || !type->inDealList || type->account != account) continue;
            auto* item = make<AutoLabel>(nullptr);
            std::string caption = "_";
            caption += text(std::string("desc_") + type->code);
            item->setCaption(caption);
            item->setAlignment(Label::kLeft);
            // The headers count as children too, so a row's index says nothing about its deal: the
            // first deal under the first header is child 1. The id is therefore kept in the row.
            item->setValue(type->id);
            ensureWidth(item->textWidth(item->caption()) + 16);
        }
    }
}

void DealListPopup::onChoice(int row) {
    Widget* item = childAt(row);
    if (!item) return;
    const int32_t id = item->value();
    dismissPopup(this);
    openDealDialog(id);
}

// ---- ViewDealsPopup ----

ViewDealsPopup::ViewDealsPopup() : PopupMenu(popupParent(), Rect{600, 100, 600, 100}) {
    setCaption(text("dt_view_deals"));
    // Layers switched outside this popup reach it this way as well.
    listenTo(&LayerState::get());
}

ViewDealsPopup::~ViewDealsPopup() {
    // The layer state may have gone first; then there is nothing to leave.
    if (LayerState* layers = LayerState::instance()) stopListening(layers);
    Service<ViewDealsPopup>::forget(this);
}

void ViewDealsPopup::fill() {
    setRowHeight(38);
    for (int32_t row = 0; row < kDealTypeRows; ++row) {
        const DealType* type = dealTypeAt(row);
        if (!type || type->id == 0 || !type->inViewList) continue;
        auto* item = make<DealCheckItem>(row);
        // The table row is stored because skipped types shift the children: if table row 0 is left
        // out, table row 1 becomes child 0.
        item->setValue(row);
    }
    keepOnScreen();
    redrawWholeScreen();
}

// Only the layer flag changes here; the check box follows at the next drawing. The popup stays
// open for further choices.
void ViewDealsPopup::onChoice(int row) {
    Widget* item = childAt(row);
    const DealType* type = item ? dealTypeAt(item->value()) : nullptr;
    if (type) LayerState::get().toggle(type->layerBit);
}

void ViewDealsPopup::notify(Observable*, int) { redrawWholeScreen(); }

// ---- LevelSelectPopup ----

LevelSelectPopup::LevelSelectPopup() : PopupMenu(popupParent(), Rect{}) {}

LevelSelectPopup::~LevelSelectPopup() { Service<LevelSelectPopup>::forget(this); }

void LevelSelectPopup::fill() {
    static const char* const kLevels[3] = {"level_easy", "level_med", "level_hard"};
    for (int32_t level = 0; level < 3; ++level) {
        auto* item = make<AutoLabel>(nullptr);
        item->setCaption(text(kLevels[level]));
        ensureWidth(item->textWidth(item->caption()) + 16);
        item->setAlignment(Label::kCentre);
        item->setValue(level);
    }
    setCaption(text("dt_sel_level"));
    // Room for the title bar's two ends beside the caption.
    ensureWidth(textWidth(caption_) + 76);
}

// A main menu underneath is not closed from here: it finds the leave flag in its update and
// dismisses itself. The level is started first, so the game is there by then.
void LevelSelectPopup::onChoice(int row) {
    Widget* item = childAt(row);
    if (!item) return;
    const int32_t level = item->value();
    dismissPopup(this);
    GameSession::get().startLevel(level);
    ModeManager::get().setLeaveMenu(true);
}

// ---- MemberTypePopup ----

MemberTypePopup::MemberTypePopup() : PopupMenu(popupParent(), Rect{220, 215, 220, 215}) {}

MemberTypePopup::~MemberTypePopup() { Service<MemberTypePopup>::forget(this); }

// The rows carry no value, so their order must match kDeals in onChoice.
void MemberTypePopup::fill() {
    for (const char* key : {"desc_mem_prv", "desc_mem_crp", "desc_eco"}) {
        auto* item = make<AutoLabel>(nullptr);
        item->setCaption(text(key));
        ensureWidth(item->textWidth(item->caption()) + 16);
    }
    keepOnScreen();
}

void MemberTypePopup::onChoice(int row) {
    static const int32_t kDeals[3] = {kDealIdMemPrv, kDealIdMemCrp, kDealIdEco};
    if (row < 0 || row > 2) return;
    dismissPopup(this);
    openDealDialog(kDeals[row]);
}

// ---- Openers ----

void showDealList() {
    if (DealListPopup::instance()) return;
    if (DealListPopup* popup = DealListPopup::create()) {
        popup->fill();
        popup->keepOnScreen();
    }
}

void showViewDeals() {
    if (ViewDealsPopup::instance()) return;
    // No keepOnScreen is needed after this, since this popup's fill ends with it.
    if (ViewDealsPopup* popup = ViewDealsPopup::create()) popup->fill();
}

void showMemberType() {
    if (MemberTypePopup::instance()) return;
    if (MemberTypePopup* popup = MemberTypePopup::create()) popup->fill();
}

void showLevelSelect(const Widget* beside) {
    if (LevelSelectPopup::instance()) return;
    if (LevelSelectPopup* popup = LevelSelectPopup::create()) {
        // The rows come first, as they decide the size that has to find room beside the widget.
        popup->fill();
        popup->showBeside(beside);
    }
}
