/*
 * Keeps a scrolled window and one selected index over the list's child rows. Keys, the wheel and
 * clicks all end in select(), which checks the row, scrolls it into view and tells the parent.
 * draw() then uses first_ to show, hide and place the rows. Adding or removing a child updates
 * maximum_, which bounds both scrolling and selection.
 */
#include "app/lists.h"

#include <algorithm>

#include "app/text_widgets.h"
#include "app/ui_draw.h"
#include "sys/winconst.h"

ListBase::ListBase(Widget* parent, const Rect& rect, const char* tooltipKey)
    : Control(parent, rect, tooltipKey, nullptr, false) {}

ListBase::~ListBase() {
    // The header points back at this list, so the link is cut before the list is gone.
    if (header_) header_->list_ = nullptr;
}

// Unlike select(), this drops the selection without telling the parent.
void ListBase::clear() {
    deleteChildren();
    first_ = 0;
    selected_ = -1;
    markDirty();
}

int ListBase::visibleRowCount() const { return rowSize_ > 0 ? extent() / rowSize_ : 0; }

void ListBase::select(int index) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow; setMinimum() can raise minimum_ above maximum_.
    index = std::clamp(index, minimum_, std::max(minimum_, maximum_));
    // Selecting the current row again sends no notification. In an empty list the clamped index is
    // still not below childCount(), so nothing happens.
    if (index == selected_ || index >= childCount()) return;
    Widget* row = childAt(index);
    if (!row || !row->isEnabled()) return;
    // Stored before the parent is told, so its handler already reads the new selection.
    selected_ = index;
    markDirty();
    scrollTo(index);
    notifyParent(index);
}

void ListBase::scrollTo(int index) {
    index = std::clamp(index, minimum_, std::max(minimum_, maximum_));
    const int visible = visibleRowCount();
    if (visible < 1) {
        // Not one whole row fits: the row asked for is the one shown.
        first_ = index;
    } else if (index < first_) {
        first_ = index;
    } else if (index > first_ + visible - 1) {
        // Scrolls just far enough to make the row the last whole one: with 3 visible rows, index 5
        // gives first_ = 3, showing rows 3 to 5.
        first_ = std::max(minimum_, index - visible + 1);
    }
    markDirty();
}

int ListBase::rowAt(const Point& p) const {
    if (rowSize_ <= 0) return first_;
    const int offset = vertical_ ? p.y - top() : p.x - left();
    // Floor division: a point before the list does not round into the first row.
    int row = offset / rowSize_;
    // With 30-pixel rows an offset of -10 divides to 0 and is corrected to -1; -30 divides exactly
    // to -1 and needs no correction.
    if (offset < 0 && offset % rowSize_ != 0) --row;
    // Not limited to existing rows; select() clamps it, so a click below the last row aims at the
    // last row.
    return first_ + row;
}

void ListBase::setFirstVisibleRow(int row) {
    row = std::clamp(row, minimum_, std::max(minimum_, maximum_));
    if (row == first_) return;
    first_ = row;
    markDirty();
}

// Stores running right edges, not widths: widths 40 and 60 become 40 and 100, and columnOffset(0)
// is 40.
void ListBase::addColumn(int width) { columns_.push_back((columns_.empty() ? 0 : columns_.back()) + width); }

int ListBase::columnOffset(int index) const {
    if (index < 0 || index >= columnCount()) return 0;
    return columns_[static_cast<size_t>(index)];
}

void ListBase::onChildAdded(Widget*) {
    // An empty list also has a maximum of 0, so this value alone does not prove that a row exists.
    maximum_ = std::max(0, childCount() - 1);
    markDirty();
}

void ListBase::onChildRemoved() {
    maximum_ = std::max(0, childCount() - 1);
    if (selected_ >= childCount()) selected_ = -1;
    if (first_ > maximum_) first_ = maximum_;
    markDirty();
}

void ListBase::draw() {
    const int l = left(), t = top(), r = right(), b = bottom();
    if (fill_) ui::fill(background_, l, t, r, b);
    if (stripes_ && rowSize_ > 0) {
        // Stripes follow the position on screen, not the row index, so they stay in place while
        // the rows scroll.
        for (int i = 0; i < extent() / rowSize_; i += 2)
            ui::fill(0xFDCA93, l + 3, t + i * rowSize_ + 3, r - 2, t + (i + 1) * rowSize_ - 1);
    }
    // One past the last whole row shown: first_ = 2 with 3 visible gives 5. Rows that fit only
    // partly are hidden.
    const int last = std::min(childCount(), first_ + visibleRowCount());
    for (int i = 0; i < childCount(); ++i) {
        Widget* row = childAt(i);
        if (i < first_ || i >= last) {
            row->hide();
            continue;
        }
        row->show();
        const int offset = (i - first_) * rowSize_;
        if (vertical_) row->moveTo(l, t + offset);
        else row->moveTo(l + offset, t);
        if (fitRows_) row->resize(r - l, rowSize_);
    }
    Widget::draw();
    for (int g : columns_) ui::fill(0xAA8055, l + g, t, l + g + 1, b);
}

int ListBase::nearestEnabled(int direction) const {
    // With nothing selected, a downward search starts at row 0 and an upward one ends at once.
    for (int i = selected_ + direction; i >= 0 && i < childCount(); i += direction) {
        const Widget* row = childAt(i);
        if (row && row->isEnabled()) return i;
    }
    return -1;
}

bool ListBase::onKeyDown(const InputEvent& event) {
    if (!enabled_ || !keyboard_) return false;
    switch (event.wParam) {
    // Home and End try one row only; if it is disabled the selection stays, yet the key is still
    // consumed.
    case sys::VK_END: select(childCount() > 0 ? std::min(maximum_, childCount() - 1) : minimum_); return true;
    case sys::VK_HOME: select(std::max(0, minimum_)); return true;
    case sys::VK_UP:
    case sys::VK_DOWN: {
        const int target = nearestEnabled(event.wParam == sys::VK_UP ? -1 : 1);
        // With no enabled row that way, the current index is passed and nothing changes. If
        // nothing is selected, -1 is clamped to minimum_, so Up can select the first row.
        select(target >= 0 ? target : selected_);
        return true;
    }
    default: return false;
    }
}

bool ListBase::onWheel(const InputEvent& event) {
    if (!enabled_ || !wheel_) return false;
    const int delta = sys::wheelDelta(event.wParam);
    if (delta == 0) return false;
    // Only the sign of the delta counts: one message moves by one enabled row, however large the
    // turn.
    const int target = nearestEnabled(delta > 0 ? -1 : 1);
    select(target >= 0 ? target : selected_);
    return true;
}

void ListBox::draw() {
    OgSurface* s = screenSurface();
    const int l = left(), t = top(), r = right(), b = bottom();
    ui::line(0xFFEFD5, l, t, r - 2, t);
    ui::line(0xFFEFD5, l, b - 2, r - 2, b - 2);
    ui::line(0xFFEFD5, l, t, l, b - 2);
    ui::line(0xFFEFD5, r - 2, t, r - 2, b - 2);
    ui::line(0xEBC8A3, l + 1, t + 1, r - 3, t + 1);
    ui::line(0xEBC8A3, l, b - 1, r - 1, b - 1);
    ui::line(0xEBC8A3, l + 1, t + 2, l + 1, b - 3);
    ui::line(0xEBC8A3, r - 1, t, r - 1, b - 1);
    ogDrawBracket(s, 1);
    ui::fill(0xFFE8C0, l + 2, t + 2, r - 3, b - 3);
    if (rowSize_ > 0) {
        for (int y = t + rowSize_; y < b - 2; y += rowSize_) {
            ui::line(0xFFEFD5, l + 1, y, r - 2, y);
            ui::line(0xEBC8A3, l + 2, y + 1, r - 3, y + 1);
        }
    }
    // The bar is skipped when the selected row is scrolled out of view; a selection of -1 fails
    // the first test.
    if (selected_ >= first_ && selected_ < first_ + visibleRowCount()) {
        const int y = t + (selected_ - first_) * rowSize_;
        ui::fill(0xFDCA93, l + 3, y + 3, r - 3, y + rowSize_ - 1);
    }
    ogDrawBracket(s, 0);
    // Comes last so that the rows are drawn over the frame, the grid and the selection bar.
    ListBase::draw();
}

bool ListBox::onLeftDown(const InputEvent& event) {
    if (enabled_ && hitTest(Point{event.x, event.y})) select(rowAt(Point{event.x, event.y}));
    return false;
}

void ButtonList::onChildEvent(Widget* child, int code) {
    (void)code;
    // The parent receives the row's id(), not its position among the children.
    if (child) notifyParent(child->id());
}
