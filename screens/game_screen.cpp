/*
 * Puts together the main game view and handles its controls and shortcut keys. Clicks and keys
 * write to GameClock or LayerState, and the speed ruler and toolbar listen to those objects and
 * follow them, so a key press and a drag end in the same picture. DealSelection decides whether
 * the deals button is enabled and what Escape opens. Each listener unsubscribes in its destructor,
 * and the toolbar and the screen delete their children there too.
 */
#include "screens/game_screen.h"

#include <algorithm>

#include "app/display.h"
#include "app/image.h"
#include "app/resource_manager.h"
#include "app/text_utils.h"
#include "app/ui_feedback.h"
#include "og/ograf.h"
#include "screens/left_panel.h"
#include "screens/map_panels.h"
#include "screens/map_renderer.h"
#include "screens/map_view.h"
#include "screens/message_line.h"
#include "screens/screen_links.h"
#include "sys/winconst.h"
#include "world/deal_selection.h"
#include "world/game_clock.h"
#include "world/layer_state.h"

// ---- SpeedRuler

SpeedRuler::SpeedRuler(Widget* parent) : Control(parent, Rect{293, 684, 312, 750}, "tt_tsruler", nullptr, false) {
    GameClock& clock = GameClock::get();
    // The index must stay within 0..4, because it picks a row of kKnobTops just below.
    speed_ = std::clamp(clock.speed(), 0, 4);
    track_.reset(9);
    if (track_) track_->setPosition(293, 684);
    knob_.reset(10);
    knobTop_ = kKnobTops[speed_];
    listenTo(&clock);
}

SpeedRuler::~SpeedRuler() {
    releaseCapture();
    stopListening(GameClock::instance());
}

// Rows are split into bands of ten: 704 to 713 give 3, since (743 - 704) / 10 = 3 and (743 - 713)
// / 10 = 3. The clamp keeps a drag beyond the track within 4 at the top (45 / 10) and 0 at the
// bottom (5 / 10).
int SpeedRuler::speedAt(int y) { return (743 - std::clamp(y, 698, 738)) / 10; }

bool SpeedRuler::setFromPointer(int y) {
    const int index = speedAt(y);
    if (index == speed_) return false;
    // Stored before the clock is told, so that notify() finds the same speed and has nothing left
    // to do.
    speed_ = index;
    markDirty();
    GameClock::get().setSpeed(index);
    return true;
}

void SpeedRuler::notify(Observable*, int code) {
    // The code is a set of bits; the other clock events do not concern the ruler.
    if (!(code & kClockSpeedChanged)) return;
    const int speed = std::clamp(GameClock::get().speed(), 0, 4);
    if (speed != speed_) {
        speed_ = speed;
        markDirty();
    }
}

void SpeedRuler::draw() {
    OgSurface* s = screenSurface();
    ogPushClip(s, 293, 684, 312, 750);
    if (track_) track_->draw(s);
    knobTop_ = kKnobTops[std::clamp(speed_, 0, 4)];
    if (knob_) {
        // The picture holds two knob faces, one above the other, and the clip lets one through. At
        // speed 2 the clip covers rows 709 to 726 and the picture starts at 691, so its second
        // face shows; at speed 0 it starts at the clip's own top and the first face shows.
        ogPushClipRows(s, knobTop_, knobTop_ + knobHeight_ - 1);
        knob_->setPosition(293, speed_ == 0 ? knobTop_ : knobTop_ - knobHeight_);
        knob_->draw(s);
        ogPopClipRows(s);
    }
    ogPopClip(s);
    Widget::draw();
}

bool SpeedRuler::onLeftDown(const InputEvent& e) {
    if (!visible_ || !hitTest(Point{e.x, e.y})) return false;
    // With the capture held, onMouseMove() goes on following the pointer during a drag.
    takeCapture();
    if (setFromPointer(e.y)) playUiSound(kClickSound);
    return true;
}

bool SpeedRuler::onMouseMove(const InputEvent& e) {
    if (!holdsCapture()) return Control::onMouseMove(e);
    if (setFromPointer(e.y)) playUiSound(kClickSound);
    return true;
}

bool SpeedRuler::onLeftUp(const InputEvent& e) {
    if (!holdsCapture()) return false;
    releaseCapture();
    // The release row still counts, but unlike the press and the drag it makes no click sound.
    setFromPointer(e.y);
    return true;
}

// ---- StatsButton

StatsButton::StatsButton(Widget* parent) : PictureButton(parent, Rect{211, 518, 259, 566}, "tt_stats", nullptr) {
    setPicture(17, 49);
}

void StatsButton::onClick() { openStats(); }

void StatsButton::draw() {
    OgSurface* s = screenSurface();
    ogPushClip(s, 211, 518, 259, 566);
    PictureButton::draw();
    ogPopClip(s);
}

// ---- GameToolbar

namespace {

struct ToolbarButton {
    bool toggle;
    const char* tooltip;
    int picture;
    int top;
    uint32_t flags; // the layer flags of a toggle
};
// The order must match ButtonId, because a child's id is used as the index here. The seven toggles
// come first; refresh() and onChildEvent() cast those rows to ToggleButton without a check.
constexpr ToolbarButton kToolbar[GameToolbar::kButtons] = {
    {true, "desc_anm_leo", 19, 4, kLayerLeopards},    {true, "desc_anm_mus", 20, 47, kLayerMusk},
    {true, "desc_anm_roe", 21, 90, kLayerRoe},        {true, "desc_anm_der", 22, 133, kLayerDeer},
    {true, "tt_flt_poach", 23, 176, kLayerPoaching},  {true, "tt_flt_fire", 25, 219, kLayerFire},
    {true, "tt_flt_geo", 24, 262, kLayerLabels},      {false, "tt_flt_deals", 26, 322, 0},
    {false, "tt_book", 27, 382, 0},                   {false, "tt_options", 28, 425, 0},
    {false, "tt_sys", 29, 468, 0},
};

} // namespace

GameToolbar::GameToolbar(Widget* parent) : Control(parent, kToolbarRect, nullptr, nullptr, false) {
    background_.reset(4, Point{kToolbarRect.left, 0});
    for (int i = 0; i < kButtons; ++i) {
        const ToolbarButton& b = kToolbar[i];
        // The rectangles are 46 rows high but mostly 43 apart, so neighbours overlap by three
        // rows: 4 to 50, then 47 to 93.
        const Rect r{977, b.top, 1019, b.top + 46};
        if (b.toggle) buttons_[size_t(i)] = make<ToggleButton>(r, b.tooltip, nullptr);
        else buttons_[size_t(i)] = make<PictureButton>(r, b.tooltip, nullptr);
        buttons_[size_t(i)]->setPicture(b.picture, 42);
    }
    listenTo(&LayerState::get());
    listenTo(&DealSelection::get());
    // Has to follow the loop, since it uses the buttons without testing the pointers.
    refresh();
}

GameToolbar::~GameToolbar() {
    // Unsubscribing comes before the children go, as a notice would run refresh() on the buttons.
    stopListening(LayerState::instance());
    stopListening(DealSelection::instance());
    deleteChildren();
}

void GameToolbar::notify(Observable*, int) { refresh(); }

void GameToolbar::refresh() {
    const LayerState* layers = LayerState::instance();
    // Without a layer state the flags count as 0, so the toggles show unchecked.
    const uint32_t f = layers ? layers->flags() : 0;
    for (int i = kLeopardsButton; i <= kLabelsButton; ++i)
        static_cast<ToggleButton*>(buttons_[size_t(i)])->setChecked((f & kToolbar[i].flags) != 0);
    const DealSelection* selection = DealSelection::instance();
    // Viewing deals is blocked while a deal waits for a target on the map.
    buttons_[kViewDealsButton]->setEnabled(!(selection && selection->mapTarget));
}

void GameToolbar::onChildEvent(Widget* child, int) {
    if (!child) return;
    const int id = child->id();
    if (id >= kLeopardsButton && id <= kLabelsButton) {
        // The toggle's checked state is the new value to store; refresh() then reads the flags
        // back, so the buttons show what LayerState really holds.
        LayerState::get().setFlags(kToolbar[id].flags, static_cast<ToggleButton*>(child)->isChecked());
        refresh();
        return;
    }
    switch (id) {
    case kViewDealsButton: openViewDeals(child); break;
    case kBookButton: openBook(std::string()); break;
    case kOptionsButton: openOptions(); break;
    case kMainMenuButton: openMainMenu(); break;
    default: break;
    }
}

void GameToolbar::draw() {
    OgSurface* s = screenSurface();
    ogPushClip(s, kToolbarRect.left, 0, kScreenRight, kScreenBottom);
    background_.draw(s, kToolbarRect.left, 0, kScreenRight, kScreenBottom);
    Widget::draw();
    ogPopClip(s);
}

// ---- StatusBar

StatusBar::StatusBar(Widget* parent) : Widget(parent, kMessageLineRect) {
    textStyle_ = ResourceManager::get().getFont(1);
    listenTo(&MessageLine::get());
}

StatusBar::~StatusBar() { stopListening(MessageLine::instance()); }

void StatusBar::notify(Observable*, int) { markDirty(); }

void StatusBar::draw() {
    OgSurface* s = screenSurface();
    const Rect& r = kMessageLineRect;
    ui::fill(0x000000, r.left, r.top, r.right, r.bottom);
    ogDrawBracket(s, 1);
    if (textStyle_) {
        // The colour is a field of the style that the resource manager hands out, so it is written
        // before each drawing and does not depend on what the style held before.
        textStyle_->colour = 0xC618;
        // A long message stays inside the bar instead of running over the toolbar beside it.
        ogPushClip(s, r.left, r.top, r.right - 1, r.bottom);
        drawTextLines(s, textStyle_, r.left + 2, 0, r.top + 8, textStyle_->height + 6, MessageLine::get().lines());
        ogPopClip(s);
    }
    ogDrawBracket(s, 0);
    Widget::draw();
}

// ---- GameScreen

GameScreen::GameScreen() : Control(nullptr, kScreenRect, nullptr, nullptr, false) {
    // The renderer's resources are loaded before the map view is made, and only if an earlier
    // screen has not done so.
    if (!MapRenderer::resourcesLoaded()) MapRenderer::loadResources();
    mapView_ = make<MapView>();
    miniMap_ = make<MiniMap>();
    leftPanel_ = make<LeftPanel>();
    toolbar_ = make<GameToolbar>();
    statusBar_ = make<StatusBar>();
}

GameScreen::~GameScreen() { deleteChildren(); }

void GameScreen::draw() {
    // The children are painted first, so the black strip lies over whatever they drew in those
    // rows.
    Widget::draw();
    // The strip above the map, as wide as the message line below it.
    ogFillRect(screenSurface(), 0x000000, kMessageLineRect.left, 0, kMessageLineRect.right, 2);
}

// Returns true for a key it handles, even when the speed is already at its limit and nothing
// changes. Other keys return false.
bool GameScreen::onKeyDown(const InputEvent& e) {
    GameClock& clock = GameClock::get();
    const int speed = std::clamp(clock.speed(), 0, 4);
    switch (uint32_t(e.wParam)) {
    case sys::VK_PAUSE: openPauseDialog(); return true;
    case sys::VK_ESCAPE:
        // While a deal waits for its map target, Escape goes back to that deal's dialog instead of
        // the main menu.
        if (const DealSelection* s = DealSelection::instance(); s && s->mapTarget) openDealDialog(s->dealId);
        else openMainMenu();
        return true;
    // Switches between stopped and fastest: speed 2 becomes 0, and the next press gives 4, as the
    // earlier speed is not remembered.
    case sys::VK_MULTIPLY: clock.setSpeed(speed != 0 ? 0 : 4); return true;
    case sys::VK_ADD:
        if (speed <= 3) clock.setSpeed(speed + 1);
        return true;
    case sys::VK_SUBTRACT:
        if (speed >= 1) clock.setSpeed(speed - 1);
        return true;
    case sys::VK_F1: openBook(std::string()); return true;
    case sys::VK_F1 + 4: openSaveDialog(); return true; // F5
    case sys::VK_F1 + 5: openLoadDialog(); return true; // F6
    default: return false;
    }
}
