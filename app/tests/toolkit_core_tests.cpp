// The input dispatcher, the widget tree, controls and observers.
#include <memory>
#include <string>
#include <vector>

#include "app/control.h"
#include "app/input_dispatcher.h"
#include "app/observable.h"
#include "app/tooltip_manager.h"
#include "app/widget_lifetime.h"
#include "toolkit_fixture.h"

namespace {

using namespace tktest;

// A listener that logs which of its operations ran and consumes what it is told to.
struct Recorder : InputListener {
    // Recorders in a test share one log through this reference, so the order of its entries is the
    // order of calls across listeners. The vector must outlive them, which is why tests declare it
    // first.
    Recorder(std::string n, std::vector<std::string>& log) : name(std::move(n)), log(log) {}
    // Each handler returns what this returns, so consume decides whether the listener claims the
    // event. An entry reads like "a:move".
    bool note(const char* what, const InputEvent& e) {
        log.push_back(name + ":" + what);
        lastCaptured = e.captured;
        return consume;
    }
    bool onMouseMove(const InputEvent& e) override { return note("move", e); }
    bool onLeftDown(const InputEvent& e) override { return note("ldown", e); }
    bool onLeftUp(const InputEvent& e) override { return note("lup", e); }
    bool onRightUp(const InputEvent& e) override { return note("rup", e); }
    bool onKeyDown(const InputEvent& e) override { return note("key", e); }
    bool onChar(const InputEvent& e) override { return note("char", e); }
    bool onLeftDoubleClick(const InputEvent& e) override { return note("dbl", e); }
    std::string name;
    std::vector<std::string>& log;
    bool consume = false;
    // The capture holder named by the latest event this listener received; it stays null until a
    // handler has run.
    InputListener* lastCaptured = nullptr;
};

// The separator depends on whether the result is still empty, so there is no leading space:
// {"a:key", "c:key"} gives "a:key c:key", and an empty log gives "".
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

TEST(InputDispatch, CaptureModalMarksAndOrder) {
    struct Case {
        const char* what;
        int modalAt;    // index of the listener pushed as modal, -1 none
        int captureAt;  // index of the listener holding the capture, -1 none
        int consumerAt; // index of the listener that consumes, -1 none
        uint32_t message;
        bool consumed;
        // The expected log as joined() writes it; an empty string means that no listener was
        // called.
        const char* asked;
    } cases[] = {
        {"first consumer ends the walk", -1, -1, 0, sys::WM_MOUSEMOVE, true, "a:move"},
        {"nobody consumes: all asked in order", -1, -1, -1, sys::WM_LBUTTONDOWN, false, "a:ldown b:ldown c:ldown"},
        {"a modal mark hides what came before", 1, -1, -1, sys::WM_KEYDOWN, false, "b:key c:key"},
        {"the listener after the mark still gets it", 1, -1, 2, sys::WM_CHAR, true, "b:char c:char"},
        {"a captured listener alone, even before the mark", 1, 0, 2, sys::WM_LBUTTONDOWN, false, "a:ldown"},
        {"a captured listener's result is the dispatch's", -1, 2, 2, sys::WM_MOUSEMOVE, true, "c:move"},
        {"a release without capture reaches nobody", -1, -1, 0, sys::WM_LBUTTONUP, false, ""},
        {"a right release without capture too", -1, -1, 0, sys::WM_RBUTTONUP, false, ""},
        {"a release goes to the captured listener", -1, 1, 1, sys::WM_LBUTTONUP, true, "b:lup"},
        {"double clicks are dispatched", -1, -1, 1, sys::WM_LBUTTONDBLCLK, true, "a:dbl b:dbl"},
        {"right double clicks are not", -1, -1, 0, sys::WM_RBUTTONDBLCLK, false, ""},
        {"middle buttons are not", -1, -1, 0, sys::WM_MBUTTONDOWN, false, ""},
        {"system characters are not", -1, -1, 0, sys::WM_SYSCHAR, false, ""},
    };
    // Listeners and dispatcher are rebuilt for every row, so no capture, modal mark, consume flag
    // or log entry carries over into the next one.
    for (const Case& c : cases) {
        std::vector<std::string> log;
        Recorder a("a", log), b("b", log), cc("c", log);
        Recorder* all[] = {&a, &b, &cc};
        InputDispatcher d;
        // Push order is the order of asking. With modalAt 1 the mark belongs to b, so a is passed
        // over and a key press logs "b:key c:key".
        for (int i = 0; i < 3; ++i) d.push(all[i], i == c.modalAt);
        if (c.captureAt >= 0) d.setCapture(all[c.captureAt]);
        if (c.consumerAt >= 0) all[c.consumerAt]->consume = true;
        EXPECT_EQ(d.dispatch(c.message, 0, sys::makeLParam(3, 4)), c.consumed) << c.what;
        EXPECT_EQ(joined(log), c.asked) << c.what;
        // The event must name the capture holder even to the holder itself. This relies on each
        // row with a capture using a message that reaches the holder; otherwise lastCaptured would
        // still be null.
        if (c.captureAt >= 0) {
            EXPECT_EQ(all[c.captureAt]->lastCaptured, all[c.captureAt]) << c.what;
        }
    }
}

TEST(InputDispatch, PopByIdentityClearsCaptureAndMark) {
    std::vector<std::string> log;
    Recorder a("a", log), b("b", log), c("c", log);
    InputDispatcher d;
    d.push(&a, false);
    d.push(&b, true);
    d.push(&c, false);
    // b now sits in the middle, carries the modal mark and holds the capture, so a single pop has
    // to undo all three.
    d.setCapture(&b);
    // b leaves before c, out of order: only b goes, and nothing points at it any more.
    d.pop(&b);
    EXPECT_EQ(d.listenerCount(), 2u);
    EXPECT_EQ(d.modalCount(), 0u);
    EXPECT_EQ(d.capture(), nullptr);
    // a was hidden behind b's mark. Its entry in the log shows that the mark really went with b
    // and not just the count.
    d.dispatch(sys::WM_KEYDOWN, 13, 0);
    EXPECT_EQ(joined(log), "a:key c:key");
    d.pop(&b); // a second pop of the same listener is harmless
    EXPECT_EQ(d.listenerCount(), 2u);
}

TEST(InputDispatch, HandlersMayUnregisterListenersDuringTheWalk) {
    std::vector<std::string> log;
    InputDispatcher d;
    // Pops another listener from inside its own key handler, while the dispatcher is still walking
    // its listeners. It returns false so that the walk goes on past it.
    struct Remover : Recorder {
        using Recorder::Recorder;
        bool onKeyDown(const InputEvent& e) override {
            note("key", e);
            dispatcher->pop(victim);
            return false;
        }
        InputDispatcher* dispatcher = nullptr;
        InputListener* victim = nullptr;
    };
    Remover a("a", log);
    Recorder b("b", log), c("c", log);
    a.dispatcher = &d;
    // The victim is the very next listener in line. A walk over a plain copy of the list would
    // still call b, and the removal must not make the walk miss c either.
    a.victim = &b;
    d.push(&a, false);
    d.push(&b, false);
    d.push(&c, false);
    EXPECT_FALSE(d.dispatch(sys::WM_KEYDOWN, 65, 0));
    EXPECT_EQ(joined(log), "a:key c:key");
}

class Dispatch : public ToolkitTest {};

TEST_F(Dispatch, PointerIsRecordedExceptForUncapturedReleases) {
    move(100, 200);
    EXPECT_EQ(pointerPosition(), (Point{100, 200}));
    release(300, 400); // reaches nobody: not pointer input
    EXPECT_EQ(pointerPosition(), (Point{100, 200}));
    // Idle time is frame time since the last mouse message.
    frame(250);
    // The clock moved on by 250 ms, which is 0.25 s; the tolerance allows for small differences in
    // how frame time is measured.
    EXPECT_NEAR(pointerIdleSeconds(), 0.25f, 0.02f);
    move(101, 200);
    // No frame has run since this move, so the idle time is exactly zero.
    EXPECT_FLOAT_EQ(pointerIdleSeconds(), 0.0f);
}

// ---- Widgets ----

class Widgets : public ToolkitTest {};

// Left and top edges belong to the rectangle, right and bottom do not: for {10, 20, 30, 40} the
// last point inside is (29, 39).
TEST_F(Widgets, RectanglesAreHalfOpen) {
    Widget w(nullptr, Rect{10, 20, 30, 40});
    EXPECT_TRUE(w.hitTest(Point{10, 20}));
    EXPECT_TRUE(w.hitTest(Point{29, 39}));
    EXPECT_FALSE(w.hitTest(Point{30, 25}));
    EXPECT_FALSE(w.hitTest(Point{15, 40}));
    // Moving keeps the size: 30 - 10 and 40 - 20 give 20 by 20 at the new origin. The resize below
    // keeps the top left corner instead.
    w.moveTo(0, 0);
    EXPECT_EQ(w.rect(), (Rect{0, 0, 20, 20}));
    w.resize(5, 6);
    EXPECT_EQ(w.rect(), (Rect{0, 0, 5, 6}));
}

TEST_F(Widgets, ShowAndHideCallOnlyOnChange) {
    Probe p(nullptr, Rect{});
    // A new widget already counts as shown, so this first call changes nothing and must not reach
    // onShow().
    p.show();
    EXPECT_EQ(p.shows, 0);
    p.hide();
    p.hide();
    p.show();
    EXPECT_EQ(p.hides, 1);
    EXPECT_EQ(p.shows, 1);
}

TEST_F(Widgets, LazyRedrawDrawsOnlyTheDirtySubtree) {
    Probe top(nullptr, Rect{0, 0, 100, 100});
    // Children on the stack are declared after their parent. They are destroyed first and leave
    // its child list, so the parent does not try to delete them.
    Probe a(&top, Rect{0, 0, 50, 50}), a1(&a, Rect{0, 0, 10, 10}), b(&top, Rect{50, 0, 100, 50});
    top.update(); // nothing is dirty yet
    // The counters only ever go up, so a sum of zero means that none of the four was drawn.
    EXPECT_EQ(top.draws + a.draws + a1.draws + b.draws, 0);
    a1.markDirty();
    top.update();
    EXPECT_EQ(a1.draws, 1);
    EXPECT_EQ(a.draws + b.draws + top.draws, 0);
    a.markDirty();
    a1.markDirty();
    top.update();
    // The parent draws its child once, and the child is clean afterwards.
    EXPECT_EQ(a.draws, 1);
    // One draw from the first round and one through a. A third would mean that update() drew a1
    // again for its own mark after a had already drawn it.
    EXPECT_EQ(a1.draws, 2);
    EXPECT_EQ(b.draws, 0);
    EXPECT_FALSE(a1.isDirty());
}

TEST_F(Widgets, HiddenDirtyWidgetWaitsUntilShown) {
    Probe top(nullptr, Rect{0, 0, 100, 100});
    Probe w(&top, Rect{0, 0, 10, 10}), inner(&w, Rect{0, 0, 5, 5});
    w.hide();
    w.markDirty();
    inner.markDirty();
    top.update();
    EXPECT_EQ(w.draws, 0);
    EXPECT_EQ(inner.draws, 0); // nothing of a hidden subtree is drawn
    // The skipped update must leave the mark in place, because it is what gets w drawn once it is
    // shown again.
    EXPECT_TRUE(w.isDirty());
    w.show();
    top.update();
    EXPECT_EQ(w.draws, 1);
    EXPECT_FALSE(w.isDirty());
}

TEST_F(Widgets, ChildListIdsAndDestruction) {
    Probe parent(nullptr, Rect{});
    // These are made with new because a parent deletes the children it still has. Ids count up
    // from 0 in order of creation, so third gets 2.
    auto* first = new Probe(&parent, Rect{});
    auto* middle = new Probe(&parent, Rect{});
    auto* third = new Probe(&parent, Rect{});
    EXPECT_EQ(third->id(), 2);
    delete middle;
    EXPECT_EQ(parent.childCount(), 2);
    EXPECT_EQ(third->id(), 2); // ids are not renumbered
    // Positions close up after a removal while ids stay: third is now at index 1 but keeps id 2.
    // An id therefore can't serve as an index.
    EXPECT_EQ(parent.childAt(1), third);
    EXPECT_EQ(parent.removeChild(middle), 0); // not a child any more
    {
        // A child taken over by another parent goes with that parent.
        auto* other = new Probe(nullptr, Rect{});
        bool gone = false;
        first->destroyed = &gone;
        // addChild() also takes first out of its old parent's list. Were it left in both, both
        // parents would delete it.
        other->addChild(first);
        EXPECT_EQ(parent.childCount(), 1);
        delete other;
        EXPECT_TRUE(gone);
    }
    delete third;
    EXPECT_EQ(parent.childCount(), 0);
}

TEST_F(Widgets, AParentDeletesItsChildrenLastMadeFirst) {
    struct Named : Widget {
        Named(Widget* parent, std::vector<std::string>* order, std::string name)
            : Widget(parent, Rect{}), order_(order), name_(std::move(name)) {}
        // The body runs before the Widget base destructor, which deletes the children, so a
        // widget's name is logged ahead of those below it.
        ~Named() override { order_->push_back(name_); }
        std::vector<std::string>* order_;
        std::string name_;
    };
    std::vector<std::string> order;
    {
        Named parent(nullptr, &order, "parent");
        // make() passes the widget itself as the parent argument and the parent owns the result,
        // so a, a1 and c are never deleted by hand.
        Named* a = parent.make<Named>(&order, "a");
        a->make<Named>(&order, "a1");
        Named* b = parent.make<Named>(&order, "b");
        EXPECT_EQ(b->parent(), &parent);
        parent.make<Named>(&order, "c");
        delete b; // one deleted early leaves the parent on its own
        EXPECT_EQ(parent.childCount(), 2);
    }
    // b goes early by hand. At the end of the block parent logs itself, then deletes c before a,
    // and a in turn deletes a1.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "parent", "c", "a", "a1"}));
}

TEST_F(Widgets, GuardTellsWhetherAWidgetStillExists) {
    auto* w = new Probe(nullptr, Rect{});
    WidgetGuard outer(w);
    {
        // Two guards watch the same widget, and both must learn of its end. The inner one is also
        // destroyed after the widget is gone, while the outer one still exists.
        WidgetGuard inner(w);
        delete w;
        EXPECT_FALSE(inner);
    }
    EXPECT_FALSE(outer);
}

TEST_F(Widgets, NotifyParentReachesTheParentsHandler) {
    Probe parent(nullptr, Rect{});
    Widget child(&parent, Rect{});
    child.notifyParent(7);
    ASSERT_EQ(parent.events.size(), 1u);
    EXPECT_EQ(parent.events[0].first, &child);
    EXPECT_EQ(parent.events[0].second, 7);
    Widget orphan(nullptr, Rect{});
    orphan.notifyParent(1); // nothing without a parent
}

// ---- Controls ----

class Controls : public ToolkitTest {};

TEST_F(Controls, RegistrationLastsTheControlsLife) {
    // The started application may have listeners of its own, so the counts are compared with this
    // value rather than with zero.
    const size_t before = app->dispatcher()->listenerCount();
    {
        Control c(root(), Rect{0, 0, 10, 10}, nullptr, nullptr, true);
        EXPECT_EQ(app->dispatcher()->listenerCount(), before + 1);
        EXPECT_EQ(app->dispatcher()->modalCount(), 1u);
        // Taken and deliberately not given back, so that the control's destructor has to clear it.
        c.takeCapture();
    }
    EXPECT_EQ(app->dispatcher()->listenerCount(), before);
    EXPECT_EQ(app->dispatcher()->modalCount(), 0u);
    EXPECT_EQ(app->dispatcher()->capture(), nullptr);
}

TEST_F(Controls, MouseMoveHighlightsAndTargetsTheTooltip) {
    Control plain(root(), Rect{0, 0, 100, 100}, nullptr, nullptr, false);
    Control tipped(root(), Rect{200, 0, 300, 100}, "tt_ok", nullptr, false);
    std::vector<std::string> log;
    Recorder later("later", log);
    app->dispatcher()->push(&later, false);
    // Without a tooltip text the move is not consumed: listeners after it still get it.
    EXPECT_FALSE(move(50, 50));
    EXPECT_TRUE(plain.isHighlighted());
    EXPECT_EQ(joined(log), "later:move");
    EXPECT_TRUE(move(250, 50));
    // The pointer has left plain, and plain was registered before tipped, so it sees the move and
    // drops its highlight before tipped consumes it.
    EXPECT_FALSE(plain.isHighlighted());
    EXPECT_EQ(TooltipManager::get().target(), &tipped);
    // While another listener holds the capture: highlighted, but no tooltip and not consumed.
    TooltipManager::get().setTarget(nullptr);
    // Highlight and tooltip target are cleared by hand, so what is checked below can only come
    // from the next call.
    tipped.setHighlighted(false);
    InputEvent e;
    e.x = 250, e.y = 50;
    e.captured = &later;
    // Called directly, because with a real capture the dispatcher would ask the captured listener
    // alone and tipped would never see the move.
    EXPECT_FALSE(tipped.onMouseMove(e));
    EXPECT_TRUE(tipped.isHighlighted());
    EXPECT_EQ(TooltipManager::get().target(), nullptr);
    // later is a local, while the dispatcher lives on until TearDown(), so it has to be taken out
    // before the test body ends.
    app->dispatcher()->pop(&later);
}

// ---- Observers ----

struct Counter : Listener {
    void notify(Observable*, int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

TEST(Observers, EitherSideMayGoFirst) {
    // Declared outside the block so that it outlives the model, while a is declared after the
    // model and goes before it. Both orders of destruction are covered.
    Counter early;
    {
        Observable model;
        Counter a;
        early.listenTo(&model);
        a.listenTo(&model);
        a.listenTo(&model); // once only
        model.notify(4);
        // A second subscription that counted would have delivered the code twice, as {4, 4}.
        EXPECT_EQ(a.codes, std::vector<int>{4});
        EXPECT_EQ(model.listenerCount(), 2u);
    }
    // The model went first: the listener knows, and a late unsubscribe is harmless.
    EXPECT_EQ(early.codes, std::vector<int>{4});
    auto model = std::make_unique<Observable>();
    const Observable* address = model.get();
    early.listenTo(model.get());
    model.reset();
    EXPECT_FALSE(early.isListeningTo(address));
    // The listener only compares the pointer with those it knows: no call reaches the gone model.
    early.stopListening(const_cast<Observable*>(address));
    {
        Observable model;
        {
            Counter brief;
            brief.listenTo(&model);
        }
        // brief unsubscribed as it was destroyed, so the notification that follows has no dead
        // listener to call.
        EXPECT_EQ(model.listenerCount(), 0u);
        model.notify(1);
    }
}

TEST(Observers, ListenersMayLeaveDuringNotification) {
    Observable model;
    // Removes another listener and then itself from inside the callback, so the list shrinks by
    // two while the model is still notifying.
    struct Leaver : Listener {
        void notify(Observable* o, int) override {
            ++calls;
            if (other) other->stopListening(o);
            stopListening(o);
        }
        Listener* other = nullptr;
        int calls = 0;
    };
    Leaver first;
    Counter second, third;
    first.other = &second;
    // Subscription order matters here: first must be called while second is still waiting for its
    // turn, and third must be reached although two entries before it have gone.
    first.listenTo(&model);
    second.listenTo(&model);
    third.listenTo(&model);
    model.notify(2);
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(second.codes.empty()); // removed before its turn
    EXPECT_EQ(third.codes, std::vector<int>{2});
    EXPECT_EQ(model.listenerCount(), 1u);
    model.notify(3);
    EXPECT_EQ(third.codes, (std::vector<int>{2, 3}));
}

} // namespace
