// The base of every element of the user interface: a rectangle in a tree of widgets, drawn into the
// screen surface when it is marked dirty. Its update is the frame stack's slot, so a dialog or popup
// pushes itself and only its own subtree is updated while it is on top.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/frame_stack.h"
#include "app/point.h"
#include "app/rect.h"

struct OgTextStyle;

class Widget : public FrameHandler {
public:
    Widget();
    Widget(Widget* parent, const Rect& rect);
    // With a caption (null for none): the caption is copied and the widget marked dirty.
    Widget(Widget* parent, const char* caption);
    // Leaves its parent and deletes the children it still has, last made first: a parent owns its
    // children. Children held as members of a subclass are gone by then, having left on their own.
    ~Widget() override;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // Draws the widget when dirty, then updates the children (those of a hidden widget wait).
    void update() override;
    virtual bool hitTest(const Point& p) const { return rect_.contains(p.x, p.y); }
    void drawIfVisible() {
        if (visible_) draw();
    }
    // Draws the children and clears dirty; every override paints first and ends by calling this.
    virtual void draw();
    virtual void onShow() {}
    virtual void onHide() {}
    virtual void onMove(int x, int y) { (void)x, (void)y; }
    virtual void onResize(int width, int height) { (void)width, (void)height; }
    virtual void onEnable() { markDirty(); }
    virtual void onDisable() { markDirty(); }
    virtual void onChildEvent(Widget* child, int code) { (void)child, (void)code; }
    virtual void onCaptionChanged() {}
    virtual void onChildAdded(Widget* child) { (void)child; }
    virtual void onChildRemoved() {}

    void moveTo(int x, int y);
    void resize(int width, int height);
    void setRect(const Rect& r) { rect_ = r; }
    void show();
    void hide();
    void setVisible(bool on) { on ? show() : hide(); }
    void enable();
    void disable();
    void setEnabled(bool on) { on ? enable() : disable(); }

    // Makes a child of this widget, which owns it from then on; the pointer returned only observes.
    template <class T, class... Args>
    T* make(Args&&... args) {
        return new T(this, std::forward<Args>(args)...);
    }
    // Appends the child (its id is kept), taking it over from its former parent, and returns its index.
    int addChild(Widget* child);
    // Unlinks the child, which the caller then owns; returns the new count, or 0 when it is not a
    // child. Later ids stay.
    int removeChild(Widget* child);
    Widget* childAt(int index) const;
    int childCount() const { return static_cast<int>(children_.size()); }
    int indexOf(const Widget* child) const;
    // Deletes every child, last first.
    void deleteChildren();

    // The parent's onChildEvent(this, code). Callers touch nothing of themselves afterwards: the
    // parent may delete them.
    void notifyParent(int code);

    void setCaption(const std::string& text);
    const std::string& caption() const { return caption_; }
    const std::string& tooltipText() const { return tooltip_; }
    void setTooltipText(const std::string& text) { tooltip_ = text; }

    void markDirty() { dirty_ = true; }
    bool isDirty() const { return dirty_; }
    bool isVisible() const { return visible_; }
    bool isEnabled() const { return enabled_; }
    const Rect& rect() const { return rect_; }
    int left() const { return rect_.left; }
    int top() const { return rect_.top; }
    int right() const { return rect_.right; }
    int bottom() const { return rect_.bottom; }
    int width() const { return rect_.width(); }
    int height() const { return rect_.height(); }
    Widget* parent() const { return parent_; }
    int id() const { return id_; }
    void setId(int id) { id_ = id; }
    int32_t value() const { return value_; }
    void setValue(int32_t v) { value_ = v; }
    OgTextStyle* textStyle() const { return textStyle_; }
    void setTextStyle(OgTextStyle* style) { textStyle_ = style; }
    // The style's first metric (the line height); 0 without a style.
    int fontHeight() const;
    int textWidth(const std::string& text) const;

protected:
    Rect rect_;
    bool dirty_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    Widget* parent_ = nullptr;
    std::vector<Widget*> children_;
    std::string caption_;
    std::string tooltip_;
    int id_ = -1;
    int32_t value_ = 0;
    OgTextStyle* textStyle_ = nullptr;

private:
    void attachTo(Widget* parent);
};

// Tells whether a widget still exists after a call that may have deleted it:
//     WidgetGuard alive(this); onClick(); if (!alive) return true;
// Guards live on the stack only, and are destroyed in the reverse order of their making.
class WidgetGuard {
public:
    explicit WidgetGuard(const Widget* widget);
    ~WidgetGuard();
    WidgetGuard(const WidgetGuard&) = delete;
    WidgetGuard& operator=(const WidgetGuard&) = delete;
    explicit operator bool() const { return widget_ != nullptr; }

private:
    friend class Widget;
    const Widget* widget_;
    WidgetGuard* next_;
};

// The whole tree drawn again at once (after anything that uncovers the screen).
void redrawWholeScreen();
