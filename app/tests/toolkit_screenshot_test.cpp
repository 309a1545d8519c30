// A dialog with every widget of the toolkit, drawn with the game's own pictures and fonts, saved as
// a PNG into the build folder and compared with the checked-in reference image. Set
// TAIGRUN_UPDATE_REFERENCE=1 to write the reference after a deliberate change of the look.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/bar_gauge.h"
#include "app/buttons.h"
#include "app/dialog_frame.h"
#include "app/display.h"
#include "app/edit_field.h"
#include "app/lists.h"
#include "app/popup_menu.h"
#include "app/scroll_bar.h"
#include "app/tab_bar.h"
#include "app/text_widgets.h"
#include "app/tooltip_manager.h"
#include "og/ograf.h"
#include "png_io.h"
#include "toolkit_fixture.h"

namespace {

using namespace tktest;

// The part of the screen that the image keeps: the dialog with its shadow, the popup and the tooltip.
constexpr Rect kCrop{120, 70, 1024, 680};

// Fills the screen with a fixed pattern, so that the shadow and the shaded screen have something
// to show on and the image does not depend on a game scene. The children are drawn last, on top of
// it.
struct Backdrop : Widget {
    using Widget::Widget;
    void draw() override {
        ui::fill(0x40603C, 0, 0, 1023, 767);
        // The diagonals start left of the screen so that they also cover its upper left corner:
        // the one from x = -720 enters at (0, 47) and leaves at (47, 0).
        for (int x = -768; x < 1024; x += 48) ui::line(0x4C6E46, x, 767, x + 767, 0);
        Widget::draw();
    }
};

// A list row with a name and a cost in the list's two columns.
struct DealRow : Widget {
    // The row gets an empty Rect and is placed by its list. It keeps a pointer to that list to
    // look up the column offset when drawing, so the list must outlive it.
    DealRow(ListBase* list, const char* name, const char* cost) : Widget(list, Rect{}), list_(list), cost_(cost) {
        caption_ = name;
        textStyle_ = ResourceManager::get().getFont(1);
    }
    void draw() override {
        // Centres the text line in the row: a row from 100 to 130 with a font 14 pixels high puts
        // it at (230 - 14) / 2 = 108.
        const int y = (top() + bottom() - fontHeight()) / 2;
        const uint16_t colour = enabled_ ? 0x0000 : 0x8410;
        ui::text(textStyle_, colour, caption_, left() + 10, y);
        // Offset 0 is where the second column starts, so the cost follows the list's column width
        // instead of a number fixed here.
        ui::text(textStyle_, colour, cost_, left() + list_->columnOffset(0) + 10, y);
        Widget::draw();
    }
    ListBase* list_;
    std::string cost_;
};

// A caption button held down, to show the pressed face.
struct HeldButton : CaptionButton {
    using CaptionButton::CaptionButton;
    // Sets the pressed state directly, without a mouse press, so the button does not compete with
    // Cancel, which the test really holds down. markDirty() makes the new face appear at the next
    // drawing.
    void hold() {
        pressed_ = true;
        markDirty();
    }
};

// The dialog under test. It owns its widgets through the vector, while list and name are plain
// pointers into it for later use. The list's rows are the exception: the list makes them itself.
struct Showcase : DialogFrame {
    Showcase()
        : DialogFrame(Rect{0, 0, 760, 540}, nullptr,
                      kOk | kCancel | kHelp | kMinimise | kCentreOnScreen | kShadeScreen) {}
    // The rows must go while their list still exists, so the list is cleared before the vector
    // that owns it. The pointer is null if build() has not run.
    ~Showcase() override {
        if (list) list->clear();
        owned.clear();
    }
    // Stores the widget and returns a plain pointer for setting it up. The pointer is taken before
    // the move, which empties w. It stays valid when the vector grows, because only the owning
    // pointers are moved and not the widgets.
    template <class T>
    T* keep(std::unique_ptr<T> w) {
        T* raw = w.get();
        owned.push_back(std::move(w));
        return raw;
    }
    void build() override {
        DialogFrame::build();
        setCaption("Options of the fund");
        // Read after the base class has built the frame. Each position below counts from this
        // corner, so the contents move together with the dialog.
        const int l = left(), t = top();

        auto* tabs = keep(std::make_unique<TabBar>(this));
        // These are keys, not texts; the pack that SetUp writes supplies the words.
        tabs->addTextTab("shot_tab_general");
        tabs->addTextTab("shot_tab_sound");
        tabs->addTextTab("shot_tab_map");
        tabs->select(0);

        auto label = [&](const char* text, int x, int y, int w) {
            auto* lb = keep(std::make_unique<Label>(this, text));
            lb->setRect(Rect{x, y, x + w, y + 20});
            return lb;
        };
        label("Player name", l + 30, t + 60, 280);
        name = keep(std::make_unique<EditField>(this, Rect{l + 40, t + 82, l + 330, 0}, nullptr, nullptr));
        name->setCaption("Ranger Anna");
        label("Starting funds", l + 30, t + 118, 280);
        auto* funds = keep(std::make_unique<EditField>(this, Rect{l + 40, t + 140, l + 330, 0}, nullptr, nullptr));
        funds->setDigitsOnly(true);
        funds->setAlignment(1);
        funds->setCaption("125000");
        funds->disable();

        auto check = [&](const char* text, int y, bool on, bool enabled) {
            auto* c = keep(std::make_unique<CheckBox>(this, Rect{l + 48, y, 0, 0}, nullptr, nullptr));
            c->setCaption(text);
            c->setChecked(on);
            c->setEnabled(enabled);
        };
        check("Smooth map scrolling", t + 188, true, true);
        check("Smoothed density layers", t + 211, false, true);
        check("Post optional messages", t + 234, true, false);

        label("Wave volume", l + 30, t + 258, 280);
        auto* volume = keep(std::make_unique<Slider>(this, Rect{l + 40, t + 276, l + 330, 0}));
        // No range is set, so 70 is a value in the slider's default range. A change of that
        // default would move the pointer in the image.
        volume->setValue(70);

        auto* gauge = keep(std::make_unique<BarGauge>(this, Rect{l + 48, t + 344, l + 322, t + 364}));
        gauge->setRange(0, 100);
        gauge->setValue(42);
        gauge->setCaption("Leopards 42%");

        auto* normal = keep(std::make_unique<CaptionButton>(this, Rect{l + 48, t + 384, l + 138, 0}, nullptr, nullptr));
        normal->setCaption("Normal");
        auto* held = keep(std::make_unique<HeldButton>(this, Rect{l + 150, t + 384, l + 240, 0}, nullptr, nullptr));
        held->setCaption("Pressed");
        held->hold();
        auto* off = keep(std::make_unique<CaptionButton>(this, Rect{l + 252, t + 384, l + 342, 0}, nullptr, nullptr));
        off->setCaption("Disabled");
        off->disable();

        auto* header = keep(std::make_unique<ColumnHeader>(this));
        header->addCaption("Deal");
        header->addCaption("Yearly cost");
        list = keep(std::make_unique<ListBox>(this, Rect{l + 370, t + 82, l + 700, t + 232}, nullptr));
        list->addColumn(210);
        // Linked after the column has been added; the header takes its two captions from here and
        // its columns from the list.
        header->setList(list);
        const char* deals[][2] = {{"Anti-poaching patrol", "12 000"}, {"Fire team", "8 500"},
                                  {"Deer park", "21 000"},            {"Fodder field", "4 200"},
                                  {"School programme", "6 000"},      {"Eco-tourism", "15 000"},
                                  {"Reserve", "30 000"}};
        for (auto& d : deals) list->make<DealRow>(d[0], d[1]);
        // Rows 2 and 3 are both among the five visible ones, so the image shows a selected and a
        // disabled row without any scrolling.
        list->childAt(3)->disable();
        list->select(2);
        auto* bar = keep(std::make_unique<ScrollBar>(this, Rect{l + 702, t + 82, 0, t + 232}));
        // The list is 150 pixels high and shows 150 / 30 = 5 of its seven rows, which leaves 7 - 5
        // = 2 steps to scroll.
        bar->setRange(0, 2);

        auto* panel = keep(std::make_unique<TextPanel>(this, Rect{l + 370, t + 244, l + 724, t + 330}));
        panel->setMultiLine(true);
        panel->setMargins(8, 6, 8, 6);
        panel->setTextColour(0x0000);
        panel->setCaption(
            "Leopards need large quiet forests with enough deer. Patrols keep the poachers out, "
            "fodder fields carry the deer through the winter.");
        auto* link = keep(std::make_unique<LinkText>(this, Rect{l + 370, t + 340, l + 600, t + 358}, nullptr));
        link->setCaption("Become a member of the fund");
        // Shows the highlighted look without the pointer resting on the link.
        link->setHighlighted(true);
        auto* shadowed = keep(std::make_unique<TextView>(this, Rect{l + 370, t + 366, l + 724, t + 390}, nullptr));
        shadowed->setCaption("Year 3, autumn");
        shadowed->setShadow(true);
        shadowed->setAlignment(TextView::kCentre);
        shadowed->setVerticalCentre(true);
        auto* picture = keep(std::make_unique<PictureView>(this, Rect{l + 370, t + 398, l + 596, t + 419}));
        picture->setPicture(49);
    }
    ListBox* list = nullptr;
    EditField* name = nullptr;
    std::vector<std::unique_ptr<Widget>> owned;
};

// Begins with an empty rect: the rows give it its size and showAt its place.
struct LevelMenu : PopupMenu {
    explicit LevelMenu(Widget* parent) : PopupMenu(parent, Rect{0, 0, 0, 0}) {}
};

class Screenshot : public ToolkitTest {
protected:
    void SetUp() override {
        // The tabs' texts come from a small text pack of this test, looked up before the game's.
        const std::string dir = std::string(TAIGRUN_GAME_DIR) + "/../tests/screenshot_texts";
        std::filesystem::create_directories(dir);
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before any text is looked up.
        std::ofstream(dir + "/txt4.pak") << "[shot_tab_general]\n\"General\"\n[shot_tab_sound]\n\"Sound\"\n"
                                            "[shot_tab_map]\n\"Map\"\n";
        ToolkitTest::SetUp();
        ResourceManager& rm = ResourceManager::get();
        // Folders are searched in the order they were added. A new path is built so that the
        // test's folder can come first, followed by the existing ones in their old order.
        SearchPath fresh;
        fresh.addFolder(dir);
        for (const std::string& f : rm.searchPath().folders()) fresh.addFolder(f);
        rm.searchPath() = fresh;
    }
};

pngio::Image capture(const Rect& r) { return pngio::fromSurface(screenSurface(), r.left, r.top, r.right, r.bottom); }

TEST_F(Screenshot, DialogWithEveryWidget) {
    ASSERT_NE(screenSurface(), nullptr);
    Backdrop backdrop(root(), Rect{0, 0, 1024, 768});
    auto* dialog = new Showcase;
    dialog->build();
    // The command buttons in their three faces: Minimise disabled, Cancel held down.
    dialog->minimiseButton()->disable();
    const Rect cancel = dialog->cancelButton()->rect();
    // There is no matching release, so Cancel stays down for the image and its click is not
    // completed, which leaves the dialog open.
    press(cancel.left + 10, cancel.top + 10);
    dialog->name->beginEdit(); // the caret shows while the field holds the input
    auto* menu = new LevelMenu(root());
    for (const char* level : {"Easy", "Medium", "Hard"}) new AutoLabel(menu, level);
    menu->childAt(2)->disable();
    menu->showAt(912, 200);
    // 45 pixels below the top is row 45 / 30 = 1, so "Medium" is drawn highlighted, between a
    // normal and a disabled row.
    move(menu->left() + 10, menu->top() + 45);
    app->redrawScreen();
    TooltipManager& tips = TooltipManager::get();
    CaptionButton* help = dialog->helpButton();
    // The target and the pointer are set directly instead of by a mouse move, which would take the
    // highlight off the menu row. The frame of 600 then outlasts the tooltip's delay.
    tips.setTarget(help);
    recordPointer(help->left() + 12, help->top() + 14);
    frame(600);
    ASSERT_TRUE(tips.isVisible());

    const pngio::Image shot = capture(kCrop);
    const std::string out = std::string(TAIGRUN_GAME_DIR) + "/../tests/toolkit_dialog.png";
    // Written before the comparison, so the picture is there to look at when a later check fails.
    ASSERT_TRUE(pngio::write(out, shot));
    const std::string reference = std::string(TAIGRUN_SOURCE_DIR) + "/app/tests/reference/toolkit_dialog.png";
    // The value must be exactly "1". The comparison still runs afterwards, now against the image
    // just written.
    if (const char* update = std::getenv("TAIGRUN_UPDATE_REFERENCE"); update && std::string(update) == "1") {
        ASSERT_TRUE(pngio::write(reference, shot));
    }
    pngio::Image ref;
    ASSERT_TRUE(pngio::read(reference, ref)) << "no reference image; the shot is in " << out;
    // The loop below uses one index for both images, so different sizes must end the test here.
    ASSERT_EQ(ref.width, shot.width);
    ASSERT_EQ(ref.height, shot.height);
    // Small differences (a font rasterised by another FreeType) pass; a changed look does not.
    size_t differing = 0;
    pngio::Image diff = shot;
    for (size_t i = 0; i < shot.rgb.size(); i += 3) {
        // A pixel is judged by its worst channel, not by the sum. A channel of 100 against 108
        // still passes, while 100 against 109 marks the whole pixel as different.
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(shot.rgb[i + c]) - int(ref.rgb[i + c])));
        const bool off = worst > 8;
        differing += off;
        // In the difference image the pixels that are off become pure red. The others keep a third
        // of their brightness (240 becomes 80), so the dialog stays recognisable behind them.
        for (int c = 0; c < 3; ++c) diff.rgb[i + c] = off ? (c == 0 ? 255 : 0) : uint8_t(shot.rgb[i + c] / 3);
    }
    const size_t pixels = size_t(shot.width) * size_t(shot.height);
    if (differing) pngio::write(std::string(TAIGRUN_GAME_DIR) + "/../tests/toolkit_dialog_diff.png", diff);
    // Up to one pixel in 200 may differ. An image of 904 by 610 has 551440 pixels, so the limit
    // would be 2757.
    EXPECT_LE(differing, pixels / 200) << differing << " pixels differ; see " << out;

    // The popup was opened last and is closed first. Both came from a plain new and are given up
    // through close().
    menu->close();
    dialog->close();
}

} // namespace
