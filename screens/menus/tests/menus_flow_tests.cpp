// The game's flow in a started program: the mode chain from the start to the final screen and
// back to the menu, the load and save dialogs over the six slots, the options written back, the
// popup menus, the credits and the result file.
#include "menus_fixture.h"

#include <cmath>

#include "app/game_timer.h"
#include "app/profile_file.h"
#include "app/resource_manager.h"
#include "app/shell_services.h"
#include "app/string_utils.h"
#include "app/sound_system.h"
#include "screens/menus/credits.h"
#include "screens/menus/final_dialog.h"
#include "screens/menus/game_popups.h"
#include "screens/menus/main_menu.h"
#include "screens/menus/result_file.h"
#include "screens/menus/slot_dialogs.h"
#include "world/deal_types.h"
#include "world/funds.h"
#include "world/game_clock.h"
#include "world/game_session.h"
#include "world/history_recorder.h"
#include "world/layer_state.h"
#include "world/leopard_counter.h"
#include "world/map_camera.h"
#include "world/message_dialog.h"
#include "world/message_queue.h"
#include "world/outcome_monitor.h"
#include "world/scenario_rules.h"
#include "world/save_slot.h"
#include "world/slot_manager.h"

namespace menutest {
namespace {

// Adds nothing to the fixture. The inherited SetUp starts the program with intro=0, so these tests
// begin in the running game, in mode kModeGame, with an empty save folder.
class MenuFlow : public MenuTest {};

// Whether a wrapped text view shows the key's whole text (the wrap may drop spaces at the breaks).
bool shows(const TextView* view, const char* key) {
    // Spaces are taken out of both sides before comparing. The lines "one two" and "three" join to
    // "one twothree", which would differ from the key's "one two three" although the view shows
    // the whole text. Just the space character is dropped; every other character has to match.
    auto squeeze = [](std::string t) {
        std::erase(t, ' ');
        return t;
    };
    std::string all;
    for (const std::string& line : view->lines()) all += line;
    // The empty check comes first so that a view without lines does not count as showing a key
    // whose text is empty.
    return !all.empty() && squeeze(all) == squeeze(ResourceManager::get().getText(key));
}

// Lets the game run at full speed until the outcome monitor has ended it (or the cap is hit).
void playUntilOver(MenuTest& t, int cap = 4000) {
    // At most 4000 frames of 100 ms are run by default, 400 seconds of scripted time. The loop
    // ends as soon as the mode is no longer kModeGame. Reaching the cap is not reported, so the
    // caller has to check the mode afterwards.
    GameClock::get().setSpeed(4);
    for (int i = 0; i < cap && t.mode() == kModeGame; ++i) t.frame(100);
}

class IntroStart : public MenuTest {
protected:
    // Calls start(true) in place of MenuTest::SetUp, which would start the game with the intro key
    // at 0. The key is a single character in the copied ini, overwritten before the application
    // reads it.
    void SetUp() override { start(true); }
};

TEST_F(IntroStart, GreetingMenuGameOutcomeFinalMenu) {
    MenuTest& t = *this;
    // No intro scene is there to play: the greeting letter stands at once, in mode 1.
    EXPECT_EQ(t.mode(), kModeGreeting);
    ASSERT_NE(GreetingDialog::instance(), nullptr);
    EXPECT_FALSE(GreetingDialog::instance()->letter()->lines().empty());

    // Escape closes the letter: the main menu, outside a game, without continue and save.
    t.key(sys::VK_ESCAPE);
    // No frame is run between the key and these checks, so the letter's closing and the change to
    // the main menu both have to happen while the key is dispatched.
    EXPECT_EQ(GreetingDialog::instance(), nullptr);
    EXPECT_EQ(t.mode(), kModeMainMenu);
    MainMenuDialog* menu = MainMenuDialog::instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->button(MainMenuDialog::kContinue)->isEnabled());
    EXPECT_FALSE(menu->button(MainMenuDialog::kSave)->isEnabled());
    EXPECT_TRUE(menu->button(MainMenuDialog::kNewGame)->isEnabled());
    EXPECT_FALSE(t.key(sys::VK_ESCAPE) && MainMenuDialog::instance() == nullptr); // no key leaves it
    // Elsewhere a frame is run before a closed window is expected to be gone. Running one here too
    // shows that Escape has not left the menu marked for closing.
    t.frame();
    ASSERT_NE(MainMenuDialog::instance(), nullptr);

    // New game, the hard level: the game screen, and the menu goes.
    t.clickOn(menu->button(MainMenuDialog::kNewGame));
    LevelSelectPopup* levels = LevelSelectPopup::instance();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->left(), menu->button(MainMenuDialog::kNewGame)->right() + 4);
    // The row index picks the level: the last of the three rows, index 2, has to give kLevelHard
    // below.
    ASSERT_EQ(levels->childCount(), 3);
    t.clickOn(levels->childAt(2));
    t.frame();
    EXPECT_EQ(LevelSelectPopup::instance(), nullptr);
    EXPECT_EQ(MainMenuDialog::instance(), nullptr);
    EXPECT_EQ(t.mode(), kModeGame);
    EXPECT_EQ(GameSession::get().level(), kLevelHard);

    // A game that cannot be won: the leopards are lost at the first check.
    ScenarioMisc misc = scenarioMisc();
    // The rules are changed in a local copy and handed back whole by setScenarioMisc. This has to
    // be done before playUntilOver, because the outcome is decided while those frames run.
    misc.leoLos = 1e9f;
    misc.leoSuc = 0.0f;
    misc.leoUssur = 0.0f;
    setScenarioMisc(misc);
    playUntilOver(t);
    // No outro scene: the final screen follows with the same outcome.
    EXPECT_EQ(t.mode(), kModeFinal);
    FinalDialog* final = FinalDialog::instance();
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(final->outcome(), kOutcomeLeopardsLost);
    // The caption holds more than the number, so it is searched for the grouped rating instead of
    // being compared as a whole. The rating is computed again here, after the end of the game, and
    // must still give what the dialog showed.
    EXPECT_NE(final->ratingLine()->caption().find(formatIntGrouped(computeFinalRating())), std::string::npos);
    EXPECT_GE(HistoryRecorder::get().yearStartDecade(0), 0);

    // A name into the table, once.
    t.clickOn(final->nameField());
    // The characters reach the name field because the click before has put it into editing. Return
    // enters the name and disables the field, which is what keeps a second name out of the table.
    t.type("Lena");
    t.key(sys::VK_RETURN);
    EXPECT_FALSE(final->nameField()->isEnabled());
    // start() emptied the save folder where score.ini lies, so no entry of an earlier run can take
    // the first place.
    const ScoreEntry* first = ScoreTable::get().entry(0);
    EXPECT_TRUE(first->busy);
    EXPECT_EQ(first->name, "Lena");
    EXPECT_TRUE(fs::exists(programFolder() / "save" / "score.ini"));

    // Closing the final screen: the main menu, outside a game again.
    t.key(sys::VK_ESCAPE);
    t.frame();
    EXPECT_EQ(FinalDialog::instance(), nullptr);
    // The score table goes together with the final screen, so the entry pointer taken above must
    // not be used from here on.
    EXPECT_EQ(ScoreTable::instance(), nullptr);
    EXPECT_EQ(t.mode(), kModeMainMenu);
    ASSERT_NE(MainMenuDialog::instance(), nullptr);
    EXPECT_EQ(MainMenuDialog::instance()->openedFromMode(), kModeFinal);
    EXPECT_FALSE(MainMenuDialog::instance()->button(MainMenuDialog::kContinue)->isEnabled());
}

// The day count is compared over equal spans of 30 frames of 100 ms. It must stand still while the
// menu is open and grow once the menu has closed. The second span proves that the first stood
// still because of the menu and not because three seconds are too short for a day to pass.
TEST_F(MenuFlow, MenuFromTheGameStopsTheClockAndEscapeCloses) {
    EXPECT_EQ(mode(), kModeGame);
    GameClock& clock = GameClock::get();
    clock.setSpeed(4);
    frames(30, 100);
    const int32_t before = clock.totalDays();
    key(sys::VK_ESCAPE); // the game screen opens the menu
    MainMenuDialog* menu = MainMenuDialog::instance();
    ASSERT_NE(menu, nullptr);
    // Opened from a running game the menu offers every button, Continue and Save among them,
    // unlike the menu reached from the greeting letter.
    for (int i = 0; i < MainMenuDialog::kButtons; ++i) EXPECT_TRUE(menu->button(i)->isEnabled()) << i;
    frames(30, 100);
    EXPECT_EQ(clock.totalDays(), before);
    key(sys::VK_ESCAPE);
    frame();
    EXPECT_EQ(MainMenuDialog::instance(), nullptr);
    frames(30, 100);
    EXPECT_GT(clock.totalDays(), before);

    // Exit ends the program after the frame, without saving.
    showMainMenu();
    clickOn(MainMenuDialog::instance()->button(MainMenuDialog::kExit));
    EXPECT_FALSE(app->running());
    // start() left this folder empty, so a single file in it would mean that Exit had saved
    // something.
    EXPECT_TRUE(fs::is_empty(programFolder() / "save"));
}

TEST_F(MenuFlow, CreditsRunLoopAndEndOnAKeyThatTheMenuDoesNotSee) {
    showMainMenu();
    MainMenuDialog* menu = MainMenuDialog::instance();
    clickOn(menu->button(MainMenuDialog::kCredits));
    ASSERT_TRUE(menu->creditsMode());
    ASSERT_NE(CreditsList::instance(), nullptr);
    const int pages = CreditsList::instance()->pageCount();
    // With one page the show could not be told from one that stands still, as the first page would
    // also be the next one.
    ASSERT_GE(pages, 2);
    for (int i = 0; i < MainMenuDialog::kButtons; ++i) EXPECT_FALSE(menu->button(i)->isEnabled());
    // A page stands for six seconds. After 5900 ms the first is still up; the next 200 ms bring
    // the total to 6100 ms and the second page.
    frame(5900);
    EXPECT_EQ(menu->creditsPage(), 0);
    frame(200);
    EXPECT_EQ(menu->creditsPage(), 1);
    // Runs one frame fewer than there are pages, since page 1 is already up. With three pages the
    // first pass shows page 2 and the second wraps round to page 0.
    for (int p = 1; p < pages; ++p) frame(6000);
    EXPECT_EQ(menu->creditsPage(), 0); // after the last page the first again
    // The same key closes a menu opened from a game, so the credits have to take it for
    // themselves. The frame that follows gives a wrongly closed menu the time to disappear before
    // the pointer is compared.
    EXPECT_TRUE(key(sys::VK_ESCAPE));
    frame();
    ASSERT_EQ(MainMenuDialog::instance(), menu); // the key ended the show, not the menu
    EXPECT_FALSE(menu->creditsMode());
    EXPECT_EQ(CreditsList::instance(), nullptr);
    EXPECT_TRUE(menu->button(MainMenuDialog::kContinue)->isEnabled());
}

// Slot 0 empty, 1 used, 2 corrupt (wrong magic), 3 cut short after its header, 4 and 5 empty.
class SlotFlow : public MenuTest {
protected:
    // The base SetUp must run first: the slot manager and the session used below belong to a
    // started game. One real save is then written to slot 1, and the other files are made from its
    // bytes, so each differs from a good save in one way only.
    void SetUp() override {
        MenuTest::SetUp();
        LeopardCounter::get();
        SlotManager& slots = SlotManager::get();
        slots.setCurrent(1);
        ASSERT_TRUE(GameSession::get().saveOrLoad(true));
        const std::string good = readFile(sys::resolvePath(slots.slot(1)->path()));
        ASSERT_GT(good.size(), 24u);
        std::string bad = good;
        // The exclusive or with a value other than zero changes the first byte whatever it was:
        // 0x41, for example, becomes 0x14.
        bad[0] ^= 0x55;
        writeFile(sys::resolvePath(slots.slot(2)->path()), bad);
        writeFile(sys::resolvePath(slots.slot(3)->path()), good.substr(0, 30));
        // Slot 4 gets the complete save with four more bytes behind it. It looks like a good save
        // in the list and is refused only when it is loaded, which the tests of a refused load
        // depend on.
        writeFile(sys::resolvePath(slots.slot(4)->path()), good + "tail");
        // The dialogs open on the manager's current slot. Going back to the empty slot 0 makes the
        // load dialog start with its OK button disabled.
        slots.setCurrent(0);
    }
};

TEST_F(MenuFlow, CreditsWithoutPagesEndAtOnce) {
    ModeManager::get().setMode(kModeMainMenu);
    MainMenuDialog* menu = MainMenuDialog::instance();
    ASSERT_NE(menu, nullptr);
    // The states of the buttons are taken down before the credits are tried, because the menu does
    // not enable the same buttons in every situation. Afterwards each has to be back in the state
    // it was found in.
    std::vector<bool> enabled;
    for (int i = 0; i < MainMenuDialog::kButtons; ++i) enabled.push_back(menu->button(i)->isEnabled());
    // Two texts give no page: an empty one, and one made of nothing but @ signs and line breaks.
    // The text is replaced before the click because the credits are built from it when they start.
    for (const char* authors : {"", "@\n@@\n"}) {
        ResourceManager::get().setText("authors", authors);
        clickOn(menu->button(MainMenuDialog::kCredits));
        frame();
        EXPECT_FALSE(menu->creditsMode()) << '"' << authors << '"';
        EXPECT_EQ(CreditsList::instance(), nullptr);
        for (int i = 0; i < MainMenuDialog::kButtons; ++i) EXPECT_EQ(menu->button(i)->isEnabled(), enabled[size_t(i)]) << i;
        EXPECT_EQ(MainMenuDialog::instance(), menu);
    }
}

TEST_F(SlotFlow, LoadDialogOffersOnlyUsedSlots) {
    showSlotDialog(false);
    frame(); // the list places its rows when it is drawn
    LoadDialog* dialog = LoadDialog::instance();
    ASSERT_NE(dialog, nullptr);
    // The manager's flag is set for as long as the dialog is open; the end of the test checks that
    // closing the dialog clears it again.
    EXPECT_TRUE(SlotManager::get().inDialog());
    ASSERT_EQ(dialog->list()->childCount(), 6);
    EXPECT_EQ(dialog->list()->selected(), 0);
    EXPECT_FALSE(dialog->okButton()->isEnabled()); // the current slot is empty
    // The order of the cases matters. The first enables a button that was disabled and the second
    // disables it again, so a button that merely keeps its state would fail. The last one leaves
    // row 4 chosen for the Return key further down.
    struct Case {
        int row;
        bool loadable;
    };
    // Row 3 is cut off after its header: damaged, and not to be picked.
    for (const Case c : {Case{1, true}, Case{2, false}, Case{0, false}, Case{5, false}, Case{3, false}, Case{4, true}}) {
        clickOn(dialog->list()->childAt(c.row));
        EXPECT_EQ(dialog->list()->selected(), c.row);
        // A click on a row changes the manager's current slot at once, without waiting for OK.
        EXPECT_EQ(SlotManager::get().current(), c.row);
        EXPECT_EQ(dialog->okButton()->isEnabled(), c.loadable) << c.row;
    }
    EXPECT_TRUE(SlotManager::get().slot(3)->damaged());
    EXPECT_FALSE(SlotManager::get().slot(4)->damaged());
    // The file with bytes after the save passes the header and size checks, so it may be chosen;
    // its load is refused, the dialog stays and says why, and the game goes on as it was.
    const int32_t days = GameClock::get().totalDays();
    // The reason has to be empty before the attempt, otherwise a text found afterwards might not
    // come from this refusal.
    ASSERT_TRUE(dialog->reason()->lines().empty());
    key(sys::VK_RETURN);
    frame();
    // The pointer is compared after a frame, so this must be the same dialog still open and not a
    // closed one waiting to be removed.
    ASSERT_EQ(LoadDialog::instance(), dialog);
    EXPECT_EQ(GameSession::get().slotFault(), SlotFault::kDamaged);
    EXPECT_TRUE(shows(dialog->reason(), "txt_load_damaged"));
    EXPECT_EQ(GameClock::get().totalDays(), days);
    EXPECT_EQ(mode(), kModeGame);
    clickOn(dialog->list()->childAt(1));
    EXPECT_TRUE(dialog->reason()->lines().empty()) << "another slot, another matter";
    key(sys::VK_ESCAPE);
    frame();
    EXPECT_EQ(LoadDialog::instance(), nullptr);
    EXPECT_FALSE(SlotManager::get().inDialog());
}

TEST_F(SlotFlow, AFailedSaveSaysWhyAndKeepsTheOldFile) {
    const std::string path = sys::resolvePath(SlotManager::get().slot(1)->path());
    const std::string old = readFile(path);
    // Twenty seconds of game time pass so that the running game no longer equals the one in slot
    // 1. Without them the last check could not tell a newly written file from the old one.
    frames(200, 100);
    showSlotDialog(true);
    frame();
    SaveDialog* save = SaveDialog::instance();
    ASSERT_NE(save, nullptr);
    clickOn(save->list()->childAt(1));
    // writeFaults() gives access to one shared record that later saves read as well. It is set
    // just before the click and reset right after it, which works because the save is made while
    // the click is dispatched. Left set, it would make the second attempt fail too.
    SaveSlot::writeFaults().failWriteAt = 1000;
    clickOn(save->okButton());
    SaveSlot::writeFaults() = SaveWriteFaults{};
    frame();
    ASSERT_EQ(SaveDialog::instance(), save);
    EXPECT_EQ(GameSession::get().slotFault(), SlotFault::kDiskFull);
    EXPECT_TRUE(shows(save->reason(), "txt_save_disk"));
    EXPECT_EQ(readFile(path), old);
    EXPECT_FALSE(ModeManager::get().leaveMenu());
    // Tried again with the fault gone, the save goes through and the dialog closes.
    clickOn(save->okButton());
    frame();
    EXPECT_EQ(SaveDialog::instance(), nullptr);
    EXPECT_NE(readFile(path), old);
}

TEST_F(SlotFlow, SavingReplacesASlotAndLoadingFromTheMenuStartsTheGame) {
    // Save into the corrupt slot: it is replaced without a question.
    GameClock::get().setSpeed(4);
    // Time has to pass before saving, so that the date in the slot's header is that of this save
    // and not simply the start of the game.
    frames(200, 100);
    showSlotDialog(true);
    frame();
    SaveDialog* save = SaveDialog::instance();
    ASSERT_NE(save, nullptr);
    // The current slot is the empty slot 0. The load dialog disables OK for it, while the save
    // dialog may write into any slot.
    EXPECT_TRUE(save->okButton()->isEnabled());
    clickOn(save->list()->childAt(2));
    clickOn(save->okButton());
    frame();
    SaveSlot* slot = SlotManager::get().slot(2);
    // The slot is read again from its file before it is questioned, so that the checks see what
    // the save has written.
    slot->refresh();
    EXPECT_FALSE(slot->empty());
    const SaveHeader saved = slot->header();
    // Year and month are joined into one count of months, so that one comparison covers both: year
    // 1 and month 3 give 15.
    EXPECT_EQ(saved.year * 12 + saved.month, GameClock::get().year() * 12 + GameClock::get().month());

    // From the menu outside a game, a load continues the game and the menu closes itself.
    const int32_t days = GameClock::get().totalDays();
    // The easy game has another level and starts at another date. The day count and the hard level
    // expected at the end can therefore come only from the loaded file.
    GameSession::get().startLevel(kLevelEasy);
    ModeManager::get().setMode(kModeMainMenu);
    ASSERT_NE(MainMenuDialog::instance(), nullptr);
    clickOn(MainMenuDialog::instance()->button(MainMenuDialog::kLoad));
    frame();
    LoadDialog* load = LoadDialog::instance();
    ASSERT_NE(load, nullptr);
    // The slot chosen in the save dialog is still the current one, so the load dialog opens on it
    // although a new level was started in between.
    EXPECT_EQ(load->list()->selected(), 2);
    clickOn(load->okButton());
    frames(2);
    EXPECT_EQ(LoadDialog::instance(), nullptr);
    EXPECT_EQ(MainMenuDialog::instance(), nullptr);
    EXPECT_EQ(mode(), kModeGame);
    EXPECT_EQ(GameClock::get().totalDays(), days);
    EXPECT_EQ(GameSession::get().level(), kLevelHard);
}

// The load is tried from the main menu, outside a game. A refused load must neither change the
// mode nor take the menu away, as a successful one does.
TEST_F(SlotFlow, ARefusedLoadFromTheMenuKeepsTheMenu) {
    ModeManager::get().setMode(kModeMainMenu);
    clickOn(MainMenuDialog::instance()->button(MainMenuDialog::kLoad));
    frame();
    LoadDialog* load = LoadDialog::instance();
    ASSERT_NE(load, nullptr);
    clickOn(load->list()->childAt(4)); // bytes after the save
    ASSERT_TRUE(load->okButton()->isEnabled());
    clickOn(load->okButton());
    frames(2);
    EXPECT_EQ(LoadDialog::instance(), load) << "the dialog stays to say why";
    EXPECT_FALSE(load->reason()->lines().empty());
    EXPECT_FALSE(GameSession::get().loadError().empty());
    // The key goes to the dialog on top and to nothing else: one Escape closes the dialog and
    // leaves the menu below it open.
    key(sys::VK_ESCAPE);
    frames(2);
    EXPECT_EQ(LoadDialog::instance(), nullptr);
    EXPECT_EQ(mode(), kModeMainMenu);
    EXPECT_NE(MainMenuDialog::instance(), nullptr);
}

TEST_F(MenuFlow, OptionsTakeEffectAtOnceAndAreWrittenWhenClosed) {
    ASSERT_FALSE(SoundSystem::available()) << "the tests run without a sound device";
    // Stores a known volume for the slider to show. It is also the value that must still be in the
    // ini at the end of the test.
    Application::current()->ini().writeInt("settings", "wave_vol", 64);
    // The present values are read first and the test then expects their opposites, so it does not
    // depend on what the built ini holds.
    const bool nav = MapCamera::get().smoothNav(), lay = MapCamera::get().smoothLayers();
    const bool msg = messagesEnabled(), cur = safeCursor();
    showOptions();
    OptionsDialog* options = OptionsDialog::instance();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->box(0)->isChecked(), cur);
    EXPECT_EQ(options->box(1)->isChecked(), nav);
    EXPECT_EQ(options->box(2)->isChecked(), lay);
    EXPECT_EQ(options->box(3)->isChecked(), msg);
    EXPECT_EQ(options->volume()->value(), 64) << "without a device the stored volume is shown";
    EXPECT_FALSE(options->volume()->isEnabled());
    for (int i = 0; i < 4; ++i) clickOn(options->box(i));
    EXPECT_EQ(safeCursor(), !cur);
    EXPECT_EQ(MapCamera::get().smoothNav(), !nav);
    EXPECT_EQ(MapCamera::get().smoothLayers(), !lay);
    EXPECT_EQ(messagesEnabled(), !msg);
    // Moves the disabled slider by code. The value 37 must not reach the ini when the dialog
    // closes, as the check for 64 below shows.
    options->volume()->setValue(37);
    key(sys::VK_ESCAPE); // cancelling keeps the new values and writes them
    frame();
    EXPECT_EQ(OptionsDialog::instance(), nullptr);
    // Flushed before the ini is read through a ProfileFile of its own, so that the file on the
    // disk is what gets compared.
    sys::flushProfileCache("");
    const ProfileFile ini((programFolder() / "Taigrun.ini").string());
    EXPECT_EQ(ini.readInt("settings", "wave_vol"), 64) << "no device, no volume taken: the next run with sound is not muted";
    EXPECT_EQ(ini.readInt("settings", "safe_cur"), cur ? 0 : 1);
    EXPECT_EQ(ini.readInt("settings", "smooth_nav"), nav ? 0 : 1);
    EXPECT_EQ(ini.readInt("settings", "smooth_lay"), lay ? 0 : 1);
    EXPECT_EQ(ini.readInt("settings", "messages"), msg ? 0 : 1);
    // Writing the options must leave the other sections of the ini in place.
    EXPECT_NE(readFile(programFolder() / "Taigrun.ini").find("[urls]"), std::string::npos);
    // The next game reads them back.
    GameSession::get().startLevel(kLevelEasy);
    EXPECT_EQ(MapCamera::get().smoothNav(), !nav);
    EXPECT_EQ(messagesEnabled(), !msg);
    // Turned off by hand, so that the changed setting is not carried into the tests that follow in
    // the same process.
    setSafeCursor(false);
}

TEST_F(MenuFlow, DealListRowsFollowTheTableAndHeadersCannotBeChosen) {
    showDealList();
    DealListPopup* popup = DealListPopup::instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->left(), 220);
    EXPECT_EQ(popup->top(), 36);
    std::vector<int32_t> ids;
    int headers = 0;
    for (int i = 0; i < popup->childCount(); ++i) {
        Widget* row = popup->childAt(i);
        if (dynamic_cast<DealDescItem*>(row)) {
            ++headers;
            EXPECT_FALSE(row->isEnabled());
        } else {
            ids.push_back(row->value());
            // Taking a substring of one character makes an empty caption fail the check, where
            // reading its first character would be an error of its own.
            EXPECT_EQ(row->caption().substr(0, 1), "_");
        }
    }
    EXPECT_EQ(headers, 5);
    std::vector<int32_t> expected;
    // Builds the expected rows from the deal table: account by account from 2 to 6, and in table
    // order within an account. Rows with id 0 or outside the deal list are skipped. Since the two
    // lists are compared as sequences, a right set of deals in the wrong order fails. The five
    // accounts match the five headers.
    for (int32_t account = 2; account <= 6; ++account)
        for (int32_t r = 0; r < kDealTypeRows; ++r)
            if (dealTypeAt(r)->id && dealTypeAt(r)->inDealList && dealTypeAt(r)->account == account)
                expected.push_back(dealTypeAt(r)->id);
    EXPECT_EQ(ids, expected);
    clickOn(popup->childAt(0)); // a header: nothing
    EXPECT_EQ(DealListPopup::instance(), popup);
    EXPECT_TRUE(openedDeals().empty());
    // The reserve: the popup goes, then the reserve's dialog opens.
    int reserveRow = -1;
    // The row is looked up by its deal id, with headers left out, so that the test does not depend
    // on its position in the popup.
    for (int i = 0; i < popup->childCount(); ++i)
        if (popup->childAt(i)->value() == kDealIdRsv && !dynamic_cast<DealDescItem*>(popup->childAt(i)))
            reserveRow = i;
    ASSERT_GE(reserveRow, 0);
    clickOn(popup->childAt(reserveRow));
    frame();
    EXPECT_EQ(DealListPopup::instance(), nullptr);
    // The fixture's openDialog hook only takes down the id. One entry proves that the choice was
    // passed on exactly once, and that the click on the header passed on nothing.
    EXPECT_EQ(openedDeals(), (std::vector<int32_t>{kDealIdRsv}));
}

TEST_F(MenuFlow, ViewOfTheDealsTogglesLayersAndStaysOpen) {
    showViewDeals();
    ViewDealsPopup* popup = ViewDealsPopup::instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->childCount(), 16);
    int soy = -1;
    for (int i = 0; i < popup->childCount(); ++i)
        if (std::string(dealTypeAt(popup->childAt(i)->value())->code) == "fod_soy") soy = i;
    ASSERT_GE(soy, 0);
    const uint32_t bit = dealTypeAt(popup->childAt(soy)->value())->layerBit;
    // The popup stays open between the two clicks, so this pointer to its row remains usable for
    // the second one.
    auto* item = static_cast<DealCheckItem*>(popup->childAt(soy));
    const bool before = LayerState::get().has(bit);
    // The layer is switched twice. The first click must turn both the layer bit and the check box
    // over, whatever they were, and the second must bring both back.
    clickOn(item);
    frame();
    EXPECT_EQ(LayerState::get().has(bit), !before);
    EXPECT_EQ(item->checkBox()->isChecked(), !before);
    ASSERT_EQ(ViewDealsPopup::instance(), popup);
    clickOn(item);
    frame();
    EXPECT_EQ(LayerState::get().has(bit), before);
    EXPECT_EQ(item->checkBox()->isChecked(), before);
    key(sys::VK_ESCAPE);
    frame();
    EXPECT_EQ(ViewDealsPopup::instance(), nullptr);
}

TEST_F(MenuFlow, MemberTypeRowsOpenTheirProgrammes) {
    const int32_t expected[3] = {kDealIdMemPrv, kDealIdMemCrp, kDealIdEco};
    for (int row = 0; row < 3; ++row) {
        // Each choice closes the popup, so it is opened anew for every row. Clearing the ids first
        // leaves just the one of this row to compare.
        openedDeals().clear();
        showMemberType();
        MemberTypePopup* popup = MemberTypePopup::instance();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->childCount(), 3);
        clickOn(popup->childAt(row));
        frame();
        EXPECT_EQ(MemberTypePopup::instance(), nullptr);
        EXPECT_EQ(openedDeals(), std::vector<int32_t>{expected[row]}) << row;
    }
}

// The result file of a game in its third year with one deal of each kind of title.
class ResultFlow : public MenuTest {
protected:
    // Applies scrambleByte to each stored byte again, with the byte's position in the file as the
    // second argument. This relies on the function undoing itself at the same position, so the
    // counting has to begin at 0 with the file's first byte.
    std::string written(const fs::path& p) {
        std::string bytes = readFile(p);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(scrambleByte(uint8_t(bytes[i]), uint32_t(i)));
        return bytes;
    }
    // Every tag closed in order and nothing but text between them; the entity is the only '&'.
    static bool wellFormed(const std::string& xml) {
        // Holds the names of the tags not closed yet, innermost last. ROW YEAR="1" goes in as ROW,
        // without its attribute, and a LEO inside it has to be closed before ROW may be. A closing
        // tag that does not match the last name fails at once, and a name left over at the end
        // fails in the return.
        std::vector<std::string> open;
        size_t p = xml.find("?>");
        // Searching backwards from position 0 can only match at the very start, so this tests the
        // prefix without scanning the whole text.
        if (xml.rfind("<?xml", 0) != 0 || p == std::string::npos) return false;
        for (p += 2; p < xml.size();) {
            const size_t lt = xml.find('<', p);
            const std::string text = xml.substr(p, lt == std::string::npos ? std::string::npos : lt - p);
            for (size_t a = text.find('&'); a != std::string::npos; a = text.find('&', a + 1))
                if (text.compare(a, 4, "&lt;") != 0) return false;
            if (text.find('>') != std::string::npos) return false;
            // After the last tag there may be plain text, such as the final line break. It has
            // already been checked, so only the open tags are left to judge.
            if (lt == std::string::npos) break;
            const size_t gt = xml.find('>', lt);
            if (gt == std::string::npos) return false;
            std::string tag = xml.substr(lt + 1, gt - lt - 1);
            if (tag.empty()) return false;
            if (tag[0] == '/') {
                if (open.empty() || open.back() != tag.substr(1)) return false;
                open.pop_back();
            } else {
                open.push_back(tag.substr(0, tag.find(' ')));
            }
            p = gt + 1;
        }
        return open.empty();
    }
};

TEST_F(ResultFlow, FileUnscramblesToTheXmlOfTheGame) {
    GameClock& clock = GameClock::get();
    clock.setSpeed(4);
    // The year counts from 0, so year 2 is the third. The cap of 20000 frames of 100 ms keeps a
    // clock that is held for good from hanging the test; the assertion after the loop then fails.
    for (int i = 0; i < 20000 && clock.year() < 2; ++i) {
        // The scenario's messages hold the clock until they are answered.
        if (MessageDialog* m = MessageDialog::current()) m->cancel();
        if (MascotWindow* w = MascotWindow::current()) w->close();
        frame(100);
    }
    ASSERT_EQ(clock.year(), 2);
    PlayerInfo& info = Service<PlayerInfo>::get();
    info.clear();
    info.set("name1", "Ann & Bob & Co");
    info.set("sex", "1");
    info.set("city", "a<b");
    const fs::path out = programFolder() / "result.xml";
    fs::remove(out);
    ASSERT_TRUE(writeResultXmlTo(out.string()));
    // The content is first written under the temporary name, and nothing may be left there after a
    // success.
    EXPECT_FALSE(fs::exists(out.string() + ".tmp"));
    const std::string xml = written(out);
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<DATA>\r\n<PLAYERINFO>\r\n", 0), 0u);
    EXPECT_TRUE(wellFormed(xml)) << xml.substr(0, 400);
    // Shows both treatments of special characters. Each ampersand becomes a space, so "Ann & Bob &
    // Co" has three spaces between the names, while the less-than sign in the city is written as
    // its entity. The keys turn into tag names in capitals.
    EXPECT_NE(xml.find("<PLAYERINFO>\r\n<NAME1>Ann   Bob   Co</NAME1>\r\n<SEX>1</SEX>\r\n<CITY>a&lt;b</CITY>\r\n</PLAYERINFO>"),
              std::string::npos);
    EXPECT_NE(xml.find("<LEVEL>3</LEVEL>\r\n<RATE>" + std::to_string(computeFinalRating()) + "</RATE>\r\n"), std::string::npos);
    // The file counts years from 1 while the clock counts from 0. In clock year 2 the rows 1 to 3
    // are expected, the third although that year has only begun, and no row 4.
    for (int y = 1; y <= 3; ++y) EXPECT_NE(xml.find("<ROW YEAR=\"" + std::to_string(y) + "\">"), std::string::npos) << y;
    EXPECT_EQ(xml.find("<ROW YEAR=\"4\">"), std::string::npos);
    // A year's leopards are those of the decade it starts with, rounded to a whole number: 31.6
    // would be written as 32.
    const DecadeRecord& year3 = HistoryRecorder::get().decade(HistoryRecorder::get().yearStartDecade(2));
    EXPECT_NE(xml.find("<ROW YEAR=\"3\">\r\n<LEO>" + std::to_string(std::lrint(year3.leopards)) + "</LEO>\r\n<MUSK>"),
              std::string::npos);
    EXPECT_NE(xml.find("<DEAL_HISTORY>\r\n</DEAL_HISTORY>\r\n</GAMEINFO>\r\n</DATA>\r\n"), std::string::npos);
    fs::remove(out);
    // No form is open here to drop the personal data when it closes, so the test clears the shared
    // instance itself. The next test would otherwise find these names.
    Service<PlayerInfo>::instance(nullptr, true);
}

TEST_F(ResultFlow, DealLogRowsWithTheirDatesAndTitles) {
    DealSelection selection;
    selection.param1 = 2;
    // Both deals are logged directly with the same selection. Only the second title takes its
    // parameter into account and gets the name of fund 2 behind a colon. No time has passed since
    // the start, hence the date of zeros in the row.
    HistoryRecorder::get().logDeal(kDealIdRsv, 1200, 300, selection);
    HistoryRecorder::get().logDeal(kDealIdFnd, 50, 0, selection);
    const fs::path out = programFolder() / "deals.xml";
    ASSERT_TRUE(writeResultXmlTo(out.string()));
    const std::string xml = written(out);
    EXPECT_TRUE(wellFormed(xml));
    const std::string rsv = xmlTextValue(ResourceManager::get().getText("desc_rsv"));
    const std::string fnd = xmlTextValue(ResourceManager::get().getText("desc_fnd") + ": " + fundRecord(2)->name);
    EXPECT_NE(xml.find("<ROW DATE=\"00.00.00\">\r\n<TITLE>" + rsv + "</TITLE>\r\n<ONCE_COST>1200</ONCE_COST>\r\n<YEAR_COST>300</YEAR_COST>\r\n</ROW>"),
              std::string::npos);
    EXPECT_NE(xml.find("<TITLE>" + fnd + "</TITLE>"), std::string::npos);
    fs::remove(out);
}

TEST_F(ResultFlow, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
    const fs::path out = programFolder() / "linked.xml";
    const fs::path victim = programFolder() / "victim.txt";
    writeFile(victim, "precious");
    // Creating a link fails when the name is taken, so a leftover of an earlier run is removed
    // first.
    fs::remove(out.string() + ".tmp");
    fs::create_symlink(victim, out.string() + ".tmp");
    ASSERT_TRUE(writeResultXmlTo(out.string()));
    // Had the writer opened the temporary name through the link, the result would now stand in the
    // other file.
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_TRUE(wellFormed(written(out)));
    fs::remove(out);
    fs::remove(victim);
}

TEST_F(ResultFlow, AFileThatCannotBeMadeLeavesTheOldOneAndSaysSo) {
    const fs::path out = programFolder() / "kept.xml";
    writeFile(out, "old");
    fs::create_directories(programFolder() / "nofolder.xml.tmp"); // the temporary name is taken
    // Two ways to fail: here a folder occupies the temporary name, so no file can be opened there,
    // and further down the target's own folder does not exist. Both must return false.
    EXPECT_FALSE(writeResultXmlTo((programFolder() / "nofolder.xml").string()));
    EXPECT_FALSE(fs::exists(programFolder() / "nofolder.xml"));
    EXPECT_FALSE(writeResultXmlTo((programFolder() / "missing" / "r.xml").string()));
    EXPECT_EQ(readFile(out), "old");
    fs::remove_all(programFolder() / "nofolder.xml.tmp");
    fs::remove(out);
}

std::vector<std::vector<std::string>>& spawned() {
    // Static, so that the spawner, which captures nothing, can reach it. It outlives a test and
    // has to be cleared before use.
    static std::vector<std::vector<std::string>> calls;
    return calls;
}

// Sending from the form: the file on the desktop (here a desktop under a home of the test's own)
// and then the mail, whose link carries the address, subject and body; a file name that would
// leave the desktop writes nothing and sends nothing.
TEST_F(ResultFlow, SendWritesToTheDesktopThenOpensTheMail) {
    const fs::path home = programFolder() / "home";
    fs::remove_all(home);
    fs::create_directories(home / "Desktop");
    const char* oldHome = std::getenv("HOME");
    // The value is copied because the pointer from getenv may no longer hold it after setenv. From
    // then on oldHome only tells whether HOME was set at all.
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    spawned().clear();
    // Takes down the command in place of starting a mail program, and reports success so that the
    // sending runs to its end.
    setShellSpawner([](const std::vector<std::string>& argv) {
        spawned().push_back(argv);
        return true;
    });
    std::string folder;
    ASSERT_TRUE(resultFolder(folder));
    ASSERT_EQ(folder.back(), '/');
    const fs::path desktop = folder;

    FinalDialog::get().setOutcome(kOutcomeWon);
    showUserForm();
    UserFormDialog* form = UserFormDialog::instance();
    ASSERT_NE(form, nullptr);
    clickOn(form->field(0));
    type("Vera");
    // Return stores the name and moves on to the next field. The Escape after it ends that field's
    // editing and leaves the form open for the click on OK.
    key(sys::VK_RETURN);
    key(sys::VK_ESCAPE);
    clickOn(form->okButton());
    ASSERT_NE(UserFormDialog::instance(), nullptr); // the form stays; it can send again
    const std::string name = app->ini().getString("urls", "dat_file");
    ASSERT_TRUE(fs::exists(desktop / name));
    EXPECT_NE(written(desktop / name).find("<NAME1>Vera</NAME1>\r\n<SEX>1</SEX>\r\n</PLAYERINFO>"), std::string::npos);
    ASSERT_EQ(spawned().size(), 1u);
    // The program and one single argument: address, subject and body all travel in the link.
    ASSERT_EQ(spawned()[0].size(), 2u);
    EXPECT_EQ(spawned()[0][0], "xdg-email");
    EXPECT_EQ(spawned()[0][1].rfind("mailto:" + app->ini().getString("urls", "log_mail") + "?subject=", 0), 0u);

    fs::remove(desktop / name);
    // From the Desktop folder this name would lead one level up into the test's home, which is
    // where the check below looks for it.
    app->ini().writeString("urls", "dat_file", "../escape.xml");
    spawned().clear();
    form->send();
    EXPECT_FALSE(fs::exists(home / "escape.xml"));
    EXPECT_TRUE(spawned().empty());
    // A name with a leading dot and the two folder names are refused as well. The list of calls is
    // not cleared between them because it has to stay empty throughout.
    for (const char* hidden : {".result.xml", ".", ".."}) {
        app->ini().writeString("urls", "dat_file", hidden);
        form->send();
        EXPECT_TRUE(spawned().empty()) << hidden;
    }
    EXPECT_FALSE(fs::exists(desktop / ".result.xml"));

    // The spawner and HOME both outlast the test in this process, so both are put back. HOME is
    // unset again if it was not set before.
    setShellSpawner(nullptr);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
    fs::remove_all(home);
}

TEST_F(ResultFlow, FormStoresTrimmedValuesAndActsAsAChoiceOfOne) {
    FinalDialog::get().setOutcome(kOutcomeTimeOver);
    clickOn(FinalDialog::get().okButton()); // OK opens the form; the final screen stays
    UserFormDialog* form = UserFormDialog::instance();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(FinalDialog::instance(), nullptr);
    PlayerInfo* info = PlayerInfo::instance();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->get("sex"), "1");
    EXPECT_TRUE(form->sexBox(0)->isChecked());
    clickOn(form->field(0));
    type("  Anna  ");
    key(sys::VK_RETURN); // stored trimmed, and the next field takes over
    EXPECT_EQ(info->get("name1"), "Anna");
    EXPECT_TRUE(form->field(1)->isEditing());
    type("x");
    key(sys::VK_ESCAPE);
    // Escape ends the editing but still stores what was typed. Unlike Return it does not move on
    // to the next field.
    EXPECT_EQ(info->get("name2"), "x");
    EXPECT_FALSE(form->field(2)->isEditing());
    clickOn(form->field(4)); // digits only, four at most
    // The letter is dropped and the digits 1, 9, 8 and 4 fill the field, so the 5 finds no room
    // and the year is 1984.
    type("19a845");
    key(sys::VK_RETURN);
    EXPECT_EQ(info->get("birthyear"), "1984");
    ASSERT_TRUE(form->field(5)->isEditing());
    key(sys::VK_ESCAPE); // ends the country's edit, not the form
    ASSERT_NE(UserFormDialog::instance(), nullptr);
    // The first box stands for the value 1 and the second for 0. Choosing one unchecks the other.
    clickOn(form->sexBox(1));
    EXPECT_EQ(info->get("sex"), "0");
    EXPECT_FALSE(form->sexBox(0)->isChecked());
    clickOn(form->sexBox(1)); // clicking the chosen box again keeps it
    EXPECT_TRUE(form->sexBox(1)->isChecked());
    EXPECT_EQ(info->get("sex"), "0");
    // No field is being edited now, so the same key that ended an edit before closes the form this
    // time.
    key(sys::VK_ESCAPE);
    frame();
    EXPECT_EQ(UserFormDialog::instance(), nullptr);
    EXPECT_EQ(PlayerInfo::instance(), nullptr); // the personal data go with the form
    EXPECT_NE(FinalDialog::instance(), nullptr);
}

} // namespace
} // namespace menutest
