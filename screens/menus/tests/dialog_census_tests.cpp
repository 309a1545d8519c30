// A census of the game's dialogs and popup menus: every kind is opened in the started game with the
// built game folder's data, as the player would meet it, and drawn alone. Each must lie inside the
// 1024 by 768 screen with its caption tab, shadow and title bar, keep its command buttons (and
// every other button) inside its frame, and draw every text inside its window and inside each
// row or captioned widget that the text touches (a text that runs over such an edge is clipped or
// overlaps its neighbour). The pictures of a run are left in the test's program folder as
// census_<kind>.png.
#include <dlfcn.h>

#include <algorithm>
#include <functional>
#include <typeinfo>

#include "menus_fixture.h"
#include "app/buttons.h"
#include "app/dialog_frame.h"
#include "app/lists.h"
#include "app/popup_menu.h"
#include "app/widget_lifetime.h"
#include "screens/hint_window.h"
#include "screens/info/book.h"
#include "screens/info/info_dialogs.h"
#include "screens/info/info_install.h"
#include "screens/info/stats_dialog.h"
#include "screens/menus/final_dialog.h"
#include "screens/menus/game_popups.h"
#include "screens/menus/main_menu.h"
#include "screens/menus/result_file.h"
#include "screens/menus/slot_dialogs.h"
#include "world/anti_poaching_team.h"
#include "world/dialogs/deal_dialog.h"
#include "world/dialogs/deal_dialogs_install.h"
#include "world/dialogs/equipment_dialog.h"
#include "world/dialogs/funds_dialog.h"
#include "world/dialogs/membership_dialog.h"
#include "world/dialogs/team_dialogs.h"
#include "world/equipment.h"
#include "world/game_session.h"
#include "world/map_object_list.h"
#include "world/message_dialog.h"
#include "world/message_queue.h"
#include "world/outcome_monitor.h"
#include "world/slot_manager.h"

namespace {

struct DrawnText {
    std::string text;
    Rect box;
};
std::vector<DrawnText>* g_texts = nullptr;

} // namespace

// This program's own definition of the graphics library's text call: the widgets linked into the
// program call it, so the census sees where every text lands; it draws through the library's. A
// text's box is its ink: the pixels the call changed round its line (the line's height holds room
// above and below the letters that rows need not have).
int ogDrawText(OgSurface* s, const OgTextStyle* style, const char* text, int x, int y) {
    using Draw = int (*)(OgSurface*, const OgTextStyle*, const char*, int, int);
    static const auto draw = reinterpret_cast<Draw>(dlsym(RTLD_NEXT, "_Z10ogDrawTextP9OgSurfacePK11OgTextStylePKcii"));
    if (!draw) return 0;
    int w = 0, h = 0;
    uint16_t* px = g_texts && style && text ? ogSurfacePixels(s, &w, &h) : nullptr;
    if (!px) return draw(s, style, text, x, y);
    constexpr int kMargin = 4;
    const Rect scan{std::max(0, x - kMargin), std::max(0, y - kMargin),
                    std::min(w, x + ogTextWidth(style, text) + kMargin), std::min(h, y + style->height + kMargin)};
    std::vector<uint16_t> before;
    for (int sy = scan.top; sy < scan.bottom; ++sy)
        before.insert(before.end(), px + size_t(sy) * size_t(w) + size_t(scan.left), px + size_t(sy) * size_t(w) + size_t(scan.right));
    const int drawn = draw(s, style, text, x, y);
    Rect ink{scan.right, scan.bottom, scan.left, scan.top};
    size_t i = 0;
    for (int sy = scan.top; sy < scan.bottom; ++sy)
        for (int sx = scan.left; sx < scan.right; ++sx, ++i)
            if (px[size_t(sy) * size_t(w) + size_t(sx)] != before[i]) {
                ink.left = std::min(ink.left, sx), ink.right = std::max(ink.right, sx + 1);
                ink.top = std::min(ink.top, sy), ink.bottom = std::max(ink.bottom, sy + 1);
            }
    if (ink.left < ink.right) g_texts->push_back({text, ink});
    return drawn;
}

namespace menutest {
namespace {

std::string show(const Rect& r) {
    return '(' + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}
bool inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
bool meets(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The widgets below the window that are on the screen.
void shownWidgets(const Widget* w, std::vector<const Widget*>& out) {
    for (int i = 0; i < w->childCount(); ++i)
        if (const Widget* c = w->childAt(i); c && c->isVisible()) {
            out.push_back(c);
            shownWidgets(c, out);
        }
}

// The widgets below the window that are on the screen and show a text: those with a caption, and
// the rows of lists and popups.
void textWidgets(const Widget* w, std::vector<const Widget*>& out) {
    const bool rows = dynamic_cast<const ListBase*>(w) || dynamic_cast<const PopupMenu*>(w);
    for (int i = 0; i < w->childCount(); ++i) {
        const Widget* c = w->childAt(i);
        if (!c || !c->isVisible()) continue;
        if (rows || !c->caption().empty()) out.push_back(c);
        textWidgets(c, out);
    }
}

template <class T>
T* findExactly(Widget* w) {
    if (!w) return nullptr;
    if (typeid(*w) == typeid(T)) return static_cast<T*>(w);
    for (int i = w->childCount() - 1; i >= 0; --i)
        if (T* found = findExactly<T>(w->childAt(i))) return found;
    return nullptr;
}

class DialogCensus : public MenuTest {
protected:
    void installMore() override {
        installDealDialogs();
        installInfoScreens();
    }

    struct Kind {
        std::string name;
        std::function<void()> open;
        std::function<Widget*()> find;
        int settle = 2; // frames between the opening and the look
    };
    template <class T>
    Kind kind(const std::string& name, std::function<void()> open) {
        return Kind{name, std::move(open), [this] { return findExactly<T>(app->rootWidget()); }};
    }

    // What the screen shows of the window, the part its texts may use, and its command buttons.
    struct Frame {
        Rect drawn, texts, buttonsArea;
        std::vector<const Widget*> buttons;
    };
    static Frame frameOf(const Widget* w) {
        const Rect r = w->rect();
        if (auto* d = dynamic_cast<const DialogFrame*>(w)) {
            // The frame is drawn on its right and bottom edges; the shadow lies ten pixels beyond,
            // the corner ornament 37 above and the caption tab 27.
            Frame f{Rect{r.left, r.top - 37, r.right + 11, r.bottom + 11}, Rect{r.left, r.top - 27, r.right + 1, r.bottom + 1},
                    Rect{r.left, r.top, r.right + 1, r.bottom + 1}, {}};
            for (const Widget* b : {static_cast<const Widget*>(d->okButton()), static_cast<const Widget*>(d->cancelButton()),
                                    static_cast<const Widget*>(d->helpButton()),
                                    static_cast<const Widget*>(d->minimiseButton())})
                if (b && b->isVisible()) f.buttons.push_back(b);
            return f;
        }
        // A popup's outer frame lies one pixel round the box, its title bar 28 pixels above.
        const int title = w->caption().empty() ? 0 : 28;
        return Frame{Rect{r.left - 1, r.top - title, r.right + 2, r.bottom + 1},
                     Rect{r.left, r.top - title, r.right + 1, r.bottom + 1}, Rect{r.left, r.top, r.right + 1, r.bottom + 1},
                     {}};
    }

    // The census of one window; the failures name the kind.
    void look(const std::string& name, Widget* w) {
        SCOPED_TRACE(name);
        ASSERT_NE(w, nullptr) << "did not open";
        const Frame f = frameOf(w);
        EXPECT_TRUE(inside(f.drawn, Rect{0, 0, 1024, 768})) << "drawn at " << show(f.drawn);
        for (const Widget* b : f.buttons)
            EXPECT_TRUE(inside(b->rect(), f.buttonsArea)) << "button " << b->id() << " at " << show(b->rect());
        // So are its other buttons (a close or minimise button of its own, a row's buttons).
        std::vector<const Widget*> all;
        shownWidgets(w, all);
        for (const Widget* c : all)
            if (dynamic_cast<const PictureButton*>(c)) {
                EXPECT_TRUE(inside(c->rect(), f.buttonsArea)) << "a " << typeid(*c).name() << " at " << show(c->rect());
            }
        std::vector<DrawnText> texts;
        ogFillRect(screenSurface(), 0x707070, 0, 0, 1023, 767);
        if (auto* d = dynamic_cast<DialogFrame*>(w)) d->belowRepainted();
        g_texts = &texts;
        w->draw();
        g_texts = nullptr;
        pngio::write((programFolder() / ("census_" + name + ".png")).string(), shot(w));
        textsSeen += texts.size();
        std::vector<const Widget*> widgets;
        textWidgets(w, widgets);
        for (const DrawnText& t : texts) {
            EXPECT_TRUE(inside(t.box, f.texts)) << '"' << t.text << "\" at " << show(t.box) << " leaves the window";
            for (const Widget* c : widgets)
                if (meets(t.box, c->rect()) && !inside(t.box, c->rect()))
                    ADD_FAILURE() << '"' << t.text << "\" at " << show(t.box) << " runs over the edge of a "
                                  << typeid(*c).name() << " at " << show(c->rect()) << " captioned \"" << c->caption()
                                  << '"';
        }
    }

    size_t textsSeen = 0;

    // The equipment dialog of a team of its own.
    void editTeam() {
        if (!team_) team_ = std::make_unique<AntiPoachingTeam>();
        EquipmentEditor::get().edit(team_.get());
        openEquipmentDialog();
    }
    void TearDown() override {
        if (EquipmentEditor* e = EquipmentEditor::instance()) e->edit(nullptr);
        MenuTest::TearDown();
        team_.reset();
    }
    std::unique_ptr<AntiPoachingTeam> team_;

    void closeAll() {
        deleteOpenWindows();
        frames(2);
    }
};

TEST_F(DialogCensus, EveryDialogAndPopupFitsTheScreenAndKeepsItsButtonsAndTextsInside) {
    SlotManager& slots = SlotManager::get();
    for (int i : {1, 4}) {
        slots.setCurrent(i);
        ASSERT_TRUE(GameSession::get().saveOrLoad(true));
    }
    slots.setCurrent(1);
    writeFile(programFolder() / "save" / "score.ini",
              "[pos01]\nbusy=1\nname=Mira\nrate=12345\n[pos02]\nbusy=1\nname=Oleg\nrate=980\n");
    Widget* anchor = app->rootWidget();

    std::vector<Kind> kinds = {
        kind<GreetingDialog>("greeting", [] { showGreetingLetter(); }),
        kind<MainMenuDialog>("main_menu", [] { showMainMenu(); }),
        kind<LevelSelectPopup>("level_select",
                               [] {
                                   showMainMenu();
                                   showLevelSelect(MainMenuDialog::instance()->button(MainMenuDialog::kNewGame));
                               }),
        kind<OptionsDialog>("options", [] { showOptions(); }),
        kind<PauseDialog>("pause", [] { showPauseDialog(); }),
        kind<LoadDialog>("load", [] { showSlotDialog(false); }),
        kind<SaveDialog>("save", [] { showSlotDialog(true); }),
        kind<DealListPopup>("deal_list", [] { showDealList(); }),
        kind<ViewDealsPopup>("view_deals", [] { showViewDeals(); }),
        kind<MemberTypePopup>("member_type", [] { showMemberType(); }),
        kind<HintWindow>("hint", [anchor] { HintWindow::showHint("hlp_fir_call", anchor); }),
        kind<StatsDialog>("stats", [] { openStats(); }),
        kind<BookDialog>("book", [] { openBook(""); }),
        kind<PictureViewer>("picture", [] { PictureViewer::getOrCreate()->show("leopard01.qib", "author_leopard01"); }),
        kind<TerrainInfoDialog>("terrain_info", [] { openTerrainInfo(); }),
        kind<VillageInfoDialog>("village_info", [] { openVillageInfo(MapObjectList::get().first(kObjVillage)); }),
        kind<MessageDialog>("message",
                            [] {
                                // In the name of the first adviser at work.
                                MessageQueue& queue = MessageQueue::get();
                                queue.clear();
                                MessageEntry* e = queue.post(kMsgNoMoney, "<deal>", "Anti-poaching team (Ranger team 3)");
                                for (e->group = 0; e->group < 7 && adviserView(e->group).workMode == 0; ++e->group) {
                                }
                                queue.dispatch();
                            }),
        kind<EquipmentDialog>("equipment", [this] { editTeam(); }),
        kind<ShopChoicePopup>("shop_choice",
                              [this] {
                                  editTeam();
                                  frame();
                                  // The first free slot of the first kind offers what the shop sells.
                                  EquipmentDialog* e = EquipmentDialog::current();
                                  if (!e) return;
                                  e->kindList()->select(0);
                                  frame();
                                  for (int slot = 0; slot < equipmentKind(0).max; ++slot)
                                      if (EquipmentEditor::get().working().unit(equipmentSlotRow(0), slot).empty()) {
                                          clickOn(e->slotButton(slot));
                                          return;
                                      }
                              }),
    };
    // The mascot goes when its sound ends, which may be at once without a sound device.
    kinds.push_back(kind<MascotWindow>("mascot", [] {
        MessageQueue::get().clear();
        MessageQueue::get().post(76);
        MessageQueue::get().dispatch();
    }));
    kinds.back().settle = 0;
    // Every page of the statistics and of the book.
    for (int page = 1; page < 5; ++page)
        kinds.push_back(kind<StatsDialog>("stats_" + std::to_string(page), [page] {
            openStats();
            if (StatsDialog* d = StatsDialog::current()) d->tabBar()->select(page);
        }));
    for (int tab = 1; tab < kBookTabs; ++tab)
        kinds.push_back(kind<BookDialog>("book_" + std::to_string(tab), [tab] {
            openBook("");
            if (BookDialog* d = BookDialog::current()) d->tabBar()->select(tab);
        }));
    // The deal dialogs, one for each deal that has one.
    for (int32_t id : {1, 2, 8, 13, 14, 15, 16, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28, 31, 32, 33, 34}) {
        auto open = [id] { openDealDialogFor(id); };
        const std::string name = "deal_" + std::to_string(id);
        switch (id) {
        case 1: kinds.push_back(kind<TeamDialog>(name, open)); break;
        case 2:
        case 8: kinds.push_back(kind<VillageOptionDialog>(name, open)); break;
        case 16: kinds.push_back(kind<RecallDialog>(name, open)); break;
        case 27: kinds.push_back(kind<RaidDialog>(name, open)); break;
        case 28: kinds.push_back(kind<ReserveDialog>(name, open)); break;
        case 32: kinds.push_back(kind<PrivateMembershipDialog>(name, open)); break;
        case 33: kinds.push_back(kind<CorporateMembershipDialog>(name, open)); break;
        case 34: kinds.push_back(kind<FundsDialog>(name, open)); break;
        default: kinds.push_back(kind<DealListDialog>(name, open)); break;
        }
    }
    // Last, as they end the game: the final screen and its form.
    kinds.push_back(kind<FinalDialog>("final", [] { ModeManager::get().setMode(kModeFinal, kOutcomeWon); }));
    kinds.push_back(kind<UserFormDialog>("user_form", [] { showUserForm(); }));

    for (const Kind& k : kinds) {
        k.open();
        frames(k.settle);
        look(k.name, k.find());
        if (k.name != "final") closeAll(); // the form opens over the final screen
    }
    EXPECT_GT(textsSeen, kinds.size()) << "the census sees the texts drawn";
}

} // namespace
} // namespace menutest
