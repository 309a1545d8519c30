// The deal dialogs inside a started game on the scripted back end, with the built game folder's
// tables, pictures, fonts and texts: each dialog opened from the deal selection, its targets
// picked, its deal started and stopped through the accounts panel's buttons, with the money moving
// as the finance model says; and a picture of each dialog family compared with its reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/string_utils.h"
#include "app/world_link.h"
#include "app/application.h"
#include "app/cursor_manager.h"
#include "app/display.h"
#include "app/tooltip_manager.h"
#include "app/ui_feedback.h"
#include "og/ograf.h"
#include "png_io.h"
#include "screens/game_screen.h"
#include "screens/left_panel.h"
#include "screens/screen_install.h"
#include "sys/window.h"
#include "sys/winconst.h"
#include "world/anti_poaching_team.h"
#include "world/deal_operations.h"
#include "world/deal_selection.h"
#include "world/deal_types.h"
#include "world/dialogs/deal_dialog.h"
#include "world/dialogs/deal_dialogs_install.h"
#include "world/dialogs/equipment_dialog.h"
#include "world/dialogs/funds_dialog.h"
#include "world/dialogs/membership_dialog.h"
#include "world/dialogs/team_dialogs.h"
#include "world/equipment.h"
#include "world/finance_model.h"
#include "world/funds.h"
#include "world/map_cell.h"
#include "world/map_grid.h"
#include "world/map_object_list.h"
#include "world/membership.h"
#include "world/village.h"
#include "world/world_install.h"

namespace {

// The ids of the sounds played since the last clear, in order. The playSound hook fills it, so a
// test that counts sounds clears it just before the click it is about.
std::vector<int>& sounds() {
    static std::vector<int> s;
    return s;
}

// Starts a whole game for each test and drives it with window messages, as a player would. Tests
// change the model directly only to set up a state or to stand in for clicks on the map. Anything
// that depends on a dialog's update needs a frame() after it; click() and type() run one
// themselves.
class DealDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        sounds().clear();
        uiFeedbackHooks() = UiFeedbackHooks{};
        uiFeedbackHooks().playSound = [](int id) { sounds().push_back(id); };
        // The back end is chosen and reset, and the world, screens and dialogs are installed,
        // before init() runs, because init() already builds the game screen that the next check
        // looks for.
        sys::selectBackend(sys::BackendKind::Scripted);
        sys::script::reset();
        sys::script::setFrameStep(0);
        installWorld();
        installScreens();
        installDealDialogs();
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(app->init("", sys::SW_SHOWNORMAL, "Taigrun.ini"));
        ASSERT_NE(dynamic_cast<GameScreen*>(app->rootWidget()), nullptr);
        frame();
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped at a failed assertion, so the application may not
        // exist yet. The hooks are put back last, after shutdown can no longer play a sound
        // through them.
        if (app) {
            app->shutdown();
            app.reset();
        }
        uiFeedbackHooks() = UiFeedbackHooks{};
    }

    bool dispatch(uint32_t message, uintptr_t wParam = 0, int x = 0, int y = 0) {
        return app->dispatcher()->dispatch(message, wParam, sys::makeLParam(x, y));
    }
    // Sends the press and the release to the same point and then runs a frame, so a dialog's
    // update has already acted on the click when the test reads the result.
    void click(int x, int y) {
        dispatch(sys::WM_LBUTTONDOWN, sys::MK_LBUTTON, x, y);
        dispatch(sys::WM_LBUTTONUP, 0, x, y);
        frame();
    }
    // The middle of the widget is clicked through the dispatcher, so a hidden, covered or disabled
    // widget reacts as it would for the player. A failed assertion here leaves only this helper;
    // the test goes on.
    void click(const Widget* w) {
        ASSERT_NE(w, nullptr);
        click((w->left() + w->right()) / 2, (w->top() + w->bottom()) / 2);
    }
    // Each character arrives as its own message and the return key then commits the field. The
    // cast keeps a negative char from widening into a huge wParam.
    void type(const std::string& s) {
        for (char c : s) dispatch(sys::WM_CHAR, uint8_t(c));
        dispatch(sys::WM_KEYDOWN, sys::VK_RETURN);
        frame();
    }
    void frame(uint64_t ms = 16) {
        sys::script::advanceTime(ms);
        app->frameStep();
    }
    // Opens the dialog and runs a frame, so its first update has picked and costed before the
    // caller looks. The result is null when the slot is empty or holds another class, which is why
    // callers assert on it. ASSERT cannot be used here, as the function returns a value.
    template <class T>
    T* open(int32_t id) {
        EXPECT_TRUE(openDealDialog(id));
        frame();
        return dynamic_cast<T*>(dealDialogSlot(id));
    }
    // The model only offers adding, so the cell is zeroed first: with 500 standing, setCell(cell,
    // 100) leaves 100 and not 600.
    static void setCell(int32_t cell, int32_t value) {
        FinanceModel& f = FinanceModel::get();
        f.zero(cell);
        f.add(cell, value);
    }
    static int32_t money(int32_t cell) { return FinanceModel::get().value(cell); }
    // The first n cells that allow a deal and do not carry it yet, marked selected.
    static int selectCells(uint32_t allow, uint32_t carried, int n) {
        clearCellMarks();
        int marked = 0;
        MapGrid& grid = MapGrid::get();
        for (int y = 0; y < kGridSize && marked < n; ++y)
            for (int x = 0; x < kGridSize && marked < n; ++x) {
                MapCell& c = grid.cell(x, y);
                if ((c.flags & allow) && !(c.flags & carried) && c.active()) {
                    c.flags |= kCellSelected;
                    ++marked;
                }
            }
        return marked;
    }
    // The i-th village in the order of the object list, from 0. The count moves on only for
    // villages, because && stops before n++ for other types. Past the end the result is null.
    static Village* village(int i) {
        int n = 0;
        for (const auto& o : mapObjects()->objects())
            if (o->type == kObjVillage && n++ == i) return static_cast<Village*>(o.get());
        return nullptr;
    }
    // Counts in the same order in which the team dialog makes its rows, so team(2) is the team of
    // row 2.
    static AntiPoachingTeam* team(int i) {
        int n = 0;
        for (const auto& o : mapObjects()->objects())
            if (o->type == kObjPoaTeam && n++ == i) return static_cast<AntiPoachingTeam*>(o.get());
        return nullptr;
    }
    // The pixels of r with its right and bottom edges.
    static pngio::Image shot(const Rect& r) {
        return pngio::fromSurface(screenSurface(), r.left, r.top, r.right + 1, r.bottom + 1);
    }
    // The dialog as the player sees it, against the reference of the source tree (written anew
    // with TAIGRUN_UPDATE_REFERENCE=1); a few pixels of other font rasterising pass.
    void expectLikeReference(const Widget* dialog, const std::string& name) {
        app->redrawScreen();
        frame();
        // The dialog's own rectangle: the map around it belongs to the game screen.
        const Rect r{std::max(0, dialog->left()), std::max(0, dialog->top()), std::min(1023, dialog->right()),
                     std::min(767, dialog->bottom())};
        const pngio::Image img = shot(r);
        const std::string out = std::string(TAIGRUN_DIALOGS_TEST_DIR) + "/" + name + ".png";
        const std::string ref = std::string(TAIGRUN_SOURCE_DIR) + "/world/dialogs/tests/reference/" + name + ".png";
        // Written before any comparison, so a failed test still leaves the picture to look at.
        ASSERT_TRUE(pngio::write(out, img));
        // In an update run the reference is replaced and then read back below, so the comparison
        // that follows compares the picture with itself.
        if (const char* u = std::getenv("TAIGRUN_UPDATE_REFERENCE"); u && std::string(u) == "1") {
            ASSERT_TRUE(pngio::write(ref, img));
        }
        pngio::Image want;
        ASSERT_TRUE(pngio::read(ref, want)) << "no reference " << ref << "; the picture is in " << out;
        // The loop below indexes both pictures with one offset, so a different size has to end the
        // check here.
        ASSERT_EQ(want.width, img.width);
        ASSERT_EQ(want.height, img.height);
        size_t off = 0;
        for (size_t i = 0; i < img.rgb.size(); i += 3) {
            // A pixel counts as different when its worst channel is more than 8 away; a difference
            // of exactly 8 passes.
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(img.rgb[i + c]) - int(want.rgb[i + c])));
            off += worst > 8;
        }
        // One pixel in 200 may differ: for a picture of 400 by 300 that is 600 of 120000.
        EXPECT_LE(off, size_t(img.width) * size_t(img.height) / 200) << off << " pixels differ; see " << out;
    }

    // The dialog as drawn now, kept beside the test's pictures for the eye, not compared.
    void keepShot(const Widget* dialog, const std::string& name) {
        app->redrawScreen();
        frame();
        const Rect r{std::max(0, dialog->left()), std::max(0, dialog->top()), std::min(1023, dialog->right()),
                     std::min(767, dialog->bottom())};
        ASSERT_TRUE(pngio::write(std::string(TAIGRUN_DIALOGS_TEST_DIR) + "/" + name + ".png", shot(r)));
    }

    std::unique_ptr<GameApplication> app;
};

// ---- The accounts panel

TEST_F(DealDialogTest, AccountsPanelChecksTheDealAgainstTheAccounts) {
    auto* d = open<DealListDialog>(kDealIdFirTea);
    ASSERT_NE(d, nullptr);
    AccountsPanel* panel = d->accountsPanel();
    ASSERT_NE(panel, nullptr);
    // Every row lies inside the panel, apart from the next and on its side of the rule.
    const int h = panel->fontHeight();
    // Five rows are checked against the font's real height. The rule lies 67 pixels below the
    // panel's top: rows 0 and 1 must start at or above it, rows 2 to 4 below it.
    for (int row = 0; row < 5; ++row) {
        EXPECT_GE(panel->rowTop(row), panel->top() + 3) << row;
        EXPECT_LE(panel->rowTop(row) + h, panel->bottom() - 2) << row;
        if (row > 0) {
            EXPECT_GE(panel->rowTop(row), panel->rowTop(row - 1) + h) << row;
        }
        EXPECT_EQ(panel->rowTop(row) > panel->top() + 67, row >= 2) << row;
    }
    EXPECT_EQ(panel->account(), kAccountFir);
    EXPECT_FALSE(panel->payFromCommon());
    // The first five columns are what is set, the others what the panel must answer. The account
    // pays first, and what it lacks is borrowed from the common account; shortfall is what even
    // that cannot cover.
    struct Case {
        int32_t account, common, once, year, sale;
        int32_t accountAfter, commonAfter, borrowed, shortfall;
        bool accept;
    };
    // In the first case 60 once and 60 for the year make 120: the account gives its 100, 20 are
    // borrowed and the common account falls from 500 to 480. With 10 in the account, 110 are
    // borrowed and 390 stay. In the third, 60 are needed and the common account has only 50, so 10
    // are short and the deal is refused.
    const Case cases[] = {
        {100, 500, 60, 60, 0, 0, 480, 20, 0, true},
        {10, 500, 60, 60, 0, 0, 390, 110, 0, true},
        {0, 50, 60, 0, 0, 0, 0, 60, 10, false},
        {0, 500, 0, 0, 0, 0, 500, 0, 0, false}, // nothing to pay and nothing sold: nothing to accept
    };
    for (const Case& c : cases) {
        setCell(kAccountFir, c.account);
        setCell(kAccountCommon, c.common);
        setCell(kPendingOnce, c.once);
        setCell(kPendingYear, c.year);
        setCell(kPendingSale, c.sale);
        const PaymentRequest r = panel->request();
        EXPECT_EQ(r.accountAfter, c.accountAfter) << c.account << "/" << c.common;
        EXPECT_EQ(r.commonAfter, c.commonAfter) << c.account << "/" << c.common;
        EXPECT_EQ(r.borrowed, c.borrowed) << c.account << "/" << c.common;
        EXPECT_EQ(r.shortfall, c.shortfall) << c.account << "/" << c.common;
        EXPECT_EQ(panel->acceptButton()->isEnabled(), c.accept) << c.account << "/" << c.common;
    }
    // The panel with every row filled, as the player reads it.
    setCell(kAccountFir, 2500);
    setCell(kAccountCommon, 48000);
    setCell(kPendingOnce, 1200);
    setCell(kPendingYear, 350);
    setCell(kPendingSale, 780);
    expectLikeReference(panel, "accounts_panel");

    // The first case accepted by a click: the once cost goes, the first year's is only checked.
    setCell(kAccountFir, 100);
    setCell(kAccountCommon, 500);
    setCell(kPendingOnce, 60);
    setCell(kPendingYear, 60);
    setCell(kPendingSale, 0);
    ASSERT_FALSE(isDealRunning(kDealIdFirTea));
    sounds().clear();
    click(panel->acceptButton());
    // The two accounts held 600 and the cost takes 60. All 540 left are expected in the common
    // account and none in the fire account, so the check covers where the rest ends up as well as
    // the price.
    EXPECT_EQ(money(kAccountFir), 0);
    EXPECT_EQ(money(kAccountCommon), 540);
    EXPECT_TRUE(isDealRunning(kDealIdFirTea));
    // Counted instead of compared with the whole list, because the click may play other sounds
    // too.
    EXPECT_EQ(std::count(sounds().begin(), sounds().end(), 17), 1);
    EXPECT_TRUE(panel->stopButton()->isEnabled());
    click(panel->stopButton());
    EXPECT_FALSE(isDealRunning(kDealIdFirTea));
    EXPECT_EQ(money(kAccountCommon), 540) << "a stop charges nothing";
    EXPECT_FALSE(d->minimiseButton()->isEnabled()) << "the fire team has nothing to pick";
}

// ---- Deal dialogs with targets on the map

TEST_F(DealDialogTest, AnAreaDealIsPickedOnTheMapThenStartedAndStopped) {
    auto* d = open<DealListDialog>(kDealIdFodSoy);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->helpTopic(), "hlp_fod_soy");
    EXPECT_FALSE(d->caption().empty());
    EXPECT_FALSE(d->descriptionView()->lines().empty()) << "the short description";
    ASSERT_TRUE(d->minimiseButton()->isEnabled());
    // Minimise closes the dialog but leaves the deal's selection open, which is what lets the next
    // opening find the marks. The cells are then marked on the grid directly.
    click(d->minimiseButton());
    EXPECT_EQ(dealDialogSlot(kDealIdFodSoy), nullptr);
    ASSERT_TRUE(DealSelection::get().mapTarget) << "minimise keeps the selection for the map";
    ASSERT_EQ(selectCells(kCellFodSoyAllowed, kCellFodSoy, 10), 10);

    d = open<DealListDialog>(kDealIdFodSoy);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(countCells(kCellSelected, 0), 10) << "reopening keeps the marks";
    std::string tip;
    // The tip is wrapped into lines and the figure may stand in any of them, so they are joined
    // before the search.
    for (const std::string& l : d->tipView()->lines()) tip += l;
    EXPECT_NE(tip.find("7910"), std::string::npos) << tip;
    const DealCost cost = areaDealCost(kDealIdFodSoy, 10);
    EXPECT_EQ(money(kPendingOnce), cost.once);
    EXPECT_EQ(money(kPendingYear), cost.year);
    // With nothing in the fodder account the whole price has to come from the common account,
    // which is filled well beyond the cost so that a shortfall cannot refuse the deal.
    setCell(kAccountFod, 0);
    setCell(kAccountCommon, 10 * (cost.once + cost.year) + 1000);
    const int32_t common = money(kAccountCommon);
    click(d->accountsPanel()->acceptButton());
    EXPECT_TRUE(isDealRunning(kDealIdFodSoy));
    // Only the once cost is missing afterwards, although the panel also checked for the first
    // year's.
    EXPECT_EQ(money(kAccountCommon), common - cost.once) << "the empty fodder account borrows the once cost";
    EXPECT_EQ(countCells(kCellFodSoy, 0), 10);

    click(d->accountsPanel()->stopButton());
    EXPECT_FALSE(isDealRunning(kDealIdFodSoy));
    EXPECT_EQ(countCells(kCellFodSoy, 0), 0);

    // Any other way out ends the selection and its pending costs.
    dispatch(sys::WM_KEYDOWN, sys::VK_ESCAPE);
    frame();
    EXPECT_EQ(dealDialogSlot(kDealIdFodSoy), nullptr);
    EXPECT_FALSE(DealSelection::get().mapTarget);
    EXPECT_EQ(money(kPendingOnce), 0);
    EXPECT_EQ(countCells(kCellSelected, 0), 0);
}

TEST_F(DealDialogTest, TheTeamDialogMakesATeamAndDissolvesItForItsValue) {
    auto* d = open<TeamDialog>(kDealIdPoa);
    ASSERT_NE(d, nullptr);
    ASSERT_GE(d->list()->childCount(), 3);
    // Selecting only raises the dialog's flag; the frame lets update() pick the team and set
    // creating.
    d->list()->select(2);
    frame();
    EXPECT_TRUE(team(2)->has(kObjPicked));
    EXPECT_TRUE(DealSelection::get().creating);
    EXPECT_FALSE(d->accountsPanel()->acceptButton()->isEnabled()) << "no cells yet";
    EXPECT_FALSE(d->accountsPanel()->stopButton()->isEnabled());
    click(d->minimiseButton());
    ASSERT_GT(selectCells(kCellPoaAllowed, kCellPoa, 6), 0);
    // The stored row is set wrong on purpose: only the team still picked on the map can then bring
    // the list back to row 2.
    TeamDialog::remembered() = 0;

    d = open<TeamDialog>(kDealIdPoa);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->list()->selected(), 2) << "the remembered row follows the team picked on the map";
    setCell(kAccountCommon, 1000000);
    ASSERT_TRUE(d->accountsPanel()->acceptButton()->isEnabled());
    // The accept click starts the deal, and the panel's event makes the dialog evaluate its
    // selection again. From then on the same row offers the opposite action: a sale pending in
    // place of a cost, and stop in place of accept.
    click(d->accountsPanel()->acceptButton());
    frame();
    AntiPoachingTeam* t = team(2);
    ASSERT_TRUE(t->working());
    EXPECT_FALSE(DealSelection::get().creating) << "the running team is now the one dissolved";
    EXPECT_EQ(countCells(kCellSelected, 0), int(t->cells.size())) << "the map shows where the team works";
    const int32_t value = t->equipment.valueTotal();
    EXPECT_GT(value, 0);
    EXPECT_EQ(money(kPendingSale), value);
    EXPECT_EQ(money(kPendingOnce), 0);
    EXPECT_FALSE(d->accountsPanel()->acceptButton()->isEnabled()) << "dissolving waits for the stop button";
    ASSERT_TRUE(d->accountsPanel()->stopButton()->isEnabled());
    auto* row = dynamic_cast<TeamRow*>(d->list()->childAt(2));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->equipmentButton()->isEnabled());
    expectLikeReference(d, "team_dialog");

    // Read just before the stop, because making the team may already have moved money in this
    // account.
    const int32_t poa = money(kAccountPoa);
    click(d->accountsPanel()->stopButton());
    frame();
    EXPECT_FALSE(t->working());
    EXPECT_EQ(money(kAccountPoa), poa + value) << "the sale goes to the anti-poaching account";
    EXPECT_TRUE(DealSelection::get().creating);
}

// Needs no game, as the figure is made from two numbers. Efficiency is cut at 100% while the gain
// is not: 1.4 and 0.4 give "100% (+40%)". A gain that rounds to zero is left out with its
// brackets, so 0.004 leaves just "0%".
TEST(EquipmentFigure, ShowsTheEfficiencyAndTheChangeBeside) {
    struct Case {
        float efficiency, gain;
        const char* shown;
    } cases[] = {{0.08f, 0.0f, "8%"}, {0.33f, 0.02f, "33% (+2%)"}, {0.3f, -0.05f, "30% (-5%)"}, {1.4f, 0.4f, "100% (+40%)"},
                 {0.0f, 0.004f, "0%"}};
    for (const Case& c : cases) EXPECT_EQ(EquipmentDialog::efficiencyFigure(c.efficiency, c.gain), c.shown) << c.shown;
}

TEST_F(DealDialogTest, TheEquipmentDialogBuysAndSellsOnTheEditorsCopy) {
    // Both accounts are filled so that no purchase is refused for money; the test is about what
    // the editor holds and what reaches the team.
    setCell(kAccountCommon, 1000000);
    setCell(kAccountPoa, 1000000);
    auto* d = open<TeamDialog>(kDealIdPoa);
    ASSERT_NE(d, nullptr);
    d->list()->select(0);
    // The frame picks team 0 before the dialog is minimised; without it the cells would have no
    // team when the dialog comes back.
    frame();
    click(d->minimiseButton());
    ASSERT_GT(selectCells(kCellPoaAllowed, kCellPoa, 4), 0);
    d = open<TeamDialog>(kDealIdPoa);
    click(d->accountsPanel()->acceptButton());
    frame();
    auto* row = dynamic_cast<TeamRow*>(d->list()->childAt(0));
    ASSERT_TRUE(row && row->team()->working());
    // The button works only for a running team, so the team had to be made first. The click hands
    // the team to the editor and opens the equipment dialog over the team dialog.
    click(row->equipmentButton());
    EquipmentDialog* e = EquipmentDialog::current();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(EquipmentEditor::get().team(), row->team());
    EXPECT_TRUE(canAcceptDeal(kDealIdPoa)) << "the editor has the team";

    // Rows are the kinds in the dialog; the rifle's slots offer rifle, carbine and automatic.
    ASSERT_EQ(e->kindList()->childCount(), 17);
    struct Case {
        int32_t kind;
        size_t choices;
    };
    // Kind 8 shares its slots with other kinds and offers three choices, kind 0 offers just
    // itself.
    for (const Case& c : {Case{8, 3}, Case{0, 1}}) {
        e->kindList()->select(c.kind);
        frame();
        ASSERT_EQ(e->kind(), c.kind);
        const EquipmentKind& k = equipmentKind(c.kind);
        // The units lie in the row that equipmentSlotRow() gives, which need not be the kind's own
        // number, so the free slot is searched there.
        int free = -1;
        for (int s = 0; s < k.max && free < 0; ++s)
            if (EquipmentEditor::get().working().unit(equipmentSlotRow(c.kind), s).empty()) free = s;
        ASSERT_GE(free, 0) << k.code;
        click(e->slotButton(free));
        ShopChoicePopup* popup = ShopChoicePopup::current();
        ASSERT_NE(popup, nullptr) << k.code;
        EXPECT_EQ(size_t(popup->childCount()), c.choices) << k.code;
        // Escape must close only the popup, since the equipment dialog is used again in the next
        // round.
        dispatch(sys::WM_KEYDOWN, sys::VK_ESCAPE);
        frame();
    }
    // A unit of the track bought in the first free slot: its price is the pending once cost.
    e->kindList()->select(0);
    frame();
    const int32_t price = equipmentKind(0).onceCost;
    // The search has no bound. It ends because the loop above has already found a free slot for
    // kind 0 and nothing was bought since.
    int free = 0;
    while (!EquipmentEditor::get().working().unit(0, free).empty()) ++free;
    click(e->slotButton(free));
    ShopChoicePopup* popup = ShopChoicePopup::current();
    ASSERT_NE(popup, nullptr);
    click(popup->childAt(0));
    // Taking a choice closes the popup by itself. The purchase is then in the editor's set and in
    // the pending cost, while the team's own set and its account change only on accept.
    EXPECT_EQ(ShopChoicePopup::current(), nullptr);
    EXPECT_EQ(money(kPendingOnce), price);
    EXPECT_EQ(money(kPendingSale), 0);
    EXPECT_EQ(EquipmentEditor::get().working().unit(0, free).kind, 0);
    EXPECT_TRUE(row->team()->equipment.unit(0, free).empty()) << "the team keeps its set until accept";
    expectLikeReference(e, "equipment_dialog");
    const int32_t poa = money(kAccountPoa);
    click(e->accountsPanel()->acceptButton());
    EXPECT_EQ(row->team()->equipment.unit(0, free).kind, 0);
    EXPECT_EQ(money(kAccountPoa), poa - price);

    // Selling it again shows its value as the pending sale and no once cost.
    click(e->slotButton(free));
    popup = ShopChoicePopup::current();
    ASSERT_NE(popup, nullptr);
    click(popup->childAt(0));
    EXPECT_EQ(money(kPendingSale), price);
    EXPECT_EQ(money(kPendingOnce), 0);

    // A second off-road car: its price is the once cost and its upkeep the yearly cost, and the
    // accept button takes it.
    click(e->accountsPanel()->acceptButton());
    const int32_t jeep = 1;
    e->kindList()->select(jeep);
    frame();
    ASSERT_EQ(e->kind(), jeep);
    // Bounded by the kind's maximum, unlike the search for kind 0, because nothing so far has
    // shown that a car slot is free. When all are taken the assertion below ends the test.
    int carSlot = 0;
    while (carSlot < equipmentKind(jeep).max && !EquipmentEditor::get().working().unit(jeep, carSlot).empty()) ++carSlot;
    ASSERT_LT(carSlot, equipmentKind(jeep).max);
    const int32_t yearBefore = row->team()->equipment.yearTotal();
    click(e->slotButton(carSlot));
    popup = ShopChoicePopup::current();
    ASSERT_NE(popup, nullptr);
    click(popup->childAt(0));
    EXPECT_EQ(money(kPendingOnce), equipmentKind(jeep).onceCost);
    EXPECT_EQ(money(kPendingYear), equipmentKind(jeep).yearCost);
    EXPECT_TRUE(e->accountsPanel()->acceptButton()->isEnabled());
    keepShot(e, "equipment_dialog_car");
    click(e->accountsPanel()->acceptButton());
    EXPECT_EQ(row->team()->equipment.unit(jeep, carSlot).kind, jeep);
    // The total grows by exactly one car's upkeep, so the units the team already had must still be
    // counted as before.
    EXPECT_EQ(row->team()->equipment.yearTotal(), yearBefore + equipmentKind(jeep).yearCost);

    // Every tooltip of the dialog lies on the screen, wherever on its widget the pointer rests.
    {
        TooltipManager& tips = TooltipManager::get();
        // Collects the dialog and everything below it. The vector grows while it is walked, so it
        // is read by index; iterators would become invalid.
        std::vector<Widget*> all{e};
        for (size_t i = 0; i < all.size(); ++i)
            for (int c = 0; c < all[i]->childCount(); ++c) all.push_back(all[i]->childAt(c));
        for (Widget* w : all) {
            auto* control = dynamic_cast<Control*>(w);
            if (!control || w->tooltipText().empty() || !w->isVisible()) continue;
            // The tooltip is placed by the pointer, so two opposite corners, one pixel inside the
            // widget, are tried as the extremes. Target and pointer are set before layout(), which
            // works out the rectangle from them.
            for (const Point p : {Point{w->left() + 1, w->top() + 1}, Point{w->right() - 1, w->bottom() - 1}}) {
                tips.setTarget(control);
                recordPointer(p.x, p.y);
                tips.layout();
                const Rect r = tips.rect();
                EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 1023 && r.bottom <= 767)
                    << w->tooltipText() << " at " << p.x << "," << p.y << ": " << r.left << "," << r.top << " " << r.right
                    << "," << r.bottom;
            }
        }
        // Releases the last control, so the manager does not keep pointing at a widget of a dialog
        // that is closed later.
        tips.setTarget(nullptr);
    }

    // Every kind row counts the units of its slot row, whichever version they are: two rifles
    // and a carbine in the rifle row show three markers on the rifle's and the carbine's rows.
    const int32_t rifle = 8, carbine = 9;
    // A reference to the editor's own set, so these writes show in the dialog without a purchase.
    // All slots of the row are emptied first, or units the team came with would add markers.
    EquipmentSet& set = EquipmentEditor::get().working();
    for (int s = 0; s < kEquipmentSlots; ++s) set.unit(rifle, s) = EquipmentUnit{};
    set.unit(rifle, 0) = EquipmentUnit{rifle, worldToday()};
    // The carbine is put in the rifle's row, because the two kinds share their slots and each slot
    // records which kind it holds.
    set.unit(rifle, 1) = EquipmentUnit{carbine, worldToday()};
    set.unit(rifle, 2) = EquipmentUnit{rifle, worldToday() - 40 * 365}; // long used up
    ASSERT_GE(equipmentKind(rifle).max, 3);
    ASSERT_GE(equipmentKind(carbine).max, 3);
    for (int32_t kind : {rifle, carbine}) {
        EquipmentKindRow* kindRow = nullptr;
        for (int i = 0; i < e->kindList()->childCount() && !kindRow; ++i) {
            auto* r = dynamic_cast<EquipmentKindRow*>(e->kindList()->childAt(i));
            if (r && r->kind() == kind) kindRow = r;
        }
        ASSERT_NE(kindRow, nullptr) << kind;
        // One marker per unit in slot order, set when the unit is used up: the two bought today
        // give false, the one bought 40 years ago gives true. Both kinds must show the same three.
        EXPECT_EQ(kindRow->markers(), (std::vector<bool>{false, false, true})) << kind;
    }

    // A live helicopter cannot be sold: no popup.
    const int32_t heli = 5;
    // Put into the slot directly, so the test does not depend on being able to buy one.
    EquipmentEditor::get().working().unit(heli, 0) = EquipmentUnit{heli, worldToday()};
    e->kindList()->select(heli);
    frame();
    click(e->slotButton(0));
    EXPECT_EQ(ShopChoicePopup::current(), nullptr);

    // Cancel must close this dialog and release the editor's team without closing the team dialog
    // beneath.
    click(e->cancelButton());
    EXPECT_EQ(EquipmentDialog::current(), nullptr);
    EXPECT_EQ(EquipmentEditor::get().team(), nullptr);
    EXPECT_NE(dealDialogSlot(kDealIdPoa), nullptr) << "the team dialog stays";
}

TEST_F(DealDialogTest, ARaidGoesOutOnExactlyOneCell) {
    setCell(kAccountCommon, 1000000);
    auto* d = open<RaidDialog>(kDealIdRei);
    ASSERT_NE(d, nullptr);
    ASSERT_GT(d->list()->childCount(), 0);
    struct Case {
        int cells;
        bool accept;
    };
    // No cell and two cells are both refused. The single cell comes last on purpose, because the
    // accept click after the loop needs that state.
    for (const Case& c : {Case{0, false}, Case{2, false}, Case{1, true}}) {
        ASSERT_EQ(selectCells(kCellReiAllowed, kCellRei, c.cells), c.cells);
        // The marks were changed on the grid without any event to the dialog, so the costs have to
        // be refreshed by hand before the button is read.
        d->refreshCosts();
        EXPECT_EQ(d->accountsPanel()->acceptButton()->isEnabled(), c.accept) << c.cells << " cells";
    }
    click(d->accountsPanel()->acceptButton());
    frame();
    MapObject* raid = d->selectedObject();
    ASSERT_NE(raid, nullptr);
    EXPECT_TRUE(raid->working());
    EXPECT_FALSE(DealSelection::get().creating);
    EXPECT_TRUE(d->accountsPanel()->stopButton()->isEnabled());
    click(d->accountsPanel()->stopButton());
    frame();
    EXPECT_FALSE(raid->working());
}

TEST_F(DealDialogTest, TheTeamListScrollsWithItsBar) {
    auto* d = open<TeamDialog>(kDealIdPoa);
    ASSERT_NE(d, nullptr);
    const int rows = d->list()->childCount();
    const int visible = d->list()->visibleRowCount();
    ASSERT_GT(rows, visible);
    // The bar counts first visible rows: with 10 rows and 4 visible its end is 6, where the last
    // row stands at the bottom.
    EXPECT_EQ(d->scrollBar()->maximum(), rows - visible);
    d->scrollBar()->setPosition(rows - visible);
    frame();
    EXPECT_EQ(d->list()->firstVisibleRow(), rows - visible);
    // A row scrolled away keeps its equipment button out of reach.
    team(0)->setFlags(kObjWorking);
    d->list()->select(rows - 1);
    frame();
    auto* first = dynamic_cast<TeamRow*>(d->list()->childAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isVisible());
    // The middle of the button's own rectangle is tested, so the position alone would be a hit;
    // the refusal has to come from the hidden row above it.
    const Rect r = first->equipmentButton()->rect();
    EXPECT_FALSE(first->equipmentButton()->hitTest(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
    team(0)->clearFlags(kObjWorking);
}

// ---- Village options and the recall

TEST_F(DealDialogTest, VillageOptionsChangeTheSelectionUntilAVillageIsPicked) {
    auto* d = open<VillageOptionDialog>(kDealIdEdu);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->optionList()->childCount(), 5);
    EXPECT_LE(d->optionList()->bottom(), d->bottom()) << "the options stay inside the dialog";
    OptionRow* first = d->optionRow(0);
    ASSERT_TRUE(first->isChecked());
    EXPECT_TRUE(first->isEnabled());
    EXPECT_TRUE(d->minimiseButton()->isEnabled());
    // Every row is clicked once, and no education bit may be left afterwards, so all five options
    // must have started checked and not only the first.
    for (int i = 0; i < 5; ++i) click(d->optionRow(i));
    EXPECT_EQ(DealSelection::get().options & kVilEducation, 0u);
    EXPECT_FALSE(d->minimiseButton()->isEnabled()) << "no option chosen: nothing to take to the villages";
    click(d->optionRow(1));
    EXPECT_EQ(DealSelection::get().options & kVilEducation, d->optionRow(1)->bit());
    EXPECT_TRUE(d->minimiseButton()->isEnabled());

    // With a village picked the checks are locked.
    click(d->minimiseButton());
    // The pick is set while the dialog is closed, as if made on the map. On reopening, the rows
    // are locked and the choice of row 1 is still there.
    village(0)->setFlags(kObjPicked);
    d = open<VillageOptionDialog>(kDealIdEdu);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->optionRow(0)->isEnabled());
    EXPECT_TRUE(d->optionRow(1)->isChecked()) << "the options chosen before stay";
    const uint32_t options = DealSelection::get().options;
    // The row is locked, so the click must leave every option bit as it was, not just the
    // education ones.
    click(d->optionRow(0));
    EXPECT_EQ(DealSelection::get().options, options);
}

TEST_F(DealDialogTest, TheChosenOptionsGoToThePickedVillages) {
    setCell(kAccountCommon, 1000000);
    setCell(kAccountEdu, 1000000);
    Village* v = village(0);
    // The village may start with options of its own. Clearing them makes both the cost and the
    // flags checked later come from this deal alone.
    v->clearFlags(kVilEducation);
    auto* d = open<VillageOptionDialog>(kDealIdEdu);
    ASSERT_NE(d, nullptr);
    click(d->optionRow(0)); // the first option left out
    // The bit is kept in a local because the dialog, and its rows with it, is gone after minimise.
    const uint32_t left = d->optionRow(0)->bit();
    click(d->minimiseButton());
    v->setFlags(kObjPicked);
    d = open<VillageOptionDialog>(kDealIdEdu);
    ASSERT_NE(d, nullptr);
    ASSERT_GT(money(kPendingOnce), 0);
    ASSERT_TRUE(d->accountsPanel()->acceptButton()->isEnabled());
    click(d->accountsPanel()->acceptButton());
    // Exactly the options still checked must arrive: all education bits without the one left out.
    EXPECT_EQ(v->flags() & kVilEducation, kVilEducation & ~left);
    EXPECT_TRUE(d->accountsPanel()->stopButton()->isEnabled()) << "a village now holds an education option";
    click(d->accountsPanel()->stopButton());
    EXPECT_EQ(v->flags() & kVilEducation, 0u);
}

TEST_F(DealDialogTest, PickedReservesAreProtected) {
    setCell(kAccountCommon, 10000000);
    setCell(kAccountPoa, 10000000);
    MapObject* reserve = mapObjects()->first(kObjReserve);
    ASSERT_NE(reserve, nullptr);
    auto* d = open<ReserveDialog>(kDealIdRsv);
    ASSERT_NE(d, nullptr);
    click(d->minimiseButton());
    // Reserves are picked as objects, not as cells. The pick is made between closing and
    // reopening, so the new dialog finds it and offers the deal.
    reserve->setFlags(kObjPicked);
    d = open<ReserveDialog>(kDealIdRsv);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->accountsPanel()->acceptButton()->isEnabled());
    click(d->accountsPanel()->acceptButton());
    EXPECT_TRUE(reserve->working());
}

TEST_F(DealDialogTest, TheRecallCannotPickWhileNoVillageIsEvicted) {
    auto* d = open<RecallDialog>(kDealIdRcl);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->minimiseButton()->isEnabled());
    // The dialog is closed before the village is evicted, so that the second opening works out the
    // button from the new state.
    dispatch(sys::WM_KEYDOWN, sys::VK_ESCAPE);
    frame();
    village(1)->setFlags(kVilEvicted);
    d = open<RecallDialog>(kDealIdRcl);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->minimiseButton()->isEnabled());
}

TEST_F(DealDialogTest, TheReserveListShowsEveryReserve) {
    auto* d = open<ReserveDialog>(kDealIdRsv);
    ASSERT_NE(d, nullptr);
    int reserves = 0;
    for (const auto& o : mapObjects()->objects()) reserves += o->type == kObjReserve;
    EXPECT_EQ(d->reserveList()->childCount(), reserves);
    // The list only shows the reserves; they are picked on the map, so it must not react to
    // clicks.
    EXPECT_FALSE(d->reserveList()->isEnabled());
    expectLikeReference(d, "reserve_dialog");
}

// ---- Funds and membership

TEST_F(DealDialogTest, TheFundsDialogAppliesForTheChosenPurposeAndPaysTheFee) {
    setCell(kAccountCommon, 100000);
    auto* d = open<FundsDialog>(kDealIdFnd);
    ASSERT_NE(d, nullptr);
    // The first row heads the family foundations and cannot be chosen; the second donor can.
    const int before = d->fundList()->selected();
    d->fundList()->select(0);
    EXPECT_EQ(d->fundList()->selected(), before);
    d->fundList()->select(2);
    frame();
    const int32_t fund = d->selectedFund();
    ASSERT_GE(fund, 0);
    EXPECT_EQ(fundRecord(fund)->type, kFundFamily);
    EXPECT_EQ(DealSelection::get().param1, fund);
    EXPECT_EQ(d->rowOf(fund), 2);

    click(d->tabs()->tab(1)); // education
    // The tabs count from 0 while param4 holds the account of the purpose, so tab 1 must come out
    // as the education account.
    EXPECT_EQ(DealSelection::get().param4, kAccountEdu);
    EXPECT_EQ(d->accountsPanel()->account(), kAccountEdu);
    EXPECT_TRUE(d->accountsPanel()->payFromCommon()) << "the fee is always paid from the common account";

    const FundRecord* f = fundRecord(fund);
    // The donor's lower limit is asked for, and the fee and the chance are then worked out from
    // the same donor and amount with the model's own functions.
    const int32_t amount = f->aMin;
    click(d->amountField());
    type(std::to_string(amount));
    EXPECT_EQ(DealSelection::get().param2, amount);
    const int32_t fee = applicationFee(fund, amount);
    EXPECT_EQ(money(kPendingOnce), fee);
    // The chance is shown as a whole percentage and cut at 100, so the expected text is made the
    // same way.
    const int pct = std::min(100, roundShown(double(fundSuccessChance(fund, amount)) * 100.0));
    EXPECT_EQ(d->chanceText(), std::to_string(pct) + "%");
    expectLikeReference(d, "funds_dialog");

    const int32_t common = money(kAccountCommon);
    ASSERT_TRUE(d->accountsPanel()->acceptButton()->isEnabled());
    click(d->accountsPanel()->acceptButton());
    EXPECT_EQ(fundRecord(fund)->state, kFundApplied);
    EXPECT_EQ(fundRecord(fund)->purpose, kAccountEdu);
    EXPECT_EQ(fundRecord(fund)->amount, amount);
    EXPECT_EQ(money(kAccountCommon), common - fee);
    // Once the application is made the amount is fixed and the chance goes blank, while the donor
    // stays selected.
    EXPECT_FALSE(d->amountField()->isEnabled());
    EXPECT_EQ(d->chanceText(), "");
    EXPECT_FALSE(d->accountsPanel()->acceptButton()->isEnabled()) << "one application per donor";

    // Closed and reopened: the purpose, donor and amount are remembered.
    click(d->cancelButton());
    EXPECT_FALSE(DealSelection::get().mapTarget);
    d = open<FundsDialog>(kDealIdFnd);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->selectedFund(), fund);
    EXPECT_EQ(d->tabs()->selected(), 1);
}

TEST_F(DealDialogTest, TheFundsDialogSilencesTheAmbienceWhileOpen) {
    static int pauses, resumes;
    // The counters are static so that the lambdas can use them without a capture, and they are set
    // to 0 here because statics keep their values when the test is repeated in one run.
    pauses = resumes = 0;
    WorldLink& link = worldLink();
    // The link is shared by the whole program, so it is copied before the two hooks are replaced
    // and put back at the end.
    const WorldLink kept = link;
    // An immediate pause adds 100 and a fading one 1, so a total of 1 can only mean a single fade.
    link.pauseAmbience = [](bool immediately) { pauses += immediately ? 100 : 1; };
    link.resumeAmbience = [] { ++resumes; };
    auto* d = open<FundsDialog>(kDealIdFnd);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(pauses, 1) << "a fade, like the book and the statistics";
    EXPECT_EQ(resumes, 0);
    click(d->cancelButton());
    EXPECT_EQ(dealDialogSlot(kDealIdFnd), nullptr);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
    link = kept;
}

TEST_F(DealDialogTest, TheFundAndMemberFieldsTakeDigitsAndThePurposeIsSetAtOnce) {
    setCell(kAccountCommon, 100000);
    FundsDialog::rememberedPurpose() = kAccountFir;
    // An empty selection before opening makes sure that the purpose found in param4 was set by the
    // dialog and is not left over.
    DealSelection::get().clear();
    auto* d = open<FundsDialog>(kDealIdFnd);
    ASSERT_NE(d, nullptr);
    // No tab clicked: the purpose the tabs show is the one applied for.
    EXPECT_EQ(DealSelection::get().param4, kAccountFir);
    EXPECT_EQ(d->tabs()->selected(), kAccountFir - kFirstPurpose);
    EXPECT_EQ(d->accountsPanel()->account(), kAccountFir);
    click(d->amountField());
    // Everything but the digits is dropped, sign, blank and point included, so "12a-3 4.5x" leaves
    // 12345.
    type("12a-3 4.5x");
    EXPECT_EQ(d->amountField()->caption(), "12345");
    EXPECT_EQ(DealSelection::get().param2, 12345);
    click(d->accountsPanel()->acceptButton());
    const int32_t fund = d->selectedFund();
    EXPECT_EQ(fundRecord(fund)->state, kFundApplied);
    EXPECT_EQ(fundRecord(fund)->purpose, kAccountFir);
    click(d->cancelButton());

    auto* m = open<MembershipDialog>(kDealIdMemPrv);
    ASSERT_NE(m, nullptr);
    click(m->numberField());
    // Neither the minus nor the e may be read as part of a number: the result is 410, not a
    // negative or a power of ten.
    type("-4e1 0");
    EXPECT_EQ(m->numberField()->caption(), "410");
    EXPECT_EQ(DealSelection::get().param3, 410);
}

TEST_F(DealDialogTest, AMembershipProgrammeStartsCappedAndStops) {
    setCell(kAccountCommon, 100000000);
    auto* d = open<MembershipDialog>(kDealIdMemPrv);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->minimiseButton(), nullptr);
    const MembershipRecord* rec = membershipRecord(kDealIdMemPrv);
    ASSERT_GT(rec->yearLimit, 0);
    click(d->numberField());
    // Goes 500 over the limit. The cut has to show in the selection, in the field and in the cost,
    // or the player would pay for another number than the one displayed.
    type(std::to_string(rec->yearLimit + 500));
    EXPECT_EQ(DealSelection::get().param3, rec->yearLimit) << "cut to the yearly limit";
    EXPECT_EQ(d->numberField()->caption(), std::to_string(rec->yearLimit));
    EXPECT_EQ(money(kPendingOnce), programmeCost(kDealIdMemPrv, rec->yearLimit));
    expectLikeReference(d, "membership_dialog");

    const int32_t common = money(kAccountCommon);
    click(d->accountsPanel()->acceptButton());
    EXPECT_TRUE(isProgrammeRunning(kDealIdMemPrv));
    EXPECT_EQ(rec->target, rec->yearLimit);
    EXPECT_EQ(money(kAccountCommon), common - programmeCost(kDealIdMemPrv, rec->yearLimit));
    EXPECT_EQ(DealSelection::get().param3, 0) << "the entered number starts again at 0";
    EXPECT_EQ(d->numberField()->caption(), "0");
    EXPECT_FALSE(d->accountsPanel()->acceptButton()->isEnabled());
    // While it runs a new target is not offered: the field waits, nothing is pending, and the
    // paid year goes on.
    EXPECT_FALSE(d->numberField()->isEnabled());
    const int32_t paid = money(kAccountCommon);
    // The target is written past the disabled field, so this checks that the cost calculation
    // itself refuses a running programme and not just the field.
    DealSelection::get().param3 = 50;
    computeDealCosts(kDealIdMemPrv);
    d->accountsPanel()->refresh();
    EXPECT_EQ(money(kPendingOnce), 0);
    EXPECT_FALSE(d->accountsPanel()->acceptButton()->isEnabled());
    // Clicked although disabled: neither the target nor the money may change.
    click(d->accountsPanel()->acceptButton());
    EXPECT_EQ(rec->target, rec->yearLimit);
    EXPECT_EQ(money(kAccountCommon), paid);
    DealSelection::get().param3 = 0;
    ASSERT_TRUE(d->accountsPanel()->stopButton()->isEnabled());
    click(d->accountsPanel()->stopButton());
    EXPECT_FALSE(isProgrammeRunning(kDealIdMemPrv));
    // The other programme is checked too, so that the two are not started or stopped together.
    EXPECT_FALSE(isProgrammeRunning(kDealIdMemCrp));
    EXPECT_TRUE(d->numberField()->isEnabled()) << "stopped, a new target may be entered";
}

TEST_F(DealDialogTest, TheGameScreenOpensTheFundsAndADialogOfAnotherDealSelectsAnew) {
    // The money button of the left panel opens the funds dialog.
    LeftPanel* panel = nullptr;
    for (int i = 0; i < app->rootWidget()->childCount() && !panel; ++i)
        panel = dynamic_cast<LeftPanel*>(app->rootWidget()->childAt(i));
    ASSERT_NE(panel, nullptr);
    // This local hides the fixture's money() for the rest of the test, so balances cannot be read
    // by that name here.
    Widget* money = nullptr;
    for (int i = 0; i < panel->childCount(); ++i)
        if (panel->childAt(i)->id() == 5) money = panel->childAt(i);
    ASSERT_NE(money, nullptr);
    click(money);
    auto* funds = dynamic_cast<FundsDialog*>(dealDialogSlot(kDealIdFnd));
    ASSERT_NE(funds, nullptr);
    EXPECT_EQ(DealSelection::get().dealId, kDealIdFnd);
    click(funds->cancelButton());
    EXPECT_EQ(dealDialogSlot(kDealIdFnd), nullptr);

    // Cells picked for a soy field are not a fire break's.
    auto* soy = open<DealListDialog>(kDealIdFodSoy);
    ASSERT_NE(soy, nullptr);
    click(soy->minimiseButton());
    ASSERT_EQ(selectCells(kCellFodSoyAllowed, kCellFodSoy, 5), 5);
    // The other deal is opened while the soy selection is still waiting on the map. The selection
    // must change its deal and drop the marks, or the fire break would be costed for five cells
    // picked for something else.
    auto* brk = open<DealListDialog>(kDealIdFirBrk);
    ASSERT_NE(brk, nullptr);
    EXPECT_EQ(DealSelection::get().dealId, kDealIdFirBrk);
    EXPECT_EQ(countCells(kCellSelected, 0), 0);
}

TEST_F(DealDialogTest, EveryDealWithADialogOpensOneAndOthersNone) {
    for (int32_t id = 1; id <= 35; ++id) {
        // The ids without a dialog are 3 to 7, 9 to 12, 17, 22, 29, 30 and 35; for those
        // openDealDialog() must return false.
        const bool has = id == 1 || id == 2 || id == 8 || (id >= 13 && id <= 16) || (id >= 18 && id <= 21) ||
                         (id >= 23 && id <= 28) || (id >= 31 && id <= 34);
        EXPECT_EQ(openDealDialog(id), has) << id;
        frame();
        if (!has) continue;
        DialogFrame* d = dealDialogSlot(id);
        ASSERT_NE(d, nullptr) << id;
        // The caption may be empty for id 34 and for no other.
        EXPECT_FALSE(d->caption().empty() && id != 34) << id;
        if (id == 23) expectLikeReference(d, "deal_list_dialog");
        // Cancelling each dialog before the next opens keeps one deal's selection from reaching
        // the next, and shows that cancel ends it for every dialog.
        d->cancel();
        frame();
        EXPECT_EQ(dealDialogSlot(id), nullptr) << id;
        EXPECT_FALSE(DealSelection::get().mapTarget) << id;
    }
}

} // namespace
