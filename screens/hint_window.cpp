/*
 * Lays out and shows a help text with up to two links. show() fetches the text, parseHintText()
 * splits it, and layoutHint() tries widths through a wrap callback until the box fits near the
 * anchor. The result is stored in the window's rectangle, lines and link widgets, and draw()
 * paints from these. Layout and drawing share the 8-pixel margin and the line step of font height
 * plus 2, so a change to one needs the same change in the other.
 */
#include "screens/hint_window.h"

#include <algorithm>

#include "app/display.h"
#include "app/resource_manager.h"
#include "app/text_utils.h"
#include "app/text_widgets.h"
#include "app/ui_draw.h"
#include "screens/screen_links.h"

namespace {

constexpr uint32_t kFace = 0xEEE9C9;

// The strict comparisons keep one free pixel on each side, which HintWindow::draw() needs for the
// frame it paints outside the box.
bool fits(const Rect& b) { return b.left > 0 && b.right < kScreenWidth && b.top > 0 && b.bottom < kScreenHeight; }

// Tries below an anchor in the upper half, then above one in the lower half, both with right edges
// aligned and a gap of 4, and otherwise the middle of the screen. The result may still leave the
// screen; fits() decides that.
Rect place(const Rect& anchor, int w, int h) {
    if (anchor.bottom < kScreenHeight / 2 && anchor.bottom + h < kScreenHeight)
        return Rect{anchor.right - w, anchor.bottom + 4, anchor.right, anchor.bottom + h + 4};
    if (anchor.top > kScreenHeight / 2 && anchor.top - h > 0)
        return Rect{anchor.right - w, anchor.top - h - 4, anchor.right, anchor.top - 4};
    const int left = (kScreenWidth - w) / 2, top = (kScreenHeight - h) / 2;
    return Rect{left, top, left + w, top + h};
}

} // namespace

// "Text|A;x|B" gives the hint "Text", a link A with target x and a link B with an empty target. A
// text without a bar is all hint.
HintText parseHintText(const std::string& text) {
    HintText out;
    size_t bar = text.find('|');
    out.hint = text.substr(0, bar);
    while (bar != std::string::npos) {
        const size_t start = bar + 1;
        bar = text.find('|', start);
        const std::string part = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        const size_t semi = part.find(';');
        HintText::Link link;
        link.caption = part.substr(0, semi);
        if (semi != std::string::npos) {
            const size_t end = part.find(';', semi + 1);
            // A second semicolon ends the target, and what follows it is dropped.
            link.target = part.substr(semi + 1, end == std::string::npos ? std::string::npos : end - semi - 1);
        }
        out.links.push_back(std::move(link));
    }
    return out;
}

HintLayout layoutHint(const HintWrap& wrap, int lineHeight, int linkCount, int linkHeight, const Rect& anchor) {
    HintLayout out;
    // The window has two link widgets, so space is reserved for no more than two.
    linkCount = std::clamp(linkCount, 0, 2);
    const int step = lineHeight + 2;
    const int linksPart = linkCount > 0 ? linkCount * (linkHeight + 12) + 13 : 0;
    auto measure = [&](size_t lineCount, int& linksTop) {
        linksTop = linkCount > 0 ? int(lineCount) * step + 13 : 0;
        return int(lineCount) * step - 2 + linksPart + 16;
    };
    int w = kHintStartWidth;
    // The width goes 500, 525, 551 and so on up to the maximum, where the loop must end. An anchor
    // with its right edge at 400 fails at each width, because the first box of 516 already starts
    // left of the screen; it ends in the centred case below.
    for (;;) {
        ++out.attempts;
        out.lines.clear();
        wrap(w, out.lines);
        const int boxH = measure(out.lines.size(), out.linksTop);
        out.textWidth = w;
        out.box = place(anchor, w + 16, boxH);
        if (fits(out.box)) return out;
        if (w >= kHintMaxWidth) break;
        w = std::min(w + w / 20, kHintMaxWidth);
    }
    // As wide as the screen and still too big or beside an anchor with no room: centred, on the
    // screen, with the lines that do not fit left out (the links stay).
    while (!out.lines.empty() && measure(out.lines.size(), out.linksTop) > kScreenHeight - 2) out.lines.pop_back();
    // The height is limited once more for the case where all lines are gone and the links alone
    // are too tall.
    const int boxW = w + 16, boxH = std::min(measure(out.lines.size(), out.linksTop), kScreenHeight - 2);
    const int left = std::max(1, (kScreenWidth - boxW) / 2), top = std::max(1, (kScreenHeight - boxH) / 2);
    out.box = Rect{left, top, std::min(left + boxW, kScreenWidth - 1), top + boxH};
    return out;
}

HintWindow::HintWindow() : DialogFrame(Rect{}, nullptr, 0) {
    font_ = ResourceManager::get().getFont(3);
    // Both links are made once, hidden, and reused by each show().
    for (auto& link : links_) {
        link = make<LinkText>(Rect{}, nullptr);
        link->setBackground(kFace);
        link->hide();
    }
}

HintWindow::~HintWindow() {
    deleteChildren();
    Service<HintWindow>::forget(this);
}

void HintWindow::showHint(const std::string& key, Widget* anchor) {
    HintWindow& window = HintWindow::get();
    window.show(key, anchor ? anchor->rect() : Rect{});
}

void HintWindow::show(const std::string& key, const Rect& anchor) {
    build();
    ResourceManager& resources = ResourceManager::get();
    // A copy: the cached text goes at once.
    const HintText text = parseHintText(std::string(resources.getText(key)));
    resources.forgetText(key);

    const int linkCount = std::min<int>(2, int(text.links.size()));
    const int linkHeight = links_[0]->fontHeight();
    const HintLayout layout = layoutHint(
        [this, &text](int width, std::vector<std::string>& lines) { wrapText(font_, text.hint, width, lines); },
        font_ ? font_->height : 0, linkCount, linkHeight, anchor);
    // The links are placed below in screen coordinates taken from the same box.
    setRect(layout.box);
    lines_ = layout.lines;

    int y = layout.box.top + layout.linksTop + 8;
    for (int i = 0; i < 2; ++i) {
        LinkText* link = links_[i];
        if (i < linkCount) {
            // The caption is set before the rectangle, whose width is measured from it.
            link->setCaption(text.links[size_t(i)].caption);
            targets_[i] = text.links[size_t(i)].target;
            link->setTooltipText(resources.getText("tt_book_url"));
            link->enable();
            link->show();
            link->setRect(Rect{layout.box.left + 22, y, layout.box.left + 22 + link->textWidth(link->caption()),
                               y + linkHeight});
            y += linkHeight + 12;
        } else {
            // Clears the target left by the topic shown before.
            targets_[i].clear();
            link->disable();
            link->hide();
        }
    }
    markDirty();
}

void HintWindow::draw() {
    // The box's last column and row are right - 1 and bottom - 1; the frame lies one pixel outside.
    const int l = left(), t = top(), r = right() - 1, b = bottom() - 1;
    ui::line(0x000000, l - 1, t - 1, r + 1, t - 1);
    ui::line(0x000000, l - 1, b + 1, r + 1, b + 1);
    ui::line(0x000000, l - 1, t - 1, l - 1, b + 1);
    ui::line(0x000000, r + 1, t - 1, r + 1, b + 1);
    ui::fill(kFace, l, t, r, b);
    if (font_) {
        font_->colour = 0;
        // The lines start at the margin and use the step that layoutHint() measured with.
        drawTextLines(screenSurface(), font_, l + 8, 0, t + 8, font_->height + 2, lines_);
    }
    Widget::draw();
}

void HintWindow::onChildEvent(Widget* child, int code) {
    (void)code;
    for (int i = 0; i < 2; ++i)
        if (child && child == links_[i]) openBook(targets_[i]);
}

void HintWindow::close() {
    Service<HintWindow>::forget(this);
    DialogFrame::close();
}
