// The help box that a dialog's Help button opens: a pale box beside the dialog with the help text
// of the dialog's topic and up to two links into the book.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialog_frame.h"
#include "app/display.h"
#include "app/rect.h"
#include "app/service.h"

class LinkText;

// A help text as stored: the hint, then "|caption;chapter" for each link.
struct HintText {
    std::string hint;
    struct Link {
        std::string caption;
        std::string target;
    };
    std::vector<Link> links; // every link of the text; the box shows the first two
};
HintText parseHintText(const std::string& text);

// Where the box goes and what it shows. The text is widened by 5% steps until the box fits on
// the screen beside the anchor; the width stops at the screen's, and a box that still does not fit
// is centred, kept on the screen and its lines cut.
struct HintLayout {
    Rect box;
    int textWidth = 0;
    int linksTop = 0; // from the box's top, before the 8-pixel margin
    std::vector<std::string> lines;
    int attempts = 0; // layouts tried
};
using HintWrap = std::function<void(int width, std::vector<std::string>& lines)>;
HintLayout layoutHint(const HintWrap& wrap, int lineHeight, int linkCount, int linkHeight, const Rect& anchor);

inline constexpr int kHintStartWidth = 500;
inline constexpr int kHintMaxWidth = kScreenWidth - 2 - 16; // the box one pixel inside both screen edges

class HintWindow : public DialogFrame, public Service<HintWindow> {
public:
    HintWindow();
    ~HintWindow() override;

    // Shows the box of a help topic beside the widget whose help was asked for.
    static void showHint(const std::string& key, Widget* anchor);
    void show(const std::string& key, const Rect& anchor);

    void draw() override;
    void onChildEvent(Widget* child, int code) override;
    void close() override;

    const std::vector<std::string>& lines() const { return lines_; }
    LinkText* link(int i) const { return links_[i]; }
    const std::string& linkTarget(int i) const { return targets_[i]; }

private:
    LinkText* links_[2] = {}; // children of the box, which owns them
    std::string targets_[2];
    std::vector<std::string> lines_;
    OgTextStyle* font_ = nullptr;
};
