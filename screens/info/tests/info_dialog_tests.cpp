// The dialogs inside a started game on the scripted back end: the terrain and village
// information from small fixtures of the model, the statistics pages and their chart, the book
// from the built book.ini, and a picture of each dialog.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "screen_fixture.h"
#include "app/mode_manager.h"
#include "screens/info/ambience.h"
#include "screens/info/book.h"
#include "screens/info/info_dialogs.h"
#include "screens/info/info_install.h"
#include "screens/info/stats_dialog.h"
#include "screens/info/stats_pages.h"
#include "app/string_utils.h"
#include "world/finance_model.h"
#include "world/funds.h"
#include "world/game_clock.h"
#include "world/history_recorder.h"
#include "world/leopard_counter.h"
#include "world/map_grid.h"
#include "world/map_object_list.h"
#include "world/office.h"
#include "world/village.h"

namespace {

using screentest::ScreenTest;

class InfoTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        installInfoScreens();
        statsState() = StatsState{};
        bookState() = BookState{};
    }
    static const std::string& text(const char* key) { return ResourceManager::get().getText(key); }
    // The picture of the dialog's rectangle, kept beside the test program to be looked at.
    void keepShot(const Widget* dialog, const std::string& name) {
        redraw();
        frame();
        Rect r = dialog->rect();
        // The caption tab stands above the dialog.
        r.left = std::max(0, r.left - 4), r.top = std::max(0, r.top - 30);
        r.right = std::min(1024, r.right + 4), r.bottom = std::min(768, r.bottom + 4);
        ASSERT_TRUE(pngio::write(std::string(TAIGRUN_GAME_DIR) + "/../screens-tests/" + name + ".png", shot(r)));
    }
};

// ---- terrain

TEST_F(InfoTest, TerrainLevelsFromSelectedCells) {
    MapGrid& grid = MapGrid::get();
    for (MapCell* c = grid.firstCell(); c; c = c->next) c->flags &= ~uint32_t(kCellSelected);
    // Two cells with leopards and no prey at all.
    for (int x : {10, 11}) {
        MapCell& c = grid.cell(x, 10);
        c.flags |= kCellSelected;
        c.species(kLeopard).habitat = 1.0f;
        c.species(kLeopard).value = 0.75f;
        c.musk.habitat = c.roe.habitat = c.deer.habitat = 0.0f;
        c.musk.value = c.roe.value = c.deer.value = 0.0f;
    }
    screenDialogs().terrainInfo();
    TerrainInfoDialog* d = TerrainInfoDialog::current();
    ASSERT_NE(d, nullptr);
    // Two cells of 791.015625 hectares: 1582, rounded once.
    EXPECT_NE(d->areaLine()->caption().find("1582"), std::string::npos) << d->areaLine()->caption();
    EXPECT_NE(d->valueBox(0)->caption(), text("txt_ter_non"));
    EXPECT_EQ(d->valueBox(1)->caption(), text("txt_ter_non"));
    // Fodder and predators say "none" without prey.
    EXPECT_EQ(d->levelGauge(0)->caption(), text("txt_ter_non"));
    EXPECT_EQ(d->levelGauge(1)->caption(), text("txt_ter_non"));
    keepShot(d, "info_terrain");
    d->close();
    frame();
    EXPECT_EQ(TerrainInfoDialog::current(), nullptr);
}

TEST_F(InfoTest, TerrainValuesAndLevelCaptions) {
    screenDialogs().terrainInfo();
    TerrainInfoDialog* d = TerrainInfoDialog::current();
    ASSERT_NE(d, nullptr);
    SelectionStats st;
    st.present[kMusk] = true;
    st.sum[kMusk] = 3.456f;
    st.preyFill = 1.2f;
    st.foodRatio = 0.5f;
    st.poachingLevel = 0.456f;
    d->showValues(st);
    EXPECT_EQ(d->valueBox(1)->caption(), "3.46");
    // No leopards: "none" in the leopard box and the predator row; the prey row shows its level.
    EXPECT_EQ(d->valueBox(0)->caption(), text("txt_ter_non"));
    EXPECT_EQ(d->levelGauge(1)->caption(), text("txt_ter_non"));
    EXPECT_EQ(d->levelGauge(0)->caption(), "100");
    EXPECT_EQ(d->levelGauge(0)->barLength(), d->levelGauge(0)->width() - 4);
    EXPECT_EQ(d->levelGauge(2)->caption(), "46");
    d->close();
}

// ---- village

TEST_F(InfoTest, VillageLevels) {
    Village* village = nullptr;
    for (const auto& o : MapObjectList::get().objects())
        if (o->type == kObjVillage) village = static_cast<Village*>(o.get());
    ASSERT_NE(village, nullptr);
    village->storeFlags(kVilEducation | kVilEmpAgr | kVilEmpFrs);
    screenDialogs().villageInfo(village);
    VillageInfoDialog* d = VillageInfoDialog::current();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->educationGauge()->caption(), "100");
    EXPECT_EQ(d->employmentGauge()->caption(), "67");
    EXPECT_NE(d->homesLine()->caption().find(village->name), std::string::npos);
    EXPECT_NE(d->homesLine()->caption().find(std::to_string(village->homes)), std::string::npos);
    keepShot(d, "info_village");
    d->close();
    frame();
    EXPECT_EQ(VillageInfoDialog::current(), nullptr);
}

// ---- the chart

TEST_F(InfoTest, ChartScalingEdgeCases) {
    Widget* root = app->rootWidget();
    LineChart chart(root, Rect{100, 100, 500, 300});
    // All zero: the maximum label shows 0 and every point lies on the base line.
    chart.setSize(2, 36);
    chart.setSeriesVisible(0, true);
    chart.setSeriesVisible(1, true);
    chart.setMarker(10);
    chart.refresh();
    EXPECT_EQ(chart.maximumLabel()->caption(), "0");
    EXPECT_EQ(chart.pointY(0, 5), 300 - 5);
    // The largest visible value reaches the top; a hidden series does not count.
    chart.setValue(0, 3, 10.0f);
    chart.setValue(1, 4, 50.0f);
    chart.setSeriesVisible(1, false);
    chart.refresh();
    EXPECT_FLOAT_EQ(chart.maximum(), 10.0f);
    EXPECT_EQ(chart.maximumLabel()->caption(), "10");
    EXPECT_EQ(chart.pointY(0, 3), 100 + 5);
    EXPECT_EQ(chart.pointX(0), 105);
    EXPECT_EQ(chart.pointX(35), 495);
    chart.setValue(0, 3, 11.0f);
    chart.refresh();
    EXPECT_EQ(chart.maximumLabel()->caption(), "11");
    // Every series off: 0.
    chart.setSeriesVisible(0, false);
    chart.refresh();
    EXPECT_EQ(chart.maximumLabel()->caption(), "0");
    // One point only, or none: drawing must stay defined.
    chart.setSize(2, 1);
    chart.setMarker(5);
    chart.refresh();
    chart.draw();
    chart.setSize(2, 0);
    chart.draw();
    // A refill keeps the colours of the series.
    chart.setSize(2, 4);
    chart.setColour(1, 0xFF0000);
    chart.setSize(2, 36);
    EXPECT_EQ(chart.colour(1), 0xFF0000u);
}

TEST(PeriodCells, SayWhichYearsTheyShow) {
    struct Case {
        int kind, index;
        const char* label;
    } cases[] = {{0, 0, "1"}, {0, 29, "30"}, {1, 0, "1-10"}, {1, 10, "11-20"}, {1, 20, "21-30"}, {2, 0, "1-30"}};
    for (const Case& c : cases) EXPECT_EQ(PeriodSelector::cellLabel(c.kind, c.index), c.label) << c.kind << "," << c.index;
}

TEST_F(InfoTest, AnimalChartInTheFirstYearAndAnEmptyDecade) {
    HistoryRecorder& history = HistoryRecorder::get();
    // A hundred and fifty days into the first year.
    for (int i = 0; i < 150; ++i) GameClock::get().nextDay();
    screenDialogs().stats();
    StatsDialog* d = StatsDialog::current();
    ASSERT_NE(d, nullptr);
    auto* page = dynamic_cast<AnimalChartPage*>(d->page());
    ASSERT_NE(page, nullptr);
    LineChart* chart = page->chart();
    EXPECT_EQ(chart->pointCount(), 36);
    EXPECT_EQ(chart->verticalGrid(), 12);
    EXPECT_EQ(chart->marker(), GameClock::get().decadeCount());
    EXPECT_FLOAT_EQ(chart->value(0, 0), history.decade(0).leopards);
    EXPECT_GT(chart->maximum(), 0.0f);
    EXPECT_EQ(chart->colour(0), 0xEBB113u);
    // The leopards are shown alone at first, on their own scale: the chart's top is their largest
    // count, not the prey's thousands.
    float leopards = 0.0f;
    for (int k = 0; k < chart->pointCount(); ++k) leopards = std::max(leopards, chart->value(0, k));
    EXPECT_FLOAT_EQ(chart->maximum(), leopards);
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(chart->seriesVisible(i)) << i;
    keepShot(d, "info_stats_animals");

    // The second decade of years has not begun: an empty chart with its grid.
    const int top = page->selector()->top();
    const int x = page->selector()->column(15) + 2, y = (page->selector()->rowLine1() + page->selector()->rowLine2()) / 2;
    click(x, y);
    EXPECT_EQ(statsState().periodKind, 1);
    EXPECT_EQ(statsState().periodIndex, 10);
    EXPECT_EQ(chart->pointCount(), 360);
    EXPECT_EQ(chart->verticalGrid(), 10);
    EXPECT_FLOAT_EQ(chart->maximum(), 0.0f);
    EXPECT_EQ(chart->maximumLabel()->caption(), "0");
    (void)top;

    // A series button switches its line off for this run.
    ToggleButton* leo = page->seriesButton(0);
    click(leo->left() + 5, leo->top() + 5);
    EXPECT_FALSE(statsState().animalVisible[0]);
    EXPECT_FALSE(chart->seriesVisible(0));
    d->close();
    frame();
}

// ---- the other pages

TEST_F(InfoTest, SummaryDealsAndFundPages) {
    // A fund waiting for its answer and one paying.
    FundRecord* waiting = fundRecord(0);
    FundRecord* paying = fundRecord(1);
    ASSERT_NE(waiting, nullptr);
    waiting->state = kFundApplied;
    waiting->amount = (waiting->aMin + waiting->aMax) / 2;
    paying->state = kFundPaying;
    paying->amount = 1000;
    // A working team and a village with education.
    MapObject* team = nullptr;
    for (const auto& o : MapObjectList::get().objects()) {
        if (o->type == kObjPoaTeam && !team) team = o.get();
        if (o->type == kObjVillage) o->storeFlags(0);
    }
    ASSERT_NE(team, nullptr);
    team->setFlags(kObjWorking);
    team->yearlyCost = 1234;

    screenDialogs().stats();
    StatsDialog* d = StatsDialog::current();
    ASSERT_NE(d, nullptr);
    d->tabBar()->select(1);
    auto* accounts = dynamic_cast<AccountChartPage*>(d->page());
    ASSERT_NE(accounts, nullptr);
    // Only the common account is drawn at first; the others wait for their buttons.
    EXPECT_EQ(accounts->chart()->seriesCount(), 6);
    EXPECT_TRUE(accounts->chart()->seriesVisible(0));
    for (int i = 1; i < 6; ++i) EXPECT_FALSE(accounts->chart()->seriesVisible(i)) << i;
    EXPECT_EQ(accounts->chart()->colour(1), 0xFF0000u);
    EXPECT_EQ(d->helpTopic(), "hlp_stat_2");
    keepShot(d, "info_stats_accounts");

    d->tabBar()->select(2);
    auto* summary = dynamic_cast<SummaryPage*>(d->page());
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->accounts()->childCount(), 6);
    // The common account's costs hold the office's salaries.
    const AccountForecast common = accountForecast(1);
    EXPECT_GE(common.costs, Office::get().yearlySalaries());
    auto* row = dynamic_cast<AccountRow*>(summary->accounts()->childAt(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->costs(), common.costs);
    // Members first, then the species; a count is shown as it is, rounded once.
    ASSERT_EQ(summary->values().size(), 6u);
    EXPECT_EQ(summary->values()[2]->caption(), std::to_string(roundShown(LeopardCounter::get().value())));
    EXPECT_EQ(summary->values()[0]->caption(), std::to_string(FinanceModel::get().value(kCellPrivateMembers)));
    keepShot(d, "info_stats_summary");

    d->tabBar()->select(3);
    auto* deals = dynamic_cast<DealsPage*>(d->page());
    ASSERT_NE(deals, nullptr);
    ASSERT_GE(deals->list()->childCount(), 1);
    bool teamRow = false;
    for (int i = 0; i < deals->list()->childCount(); ++i) {
        auto* r = dynamic_cast<ColumnRow*>(deals->list()->childAt(i));
        if (r && r->caption().find(team->name) != std::string::npos) {
            teamRow = true;
            EXPECT_EQ(r->columns().at(1), formatIntGrouped(1234));
        }
    }
    EXPECT_TRUE(teamRow);
    keepShot(d, "info_stats_deals");

    d->tabBar()->select(4);
    auto* funds = dynamic_cast<FundStatusPage*>(d->page());
    ASSERT_NE(funds, nullptr);
    ASSERT_EQ(funds->list()->childCount(), 2);
    auto* first = dynamic_cast<ColumnRow*>(funds->list()->childAt(0));
    const int chance = roundShown(double(fundSuccessChance(0, waiting->amount)) * 100.0);
    EXPECT_EQ(first->columns().at(3), std::to_string(chance) + "%");
    EXPECT_EQ(first->columns().at(2), text("txt_fund_wait"));
    auto* second = dynamic_cast<ColumnRow*>(funds->list()->childAt(1));
    EXPECT_EQ(second->columns().at(3), "100%");
    keepShot(d, "info_stats_funds");
    // The pages lie over the whole dialog, yet Cancel gets its click.
    CaptionButton* cancel = d->cancelButton();
    ASSERT_NE(cancel, nullptr);
    click(cancel->left() + 10, cancel->top() + 10);
    frame();
    EXPECT_EQ(StatsDialog::current(), nullptr);
    // The dialog opens again on the page it was left on.
    screenDialogs().stats();
    EXPECT_NE(dynamic_cast<FundStatusPage*>(StatsDialog::current()->page()), nullptr);
    StatsDialog::current()->close();
    frame();
    resetFunds();
}

// ---- the book

TEST_F(InfoTest, TheLeftPanelAndTheSummaryShowTheSameLeopards) {
    auto* button = dynamic_cast<LeopardButton*>(screen->leftPanel()->button(LeftPanel::kLeopardsButton));
    ASSERT_NE(button, nullptr);
    const struct {
        float count;
        const char* shown;
    } cases[] = {{40.25f, "40"}, {40.5f, "41"}, {41.0f, "41"}, {41.5f, "42"}, {100.375f, "100"}};
    // The world's own leopards, some 37, then a bonus that makes each count (rising: a bonus only grows).
    for (const auto& c : cases) {
        LeopardCounter& counter = LeopardCounter::get();
        counter.addBonus(c.count - counter.value());
        ASSERT_EQ(counter.value(), c.count);
        frame();
        screenDialogs().stats();
        StatsDialog* d = StatsDialog::current();
        ASSERT_NE(d, nullptr);
        d->tabBar()->select(2);
        auto* summary = dynamic_cast<SummaryPage*>(d->page());
        ASSERT_NE(summary, nullptr);
        ASSERT_EQ(summary->values().size(), 6u);
        EXPECT_EQ(summary->values()[2]->caption(), c.shown) << c.count;
        EXPECT_EQ(button->valueText(), c.shown) << c.count;
        d->close();
        frame();
    }
}

TEST_F(InfoTest, BookOpensAtAChapterAndShowsItsPage) {
    const BookChapterList* chapters = BookChapterList::chapters();
    ASSERT_NE(chapters, nullptr);
    ASSERT_GT(chapters->size(), 10u);
    // From a hint link at a chapter of the third tab.
    screenDialogs().book("book_funds");
    BookDialog* d = BookDialog::current();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(bookState().currentTab, 2);
    EXPECT_EQ(d->tabBar()->selected(), 2);
    const BookChapter* shown = d->page()->chapter();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->key, "book_funds");
    // Its picture stands beside the text, not over it, on this tab as on the first.
    ASSERT_FALSE(shown->images.empty());
    EXPECT_TRUE(d->page()->thumbnail(0)->isVisible());
    EXPECT_GE(d->page()->body()->left(), d->page()->thumbnail(0)->right());
    // The heading row cannot be chosen; a click on another row shows its chapter.
    EXPECT_TRUE(d->list()->childAt(0)->isEnabled());
    EXPECT_FALSE(d->list()->childAt(1)->isEnabled());
    redraw();
    frame();
    Widget* row = d->list()->childAt(4);
    ASSERT_NE(row, nullptr);
    click(row->left() + 30, row->top() + 5);
    ASSERT_NE(d->page()->chapter(), nullptr);
    EXPECT_EQ(d->page()->chapter(), chapters->at(size_t(row->value())));
    EXPECT_EQ(bookState().rowOfTab[2], 4);
    keepShot(d, "info_book_funds");
    d->close();
    frame();

    // The first tab with thumbnails: the leopard has two.
    screenDialogs().book("leopard");
    d = BookDialog::current();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->tabBar()->selected(), 0);
    EXPECT_TRUE(d->page()->thumbnail(0)->isVisible());
    EXPECT_TRUE(d->page()->thumbnail(1)->isVisible());
    EXPECT_FALSE(d->page()->thumbnail(2)->isVisible());
    EXPECT_TRUE(d->page()->link(0)->isVisible());
    EXPECT_GT(d->page()->thumbnail(0)->height(), 40);
    keepShot(d, "info_book_leopard");

    // A thumbnail opens the picture full size; any click dismisses it.
    ZoomPictureButton* thumb = d->page()->thumbnail(0);
    click(thumb->left() + 10, thumb->top() + 10);
    PictureViewer* viewer = PictureViewer::current();
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(viewer->picture(), nullptr);
    EXPECT_EQ(viewer->width(), viewer->picture()->width() + 25);
    EXPECT_EQ(viewer->caption(), text("author_leopard01"));
    keepShot(viewer, "info_book_picture");
    click(10, 10);
    frame();
    EXPECT_EQ(PictureViewer::current(), nullptr);
    d->close();
    frame();

    // Without a chapter it opens where it was left.
    screenDialogs().book(std::string());
    d = BookDialog::current();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->page()->chapter()->key, "book_leopard");
    d->close();
    frame();
}

// Every chapter of the data set's book fits its page: the body, the links below it and the
// thumbnails beside it end above the page's bottom edge.
TEST_F(InfoTest, EveryBookChapterFitsItsPage) {
    const BookChapterList* chapters = BookChapterList::chapters();
    ASSERT_NE(chapters, nullptr);
    screenDialogs().book(std::string());
    BookDialog* d = BookDialog::current();
    ASSERT_NE(d, nullptr);
    PictureStrip* page = d->page();
    for (const auto& c : chapters->all()) {
        if (c->heading) continue;
        page->setNarrow(c->tab == 0 || !c->images.empty());
        page->setChapter(c.get());
        int end = page->body()->top() + page->body()->textHeight();
        for (int k = 0; k < 4; ++k)
            if (page->link(k)->isVisible()) end = std::max(end, page->link(k)->bottom());
        for (int i = 0; i < 4; ++i)
            if (page->thumbnail(i)->isVisible()) end = std::max(end, page->thumbnail(i)->bottom());
        EXPECT_LE(end, page->bottom()) << c->key;
        EXPECT_FALSE(c->body.empty()) << c->key;
    }
    d->close();
    frame();
}

TEST_F(InfoTest, DialogsPauseTheAmbienceAndResumeIt) {
    AmbienceController& c = AmbienceController::get();
    c.switchSet(0, true);
    for (int i = 0; i < 80; ++i) frame(20);
    ASSERT_EQ(c.channel(0)->state(), AmbienceChannel::kPlaying);
    screenDialogs().book(std::string());
    EXPECT_EQ(c.channel(0)->state(), AmbienceChannel::kFadingOut);
    BookDialog::current()->close();
    frame();
    EXPECT_EQ(c.channel(0)->state(), AmbienceChannel::kFadingIn);
    EXPECT_EQ(c.currentSet(), 0);

    // The final screen hides the map: silent at once; back on the game screen it fades in.
    ModeManager::get().setMode(kModeFinal);
    frame();
    EXPECT_EQ(c.channel(0)->state(), AmbienceChannel::kStopped);
    ModeManager::get().setMode(kModeGame);
    frame();
    EXPECT_EQ(c.channel(0)->state(), AmbienceChannel::kFadingIn);
}

} // namespace
