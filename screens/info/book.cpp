/*
 * Reads the book's chapters and shows them in a dialog with tabs, a list, a page and a separate
 * picture viewer. The chapter list is loaded on first use, and the rows refer to it by index. A
 * choice travels through child events: a tab fills the list, a row leads to showChapter(), and the
 * page then loads the thumbnails and places the links. bookState() keeps the chosen tab and the
 * row of each tab after the dialog is gone.
 */
#include "screens/info/book.h"

#include <algorithm>
#include <cstdio>

#include "app/display.h"
#include "app/frame_palette.h"
#include "app/image.h"
#include "app/profile_file.h"
#include "app/resource_manager.h"
#include "app/shell_services.h"
#include "app/ui_draw.h"
#include "app/ui_feedback.h"
#include "app/world_link.h"

namespace {

// The open book and the open viewer, null when there is none. Both windows set their pointer in
// the constructor and clear it in close() and in the destructor, but only if it still points to
// them, so an old window cannot clear the entry of a newer one.
BookDialog* g_book = nullptr;
PictureViewer* g_viewer = nullptr;

constexpr uint32_t kBand = 0xEFB77F;
constexpr uint32_t kPaper = kFramePanel;
// Two digits name a picture, so a chapter cannot have more than 99.
constexpr long kMostPictures = 99;
// [enum] of a book of a few hundred chapters fits easily; a longer one is cut there.
constexpr size_t kEnumBytes = 64 * 1024;
constexpr int kWaitCursor = 1;

// Empty parts are dropped: "a||b" gives a and b, and an empty text gives no parts. In a chapter
// text a field left empty therefore moves the later fields up by one.
std::vector<std::string> splitParts(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        // When no separator is left, end is the text's size, so start passes it and the loop
        // stops.
        start = end + 1;
    }
    return parts;
}

// Strips spaces and tabs at both ends; a text of nothing else becomes empty.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return std::string();
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

void pauseAmbience() {
    // The hook may be unset, and then the sounds are left alone.
    if (auto f = worldLink().pauseAmbience) f(false);
}
void resumeAmbience() {
    if (auto f = worldLink().resumeAmbience) f();
}

} // namespace

// ---- BookChapter and its list

std::unique_ptr<BookChapter> BookChapter::make(const std::string& name, int32_t tab, long pictures, const std::string& text) {
    auto c = std::make_unique<BookChapter>();
    c->tab = tab;
    c->key = "book_" + name;
    // A negative picture count marks a heading: its whole text becomes the list line, and it gets
    // no title, body, links or pictures.
    c->heading = pictures < 0;
    if (c->heading) {
        c->listText = text;
        return c;
    }
    const std::vector<std::string> parts = splitParts(text, '|');
    // A text of fewer than four parts shows what it has; the list line falls back to the name.
    c->listText = parts.size() > 0 ? parts[0] : name;
    if (parts.size() > 1) c->title = parts[1];
    if (parts.size() > 2) c->subtitle = parts[2];
    if (parts.size() > 3) c->body = parts[3];
    // Parts from the fifth on are links: "Site; target" gives the caption "Site" and the target
    // "target" without its leading space. A part without a semicolon gets an empty target.
    for (size_t i = 4; i < parts.size(); ++i) {
        const size_t cut = parts[i].find(';');
        BookLink link;
        link.caption = parts[i].substr(0, cut);
        if (cut != std::string::npos) link.target = trimmed(parts[i].substr(cut + 1));
        c->links.push_back(std::move(link));
    }
    const long count = std::min(pictures, kMostPictures);
    for (long i = 1; i <= count; ++i) {
        char number[24]; // room for any long, though the count is at most kMostPictures
        std::snprintf(number, sizeof number, "%02ld", i);
        // A chapter named abc with two pictures gets abc01.qib, abc01i.qib and author_abc01, then
        // the same with 02. The files are not looked for here.
        const std::string base = name + number;
        c->images.push_back(BookImage{base + ".qib", base + "i.qib", "author_" + base});
    }
    return c;
}

namespace {
std::unique_ptr<BookChapter> chapterFrom(const ProfileFile& profile, const std::string& name, const BookTextLookup& lookup) {
    const bool heading = !profile.hasKey(name.c_str(), "img");
    const long tab = profile.readInt(name.c_str(), "tab");
    // A section without an img key is a heading. A negative img value is raised to 0, so it means
    // a chapter without pictures and is not taken for a heading.
    const long pictures = heading ? -1 : std::max(0L, profile.readInt(name.c_str(), "img"));
    if (tab < 0 || tab >= kBookTabs) return nullptr;
    return BookChapter::make(name, int32_t(tab), pictures, lookup("book_" + name));
}
} // namespace

std::unique_ptr<BookChapter> BookChapter::fromProfile(const ProfileFile& profile, const std::string& name) {
    ResourceManager* resources = &ResourceManager::get();
    auto chapter = chapterFrom(profile, name, [resources](const std::string& key) { return resources->getText(key); });
    // The chapter holds its own strings by now, so the cached text can go.
    resources->forgetText("book_" + name);
    return chapter;
}

void BookChapterList::load(const ProfileFile& profile, const BookTextLookup& lookup) {
    chapters_.clear();
    // Entries are read in the order of the section, which becomes the order of the rows. The loop
    // ends at the first empty entry.
    ProfileSection section = profile.readSection("enum", kEnumBytes);
    for (std::string entry = section.next(); !entry.empty(); entry = section.next()) {
        const std::string name = trimmed(entry);
        // Entries that hold only blanks or start with a semicolon are skipped.
        if (name.empty() || name[0] == ';') continue;
        // A chapter whose tab is not one of the four could not be shown or chosen.
        if (auto c = chapterFrom(profile, name, lookup)) chapters_.push_back(std::move(c));
    }
}

void BookChapterList::load(const ProfileFile& profile) {
    ResourceManager* resources = &ResourceManager::get();
    load(profile, [resources](const std::string& key) {
        // A copy, since the cached text is dropped before the return.
        std::string text = resources->getText(key);
        resources->forgetText(key);
        return text;
    });
}

// Later calls return the list made by the first one, so book.ini is read again only after
// destroy(). Null means that no list could be created.
BookChapterList* BookChapterList::chapters() {
    if (BookChapterList* list = instance()) return list;
    BookChapterList* list = create();
    if (!list) return nullptr;
    std::string path;
    // A missing book.ini gives an empty book.
    if (ResourceManager::get().searchPath().findFile("book.ini", path)) list->load(ProfileFile(path));
    return list;
}

void BookChapterList::destroy() { instance(nullptr, true); }

// One state for the whole run of the program, so a book opened again comes back to the last tab
// and row.
BookState& bookState() {
    static BookState state;
    return state;
}

// ---- BookRow

BookRow::BookRow(Widget* list, const std::string& caption) : Label(list, caption.c_str()) {}

void BookRow::draw() {
    // The marks are those that fillList() puts around the caption: an underscore before a chapter,
    // a space and a caret after a heading.
    const CaptionMarks m = captionMarks(caption_);
    const int y = (top() + bottom() - fontHeight() - 1) / 2 + 2;
    if (m.entry) {
        drawEntryBullet(*this);
        ui::text(textStyle_, 0x0000, m.text, left() + 22, y);
    } else {
        ui::text(textStyle_, 0x4208, m.text, left() + 8, y);
        if (m.heading) drawHeadingRule(*this);
    }
    Widget::draw();
}

// ---- PictureStrip

PictureStrip::PictureStrip(Widget* parent, const Rect& r) : Control(parent, r, nullptr, nullptr, false) {
    for (int i = 0; i < 4; ++i) {
        // Thumbnails and links start hidden with placeholder rectangles; setChapter() gives them
        // their real place and size.
        thumbs_[i] = make<ZoomPictureButton>(Rect{r.left, r.top, r.left + 104, r.top + 30});
        thumbs_[i]->hide();
    }
    for (int k = 0; k < 4; ++k) {
        links_[k] = make<LinkText>(Rect{r.left, r.top, r.left + 1, r.top + 1}, nullptr);
        links_[k]->hide();
    }
    // The body starts 125 pixels in, to the right of the thumbnail column, which is 104 wide.
    body_ = make<TextView>(Rect{r.left + 125, r.top + 56, r.right, r.bottom}, nullptr);
    body_->setTextStyle(ResourceManager::get().getFont(3));
    body_->setMultiLine(true);
    body_->setTextColour(0x0000);
    titleStyle_ = ResourceManager::get().getFont(0);
}

PictureStrip::~PictureStrip() {
    // The body, the links and the thumbnails go while the strip is still on the input stack, each
    // thumbnail before the picture it shows.
    deleteChildren();
}

void PictureStrip::setNarrow(bool narrow) {
    // Only the left edge moves. In the book's page, 622 pixels wide, the text gets 497 when narrow
    // and 622 when not.
    const int x = narrow ? left() + 125 : left();
    body_->setRect(Rect{x, body_->top(), body_->right(), body_->bottom()});
    // The lines follow the new width.
    const std::string text = chapter_ ? chapter_->body : std::string();
    // Setting the caption again makes the text view break the lines for the changed rectangle.
    body_->setCaption(text);
    markDirty();
}

void PictureStrip::setChapter(const BookChapter* chapter) {
    chapter_ = chapter;
    body_->setCaption(chapter ? chapter->body : std::string());
    int y = top() + 56;
    for (size_t i = 0; i < 4; ++i) {
        ZoomPictureButton* b = thumbs_[i];
        // The button holds a plain pointer to the picture, so it has to let go before the picture
        // is released on the next line.
        b->setImage(nullptr);
        images_[i].reset();
        if (chapter && i < chapter->images.size())
            images_[i] = ResourceManager::get().loadPicture(chapter->images[i].thumbnail.c_str(), nullptr);
        // A missing picture leaves the button without a face.
        const int h = images_[i] ? std::max(0, images_[i]->height()) : 0;
        if (chapter && i < chapter->images.size()) {
            b->enable();
            b->show();
            // Each button is 4 rows taller than its picture, with 2 rows between buttons: with
            // pictures 60 high the first takes 56 to 120 below the strip's top and the second
            // starts at 122. A missing picture counts as height 0.
            b->setRect(Rect{left(), y, left() + 104, y + h + 4});
            b->setImage(images_[i] && images_[i]->width() > 0 ? images_[i].get() : nullptr);
            y += h + 6;
        } else {
            b->disable();
            b->hide();
        }
    }
    const int fh = links_[0]->fontHeight();
    // The links follow the end of the text, so the body must have its caption and its width before
    // this point.
    y = body_->top() + body_->textHeight() + 12;
    for (size_t k = 0; k < 4; ++k) {
        LinkText* l = links_[k];
        if (chapter && k < chapter->links.size()) {
            const BookLink& link = chapter->links[k];
            l->setCaption(link.caption);
            targets_[k] = link.target;
            // At least one pixel wide, even for an empty caption.
            const int w = std::max(1, l->textWidth(link.caption));
            l->setRect(Rect{body_->left(), y, body_->left() + w, y + std::max(1, fh)});
            l->enable();
            l->show();
            y += fh + 8;
        } else {
            // An unused place drops its old target, so nothing of the last chapter remains.
            targets_[k].clear();
            l->disable();
            l->hide();
        }
    }
    markDirty();
}

void PictureStrip::draw() {
    const int l = left(), t = top(), r = right(), b = bottom();
    ui::fill(kBand, l, t, r, t + 46);
    ui::fill(kPaper, l, t + 47, r, b);
    if (chapter_ && titleStyle_) {
        const int h = titleStyle_->height;
        const int off = titleStyle_->shadowOffset;
        // The title ends 20 rows below the top whatever the font, and the subtitle starts at row
        // 26: with a height of 14 the title begins at 6, and 6 + 14 + 6 = 26.
        const int y = t + 20 - h;
        auto shadowed = [&](const std::string& s, int x, int yy) {
            // The light copy is drawn first, shifted by the offset, so that the dark text lies
            // over it.
            ui::text(titleStyle_, 0xFF17, s, x + off, yy + off);
            ui::text(titleStyle_, 0x4208, s, x, yy);
        };
        shadowed(chapter_->title, l + 8, y);
        shadowed(chapter_->subtitle, l + 8, y + h + 6);
    }
    Widget::draw();
}

void PictureStrip::onChildEvent(Widget* child, int code) {
    (void)code;
    for (size_t i = 0; i < 4; ++i) {
        if (child != thumbs_[i]) continue;
        // The place of a thumbnail is also the index of its picture in the chapter, so the index
        // is checked against the chapter's own list before use.
        if (!chapter_ || i >= chapter_->images.size()) return;
        const BookImage& image = chapter_->images[i];
        if (PictureViewer* v = PictureViewer::getOrCreate()) v->show(image.file.c_str(), image.authorKey.c_str());
        return;
    }
    for (size_t k = 0; k < 4; ++k) {
        if (child != links_[k]) continue;
        // A link without a target does nothing when clicked.
        if (chapter_ && k < chapter_->links.size() && !targets_[k].empty()) shellOpen(targets_[k]);
        return;
    }
}

// ---- PictureViewer

PictureViewer::PictureViewer() : DialogFrame(Rect{0, 0, 100, 100}, nullptr, 0) {
    g_viewer = this;
    textStyle_ = ResourceManager::get().getFont(0);
}

PictureViewer::~PictureViewer() {
    if (g_viewer == this) g_viewer = nullptr;
}

PictureViewer* PictureViewer::current() { return g_viewer; }
// The constructor stores the new viewer in g_viewer, so the next call returns the same one until
// it is closed.
PictureViewer* PictureViewer::getOrCreate() { return g_viewer ? g_viewer : new PictureViewer(); }

void PictureViewer::show(const char* file, const char* authorKey) {
    // Loading a large picture can take a while. The cursor pushed here must be popped again, so
    // there is no early return in between.
    pushCursorKind(kWaitCursor);
    picture_ = ResourceManager::get().loadPicture(file ? file : "", nullptr);
    const int w = picture_ ? std::max(0, picture_->width()) : 0;
    const int h = picture_ ? std::max(0, picture_->height()) : 0;
    // The frame takes 25 pixels in each direction, 13 of them left of and above the picture: one
    // of 600 by 400 gives a box of 625 by 425. The box stops at the screen's size. Without a
    // picture it is 25 by 25.
    const int width = std::min(w + 25, kScreenWidth), height = std::min(h + 25, kScreenHeight);
    setRect(Rect{0, 0, width, height});
    centre(true);
    if (authorKey && *authorKey) {
        ResourceManager& resources = ResourceManager::get();
        setCaption(resources.getText(authorKey));
        resources.forgetText(authorKey);
    } else {
        // A viewer shown again for a picture without an author keeps no line of the last one.
        setCaption(std::string());
    }
    popCursorKind();
    markDirty();
}

void PictureViewer::draw() {
    OgSurface* s = screenSurface();
    shadeScreenOnce();
    // The lines and fills take their end points as included, hence the 1 taken off.
    const int l = left(), t = top(), r = right() - 1, b = bottom() - 1;
    if (picture_ && picture_->width() > 0) {
        ui::line(kFrameEdge, l, t, r, t);
        ui::line(kFrameEdge, l, b, r, b);
        ui::line(kFrameEdge, l, t, l, b);
        ui::line(kFrameEdge, r, t, r, b);
        ui::fill(kFrameFace, l + 1, t + 1, r, b);
        for (int inset : {11, 12}) {
            ui::line(kFrameInnerLine, l + inset, t + inset, r - inset, t + inset);
            ui::line(kFrameInnerLine, l + inset, b - inset, r - inset, b - inset);
            ui::line(kFrameInnerLine, l + inset, t + inset, l + inset, b - inset);
            ui::line(kFrameInnerLine, r - inset, t + inset, r - inset, b - inset);
        }
        ui::drawAt(picture_.get(), l + 13, t + 13);
    }
    if (!caption_.empty() && textStyle_) {
        const int w = textWidth(caption_), h = fontHeight();
        // The alpha set for the box behind the author's line is put back to 0 before the text is
        // drawn, so that it applies to the box alone.
        ogSetAlpha(s, 1, 110);
        ogFillRect(s, 0x000000, r - w - 19, b - h - 17, r - 13, b - 13);
        ogSetAlpha(s, 0, 0);
        ui::text(textStyle_, 0xFFFF, caption_, r - w - 13, b - h - 13);
    }
    Widget::draw();
}

void PictureViewer::dismissNow() {
    close();
    // The viewer has darkened the screen around it, so the area it covered is not enough to
    // repaint.
    redrawWholeScreen();
}

void PictureViewer::close() {
    // The pointer is cleared before the base class closes the window, so getOrCreate() makes a new
    // viewer instead of returning one that is closing.
    if (g_viewer == this) g_viewer = nullptr;
    DialogFrame::close();
}

// Either mouse button or any key closes the viewer, and the event is reported as handled so that
// it goes no further.
bool PictureViewer::onLeftDown(const InputEvent&) {
    dismissNow();
    return true;
}
bool PictureViewer::onRightDown(const InputEvent&) {
    dismissNow();
    return true;
}
bool PictureViewer::onKeyDown(const InputEvent&) {
    dismissNow();
    return true;
}

// ---- BookDialog

BookDialog::BookDialog() : DialogFrame(Rect{0, 0, 940, 680}, "dt_book", kCancel | kShadeScreen | kCentreOnScreen) {
    g_book = this;
}

BookDialog::~BookDialog() {
    // The page, the list with its rows and the tabs go while the book is still the open one.
    deleteChildren();
    if (g_book == this) g_book = nullptr;
}

BookDialog* BookDialog::current() { return g_book; }

void BookDialog::open(const std::string& chapter) {
    // One book at a time: a call while it is open is ignored, even for another chapter.
    if (g_book) return;
    std::string key = chapter;
    // Accepts both forms of a name: "abc" becomes "book_abc", and "book_abc" stays. An empty name
    // opens the book at the remembered place.
    if (!key.empty() && key.rfind("book_", 0) != 0) key = "book_" + key;
    (new BookDialog())->openChapter(key.empty() ? nullptr : key.c_str());
}

void BookDialog::openChapter(const char* key) {
    BookState& state = bookState();
    if (key) {
        int counts[kBookTabs] = {};
        const BookChapterList* chapters = BookChapterList::chapters();
        if (chapters)
            for (const auto& c : chapters->all()) {
                if (c->tab < 0 || c->tab >= kBookTabs) continue;
                // Headings are counted too, because fillList() makes a row for them. On a tab with
                // a heading, then A, then B, the key of B gives row 2. An unknown key leaves the
                // remembered tab and row as they were.
                const int position = counts[c->tab]++;
                if (!c->heading && c->key == key) {
                    state.currentTab = c->tab;
                    state.rowOfTab[c->tab] = position;
                }
            }
    }
    build();
}

void BookDialog::build() {
    DialogFrame::build();
    const int L = left(), T = top();
    tabs_ = make<TabBar>();
    for (const char* key : {"tab_book_1", "tab_book_2", "tab_book_3", "tab_book_4"}) tabs_->addTextTab(key);
    list_ = make<ListBox>(Rect{L + 22, T + 71, L + 248, T + 643}, nullptr);
    list_->setRowSize(24);
    list_->setWheel(true);
    list_->setKeyboard(true);
    scroll_ = make<ScrollBar>(Rect{L + 247, T + 72, L + 269, T + 644});
    page_ = make<PictureStrip>(Rect{L + 287, T + 71, L + 909, T + 627});
    // Selecting the tab has to come last: the list is filled through onChildEvent(), which uses
    // the list, the scroll bar and the page.
    tabs_->select(std::clamp(bookState().currentTab, 0, kBookTabs - 1));
    pauseAmbience();
    markDirty();
}

void BookDialog::close() {
    // A second call must not resume the sounds again; build() paused them once.
    if (isClosing()) return;
    resumeAmbience();
    if (g_book == this) g_book = nullptr;
    DialogFrame::close();
}

void BookDialog::onChildEvent(Widget* child, int code) {
    BookState& state = bookState();
    if (tabs_ && child == tabs_) {
        if (code < 0 || code >= kBookTabs) return;
        // Set before fillList(), which picks the rows by the current tab.
        state.currentTab = code;
        fillList();
        list_->select(state.rowOfTab[code]);
        // Puts the chosen row near the middle: with row 30 chosen and 20 rows in view, the list
        // starts at row 20.
        scroll_->setPosition(list_->selected() - list_->visibleRowCount() / 2);
        return;
    }
    if (list_ && child == list_) {
        showChapter(code);
        return;
    }
    if (scroll_ && child == scroll_) {
        list_->setFirstVisibleRow(code);
        return;
    }
    DialogFrame::onChildEvent(child, code);
}

void BookDialog::fillList() {
    list_->clear();
    const BookChapterList* chapters = BookChapterList::chapters();
    if (!chapters) return;
    OgTextStyle* font = ResourceManager::get().getFont(1);
    const auto& all = chapters->all();
    for (size_t i = 0; i < all.size(); ++i) {
        const BookChapter& c = *all[i];
        if (c.tab != bookState().currentTab) continue;
        auto* row = list_->make<BookRow>(c.heading ? c.listText + " ^" : "_" + c.listText);
        row->setTextStyle(font);
        // The row keeps the chapter's index in the whole list, since its own position counts only
        // the chapters of this tab. showChapter() uses it to find the chapter.
        row->setValue(int32_t(i));
        if (c.heading) row->disable();
    }
    // The last position is the one that shows the final row at the bottom: 30 rows with 23 in view
    // give 0 to 7. A short list gives 0 to 0.
    scroll_->setRange(0, std::max(0, list_->childCount() - list_->visibleRowCount()));
}

void BookDialog::showChapter(int row) {
    BookState& state = bookState();
    // Remembered at once, so that coming back to this tab, or opening the book again, selects the
    // same row.
    state.rowOfTab[state.currentTab] = row;
    scroll_->setRange(0, std::max(0, list_->childCount() - list_->visibleRowCount()));
    scroll_->setPosition(list_->firstVisibleRow());
    const Widget* r = list_->childAt(row);
    const BookChapterList* chapters = BookChapterList::chapters();
    // A row that does not exist gives no chapter, and the page is then shown empty.
    const BookChapter* chapter = r && chapters ? chapters->at(size_t(r->value())) : nullptr;
    // The body leaves room for the thumbnails on the first tab and wherever a chapter has pictures,
    // so that no picture covers the text.
    page_->setNarrow(state.currentTab == 0 || (chapter && !chapter->images.empty()));
    // Comes after setNarrow(), because the links are placed under the text and its height depends
    // on the width.
    page_->setChapter(chapter);
}
