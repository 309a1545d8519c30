#include "screens/menus/slot_dialogs.h"

#include "app/image.h"
#include "app/mode_manager.h"
#include "app/resource_manager.h"
#include "app/string_utils.h"
#include "app/ui_feedback.h"
#include "world/game_clock.h"
#include "world/game_session.h"
#include "world/slot_manager.h"

namespace {
// The reason a save or load did not happen, in the dark red of the game's warnings.
constexpr uint16_t kReasonColour = 0xA000;
// The sound of a refusal: the message window's own.
constexpr int kRefusedSound = 19;
} // namespace

// ---- SlotItem ----

SlotItem::SlotItem(Widget* list, SaveSlot* slot, int32_t index) : Label(list, nullptr), slot_(slot), index_(index) {
    textStyle_ = ResourceManager::get().getFont(1);
    picture_.reset(69);
}

void SlotItem::draw() {
    const int pictureWidth = picture_.width();
    if (!slot_ || slot_->empty() || slot_->damaged()) {
        const char* key = slot_ && !slot_->empty() ? "txt_damaged_slot" : "txt_empty_slot";
        ui::text(textStyle_, 0, ResourceManager::get().getText(key), left() + pictureWidth + 6, top() + 8);
    } else {
        const SaveHeader& header = slot_->header();
        ui::drawAt(picture_.get(), left() + 4, top() + 8);
        ui::text(textStyle_, 0, formatString("%d", header.leopards), left() + pictureWidth + 6, top() + 8);
        const int styleHeight = textStyle_ ? textStyle_->height : 0;
        ui::text(textStyle_, 0, formatMonthYear(header.month, header.year), left() + pictureWidth + 31,
                 bottom() - styleHeight - 4);
    }
    Widget::draw();
}

// ---- SlotDialog ----

SlotDialog::SlotDialog(const char* captionKey)
    : DialogFrame(Rect{0, 0, 595, 390}, captionKey, kOk | kCancel | kShadeScreen | kCentreOnScreen) {
    SlotManager::get().beginDialog();
}

SlotDialog::~SlotDialog() {
    // The list and its rows go before the slots they show are let go.
    deleteChildren();
    if (SlotManager* slots = SlotManager::instance()) slots->endDialog();
}

void SlotDialog::build() {
    DialogFrame::build();
    const int l = left(), t = top();
    list_ = make<ListBox>(Rect{l + 32, t + 48, l + 314, t + 290}, nullptr);
    list_->setRowSize(40);
    SlotManager& slots = SlotManager::get();
    for (int32_t i = 0; i < kSaveSlots; ++i) list_->make<SlotItem>(slots.slot(i), i);
    picture_ = make<PictureView>(Rect{l + 330, t + 40, l + 330, t + 40});
    // Under the list, left of the buttons.
    reason_ = make<TextView>(Rect{l + 32, t + 300, right() - 100, bottom() - 16}, nullptr);
    reason_->setTextStyle(ResourceManager::get().getFont(1));
    reason_->setTextColour(kReasonColour);
    reason_->setMultiLine(true);
    list_->select(slots.current());
}

void SlotDialog::ok() {
    refused_ = false;
    onOk();
    if (!refused_) {
        DialogFrame::ok();
        return;
    }
    // The slot may read differently now (a damaged file stays damaged, an old save stays old).
    SlotManager::get().refreshAll();
    if (list_) list_->markDirty();
    redrawWholeScreen();
}

void SlotDialog::refused() {
    refused_ = true;
    const char* key = slotFaultTextKey(GameSession::get().slotFault());
    if (reason_) reason_->setCaption(ResourceManager::get().getText(key ? key : "txt_load_damaged"));
    playUiSound(kRefusedSound);
}

void SlotDialog::onChildEvent(Widget* child, int code) {
    if (!child || isClosing()) return;
    if (child == list_) {
        // A reason speaks of the slot it was given for.
        if (reason_ && !reason_->lines().empty()) reason_->setCaption(std::string());
        slotChosen(code);
        return;
    }
    DialogFrame::onChildEvent(child, code);
}

namespace {
void showPicture(PictureView* view, int id) {
    if (!view) return;
    view->setPicture(id);
    if (Image* image = view->image()) view->resize(image->width(), image->height());
}
} // namespace

// ---- LoadDialog ----

LoadDialog::LoadDialog() : SlotDialog("dt_load") {}

LoadDialog::~LoadDialog() { Service<LoadDialog>::forget(this); }

void LoadDialog::build() {
    SlotDialog::build();
    showPicture(picture_, 51);
    if (okButton()) okButton()->setTooltipText(ResourceManager::get().getText("tt_ok_load"));
}

void LoadDialog::slotChosen(int index) {
    SlotManager& slots = SlotManager::get();
    slots.setCurrent(index);
    const SaveSlot* slot = slots.slot(index);
    if (okButton()) okButton()->setEnabled(slot && slot->loadable());
}

void LoadDialog::onOk() {
    // A refused load leaves the game as it was and the dialog says why; from the menu that game
    // may be one that is over, so the menu stays.
    if (!GameSession::get().saveOrLoad(false)) {
        refused();
        return;
    }
    ModeManager& modes = ModeManager::get();
    modes.setMode(kModeGame, 0);
    modes.setLeaveMenu(true);
}

// ---- SaveDialog ----

SaveDialog::SaveDialog() : SlotDialog("dt_save") {}

SaveDialog::~SaveDialog() { Service<SaveDialog>::forget(this); }

void SaveDialog::build() {
    SlotDialog::build();
    showPicture(picture_, 50);
    if (okButton()) okButton()->setTooltipText(ResourceManager::get().getText("tt_ok_save"));
}

void SaveDialog::slotChosen(int index) { SlotManager::get().setCurrent(index); }

void SaveDialog::onOk() {
    if (!GameSession::get().saveOrLoad(true)) {
        refused();
        return;
    }
    ModeManager::get().setLeaveMenu(true);
}

void showSlotDialog(bool save) {
    if (LoadDialog::instance() || SaveDialog::instance()) return;
    if (save) {
        if (SaveDialog* dialog = SaveDialog::create()) dialog->build();
    } else if (LoadDialog* dialog = LoadDialog::create()) {
        dialog->build();
    }
}
