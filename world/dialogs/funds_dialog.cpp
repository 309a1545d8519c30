/*
 * Lets the player pick a donor, a purpose and an amount, shows the chance of a grant and starts
 * the application. Donor, amount and purpose travel in param1, param2 and param4 of the shared
 * deal selection, and static variables keep them so that the next opening starts from them. Events
 * from the list, the tabs, the amount field and the accounts panel end in the dialog's
 * onChildEvent, which stores the new value first and refreshes the costs or the chance afterwards.
 */
#include "world/dialogs/funds_dialog.h"

#include <algorithm>
#include <cmath>

#include "app/image.h"
#include "app/resource_manager.h"
#include "app/string_utils.h"
#include "app/text_utils.h"
#include "app/widget_lifetime.h"
#include "app/world_link.h"
#include "world/deal_selection.h"
#include "world/deal_types.h"
#include "world/dialogs/deal_dialog.h"
#include "world/finance_model.h"
#include "world/funds.h"

namespace {
std::string text(const std::string& key) { return ResourceManager::get().getText(key); }

constexpr const char* kGroupKeys[5] = {"fund_group_faml", "fund_group_corp", "fund_group_agnc", "fund_group_priv",
                                       "fund_group_gvrm"};

// The chance in whole percent, at most 100 (also the gauge's length).
int percent(float chance) { return std::min(100, roundShown(double(chance) * 100.0)); }

DealSelection* selection() { return &DealSelection::get(); }
} // namespace

// ---- FundRow

FundRow::FundRow(Widget* list, int32_t fund, const std::string& heading)
    : Widget(list, Rect{0, 0, 10, 10}), fund_(fund), heading_(heading), states_(114) {
    textStyle_ = ResourceManager::get().getFont(1);
    if (fund < 0) disable();
}

void FundRow::draw() {
    const int l = left(), t = top(), r = right(), b = bottom();
    // A head row carries fund -1, for which there is no record, so the null result selects the
    // heading branch.
    const FundRecord* f = fundRecord(fund_);
    if (!f) {
        ui::text(textStyle_, 0xA302, heading_, l + 10, (t + b - fontHeight()) / 2 + 1);
        Widget::draw();
        return;
    }
    // The state picks one of the picture's four frames; the clamp keeps an unexpected value from
    // choosing a frame outside 0 to 3.
    ui::drawFrame(states_.get(), l + 8, t + 8, 16, std::clamp(f->state, 0, 3));
    ui::text(textStyle_, 0, f->name, l + 30, t + 8);
    const bool idle = f->state == kFundIdle;
    // An idle donor has no agreed amount yet, so its chance is worked out for the middle of its
    // range: 1000 and 5000 give 3000. The sum is made in 64 bits because two large limits could
    // overflow 32.
    const int32_t amount = idle ? int32_t((int64_t(f->aMin) + f->aMax) / 2) : f->amount;
    // percent() limits only the top, so a negative chance is raised to 0 here.
    const int pct = std::max(0, percent(fundSuccessChance(fund_, amount)));
    const int gy = t + 8 + fontHeight() + 6;
    ui::line(0x404040, l + 30, gy, l + 133, gy);
    ui::line(0x404040, l + 30, gy + 7, l + 133, gy + 7);
    ui::line(0x404040, l + 30, gy, l + 30, gy + 7);
    ui::line(0x404040, l + 133, gy, l + 133, gy + 7);
    // One pixel stands for one percent: at 100 the bar ends at l + 131, still inside the frame's
    // right edge at l + 133. At 0 nothing is filled, since the right end would lie left of the
    // start.
    if (pct > 0) ui::fill(0x404040, l + 32, gy + 2, l + 32 + pct - 1, gy + 5);
    ui::text(textStyle_, 0x4208, std::to_string(pct) + "%", l + 140, gy - fontHeight() / 2 + 3);
    if (!idle) drawShadowedText(textStyle_, 0x4208, 0xFF17, formatIntGrouped(f->amount), r - 10, gy - fontHeight() / 2 + 3, true);
    Widget::draw();
}

// ---- Purpose tabs

PurposeTab::PurposeTab(Widget* parent, const Rect& rect, int32_t account)
    : PictureButton(parent, rect, nullptr, nullptr), account_(account) {
    const AccountInfo* a = accountById(account);
    if (a) {
        setTooltipText(text(a->descriptionKey));
        picture_.reset(a->smallPicture);
    }
    frameHeight_ = 21;
}

// The result is the frame index that draw() takes from the account's picture. Disabled wins over
// selected or pressed.
int PurposeTab::visualState() const {
    if (!enabled_) return 2;
    return selected_ || pressed_ ? 1 : 0;
}

void PurposeTab::draw() {
    const int l = left(), t = top(), r = right() - 1, b = bottom() - 1;
    const uint32_t face = selected_ ? 0xFFE1BF : 0xD9BFA3;
    ui::fill(face, l, t, r, b);
    ui::line(0x874B01, l, t, r, t);
    ui::line(0x874B01, l, t, l, b);
    ui::line(0x874B01, r, t, r, b);
    // The chosen tab has no bottom line, so it looks open towards the area below it.
    if (!selected_) ui::line(0x874B01, l, b, r, b);
    if (Image* p = picture_.get()) {
        // The frame is centred across the tab and cut to its height: a tab 21 pixels high has b -
        // t = 20, so 20 of the 21 frame rows are used.
        ui::drawFrame(p, (l + r - p->width()) / 2 + 1, t, std::min(frameHeight_, b - t), visualState());
    } else {
        // Without the picture the tab still says which account it is.
        const AccountInfo* a = accountById(account_);
        static const char* const kCodes[7] = {"", "COM", "POA", "EDU", "EVI", "FIR", "FOD"};
        // The table is indexed by the account number itself, hence the empty entry 0; an unknown
        // account or one outside 0 to 6 gives an empty code.
        const std::string code = a && account_ >= 0 && account_ <= 6 ? kCodes[account_] : "";
        OgTextStyle* style = ResourceManager::get().getFont(1);
        ui::text(style, 0x4208, code, (l + r - ogTextWidth(style, code.c_str())) / 2, t + 3);
    }
    Widget::draw();
}

FundTypeTabs::FundTypeTabs(Widget* dialog, const Rect& rect) : Widget(dialog, rect) {
    // The division drops the remainder: a width of 264 gives w = 52, so the tabs are 50 wide with
    // gaps of 2, and 4 pixels stay free at the right.
    const int w = rect.width() / 5;
    for (int i = 0; i < 5; ++i) {
        const Rect r{rect.left + i * w, rect.top, rect.left + (i + 1) * w - 2, rect.bottom};
        auto* tab = make<PurposeTab>(r, kFirstPurpose + i);
        tab->setId(i);
        tabs_.push_back(tab);
    }
}

FundTypeTabs::~FundTypeTabs() = default;

// Marks exactly one tab as chosen and ignores an index outside the tabs. It does not notify the
// parent, so the dialog can call it while handling a tab event without starting another one.
void FundTypeTabs::select(int index) {
    if (index < 0 || index >= int(tabs_.size())) return;
    selected_ = index;
    for (size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->setSelected(int(i) == index);
    markDirty();
}

// A tab's id is its index, which goes on to the dialog as the event code. selected_ is left alone
// here; it changes when the dialog answers with select(). A click on the chosen tab ends here.
void FundTypeTabs::onChildEvent(Widget* child, int) {
    if (!child) return;
    const int i = child->id();
    if (i == selected_) return;
    notifyParent(i);
}

// ---- FundsDialog

int32_t& FundsDialog::rememberedPurpose() {
    static int32_t v = kFirstPurpose;
    return v;
}
int32_t& FundsDialog::rememberedFund() {
    static int32_t v = 0;
    return v;
}
int32_t& FundsDialog::rememberedAmount() {
    static int32_t v = 0;
    return v;
}

FundsDialog::FundsDialog() : DialogFrame(Rect{0, 0, 912, 590}, "dt_fund", kCancel | kShadeScreen | kCentreOnScreen | kHelp) {
    setHelpTopic("hlp_funds");
    DealSelection* s = selection();
    // When this deal is already selected with a map target, its amount and purpose replace the
    // remembered ones; otherwise the deal is selected afresh. The purpose is taken over only
    // inside the valid range, because build() turns it into a tab index.
    if (s->mapTarget && s->dealId == kDealIdFnd) {
        rememberedAmount() = s->param2;
        if (s->param4 >= kFirstPurpose && s->param4 <= kLastPurpose) rememberedPurpose() = s->param4;
    } else {
        s->select(kDealIdFnd);
    }
    if (fundRecord(s->param1)) rememberedFund() = s->param1;
}

FundsDialog::~FundsDialog() {
    // The list, its rows and the fields go before the dialog lets go of its deal.
    rows_.clear();
    deleteChildren();
    // The slot is emptied only if it still points to this dialog, so a newer dialog registered
    // there stays known.
    if (dealDialogSlot(kDealIdFnd) == this) dealDialogSlot(kDealIdFnd) = nullptr;
    if (DealSelection* s = DealSelection::instance()) s->clear();
    requestScreenRedraw();
}

// Rows and donors are numbered differently because the head rows count too. Searching for -1 finds
// the first head row, not a donor.
int FundsDialog::rowOf(int32_t fund) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i]->fund() == fund) return int(i);
    return -1;
}

// Returns -1 before the list exists, with no valid row chosen and on a head row, so callers need
// just one test for "no donor".
int32_t FundsDialog::selectedFund() const {
    if (!list_) return -1;
    const int i = list_->selected();
    return i >= 0 && i < int(rows_.size()) ? rows_[size_t(i)]->fund() : -1;
}

void FundsDialog::build() {
    // A repeated call must not create the children again; it only brings the shown data up to
    // date.
    if (built_) {
        showFund();
        redrawWholeScreen();
        return;
    }
    built_ = true;
    DialogFrame::build();
    if (auto pause = worldLink().pauseAmbience) {
        pause(false);
        ambiencePaused_ = true;
    }
    const int l = left(), t = top();
    ResourceManager& res = ResourceManager::get();
    DealSelection* s = selection();
    const int32_t purpose = rememberedPurpose();
    s->param4 = purpose;
    // The chances shown are those for the purpose the tabs show.
    setDefaultPurpose(purpose);

    list_ = make<ListBox>(Rect{l + 39, t + 88, l + 331, t + 528}, nullptr);
    list_->setId(kListId);
    list_->setRowSize(44);
    // Each kind adds its head row and then its donors. rows_ is filled in the same order as the
    // list, so a list row number is also an index into rows_; selectedFund() and rowOf() rely on
    // that.
    for (int32_t type = kFundFamily; type <= kFundGovernment; ++type) {
        rows_.push_back(list_->make<FundRow>(-1, text(kGroupKeys[type - 1]) + " ^"));
        for (int32_t i = 0; i < kFundCount; ++i)
            if (fundRecord(i)->type == type) rows_.push_back(list_->make<FundRow>(i, std::string()));
    }
    scroll_ = make<ScrollBar>(Rect{l + 330, t + 89, l + 352, t + 528});
    scroll_->setId(kScrollId);
    // The last scroll position puts the final row at the bottom: 28 rows with 10 visible give 0 to
    // 18. With fewer rows than fit, the range is 0 to 0.
    scroll_->setRange(0, std::max(0, int(rows_.size()) - list_->visibleRowCount()));

    panel_ = make<AccountsPanel>(Point{l + 372, t + 37});
    panel_->setId(kPanelId);
    panel_->setPayFromCommon(true);
    panel_->setAccount(purpose);

    tabs_ = make<FundTypeTabs>(Rect{l + 85, t + 46, l + 349, t + 67});
    tabs_->setId(kTabsId);
    tabs_->select(purpose - kFirstPurpose);

    OgTextStyle* f1 = res.getFont(1);
    OgTextStyle* f3 = res.getFont(3);
    infoHead_ = make<TextView>(Rect{l + 591, t + 184, l + 859, t + 208}, "fund_info_head");
    infoHead_->setTextStyle(f1);
    infoHead_->setTextColour(0);
    info_ = make<TextView>(Rect{l + 591, t + 212, l + 859, t + 329}, nullptr);
    info_->setTextStyle(f3);
    info_->setTextColour(0x4208);
    info_->setMultiLine(true);
    name_ = make<TextView>(Rect{l + 385, t + 348, l + 859, t + 375}, nullptr);
    name_->setTextStyle(res.getFont(0));
    name_->setTextColour(0xA302);
    description_ = make<TextView>(Rect{l + 385, t + 376, l + 859, t + 513}, nullptr);
    description_->setTextStyle(f3);
    description_->setTextColour(0);
    description_->setMultiLine(true);
    editLabel_ = make<TextView>(Rect{l + 385, t + 190, l + 575, t + 208}, "fund_edit_txt");
    editLabel_->setTextStyle(f1);
    editLabel_->setTextColour(0);
    edit_ = make<EditField>(Rect{l + 385, t + 212, l + 560, t + 240}, nullptr, nullptr);
    edit_->setId(kEditId);
    edit_->setDigitsOnly(true);
    // Nine digits reach at most 999,999,999, which still fits the int32_t that holds the amount.
    edit_->setMaxLength(9);
    chanceLabel_ = make<TextView>(Rect{l + 385, t + 262, l + 575, t + 280}, "fund_expt_txt");
    chanceLabel_->setTextStyle(f1);
    chanceLabel_->setTextColour(0);

    int row = rowOf(rememberedFund());
    // Row 0 is a head row, so the fallback is the row right below it.
    if (row < 0) row = 1;
    list_->select(row);
    scroll_->setPosition(list_->firstVisibleRow());
    showFund();
    redrawWholeScreen();
}

// Resumes the ambient sounds only if build() paused them, and clears the flag first so that they
// are resumed once.
void FundsDialog::close() {
    if (isClosing()) return;
    if (ambiencePaused_) {
        ambiencePaused_ = false;
        if (auto resume = worldLink().resumeAmbience) resume();
    }
    DialogFrame::close();
}

void FundsDialog::showFund() {
    const int32_t fund = selectedFund();
    const FundRecord* f = fundRecord(fund);
    // On a head row nothing changes, and the previous donor stays remembered and shown.
    if (!f) return;
    rememberedFund() = fund;
    DealSelection* s = selection();
    // computeDealCosts() receives only the deal's id, so the donor and amount must be in the
    // selection before it is called below.
    s->param1 = fund;
    s->param2 = rememberedAmount();
    name_->setCaption(f->name);
    description_->setCaption(f->text2 + "\n" + f->text3);
    std::string perYear;
    if (f->yearly) perYear.append(" ").append(text("fund_per_year"));
    info_->setCaption(std::string());
    info_->appendLine(fillFormat(text("fund_info_text1"), {(long long)f->aMin}) + perYear);
    info_->appendLine(fillFormat(text("fund_info_text2"), {(long long)f->aMax}) + perYear);
    // Whole division: a value of 45 is shown as 1.
    info_->appendLine(fillFormat(text("fund_info_text3"), {(long long)(f->tWai / 30)}));
    info_->appendLine(f->yearly ? text("fund_more_30") : fillFormat(text("fund_info_text4"), {(long long)(f->tPay / 30)}));
    // A donor that is not idle shows its own amount in a locked field and has no pending costs.
    // rememberedAmount() is left untouched, so the player's figure returns with the next idle
    // donor.
    if (f->state != kFundIdle) {
        edit_->disable();
        edit_->setCaption(std::to_string(f->amount));
        FinanceModel::get().clearPending();
    } else {
        edit_->enable();
        edit_->setCaption(std::to_string(rememberedAmount()));
        computeDealCosts(kDealIdFnd);
    }
    panel_->refresh();
    refreshChance();
    markDirty();
}

void FundsDialog::refreshChance() {
    const int32_t fund = selectedFund();
    const FundRecord* f = fundRecord(fund);
    // Uses the amount the player entered, while the donor rows use the middle of the donor's
    // range, so the two percentages can differ. The text is empty unless the donor is idle.
    chance_ = f && f->state == kFundIdle ? std::to_string(std::max(0, percent(fundSuccessChance(fund, rememberedAmount())))) + "%"
                                         : std::string();
    markDirty();
}

void FundsDialog::onChildEvent(Widget* child, int code) {
    if (!child || isClosing()) return;
    DealSelection* s = selection();
    if (child == list_) {
        // A head row stands for the first donor of its kind (the list itself keeps them unchosen).
        if (selectedFund() < 0 && code + 1 < int(rows_.size())) {
            list_->select(code + 1);
            return;
        }
        scroll_->setPosition(list_->firstVisibleRow());
        showFund();
        return;
    }
    if (child == scroll_) {
        list_->setFirstVisibleRow(code);
        return;
    }
    if (child == panel_) {
        if (code == AccountsPanel::kAcceptId) {
            startDeal(kDealIdFnd);
            edit_->disable();
            list_->markDirty();
            // showFund() has the last word on the field: it enables it again if the donor is still
            // idle after startDeal().
            showFund();
            redrawWholeScreen();
        }
        return;
    }
    if (child == tabs_) {
        const int32_t purpose = kFirstPurpose + code;
        rememberedPurpose() = purpose;
        tabs_->select(code);
        panel_->setAccount(purpose);
        // The default purpose has to change before the list is redrawn and the chance refreshed,
        // as both work out their percentages from it.
        setDefaultPurpose(purpose);
        s->param4 = purpose;
        list_->markDirty();
        refreshChance();
        panel_->refresh();
        return;
    }
    if (child == edit_) {
        if (code == kEditEntered) {
            const int32_t n = edit_->number();
            // Writing the number back tidies the text, so "007" becomes "7".
            edit_->setCaption(std::to_string(n));
            rememberedAmount() = n;
            s->param2 = n;
            s->param1 = selectedFund();
            computeDealCosts(kDealIdFnd);
            panel_->refresh();
            refreshChance();
        } else {
            // Any other event from the field drops the unfinished typing and restores the last
            // entered amount.
            edit_->setCaption(std::to_string(rememberedAmount()));
        }
        return;
    }
    DialogFrame::onChildEvent(child, code);
}

void FundsDialog::draw() {
    DialogFrame::draw();
    // The chance is painted directly, not by a child widget, and its label exists only after
    // build(), so nothing is drawn before that.
    if (chanceLabel_) {
        OgTextStyle* style = ResourceManager::get().getFont(0);
        drawShadowedText(style, 0xA302, 0xFF17, chance_, left() + 385, top() + 286, false);
    }
}
