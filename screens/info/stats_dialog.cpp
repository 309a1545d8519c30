/*
 * Runs the statistics dialog, which holds a tab bar and one page at a time, and draws the two
 * line-chart pages. A tab event reaches switchPage, which deletes the shown page, makes the next
 * one and calls its refresh, and that builds the widgets from the model. On a chart page the
 * period selector and the series buttons write the choice into statsState and then refill the
 * chart, so the choice outlives the page. The chart needs its calls in order: setSize first,
 * because it wipes the values and the marker, then the values and the marker, and refresh last for
 * the scale.
 */
#include "screens/info/stats_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/resource_manager.h"
#include "app/string_utils.h"
#include "app/ui_draw.h"
#include "app/ui_feedback.h"
#include "app/world_link.h"
#include "screens/info/stats_pages.h"
#include "world/finance_model.h"
#include "world/game_clock.h"
#include "world/history_recorder.h"

namespace {

// Set by the constructor and cleared by close() or the destructor, so it stands for the dialog
// that is open and not yet closing.
StatsDialog* g_stats = nullptr;

constexpr uint32_t kPaper = 0xFFE1BF;
constexpr uint32_t kBand = 0xAA8055;
// The order is the page number that switchPage takes, so a picture moved here needs its case moved
// there.
constexpr int kTabPictures[5] = {123, 124, 125, 126, 127};

// Rounds to the nearest whole number; in the default rounding mode halves go to the even one, so
// 2.5 gives 2 and 3.5 gives 4.
int rintInt(double v) {
    // Far outside the screen is as good as the edge; it must not overflow the conversion.
    v = std::clamp(v, -1.0e7, 1.0e7);
    return int(std::rint(v));
}

const std::string& text(const char* key) { return ResourceManager::get().getText(key); }

void pauseAmbience() {
    // The hook may be unset, so it is fetched and tested before the call.
    if (auto f = worldLink().pauseAmbience) f(false);
}
void resumeAmbience() {
    if (auto f = worldLink().resumeAmbience) f();
}

} // namespace

// Made on the first call and kept until the program ends, which is why pages can be deleted and
// rebuilt without losing the player's choices.
StatsState& statsState() {
    static StatsState state;
    return state;
}

// ---- StatsPage

StatsPage::StatsPage(Widget* dialog)
    : Control(dialog, dialog->rect(), nullptr, nullptr, false), L(dialog->left()), T(dialog->top()),
      R(dialog->right()), B(dialog->bottom()) {}

StatsPage::~StatsPage() { deleteChildren(); }

// The overriding builds call this first, because they go on to change title_, which does not exist
// before.
void StatsPage::build() {
    title_ = make<TextView>(Rect{L + 25, T + 65, R - 25, T + 90}, nullptr);
    title_->setTextStyle(ResourceManager::get().getFont(1));
    title_->setTextColour(0x0000);
    title_->setVerticalCentre(true);
    title_->setBackground(kBand);
    title_->setFill(true);
}

// Calls the virtual build, which could not reach the derived page from the StatsPage constructor.
// It is meant to run once for each page: build adds children without removing earlier ones, so a
// second call would double them.
void StatsPage::refresh() {
    build();
    markDirty();
}

void StatsPage::draw() {
    // The paper starts just under the title band, which ends at T + 90, and must be laid before
    // the children or it would cover them.
    ui::fill(kPaper, L + 25, T + 91, R - 25, B - 60);
    Widget::draw();
}

// ---- LineChart

LineChart::LineChart(Widget* parent, const Rect& rect) : Control(parent, rect, nullptr, nullptr, false) {
    OgTextStyle* font = ResourceManager::get().getFont(1);
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // The labels' boxes are as tall as the font's line, so their fill lies under every row of
    // the figures (a changed figure leaves nothing of the old one).
    maxLabel_ = make<TextView>(Rect{r - 90, t + 6, r - 4, t + 6 + (font ? font->height : 10)}, nullptr);
    maxLabel_->setTextStyle(font);
    maxLabel_->setAlignment(TextView::kRight);
    maxLabel_->setTextColour(0x0000);
    maxLabel_->setBackground(kPaper);
    maxLabel_->setFill(true);
    maxLabel_->setCaption("0");
    // This label needs no fill, unlike the one above, since its caption stays "0".
    zeroLabel_ = make<TextView>(Rect{r - 90, b - 12, r - 4, b}, nullptr);
    zeroLabel_->setTextStyle(font);
    zeroLabel_->setAlignment(TextView::kRight);
    zeroLabel_->setTextColour(0xFFFF);
    zeroLabel_->setCaption("0");
    (void)l;
}

LineChart::~LineChart() {
    // The labels go while the chart is still a control on the input stack.
    deleteChildren();
}

// The values lie series after series, so value (s, p) is at s * points + p: with 4 series of 36
// points, series 2, point 5 is at 77. The marker falls back to 0, and draw shows no line until
// setMarker is called again.
void LineChart::setSize(int series, int points) {
    // The visibility mask has 32 bits, one for each series.
    series = std::clamp(series, 0, 32);
    points = std::max(points, 0);
    series_ = series;
    points_ = points;
    values_.assign(size_t(series) * size_t(points), 0.0f);
    // The colours of the series that stay are kept, so a refill does not turn every line white.
    colours_.resize(size_t(series), 0xFFFFFF);
    maximum_ = 0.0f;
    marker_ = 0;
    markDirty();
}

// Neither redraws nor updates the maximum, so a batch of values must be followed by refresh().
void LineChart::setValue(int series, int point, float v) {
    if (series < 0 || series >= series_ || point < 0 || point >= points_) return;
    values_[size_t(series) * size_t(points_) + size_t(point)] = v;
}

float LineChart::value(int series, int point) const {
    if (series < 0 || series >= series_ || point < 0 || point >= points_) return 0.0f;
    return values_[size_t(series) * size_t(points_) + size_t(point)];
}

void LineChart::setSeriesVisible(int series, bool on) {
    // The limit is the mask's width and not series_, because a shift by 32 or more is undefined;
    // visibility may therefore be set before the size.
    if (series < 0 || series >= 32) return;
    if (on) mask_ |= 1u << series;
    else mask_ &= ~(1u << series);
    markDirty();
}

// Both numbers count the divisions and not the lines: 12 gives 13 lines with both edges. Below 2
// there are none in that direction.
void LineChart::setGrid(int vertical, int horizontal) {
    vertical_ = vertical;
    horizontal_ = horizontal;
    markDirty();
}

void LineChart::setColour(int series, uint32_t c) {
    // A series beyond the present size is ignored, so setSize has to come before the colours.
    if (series >= 0 && series < series_) colours_[size_t(series)] = c;
    markDirty();
}

uint32_t LineChart::colour(int series) const {
    return series >= 0 && series < series_ ? colours_[size_t(series)] : 0xFFFFFF;
}

void LineChart::setMarker(int point) {
    marker_ = point;
    markDirty();
}

// Hidden series are left out, so the scale follows what is shown and has to be found again after a
// series is switched. Starting from 0 keeps the maximum from ever being negative.
void LineChart::refresh() {
    maximum_ = 0.0f;
    for (int i = 0; i < series_; ++i) {
        if (!seriesVisible(i)) continue;
        for (int k = 0; k < points_; ++k) maximum_ = std::max(maximum_, value(i, k));
    }
    maxLabel_->setCaption(std::to_string(roundShown(double(maximum_))));
    markDirty();
}

// Spreads the points over the width less a margin of 5 on either side. With left 100, right 410
// and 36 points, point 0 is at 105, point 7 at 165 and point 35 at 405.
int LineChart::pointX(int k) const {
    const int w = right() - left() - 10;
    // With a single point the division below would be by zero.
    if (points_ < 2) return left() + 5;
    return rintInt(double(left()) + 5.0 + double(k) / double(points_ - 1) * double(w));
}

// The largest visible value touches the upper margin and 0 the lower one. With top 100, bottom 210
// and a maximum of 50, a value of 25 lies at 155 and one of 50 at 105.
int LineChart::pointY(int series, int k) const {
    const int h = bottom() - top() - 10;
    // When all visible values are 0 the scale is 1, which avoids dividing by zero and leaves the
    // line at the bottom.
    const float scale = maximum_ != 0.0f ? 1.0f / maximum_ : 1.0f;
    return rintInt(double(bottom()) - 5.0 - double(scale) * double(h) * double(value(series, k)));
}

// Paints from back to front: ground, frame, grid, marker, series, and the labels last so that no
// line crosses their figures.
void LineChart::draw() {
    OgSurface* s = screenSurface();
    const int l = left(), t = top(), r = right(), b = bottom();
    const int w = r - l - 10, h = b - t - 10;
    ogFillRect(s, 0x606060, l + 1, t + 1, r - 1, b - 1);
    ogLine(s, 0xC0C0C0, 0xFFFFFFFFu, l, t, l, b);
    ogLine(s, 0xC0C0C0, 0xFFFFFFFFu, l, t, r, t);
    ogLine(s, 0x000000, 0xFFFFFFFFu, r, t, r, b);
    ogLine(s, 0x000000, 0xFFFFFFFFu, l, b, r, b);
    if (grid_) {
        if (vertical_ > 1)
            for (int k = 0; k <= vertical_; ++k) {
                const int x = rintInt(double(w) * k / vertical_ + l + 5);
                ogLine(s, 0x808080, 0x55555555u, x, t + 5, x, b - 5);
            }
        if (horizontal_ >= 2)
            for (int k = 0; k <= horizontal_; ++k) {
                const int y = rintInt(b - 5 - double(h) * k / horizontal_);
                ogLine(s, 0x808080, 0x55555555u, l + 5, y, r - 5, y);
            }
    }
    // Drawn only strictly between the first and the last point; on the edges or beyond them there
    // is no marker line.
    if (marker_ > 0 && marker_ < points_ - 1) {
        const int x = rintInt(double(w) * marker_ / (points_ - 1) + l + 5);
        ogLine(s, 0xE0E0E0, 0x11111111u, x, b - 5, x, t + 5);
    }
    // A year gone by has its marker beyond its last point: the line ends at the last point.
    const int last = std::min(marker_, points_ - 1);
    for (int i = 0; i < series_; ++i) {
        if (!seriesVisible(i)) continue;
        // Each step joins a point to the one before, so a marker of 0 or less draws nothing at
        // all.
        for (int k = 1; k <= last; ++k)
            ogLine(s, colours_[size_t(i)], 0xFFFFFFFFu, pointX(k - 1), pointY(i, k - 1), pointX(k), pointY(i, k));
    }
    Widget::draw();
}

// ---- PeriodSelector

PeriodSelector::PeriodSelector(Widget* parent, const Rect& rect) : Control(parent, rect, nullptr, nullptr, false) {
    textStyle_ = ResourceManager::get().getFont(1);
}

// Does not notify the parent, so a caller that sets the period must refill the chart itself, as
// HistoryChartPage::build does.
void PeriodSelector::set(int kind, int index) {
    kind_ = kind;
    index_ = index;
    markDirty();
}

void PeriodSelector::draw() {
    OgSurface* s = screenSurface();
    const int l = left(), t = top(), r = right(), b = bottom();
    const int y1 = rowLine1(), y2 = rowLine2();
    ogFillRect(s, 0x606060, l + 1, t + 1, r - 1, b - 1);
    ogLine(s, 0xC0C0C0, 0xFFFFFFFFu, l, t, l, b);
    ogLine(s, 0xC0C0C0, 0xFFFFFFFFu, l, t, r, t);
    ogLine(s, 0x000000, 0xFFFFFFFFu, r, t, r, b);
    ogLine(s, 0x000000, 0xFFFFFFFFu, l, b, r, b);
    ogLine(s, 0x808080, 0xFFFFFFFFu, l + 1, y1, r - 1, y1);
    ogLine(s, 0x808080, 0xFFFFFFFFu, l + 1, y2, r - 1, y2);
    // The separators after the 10th and 20th year run on through the second row and so bound its
    // three cells as well.
    for (int k = 1; k <= 29; ++k) ogLine(s, 0x808080, 0xFFFFFFFFu, column(k), t + 1, column(k), k % 10 == 0 ? y2 : y1);
    const int fh = fontHeight();
    auto cell = [&](int x1, int x2, int top, int bottom, bool chosen, const std::string& label) {
        if (chosen) ogFillRect(s, 0xE0E0E0, x1 + 2, top + 2, x2 - 2, bottom - 2);
        const int x = (x1 + x2 - textWidth(label)) / 2 + 2, y = (top + bottom - fh) / 2;
        ui::text(textStyle_, chosen ? 0x0000 : 0xFFFF, label, x, y);
    };
    // For a row of ten years the index is the first year counted from 0, that is 0, 10 or 20; for
    // the whole span only the kind counts.
    for (int k = 0; k < 30; ++k) cell(column(k), column(k + 1), t, y1, kind_ == 0 && index_ == k, cellLabel(0, k));
    for (int k = 0; k < 3; ++k)
        cell(column(10 * k), column(10 * k + 10), y1, y2, kind_ == 1 && index_ == 10 * k, cellLabel(1, 10 * k));
    cell(column(0), column(30), y2, b, kind_ == 2, cellLabel(2, 0));
    Widget::draw();
}

std::string PeriodSelector::cellLabel(int kind, int index) {
    // A row of three cells all reading "10" told the player nothing of which ten years they were.
    switch (kind) {
    case 0: return std::to_string(index + 1);
    // Index 10 gives "11-20", since indices count from 0 and the labels from 1.
    case 1: return std::to_string(index + 1) + "-" + std::to_string(index + 10);
    default: return "1-30";
    }
}

// Turns the place of the click into a period. With left 100 and right 402, a click at x = 251
// falls on year 15; in the middle row that becomes index 10, the years 11 to 20.
bool PeriodSelector::onLeftDown(const InputEvent& e) {
    if (!enabled_ || !isVisible() || !hitTest(Point{e.x, e.y})) return false;
    const int span = std::max(1, right() - left() - 2);
    // The clamp catches clicks on the border, which would otherwise fall outside the thirty years.
    const int year = std::clamp((e.x - left() - 1) * 30 / span, 0, 29);
    int kind = 2, index = 0;
    if (e.y < rowLine1()) kind = 0, index = year;
    else if (e.y < rowLine2()) kind = 1, index = std::clamp(year / 10, 0, 2) * 10;
    // The click is still taken, but without a sound or a refill, as nothing has changed.
    if (kind == kind_ && index == index_) return true;
    kind_ = kind;
    index_ = index;
    markDirty();
    playUiSound(kClickSound);
    // Comes after the fields are set, because the parent reads the new period back through kind()
    // and index().
    notifyParent(0);
    return true;
}

// ---- HistoryChartPage

HistoryChartPage::HistoryChartPage(Widget* dialog, int seriesCount) : StatsPage(dialog), count_(seriesCount) {}

void HistoryChartPage::build() {
    StatsPage::build();
    title_->setMargins(114, 0, 7, 0);
    title_->setAlignment(TextView::kCentre);
    chart_ = make<LineChart>(Rect{L + 139, T + 107, R - 30, B - 157});
    // One point is enough for now: the series must exist before their colours are set, and
    // refill() gives the real length.
    chart_->setSize(count_, 1);
    selector_ = make<PeriodSelector>(Rect{L + 139, B - 125, R - 30, B - 60});
    int x = L + 40;
    for (int i = 0; i < count_; ++i) {
        auto* b = make<ToggleButton>(Rect{x, T + 67, x + 21, T + 67 + 21}, seriesKey(i), nullptr);
        b->setPicture(seriesPicture(i), 21);
        b->setChecked(seriesVisible(i));
        chart_->setColour(i, seriesColour(i));
        chart_->setSeriesVisible(i, seriesVisible(i));
        // A button is 21 wide, so the usual step leaves 9 between two of them and a gap leaves 18.
        // For the animals they start at L + 40, 79, 109 and 139.
        x += seriesGap(i) ? 39 : 30;
        buttons_.push_back(b);
    }
    const char* keys[3] = {"txt_stat_years", "txt_stat_tens", "txt_stat_all"};
    const int bottoms[3] = {B - 100, B - 80, B - 60};
    for (int i = 0; i < 3; ++i) {
        labels_[i] = make<TextView>(Rect{L + 31, bottoms[i] - 18, L + 125, bottoms[i]}, keys[i]);
        labels_[i]->setTextStyle(ResourceManager::get().getFont(1));
        labels_[i]->setTextColour(0x0000);
    }
    OgTextStyle* captionFont = ResourceManager::get().getFont(1);
    const int captionHeight = captionFont ? captionFont->height : 10;
    caption_ = make<TextView>(Rect{L + 239, B - 155, R - 130, B - 155 + captionHeight}, nullptr);
    caption_->setTextStyle(captionFont);
    caption_->setTextColour(0x0000);
    caption_->setAlignment(TextView::kCentre);
    caption_->setBackground(kPaper);
    caption_->setFill(true);
    // The period has to be set before refill(), which reads it from the selector.
    selector_->set(statsState().periodKind, statsState().periodIndex);
    refill();
    setCaptionText();
}

void HistoryChartPage::setCaptionText() {
    // One year is divided by months and the longer periods by years, to match the grid that
    // refill() chooses.
    caption_->setCaption(text(selector_->kind() == 0 ? "txt_stat_month" : "txt_stat_years"));
}

void HistoryChartPage::onChildEvent(Widget* child, int code) {
    (void)code;
    if (child == selector_) {
        statsState().periodKind = selector_->kind();
        statsState().periodIndex = selector_->index();
        refill();
        setCaptionText();
        return;
    }
    for (int i = 0; i < count_; ++i) {
        if (child != buttons_[size_t(i)]) continue;
        const bool on = buttons_[size_t(i)]->isChecked();
        setSeriesVisible(i, on);
        chart_->setSeriesVisible(i, on);
        // The chart's maximum covers the visible series only, so it is found anew. The page is
        // redrawn too, as it paints the colour bar under the button.
        refill();
        markDirty();
        return;
    }
}

// Loads the chosen period from the history into the chart. A year has 36 records, three to a
// month, so ten years take 360 points and thirty take 1080. Points without a record keep the 0
// that setSize gave them.
void HistoryChartPage::refill() {
    const int kind = selector_->kind(), index = selector_->index();
    int points = 0, first = 0, last = 0, vertical = 0;
    switch (kind) {
    case 0: points = 36, first = index, last = index, vertical = 12; break;
    case 1: points = 360, first = index, last = index + 9, vertical = 10; break;
    case 2: points = 1080, first = 0, last = 29, vertical = 30; break;
    default: break;
    }
    const HistoryRecorder* history = HistoryRecorder::instance();
    // The limit keeps the records within the chart's length.
    const int n = history ? std::min(history->decadesInYears(first, last), points) : 0;
    chart_->setSize(count_, points);
    chart_->setGrid(vertical, 2);
    const int f = history ? history->yearStartDecade(first) : -1;
    // Without a record for the first year the marker stays at 0 from setSize, and the chart shows
    // only its grid.
    if (f != -1) {
        for (int i = 0; i < n; ++i) {
            const DecadeRecord& record = history->decade(f + i);
            for (int j = 0; j < count_; ++j) {
                const int offset = seriesOffset(j);
                float v = 0.0f;
                // The offset is tested for being negative first: -1 turned into size_t would wrap
                // round in the addition and pass the size test. A refused offset leaves the value
                // at 0.
                if (offset >= 0 && size_t(offset) + sizeof(float) <= sizeof(DecadeRecord))
                    std::memcpy(&v, reinterpret_cast<const char*>(&record) + offset, sizeof v);
                chart_->setValue(j, i, v);
            }
        }
        const GameClock* clock = GameClock::instance();
        // Counts from the period's first record: with f = 72 and the clock at 80 the lines end at
        // point 8. With the clock at 120 the marker is 48, past the last point of a single year,
        // and the full year is drawn.
        chart_->setMarker((clock ? clock->decadeCount() : 0) - f);
    }
    chart_->refresh();
}

void HistoryChartPage::draw() {
    StatsPage::draw();
    // The bars under the checked buttons serve as the chart's legend. They come after the base
    // draw, whose title band would otherwise paint over their upper edge.
    for (const auto& b : buttons_) {
        const int l = b->left(), r = b->right() - 1, bt = b->bottom() - 1;
        if (b->isChecked()) {
            ui::fill(0x000000, l, bt + 2, r, bt + 6);
            size_t i = size_t(&b - &buttons_[0]);
            ui::fill(seriesColour(int(i)), l + 1, bt + 3, r - 1, bt + 5);
        } else {
            ui::fill(kPaper, l, bt + 2, r, bt + 6);
        }
    }
    const int top = selector_->top();
    // Four rules, 20 apart, set off the three row labels beside the selector.
    for (int dy : {2, 22, 42, 62}) ui::fill(kBand, L + 25, top + dy, L + 126, top + dy + 1);
}

// ---- the two chart pages

namespace {
// The offset is the byte position of a float within DecadeRecord, which refill() copies out. A
// change to that record's layout must be followed here and in AccountChartPage::seriesOffset.
struct AnimalSeries {
    int picture;
    const char* key;
    uint32_t colour;
    int offset;
};
constexpr AnimalSeries kAnimals[4] = {{59, "desc_anm_leo", 0xEBB113, 0},
                                      {60, "desc_anm_mus", 0x25AFFF, 4},
                                      {61, "desc_anm_roe", 0xDD00FF, 8},
                                      {62, "desc_anm_der", 0xAFFF25, 12}};
constexpr uint32_t kAccountColours[6] = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF};
bool inRange(int i, int n) { return i >= 0 && i < n; }
} // namespace

// The -1 for an unknown series makes refill() store 0 for it.
int AnimalChartPage::seriesOffset(int i) const { return inRange(i, 4) ? kAnimals[i].offset : -1; }
uint32_t AnimalChartPage::seriesColour(int i) const { return inRange(i, 4) ? kAnimals[i].colour : 0xFFFFFF; }
int AnimalChartPage::seriesPicture(int i) const { return inRange(i, 4) ? kAnimals[i].picture : -1; }
const char* AnimalChartPage::seriesKey(int i) const { return inRange(i, 4) ? kAnimals[i].key : nullptr; }
bool AnimalChartPage::seriesVisible(int i) const { return inRange(i, 4) && statsState().animalVisible[i]; }
void AnimalChartPage::setSeriesVisible(int i, bool on) {
    if (inRange(i, 4)) statsState().animalVisible[i] = on;
}

// The six account values follow the four species, which take bytes 0 to 15: series 0 is at 16 and
// series 5 at 36.
int AccountChartPage::seriesOffset(int i) const { return inRange(i, 6) ? 16 + 4 * i : -1; }
uint32_t AccountChartPage::seriesColour(int i) const { return inRange(i, 6) ? kAccountColours[i] : 0xFFFFFF; }
int AccountChartPage::seriesPicture(int i) const { return inRange(i, 6) ? 63 + i : -1; }
const char* AccountChartPage::seriesKey(int i) const {
    // Account ids start at 1 and the series at 0.
    const AccountInfo* a = inRange(i, 6) ? accountById(i + 1) : nullptr;
    return a ? a->descriptionKey : nullptr;
}
bool AccountChartPage::seriesVisible(int i) const { return inRange(i, 6) && statsState().accountVisible[i]; }
void AccountChartPage::setSeriesVisible(int i, bool on) {
    if (inRange(i, 6)) statsState().accountVisible[i] = on;
}

// ---- StatsDialog

StatsDialog::StatsDialog()
    : DialogFrame(Rect{0, 0, 832, 504}, "dt_stat", kCancel | kShadeScreen | kCentreOnScreen | kHelp) {
    g_stats = this;
}

StatsDialog::~StatsDialog() {
    // The page and the tabs go while the dialog is still the open one.
    deleteChildren();
    // Another dialog may have been opened since close() cleared the pointer, and its entry must
    // not be wiped.
    if (g_stats == this) g_stats = nullptr;
}

StatsDialog* StatsDialog::current() { return g_stats; }

void StatsDialog::open() {
    // One dialog at a time; once close() has begun, a new one may be opened.
    if (g_stats) return;
    (new StatsDialog())->build();
}

void StatsDialog::build() {
    DialogFrame::build();
    tabs_ = make<TabBar>();
    for (int id : kTabPictures) tabs_->addPictureTab(id, 35);
    // No page is made here: the tab bar's event brings the first one through onChildEvent and
    // switchPage. The tabs must all be added and tabs_ assigned before this call.
    tabs_->select(std::clamp(statsState().page, 0, 4));
    pauseAmbience();
    markDirty();
}

void StatsDialog::close() {
    // A repeated close must not resume the ambience a second time, as build() paused it once.
    if (isClosing()) return;
    resumeAmbience();
    if (g_stats == this) g_stats = nullptr;
    DialogFrame::close();
}

void StatsDialog::onChildEvent(Widget* child, int code) {
    // From the tab bar the code is the number of the chosen tab; events of other children belong
    // to the frame.
    if (tabs_ && child == tabs_) {
        switchPage(code);
        return;
    }
    DialogFrame::onChildEvent(child, code);
}

// Choosing the page already shown rebuilds it as well, which brings its figures up to date.
void StatsDialog::switchPage(int p) {
    if (p < 0 || p > 4) return;
    statsState().page = p;
    // Each page is built anew: the one shown goes first.
    delete page_;
    // Cleared so that page_ does not point at a deleted page while the next one is being made.
    page_ = nullptr;
    switch (p) {
    case 0: page_ = make<AnimalChartPage>(); break;
    case 1: page_ = make<AccountChartPage>(); break;
    case 2: page_ = make<SummaryPage>(); break;
    case 3: page_ = make<DealsPage>(); break;
    default: page_ = make<FundStatusPage>(); break;
    }
    setHelpTopic("hlp_stat_" + std::to_string(p + 1));
    // The constructors make no widgets of their own, so the page is empty until this call.
    page_->refresh();
    markDirty();
}
