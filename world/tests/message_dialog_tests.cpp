// The message dialog and the mascot inside a started game program on the scripted back end, with
// the built game folder's pictures, fonts and texts: what the player sees (saved as PNG pictures in
// the build folder, to be looked at), the answers that go into the poster's field, one message at
// a time, and the mascot that leaves when its sound ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/game_timer.h"
#include "app/resource_manager.h"
#include "app/ui_feedback.h"
#include "app/widget.h"
#include "app/world_link.h"
#include "og/ograf.h"
#include "sys/window.h"
#include "sys/winconst.h"
#include "world/message_dialog.h"
#include "world/message_queue.h"
#include "png_io.h" // the screenshot tests' PNG writer

namespace {

// Runs the message dialog and the mascot in a real application whose window, clock and input come
// from the scripted back end. A test posts to the queue, dispatches, steps frames and sends clicks
// or keys, then checks the reply field, the queue, the pixels and the sounds asked for. Hooks
// record each sound and say whether the mascot's sound still plays. One dispatch opens at most one
// window, and further messages stay queued until it has closed.
std::vector<int>& sounds() {
    static std::vector<int> s;
    return s;
}
// Read by the mascot's hook at each call, so a test ends the sound just by setting this to false.
bool& soundOn() {
    static bool on = true;
    return on;
}

// A map-coloured backdrop, as the game screen would be under the messages.
struct Backdrop : Widget {
    using Widget::Widget;
    // The background goes first and the children after it through Widget::draw; the other way
    // round the fill would cover them.
    void draw() override {
        ui::fill(0x4F6B3A, 0, 0, 1023, 767);
        for (int y = 0; y < 768; y += 36) ui::line(0x5E7A48, 0, y, 1023, y);
        for (int x = 0; x < 1024; x += 36) ui::line(0x5E7A48, x, 0, x, 767);
        Widget::draw();
    }
};

class MessageWindowTest : public ::testing::Test {
protected:
    // The hooks are set back to their defaults before new ones go in, so nothing carries over from
    // an earlier test. The scripted back end must be selected before init, which starts the
    // application on it.
    void SetUp() override {
        sounds().clear();
        soundOn() = true;
        uiFeedbackHooks() = UiFeedbackHooks{};
        uiFeedbackHooks().playSound = [](int id) { sounds().push_back(id); };
        mascotHooks().soundPlaying = [](int32_t) { return soundOn(); };
        messageHooks() = MessageHooks{};
        sys::selectBackend(sys::BackendKind::Scripted);
        sys::script::reset();
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(app->init("", sys::SW_SHOWNORMAL, "Taigrun.ini"));
        ResourceManager::get().searchPath().addFolder(TAIGRUN_GAME_DIR "/data");
        backdrop = std::make_unique<Backdrop>(app->rootWidget(), Rect{0, 0, 1024, 768});
        MessageQueue::create();
        MessageParams::create();
    }
    // Takes things down against the order of SetUp: the backdrop hangs on the application's root
    // widget and has to go before the application does.
    void TearDown() override {
        MessageQueue::instance(nullptr, true);
        MessageParams::instance(nullptr, true);
        backdrop.reset();
        app->shutdown();
        app.reset();
        uiFeedbackHooks() = UiFeedbackHooks{};
        mascotHooks() = MascotHooks{};
    }
    // Time moves only here, so a test decides exactly how many milliseconds pass between two
    // steps.
    void frame(uint64_t ms = 16) {
        sys::script::advanceTime(ms);
        app->frameStep();
    }
    // The button-up message carries 0 because its flags name the buttons still held. Tests step a
    // frame after a click before they look at the result.
    void click(int x, int y) {
        app->dispatcher()->dispatch(sys::WM_LBUTTONDOWN, sys::MK_LBUTTON, sys::makeLParam(x, y));
        app->dispatcher()->dispatch(sys::WM_LBUTTONUP, 0, sys::makeLParam(x, y));
    }
    // The surface holds 16-bit 565 pixels, which lose the low bits of each channel. An expected
    // colour must therefore pass through ogRgbTo565 and back before it is compared.
    static uint32_t pixel(int x, int y) {
        int w = 0, h = 0;
        const uint16_t* px = ogSurfacePixels(screenSurface(), &w, &h);
        return og565ToRgb(px[y * w + x]);
    }
    // Only writes the picture for a person to look at; nothing is compared. A failed ASSERT here
    // marks the test as failed but leaves only this function.
    static void shoot(const Rect& r, const std::string& name) {
        const pngio::Image img = pngio::fromSurface(screenSurface(), r.left, r.top, r.right, r.bottom);
        ASSERT_TRUE(pngio::write(std::string(TAIGRUN_GAME_DIR) + "/../tests/" + name, img));
    }
    std::unique_ptr<GameApplication> app;
    // Declared after app, so it is also destroyed before it if TearDown does not get that far.
    std::unique_ptr<Backdrop> backdrop;
};

TEST_F(MessageWindowTest, AQuestionInTheAdvisersName) {
    // Neither 0 nor 1, so both the clearing at dispatch and the later yes can be seen.
    int32_t reply = 5;
    MessageQueue& queue = MessageQueue::get();
    MessageEntry* e = queue.post(kMsgNoMoney, "<deal>", "Anti-poaching team (Ranger team 3)");
    // The message has no adviser of its own (group -1), so the poster names slot 0 here, before
    // the dispatch.
    e->group = 0;
    e->reply = &reply;
    queue.post(kMsgVillageAlive, "<name>", "Berezovka");
    queue.dispatch();
    MessageDialog* dialog = MessageDialog::current();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(reply, 0);
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(sounds(), (std::vector<int>{19}));
    EXPECT_NE(dialog->text().find("Anti-poaching team (Ranger team 3)"), std::string::npos) << dialog->text();
    EXPECT_EQ(dialog->text().find("<deal>"), std::string::npos);
    EXPECT_EQ(dialog->adviserTitle(), "Anti-poaching adviser");
    EXPECT_EQ(dialog->face(), 6);
    ASSERT_NE(dialog->okButton(), nullptr);
    ASSERT_NE(dialog->helpButton(), nullptr);
    EXPECT_EQ(dialog->helpTopic(), "hlp_no_defn");
    EXPECT_EQ(dialog->left(), 408);
    EXPECT_EQ(dialog->top(), 74);
    EXPECT_GT(dialog->bottom(), 172) << "a text of several lines makes the dialog taller";
    app->redrawScreen();
    frame();
    EXPECT_EQ(pixel(600, 88), og565ToRgb(ogRgbTo565(0xE1DAA1))) << "the header band";
    // The height follows the text, so body and border are sampled from the bottom edge and not at
    // fixed rows.
    EXPECT_EQ(pixel(430, dialog->bottom() - 3), og565ToRgb(ogRgbTo565(0xEEE9C9))) << "the body";
    EXPECT_EQ(pixel(dialog->left(), dialog->bottom() - 5), 0u) << "the body's black border";
    shoot(Rect{380, 0, 930, dialog->bottom() + 20}, "message_dialog.png");

    // The next message waits while the dialog is open.
    queue.dispatch();
    EXPECT_EQ(queue.size(), 1u);
    // The rectangle is copied, as the dialog and its button are gone once the click has been
    // handled.
    const Rect ok = dialog->okButton()->rect();
    click(ok.left + 10, ok.top + 10);
    frame();
    EXPECT_EQ(reply, 1) << "OK answers yes";
    EXPECT_EQ(MessageDialog::current(), nullptr);
    queue.dispatch();
    ASSERT_NE(MessageDialog::current(), nullptr);
    EXPECT_EQ(MessageDialog::current()->okButton(), nullptr) << "a notice asks nothing";
    EXPECT_EQ(MessageDialog::current()->adviserTitle(), "Anti-poaching adviser") << "message 48 speaks for slot 0";
    EXPECT_NE(MessageDialog::current()->text().find("Berezovka"), std::string::npos);
    app->redrawScreen();
    frame();
    shoot(Rect{380, 0, 930, MessageDialog::current()->bottom() + 20}, "message_notice.png");
    app->dispatcher()->dispatch(sys::WM_KEYDOWN, sys::VK_ESCAPE, 0);
    frame();
    EXPECT_EQ(MessageDialog::current(), nullptr);
    EXPECT_TRUE(queue.empty());
}

TEST_F(MessageWindowTest, CancelAnswersNoAndAResetForgetsTheField) {
    // Kept on the heap so that the field can really disappear while the question is still open.
    auto reply = std::make_unique<int32_t>(3);
    MessageEntry* e = MessageQueue::get().post(kMsgNoMoney);
    e->group = 2;
    e->reply = reply.get();
    MessageQueue::get().dispatch();
    ASSERT_NE(MessageDialog::current(), nullptr);
    EXPECT_EQ(MessageDialog::current()->face(), 5);
    *reply = 9;
    // The clear must come before the field is freed: it makes the open dialog forget the pointer,
    // which the click on Cancel would otherwise write through.
    MessageQueue::get().clear(); // a reset while the question is open
    reply.reset();
    const Rect cancel = MessageDialog::current()->cancelButton()->rect();
    click(cancel.left + 10, cancel.top + 10);
    frame();
    EXPECT_EQ(MessageDialog::current(), nullptr) << "closed without writing into a field that is gone";
}

TEST_F(MessageWindowTest, TheMascotFlipsUntilItsSoundEnds) {
    MessageQueue::get().post(76);
    MessageQueue::get().post(kMsgVillageAlive);
    MessageQueue::get().dispatch();
    MascotWindow* mascot = MascotWindow::current();
    ASSERT_NE(mascot, nullptr);
    EXPECT_EQ(mascot->soundId(), 23);
    EXPECT_EQ(sounds(), (std::vector<int>{23}));
    app->redrawScreen();
    frame(16);
    EXPECT_EQ(mascot->frame(), 0);
    shoot(Rect{640, 60, 910, 290}, "mascot_1.png");
    // The two steps add up to 336 ms, enough for one flip of the picture, while the first 16 ms
    // are not.
    frame(320);
    EXPECT_EQ(mascot->frame(), 1);
    shoot(Rect{640, 60, 910, 290}, "mascot_2.png");
    // This dispatch must leave the notice queued, since the mascot counts as an open window just
    // as a dialog does.
    MessageQueue::get().dispatch();
    EXPECT_EQ(MessageQueue::get().size(), 1u) << "the notice waits for the mascot";
    soundOn() = false;
    // Two steps are allowed for the mascot to notice the silence and be removed.
    frame();
    frame();
    EXPECT_EQ(MascotWindow::current(), nullptr);
    MessageQueue::get().dispatch();
    EXPECT_NE(MessageDialog::current(), nullptr);
}

} // namespace
