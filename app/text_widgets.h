// Widgets that show text and pictures without being buttons: one-line labels, text views (one line
// or wrapped), framed text panels, links, picture views and the captions above a list's columns.
// Text colours are 5-6-5, colours of lines and fills 0xRRGGBB. Text from data is only ever drawn and
// wrapped as text.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/control.h"
#include "app/ui_draw.h"

class Image;
class ListBase;
class PopupMenu;

// The layout marks that list captions carry in their text: a leading "_" makes the row an entry under
// a heading, a trailing " ^" makes it a heading. Labels draw them as a bullet and a rule, never as
// characters; rows that draw themselves take them off with captionMarks.
struct CaptionMarks {
    std::string text; // the caption without its marks
    bool entry = false;
    bool heading = false;
};
CaptionMarks captionMarks(const std::string& caption);
// The bullet of an entry row and the rule under a heading row, inside the row's rectangle.
void drawEntryBullet(const Widget& row);
void drawHeadingRule(const Widget& row);

class Label : public Widget {
public:
    enum Alignment { kLeft = 0, kRight = 1, kCentre = 2 };
    Label(Widget* parent, const char* text);
    void draw() override;
    void setAlignment(int a) {
        alignment_ = a;
        markDirty();
    }
    int alignment() const { return alignment_; }
    void setTextColour(uint16_t c) {
        colour_ = c;
        markDirty();
    }
    uint16_t textColour() const { return colour_; }

protected:
    int alignment_ = 0;
    uint16_t colour_ = 0;
};

// A label row of a popup menu, which widens the popup to its text.
class AutoLabel : public Label {
public:
    AutoLabel(PopupMenu* parent, const char* text);
};

class TextView : public Control {
public:
    enum Alignment { kLeft = 0, kRight = 1, kCentre = 2 };
    TextView(Widget* parent, const Rect& rect, const char* textKey);

    void draw() override;
    // Multi-line: the caption is wrapped into the lines and then emptied.
    void onCaptionChanged() override;
    // Multi-line: one more line at the end, without wrapping again.
    void appendLine(const std::string& text);

    void setMultiLine(bool on);
    bool isMultiLine() const { return multiLine_; }
    void setAlignment(int a) {
        alignment_ = a;
        markDirty();
    }
    void setTextColour(uint16_t c) {
        textColour_ = c;
        markDirty();
    }
    uint16_t textColour() const { return textColour_; }
    void setBackground(uint32_t rgb) {
        background_ = rgb;
        markDirty();
    }
    void setShadowColour(uint16_t c) { shadowColour_ = c; }
    void setFill(bool on) {
        fill_ = on;
        markDirty();
    }
    void setShadow(bool on) {
        shadow_ = on;
        markDirty();
    }
    void setVerticalCentre(bool on) {
        verticalCentre_ = on;
        markDirty();
    }
    void setMargins(int left, int top, int right, int bottom);
    void setLineSpacing(int pixels);
    const std::vector<std::string>& lines() const { return lines_; }
    int textHeight() const { return textHeight_; }

protected:
    void wrap();

    int alignment_ = 0;
    uint16_t textColour_ = 0xEDAF;
    uint32_t background_ = 0xFFE1BF;
    uint16_t shadowColour_ = 0x9BCA;
    bool fill_ = false;
    bool multiLine_ = false;
    bool shadow_ = false;
    bool verticalCentre_ = false;
    std::vector<std::string> lines_;
    int marginLeft_ = 0, marginTop_ = 0, marginRight_ = 0, marginBottom_ = 0;
    int lineSpacing_ = 2;
    int textHeight_ = 0;
};

class TextPanel : public TextView {
public:
    TextPanel(Widget* parent, const Rect& rect);
    void draw() override;
};

// A text that underlines itself and shows the pointing finger while the pointer is over it (it
// holds the capture meanwhile), and reports a click with notifyParent(0).
class LinkText : public TextView {
public:
    LinkText(Widget* parent, const Rect& rect, const char* textKey);
    ~LinkText() override;
    void draw() override;
    void onHighlightChanged() override;
    bool onLeftDown(const InputEvent& event) override;
    bool onLeftUp(const InputEvent& event) override;
    bool isPressed() const { return pressed_; }

private:
    bool pressed_ = false;
    bool cursorPushed_ = false;
};

class PictureView : public Widget {
public:
    PictureView(Widget* parent, const Rect& rect);
    ~PictureView() override;
    // A cached picture of the resource manager.
    void setPicture(int pictureId);
    // A picture of its own, loaded from gfx.pak.
    void setPictureFile(const char* file, const char* paletteFile);
    int pictureId() const { return pictureId_; }
    Image* image() const;
    void setBackground(uint32_t rgb) {
        background_ = rgb;
        markDirty();
    }
    void setFill(bool on) {
        fill_ = on;
        markDirty();
    }
    void draw() override;

private:
    void giveBack();

    int pictureId_ = -1;
    Image* cached_ = nullptr;
    std::unique_ptr<Image> owned_;
    uint32_t background_ = 0xFFE1BF;
    bool fill_ = false;
};

// The captions above a list's columns, placed by the list's column offsets.
class ColumnHeader : public Widget {
public:
    explicit ColumnHeader(Widget* parent);
    ~ColumnHeader() override;
    void setList(ListBase* list);
    ListBase* list() const { return list_; }
    void addCaption(const std::string& text);
    const std::vector<std::string>& captions() const { return captions_; }
    void draw() override;

private:
    friend class ListBase;
    ListBase* list_ = nullptr;
    std::vector<std::string> captions_;
};
