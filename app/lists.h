// Lists of rows: a ListBase shows its children as rows of a fixed size in a scrolling column (or
// row), keeps a selection, and reports a change with notifyParent(index). ListBox is the framed list
// chosen by a click; ButtonList reports the events of its rows as their indices.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "app/control.h"

class ColumnHeader;

class ListBase : public Control {
public:
    // Makes a row that the list owns; its constructor may take the list itself as its parent.
    template <class T, class... Args>
    T* make(Args&&... args) {
        return new T(this, std::forward<Args>(args)...);
    }
    ListBase(Widget* parent, const Rect& rect, const char* tooltipKey);
    ~ListBase() override;

    // Deletes every row; nothing selected, the first row shown.
    void clear();
    // Whole rows that fit; 0 when the row size is not positive.
    int visibleRowCount() const;
    void select(int index);
    void scrollTo(int index);
    int rowAt(const Point& p) const;
    void setFirstVisibleRow(int row);
    void addColumn(int width);
    int columnOffset(int index) const;
    int columnCount() const { return static_cast<int>(columns_.size()); }

    int selected() const { return selected_; }
    int firstVisibleRow() const { return first_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    void setMinimum(int m) { minimum_ = m; }
    int rowSize() const { return rowSize_; }
    void setRowSize(int pixels) {
        rowSize_ = pixels;
        markDirty();
    }
    void setVertical(bool on) { vertical_ = on; }
    void setFitRows(bool on) { fitRows_ = on; }
    void setStripes(bool on) { stripes_ = on; }
    void setKeyboard(bool on) { keyboard_ = on; }
    void setWheel(bool on) { wheel_ = on; }
    void setFill(bool on) { fill_ = on; }
    void setBackground(uint32_t rgb) { background_ = rgb; }

    void draw() override;
    void onChildAdded(Widget* child) override;
    void onChildRemoved() override;
    bool onKeyDown(const InputEvent& event) override;
    bool onWheel(const InputEvent& event) override;

protected:
    // The nearest enabled row from the selection in the direction (-1 up, +1 down), or -1.
    int nearestEnabled(int direction) const;
    int extent() const { return vertical_ ? height() : width(); }

    int minimum_ = 0;
    int maximum_ = 0;
    int first_ = 0;
    int selected_ = -1;
    int rowSize_ = 30;
    bool vertical_ = true;
    bool fitRows_ = true;
    bool stripes_ = false;
    bool keyboard_ = false;
    bool wheel_ = false;
    bool fill_ = false;
    std::vector<int> columns_;
    uint32_t background_ = 0xFFE8C0;

private:
    friend class ColumnHeader;
    ColumnHeader* header_ = nullptr;
};

class ListBox : public ListBase {
public:
    using ListBase::ListBase;
    void draw() override;
    // Selects the row under the pointer; not consumed, so the row itself gets the press too.
    bool onLeftDown(const InputEvent& event) override;
};

class ButtonList : public ListBase {
public:
    using ListBase::ListBase;
    void onChildEvent(Widget* child, int code) override;
};
