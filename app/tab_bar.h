// A row of tabs at the top-left of its parent's panel; each tab shows a text or a picture, and
// choosing one is reported with notifyParent(index).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/control.h"
#include "app/ui_draw.h"

struct OgTextStyle;

class TabItem {
public:
    virtual ~TabItem() = default;
    virtual int width() const = 0;
    // State 0 for the selected tab, 1 for the others.
    virtual void draw(int x, int y, int state) = 0;
};

class TextItem : public TabItem {
public:
    TextItem(OgTextStyle* style, std::string text) : style_(style), text_(std::move(text)) {}
    int width() const override;
    void draw(int x, int y, int state) override;
    const std::string& text() const { return text_; }

private:
    OgTextStyle* style_;
    std::string text_;
};

class PictureItem : public TabItem {
public:
    PictureItem(int pictureId, int frameHeight) : picture_(pictureId), frameHeight_(frameHeight) {}
    int width() const override { return picture_.width(); }
    void draw(int x, int y, int state) override;

private:
    PictureRef picture_;
    int frameHeight_;
};

class TabBar : public Control {
public:
    explicit TabBar(Widget* parent, const char* tooltipKey = nullptr);

    void addTextTab(const char* textKey);
    void addPictureTab(int pictureId, int frameHeight);
    // False (and nobody told) when the tab is already selected or does not exist.
    bool select(int index);
    int selected() const { return selected_; }
    int lastIndex() const { return last_; }
    int tabCount() const { return static_cast<int>(items_.size()); }
    // The tab whose span holds x, else 0; -1 without tabs.
    int tabAt(int x) const;

    void draw() override;
    bool onLeftDown(const InputEvent& event) override;

private:
    void addItem(std::unique_ptr<TabItem> item);
    int capWidth() const { return activeLeft_.width(); }

    int last_ = -1;
    int selected_ = -1;
    PictureRef activeLeft_;
    PictureRef activeRight_;
    PictureRef passiveRight_;
    PictureRef passiveLeft_;
    std::vector<std::unique_ptr<TabItem>> items_;
};
