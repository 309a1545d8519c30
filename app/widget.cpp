/*
 * Keeps the widget tree: parents hold their children in drawing order, and a widget's destructor
 * takes it out of every place that points at it. Each frame update redraws a dirty widget and then
 * goes down to its children, while draw paints the children after the widget's own content. State
 * changes such as show or moveTo store the new state first and then call a hook, so overrides see
 * the finished state.
 */
#include "app/widget.h"

#include <algorithm>

#include "app/application.h"
#include "app/tooltip_manager.h"
#include "app/widget_lifetime.h"
#include "og/ograf.h"

namespace {
// Head of the list of living guards, linked through next_; a dying widget walks it to clear the
// guards that watch it.
WidgetGuard* g_guards = nullptr;
} // namespace

WidgetGuard::WidgetGuard(const Widget* widget) : widget_(widget), next_(g_guards) { g_guards = this; }

WidgetGuard::~WidgetGuard() {
    // Stack order: this is the head unless guards were made out of order; unlink it either way.
    for (WidgetGuard** p = &g_guards; *p; p = &(*p)->next_) {
        if (*p == this) {
            *p = next_;
            break;
        }
    }
}

Widget::Widget() = default;

Widget::Widget(Widget* parent, const Rect& rect) : rect_(rect) { attachTo(parent); }

Widget::Widget(Widget* parent, const char* caption) {
    if (caption) {
        caption_ = caption;
        dirty_ = true;
        // During construction this runs Widget's own version, not a derived override, so derived
        // constructors do their own measuring.
        onCaptionChanged();
    }
    attachTo(parent);
}

void Widget::attachTo(Widget* parent) {
    if (!parent) return;
    parent_ = parent;
    parent->children_.push_back(this);
    parent->onChildAdded(this);
    // The index at the time of attaching; removing an earlier sibling does not renumber it.
    id_ = parent->childCount() - 1;
}

Widget::~Widget() {
    // Guards are cleared before anything else, so code holding one sees null during the rest of
    // the teardown.
    for (WidgetGuard* g = g_guards; g; g = g->next_)
        if (g->widget_ == this) g->widget_ = nullptr;
    forgetPendingDelete(this);
    if (parent_) parent_->removeChild(this);
    TooltipManager* tips = TooltipManager::instance();
    if (tips && static_cast<Widget*>(tips) != this) tips->forgetTarget(this);
    deleteChildren();
}

void Widget::update() {
    if (dirty_) drawIfVisible();
    if (!visible_) return;
    // By index, re-checked after each call: an update may add or remove children.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->update();
}

void Widget::draw() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->drawIfVisible();
    dirty_ = false;
}

void Widget::moveTo(int x, int y) {
    const int dx = x - rect_.left, dy = y - rect_.top;
    // Right and bottom shift by the same distance, which keeps the size. The children's rectangles
    // are not changed here.
    rect_ = Rect{x, y, rect_.right + dx, rect_.bottom + dy};
    onMove(x, y);
}

void Widget::resize(int width, int height) {
    rect_.right = rect_.left + width;
    rect_.bottom = rect_.top + height;
    onResize(width, height);
}

void Widget::show() {
    if (visible_) return;
    visible_ = true;
    onShow();
}

void Widget::hide() {
    if (!visible_) return;
    visible_ = false;
    onHide();
}

void Widget::enable() {
    if (enabled_) return;
    enabled_ = true;
    onEnable();
}

void Widget::disable() {
    if (!enabled_) return;
    enabled_ = false;
    onDisable();
}

int Widget::addChild(Widget* child) {
    if (!child || child == this) return -1;
    // Leaving the old parent first keeps a widget in one child list, so it is not deleted twice.
    if (child->parent_) child->parent_->removeChild(child);
    child->parent_ = this;
    children_.push_back(child);
    onChildAdded(child);
    return childCount() - 1;
}

int Widget::removeChild(Widget* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return 0;
    children_.erase(it);
    child->parent_ = nullptr;
    onChildRemoved();
    // The remaining count, so 0 means either that the last child went or that the widget was not a
    // child.
    return childCount();
}

Widget* Widget::childAt(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Widget::indexOf(const Widget* child) const {
    auto it = std::find(children_.begin(), children_.end(), child);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

void Widget::deleteChildren() {
    while (!children_.empty()) delete children_.back(); // each removes itself
}

void Widget::notifyParent(int code) {
    if (parent_) parent_->onChildEvent(this, code);
}

void Widget::setCaption(const std::string& text) {
    caption_ = text;
    dirty_ = true;
    onCaptionChanged();
}

int Widget::fontHeight() const { return textStyle_ ? textStyle_->height : 0; }

int Widget::textWidth(const std::string& text) const {
    return textStyle_ ? ogTextWidth(textStyle_, text.c_str()) : 0;
}

void redrawWholeScreen() {
    if (GameApplication* app = GameApplication::current()) app->redrawScreen();
}
