// The book: the game's reference in four tabs, a list of chapters for the chosen tab and a page
// with a title band, the body text, up to four thumbnails (each opens its picture full size) and
// up to four links that the desktop opens. The chapters come from book.ini and the text packs.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/buttons.h"
#include "app/dialog_frame.h"
#include "app/lists.h"
#include "app/scroll_bar.h"
#include "app/service.h"
#include "app/tab_bar.h"
#include "app/text_widgets.h"

class Image;
class ProfileFile;

inline constexpr int32_t kBookTabs = 4;

struct BookImage {
    std::string file;      // the full picture
    std::string thumbnail;
    std::string authorKey; // the text of its author line
};
struct BookLink {
    std::string caption;
    std::string target; // a document or an address the desktop opens
};

struct BookChapter {
    int32_t tab = 0;
    std::string key;
    std::string listText;
    std::string title, subtitle;
    std::string body;
    std::vector<BookImage> images;
    std::vector<BookLink> links;
    bool heading = false;

    // From the chapter's section of book.ini and its text "book_" + name (dropped from the text
    // cache afterwards).
    static std::unique_ptr<BookChapter> fromProfile(const ProfileFile& profile, const std::string& name);
    // The same from the values read: pictures is the "img" count, or -1 for a heading.
    static std::unique_ptr<BookChapter> make(const std::string& name, int32_t tab, long pictures, const std::string& text);
};

// Looks a text key up (the text packs unless a test gives its own).
using BookTextLookup = std::function<std::string(const std::string& key)>;

class BookChapterList : public Service<BookChapterList> {
public:
    BookChapterList() = default;
    ~BookChapterList() = default;

    // The list, read from book.ini through the search folders on first use.
    static BookChapterList* chapters();
    // Reads every [enum] entry; chapters whose tab is not 0..3 are left out.
    void load(const ProfileFile& profile);
    void load(const ProfileFile& profile, const BookTextLookup& lookup);
    static void destroy();

    const std::vector<std::unique_ptr<BookChapter>>& all() const { return chapters_; }
    size_t size() const { return chapters_.size(); }
    const BookChapter* at(size_t i) const { return i < chapters_.size() ? chapters_[i].get() : nullptr; }

private:
    std::vector<std::unique_ptr<BookChapter>> chapters_;
};

// The tab and the remembered list rows, kept for the whole run.
struct BookState {
    int32_t currentTab = 0;
    int32_t rowOfTab[kBookTabs] = {};
};
BookState& bookState();

// A row of the chapter list. Its caption is the list line with the book's marks: "_" before a
// chapter, " ^" after a heading; the row draws them as a bullet and a rule.
class BookRow : public Label {
public:
    BookRow(Widget* list, const std::string& caption);
    void draw() override;
};

class PictureStrip : public Control {
public:
    PictureStrip(Widget* parent, const Rect& rect);
    ~PictureStrip() override;

    void setChapter(const BookChapter* chapter);
    void setNarrow(bool narrow);
    void draw() override;
    void onChildEvent(Widget* child, int code) override;

    const BookChapter* chapter() const { return chapter_; }
    ZoomPictureButton* thumbnail(int i) const { return thumbs_[size_t(i)]; }
    LinkText* link(int k) const { return links_[size_t(k)]; }
    TextView* body() const { return body_; }

private:
    // Children of the strip, which owns them; the pictures are the thumbnails' faces.
    ZoomPictureButton* thumbs_[4] = {};
    std::unique_ptr<Image> images_[4];
    LinkText* links_[4] = {};
    std::string targets_[4];
    TextView* body_ = nullptr;
    OgTextStyle* titleStyle_ = nullptr;
    const BookChapter* chapter_ = nullptr;
};

class PictureViewer : public DialogFrame {
public:
    PictureViewer();
    ~PictureViewer() override;
    static PictureViewer* current();
    static PictureViewer* getOrCreate();

    void show(const char* file, const char* authorKey);
    void draw() override;
    void close() override;
    bool onLeftDown(const InputEvent& event) override;
    bool onRightDown(const InputEvent& event) override;
    bool onKeyDown(const InputEvent& event) override;
    Image* picture() const { return picture_.get(); }

private:
    void dismissNow();
    std::unique_ptr<Image> picture_;
};

class BookDialog : public DialogFrame {
public:
    BookDialog();
    ~BookDialog() override;
    static BookDialog* current();
    // At a chapter (by its name without "book_" or by its key), or where the player left it.
    static void open(const std::string& chapter);

    void openChapter(const char* key);
    void build() override;
    void close() override;
    void onChildEvent(Widget* child, int code) override;
    void fillList();
    void showChapter(int row);

    TabBar* tabBar() const { return tabs_; }
    ListBox* list() const { return list_; }
    ScrollBar* scrollBar() const { return scroll_; }
    PictureStrip* page() const { return page_; }

private:
    // Children of the dialog, which owns them.
    TabBar* tabs_ = nullptr;
    ListBox* list_ = nullptr;
    ScrollBar* scroll_ = nullptr;
    PictureStrip* page_ = nullptr;
};
