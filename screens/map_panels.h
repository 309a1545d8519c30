// The small views around the map: the minimap with its zoom button, and the panels that float over
// the map (the legend of the density layer, the indicator of the deal filter, the year chart).
#pragma once
#include <cstdint>
#include <string>

#include "app/buttons.h"
#include "app/control.h"
#include "app/observable.h"
#include "app/ui_draw.h"
#include "screens/frame_picture.h"

// Zoom in and out; its four looks are zoomed out or not, pressed or not.
class ZoomButton : public PictureButton {
public:
    explicit ZoomButton(Widget* parent);
    // Smaller than the button: the 2-pixel border round the picture does not count.
    bool hitTest(const Point& p) const override;
    int visualState() const override;
    void onPress() override;
    void onRelease() override;
    void onClick() override;
};

// The whole map in small, with the part the map view shows framed; a click centres the view there
// and dragging the frame moves it.
class MiniMap : public Control, public Listener {
public:
    explicit MiniMap(Widget* parent);
    ~MiniMap() override;

    void draw() override;
    void notify(Observable* source, int code) override;
    bool onMouseMove(const InputEvent& event) override;
    bool onLeftDown(const InputEvent& event) override;
    bool onLeftUp(const InputEvent& event) override;

    // The view frame for a scroll position (left, top, right, bottom as drawn).
    // The view's part of the map on the minimap, for the normal view's scroll or the zoomed-out view.
    static Rect viewFrameFor(const Point& scroll, bool zoomedOut = false);
    const Rect& viewFrame() const { return frame_; }
    bool dragging() const { return !idle_; }
    ZoomButton* zoomButton() const { return zoom_; }

private:
    PictureRef overview_;
    FramePicture framePicture_;
    bool idle_ = true;
    Point last_;
    Rect frame_;
    ZoomButton* zoom_ = nullptr; // a child, which the minimap owns
};

// Which deal filter is on: one frame of a strip of labelled icons.
class FilterIndicator : public Widget {
public:
    explicit FilterIndicator(Widget* parent);
    void draw() override;
    // The frame for the frame flags, -1 when no filter of the group is on.
    static int frameFor(uint32_t flags);
    bool showsFilter() const;
    int frameIndex() const { return frame_; }

private:
    PictureRef picture_;
    int frame_ = -1;
};

// The colours of the density layer from 0 to the grid's largest value.
class MapLegend : public Widget, public Listener {
public:
    explicit MapLegend(Widget* parent);
    ~MapLegend() override;
    void notify(Observable* source, int code) override;
    void draw() override;
    // Takes the layer and the grid's maximum again.
    void refresh();

    int row() const { return row_; }
    uint32_t swatch(int i) const { return colours_[i]; }
    const std::string& maximumText() const { return maxText_; }
    // The black swatch shows only on a layer that paints cells black, and says what they are.
    bool showsBlackSwatch() const { return blackSwatch_; }

private:
    PictureRef cornerLeft_;
    PictureRef cornerRight_;
    int row_ = -1;
    bool blackSwatch_ = false;
    std::string blackText_;
    uint32_t colours_[10] = {};
    std::string maxText_;
};

// The leopard history of the game, the season strip of the year, the date and the progress.
class YearChartPanel : public Control, public Listener {
public:
    explicit YearChartPanel(Widget* parent);
    ~YearChartPanel() override;
    void notify(Observable* source, int code) override;
    void draw() override;

    // Where the season strips start for a day of the year (strip width w), and the column where
    // the past gives way to the future.
    static int stripStart(int dayOfYear, int width);
    static int splitColumn(int stripStart);
    // The progress bar's filled width for a day count (0..176).
    static int progressWidth(int totalDays);
    // The chart's row of a leopard count, kept inside the chart; the goal must be above 0.
    static int curveRow(float leopards, float goal);

private:
    void drawCurve();
    void drawStrip(Image* picture, int x0);

    PictureRef future_;
    PictureRef past_;
    PictureRef frame_;
};
