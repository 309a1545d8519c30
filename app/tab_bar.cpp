/*
 * Lays out tabs from left to right and turns clicks into a selected index that is reported to the
 * parent. Each item gives its own width, and addItem, tabAt and draw all advance by that width
 * plus two caps and 14 pixels, so the three must change together. Adding tabs selects none:
 * selected_ stays -1 until select() or a click.
 */
#include "app/tab_bar.h"

#include "app/frame_palette.h"
#include "app/resource_manager.h"
#include "app/ui_feedback.h"
#include "og/ograf.h"

int TextItem::width() const { return style_ ? ogTextWidth(style_, text_.c_str()) : 0; }

void TextItem::draw(int x, int y, int state) {
    (void)state;
    ui::text(style_, 0, text_, x, y);
}

// TabBar::draw passes a y that is 10 below the tab's top, so the picture starts 2 below it.
void PictureItem::draw(int x, int y, int state) { ui::drawFrame(picture_.get(), x, y - 8, frameHeight_, state); }

// The bar starts with no width and grows as tabs are added. The cap pictures are set here because
// addItem already needs capWidth().
TabBar::TabBar(Widget* parent, const char* tooltipKey)
    : Control(parent, Rect{}, tooltipKey, nullptr, false) {
    const int x = parent ? parent->left() + 11 : 0, y = parent ? parent->top() + 11 : 0;
    rect_ = Rect{x, y, x, y + 39};
    activeLeft_.reset(45);
    activeRight_.reset(46);
    passiveRight_.reset(47);
    passiveLeft_.reset(48);
    textStyle_ = ResourceManager::get().getFont(1);
}

void TabBar::addItem(std::unique_ptr<TabItem> item) {
    rect_.right += item->width() + 2 * capWidth() + 14;
    items_.push_back(std::move(item));
    last_ = tabCount() - 1;
    markDirty();
}

void TabBar::addTextTab(const char* textKey) {
    addItem(std::make_unique<TextItem>(textStyle_, textKey ? ResourceManager::get().getText(textKey) : ""));
}

void TabBar::addPictureTab(int pictureId, int frameHeight) {
    addItem(std::make_unique<PictureItem>(pictureId, frameHeight));
}

bool TabBar::select(int index) {
    if (index == selected_ || index < 0 || index >= tabCount()) return false;
    selected_ = index;
    markDirty();
    notifyParent(index);
    return true;
}

// Neighbours share their edge pixel and the left one wins: with left() at 0 and two tabs of 94, x
// 94 gives tab 0 and x 95 gives tab 1.
int TabBar::tabAt(int px) const {
    if (items_.empty()) return -1;
    int x = left();
    for (int i = 0; i < tabCount(); ++i) {
        const int end = x + items_[static_cast<size_t>(i)]->width() + 2 * capWidth() + 14;
        if (px >= x && px <= end) return i;
        x = end;
    }
    return 0;
}

void TabBar::draw() {
    const int t = top();
    const int w = capWidth();
    int x = left();
    for (int i = 0; i < tabCount(); ++i) {
        TabItem& item = *items_[static_cast<size_t>(i)];
        const int d = item.width();
        const bool s = i == selected_;
        const int ty = s ? t : t + 4;
        // The right cap starts here, 2 pixels further than the 14 in the advance allows, so caps
        // of equal width reach 2 pixels into the next tab, which is drawn later.
        const int f = x + w + d + 16;
        ui::fill(kFramePanel, x + 2, t + 2, x + 2 * w + d + 16, t + 13);
        ui::fill(s ? kFramePanel : kFrameInnerLine, x + 2, t + 37, x + 2 * w + d + 15, t + 38);
        ui::drawAt(s ? activeLeft_.get() : passiveLeft_.get(), x, ty);
        ui::drawAt(s ? activeRight_.get() : passiveRight_.get(), f, ty);
        if (!s) {
            ui::fill(kFrameInnerLine, x + w, ty, f, ty + 1);
            ui::fill(kFramePanel, x + 3, t + 39, x + 12, t + 42);
        }
        ui::fill(s ? kFramePanel : 0xD9BFA3, x + w, ty + 2, f, t + 36);
        item.draw(x + w + 9, ty + 10, s ? 0 : 1);
        x += d + 2 * w + 14;
    }
    const int panelRight = parent() ? parent()->right() - 13 : right();
    ui::fill(kFrameInnerLine, x, t + 37, panelRight, t + 38);
    Widget::draw();
}

// A click on the selected tab is consumed without a report or sound. The index is stored before
// notifyParent, so a parent that asks selected() gets the new tab.
bool TabBar::onLeftDown(const InputEvent& event) {
    if (!enabled_ || !hitTest(Point{event.x, event.y})) return false;
    const int tab = tabAt(event.x);
    if (tab >= 0 && tab != selected_) {
        selected_ = tab;
        markDirty();
        notifyParent(tab);
        playUiSound(kClickSound);
    }
    return true;
}
