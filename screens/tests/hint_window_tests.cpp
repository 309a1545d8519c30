// The help box: the help text's parts, its layout beside the dialog (widening by 5% steps, and
// bounded where the Part's loop would never end) and the box in the running program.
#include "screen_fixture.h"

#include "app/text_widgets.h"
#include "screens/hint_window.h"
#include "screens/message_line.h"

namespace {

using namespace screentest;

// Seven pixels a character, wrapped at whole words of ten characters.
HintWrap fakeWrap(int characters) {
    return [characters](int width, std::vector<std::string>& lines) {
        // At least one word fits on a line, so the loop below ends even for a width under 70. A
        // width of 500 gives 500 / 70 = 7 words, or 70 characters, and 200 characters then make
        // three lines.
        const int perLine = std::max(1, width / 70) * 10;
        for (int left = characters; left > 0; left -= perLine) lines.push_back(std::string(size_t(std::min(left, perLine)), 'x'));
    };
}

TEST(HintText, HintAndLinks) {
    HintText t = parseHintText("Only a hint.");
    EXPECT_EQ(t.hint, "Only a hint.");
    EXPECT_TRUE(t.links.empty());
    t = parseHintText("Hint|First;chapter_a|Second;chapter_b|Third;chapter_c");
    EXPECT_EQ(t.hint, "Hint");
    ASSERT_EQ(t.links.size(), 3u);
    EXPECT_EQ(t.links[0].caption, "First");
    EXPECT_EQ(t.links[0].target, "chapter_a");
    EXPECT_EQ(t.links[2].target, "chapter_c");
    // Empty parts keep their place: nothing before the first bar is an empty hint, a part without
    // a semicolon has an empty target, and a part that starts with one is still a link, with an
    // empty caption.
    t = parseHintText("|no target|;;");
    EXPECT_EQ(t.hint, "");
    ASSERT_EQ(t.links.size(), 2u);
    EXPECT_EQ(t.links[0].caption, "no target");
    EXPECT_EQ(t.links[0].target, "");
    EXPECT_EQ(t.links[1].caption, "");
}

TEST(HintLayout, BelowTheDialogRightAligned) {
    const Rect anchor{300, 100, 700, 200};
    const HintLayout l = layoutHint(fakeWrap(200), 13, 0, 13, anchor);
    EXPECT_EQ(l.attempts, 1);
    EXPECT_EQ(l.textWidth, 500);
    // The 200 characters make three lines of 15 pixels, so the box is 3 * 15 + 14 = 59 high. It is
    // 500 + 16 wide, ends at the anchor's right edge and starts 4 below its bottom: {184, 204,
    // 700, 263}.
    EXPECT_EQ(l.box, (Rect{700 - 516, 204, 700, 204 + int(l.lines.size()) * 15 + 14}));
}

TEST(HintLayout, WidensByFivePercentUntilItFits) {
    // Beside a dialog whose right edge leaves 560 pixels: 516 fits, so a long text only grows.
    const Rect anchor{100, 50, 560, 150};
    const HintLayout l = layoutHint(fakeWrap(700 * 10), 13, 0, 13, anchor);
    // Repeats the widening in whole pixels, 500, 525, 551, 578 and so on, to check that the width
    // reached is one of these steps and that the attempts count the first width too.
    std::vector<int> widths{500};
    while (widths.back() < l.textWidth) widths.push_back(widths.back() + widths.back() / 20);
    EXPECT_EQ(widths.back(), l.textWidth);
    EXPECT_EQ(int(widths.size()), l.attempts);
    EXPECT_GT(l.attempts, 1);
    EXPECT_TRUE(l.box.left > 0 && l.box.right < 1024 && l.box.top > 0 && l.box.bottom < 768);
}

TEST(HintLayout, AnchorWithoutRoomEndsCentredOnTheScreen) {
    // Right edge 100: no box of 516 pixels ends there, however wide it grows.
    const HintLayout l = layoutHint(fakeWrap(300), 13, 2, 13, Rect{20, 50, 100, 90});
    // A box 516 wide ending at 100 would start at -416, and widening only makes that worse, so the
    // search must give up by itself.
    EXPECT_LT(l.attempts, 40);
    EXPECT_EQ(l.textWidth, kHintMaxWidth);
    EXPECT_EQ(l.box.left, 1);
    EXPECT_EQ(l.box.right, 1023);
    EXPECT_EQ(l.box.top, (768 - l.box.height()) / 2);
}

TEST(HintLayout, TooMuchTextIsCutToTheScreen) {
    const HintLayout l = layoutHint(fakeWrap(200000), 13, 1, 13, Rect{300, 300, 700, 400});
    EXPECT_GT(l.box.top, 0);
    EXPECT_LT(l.box.bottom, 768);
    // A box without links is 15 pixels a line plus 14 high; the one link here adds 25 + 13 = 38.
    // The text is cut far enough to leave room for it.
    EXPECT_EQ(int(l.lines.size()) * 15 - 2 + (13 + 12) + 13 + 16, l.box.height());
    EXPECT_EQ(l.linksTop, int(l.lines.size()) * 15 + 13);
}

class HintWindowTest : public ScreenTest {};

TEST_F(HintWindowTest, ShowsTheTopicBesideItsAnchorAndClosesWithEscape) {
    // As a local of the test body the anchor is destroyed before TearDown runs.
    Label anchor(screen, "anchor");
    anchor.setRect(Rect{400, 60, 800, 120});
    HintWindow::showHint("hlp_fir_call", &anchor);
    HintWindow* hint = HintWindow::instance();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->lines().empty());
    EXPECT_EQ(hint->right(), 800);
    EXPECT_EQ(hint->top(), 124);
    frame();
    EXPECT_EQ(pixel(hint->left() + 2, hint->top() + 2), ogRgbTo565(0xEEE9C9));
    EXPECT_EQ(pixel(hint->left() - 1, hint->top() + 2), 0);
    // Once the frame after the key has run, the hint pointer must not be used any more, as the
    // instance is gone.
    EXPECT_TRUE(key(sys::VK_ESCAPE));
    frame();
    EXPECT_EQ(HintWindow::instance(), nullptr);
}

TEST_F(HintWindowTest, ATextWithoutLinksShowsNone) {
    HintWindow& hint = HintWindow::get();
    hint.show("hlp_fir_call", Rect{400, 60, 800, 120});
    EXPECT_FALSE(hint.link(0)->isVisible());
    EXPECT_FALSE(hint.link(1)->isVisible());
    // The same height rule as in the layout tests, 2 pixels between lines and 14 around them, but
    // with the height of the real font.
    EXPECT_EQ(hint.height(), int(hint.lines().size()) * (ResourceManager::get().getFont(3)->height + 2) + 14);
    hint.close();
    frame();
    EXPECT_EQ(HintWindow::instance(), nullptr);
}

TEST(MessageLineText, SplitsAtEveryBar) {
    MessageLine line;
    line.setText("one");
    EXPECT_EQ(line.lines().size(), 1u);
    line.setText("a|b");
    EXPECT_EQ(line.lines(), (std::vector<std::string>{"a", "b"}));
    // A text gives one line more than it has bars, so a lone bar gives two empty lines.
    line.setText("|");
    EXPECT_EQ(line.lines(), (std::vector<std::string>{"", ""}));
}

} // namespace
