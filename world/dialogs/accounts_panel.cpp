/*
 * Shows what the accounts hold now and what they would hold after the pending deal, and turns
 * clicks on accept and stop into payments. The figures come from the shared finance model. Drawing
 * and the accept button each ask request() for a fresh check, so neither keeps an old result. A
 * change in the model arrives through notify(), which repaints and sets the buttons again. On a
 * click the money moves first and the parent dialog is told afterwards, so the parent acts on a
 * deal that has been paid for.
 */
#include "world/dialogs/accounts_panel.h"

#include <algorithm>

#include "app/image.h"
#include "app/resource_manager.h"
#include "app/string_utils.h"
#include "app/ui_draw.h"
#include "app/ui_feedback.h"
#include "og/ograf.h"
#include "world/deal_selection.h"

namespace {
constexpr int kAccountSound = 17;
constexpr uint32_t kPanelFace = 0xEFB77F;
constexpr uint16_t kTextColour = 0x4208;
constexpr uint16_t kWarnColour = 0x9800;
constexpr uint16_t kShadowColour = 0xFF17;

FinanceModel* finance() { return &FinanceModel::get(); }
} // namespace

// The shadow goes down first so that the text covers it where they overlap. Right alignment shifts
// x once, before both passes, which keeps the shadow's offset the same for either alignment.
void drawShadowedText(OgTextStyle* style, uint16_t colour, uint16_t shadow, const std::string& s, int x, int y,
                      bool right) {
    if (!style) return;
    if (right) x -= ogTextWidth(style, s.c_str());
    const int off = style->shadowOffset;
    ui::text(style, shadow, s, x + off, y + off);
    ui::text(style, colour, s, x, y);
}

// ---- AccountButton

AccountButton::AccountButton(Widget* parent, const Rect& rect, const char* tooltipKey, int pictureId)
    : ColorButton(parent, rect, tooltipKey, nullptr) {
    picture_.reset(pictureId);
    frameHeight_ = 31;
    faceColour_ = kPanelFace;
}

void AccountButton::drawFace(int x1, int y1, int x2, int y2) {
    ui::fill(faceColour_, x1 + 2, y1 + 2, x2 - 2, y2 - 2);
    Image* p = picture_.get();
    if (!p) return;
    (void)y2;
    ui::drawFrame(p, x1 + 8, y1 + 4, frameHeight_, visualState());
}

// One hidden ancestor is enough to refuse the click, so the walk starts at the button itself and
// goes up to the root.
bool AccountButton::hitTest(const Point& p) const {
    for (const Widget* w = this; w; w = w->parent())
        if (!w->isVisible()) return false;
    return ColorButton::hitTest(p);
}

// ---- AccountsPanel

AccountsPanel::AccountsPanel(Widget* dialog, const Point& topLeft)
    : Widget(dialog, Rect{topLeft.x, topLeft.y, topLeft.x + kWidth, topLeft.y + kHeight}) {
    ResourceManager& r = ResourceManager::get();
    common_ = r.getText("txt_comn_acnt");
    deal_ = r.getText("txt_defn_acnt");
    bill_ = r.getText("txt_bill_acnt");
    sell_ = r.getText("txt_sell_acnt");
    year_ = r.getText("txt_year_acnt");
    nowCol_ = r.getText("txt_now_col");
    afterCol_ = r.getText("txt_anl_col");
    textStyle_ = r.getFont(1);
    listenTo(finance());
    const int rt = right(), t = top();
    // With the panel 500 wide, accept spans 347 to 409 and stop 422 to 484 from the left edge,
    // both to the right of the last vertical rule at 330.
    accept_ = make<AccountButton>(Rect{rt - 153, t + 80, rt - 91, t + 118}, "tt_accept_btn", 111);
    accept_->setId(kAcceptId);
    stop_ = make<AccountButton>(Rect{rt - 78, t + 80, rt - 16, t + 118}, "tt_stop_btn", 112);
    stop_->setId(kStopId);
    markDirty();
}

AccountsPanel::~AccountsPanel() {
    // Uses instance(), which can be null, rather than get(): with no model left there is nothing
    // to stop listening to.
    if (FinanceModel* f = FinanceModel::instance()) stopListening(f);
    // The buttons go once the panel no longer listens, as they always did.
    deleteChildren();
}

// The common account switches paying from common on, and a later change to another account does
// not switch it off again. setPayFromCommon() does that, but it does not refresh, so call
// refresh() after it.
void AccountsPanel::setAccount(int32_t account) {
    account_ = account;
    if (account == kAccountCommon) payFromCommon_ = true;
    refresh();
}

void AccountsPanel::setSaleTarget(int32_t account) {
    saleTarget_ = account;
    refresh();
}

void AccountsPanel::refresh() {
    markDirty();
    updateButtons();
}

PaymentRequest AccountsPanel::request() const {
    PaymentRequest r;
    r.account = account_;
    r.saleTarget = saleTarget_;
    r.payFromCommon = payFromCommon_;
    finance()->check(r);
    return r;
}

void AccountsPanel::updateButtons() {
    FinanceModel* f = finance();
    bool ok = request().shortfall == 0;
    // With both costs at 0 the deal must at least sell something: costs 0 and 0 with a sale of 0
    // keep accept off, while a sale of 500 lets it through.
    if (f->value(kPendingOnce) == 0 && f->value(kPendingYear) == 0) ok = ok && f->value(kPendingSale) != 0;
    const DealSelection& s = DealSelection::get();
    // The deal's own conditions count only while the selection is in map-target mode; otherwise
    // the money alone decides.
    if (s.mapTarget) ok = ok && canAcceptDeal(s.dealId);
    accept_->setEnabled(ok);
    stop_->setEnabled(s.mapTarget && isDealRunning(s.dealId));
}

void AccountsPanel::notify(Observable*, int) {
    markDirty();
    updateButtons();
}

void AccountsPanel::onChildEvent(Widget* child, int) {
    if (!child) return;
    if (child == accept_) {
        if (!accept_->isEnabled()) return;
        playUiSound(kAccountSound);
        // The request carries just the three inputs; the results of an earlier check are not
        // handed to pay().
        PaymentRequest r;
        r.account = account_;
        r.saleTarget = saleTarget_;
        r.payFromCommon = payFromCommon_;
        finance()->pay(r);
        notifyParent(kAcceptId);
    } else if (child == stop_) {
        if (!stop_->isEnabled()) return;
        playUiSound(kAccountSound);
        // The stop credits what the deal sells for and never charges its pending costs.
        finance()->payForStop(account_, saleTarget_, payFromCommon_);
        notifyParent(kStopId);
    }
}

void AccountsPanel::drawRow(const std::string& label, const std::string& now, const std::string* after, bool warn,
                            int y) {
    const int r = right();
    ui::text(textStyle_, kTextColour, label, left() + 22, y);
    drawShadowedText(textStyle_, warn ? kWarnColour : kTextColour, kShadowColour, now, r - 184, y, true);
    // A dash in the first column forces a dash in the second, so the caller may pass an after
    // figure even when no account applies. The warning colour marks the current figure only.
    if (after) drawShadowedText(textStyle_, kTextColour, kShadowColour, now == "-" ? "-" : *after, r - 50, y, true);
}

int AccountsPanel::rowTop(int row) const {
    const int t = top(), h = fontHeight();
    if (row < 2) return t + 30 + row * (h + 9);
    // The three rows of the deal share the band under the rule evenly: steps of a line and nine
    // pixels put the last of them under the panel's edge with the fonts of this data set.
    const int band = (bottom() - 3) - (t + 68);
    // With a font 16 high the band is 127 - 68 = 59 and the step max(16, 19) = 19. The spare (59 -
    // 38 - 16) / 2 = 2 puts the rows at 70, 89 and 108 below the top, and the last ends at 124,
    // inside the edge. A font higher than 19 steps by its own height.
    const int step = std::max(h, band / 3);
    return t + 68 + std::max(0, (band - 2 * step - h) / 2) + (row - 2) * step;
}

void AccountsPanel::draw() {
    OgSurface* s = screenSurface();
    const int l = left(), t = top(), r = right(), b = bottom();
    ui::fill(kPanelFace, l, t, r, b);
    ogDrawBracket(s, 1);
    ui::line(0x000000, l + 11, t + 23, r - 11, t + 23);
    ui::line(0x000000, l + 11, t + 67, r - 11, t + 67);
    ui::line(0x000000, l + 210, t + 3, l + 210, b - 3);
    ui::line(0x000000, l + 330, t + 3, l + 330, b - 3);
    ogDrawBracket(s, 0);

    FinanceModel* f = finance();
    const PaymentRequest req = request();
    const int h = fontHeight(), m = h + 9;
    const std::string commonAfter = formatIntGrouped(req.commonAfter);
    const std::string accountAfter = formatIntGrouped(req.accountAfter);
    drawRow(common_, formatIntGrouped(f->value(kAccountCommon)), &commonAfter, req.shortfall > 0, rowTop(0));
    // The common account already has the first row, and a value outside the known accounts has no
    // balance to read, so both show a dash.
    const bool none = account_ == kAccountCommon || account_ < kAccountCommon || account_ > kAccountFod;
    drawRow(deal_, none ? "-" : formatIntGrouped(f->value(account_)), &accountAfter, req.borrowed > 0, rowTop(1));
    drawRow(bill_, formatIntGrouped(f->value(kPendingOnce)), nullptr, false, rowTop(2));
    drawRow(year_, formatIntGrouped(f->value(kPendingYear)), nullptr, false, rowTop(3));
    drawRow(sell_, formatIntGrouped(f->value(kPendingSale)), nullptr, false, rowTop(4));
    if (textStyle_) {
        // The headings sit above the upper rule and end at the same right edges as the figures:
        // with a font 16 high, y is t + 1 and the text ends at t + 17, clear of the rule at t +
        // 23.
        const int y = t - m + 26;
        ui::text(textStyle_, kTextColour, nowCol_, r - 184 - textWidth(nowCol_), y);
        ui::text(textStyle_, kTextColour, afterCol_, r - 50 - textWidth(afterCol_), y);
    }
    // The children are drawn last, since the fill at the start would otherwise cover the buttons.
    Widget::draw();
}
