/*
 * Draws captions, wrapped text, links, pictures and column captions, and keeps what these widgets
 * borrow in balance. A caption arrives through setCaption, and TextView either keeps it as one
 * line or moves it into lines_, measuring with the current font, so fonts and margins have to be
 * in place first. The subclasses' draw methods paint over or under the inherited one, which ends
 * by drawing the children. LinkText pairs its cursor push with a pop, PictureView gives back a
 * cached picture before taking another, and ColumnHeader and its list point at each other.
 */
#include "app/text_widgets.h"

#include <algorithm>

#include "app/image.h"
#include "app/lists.h"
#include "app/popup_menu.h"
#include "app/resource_manager.h"
#include "app/text_utils.h"
#include "app/ui_feedback.h"

// ---- Label ----

Label::Label(Widget* parent, const char* text) : Widget(parent, text) {
    textStyle_ = ResourceManager::get().getFont(0);
}

// The "_" goes first, so "_Iron ^" gives "Iron" with both flags set. One mark of each kind is
// taken: "__a" leaves "_a".
CaptionMarks captionMarks(const std::string& caption) {
    CaptionMarks m;
    m.text = caption;
    m.entry = !m.text.empty() && m.text[0] == '_';
    if (m.entry) m.text.erase(0, 1);
    m.heading = m.text.size() >= 2 && m.text.compare(m.text.size() - 2, 2, " ^") == 0;
    if (m.heading) m.text.erase(m.text.size() - 2);
    return m;
}

void drawEntryBullet(const Widget& row) {
    // Corners are inclusive, so this is a 5 by 5 square in columns 12 to 16; the entry text that
    // Label::draw starts at column 22 clears it.
    const int cy = (row.top() + row.bottom()) / 2;
    ui::fill(0x874B01, row.left() + 12, cy - 2, row.left() + 16, cy + 2);
}

void drawHeadingRule(const Widget& row) { ui::fill(0xAA8055, row.left() + 8, row.bottom() - 3, row.right() - 8, row.bottom() - 2); }

void Label::draw() {
    const CaptionMarks m = captionMarks(caption_);
    const int w = textWidth(m.text);
    int x = (left() + right() - w) / 2;
    if (alignment_ == kLeft) x = left() + (m.entry ? 22 : 8);
    else if (alignment_ == kRight) x = right() - w - 8;
    if (m.entry) drawEntryBullet(*this);
    ui::text(textStyle_, colour_, m.text, x, (top() + bottom() - fontHeight() - 1) / 2 + 2);
    if (m.heading) drawHeadingRule(*this);
    Widget::draw();
}

AutoLabel::AutoLabel(PopupMenu* parent, const char* text) : Label(parent, text) {
    textStyle_ = ResourceManager::get().getFont(1);
    // Measured after the font change above, because font 1 is what will be drawn. The 16 pixels
    // are the 8 that Label::draw keeps free on either side.
    if (parent) parent->ensureWidth(textWidth(caption_) + 16);
}

// ---- TextView ----

TextView::TextView(Widget* parent, const Rect& rect, const char* textKey)
    : Control(parent, rect, nullptr, nullptr, false) {
    textStyle_ = ResourceManager::get().getFont(0);
    textHeight_ = fontHeight();
    if (textKey) setCaption(ResourceManager::get().getText(textKey));
}

void TextView::setMultiLine(bool on) {
    if (multiLine_ == on) return;
    multiLine_ = on;
    if (on && !caption_.empty()) wrap();
    else if (!on) textHeight_ = fontHeight();
    markDirty();
}

// Margins enter the wrap width only when wrap runs, so in multi-line mode they have to be set
// before the caption.
void TextView::setMargins(int left, int top, int right, int bottom) {
    marginLeft_ = left, marginTop_ = top, marginRight_ = right, marginBottom_ = bottom;
    markDirty();
}

void TextView::setLineSpacing(int pixels) {
    lineSpacing_ = pixels;
    // Spacing lies between lines, not after the last: 3 lines of height 12 with spacing 2 take 3 *
    // 14 - 2 = 40 pixels. It doesn't affect the width, so no new wrapping is needed.
    if (multiLine_) textHeight_ = static_cast<int>(lines_.size()) * (fontHeight() + lineSpacing_) - lineSpacing_;
    markDirty();
}

void TextView::wrap() {
    lines_.clear();
    wrapText(textStyle_, caption_, right() - marginRight_ - marginLeft_ - left(), lines_);
    // Cleared directly because setCaption would call onCaptionChanged, which would wrap the empty
    // text and lose the lines just made.
    caption_.clear();
    textHeight_ = static_cast<int>(lines_.size()) * (fontHeight() + lineSpacing_) - lineSpacing_;
}

void TextView::onCaptionChanged() {
    if (multiLine_) wrap();
    else textHeight_ = fontHeight();
}

void TextView::appendLine(const std::string& text) {
    if (!multiLine_) return;
    lines_.push_back(text);
    textHeight_ = static_cast<int>(lines_.size()) * (fontHeight() + lineSpacing_) - lineSpacing_;
    markDirty();
}

void TextView::draw() {
    if (fill_) ui::fill(background_, left(), top(), right(), bottom());
    // drawTextLines takes no colour and draws with whatever the style holds, so it is set here for
    // the multi-line branch.
    if (textStyle_) textStyle_->colour = textColour_;
    if (!multiLine_) {
        if (!caption_.empty() && textStyle_) {
            const int w = textWidth(caption_);
            int x = (left() + marginLeft_ + right() - marginRight_ - w) / 2;
            if (alignment_ == kLeft) x = left() + marginLeft_;
            else if (alignment_ == kRight) x = right() - marginRight_ - w;
            const int y = verticalCentre_ ? (bottom() + top() - fontHeight()) / 2 + 1 : top();
            if (shadow_) {
                const int s = textStyle_->shadowOffset;
                ui::text(textStyle_, shadowColour_, caption_, x + s, y + s);
            }
            ui::text(textStyle_, textColour_, caption_, x, y);
        }
    } else if (textStyle_) {
        int y = top() + marginTop_;
        if (verticalCentre_) {
            // The block of lines is centred between the margins; a block taller than the view
            // starts at the top margin.
            const int room = bottom() - marginBottom_ - y;
            y += std::max(0, (room - textHeight_) / 2);
        }
        const int x = left() + marginLeft_;
        // A right edge of 0 tells drawTextLines to start each line at x, so the edge is passed
        // only for centring.
        drawTextLines(screenSurface(), textStyle_, x, alignment_ == kCentre ? right() - marginRight_ : 0, y,
                      fontHeight() + lineSpacing_, lines_);
    }
    Widget::draw();
}

// ---- TextPanel ----

TextPanel::TextPanel(Widget* parent, const Rect& rect) : TextView(parent, rect, nullptr) {
    fill_ = true;
    background_ = 0xFFE8C0;
}

void TextPanel::draw() {
    // The inherited draw fills the whole rectangle, so the frame lines have to follow it.
    TextView::draw();
    const int l = left(), t = top(), r = right(), b = bottom();
    ui::line(0xFFEFD5, l, t, r - 2, t);
    ui::line(0xFFEFD5, l, b - 2, r - 2, b - 2);
    ui::line(0xFFEFD5, l, t, l, b - 2);
    ui::line(0xFFEFD5, r - 2, t, r - 2, b - 2);
    ui::line(0xEBC8A3, l + 1, t + 1, r - 3, t + 1);
    ui::line(0xEBC8A3, l, b - 1, r - 1, b - 1);
    ui::line(0xEBC8A3, l + 1, t + 2, l + 1, b - 3);
    ui::line(0xEBC8A3, r - 1, t, r - 1, b - 1);
}

// ---- LinkText ----

LinkText::LinkText(Widget* parent, const Rect& rect, const char* textKey) : TextView(parent, rect, nullptr) {
    fill_ = true;
    background_ = 0xFFE1BF;
    textColour_ = 0x00FF;
    // The base gets no text key, so that the caption is set and measured only once font 1 has
    // replaced font 0.
    textStyle_ = ResourceManager::get().getFont(1);
    textHeight_ = fontHeight();
    if (textKey) setCaption(ResourceManager::get().getText(textKey));
}

LinkText::~LinkText() {
    // A link that goes while the pointer is over it gives back the finger and the capture.
    if (cursorPushed_) popCursorKind();
    releaseCapture();
}

void LinkText::draw() {
    TextView::draw();
    // Top and bottom are the same row, which makes the underline one pixel high.
    if (highlighted_) ui::fill(og565ToRgb(textColour_), left(), bottom(), right(), bottom());
}

void LinkText::onHighlightChanged() {
    if (highlighted_) {
        InputDispatcher* d = dispatcher();
        // A capture held by another listener is left alone.
        if (d && !d->capture()) takeCapture();
        // The flag allows one push per pop, even if the highlight is reported twice; a second push
        // would leave the finger on the cursor stack.
        if (!cursorPushed_) {
            pushCursorKind(kCursorFinger);
            cursorPushed_ = true;
        }
    } else {
        releaseCapture();
        if (cursorPushed_) {
            popCursorKind();
            cursorPushed_ = false;
        }
    }
    markDirty();
}

bool LinkText::onLeftDown(const InputEvent& event) {
    if (!enabled_ || !highlighted_ || !hitTest(Point{event.x, event.y})) return false;
    pressed_ = true;
    return true;
}

bool LinkText::onLeftUp(const InputEvent& event) {
    if (event.captured != static_cast<InputListener*>(this)) return false;
    // A click needs the press and the release both inside the link. A release elsewhere clears
    // pressed_ and is still consumed.
    const bool click = highlighted_ && pressed_ && hitTest(Point{event.x, event.y});
    pressed_ = false;
    if (click) {
        setHighlighted(false);
        playUiSound(kClickSound);
        // Stays last: the parent's handler may delete the link, so no member should be touched
        // after it.
        notifyParent(0);
    }
    return true;
}

// ---- PictureView ----

PictureView::PictureView(Widget* parent, const Rect& rect) : Widget(parent, rect) {}

PictureView::~PictureView() { giveBack(); }

// Both setters come through here first, so cached_ and owned_ are not held together. A cached
// picture belongs to the manager and is released by its id, which is why pictureId_ is reset last.
void PictureView::giveBack() {
    if (cached_) {
        if (ResourceManager* rm = ResourceManager::instance()) rm->releasePicture(pictureId_);
        cached_ = nullptr;
    }
    owned_.reset();
    pictureId_ = -1;
}

void PictureView::setPicture(int pictureId) {
    giveBack();
    if (pictureId >= 0) {
        cached_ = ResourceManager::get().getPicture(pictureId);
        pictureId_ = pictureId;
    }
    markDirty();
}

void PictureView::setPictureFile(const char* file, const char* paletteFile) {
    giveBack();
    if (file) owned_ = ResourceManager::get().loadPicture(file, paletteFile);
    markDirty();
}

Image* PictureView::image() const { return cached_ ? cached_ : owned_.get(); }

void PictureView::draw() {
    if (fill_) ui::fill(background_, left(), top(), right(), bottom());
    ui::drawAt(image(), left(), top());
    Widget::draw();
}

// ---- ColumnHeader ----

ColumnHeader::ColumnHeader(Widget* parent) : Widget(parent, static_cast<const char*>(nullptr)) {
    textStyle_ = ResourceManager::get().getFont(1);
}

ColumnHeader::~ColumnHeader() { setList(nullptr); }

// Keeps the link mutual. Taking a list that another header holds clears that header's list_, so
// its destructor won't touch the list later.
void ColumnHeader::setList(ListBase* list) {
    if (list_ && list_->header_ == this) list_->header_ = nullptr;
    list_ = list;
    if (list_) {
        if (list_->header_ && list_->header_ != this) list_->header_->list_ = nullptr;
        list_->header_ = this;
    }
    markDirty();
}

void ColumnHeader::addCaption(const std::string& text) {
    captions_.push_back(text);
    markDirty();
}

void ColumnHeader::draw() {
    if (list_) {
        const int y = list_->top() - fontHeight() - 4;
        for (size_t i = 0; i < captions_.size(); ++i) {
            int x = list_->left() + 10;
            // The first caption has no offset entry: caption 2 takes columnOffset(1).
            if (i > 0) x += list_->columnOffset(static_cast<int>(i) - 1);
            ui::text(textStyle_, 0, captions_[i], x, y);
        }
    }
    Widget::draw();
}
