// The statistics dialog: five pages under picture tabs, two line charts over the history (the
// four species and the six budget accounts), the summary, the running deals and the fund
// applications. Each page is built anew from the model when its tab is chosen; the page, the
// chart periods, the series shown and the list rows are kept for the whole run.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/buttons.h"
#include "app/dialog_frame.h"
#include "app/tab_bar.h"
#include "app/text_widgets.h"

struct StatsState {
    int32_t page = 0;
    int32_t periodKind = 0;
    int32_t periodIndex = 0;
    // The leopards alone at first: beside the prey's thousands their line would lie flat at 0.
    bool animalVisible[4] = {true, false, false, false};
    bool accountVisible[6] = {true, false, false, false, false, false};
    int32_t dealsRow = 0;
    int32_t fundsRow = 0;
};
StatsState& statsState();

class StatsPage : public Control {
public:
    explicit StatsPage(Widget* dialog);
    // The page's children go while it is still a control on the input stack.
    ~StatsPage() override;
    virtual void build();
    void refresh();
    void draw() override;
    TextView* title() const { return title_; }

protected:
    int L, T, R, B; // the dialog's edges
    // A child of the page, which owns it, as are those the pages below make.
    TextView* title_ = nullptr;
};

class LineChart : public Control {
public:
    LineChart(Widget* parent, const Rect& rect);
    ~LineChart() override;

    // Values go to 0; colours and visibility of the series that stay are kept.
    void setSize(int series, int points);
    void setValue(int series, int point, float value);
    void setSeriesVisible(int series, bool on);
    void setGrid(int vertical, int horizontal);
    void setColour(int series, uint32_t colour);
    void setMarker(int point);
    // The largest visible value again, and drawn.
    void refresh();
    void draw() override;

    int seriesCount() const { return series_; }
    int pointCount() const { return points_; }
    float value(int series, int point) const;
    float maximum() const { return maximum_; }
    int marker() const { return marker_; }
    int verticalGrid() const { return vertical_; }
    bool seriesVisible(int series) const { return series >= 0 && series < 32 && (mask_ >> series) & 1u; }
    uint32_t colour(int series) const;
    TextView* maximumLabel() const { return maxLabel_; }
    // Where point k of a series lies (the draw's own formula).
    int pointX(int k) const;
    int pointY(int series, int k) const;

private:
    int series_ = 0;
    int points_ = 0;
    std::vector<float> values_;
    uint32_t mask_ = 0;
    std::vector<uint32_t> colours_;
    float maximum_ = 0.0f;
    int vertical_ = 0;
    int horizontal_ = 0;
    int marker_ = 0;
    bool grid_ = true;
    // Children of the chart, which owns them.
    TextView* maxLabel_ = nullptr;
    TextView* zeroLabel_ = nullptr;
};

class PeriodSelector : public Control {
public:
    PeriodSelector(Widget* parent, const Rect& rect);
    void set(int kind, int index);
    int kind() const { return kind_; }
    int index() const { return index_; }
    void draw() override;
    bool onLeftDown(const InputEvent& event) override;

    int rowLine1() const { return (bottom() - top() - 2) / 3 + top() + 1; }
    int rowLine2() const { return top() + ((bottom() - top()) * 2 - 4) / 3 + 1; }
    int column(int k) const { return (right() - left() - 2) * k / 30 + left() + 1; }
    // What the cell of a period shows: the year for a one-year cell, the span of years otherwise.
    static std::string cellLabel(int kind, int index);

private:
    int kind_ = -1;
    int index_ = -1;
};

class HistoryChartPage : public StatsPage {
public:
    explicit HistoryChartPage(Widget* dialog, int seriesCount);
    void build() override;
    void draw() override;
    void onChildEvent(Widget* child, int code) override;
    void refill();

    virtual int seriesOffset(int i) const = 0;
    virtual uint32_t seriesColour(int i) const = 0;
    virtual int seriesPicture(int i) const = 0;
    virtual const char* seriesKey(int i) const = 0;
    virtual bool seriesGap(int i) const = 0;
    virtual bool seriesVisible(int i) const = 0;
    virtual void setSeriesVisible(int i, bool on) = 0;

    LineChart* chart() const { return chart_; }
    PeriodSelector* selector() const { return selector_; }
    ToggleButton* seriesButton(int i) const { return buttons_[size_t(i)]; }
    TextView* periodCaption() const { return caption_; }

private:
    void setCaptionText();
    int count_;
    LineChart* chart_ = nullptr;
    PeriodSelector* selector_ = nullptr;
    std::vector<ToggleButton*> buttons_;
    TextView* labels_[3] = {};
    TextView* caption_ = nullptr;
};

class AnimalChartPage : public HistoryChartPage {
public:
    explicit AnimalChartPage(Widget* dialog) : HistoryChartPage(dialog, 4) {}
    int seriesOffset(int i) const override;
    uint32_t seriesColour(int i) const override;
    int seriesPicture(int i) const override;
    const char* seriesKey(int i) const override;
    bool seriesGap(int i) const override { return i == 0; }
    bool seriesVisible(int i) const override;
    void setSeriesVisible(int i, bool on) override;
};

class AccountChartPage : public HistoryChartPage {
public:
    explicit AccountChartPage(Widget* dialog) : HistoryChartPage(dialog, 6) {}
    int seriesOffset(int i) const override;
    uint32_t seriesColour(int i) const override;
    int seriesPicture(int i) const override;
    const char* seriesKey(int i) const override;
    bool seriesGap(int i) const override { return i == 0 || i == 5; }
    bool seriesVisible(int i) const override;
    void setSeriesVisible(int i, bool on) override;
};

class StatsDialog : public DialogFrame {
public:
    StatsDialog();
    ~StatsDialog() override;
    static StatsDialog* current();
    static void open();

    void build() override;
    void close() override;
    void onChildEvent(Widget* child, int code) override;
    void switchPage(int page);

    TabBar* tabBar() const { return tabs_; }
    StatsPage* page() const { return page_; }

private:
    // Children of the dialog, which owns them.
    TabBar* tabs_ = nullptr;
    StatsPage* page_ = nullptr;
};
