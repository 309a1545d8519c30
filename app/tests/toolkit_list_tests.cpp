// Lists, scroll bars, sliders, tabs, gauges, popup menus and tooltips.
#include <string>
#include <vector>

#include "app/bar_gauge.h"
#include "app/buttons.h"
#include "app/lists.h"
#include "app/popup_menu.h"
#include "app/scroll_bar.h"
#include "app/tab_bar.h"
#include "app/text_widgets.h"
#include "app/tooltip_manager.h"
#include "app/widget_lifetime.h"
#include "toolkit_fixture.h"

namespace {

using namespace tktest;

// Fixture for the widget tests that need a parent. The full-screen host stands in for a dialog: it
// records what its children report, and the tests read the reported number from the second half of
// each entry in host->events.
class Lists : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        host = std::make_unique<Probe>(root(), Rect{0, 0, 1024, 768});
    }
    // The order matters. The rows go first, because makeList keeps no pointer to them and only the
    // list can reach them. The list goes before the host, since it is the host's child, and the
    // base class tears down its own state last.
    void TearDown() override {
        if (list) list->clear(); // the rows made by makeList
        list.reset();
        host.reset();
        ToolkitTest::TearDown();
    }
    // A list of plain rows, each its own widget.
    ListBox* makeList(int rows, const Rect& r) {
        // The rows get an empty Rect because the list decides where they stand; they receive their
        // places when the list is drawn. Each row attaches itself to the list through its
        // constructor, so the result of new need not be stored.
        list = std::make_unique<ListBox>(host.get(), r, nullptr);
        for (int i = 0; i < rows; ++i) new Widget(list.get(), Rect{});
        return list.get();
    }
    std::unique_ptr<Probe> host;
    std::unique_ptr<ListBox> list;
};

TEST_F(Lists, SelectionScrollsAndNotifies) {
    ListBox* l = makeList(10, Rect{100, 100, 300, 190});
    // Rows are 30 pixels high by default, so a list 90 pixels high shows 90 / 30 = 3 of them. The
    // maximum is the index of the last row, 9 for ten rows, not the row count.
    EXPECT_EQ(l->visibleRowCount(), 3);
    EXPECT_EQ(l->maximum(), 9);
    // Drawing is what updates the rows' visibility and rects, so the test draws before it reads
    // either.
    l->drawIfVisible();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(l->childAt(i)->isVisible(), i < 3) << i;
    l->select(5);
    // The list scrolls just far enough to show the selection. Row 5 lies below the window of rows
    // 0 to 2 and becomes its last row, so the first one is 5 - 3 + 1 = 3.
    EXPECT_EQ(l->firstVisibleRow(), 3);
    ASSERT_EQ(host->events.size(), 1u);
    EXPECT_EQ(host->events[0].second, 5);
    l->drawIfVisible();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(l->childAt(i)->isVisible(), i >= 3 && i <= 5) << i;
    EXPECT_EQ(l->childAt(4)->rect(), (Rect{100, 130, 300, 160}));
    l->select(5); // the same: nobody told
    EXPECT_EQ(host->events.size(), 1u);
    // Row 1 lies above the window that starts at 3. In this direction the selected row becomes the
    // first visible one.
    l->select(1);
    EXPECT_EQ(l->firstVisibleRow(), 1);
    l->select(99); // clamped to the last row
    EXPECT_EQ(l->selected(), 9);
    // The last row, 9, ends up at the bottom of the window: 9 - 3 + 1 = 7.
    EXPECT_EQ(l->firstVisibleRow(), 7);
}

// All six rows fit into the 180 pixels, so scrolling plays no part here. The steps build on each
// other: each one starts from the selection that the step before it left behind.
TEST_F(Lists, KeysSkipDisabledRows) {
    ListBox* l = makeList(6, Rect{0, 0, 200, 180});
    l->setKeyboard(true);
    l->childAt(2)->disable();
    l->childAt(0)->disable();
    l->select(3);
    struct Step {
        uint32_t vk;
        int selected;
    } steps[] = {
        {sys::VK_UP, 1},   // over the disabled row 2
        {sys::VK_UP, 1},   // row 0 is disabled: nothing above, it stays
        {sys::VK_DOWN, 3}, {sys::VK_END, 5}, {sys::VK_DOWN, 5},
        {sys::VK_HOME, 5}, // row 0 is disabled: Home changes nothing
    };
    for (const Step& s : steps) {
        // A navigation key counts as handled even when the selection cannot move. An unrelated key
        // such as Left is passed on.
        EXPECT_TRUE(key(s.vk));
        EXPECT_EQ(l->selected(), s.selected) << s.vk;
    }
    EXPECT_FALSE(key(sys::VK_LEFT));
    l->setWheel(true);
    // The wheel's distance travels in the high word of wParam. One notch up (120) moves the
    // selection from row 5 to row 4.
    EXPECT_TRUE(dispatch(sys::WM_MOUSEWHEEL, uintptr_t(120) << 16, 10, 10));
    EXPECT_EQ(l->selected(), 4);
    // The cast to uint16_t keeps the sign bits of -120 out of the higher part of the parameter:
    // the high word becomes 0xFF88, which reads as -120 again when taken as a signed 16-bit
    // number.
    EXPECT_TRUE(dispatch(sys::WM_MOUSEWHEEL, uintptr_t(uint16_t(-120)) << 16, 10, 10));
    EXPECT_EQ(l->selected(), 5);
    EXPECT_FALSE(dispatch(sys::WM_MOUSEWHEEL, 0, 10, 10));
}

TEST_F(Lists, ClickSelectsARowThatIsAlsoAButton) {
    list = std::make_unique<ListBox>(host.get(), Rect{100, 100, 300, 250}, nullptr);
    std::vector<std::unique_ptr<PictureButton>> rows;
    for (int i = 0; i < 4; ++i) rows.push_back(std::make_unique<PictureButton>(list.get(), Rect{}, nullptr, nullptr));
    list->drawIfVisible(); // places the rows
    // The list starts at y = 100, so y = 175 falls into row (175 - 100) / 30 = 2. One press has to
    // do two things: select the row in the list and press the button that forms the row.
    EXPECT_TRUE(press(150, 175));
    EXPECT_EQ(list->selected(), 2);
    EXPECT_TRUE(rows[2]->isPressed());
    release(150, 175);
    // Here the test owns the rows, not the list. Destroying them must detach them from the list,
    // which then holds no stale pointers: the selection falls back to -1 and the maximum to 0
    // rather than -1.
    rows.clear();
    EXPECT_EQ(list->childCount(), 0);
    EXPECT_EQ(list->selected(), -1);
    EXPECT_EQ(list->maximum(), 0);
}

TEST_F(Lists, DegenerateSizesStayDefined) {
    ListBox* l = makeList(5, Rect{0, 0, 200, 20}); // not one whole row fits
    EXPECT_EQ(l->visibleRowCount(), 0);
    l->select(3);
    // With no whole row visible, the usual sum would give 3 - 0 + 1 = 4 and scroll past the
    // selected row. The first visible row must stay at the selection itself.
    EXPECT_EQ(l->firstVisibleRow(), 3);
    l->drawIfVisible();
    // A row size of zero would be a divisor in both the visible row count and rowAt. The count is
    // then 0 and rowAt answers with the first visible row.
    l->setRowSize(0);
    EXPECT_EQ(l->visibleRowCount(), 0);
    EXPECT_EQ(l->rowAt(Point{5, 5}), l->firstVisibleRow());
    l->drawIfVisible();
    // Scrolling down before clearing checks that an old scroll position does no harm once the rows
    // are gone.
    l->scrollTo(4);
    l->clear();
    EXPECT_EQ(l->childCount(), 0);
    l->setKeyboard(true);
    l->setRowSize(30);
    // In an empty list the keys are still handled, but there is nothing to select and the
    // selection stays at -1.
    EXPECT_TRUE(key(sys::VK_END));
    EXPECT_TRUE(key(sys::VK_DOWN));
    EXPECT_EQ(l->selected(), -1);
}

TEST_F(Lists, ButtonListReportsTheRowsIndex) {
    ButtonList l(host.get(), Rect{0, 0, 200, 200}, nullptr);
    // Declared after the list, so the buttons are destroyed first and can still detach themselves
    // from a living parent.
    std::vector<std::unique_ptr<PictureButton>> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(std::make_unique<PictureButton>(&l, Rect{}, nullptr, nullptr));
    l.drawIfVisible();
    // The click at y = 45 hits row 45 / 30 = 1, and the host receives that index as the event's
    // number.
    click(50, 45);
    ASSERT_EQ(host->events.size(), 1u);
    EXPECT_EQ(host->events[0].second, 1);
}

TEST_F(Lists, ScrollBarRangesAndDrag) {
    // The right edge is given as 0: the bar works out its own width, 22 pixels, from the left
    // edge.
    ScrollBar bar(host.get(), Rect{500, 100, 0, 400});
    EXPECT_EQ(bar.width(), 22);
    bar.setRange(0, 10);
    const int th = bar.thumbHeight();
    ASSERT_GT(th, 0);
    // The first and last places of the thumb's top edge. A press centres the thumb on the pointer,
    // so adding half the thumb's height to the midpoint of these two gives the middle of the
    // range, 5 of 0 to 10.
    const int d = bar.top() + 1, e = bar.bottom() - th - 1;
    press(510, (d + e) / 2 + th / 2);
    EXPECT_EQ(bar.position(), 5);
    ASSERT_FALSE(host->events.empty());
    EXPECT_EQ(host->events.back().second, 5);
    move(510, 10000); // dragged past the end while captured
    EXPECT_EQ(bar.position(), 10);
    move(510, -500);
    EXPECT_EQ(bar.position(), 0);
    release(510, 0);
    EXPECT_FALSE(bar.holdsCapture());

    // The thumb's place counts from the minimum.
    bar.setRange(5, 15);
    // The minimum has offset 0 and puts the thumb at the very top. Using the plain value 5 instead
    // of 5 - 5 would place it part of the way down.
    bar.setPosition(5);
    EXPECT_EQ(bar.thumbTop(), bar.top() + 1);
    bar.setPosition(15);
    EXPECT_EQ(bar.thumbTop(), bar.bottom() - th - 2);
    // Steps round to multiples of the step from the minimum.
    bar.setRange(3, 103);
    bar.setStep(10);
    press(510, (d + e) / 2 + th / 2 + 1);
    // The steps are 3, 13, 23 and so on up to 103. The press just below the middle gives 3 + 5 *
    // 10 = 53; rounding the plain value to a multiple of ten would give 50, which is not a step of
    // this range.
    EXPECT_EQ((bar.position() - 3) % 10, 0);
    EXPECT_EQ(bar.position(), 53);
    release(510, 0);

    // Nothing to scroll, a zero step, a thumb larger than the bar: defined, no division by zero.
    struct Case {
        int minimum, maximum, step, height;
    } cases[] = {{4, 4, 1, 300}, {0, 10, 0, 300}, {0, 10, -3, 300}, {0, 10, 1, 10}, {0, 10, 1, 0}};
    for (const Case& c : cases) {
        ScrollBar b(host.get(), Rect{700, 100, 0, 100 + c.height});
        b.setRange(c.minimum, c.maximum);
        b.setStep(c.step);
        // For the bars of height 10 and 0 this press lies below the given rect. The position must
        // stay within the range whether or not the press reaches the bar.
        press(705, 150);
        EXPECT_GE(b.position(), c.minimum);
        EXPECT_LE(b.position(), std::max(c.minimum, c.maximum));
        release(705, 150);
        EXPECT_GE(b.thumbTop(), b.top() + 1);
        b.drawIfVisible();
    }
}

TEST_F(Lists, SliderRangesAndDrag) {
    Slider s(host.get(), Rect{100, 300, 400, 0});
    EXPECT_EQ(s.height(), 58);
    s.setRange(-50, 50);
    const int pw = s.pointerWidth();
    ASSERT_GT(pw, 0);
    // The pointer's left edge travels between 19 pixels from the left end and 19 pixels from the
    // right end. Presses and moves beyond that stretch are clamped to the nearest end value.
    const int d = s.left() + 19, e = s.right() - pw - 19;
    press(s.right() - 5, 320);
    EXPECT_EQ(s.value(), 50);
    move(d + pw / 2 - 50, 320);
    EXPECT_EQ(s.value(), -50);
    move((d + e) / 2 + pw / 2, 320);
    EXPECT_EQ(s.value(), 0);
    // The release comes far from the slider; the drag holds the mouse, so it ends there all the
    // same.
    release(0, 0);
    s.setValue(-50);
    EXPECT_EQ(s.pointerLeft(), s.left() + 19);
    s.setValue(1000);
    EXPECT_EQ(s.value(), 50);
    // A range of one value with a zero step leaves nothing to divide by. The value, 50 until now,
    // must come out as 7.
    s.setRange(7, 7);
    s.setStep(0);
    press(200, 320);
    EXPECT_EQ(s.value(), 7);
    release(0, 0);
    s.drawIfVisible();
}

TEST_F(Lists, TabsSelectAndReport) {
    TabBar tabs(host.get());
    // A bar without tabs has no width: left and right are both 11. Adding tabs moves the right
    // edge.
    EXPECT_EQ(tabs.rect(), (Rect{11, 11, 11, 50}));
    tabs.addTextTab("tt_ok");
    tabs.addTextTab("tt_cancel");
    tabs.addPictureTab(37, 13);
    EXPECT_EQ(tabs.lastIndex(), 2);
    EXPECT_GT(tabs.width(), 0);
    // The result tells whether the selection changed. Repeating the selected tab or naming an
    // index past the last one returns false and sends no event, so the host has just one.
    EXPECT_TRUE(tabs.select(0));
    EXPECT_FALSE(tabs.select(0));
    EXPECT_FALSE(tabs.select(7));
    ASSERT_EQ(host->events.size(), 1u);
    const int lastX = tabs.right() - 2;
    click(lastX, 30);
    EXPECT_EQ(tabs.selected(), 2);
    EXPECT_EQ(host->events.back().second, 2);
    // The one sound belongs to the click. Selecting tab 0 from code before it was silent.
    EXPECT_EQ(feedback().sounds, std::vector<int>{16});
    click(lastX, 30); // the selected tab again: nothing
    EXPECT_EQ(host->events.size(), 2u);
    tabs.drawIfVisible();
}

TEST_F(Lists, GaugeLengths) {
    // A full bar is 100 pixels long on this gauge of 104, so the expected lengths read as
    // percentages: 15 in 10 to 20 gives 50, and 1 in 0 to 3 gives 33. For an empty range the bar
    // is full when the value reaches it and empty when the value is below it.
    BarGauge g(host.get(), Rect{0, 0, 104, 20});
    struct Case {
        float minimum, maximum, value;
        int length;
    } cases[] = {
        {0, 100, 50, 50},  {0, 100, 150, 100}, {0, 100, -5, 0},  {10, 20, 15, 50},
        {5, 5, 5, 100},    {5, 5, 4, 0},       {0, 3, 1, 33},    {0, 8, 1, 13}, // 12.5 away from zero
    };
    for (const Case& c : cases) {
        g.setRange(c.minimum, c.maximum);
        g.setValue(c.value);
        EXPECT_EQ(g.barLength(), c.length) << c.minimum << " " << c.maximum << " " << c.value;
    }
    g.setCaption("42%");
    g.drawIfVisible();
}

// ---- Popup menus ----

struct Menu : PopupMenu {
    Menu(Widget* parent, int x, int y, std::vector<std::string>* log) : PopupMenu(parent, Rect{x, y, x, y}), log(log) {}
    // The entry shows when the menu is really deleted, not just closed. The log must therefore
    // outlive the menu; it is a member of the fixture or passed in from there.
    ~Menu() override { log->push_back("menu~"); }
    void onChoice(int row) override { log->push_back("choice " + std::to_string(row)); }
    std::vector<std::string>* log;
};

class Popups : public ToolkitTest {
protected:
    // The menu begins without a size and grows by 30 pixels with each row. Nobody deletes it here:
    // closing it does, so the returned pointer must not be used after close() or a click outside.
    Menu* open(int x, int y, int rows) {
        auto* m = new Menu(root(), x, y, &log);
        for (int i = 0; i < rows; ++i) new AutoLabel(m, "row");
        return m;
    }
    std::vector<std::string> log;
};

TEST_F(Popups, RowsChoiceAndClosing) {
    Menu* m = open(100, 100, 3);
    EXPECT_EQ(m->height(), 90);
    EXPECT_EQ(m->childAt(2)->rect(), (Rect{100, 160, m->right(), 190}));
    // An open popup pauses the game once and sits on top of the frame stack. Both are undone when
    // it closes, as the end of this test checks.
    EXPECT_EQ(feedback().pauseCount, 1);
    EXPECT_EQ(app->frameStack()->top(), m);
    m->childAt(1)->disable();
    // A disabled row neither closes the popup nor is chosen.
    EXPECT_TRUE(press(110, 140));
    EXPECT_TRUE(log.empty());
    // y = 175 is row (175 - 100) / 30 = 2. The log holds the choice alone and no "menu~", so
    // making a choice does not close this menu by itself.
    EXPECT_TRUE(press(110, 175));
    EXPECT_EQ(log, std::vector<std::string>{"choice 2"});
    EXPECT_EQ(m->highlighted(), 2);
    EXPECT_EQ(feedback().sounds, std::vector<int>{16});
    // Keys: Down from none highlights the first row, Enter chooses it, Escape closes.
    move(900, 700);
    EXPECT_EQ(m->highlighted(), -1);
    // With no row highlighted, Up has nowhere to go and leaves -1, while Down enters the menu at
    // row 0. Both keys count as handled.
    EXPECT_TRUE(key(sys::VK_UP));
    EXPECT_EQ(m->highlighted(), -1);
    EXPECT_TRUE(key(sys::VK_DOWN));
    EXPECT_TRUE(key(sys::VK_RETURN));
    EXPECT_EQ(log.back(), "choice 0");
    EXPECT_FALSE(key('A'));
    // A click outside closes and deletes it once the click is handled.
    EXPECT_TRUE(press(900, 700));
    EXPECT_EQ(log.back(), "menu~");
    EXPECT_EQ(feedback().pauseCount, 0);
    EXPECT_EQ(app->frameStack()->size(), 1u);
    EXPECT_EQ(app->dispatcher()->capture(), nullptr);
}

TEST_F(Popups, ChoiceOnlyWhileAlive) {
    struct Closer : Probe {
        using Probe::Probe;
        // Closes the menu from inside its own notification. The cast holds because the menu is
        // this parent's only child.
        void onChildEvent(Widget* child, int) override { static_cast<PopupMenu*>(child)->close(); }
    };
    Closer parent(root(), Rect{0, 0, 1024, 768});
    auto* m = new Menu(&parent, 100, 100, &log);
    new AutoLabel(m, "only");
    press(110, 110);
    // The parent hears of the click before onChoice would run. Once the parent has closed the
    // menu, onChoice must not be called any more, so the log has no "choice 0".
    EXPECT_EQ(log, std::vector<std::string>{"menu~"});
}

TEST_F(Popups, PlacementNearTheEdges) {
    Widget control(root(), Rect{900, 700, 1000, 730});
    struct Case {
        Rect anchor;
        int rows;
        const char* caption;
        Rect expected;
    } cases[] = {
        // Room on the right: beside the control.
        {Rect{100, 100, 200, 130}, 2, nullptr, Rect{204, 100, 304, 160}},
        // No room on the right: left of it; no room below: lifted.
        {Rect{900, 700, 1000, 730}, 3, nullptr, Rect{796, 677, 896, 767}},
        // A title bar above the top stays on the screen.
        {Rect{100, 0, 200, 30}, 1, "Title", Rect{204, 28, 304, 58}},
    };
    // The gap to the control is 4 pixels: 200 + 4 = 204 on the right. For the control at 900 to
    // 1000 the menu would end at 1104, so it goes to the left and ends at 900 - 4 = 896; three
    // rows from 700 would reach 790, so the top rises to 767 - 90 = 677. The title bar takes 28
    // pixels above the menu's rect.
    for (const Case& c : cases) {
        log.clear();
        Widget anchor(root(), c.anchor);
        Menu* m = open(0, 0, 0);
        // The minimum width is set before the rows arrive. The short rows do not exceed it, which
        // makes the expected rects independent of the font.
        m->ensureWidth(100);
        for (int i = 0; i < c.rows; ++i) new AutoLabel(m, "x");
        if (c.caption) m->setCaption(c.caption);
        m->showBeside(&anchor);
        EXPECT_EQ(m->rect(), c.expected) << c.anchor.left << "," << c.anchor.top;
        // The rows must follow when the menu is moved, or clicks would land on the wrong ones.
        for (int i = 0; i < m->childCount(); ++i) EXPECT_EQ(m->childAt(i)->top(), m->top() + 30 * i);
        m->close();
    }
    Menu* m = open(0, 0, 2);
    m->showAt(2000, 2000);
    // One pixel is kept free beyond the right edge, and likewise beyond the left edge below.
    EXPECT_LE(m->right() + 1, 1023);
    EXPECT_LE(m->bottom(), 767);
    m->showAt(-50, -50);
    EXPECT_GE(m->left() - 1, 0);
    EXPECT_GE(m->top(), 0);
    m->close();
}

TEST_F(Popups, WidenedByItsRowsAndCaption) {
    Menu* m = open(10, 50, 0);
    new AutoLabel(m, "a rather long row of text");
    // A row asks for its text plus 16 pixels, a caption for its text plus 20. The wider of the two
    // sets the width of the menu, and the rows that already exist are stretched to match.
    const int w = m->childAt(0)->textWidth("a rather long row of text") + 16;
    EXPECT_EQ(m->width(), w);
    EXPECT_EQ(m->childAt(0)->width(), w);
    m->setCaption("An even longer caption for the popup");
    EXPECT_EQ(m->width(), m->textWidth(m->caption()) + 20);
    EXPECT_EQ(m->childAt(0)->width(), m->width());
    m->drawIfVisible();
    m->close();
}

// ---- Tooltips ----

class Tooltips : public ToolkitTest {};

TEST_F(Tooltips, DelayKeysAndLeaving) {
    Control c(root(), Rect{100, 100, 200, 130}, "tt_help", nullptr, false);
    TooltipManager& tips = TooltipManager::get();
    move(150, 110);
    EXPECT_EQ(tips.target(), &c);
    // 300 is too short for the tooltip and 600 is enough. If the move below did not restart the
    // wait, the second frame(300) would bring the total to 600 and show it too early.
    frame(300);
    EXPECT_FALSE(tips.isVisible());
    move(151, 110); // moving restarts the wait
    frame(300);
    EXPECT_FALSE(tips.isVisible());
    frame(300);
    EXPECT_TRUE(tips.isVisible());
    EXPECT_EQ(tips.lines(), std::vector<std::string>{"Help on this window"});
    // A key hides it; resting longer does not bring it back until the pointer moves onto a control.
    key('A');
    EXPECT_FALSE(tips.isVisible());
    EXPECT_EQ(tips.target(), nullptr);
    frame(1000);
    EXPECT_FALSE(tips.isVisible());
    move(152, 110);
    frame(600);
    EXPECT_TRUE(tips.isVisible());
    // Mouse movement alone does not hide it; leaving the control does.
    move(153, 111);
    EXPECT_TRUE(tips.isVisible());
    move(500, 500);
    frame(16);
    EXPECT_FALSE(tips.isVisible());
    EXPECT_EQ(tips.target(), nullptr);
}

TEST_F(Tooltips, ClickHidesAndDestroyedTargetClears) {
    auto* c = new Control(root(), Rect{100, 100, 200, 130}, "tt_help", nullptr, false);
    TooltipManager& tips = TooltipManager::get();
    move(150, 110);
    frame(600);
    ASSERT_TRUE(tips.isVisible());
    press(150, 110);
    EXPECT_FALSE(tips.isVisible());
    move(150, 111);
    frame(600);
    ASSERT_TRUE(tips.isVisible());
    // The manager holds a plain pointer to the control, so the control's destruction must clear
    // it. The redraw is only requested at this point and carried out by the next frame, not from
    // within the destructor.
    delete c;
    EXPECT_FALSE(tips.isVisible());
    EXPECT_EQ(tips.target(), nullptr);
    EXPECT_TRUE(screenRedrawRequested());
    frame(16); // the uncovered screen is drawn at the frame's safe point
    EXPECT_FALSE(screenRedrawRequested());
}

TEST_F(Tooltips, PlacementNearTheEdges) {
    Control c(root(), Rect{0, 0, 1024, 768}, "tt_help", nullptr, false);
    TooltipManager& tips = TooltipManager::get();
    // Setting the target and the pointer directly and calling layout() skips the delay, so only
    // the placement is tested.
    tips.setTarget(&c);
    const int w = tips.textWidth("Help on this window");
    const int h = tips.fontHeight() + 1;
    struct Case {
        int x, y;
        Rect box;
    } cases[] = {
        {100, 100, Rect{100, 120, 100 + w + 15, 120 + h + 11}},
        {1000, 100, Rect{1000 - w - 16, 120, 1000 - 1, 120 + h + 11}}, // opens to the left
        {100, 740, Rect{100, 740 - h - 12, 100 + w + 15, 740 + -1}},  // opens above
    };
    for (const Case& k : cases) {
        recordPointer(k.x, k.y);
        tips.layout();
        EXPECT_EQ(tips.rect(), k.box) << k.x << "," << k.y;
    }
}

} // namespace
