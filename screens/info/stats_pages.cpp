/*
 * Fills the summary, deals and fund pages from the world model. Each row works out its texts once,
 * in its constructor, and draw only paints them, so the figures stand as they were when the page
 * was built. The summary makes one row for each budget account from accountForecast. The other two
 * pages share StatsListPage::build, which calls their addColumns and fill, then restores the
 * remembered row and keeps the list and its scroll bar in step.
 */
#include "screens/info/stats_pages.h"

#include "screens/info/info_dialogs.h"

#include <algorithm>
#include <cmath>

#include "app/resource_manager.h"
#include "app/string_utils.h"
#include "app/ui_draw.h"
#include "world/deal_operations.h"
#include "world/deal_types.h"
#include "world/finance_model.h"
#include "world/funds.h"
#include "world/game_clock.h"
#include "world/leopard_counter.h"
#include "world/map_grid.h"
#include "world/map_object.h"
#include "world/map_object_list.h"
#include "world/membership.h"
#include "world/office.h"
#include "world/village.h"

namespace {

constexpr uint32_t kBand = 0xAA8055;

const std::string& text(const std::string& key) { return ResourceManager::get().getText(key); }

// An unknown account, or one without a description, gives an empty text.
std::string accountText(int32_t account) {
    const AccountInfo* a = accountById(account);
    return a && a->descriptionKey ? text(a->descriptionKey) : std::string();
}

// The view starts at one pixel and gets its real size last, because its text can be measured only
// once the font is set.
TextView* textAt(Widget* parent, int x, int y, const std::string& s) {
    auto* view = parent->make<TextView>(Rect{x, y, x + 1, y + 1}, nullptr);
    view->setTextStyle(ResourceManager::get().getFont(1));
    view->setTextColour(0x0000);
    view->setCaption(s);
    view->setRect(Rect{x, y, x + std::max(1, view->textWidth(s) + 2), y + std::max(1, view->fontHeight())});
    return view;
}

// Needs a title, so it runs after StatsPage::build. Without a clock the title is empty.
void dateTitle(TextView* title) {
    const GameClock* clock = GameClock::instance();
    title->setCaption(clock ? clock->dateText() : std::string());
    title->setAlignment(TextView::kLeft);
    title->setMargins(12, 0, 0, 0);
}

// Sums are kept in 64 bits and cut to the 32-bit range only at the end: 3,000,000,000 becomes
// 2,147,483,647 and does not wrap to a negative amount.
int32_t clampToMoney(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// What the village's programmes cost a year: the park grant, and the education programmes by
// the village's homes where they are priced per unit.
int32_t grantCost() {
    const DealType* t = dealTypeById(kDealIdPrkGrt);
    return t ? t->yearCost : 0;
}
int32_t educationCost(const Village& v) {
    int64_t cost = 0;
    // Bit i of the village's programmes goes with deal id kDealIdEduLec + i, so the two must keep
    // the same order. With 12 homes, a programme at 50 per unit and another at a flat 300 cost 600
    // + 300 = 900.
    for (int i = 0; i < 5; ++i) {
        if (!v.has(kVilEducationBits[i])) continue;
        if (const DealType* t = dealTypeById(kDealIdEduLec + i))
            cost += t->perUnit ? int64_t(t->yearCost) * v.homes : int64_t(t->yearCost);
    }
    return clampToMoney(cost);
}

} // namespace

// The common account takes in the memberships and is charged with the objects paid from it and the
// office salaries; any other account has its funds' payments and its own objects. An object's
// fromCommon flag decides first, so nothing is counted under two accounts.
AccountForecast accountForecast(int32_t account) {
    AccountForecast f;
    int64_t income = 0, costs = 0;
    const MapObjectList* objects = MapObjectList::instance();
    if (account == kAccountCommon) {
        // The cast makes the addition run in 64 bits.
        income = int64_t(membershipMonthlyIncome(kDealIdMemPrv)) + membershipMonthlyIncome(kDealIdMemCrp);
        // The ecotourism profit counts only when findObject finds a matching village.
        if (MapObjectList::instance() && findObject(kObjVillage, 0x10800, 0)) income += ecoMinProfit();
        if (objects)
            for (const auto& o : objects->objects())
                if (o->fromCommon) costs += o->yearlyCost;
        if (const Office* office = Office::instance()) costs += office->yearlySalaries();
    } else {
        income = fundPaidTotal(account);
        if (objects)
            for (const auto& o : objects->objects())
                if (!o->fromCommon && o->accountId() == account) costs += o->yearlyCost;
    }
    f.income = clampToMoney(income);
    f.costs = clampToMoney(costs);
    return f;
}

// ---- rows

ColumnRow::ColumnRow(Widget* list, const std::string& caption, std::vector<std::string> columns)
    : Label(list, caption.c_str()), columns_(std::move(columns)), colours_(columns_.size(), 0x0000) {
    textStyle_ = ResourceManager::get().getFont(1);
}

// The caption is drawn apart from columns_, so a row under five headings holds four column texts.
// A parent that is not a list gives offset 0 for every column.
void ColumnRow::draw() {
    const ListBase* list = dynamic_cast<const ListBase*>(parent());
    const int y = (top() + bottom() - fontHeight()) / 2 + 1;
    ui::text(textStyle_, colour_, caption_, left() + 10, y);
    for (size_t k = 0; k < columns_.size(); ++k) {
        const int offset = list ? list->columnOffset(int(k)) : 0;
        // Relies on colours_ being as long as columns_; a constructor that replaces one must
        // replace the other.
        ui::text(textStyle_, colours_[k], columns_[k], left() + offset + 10, y);
    }
    Widget::draw();
}

// The base gets no columns, because the figures are worked out only in the body, which then sets
// the texts and their colours together. The columns are the present value, income, costs and the
// value expected after both.
AccountRow::AccountRow(Widget* list, int32_t account) : ColumnRow(list, accountText(account), {}), account_(account) {
    const AccountForecast f = accountForecast(account);
    income_ = f.income;
    costs_ = f.costs;
    const FinanceModel* finance = FinanceModel::instance();
    const int64_t now = finance ? finance->value(account) : 0;
    const int64_t balance = int64_t(income_) - costs_;
    columns_ = {formatIntGrouped(now), formatIntGrouped(income_), formatIntGrouped(costs_), formatIntGrouped(now + balance)};
    // The colour depends on the balance and not on the sum shown. With 5,000 in hand, 1,200 income
    // and 2,000 costs, the balance is -800, so the 4,200 is shown in 0xF800 although it is
    // positive.
    colours_ = {0x0000, 0x0000, 0x0000, uint16_t(balance < 0 ? 0xF800 : 0x0000)};
}

namespace {
std::string dealCaption(const MapObject* object, int32_t dealId) {
    const DealType* t = dealTypeById(dealId);
    std::string s = t && t->code ? text(std::string("desc_") + t->code) : std::string();
    // For these types the object's name is added, so that two rows of the same deal can be told
    // apart.
    if (object && (object->type == kObjPoaTeam || object->type == kObjVillage || object->type == kObjReserve ||
                   object->type == kObjRaidTeam))
        s += " (" + object->name + ")";
    return s;
}
// A cost of 0 shows "-" for the account. Otherwise the object decides who pays, and the deal
// type's account is used only where there is no object.
std::vector<std::string> dealColumns(const MapObject* object, int32_t dealId, int32_t cost) {
    if (cost == 0) return {"-", "0"};
    int32_t account = 0;
    if (object) account = object->fromCommon ? kAccountCommon : object->accountId();
    else if (const DealType* t = dealTypeById(dealId)) account = t->account;
    return {accountText(account), formatIntGrouped(cost)};
}
} // namespace

TwoColumnRow::TwoColumnRow(Widget* list, const MapObject* object, int32_t dealId, int32_t cost)
    : ColumnRow(list, dealCaption(object, dealId), dealColumns(object, dealId, cost)) {}

namespace {
std::string fundName(int32_t fund) {
    const FundRecord* r = fundRecord(fund);
    return r ? r->name : std::string();
}
std::vector<std::string> fundColumns(int32_t fund) {
    const FundRecord* r = fundRecord(fund);
    // Without a record the row has no columns, and draw then paints only the caption.
    if (!r) return {};
    std::string state, chance;
    switch (r->state) {
    case kFundApplied:
        state = text("txt_fund_wait");
        // The chance is held within 0 and 1 before it becomes a percentage, so 0.25 reads "25%"
        // and a result above 1 reads "100%".
        chance = std::to_string(roundShown(std::clamp(double(fundSuccessChance(fund, r->amount)), 0.0, 1.0) * 100.0)) + "%";
        break;
    case kFundPaying:
        state = text("txt_fund_pay");
        chance = "100%";
        break;
    // A paused fund has no chance to show, so its last column stays blank.
    case kFundPaused: state = text("txt_fund_brk"); break;
    default: break;
    }
    return {formatIntGrouped(r->amount), accountText(r->purpose), state, chance};
}
} // namespace

FundStateRow::FundStateRow(Widget* list, int32_t fund) : ColumnRow(list, fundName(fund), fundColumns(fund)) {}

// ---- SummaryPage

void SummaryPage::build() {
    // Comes first because it makes title_, which dateTitle fills.
    StatsPage::build();
    dateTitle(title_);
    // Adds a label and its value 250 to the right. The two headings below go into labels_ alone
    // and before the rows, so values_[i] belongs to labels_[i + 2].
    auto row = [this](int x, int y, const char* key, double value) {
        labels_.push_back(textAt(this, x, y, speciesLabel(text(key))));
        values_.push_back(textAt(this, x + 250, y, std::to_string(roundShown(value))));
    };
    labels_.push_back(textAt(this, L + 423, T + 103, text("txt_ter_qty")));
    labels_.push_back(textAt(this, L + 30, T + 103, text("txt_stat_mem")));
    const FinanceModel* finance = FinanceModel::instance();
    // The member counts are cells of the finance model, read through the same value() as the
    // accounts. A model that is absent shows as 0.
    row(L + 45, T + 133, "txt_stat_prv", finance ? finance->value(kCellPrivateMembers) : 0);
    row(L + 45, T + 153, "txt_stat_crp", finance ? finance->value(kCellCorporateMembers) : 0);
    const LeopardCounter* counter = LeopardCounter::instance();
    const MapGrid* grid = MapGrid::instance();
    row(L + 438, T + 133, "desc_anm_leo", counter ? counter->value() : 0.0);
    row(L + 438, T + 153, "desc_anm_mus", grid ? grid->total(kMusk) : 0.0);
    row(L + 438, T + 173, "desc_anm_roe", grid ? grid->total(kRoe) : 0.0);
    row(L + 438, T + 193, "desc_anm_der", grid ? grid->total(kDeer) : 0.0);

    heading_ = make<TextView>(Rect{L + 25, T + 220, R - 25, T + 245}, "txt_stat_accounts");
    heading_->setTextStyle(ResourceManager::get().getFont(1));
    heading_->setTextColour(0x0000);
    heading_->setMargins(12, 0, 0, 0);
    heading_->setVerticalCentre(true);
    heading_->setBackground(kBand);
    heading_->setFill(true);

    list_ = make<ButtonList>(Rect{L + 23, T + 280, L + 809, T + 427}, nullptr);
    list_->setStripes(true);
    list_->setRowSize(24);
    // Four widths serve five headings: the last column starts at 256 + 3 * 128 = 640 and needs no
    // width of its own.
    for (int w : {256, 128, 128, 128}) list_->addColumn(w);
    header_ = make<ColumnHeader>();
    header_->setList(list_);
    for (const char* key : {"txt_stat3_t1", "txt_stat3_t2", "txt_stat3_t3", "txt_stat3_t4", "txt_stat3_t5"})
        header_->addCaption(text(key));
    // These are the same ids as on the account chart, where series i is account i + 1.
    for (int32_t account = 1; account <= 6; ++account) list_->make<AccountRow>(account);
}

void SummaryPage::draw() {
    StatsPage::draw();
    ui::fill(kBand, L + 405, T + 90, L + 407, T + 220);
    ui::fill(kBand, L + 26, T + 280, L + 807, T + 281);
    ui::fill(kBand, L + 26, T + 426, L + 807, T + 427);
}

// ---- StatsListPage

void StatsListPage::build() {
    // The order matters: the title has to exist before it is dated, the list before addColumns and
    // fill, and the rows before the remembered row can be checked against their number.
    StatsPage::build();
    dateTitle(title_);
    subtitle_ = textAt(this, L + 27, T + 106, text(titleKey()));
    list_ = make<ListBox>(Rect{L + 25, T + 165, L + 787, T + 405}, nullptr);
    list_->setRowSize(24);
    list_->setStripes(true);
    scroll_ = make<ScrollBar>(Rect{L + 786, T + 166, L + 808, T + 406});
    header_ = make<ColumnHeader>();
    header_->setList(list_);
    addColumns();
    fill();
    int row = rememberedRow();
    // The list may be shorter than when the row was saved: row 7 of a list that now has 5 rows
    // falls back to 0. An empty list also gives 0.
    if (row >= list_->childCount() || row < 0) row = 0;
    setRememberedRow(row);
    syncScrollBar();
    list_->select(row);
}

// The range is the number of rows that do not fit: 14 rows with 10 visible give 0 to 4. With fewer
// rows than fit, the range is held at 0.
void StatsListPage::syncScrollBar() {
    scroll_->setRange(0, std::max(0, list_->childCount() - list_->visibleRowCount()));
    scroll_->setPosition(list_->firstVisibleRow());
}

// A list event carries the chosen row, which is remembered, and moves the scroll bar along. A
// scroll event only shifts the view and leaves the chosen row as it is.
void StatsListPage::onChildEvent(Widget* child, int code) {
    if (list_ && child == list_) {
        setRememberedRow(code);
        syncScrollBar();
    } else if (scroll_ && child == scroll_) {
        list_->setFirstVisibleRow(code);
    }
}

void StatsListPage::draw() {
    StatsPage::draw();
    ui::fill(kBand, L + 26, T + 163, L + 805, T + 164);
    ui::fill(kBand, L + 26, T + 406, L + 805, T + 407);
}

void DealsPage::addColumns() {
    list()->addColumn(400);
    list()->addColumn(240);
    for (const char* key : {"txt_stat4_t1", "txt_stat4_t2", "txt_stat4_t3"}) header()->addCaption(text(key));
}

// Lists what is running now: objects only while they are working, and villages with one row for
// each programme they have, so a village may give several rows or none.
void DealsPage::fill() {
    const MapObjectList* objects = MapObjectList::instance();
    if (!objects) return;
    ListBox* l = list();
    bool rulesShown = false;
    for (const auto& p : objects->objects()) {
        const MapObject* o = p.get();
        switch (o->type) {
        case kObjPoaTeam: case kObjFireBase: case kObjFirPrp: case kObjFirBrk: case kObjRaidTeam:
        case kObjFodSoy: case kObjFodSol: case kObjFodMus: case kObjFodRoe:
            if (o->working()) l->make<TwoColumnRow>(o, o->dealId(), o->yearlyCost);
            break;
        case kObjReserve: case kObjGenetic:
            // The cost is passed as 0, which dealColumns shows as "-" and "0".
            if (o->working()) l->make<TwoColumnRow>(o, o->dealId(), 0);
            break;
        case kObjVillage: {
            // The cast rests on the type tag tested by the switch.
            const Village* v = static_cast<const Village*>(o);
            // The park rules get one row for the whole list, without a village's name: three
            // villages under the rules still give a single row.
            if (v->has(kVilParkRules) && !rulesShown) {
                rulesShown = true;
                l->make<TwoColumnRow>(nullptr, 13, 0);
            }
            if (v->has(kVilParkGrant)) l->make<TwoColumnRow>(o, 14, grantCost());
            if (v->has(kVilEvicted)) l->make<TwoColumnRow>(o, 15, 0);
            // All the education programmes of a village share this row, with their costs added up.
            if (v->has(kVilEducation)) l->make<TwoColumnRow>(o, 2, educationCost(*v));
            if (v->has(kVilEmployment)) l->make<TwoColumnRow>(o, 8, 0);
            if (v->has(kVilEcotourism)) l->make<TwoColumnRow>(o, 31, 0);
            break;
        }
        default: break;
        }
    }
}

void FundStatusPage::addColumns() {
    for (int w : {200, 90, 240, 140}) list()->addColumn(w);
    for (const char* key : {"txt_stat5_t1", "txt_stat5_t2", "txt_stat5_t3", "txt_stat5_t4", "txt_stat5_t5"})
        header()->addCaption(text(key));
}

void FundStatusPage::fill() {
    // Idle funds are skipped, so a row's number is not the fund's id: if only funds 0 and 3 are
    // active, they are rows 0 and 1. The remembered row is therefore a place in the list and may
    // hold another fund next time.
    for (int32_t fund = 0; fund < kFundCount; ++fund)
        if (const FundRecord* r = fundRecord(fund); r && r->state != kFundIdle) list()->make<FundStateRow>(fund);
}
