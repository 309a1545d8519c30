/*
 * Runs a modal box of equally high rows from construction to deletion. The constructor takes the
 * input capture, joins the frame stack and pauses the clock, and the destructor undoes each of
 * these. Rows arrive as children and are placed by onChildAdded and layoutRows; mouse and keys
 * move highlighted_, and choose passes the chosen row to the parent and then to onChoice. Closing
 * only marks and hides the popup before its deletion is requested, so the input handlers test
 * closing_ before they act.
 */
#include "app/popup_menu.h"

#include <algorithm>

#include "app/application.h"
#include "app/display.h"
#include "app/frame_palette.h"
#include "app/resource_manager.h"
#include "app/ui_feedback.h"
#include "app/widget_lifetime.h"
#include "app/world_link.h"
#include "sys/winconst.h"

namespace {
// The clock is reached through an optional hook; when none is set, popups work without pausing
// anything.
void pauseGameClock(bool pause) {
    if (auto f = worldLink().pauseClock) f(pause);
}
} // namespace

PopupMenu::PopupMenu(Widget* parent, const Rect& rect) : Control(parent, rect, nullptr, nullptr, false) {
    titleLeft_.reset(52);
    titleRight_.reset(53);
    pauseGameClock(true);
    if (Application* app = Application::current())
        if (app->frameStack()) app->frameStack()->push(this);
    takeCapture();
    textStyle_ = ResourceManager::get().getFont(1);
    addOpenWindow(this);
}

// Children go first, while the members that onChildRemoved uses still exist.
PopupMenu::~PopupMenu() {
    removeOpenWindow(this);
    deleteChildren();
    highlighted_ = -1;
    markDirty();
    releaseCapture();
    if (Application* app = Application::current())
        if (app->frameStack()) app->frameStack()->pop(this);
    pauseGameClock(false);
}

// Deletion is requested once, however often this is called. Callers such as closeAndRedraw still
// run inside the popup afterwards, so it must not be deleted on the spot.
void PopupMenu::close() {
    if (closing_) return;
    closing_ = true;
    hide();
    deleteWhenSafe(this);
}

void PopupMenu::closeAndRedraw() {
    close();
    redrawWholeScreen();
}

// Only ever widens: a shorter caption later leaves the box as wide as it was.
void PopupMenu::ensureWidth(int w) {
    if (width() >= w) return;
    resize(w, height());
    layoutRows();
}

// The minimum of 1 keeps the division in rowUnder from dividing by zero.
void PopupMenu::setRowHeight(int pixels) {
    rowHeight_ = std::max(1, pixels);
    rect_.bottom = rect_.top + childCount() * rowHeight_;
    layoutRows();
}

// Rows are placed from the box's own left and top, so this has to run again after each move or
// change of width.
void PopupMenu::layoutRows() {
    for (int i = 0; i < childCount(); ++i) {
        Widget* row = childAt(i);
        row->moveTo(left(), top() + rowHeight_ * i);
        row->resize(width(), rowHeight_);
    }
    markDirty();
}

// The new row is the last one. With rows 30 high, the third goes to top + 60 and the box becomes
// 90 high.
void PopupMenu::onChildAdded(Widget* row) {
    const int count = childCount();
    last_ = count - 1;
    rect_.bottom = rect_.top + count * rowHeight_;
    row->moveTo(left(), top() + rowHeight_ * (count - 1));
    row->resize(width(), rowHeight_);
    markDirty();
}

void PopupMenu::onChildRemoved() {
    last_ = std::max(0, childCount() - 1);
    if (highlighted_ > last_) highlighted_ = -1;
    markDirty();
}

void PopupMenu::onCaptionChanged() { ensureWidth(textWidth(caption_) + 20); }

void PopupMenu::onMove(int, int) { layoutRows(); }

// The extra 1 is the outer frame. A control from 800 to 900 and a popup 200 wide give x = 904; 904
// + 200 + 1 passes the screen's right edge, so x becomes 800 - 4 - 200 = 596.
void PopupMenu::showBeside(const Widget* control) {
    if (!control) return;
    int x = control->right() + 4;
    if (x + width() + 1 > kScreenRight) x = control->left() - 4 - width();
    moveTo(x, control->top());
    keepOnScreen();
}

void PopupMenu::showAt(int x, int y) {
    moveTo(x, y);
    keepOnScreen();
}

void PopupMenu::keepOnScreen() {
    // The outer frame lies one pixel outside the box; the title bar 28 pixels above its top.
    const int minTop = caption_.empty() ? 0 : 28;
    int x = left(), y = top();
    if (right() + 1 > kScreenRight) x = kScreenRight - 1 - width();
    // The left and top limits are applied last, so a box too large for the screen keeps its left
    // edge and title visible and runs over on the right or at the bottom.
    x = std::max(x, 1);
    if (bottom() > kScreenBottom) y = kScreenBottom - height();
    y = std::max(y, minTop);
    if (x != left() || y != top()) moveTo(x, y);
}

void PopupMenu::draw() {
    OgSurface* s = screenSurface();
    const int l = left(), t = top(), r = right(), b = bottom();
    if (!caption_.empty()) {
        ui::drawAt(titleLeft_.get(), l - 1, t - 28);
        ui::drawAt(titleRight_.get(), r - 27, t - 28);
        ui::fill(0xE1DAA1, l + 28, t - 27, r - 28, t - 1);
        ui::line(0x000000, l + 28, t - 28, r - 28, t - 28);
        ui::text(textStyle_, kFrameCaptionText, caption_, (l + r - textWidth(caption_)) / 2 + 1,
                 (2 * t - 28 - fontHeight()) / 2 + 1);
    }
    ui::line(kFramePanel, l + 1, t + 1, r - 1, t + 1);
    ui::line(kFramePanel, l + 1, b - 1, r - 1, b - 1);
    ui::line(kFramePanel, l + 1, t + 1, l + 1, b - 1);
    ui::line(kFramePanel, r - 1, t + 1, r - 1, b - 1);
    ui::line(0x000000, l - 1, t, r + 1, t);
    ui::line(0x000000, l - 1, b, r + 1, b);
    ui::line(0x000000, l - 1, t, l - 1, b);
    ui::line(0x000000, r + 1, t, r + 1, b);
    ogDrawBracket(s, 1);
    ui::fill(0xFFE8C7, l + 2, t + 2, r - 2, b - 2);
    ui::line(0x808080, l, t + 1, l, b - 1);
    ui::line(0x808080, r, t + 1, r, b - 1);
    // Each inner row boundary gets a pair of lines. With top 100, bottom 190 and rows 30 high they
    // start at 130 and 160; 190 is the frame itself and is left out.
    for (int k = 1; t + k * rowHeight_ < b - 1; ++k) {
        const int y = t + k * rowHeight_;
        ui::line(0xEBC8A3, l + 2, y, r - 2, y);
        ui::line(0xFFEFD5, l + 2, y + 1, r - 2, y + 1);
    }
    if (highlighted_ >= 0) {
        const int y = t + highlighted_ * rowHeight_;
        ui::fill(0xFDCA93, l + 2, y + 2, r - 3, y + rowHeight_ - 2);
    }
    ogDrawBracket(s, 0);
    // The rows are drawn last, or the box fill and the highlight would cover them.
    Widget::draw();
}

// With top 100 and rows 30 high, y = 165 gives 65 / 30 = row 2. The clamp keeps a point below the
// last row on that row.
int PopupMenu::rowUnder(int y) const { return std::clamp((y - top()) / rowHeight_, first_, last_); }

void PopupMenu::choose(int row) {
    Widget* w = childAt(row);
    if (!w || !w->isEnabled()) return;
    highlighted_ = row;
    markDirty();
    {
        // The parent may close the popup: then it makes no choice of its own.
        WidgetGuard alive(this);
        notifyParent(row);
        if (alive && !closing_) onChoice(row);
    }
    // Uses no member, since the popup may be gone by now.
    playUiSound(kClickSound);
}

bool PopupMenu::onMouseMove(const InputEvent& event) {
    if (event.captured != static_cast<InputListener*>(this)) return Control::onMouseMove(event);
    if (closing_) return true;
    // Outside the box nothing is highlighted, so Enter then chooses nothing.
    const int row = hitTest(Point{event.x, event.y}) ? rowUnder(event.y) : -1;
    if (row != highlighted_) {
        highlighted_ = row;
        markDirty();
    }
    return true;
}

bool PopupMenu::onLeftDown(const InputEvent& event) {
    if (closing_) return true;
    if (hitTest(Point{event.x, event.y})) choose(rowUnder(event.y));
    else closeAndRedraw();
    return true;
}

bool PopupMenu::onRightDown(const InputEvent& event) {
    if (closing_) return true;
    if (!hitTest(Point{event.x, event.y})) closeAndRedraw();
    return true;
}

// The arrows stop at the ends without wrapping. With no highlight, Down starts at the first row
// and Up does nothing.
bool PopupMenu::onKeyDown(const InputEvent& event) {
    switch (event.wParam) {
    case sys::VK_RETURN:
        if (!closing_ && highlighted_ >= 0) choose(highlighted_);
        return true;
    case sys::VK_ESCAPE:
        if (!closing_) closeAndRedraw();
        return true;
    case sys::VK_UP:
        if (highlighted_ > first_) {
            --highlighted_;
            markDirty();
        }
        return true;
    case sys::VK_DOWN:
        if (highlighted_ < 0) highlighted_ = first_;
        else if (highlighted_ < last_) ++highlighted_;
        markDirty();
        return true;
    default: return false;
    }
}
