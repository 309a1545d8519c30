// Each screen of the game's flow as the program draws it, compared with a reference picture that
// was checked by eye (TAIGRUN_UPDATE_REFERENCE=1 writes new ones). The pictures of a run are left
// in the test's program folder.
#include "menus_fixture.h"

#include "screens/menus/final_dialog.h"
#include "screens/menus/game_popups.h"
#include "screens/menus/main_menu.h"
#include "screens/menus/result_file.h"
#include "screens/menus/slot_dialogs.h"
#include "world/game_session.h"
#include "world/history_recorder.h"
#include "world/outcome_monitor.h"
#include "world/slot_manager.h"

namespace menutest {
namespace {

void expectLikeReference(const pngio::Image& img, const std::string& name, size_t tolerancePerMille = 5) {
    const std::string reference = std::string(TAIGRUN_SOURCE_DIR) + "/screens/menus/tests/reference/" + name + ".png";
    const std::string out = (programFolder() / (name + ".png")).string();
    ASSERT_TRUE(pngio::write(out, img));
    if (const char* update = std::getenv("TAIGRUN_UPDATE_REFERENCE"); update && std::string(update) == "1") {
        ASSERT_TRUE(pngio::write(reference, img));
    }
    pngio::Image ref;
    ASSERT_TRUE(pngio::read(reference, ref)) << "no reference " << reference << "; the image is in " << out;
    ASSERT_EQ(ref.width, img.width);
    ASSERT_EQ(ref.height, img.height);
    size_t differing = 0;
    for (size_t i = 0; i < img.rgb.size(); i += 3) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(img.rgb[i + c]) - int(ref.rgb[i + c])));
        differing += worst > 8;
    }
    EXPECT_LE(differing, size_t(img.width) * size_t(img.height) * tolerancePerMille / 1000)
        << differing << " pixels differ from " << reference << "; see " << out;
}

class MenuShots : public MenuTest {
protected:
    void settle() {
        frame();
        app->redrawScreen();
        frame();
    }
    // The window alone over a flat grey, so that the pictures do not follow the game screen's.
    pngio::Image alone(Widget* window) {
        if (!window) return pngio::Image{};
        ogFillRect(screenSurface(), 0x707070, 0, 0, 1023, 767);
        if (auto* dialog = dynamic_cast<DialogFrame*>(window)) dialog->belowRepainted();
        window->draw();
        return shot(window);
    }
};

TEST_F(MenuShots, GreetingAndMainMenu) {
    ModeManager::get().setMode(kModeGreeting);
    settle();
    expectLikeReference(alone(GreetingDialog::instance()), "greeting");
    key(sys::VK_ESCAPE);
    settle();
    expectLikeReference(alone(MainMenuDialog::instance()), "main_menu_outside_game");
    clickOn(MainMenuDialog::instance()->button(MainMenuDialog::kNewGame));
    settle();
    expectLikeReference(alone(LevelSelectPopup::instance()), "level_select");
    key(sys::VK_ESCAPE);
    clickOn(MainMenuDialog::instance()->button(MainMenuDialog::kCredits));
    settle();
    // The show alone, over black: the title, the logos and the first page.
    ogFillRect(screenSurface(), 0x000000, 0, 0, 1023, 767);
    MainMenuDialog::instance()->draw();
    expectLikeReference(shot(), "credits");
}

TEST_F(MenuShots, OptionsAndPause) {
    showOptions();
    settle();
    expectLikeReference(alone(OptionsDialog::instance()), "options");
    key(sys::VK_ESCAPE);
    showPauseDialog();
    settle();
    expectLikeReference(alone(PauseDialog::instance()), "pause");
}

TEST_F(MenuShots, LoadAndSave) {
    SlotManager& slots = SlotManager::get();
    for (int i : {1, 4}) {
        slots.setCurrent(i);
        ASSERT_TRUE(GameSession::get().saveOrLoad(true));
    }
    // A save cut off after its header shows as damaged.
    writeFile(sys::resolvePath(slots.slot(2)->path()), readFile(sys::resolvePath(slots.slot(1)->path())).substr(0, 100));
    slots.setCurrent(1);
    showSlotDialog(false);
    settle();
    expectLikeReference(alone(LoadDialog::instance()), "load");
    key(sys::VK_ESCAPE);
    showSlotDialog(true);
    settle();
    expectLikeReference(alone(SaveDialog::instance()), "save");
}

// The whole screen as the player meets it: the game, the main menu opened from it, and the load
// dialog over both, each shading what lies below once.
TEST_F(MenuShots, MainMenuWithTheLoadDialogOverTheGame) {
    SlotManager::get().setCurrent(1);
    ASSERT_TRUE(GameSession::get().saveOrLoad(true));
    app->redrawScreen();
    frames(3);
    key(sys::VK_ESCAPE);
    frames(3);
    ASSERT_NE(MainMenuDialog::instance(), nullptr);
    expectLikeReference(shot(), "main_menu_in_game");
    clickOn(MainMenuDialog::instance()->button(MainMenuDialog::kLoad));
    frames(3);
    ASSERT_NE(LoadDialog::instance(), nullptr);
    EXPECT_FALSE(MainMenuDialog::instance()->isVisible()) << "the menu steps aside for the slot dialog";
    expectLikeReference(shot(), "main_menu_load");
    key(sys::VK_ESCAPE);
    frames(2);
    ASSERT_NE(MainMenuDialog::instance(), nullptr);
    EXPECT_TRUE(MainMenuDialog::instance()->isVisible()) << "a cancelled load gives the menu back";
}

TEST_F(MenuShots, GamePopups) {
    showDealList();
    settle();
    expectLikeReference(alone(DealListPopup::instance()), "deal_list");
    key(sys::VK_ESCAPE);
    showViewDeals();
    settle();
    expectLikeReference(alone(ViewDealsPopup::instance()), "view_deals");
    key(sys::VK_ESCAPE);
    showMemberType();
    settle();
    expectLikeReference(alone(MemberTypePopup::instance()), "member_type");
}

TEST_F(MenuShots, FinalScreenAndForm) {
    // A table with two earlier results.
    writeFile(programFolder() / "save" / "score.ini",
              "[pos01]\nbusy=1\nname=Mira\nrate=12345\n[pos02]\nbusy=1\nname=Oleg\nrate=980\n");
    ModeManager::get().setMode(kModeFinal, kOutcomeWon);
    settle();
    expectLikeReference(alone(FinalDialog::instance()), "final");
    showUserForm();
    settle();
    expectLikeReference(alone(UserFormDialog::instance()), "user_form");
}

} // namespace
} // namespace menutest
