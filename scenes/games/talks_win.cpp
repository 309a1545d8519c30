/*
 * Lays out and paints framed question windows and steps through a talk graph read from a profile
 * file. loadScheme turns sections into nodes and starts the first; startNode then runs loadText,
 * shuffles, calls addVariant for the answers and finishes with layout, an order on which the
 * running total nextY_ depends. Pointer moves go to hover, which remembers the answer that
 * pressAnswer follows to another node or to a result. Pictures, styles and texts come from
 * GsysBase, and the small helpers at the top have a fallback for when it is absent.
 */
#include "scenes/games/talks_win.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "interfaces/playlets.h"
#include "interfaces/sonik.h"
#include "og/ograf.h"
#include "playlets/image_object.h"
#include "playlets/imaging.h"
#include "scenes/games/debug_set.h"
#include "scenes/games/text_layout.h"
#include "sys/profile.h"
#include "sys/time.h"

using namespace playlets;

namespace {

constexpr uint32_t kTemplateScene = 77;

OgSurface* surface() { return TargetSurface(); }

ImageObject* templateObject(uint16_t id) { return GsysBase ? GsysBase->findStaticObject(id, 0, kTemplateScene) : nullptr; }

// A missing object or picture counts as 0 by 0, so show stretches the bar over the place that the
// picture would have taken.
CPoint sizeOf(const ImageObject* o) { return o && o->picture ? o->GetSize() : CPoint{0, 0}; }

// Static objects are drawn at screen places, whatever the scene's scroll.
void drawAt(ImageObject* o, int32_t x, int32_t y) {
    if (o && o->picture) o->Draw(x + ViewportRect.left, y + ViewportRect.top);
}

void fill(uint32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Inverted rectangles are skipped. In show, two end pictures of 60 pixels in a window from 0
    // to 100 would give a bar from 60 to 40, and nothing is filled.
    if (OgSurface* s = surface(); s && x2 >= x1 && y2 >= y1) ogFillRect(s, colour, x1, y1, x2, y2);
}

void line(uint32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (OgSurface* s = surface()) ogLine(s, colour, 0xFFFFFFFFu, x1, y1, x2, y2);
}

int32_t fontHeight(int font) {
    CTextStyle* s = GsysBase ? GsysBase->textStyle(font) : nullptr;
    // At least 1, and 16 without a style, so the question and answer heights built from it cannot
    // collapse to nothing.
    return s ? std::max(s->style.height, 1) : 16;
}

// A copy of a global style to draw with: the shared one keeps its colour and flags.
bool styleCopy(int font, CTextStyle& out) {
    CTextStyle* s = GsysBase ? GsysBase->textStyle(font) : nullptr;
    if (!s) return false;
    out = *s;
    // A style without a surface of its own draws on the current target. With neither there is
    // nothing to draw on, and the caller gets false.
    if (!out.surface) out.surface = surface();
    return out.surface != nullptr;
}

} // namespace

// ---- The framed window ----

void CAniWin::attach() {
    if (attached_) {
        dbgError(kStreamAniWin, "Can't attach attached objects");
        return;
    }
    leftTitle_ = templateObject(kLeftTitle);
    rightTitle_ = templateObject(kRightTitle);
    corner_ = templateObject(kCorner);
    cornerDown_ = templateObject(kCornerPressed);
    // Positive when the left picture is the taller one; show moves the bar and the right picture
    // down by this much.
    titleDifference_ = sizeOf(leftTitle_).y - sizeOf(rightTitle_).y;
    attached_ = true;
}

void CAniWin::detach() {
    // The pointers are dropped without deleting the objects. The layout survives, since
    // constructed_ is left as it is, but attach does not bring back icon_, so setIcon or setTitle
    // has to follow.
    leftTitle_ = rightTitle_ = corner_ = cornerDown_ = icon_ = nullptr;
    attached_ = false;
    shown_ = false;
    cornerPressed_ = false;
}

void CAniWin::setIcon(uint16_t iconId) { icon_ = iconId ? templateObject(iconId) : nullptr; }

bool CAniWin::cornerHit(int32_t x, int32_t y) const { return constructed_ && cornerRect_.ContainsInclusive(x, y); }

void CAniWin::show() {
    if (!constructed_) {
        dbgError(kStreamAniWin, "Can't show undefined win");
        return;
    }
    shown_ = true;
    const CPoint lt = sizeOf(leftTitle_), rt = sizeOf(rightTitle_);
    // The bar is as tall as the lower of the two end pictures and sits on its top edge.
    const int32_t barTop = top_ + std::max(titleDifference_, 0);
    // With top_ 100, a left picture 48 tall and a right one 32 tall, the difference is 16: the bar
    // covers rows 116 to 147, and both pictures end on row 147 as well.
    const int32_t barHeight = std::max(rt.y, 32);
    const int32_t barBottom = barTop + barHeight - 1;
    fill(0xE0D8A0, left_ + lt.x, barTop, right_ - rt.x, barBottom);
    fill(0xFFE0BF, left_, barBottom + 1, right_, bottom_);
    // Double lines: the outer colour outside, the inner one inside it.
    line(lineOuter_, left_, barTop, right_, barTop);
    line(lineInner_, left_, barTop + 1, right_, barTop + 1);
    line(lineOuter_, left_, bottom_, right_, bottom_);
    line(lineInner_, left_, bottom_ - 1, right_, bottom_ - 1);
    line(lineOuter_, left_, barTop, left_, bottom_);
    line(lineInner_, left_ + 1, barTop + 1, left_ + 1, bottom_ - 1);
    line(lineOuter_, right_, barTop, right_, bottom_);
    line(lineInner_, right_ - 1, barTop + 1, right_ - 1, bottom_ - 1);
    drawAt(leftTitle_, left_, top_);
    // The + 1 puts the picture's last column on right_: with right_ 600 and a width of 80 it
    // starts at 521, just after the bar's fill, which ends at 520.
    const int32_t rx = right_ - rt.x + 1, ry = top_ + titleDifference_;
    drawAt(rightTitle_, rx, ry);
    drawAt(icon_, rx + 17, ry + 7);
    // The same offset of 40 is used for cornerRect_ in layout; the two must change together or
    // clicks miss the picture. Without a pressed picture the normal one stays.
    drawAt(cornerPressed_ && cornerDown_ ? cornerDown_ : corner_, right_ - 40, bottom_ - 40);
    // The question area, sunken: light above and left, dark below and right.
    const int32_t qx1 = left_ + 4, qy1 = top_ + 34, qx2 = right_ - 4, qy2 = top_ + questionHeight_ + 32;
    fill(0xFFE8C0, qx1, qy1, qx2, qy2);
    line(0xEFC8A0, qx1, qy1, qx2, qy1);
    line(0xEFC8A0, qx1, qy1, qx1, qy2);
    line(0xFFECD0, qx1, qy2, qx2, qy2);
    line(0xFFECD0, qx2, qy1, qx2, qy2);
}

// ---- The speech window ----

void CSpeechWin::setBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // loadText and addVariant wrap their text to this box, so it has to be set before them, and
    // the text loaded again after a change.
    boxLeft_ = left;
    boxTop_ = top;
    boxRight_ = right;
    boxBottom_ = bottom;
}

void CSpeechWin::setTitle(uint16_t iconId, const char* text) {
    setIcon(iconId);
    title_.assign(text ? text : "");
    if (title_.size() > 255) title_.resize(255);
}

void CSpeechWin::loadText(const char* text) {
    question_.clear();
    for (auto& a : answers_) a.clear();
    // Back to the identity, so a shuffle of order_ has to come after this call and before the
    // answers are added.
    order_ = {0, 1, 2, 3, 4};
    count_ = 0;
    hovered_ = 0;
    // Answer rectangles are stacked from this height relative to zero; layout moves them to the
    // screen later.
    nextY_ = fontHeight(kFontCompact);
    std::string t = text ? text : "";
    if (t.empty()) {
        dbgError(kStreamSpeechWin, "Can't load text");
        t = "Hi";
    }
    CTextStyle style;
    // The 40 pixels are the margins of 20 on either side that layout and addVariant leave around
    // the text.
    const int width = boxRight_ - boxLeft_ - 40;
    if (styleCopy(kFontThin, style)) wrapText(style, t, width, question_);
    else question_.push_back(t);
    const uint32_t h = uint32_t(fontHeight(kFontThin));
    // One and a half line heights for each line plus half a line: two lines at height 16 give 48 +
    // 8 = 56.
    questionHeight_ = int32_t(uint32_t(question_.size()) * h * 3 / 2 + h / 2);
}

bool CSpeechWin::addVariant(const char* text) {
    if (count_ >= kAnswers) {
        dbgError(kStreamSpeechWin, "Out of variants num");
        return false;
    }
    auto& lines = answers_[size_t(count_)];
    lines.clear();
    CTextStyle style;
    const std::string t = text ? text : "";
    if (styleCopy(kFontCompact, style)) wrapText(style, t, boxRight_ - boxLeft_ - 40, lines);
    else lines.push_back(t);
    const int32_t h = fontHeight(kFontCompact);
    // A single line at height 16 takes 16 + 24 = 40, so the first answer spans 16 to 56 and the
    // second starts at 56.
    const int32_t height = h + int32_t(lines.size()) * h * 3 / 2;
    answerRects_[size_t(count_)] = CRect{boxLeft_ + 20, nextY_, boxRight_ - 20, nextY_ + height};
    nextY_ += height;
    ++count_;
    return true;
}

void CSpeechWin::layout() {
    const int32_t boxHeight = boxBottom_ - boxTop_;
    const int32_t answersHeight = nextY_;
    // Too much text is reported but still laid out; e then turns negative and the window starts
    // above the box.
    if (boxHeight < questionHeight_ + answersHeight) dbgError(kStreamSpeechWin, "Out of box size");
    // Half of the spare height goes above the window. A box from 0 to 400 with question and
    // answers of 56 each gives e = 144, the question at 176 to 232 and the answers moved down by
    // 232.
    const int32_t e = (boxHeight - questionHeight_ - answersHeight) / 2;
    left_ = boxLeft_;
    top_ = boxTop_ + e;
    right_ = boxRight_;
    bottom_ = top_ + questionHeight_ + answersHeight + 72;
    // The rectangles are moved in place, so layout may run once for each loadText; a second run
    // would shift the answers again.
    for (int i = 0; i < count_; ++i) answerRects_[size_t(i)].Offset(0, e + questionHeight_ + boxTop_ + 32);
    questionRect_ = CRect{boxLeft_ + 20, boxTop_ + e + 32, boxRight_ - 20, boxTop_ + e + questionHeight_ + 32};
    const CPoint c = sizeOf(corner_);
    // Inclusive edges, hence the - 1. An unattached window has no corner size, and the maximum
    // with 1 leaves a single point.
    cornerRect_ = CRect{right_ - 40, bottom_ - 40, right_ - 40 + std::max(c.x, 1) - 1, bottom_ - 40 + std::max(c.y, 1) - 1};
    constructed_ = true;
    hovered_ = 0;
    // The pointer may already rest on one of the new answers without moving again; -1 means that
    // it has not been seen yet.
    if (pointerX_ >= 0) hover(pointerX_, pointerY_);
}

int32_t CSpeechWin::hover(int32_t x, int32_t y) {
    pointerX_ = x;
    pointerY_ = y;
    hovered_ = 0;
    for (int i = 0; i < count_; ++i)
        if (answerRects_[size_t(i)].ContainsInclusive(x, y)) {
            // Neighbouring rectangles share their edge row, and the loop stops at the first match,
            // so the upper answer gets it.
            hovered_ = i + 1;
            break;
        }
    return hovered_;
}

void CSpeechWin::draw() {
    if (!hasBox()) {
        dbgError(kStreamSpeechWin, "Max box not seted");
        return;
    }
    show();
    if (!constructed_) return;
    CTextStyle style;
    if (styleCopy(kFontComic, style)) {
        style.style.colour = 0xA302;
        // A title longer than the bar is cut before the icon rather than drawn over it.
        std::string t = title_;
        // The space from the text's start, 17 pixels inside the left border, to the right end
        // picture that carries the icon.
        const int room = right_ - sizeOf(rightTitle_).x - left_ - 17;
        while (!t.empty() && ogTextWidth(&style.style, t.c_str()) > room) t.pop_back();
        ogDrawText(style.surface, &style.style, t.c_str(), left_ + 17, top_ + 10);
    }
    if (styleCopy(kFontThin, style)) {
        style.style.colour = 0;
        style.leftAligned = 1;
        style.underline = 0;
        drawLines(style, question_, questionRect_.left, questionRect_.top, questionRect_.right, questionRect_.bottom, 0,
                  0);
    }
    if (styleCopy(kFontCompact, style)) {
        style.leftAligned = 1;
        for (int i = 0; i < count_; ++i) {
            // hovered_ counts from 1 in displayed order, so 0 highlights nothing.
            const bool hot = hovered_ == i + 1;
            style.style.colour = hot ? 31 : 0;
            style.underline = hot ? 1 : 0;
            style.underlineColour = 0x0000FF;
            const CRect& r = answerRects_[size_t(i)];
            drawLines(style, answers_[size_t(i)], r.left, r.top, r.right, r.bottom, 0, 0);
        }
    }
}

// ---- Talk nodes ----

bool CTalkNode::addQuestion(const std::string& text, const std::string& name) {
    if (hasQuestion_) {
        dbgError(kStreamTalkNode, "Only one question add per node");
        return false;
    }
    hasQuestion_ = true;
    question_ = text;
    name_ = name;
    return true;
}

bool CTalkNode::addAnswer(const std::string& text, const std::string& target) {
    if (int(answers_.size()) >= kAnswers) {
        dbgError(kStreamTalkNode, "Out of answer num limit");
        return false;
    }
    answers_.push_back({text, target});
    return true;
}

const CTalkNode::Answer* CTalkNode::answer(int i) const {
    if (i < 0 || i >= int(answers_.size())) {
        dbgError(kStreamTalkNode, "Out of answers num");
        return nullptr;
    }
    return &answers_[size_t(i)];
}

void CTalkNode::FreeLocation() {
    questionLocation_ = CRect{};
    answerLocations_.fill(CRect{});
}

bool CTalkNode::setQuestionLocation(const CRect& r) {
    // An all-zero rectangle stands for "not set", so FreeLocation has to come between two
    // settings.
    if (!(questionLocation_ == CRect{})) {
        dbgError(kStreamTalkNode, "Last location exist. Check FreeLocation() call.");
        return false;
    }
    questionLocation_ = r;
    return true;
}

// ---- The talk window ----

namespace {

// Tokens split at blanks and commas.
std::vector<std::string> tokens(const std::string& value) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : value) {
        // Runs of separators count as one, because an empty piece is never stored: "a, b" gives
        // "a" and "b".
        if (c == ' ' || c == ',' || c == '\t') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

std::string text(const std::string& key) {
    const char* t = GsysBase ? GsysBase->getText(key.c_str()) : nullptr;
    return t ? t : "";
}

} // namespace

CTalkWin::CTalkWin() {
    IGameServer* server = GsysBase ? GsysBase->server() : nullptr;
    if (server) winSound_.reset(server->createSound("Talk_win.wav", 0));
}

CTalkWin::~CTalkWin() = default;

void CTalkWin::freeNodes() {
    for (auto& n : nodes_) n.reset();
    nodeCount_ = 0;
    current_ = 0;
}

const CTalkNode* CTalkWin::node(int index) const {
    // Nodes are numbered from 1, which leaves 0 in current_ to mean that no node is running.
    return index >= 1 && index <= nodeCount_ ? nodes_[size_t(index)].get() : nullptr;
}

bool CTalkWin::loadScheme(const std::string& file) {
    freeNodes();
    finished_ = false;
    result_.reset();
    char names[2560] = {};
    const size_t n = sys::getPrivateProfileSectionNames(names, sizeof names, file);
    size_t at = 0;
    int index = 0;
    // The names lie one after another, each closed by a zero, and an empty name ends the list.
    while (at < n && names[at]) {
        const std::string section(names + at, strnlen(names + at, n - at));
        at += section.size() + 1;
        // Slot 0 stays empty, so 49 nodes fit into the 50 slots.
        if (index + 1 >= kNodeSlots) {
            dbgError(kStreamTalkWin, "Too many nodes");
            break;
        }
        auto node = std::make_unique<CTalkNode>();
        char value[256] = {};
        // "ERROR" is the default handed back for a missing key. A section without "q" still
        // becomes a node, but its answers are not read.
        sys::getPrivateProfileString(section.c_str(), "q", "ERROR", value, sizeof value, file);
        if (std::strcmp(value, "ERROR") != 0) {
            node->addQuestion(text(value), section);
            for (int a = 1;; ++a) {
                char key[16];
                std::snprintf(key, sizeof key, "a%d", a);
                sys::getPrivateProfileString(section.c_str(), key, "ERROR", value, sizeof value, file);
                // Numbering must have no gaps: with a1 and a3 present and a2 missing, a3 is not
                // reached.
                if (std::strcmp(value, "ERROR") == 0) break;
                const std::string v = value;
                const std::vector<std::string> t = tokens(v);
                if (t.empty()) continue;
                // The comma is what marks a target. "hello,next" leads to the section "next",
                // while "hello next" gets "END".
                const bool withTarget = v.find(',') != std::string::npos && t.size() > 1;
                node->addAnswer(text(t[0]), withTarget ? t[1] : "END");
            }
        }
        nodes_[size_t(++index)] = std::move(node);
    }
    nodeCount_ = index;
    loaded_ = nodeCount_ > 0;
    finished_ = false;
    result_.reset();
    if (!loaded_) {
        // Nothing to ask: the window greets and waits to be closed.
        dbgError(kStreamTalkWin, "Talk file has no nodes");
        loadText(nullptr);
        layout();
        return false;
    }
    startNode(1);
    return true;
}

void CTalkWin::startNode(int index) {
    const CTalkNode* n = node(index);
    if (!n) {
        dbgError(kStreamTalkWin, "Node out of range");
        return;
    }
    current_ = index;
    loadText(n->hasQuestion() ? n->question().c_str() : nullptr);
    const int answers = n->answerCount();
    const int shown = std::min(answers, kAnswers);
    // Twenty random swaps within the first shown entries; the entries stay a permutation of those
    // answers. The test also keeps the remainder from dividing by zero.
    if (shown > 0)
        for (int i = 0; i < 20; ++i) std::swap(order_[size_t(sys::rand() % shown)], order_[size_t(sys::rand() % shown)]);
    bool winning = false;
    for (int i = 0; i < answers; ++i) {
        const CTalkNode::Answer* a = n->answer(i < shown ? order_[size_t(i)] : i);
        if (!a) continue;
        addVariant(a->text.c_str());
        winning = winning || a->target == "win";
    }
    // Sounds when a question offering a "win" answer appears, not when that answer is pressed.
    if (winning && winSound_) winSound_->Play(0);
    layout();
}

bool CTalkWin::pressAnswer() {
    if (!hovered_) return false;
    const CTalkNode* n = node(current_);
    // order_ leads from the displayed place back to the node's own answer: with order_ starting 2,
    // 0, 1, pressing the first line takes answer 2.
    const CTalkNode::Answer* a = n ? n->answer(order_[size_t(hovered_ - 1)]) : nullptr;
    if (!a) return false;
    const std::string target = a->target;
    for (int i = 1; i <= nodeCount_; ++i)
        if (nodes_[size_t(i)] && nodes_[size_t(i)]->hasQuestion() && nodes_[size_t(i)]->name() == target) {
            startNode(i);
            return true;
        }
    // No question carries this name, so the target itself, such as "END" or "win", becomes the
    // result of the talk.
    result_ = std::make_unique<std::string>(target);
    finished_ = true;
    return true;
}
