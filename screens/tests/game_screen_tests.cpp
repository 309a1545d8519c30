// The game screen's frame: the shortcut keys, the speed ruler, the toolbar's layer buttons, the
// status bar and the left panel's buttons.
#include "screen_fixture.h"

#include "screens/message_line.h"
#include "world/deal_selection.h"
#include "world/finance_model.h"
#include "world/game_clock.h"
#include "world/layer_state.h"
#include "world/leopard_counter.h"

namespace {

using namespace screentest;

// The opener set in SetUp captures nothing, so the ids it records go into this static list. The
// list outlives a test, which is why SetUp empties it.
std::vector<int32_t>& dealDialogs() {
    static std::vector<int32_t> d;
    return d;
}

class FrameTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        dealDialogs().clear();
        // Stands in for the real deal dialogs: it records the id and reports success, so a test
        // can tell which deal would have opened.
        dealTargets().openDialog = [](int32_t id) {
            dealDialogs().push_back(id);
            return true;
        };
    }
    void TearDown() override {
        // An empty table takes the recording opener away again, so it does not stay on for tests
        // with another fixture.
        dealTargets() = DealTargets{};
        ScreenTest::TearDown();
    }
    GameClock& clock() { return GameClock::get(); }
    uint32_t layers() { return LayerState::get().flags(); }
    // The cast is unchecked, so ask only for ids whose button really is a ToggleButton; the tests
    // here use 0, 1 and 6.
    ToggleButton* toggle(int id) { return static_cast<ToggleButton*>(screen->toolbar()->button(id)); }
    // Clicks through the real input path, 20 pixels below the button's top, so the hit test and
    // the dispatching are covered as well.
    void clickToolbar(int id) { click(998, screen->toolbar()->button(id)->top() + 20); }
};

TEST_F(FrameTest, ScreenHoldsItsFiveChildrenInDrawingOrder) {
    // An ASSERT, because childAt(4) below needs the fifth child to be there.
    ASSERT_EQ(screen->childCount(), 5);
    EXPECT_EQ(screen->childAt(0), static_cast<Widget*>(screen->mapView()));
    EXPECT_EQ(screen->childAt(4), static_cast<Widget*>(screen->statusBar()));
    EXPECT_EQ(screen->mapView()->rect(), (Rect{217, 3, 968, 724}));
    EXPECT_EQ(screen->miniMap()->rect(), (Rect{18, 16, 202, 199}));
}

TEST_F(FrameTest, RulerSpeedsByRow) {
    const struct {
        // The rows on both sides of a border are tested: 703 gives 4 and 704 gives 3, 713 gives 3
        // and 714 gives 2, 733 gives 1 and 734 gives 0. Rows off the track are clamped, 650 to the
        // top speed and 800 to 0.
        int y, speed;
    } cases[] = {{650, 4}, {698, 4}, {703, 4}, {704, 3}, {713, 3}, {714, 2}, {733, 1}, {734, 0}, {738, 0}, {800, 0}};
    for (const auto& c : cases) EXPECT_EQ(SpeedRuler::speedAt(c.y), c.speed) << "y " << c.y;
}

TEST_F(FrameTest, RulerDragSetsTheSpeedAndClicksOnlyOnChange) {
    SpeedRuler* ruler = screen->mapView()->speedRuler();
    ASSERT_EQ(clock().speed(), 0);
    // Row 704 is the first one of speed 3, so the press alone takes the clock from 0 to 3 and
    // plays one sound.
    EXPECT_TRUE(press(300, 704));
    EXPECT_EQ(clock().speed(), 3);
    EXPECT_EQ(opened().sounds, (std::vector<int>{16}));
    // The ruler holds the capture during the drag, and the steps at rows 690 and 760 go on setting
    // the speed although they are off the track.
    EXPECT_TRUE(ruler->holdsCapture());
    EXPECT_TRUE(move(300, 706)); // still 3: no click
    EXPECT_EQ(opened().sounds.size(), 1u);
    EXPECT_TRUE(move(300, 690)); // above the track keeps the top speed
    EXPECT_EQ(clock().speed(), 4);
    EXPECT_EQ(opened().sounds.size(), 2u);
    EXPECT_TRUE(release(300, 760)); // below the track: stopped, without a click
    EXPECT_EQ(clock().speed(), 0);
    EXPECT_EQ(opened().sounds.size(), 2u);
    EXPECT_FALSE(ruler->holdsCapture());
    EXPECT_EQ(ruler->speed(), 0);
}

TEST_F(FrameTest, RulerFollowsTheClock) {
    SpeedRuler* ruler = screen->mapView()->speedRuler();
    // The speed is set on the clock, not on the ruler, so this shows that the ruler listens and
    // asks to be redrawn.
    clock().setSpeed(2);
    EXPECT_EQ(ruler->speed(), 2);
    EXPECT_TRUE(ruler->isDirty());
}

TEST_F(FrameTest, KeypadKeysChangeTheSpeed) {
    clock().setSpeed(2);
    // Multiply stops a running clock and starts a stopped one at the top speed: 2 becomes 0, then
    // 0 becomes 4. The earlier speed 2 does not come back.
    EXPECT_TRUE(key(sys::VK_MULTIPLY));
    EXPECT_EQ(clock().speed(), 0);
    EXPECT_TRUE(key(sys::VK_MULTIPLY));
    EXPECT_EQ(clock().speed(), 4);
    EXPECT_TRUE(key(sys::VK_ADD)); // at the top: nothing, but consumed
    EXPECT_EQ(clock().speed(), 4);
    // Four presses bring the speed from 4 to 0; the fifth finds nothing to lower and must still be
    // consumed.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(key(sys::VK_SUBTRACT));
    EXPECT_EQ(clock().speed(), 0);
    EXPECT_TRUE(key(sys::VK_ADD));
    EXPECT_EQ(clock().speed(), 1);
}

TEST_F(FrameTest, ShortcutKeysOpenTheirDialogs) {
    // The keys stand in the order of the expected list: VK_F1 + 4 is F5 for saving and VK_F1 + 5
    // is F6 for loading. F1 opens the book with an empty chapter, hence "book:" with nothing after
    // it.
    for (uint32_t k : {sys::VK_PAUSE, sys::VK_F1, sys::VK_F1 + 4, sys::VK_F1 + 5, sys::VK_ESCAPE}) EXPECT_TRUE(key(k));
    EXPECT_EQ(opened().dialogs, (std::vector<std::string>{"pause", "book:", "save", "load", "main menu"}));
    EXPECT_FALSE(key('Q'));
}

TEST_F(FrameTest, EscapeWhilePickingReturnsToTheDeal) {
    // With a deal being picked, Escape goes back to that deal's dialog; the main menu must not
    // open as well.
    DealSelection::get().select(18);
    EXPECT_TRUE(key(sys::VK_ESCAPE));
    EXPECT_EQ(dealDialogs(), (std::vector<int32_t>{18}));
    EXPECT_TRUE(opened().dialogs.empty());
}

TEST_F(FrameTest, DensityButtonsShowOneLayerAtATime) {
    ASSERT_TRUE(layers() & 0x1);
    ASSERT_TRUE(toggle(0)->isChecked());
    clickToolbar(1);
    // The mask 0x1F covers the density layers, which exclude each other: turning on 0x2 must clear
    // 0x1. A second click on the same button leaves none of them on.
    EXPECT_EQ(layers() & 0x1F, 0x2u);
    EXPECT_FALSE(toggle(0)->isChecked());
    EXPECT_TRUE(toggle(1)->isChecked());
    EXPECT_TRUE(layers() & 0x20) << "the fire filter stays";
    clickToolbar(1);
    EXPECT_EQ(layers() & 0x1F, 0u);
    EXPECT_FALSE(toggle(1)->isChecked());
}

TEST_F(FrameTest, NamesButtonSwitchesBothLabelLayers) {
    ASSERT_TRUE(toggle(6)->isChecked());
    clickToolbar(6);
    EXPECT_EQ(layers() & 0xC0, 0u);
    clickToolbar(6);
    EXPECT_EQ(layers() & 0xC0, 0xC0u);
    // The button stands for two flags, 0xC0 together, and stays checked while either of them is
    // on.
    LayerState::get().setFlags(kLayerAreaLabels, false);
    EXPECT_TRUE(toggle(6)->isChecked()) << "the village names are still on";
}

TEST_F(FrameTest, ToolbarOpensAndViewOfDealsWaitsWhilePicking) {
    clickToolbar(7);
    clickToolbar(8);
    clickToolbar(9);
    clickToolbar(10);
    EXPECT_EQ(opened().dialogs, (std::vector<std::string>{"view deals", "book:", "options", "main menu"}));
    // While a target is being picked the button for the view of deals is disabled, and clearing
    // the selection must enable it again.
    DealSelection::get().select(1);
    EXPECT_FALSE(screen->toolbar()->button(GameToolbar::kViewDealsButton)->isEnabled());
    DealSelection::get().clear();
    EXPECT_TRUE(screen->toolbar()->button(GameToolbar::kViewDealsButton)->isEnabled());
}

TEST_F(FrameTest, StatusBarShowsTheMessageLinesAndTheSpeed) {
    MessageLine::get().setText("first|second");
    EXPECT_EQ(MessageLine::get().lines(), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(screen->statusBar()->isDirty());
    // A change of speed writes its own message, so the two lines set above are replaced by one.
    clock().setSpeed(3);
    ASSERT_EQ(MessageLine::get().lines().size(), 1u);
    EXPECT_EQ(MessageLine::get().lines()[0], ResourceManager::get().getText("txt_speed_3"));
    MessageLine::get().clear();
    EXPECT_TRUE(MessageLine::get().lines().empty());
}

TEST_F(FrameTest, StatusBarTextStaysInsideTheBar) {
    redraw();
    // This pixel lies outside the status bar. It is read before the overlong text is drawn, so
    // text running past the bar would change it.
    const uint32_t toolbarPixel = pixel(900, 740);
    MessageLine::get().setText(std::string(400, 'W'));
    frame();
    EXPECT_EQ(pixel(900, 740), toolbarPixel);
}

TEST_F(FrameTest, LeopardCountIsTheNearestWholeNumber) {
    const struct {
        float count;
        // Halves go up: 12.5 shows 13, while 12.2 shows 12.
        const char* shown;
    } cases[] = {{12.2f, "12"}, {12.0f, "12"}, {13.0f, "13"}, {12.5f, "13"}, {12.6f, "13"}, {0.0f, "0"}};
    for (const auto& c : cases) EXPECT_EQ(LeopardButton::countText(c.count), c.shown) << c.count;
}

TEST_F(FrameTest, MoneyInGroupsOverItsUnit) {
    FinanceModel& money = FinanceModel::get();
    // Adding the difference brings the account to 1234567 whatever the session started with.
    money.add(kAccountCommon, 1234567 - money.value(kAccountCommon));
    auto* button = static_cast<ValueButton*>(screen->leftPanel()->button(LeftPanel::kMoneyButton));
    EXPECT_EQ(button->valueText(), "1 234 567");
    EXPECT_EQ(button->unitText(), "$");
    auto* members = static_cast<ValueButton*>(screen->leftPanel()->button(LeftPanel::kMembersButton));
    EXPECT_EQ(members->unitText(), ResourceManager::get().getText("txt_n_mem"));
}

TEST_F(FrameTest, PickingATargetDisablesTheValueAndOfficeButtons) {
    LeftPanel* panel = screen->leftPanel();
    EXPECT_FALSE(panel->button(LeftPanel::kMapBackButton)->isEnabled());
    DealSelection::get().select(18);
    for (int id : {1, 2, 3, 4, 5}) EXPECT_FALSE(panel->button(id)->isEnabled()) << id;
    EXPECT_TRUE(panel->button(LeftPanel::kMapBackButton)->isEnabled());
    EXPECT_EQ(static_cast<ValueButton*>(panel->button(LeftPanel::kMoneyButton))->visualState(), 2);
    click(340, 745);
    EXPECT_EQ(dealDialogs(), (std::vector<int32_t>{18}));
    // The rule is checked from both sides: 34 leaves an enabled back button enabled, and 33,
    // selected after a clear, leaves a disabled one disabled.
    DealSelection::get().select(34); // the membership and fund deals leave the back button as it is
    EXPECT_TRUE(panel->button(LeftPanel::kMapBackButton)->isEnabled());
    DealSelection::get().clear();
    EXPECT_FALSE(panel->button(LeftPanel::kMapBackButton)->isEnabled());
    DealSelection::get().select(33);
    EXPECT_FALSE(panel->button(LeftPanel::kMapBackButton)->isEnabled());
    DealSelection::get().clear();
    for (int id : {1, 2, 3, 4, 5}) EXPECT_TRUE(panel->button(id)->isEnabled()) << id;
}

TEST_F(FrameTest, LeftPanelButtonsOpenTheirParts) {
    click(130, 230); // members
    click(130, 290); // leopards: the deal list
    click(130, 350); // money: the funds deal
    EXPECT_EQ(opened().dialogs, (std::vector<std::string>{"member type", "deal list"}));
    // The funds deal opens through the deal targets, not the screen's dialog table, so it shows up
    // in this list and not in the one above.
    EXPECT_EQ(dealDialogs(), (std::vector<int32_t>{34}));
    EXPECT_EQ(LeftPanel::memberPagePath(), app->programFolder() + "docs\\member.html");
    click(235, 542);
    EXPECT_EQ(opened().dialogs.back(), "stats");
}

} // namespace
