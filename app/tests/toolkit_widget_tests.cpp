// Buttons, the dialog frame, text widgets and the edit field.
#include <string>
#include <vector>

#include "app/buttons.h"
#include "app/dialog_frame.h"
#include "app/display.h"
#include "app/edit_field.h"
#include "app/image.h"
#include "app/text_widgets.h"
#include "app/widget_lifetime.h"
#include "og/ograf.h"
#include "toolkit_fixture.h"

namespace {

using namespace tktest;

// ---- Buttons ----

class Buttons : public ToolkitTest {};

TEST_F(Buttons, PressReleaseAndClick) {
    Probe parent(root(), Rect{0, 0, 1024, 768});
    PictureButton b(&parent, Rect{10, 10, 40, 10}, nullptr, nullptr);
    // The rectangle starts with no height, as top and bottom are both 10. Setting the picture
    // moves the bottom to 40 and keeps the other edges, so the presses at (20, 20) below land
    // inside the button.
    b.setPicture(33, 26);
    EXPECT_EQ(b.rect(), (Rect{10, 10, 40, 40})); // one frame and 4 pixels high
    EXPECT_EQ(b.visualState(), 0);

    EXPECT_TRUE(press(20, 20));
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(b.visualState(), 1);
    EXPECT_TRUE(b.holdsCapture());
    // The sound belongs to the press, while the parent hears of the click after the release, so
    // one full click gives one sound and one event.
    EXPECT_EQ(feedback().sounds, std::vector<int>{16});
    EXPECT_TRUE(release(21, 21));
    EXPECT_FALSE(b.holdsCapture());
    ASSERT_EQ(parent.events.size(), 1u);
    EXPECT_EQ(parent.events[0].second, 0);

    // Pressed, moved off and released: no click, drawn unpressed again.
    press(20, 20);
    move(200, 200);
    // The release lands far outside the button and is still consumed, but no event is added: the
    // count stays at 1 from the first click.
    EXPECT_TRUE(release(200, 200));
    EXPECT_EQ(parent.events.size(), 1u);
    EXPECT_FALSE(b.isPressed());
    EXPECT_TRUE(b.isDirty());

    // A disabled button ignores the press, which goes on to others.
    b.disable();
    EXPECT_EQ(b.visualState(), 2);
    EXPECT_FALSE(press(20, 20));
    EXPECT_FALSE(b.isPressed());
}

TEST_F(Buttons, VisualStatesOfEachKind) {
    ToggleButton t(root(), Rect{0, 0, 30, 30}, nullptr, nullptr);
    ZoomPictureButton z(root(), Rect{100, 0, 130, 30});
    // For an enabled button the expected frame is checked XOR pressed: a press previews the state
    // that a click would lead to, so checked and pressed gives 0. A disabled button shows 2
    // whatever the other two flags are.
    struct Case {
        bool checked, pressed, enabled;
        int toggle;
    } cases[] = {
        {false, false, true, 0}, {false, true, true, 1}, {true, false, true, 1},
        {true, true, true, 0},   {true, false, false, 2}, {false, true, false, 2},
    };
    for (const Case& c : cases) {
        t.setChecked(c.checked);
        t.setEnabled(c.enabled);
        // The enabled flag is set before the press, so a disabled row gets a press that the button
        // refuses and must still show frame 2.
        if (c.pressed) press(10, 10);
        EXPECT_EQ(t.visualState(), c.toggle) << c.checked << c.pressed << c.enabled;
        // Ends a press before the next row. In the enabled rows this completes a click and flips
        // the check mark, which the setChecked at the start of the next row overwrites.
        release(10, 10);
    }
    // A click toggles.
    t.enable();
    t.setChecked(false);
    click(10, 10);
    EXPECT_TRUE(t.isChecked());
    // The zoom button always shows its image's first frame, even pressed.
    press(110, 10);
    EXPECT_TRUE(z.isPressed());
    EXPECT_EQ(z.visualState(), 0);
    release(110, 10);
}

TEST_F(Buttons, CheckBoxSize) {
    CheckBox bare(root(), Rect{50, 60, 500, 500}, nullptr, nullptr);
    // The right and bottom passed in are ignored: from (50, 60) the box measures 13 by 13, so it
    // ends at 63 and 73 and not at 500.
    EXPECT_EQ(bare.rect(), (Rect{50, 60, 63, 73}));
    CheckBox labelled(root(), Rect{50, 100, 0, 0}, nullptr, "tt_ok");
    EXPECT_GT(labelled.caption().size(), 0u);
    // The box takes 13 pixels and the caption its own text width, with 12 more for spacing. The
    // height stays that of the box.
    EXPECT_EQ(labelled.width(), 13 + labelled.textWidth(labelled.caption()) + 12);
    EXPECT_EQ(labelled.height(), 13);
    click(55, 105);
    EXPECT_TRUE(labelled.isChecked());
}

// ---- Dialog frame ----

struct TestDialog : DialogFrame {
    // The log is optional. When given, it must outlive the dialog, because the destructor writes
    // to it as well.
    TestDialog(const Rect& r, uint32_t flags, std::vector<std::string>* log = nullptr, const char* name = "d")
        : DialogFrame(r, "tt_help", flags), log(log), name(name) {}
    // This entry marks the moment of deletion, which lets a test check that it comes after the
    // callback's own entry.
    ~TestDialog() override {
        if (log) log->push_back(name + "~");
    }
    // Nothing here closes the dialog, yet the tests find "d~" right after "d:ok": the closing
    // comes from the base class and not from this override.
    void onOk() override {
        if (log) log->push_back(name + ":ok");
    }
    void onCancel() override {
        if (log) log->push_back(name + ":cancel");
    }
    std::vector<std::string>* log;
    std::string name;
};

class Dialogs : public ToolkitTest {};

TEST_F(Dialogs, CentringAndButtonLayout) {
    // With both centring flags set the screen wins: (1023 - 700) / 2 gives 161 and (767 - 560) / 2
    // gives 103, both rounded down. The dialog is made with new and has no matching delete, since
    // close() leads to its deletion.
    auto* screen = new TestDialog(Rect{0, 0, 700, 560}, DialogFrame::kCentreOnScreen | DialogFrame::kCentreOnMap);
    screen->build();
    EXPECT_EQ(screen->left(), 161);
    EXPECT_EQ(screen->top(), 103);
    screen->close();

    auto* map = new TestDialog(Rect{0, 0, 301, 201}, DialogFrame::kCentreOnMap);
    map->build();
    // The size is odd, so the sum of the edges is odd and the division drops a half. With the
    // width of 301 kept, left is 442 and right 743: 1185 / 2 = 592.
    EXPECT_EQ((map->left() + map->right()) / 2, 592);
    EXPECT_EQ((map->top() + map->bottom()) / 2, 363);
    map->close();

    struct Case {
        // In these rows OK sits at 611 and Cancel at 649. Help goes 68 pixels left of the leftmost
        // of them: 649 - 68 = 581 with Cancel alone, 611 - 68 = 543 with both. Minimise is 38
        // further left, at 505, or at 611 when it is alone.
        uint32_t flags;
        int ok, cancel, help, minimise; // lefts, -1 for none
    } cases[] = {
        {DialogFrame::kOk | DialogFrame::kCancel, 611, 649, -1, -1},
        {DialogFrame::kOk | DialogFrame::kCancel | DialogFrame::kHelp | DialogFrame::kMinimise, 611, 649, 543, 505},
        {DialogFrame::kCancel | DialogFrame::kHelp, -1, 649, 581, -1},
        {DialogFrame::kMinimise, -1, -1, -1, 611},
    };
    for (const Case& c : cases) {
        auto* d = new TestDialog(Rect{0, 0, 700, 560}, c.flags);
        d->build();
        // A failed ASSERT inside the lambda returns from the lambda alone, so the remaining
        // buttons are still checked and the dialog is still closed.
        auto check = [&](CaptionButton* b, int left, int id) {
            if (left < 0) {
                EXPECT_EQ(b, nullptr) << c.flags;
                return;
            }
            ASSERT_NE(b, nullptr) << c.flags;
            EXPECT_EQ(b->rect(), (Rect{left, 509, left + 30, 539})) << c.flags << " id " << id;
            EXPECT_EQ(b->id(), id);
        };
        check(d->okButton(), c.ok, -2);
        check(d->cancelButton(), c.cancel, -3);
        check(d->helpButton(), c.help, -4);
        check(d->minimiseButton(), c.minimise, -5);
        d->close();
    }
}

TEST_F(Dialogs, EnterAndEscape) {
    std::vector<std::string> log;
    // The result is the expected log, joined with blanks. The row with no flags shows that Enter
    // confirms even when there is no OK button, whereas an OK button that exists but is disabled
    // blocks it.
    struct Case {
        uint32_t flags;
        bool okEnabled, cancelEnabled, keys;
        uint32_t vk;
        bool consumed;
        const char* result;
    } cases[] = {
        {DialogFrame::kOk | DialogFrame::kCancel, true, true, true, sys::VK_RETURN, true, "d:ok d~"},
        {DialogFrame::kOk | DialogFrame::kCancel, true, true, true, sys::VK_ESCAPE, true, "d:cancel d~"},
        {0, true, true, true, sys::VK_RETURN, true, "d:ok d~"},
        {DialogFrame::kOk | DialogFrame::kCancel, false, true, true, sys::VK_RETURN, false, ""},
        // A disabled Cancel: Escape neither cancels nor confirms.
        {DialogFrame::kOk | DialogFrame::kCancel, true, false, true, sys::VK_ESCAPE, false, ""},
        {DialogFrame::kOk | DialogFrame::kCancel, true, true, false, sys::VK_RETURN, false, ""},
        {DialogFrame::kOk, true, true, true, 'A', false, ""},
    };
    for (const Case& c : cases) {
        // A row that fires nothing is closed by hand at the end of the loop, which logs "d~" too
        // late for its own check. Clearing here keeps that entry out of the next row.
        log.clear();
        auto* d = new TestDialog(Rect{0, 0, 400, 300}, c.flags, &log);
        d->build();
        // A button exists only if its flag was given, so the pointers are null in some rows.
        if (d->okButton()) d->okButton()->setEnabled(c.okEnabled);
        if (d->cancelButton()) d->cancelButton()->setEnabled(c.cancelEnabled);
        d->setKeysEnabled(c.keys);
        EXPECT_EQ(key(c.vk), c.consumed) << c.result;
        std::string got;
        for (const std::string& s : log) got += (got.empty() ? "" : " ") + s;
        EXPECT_EQ(got, c.result);
        // No callback ran, so the dialog is still open and would take the next row's key. In the
        // other rows d is already deleted and must not be touched.
        if (got.empty()) d->close();
        EXPECT_EQ(openWindowCount(), 0u);
    }
}

TEST_F(Dialogs, ClosedFromItsOwnButtonIsDeletedAfterTheCallback) {
    std::vector<std::string> log;
    // Taken before the dialog exists, so that the comparison at the end shows that the dialog and
    // its buttons removed every listener they added.
    const size_t listeners = app->dispatcher()->listenerCount();
    auto* d = new TestDialog(Rect{0, 0, 700, 560}, DialogFrame::kOk | DialogFrame::kCancel, &log);
    d->build();
    EXPECT_EQ(app->frameStack()->top(), d);
    EXPECT_EQ(app->dispatcher()->modalCount(), 1u);
    EXPECT_EQ(feedback().pauseCount, 1);
    // The rectangle is copied while the button exists. The release below deletes the dialog
    // together with its button, so from then on neither may be used through d.
    const Rect ok = d->okButton()->rect();
    press(ok.left + 5, ok.top + 5);
    EXPECT_TRUE(log.empty());
    release(ok.left + 5, ok.top + 5);
    // onOk ran inside the button's callback; the deletion came once the dispatch was over.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "d:ok");
    EXPECT_EQ(log[1], "d~");
    EXPECT_EQ(app->frameStack()->size(), 1u);
    EXPECT_EQ(app->dispatcher()->modalCount(), 0u);
    EXPECT_EQ(app->dispatcher()->capture(), nullptr);
    EXPECT_EQ(app->dispatcher()->listenerCount(), listeners);
    EXPECT_EQ(feedback().pauseCount, 0);
    EXPECT_EQ(root()->childCount(), 0);
}

TEST_F(Dialogs, ClosingInsideACallbackWaitsForTheSafePoint) {
    // A local class cannot use its function's automatic variables, so the flags are static. They
    // are also read after the object is gone, which rules out members.
    static bool gone = false, stillThere = false;
    // Static values survive from one run of the test to the next, so they are set afresh here.
    gone = stillThere = false;
    struct Closer : DialogFrame {
        Closer() : DialogFrame(Rect{0, 0, 200, 200}, nullptr, 0) {}
        ~Closer() override { gone = true; }
        bool onKeyDown(const InputEvent&) override {
            close();
            close(); // twice: deleted once
            // Still alive inside its own callback, but hidden and out of the drawing.
            stillThere = !gone && isClosing() && !isVisible() && pendingDelete(this);
            return true;
        }
    };
    // The pointer is not kept: construction alone puts the dialog where key() reaches it, and its
    // own close() brings about the deletion.
    new Closer;
    EXPECT_TRUE(key(sys::VK_SPACE));
    EXPECT_TRUE(stillThere);
    // The deletion is due once the dispatch has ended, which has happened by the time key()
    // returns.
    EXPECT_TRUE(gone);
    EXPECT_EQ(app->frameStack()->size(), 1u);
}

TEST_F(Dialogs, NestedDialogsKeepTheClockPaused) {
    auto* a = new TestDialog(Rect{0, 0, 300, 300}, 0);
    auto* b = new TestDialog(Rect{0, 0, 200, 200}, 0);
    // Neither dialog has been built, so it is the constructor that pushes the frame and pauses the
    // clock, once per dialog.
    EXPECT_EQ(feedback().pauseCount, 2);
    EXPECT_EQ(app->frameStack()->top(), b);
    a->close(); // out of order: b stays on top, the clock stays stopped
    EXPECT_EQ(feedback().pauseCount, 1);
    EXPECT_EQ(app->frameStack()->top(), b);
    b->close();
    EXPECT_EQ(feedback().pauseCount, 0);
    EXPECT_EQ(app->frameStack()->size(), 1u);
}

// The shade darkens the picture below once: a redraw of the dialog alone (a new page) lies on the
// shaded picture, and only a fresh picture below is shaded again.
TEST_F(Dialogs, ShadeIsLaidOncePerPictureBelow) {
    // Reads the top left pixel. The centred 300 by 200 dialog does not cover it, so a change there
    // comes from the shade and not from the dialog.
    auto corner = [] {
        int w = 0, h = 0;
        return ogSurfacePixels(screenSurface(), &w, &h)[0];
    };
    auto paintBelow = [] { ogFillRect(screenSurface(), 0xFFFFFF, 0, 0, 1023, 767); };
    paintBelow();
    auto* d = new TestDialog(Rect{0, 0, 300, 200}, DialogFrame::kShadeScreen | DialogFrame::kCentreOnScreen);
    d->build();
    frame();
    const uint16_t shaded = corner();
    EXPECT_NE(shaded, 0xFFFF);
    // Several redraws are made because a shade laid again on each one would darken the corner step
    // by step.
    for (int i = 0; i < 3; ++i) {
        d->markDirty();
        frame();
        EXPECT_EQ(corner(), shaded) << "redraw " << i;
    }
    // White is painted again before the full redraw. One shading of it must give the same value as
    // the first time; an unshaded corner would read 0xFFFF.
    paintBelow();
    app->redrawScreen();
    EXPECT_EQ(corner(), shaded);
    d->close();
}

TEST_F(Dialogs, ModalDialogBlocksTheScreenBelow) {
    PictureButton below(root(), Rect{10, 10, 40, 40}, nullptr, nullptr);
    auto* d = new TestDialog(Rect{500, 500, 700, 700}, 0);
    // The point is outside the dialog and on the button, so it is the modal state that stops the
    // press, not the dialog's area.
    EXPECT_FALSE(press(20, 20));
    EXPECT_FALSE(below.isPressed());
    d->close();
    EXPECT_TRUE(press(20, 20));
    release(20, 20);
}

TEST_F(Dialogs, HelpNeedsATopic) {
    static std::string shown;
    shown.clear();
    DialogFrame::setHelpHandler([](const std::string& topic, Widget*) { shown = topic; });
    auto* d = new TestDialog(Rect{0, 0, 700, 560}, DialogFrame::kHelp);
    d->build();
    const Rect h = d->helpButton()->rect();
    click(h.left + 5, h.top + 5);
    // No topic is set yet, so the click leaves the text empty.
    EXPECT_EQ(shown, "");
    d->setHelpTopic("hlp_test");
    click(h.left + 5, h.top + 5);
    EXPECT_EQ(shown, "hlp_test");
    d->close();
    // The handler is set through the class and outlives this dialog, so it is removed to keep it
    // from being called in later tests.
    DialogFrame::setHelpHandler(nullptr);
}

TEST_F(Dialogs, ShutdownDeletesOpenDialogsTopFirstBeforeTheRoot) {
    static std::vector<std::string> order;
    order.clear();
    struct Marked : TestDialog {
        Marked(const Rect& r, const char* n) : TestDialog(r, 0, nullptr, n) {}
        // The body of this destructor runs before the base parts are destroyed, so name can still
        // be read. The entry also records whether the application still had its root widget at
        // that moment.
        ~Marked() override {
            GameApplication* a = GameApplication::current();
            order.push_back(name + (a && a->rootWidget() ? " with the root" : " after the root"));
        }
    };
    new Marked(Rect{0, 0, 300, 300}, "first");
    new Marked(Rect{0, 0, 200, 200}, "second");
    // Neither dialog was closed, so the shutdown has to delete both. The one opened last goes
    // first, and the root must still exist for each.
    app->shutdown();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "second with the root");
    EXPECT_EQ(order[1], "first with the root");
    EXPECT_EQ(openWindowCount(), 0u);
    EXPECT_EQ(feedback().pauseCount, 0);
    app.reset();
}

// ---- Text widgets ----

class TextWidgets : public ToolkitTest {};

TEST_F(TextWidgets, MultiLineWrapsAndEmptiesTheCaption) {
    TextView v(root(), Rect{0, 0, 120, 200}, nullptr);
    v.setMultiLine(true);
    v.setCaption("one two three four five six seven eight nine ten");
    EXPECT_TRUE(v.caption().empty());
    ASSERT_GT(v.lines().size(), 1u);
    const int metric = v.fontHeight();
    const int n = static_cast<int>(v.lines().size());
    // Each line takes the font height plus 2, and the gap after the last one is taken off: 3 lines
    // of height 10 would give 3 * 12 - 2 = 34.
    EXPECT_EQ(v.textHeight(), n * (metric + 2) - 2);
    // A wrapped line keeps a blank at its end, as the "%n " check below shows, so it may pass the
    // 120 pixels by the width of one blank.
    for (const std::string& l : v.lines()) EXPECT_LE(v.textWidth(l), 120 + v.textWidth(" "));
    v.appendLine("a very long line that is not wrapped again at all");
    EXPECT_EQ(static_cast<int>(v.lines().size()), n + 1);
    EXPECT_EQ(v.lines().back(), "a very long line that is not wrapped again at all");
    // A format in data is text like any other.
    v.setCaption("100% %s %d %n");
    // Setting a caption replaces the earlier lines, the appended one included.
    ASSERT_EQ(v.lines().size(), 1u);
    EXPECT_EQ(v.lines()[0], "100% %s %d %n ");
    v.drawIfVisible();
    TextView single(root(), Rect{0, 0, 100, 30}, nullptr);
    // Without the multi-line mode there is no list of lines to add to, so the call has no effect.
    single.appendLine("ignored");
    EXPECT_TRUE(single.lines().empty());
}

TEST_F(TextWidgets, LinkHoverClickAndDestruction) {
    Probe parent(root(), Rect{0, 0, 1024, 768});
    // Made with new, since the test deletes it by hand at the end while it is highlighted.
    auto* link = new LinkText(&parent, Rect{100, 100, 200, 120}, "tt_help");
    // Not highlighted: a click is not the link's.
    EXPECT_FALSE(press(150, 110));
    move(150, 110);
    EXPECT_TRUE(link->isHighlighted());
    EXPECT_TRUE(link->holdsCapture());
    EXPECT_EQ(feedback().cursorKinds, std::vector<int>{8});
    EXPECT_TRUE(press(150, 110));
    EXPECT_TRUE(link->isPressed());
    EXPECT_TRUE(release(150, 110));
    ASSERT_EQ(parent.events.size(), 1u);
    EXPECT_FALSE(link->isPressed());
    // A finished click also ends the highlight, although the pointer is still over the link. The
    // next move over it turns the highlight on again.
    EXPECT_FALSE(link->isHighlighted());
    EXPECT_FALSE(link->holdsCapture());
    EXPECT_TRUE(feedback().cursorKinds.empty());
    EXPECT_EQ(feedback().sounds, std::vector<int>{16});
    // Leaving the link turns it off.
    move(150, 110);
    move(300, 300);
    EXPECT_FALSE(link->isHighlighted());
    // The pops are counted from the start of the test: one for the click and one for leaving. The
    // deletion below makes it three, so every push is matched.
    EXPECT_EQ(feedback().cursorPops, 2);
    // Destroyed while highlighted: finger and capture given back.
    move(150, 110);
    delete link;
    EXPECT_EQ(app->dispatcher()->capture(), nullptr);
    EXPECT_TRUE(feedback().cursorKinds.empty());
    EXPECT_EQ(feedback().cursorPops, 3);
}

TEST_F(TextWidgets, PictureViewGivesBackWhatItTook) {
    ResourceManager& rm = ResourceManager::get();
    // The test takes a reference of its own, so the count is 1 before the view comes in and keep
    // stays valid for the comparison below.
    Image* keep = rm.getPicture(42);
    PictureView v(root(), Rect{0, 0, 50, 50});
    v.setPicture(42);
    EXPECT_EQ(rm.pictures().references(42), 2);
    v.setPictureFile("scrlptr.qib", "dlg.pal");
    // Changing to a file releases the view's share of picture 42 and leaves the test's own. A
    // picture from a file has no number, hence the -1.
    EXPECT_EQ(rm.pictures().references(42), 1);
    EXPECT_EQ(v.pictureId(), -1);
    ASSERT_NE(v.image(), nullptr);
    EXPECT_NE(v.image(), keep);
    EXPECT_GT(v.image()->width(), 0);
    rm.releasePicture(42);
}

// ---- Edit field ----

class EditFields : public ToolkitTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because root() is needed to make the host.
        ToolkitTest::SetUp();
        host = std::make_unique<Probe>(root(), Rect{0, 0, 1024, 768});
        // The bottom of 0 is a placeholder, as the field sets its own height, which the first test
        // finds to be 30.
        field = std::make_unique<EditField>(host.get(), Rect{100, 100, 400, 0}, nullptr, nullptr);
    }
    void TearDown() override {
        // Taken down in the reverse order: the field before the host that is its parent, and both
        // before the toolkit they live in.
        field.reset();
        host.reset();
        ToolkitTest::TearDown();
    }
    void type(const std::string& s) {
        // The cast keeps a byte above 0x7F, such as 0xB2, from turning negative where char is
        // signed.
        for (char c : s) typeChar(static_cast<uint8_t>(c));
    }
    std::unique_ptr<Probe> host;
    std::unique_ptr<EditField> field;
};

TEST_F(EditFields, ModesAndLimits) {
    EXPECT_EQ(field->height(), 30);
    EXPECT_FALSE(typeChar('a')); // not editing: not the field's
    click(150, 110);
    ASSERT_TRUE(field->isEditing());
    EXPECT_TRUE(field->holdsCapture());
    type("Ab 1.,-()/@!#");
    EXPECT_EQ(field->caption(), "Ab 1.,-()/@"); // ! and # refused but consumed
    field->setCaption("");
    field->setMaxLength(3);
    type("abcd");
    EXPECT_EQ(field->caption(), "abc");
    EXPECT_TRUE(typeChar('e')); // refused, still consumed
    // A limit of -1 means no limit. With the 3 still in force the four digits below would not fit.
    field->setMaxLength(-1);
    field->setCaption("");
    field->beginEdit();
    field->setDigitsOnly(true);
    // The minus, the x, the byte 0xB2 and the blank are refused, which leaves 1234. The blank also
    // ends the hex escape; without it the 4 would be read as part of it.
    type("-12x3\xB2 4");
    EXPECT_EQ(field->caption(), "1234");
    EXPECT_EQ(field->number(), 1234);
    field->setCaption("-5");
    EXPECT_EQ(field->number(), 5); // never negative
    field->setCaption("99999999999");
    // Values too large for a 32-bit int stop at its maximum instead of wrapping round.
    EXPECT_EQ(field->number(), 2147483647);
}

TEST_F(EditFields, TextStopsAtTheFieldsEdge) {
    click(150, 110);
    type(std::string(200, 'W'));
    EXPECT_GT(field->caption().size(), 5u);
    EXPECT_LT(field->caption().size(), 200u);
    // No length limit is set here, so the width does the stopping: the field is 300 wide and the
    // text must stay below 284.
    EXPECT_LT(field->textWidth(field->caption()), field->width() - 16);
}

TEST_F(EditFields, CaretKeys) {
    field->setCaption("abc");
    field->beginEdit();
    EXPECT_EQ(field->caret(), 3);
    // The steps share one field, and each starts where the one before ended: Left moves the caret
    // from 3 to 2, Backspace then removes the b and leaves "ac" with the caret at 1.
    struct Step {
        uint32_t vk;
        int caret;
        const char* text;
    } steps[] = {
        {sys::VK_DELETE, 3, "abc"}, // at the end: nothing
        {sys::VK_LEFT, 2, "abc"},   {sys::VK_BACK, 1, "ac"},   {sys::VK_HOME, 0, "ac"},
        {sys::VK_BACK, 0, "ac"},    {sys::VK_LEFT, 0, "ac"},   {sys::VK_DELETE, 0, "c"},
        {sys::VK_RIGHT, 1, "c"},    {sys::VK_RIGHT, 1, "c"},   {sys::VK_HOME, 0, "c"},
        {sys::VK_END, 1, "c"},
    };
    for (const Step& s : steps) {
        // An editing key is consumed even when it changes nothing, such as Delete at the end or
        // Left at the start.
        EXPECT_TRUE(key(s.vk));
        EXPECT_EQ(field->caret(), s.caret) << s.vk;
        EXPECT_EQ(field->caption(), s.text) << s.vk;
    }
    EXPECT_FALSE(key(sys::VK_F1));
    key(sys::VK_HOME);
    typeChar('x');
    EXPECT_EQ(field->caption(), "xc");
    EXPECT_EQ(field->caret(), 1);
}

TEST_F(EditFields, EndingTheEditing) {
    struct Case {
        uint32_t vk; // 0: a left press elsewhere
        int code;
    } cases[] = {{sys::VK_RETURN, kEditEntered}, {sys::VK_ESCAPE, kEditLeft}, {0, kEditLeft}};
    for (const Case& c : cases) {
        host->events.clear();
        field->beginEdit();
        typeChar('z');
        if (c.vk) key(c.vk);
        else press(900, 700);
        EXPECT_FALSE(field->isEditing());
        // A caret of -1 stands for no editing, as 0 is a real position before the first character.
        EXPECT_EQ(field->caret(), -1);
        EXPECT_FALSE(field->holdsCapture());
        ASSERT_EQ(host->events.size(), 1u);
        EXPECT_EQ(host->events[0].second, c.code);
    }
    EXPECT_EQ(field->caption(), "zzz"); // the typed text stays whichever way it ends
    // A right press on the field is consumed during editing and passed on otherwise.
    EXPECT_FALSE(dispatch(sys::WM_RBUTTONDOWN, 0, 150, 110));
    field->beginEdit();
    EXPECT_TRUE(dispatch(sys::WM_RBUTTONDOWN, 0, 150, 110));
}

TEST_F(EditFields, CaretBlinksWithFrameTime) {
    field->beginEdit();
    frame(10);
    EXPECT_TRUE(field->isOn());
    // The field is a child of the root: it blinks while the root is updated.
    frame(600);
    // Each step of 600 is long enough for one change, while the 10 before it was too short: on,
    // off, on.
    EXPECT_FALSE(field->isOn());
    frame(600);
    EXPECT_TRUE(field->isOn());
    typeChar('q'); // typing restarts the period, on
    EXPECT_TRUE(field->isOn());
}

} // namespace
