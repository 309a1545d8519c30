/*
 * Draws the panel beside the map and turns clicks on its buttons into scenes, dialogs, lists or
 * the membership page. The value buttons keep a ready-made number and unit string, rebuilt when
 * DealSelection or their model notifies them, so drawing reads no model. The same selection object
 * switches the office buttons off, and the map-back button on, while a map target is being picked.
 * Most clicks arrive in LeftPanel::onChildEvent, which tells the buttons apart by child id; the
 * map-back button handles its own.
 */
#include "screens/left_panel.h"

#include <cmath>

#include "app/application.h"
#include "app/display.h"
#include "app/image.h"
#include "app/resource_manager.h"
#include "app/shell_services.h"
#include "app/string_utils.h"
#include "app/system_utils.h"
#include "screens/screen_links.h"
#include "world/deal_selection.h"
#include "world/finance_model.h"
#include "world/leopard_counter.h"
#include "world/world_hooks.h"

namespace {

// Counts a selection object that does not exist as no target being picked.
bool pickingTarget() {
    const DealSelection* s = DealSelection::instance();
    return s && s->mapTarget;
}

constexpr int kFundsDeal = 34;

} // namespace

// ---- ValueButton

ValueButton::ValueButton(Widget* parent, const Rect& rect, const char* tooltipKey, Observable* model, int hOffset,
                         int vOffset)
    : PictureButton(parent, rect, tooltipKey, nullptr), vOffset_(vOffset), hOffset_(hOffset), model_(model) {
    // updateValue is pure virtual here and cannot be called from this constructor, so each
    // subclass calls it at the end of its own. Until then both strings are empty.
    textStyle_ = ResourceManager::get().getFont(1);
    listenTo(&DealSelection::get());
    if (model_) listenTo(model_);
}

ValueButton::~ValueButton() {
    stopListening(DealSelection::instance());
    if (model_) stopListening(model_);
}

// The sender is ignored: a change in the selection or in the model refreshes both the enabled
// state and the text.
void ValueButton::notify(Observable*, int) {
    setEnabled(!pickingTarget());
    updateValue();
}

void ValueButton::draw() {
    PictureButton::draw();
    if (!textStyle_) return;
    const int shift = pressed_ ? 2 : 0;
    // The clamp keeps the index inside the three colours; a visual state above 2 takes the last
    // one.
    const uint16_t colour = kTextColours[std::clamp(visualState(), 0, 2)];
    // Both lines are right-aligned, so a longer number grows to the left. With a right edge of 210
    // and hOffset_ 4 the text ends at x 182, or at 184 while pressed.
    ui::text(textStyle_, colour, value_, right() + hOffset_ - textWidth(value_) - 32 + shift, top() + vOffset_ + 17 + shift);
    ui::text(textStyle_, colour, unit_, right() + hOffset_ - textWidth(unit_) - 32 + shift, top() + vOffset_ + 31 + shift);
}

MoneyButton::MoneyButton(Widget* parent)
    : ValueButton(parent, Rect{67, 320, 210, 376}, "tt_deals2", &FinanceModel::get(), 4, -2) {
    setPicture(16, 57);
    unit_.assign(1, '$');
    updateValue();
}

void MoneyButton::updateValue() {
    value_ = formatIntGrouped(FinanceModel::get().value(kAccountCommon));
    markDirty();
}

LeopardButton::LeopardButton(Widget* parent)
    : ValueButton(parent, Rect{67, 260, 210, 316}, "tt_deals1", &LeopardCounter::get(), -1, 0) {
    setPicture(14, 57);
    updateValue();
}

// NaN and infinity are shown as 0, and never reach the rounding.
std::string LeopardButton::countText(float leopards) {
    return intToString(std::isfinite(leopards) ? roundShown(leopards) : 0);
}

void LeopardButton::updateValue() {
    value_ = countText(LeopardCounter::get().value());
    unit_ = ResourceManager::get().getText("txt_n_leo");
    markDirty();
}

MembersButton::MembersButton(Widget* parent)
    : ValueButton(parent, Rect{67, 200, 210, 256}, "tt_deals3", &FinanceModel::get(), 4, 3) {
    setPicture(12, 57);
    updateValue();
}

void MembersButton::updateValue() {
    value_ = formatIntGrouped(FinanceModel::get().value(kCellPrivateMembers));
    unit_ = ResourceManager::get().getText("txt_n_mem");
    markDirty();
}

// ---- OfficeSceneButton, MapBackButton

OfficeSceneButton::OfficeSceneButton(Widget* parent, const Rect& rect, const char* tooltipKey)
    : PictureButton(parent, rect, tooltipKey, nullptr) {
    listenTo(&DealSelection::get());
}

OfficeSceneButton::~OfficeSceneButton() { stopListening(DealSelection::instance()); }

void OfficeSceneButton::notify(Observable*, int) { setEnabled(!pickingTarget()); }

MapBackButton::MapBackButton(Widget* parent) : PictureButton(parent, Rect{320, 726, 361, kScreenBottom}, "tt_map_back", nullptr) {
    setPicture(18, 42);
    disable();
    listenTo(&DealSelection::get());
}

MapBackButton::~MapBackButton() { stopListening(DealSelection::instance()); }

// There are three outcomes, not two: without a target the button goes off, with a target and a
// deal id up to 31 it goes on, and with a target and a higher id it stays as it was.
void MapBackButton::notify(Observable*, int) {
    const DealSelection* s = DealSelection::instance();
    if (!s || !s->mapTarget) disable();
    else if (s->dealId <= 31) enable();
}

void MapBackButton::onClick() {
    if (const DealSelection* s = DealSelection::instance()) openDealDialog(s->dealId);
}

// ---- LeftPanel

LeftPanel::LeftPanel(Widget* parent) : Control(parent, kLeftPanelRect, nullptr, nullptr, false) {
    background_.reset(3, Point{0, 0});
    // No id is passed to make, yet onChildEvent compares child->id() with ButtonId. Keep these
    // calls in the order of the enum, or clicks will start the wrong action.
    buttons_[kBeMemberButton] = make<PictureButton>(Rect{9, 200, 65, 256}, "tt_be_member", nullptr);
    buttons_[kBeMemberButton]->setPicture(11, 57);
    buttons_[kFieldOfficeButton] = make<OfficeSceneButton>(Rect{9, 260, 65, 316}, "tt_office1");
    buttons_[kFieldOfficeButton]->setPicture(13, 57);
    buttons_[kHeadOfficeButton] = make<OfficeSceneButton>(Rect{9, 320, 65, 376}, "tt_office2");
    buttons_[kHeadOfficeButton]->setPicture(15, 57);
    buttons_[kMembersButton] = make<MembersButton>();
    buttons_[kLeopardsButton] = make<LeopardButton>();
    buttons_[kMoneyButton] = make<MoneyButton>();
    buttons_[kMapBackButton] = make<MapBackButton>();
}

LeftPanel::~LeftPanel() { deleteChildren(); }

void LeftPanel::draw() {
    background_.draw(screenSurface(), 0, 0, kScreenRight, kScreenBottom);
    Widget::draw();
}

// Without an application the result is an empty string. No separator is added between folder and
// page, so it has to come from one of the two.
std::string LeftPanel::memberPagePath() {
    Application* app = Application::current();
    if (!app) return std::string();
    std::string page;
    app->ini().readString(page, "urls", "be_member");
    return app->programFolder() + page;
}

void LeftPanel::onChildEvent(Widget* child, int) {
    if (!child) return;
    switch (child->id()) {
    case kBeMemberButton: shellOpen(memberPagePath()); break;
    case kFieldOfficeButton: startSceneGame(1); break;
    case kHeadOfficeButton: startSceneGame(2); break;
    case kMembersButton: openMemberType(child); break;
    case kLeopardsButton: openDealList(child); break;
    case kMoneyButton: openDealDialog(kFundsDeal); break;
    default: break;
    }
}
