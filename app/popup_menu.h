// The base of the game's popup menus: a box of rows at a fixed row height with an optional title
// bar. It holds the input capture and stops the game clock while it exists; a click outside or
// Escape closes it. Rows are its children (row i the i-th child), typically AutoLabels.
//
// Like a dialog, a popup is made with new and owns itself: close() deletes it, at the end of the
// input callback when it closes from one.
#pragma once
#include <utility>

#include "app/control.h"
#include "app/ui_draw.h"

class PopupMenu : public Control {
public:
    // Makes a row that the popup owns; its constructor may take the popup itself as its parent.
    template <class T, class... Args>
    T* make(Args&&... args) {
        return new T(this, std::forward<Args>(args)...);
    }
    PopupMenu(Widget* parent, const Rect& rect);
    ~PopupMenu() override;

    // Adds the rows (derived menus).
    virtual void fill() {}
    virtual void close();
    virtual void onChoice(int row) { (void)row; }
    bool isClosing() const { return closing_; }

    void ensureWidth(int width);
    void setRowHeight(int pixels);
    int rowHeight() const { return rowHeight_; }
    int highlighted() const { return highlighted_; }
    int firstRow() const { return first_; }
    int lastRow() const { return last_; }

    // The top-left corner at the control's right + 4 and its top, or left of the control when the
    // screen has no room on its right; then kept on the screen.
    void showBeside(const Widget* control);
    // The top-left corner at the point, kept on the screen.
    void showAt(int x, int y);
    // Moves the box (its frame and title bar included) inside the 1024x768 screen.
    void keepOnScreen();

    void draw() override;
    void onCaptionChanged() override;
    void onChildAdded(Widget* child) override;
    void onChildRemoved() override;
    void onMove(int x, int y) override;
    bool onMouseMove(const InputEvent& event) override;
    bool onLeftDown(const InputEvent& event) override;
    bool onRightDown(const InputEvent& event) override;
    bool onKeyDown(const InputEvent& event) override;

private:
    void layoutRows();
    int rowUnder(int y) const;
    // Highlights the row, tells the parent and acts on it; false when the row cannot be chosen.
    void choose(int row);
    void closeAndRedraw();

    int first_ = 0;
    int last_ = 0;
    int highlighted_ = -1;
    PictureRef titleLeft_;
    PictureRef titleRight_;
    int rowHeight_ = 30;
    bool closing_ = false;
};
