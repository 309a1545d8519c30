/*
 * Runs the private or corporate membership programme: it shows the members and the target, takes a
 * number to add and starts or stops the deal. The number lives in the dialog's entered value and
 * in param3 of the shared deal selection, and both are set together. After each change the costs
 * are computed first and refreshRows() then brings the fields and the accounts panel up to date.
 */
#include "world/dialogs/membership_dialog.h"

#include <algorithm>

#include "app/resource_manager.h"
#include "app/string_utils.h"
#include "app/widget_lifetime.h"
#include "world/deal_selection.h"
#include "world/dialogs/deal_dialog.h"
#include "world/finance_model.h"
#include "world/membership.h"

namespace {
std::string text(const std::string& key) { return ResourceManager::get().getText(key); }
// Deal 33 gets the corporate code and any other deal the private one. The code completes the keys
// of the help topic, the short text and the caption.
const char* codeOf(int32_t deal) { return deal == 33 ? "mem_crp" : "mem_prv"; }
} // namespace

// Each of the two classes has its own static value, so a number entered for one programme does not
// appear in the other.
int32_t& PrivateMembershipDialog::value() {
    static int32_t v = 0;
    return v;
}
int32_t& CorporateMembershipDialog::value() {
    static int32_t v = 0;
    return v;
}

MembershipDialog::MembershipDialog(int32_t deal)
    : DialogFrame(Rect{0, 0, 560, 480}, nullptr, kCancel | kCentreOnMap | kHelp), deal_(deal),
      record_(membershipRecord(deal)) {
    setHelpTopic(std::string("hlp_") + codeOf(deal));
}

MembershipDialog::~MembershipDialog() {
    // The rows and fields go before the dialog lets go of its deal.
    deleteChildren();
    // The slot is left alone if another dialog has taken it over.
    if (dealDialogSlot(deal_) == this) dealDialogSlot(deal_) = nullptr;
    if (DealSelection* s = DealSelection::instance()) s->clear();
    requestScreenRedraw();
}

void MembershipDialog::build() {
    if (built_) {
        refreshRows();
        redrawWholeScreen();
        return;
    }
    built_ = true;
    DialogFrame::build();
    DealSelection& s = DealSelection::get();
    // If this deal is already selected with a map target, its number is taken over; otherwise the
    // deal is selected afresh. The next statement writes the number back, so the selection and the
    // dialog agree in both cases.
    if (s.mapTarget && s.dealId == deal_) setEntered(s.param3);
    else s.select(deal_);
    s.param3 = entered();
    const int l = left(), t = top(), r = right();
    ResourceManager& res = ResourceManager::get();
    OgTextStyle* f1 = res.getFont(1);

    panel_ = make<AccountsPanel>(Point{l + 30, t + 24});
    panel_->setId(kPanelId);
    panel_->setAccount(kAccountCommon);

    description_ = make<TextView>(Rect{l + 30, t + 180, r - 30, t + 260}, nullptr);
    description_->setTextStyle(res.getFont(3));
    description_->setTextColour(0);
    description_->setMultiLine(true);
    description_->setCaption(text(std::string("short_") + codeOf(deal_)));

    static const char* const kLabels[3] = {"txt_mem_txt", "txt_add_txt", "txt_mem_edit"};
    for (int i = 0; i < 3; ++i) {
        // Rows are 30 pixels apart, at t + 290, t + 320 and t + 350; the amount field below is
        // placed by hand at t + 350 to line up with the third label.
        const int y = t + 290 + 30 * i;
        labels_[i] = make<TextView>(Rect{l + 138, y, r - 30, y + 28}, kLabels[i]);
        labels_[i]->setTextStyle(f1);
        labels_[i]->setTextColour(0);
        labels_[i]->setVerticalCentre(true);
        labels_[i]->setAlignment(TextView::kLeft);
    }
    auto value = [&](int row) {
        const int y = t + 290 + 30 * row;
        auto* v = make<TextView>(Rect{l + 30, y, l + 128, y + 28}, nullptr);
        v->setTextStyle(f1);
        v->setTextColour(0x4208);
        v->setAlignment(TextView::kRight);
        v->setVerticalCentre(true);
        return v;
    };
    members_ = value(0);
    target_ = value(1);
    edit_ = make<EditField>(Rect{l + 30, t + 350, l + 130, t + 378}, nullptr, nullptr);
    edit_->setId(kEditId);
    edit_->setDigitsOnly(true);
    edit_->setMaxLength(9);
    edit_->setAlignment(TextView::kRight);

    // The tip fills the space left of the buttons. Without a cancel button a 30 by 30 corner area
    // stands in, and without a help button the tip ends 16 pixels before the cancel button.
    const Rect c = cancelButton() ? cancelButton()->rect() : Rect{r - 51, bottom() - 51, r - 21, bottom() - 21};
    const Rect h = helpButton() ? helpButton()->rect() : c;
    tip_ = make<TextView>(Rect{l + 30, c.top + 1, h.left - 16, c.bottom - 1}, nullptr);
    tip_->setTextStyle(f1);
    tip_->setMultiLine(true);
    tip_->setFill(true);
    tip_->setBackground(0xEFB77F);
    tip_->setTextColour(0x4208);
    tip_->setMargins(8, 0, 0, 0);

    setCaption(text(std::string("desc_") + codeOf(deal_)));
    tip_->setCaption(dealTipText(deal_));
    // Needs param3 set above, and must come before refreshRows(), which refreshes the panel.
    computeDealCosts(deal_);
    refreshRows();
    redrawWholeScreen();
}

void MembershipDialog::refreshRows() {
    // Without a membership record the private members' figure is shown, with a target of 0.
    const int32_t cell = record_ ? record_->cell : kCellPrivateMembers;
    members_->setCaption(formatIntGrouped(FinanceModel::get().value(cell)));
    target_->setCaption(formatIntGrouped(record_ ? record_->target : 0));
    edit_->setCaption(std::to_string(entered()));
    // While a programme runs its target stays: the field waits for the stop.
    edit_->setEnabled(!isDealRunning(deal_));
    panel_->refresh();
    markDirty();
}

void MembershipDialog::onChildEvent(Widget* child, int code) {
    if (!child || isClosing()) return;
    DealSelection& s = DealSelection::get();
    if (child == panel_) {
        // The deal must be started before the number is reset, because the lines below clear it
        // after any event from the panel, and the costs are then computed for 0.
        if (code == AccountsPanel::kAcceptId) startDeal(deal_);
        else if (code == AccountsPanel::kStopId) stopDeal(deal_);
        setEntered(0);
        s.param3 = 0;
        computeDealCosts(deal_);
        refreshRows();
        redrawWholeScreen();
        return;
    }
    if (child == edit_) {
        if (code == kEditEntered) {
            int32_t n = edit_->number();
            // The number is cut to the year's limit: 800 with a limit of 500 becomes 500. A
            // negative limit counts as 0, and without a record there is no cut.
            if (record_) n = std::min(n, std::max(0, record_->yearLimit));
            setEntered(n);
            s.param3 = n;
            computeDealCosts(deal_);
        }
        // Runs for every event of the field, so a number that was cut, or typing that was not
        // entered, is replaced by the stored value.
        refreshRows();
        return;
    }
    DialogFrame::onChildEvent(child, code);
}
