// The window on the 64 by 64 cell map: scrolling (keys, screen edges, the minimap), zooming,
// dragging area selections, picking the objects that a deal acts on and opening the terrain and
// village information. It draws the map picture and lets the renderer paint over it; five small
// panels float over the map as its children.
#pragma once
#include <cstdint>

#include "app/control.h"
#include "app/observable.h"
#include "app/ui_draw.h"
#include "screens/frame_picture.h"

class FilterIndicator;
class Image;
class MapLegend;
class SpeedRuler;
class StatsButton;
class YearChartPanel;

// The point of an image's picture on the screen (the position it carries).
Point picturePosition(const Image* image);
// Whether the image is transparent at a screen point, or does not cover it.
bool transparentAt(const Image* image, const Point& screen);

class MapView : public Control, public Listener {
public:
    enum State : int32_t {
        kIdle = 0,
        kDragging = 1,   // an area selection, left button held
        kEdgeWait = 2,   // the pointer rests at a screen edge
        kEdgeScroll = 3, // scrolling towards that edge
        kOverCell = 4,   // over a selected cell
        kOverObject = 5, // over an object that can be picked
    };

    explicit MapView(Widget* parent);
    ~MapView() override;

    void update() override;
    void draw() override;
    void notify(Observable* source, int code) override;

    bool onMouseMove(const InputEvent& event) override;
    bool onLeftDown(const InputEvent& event) override;
    bool onLeftUp(const InputEvent& event) override;
    bool onRightDown(const InputEvent& event) override;
    bool onWheel(const InputEvent& event) override;
    bool onKeyDown(const InputEvent& event) override;

    // Not under a frame picture nor one of the floating panels.
    bool onOpenMap(const Point& p) const;
    int32_t state() const { return state_; }
    float edgeDelay() const { return edgeDelay_; }

    YearChartPanel* yearChart() const { return yearChart_; }
    SpeedRuler* speedRuler() const { return speedRuler_; }
    MapLegend* legend() const { return legend_; }
    StatsButton* statsButton() const { return statsButton_; }
    FilterIndicator* filterIndicator() const { return filter_; }

    // One step of scrolling by the screen edges (after the children's update in every frame).
    void edgeStep();

    static constexpr int kScrollStep = 32;
    static constexpr int kScrollStepOut = 48;

private:
    // Back to idle from a state that holds the capture and a pushed cursor kind.
    void leave();

    PictureRef fullMap_;
    PictureRef overview_;
    FramePicture rightFrame_;
    FramePicture leftFrame_;
    int32_t state_ = kIdle;
    // Children of the view, which owns them.
    YearChartPanel* yearChart_ = nullptr;
    SpeedRuler* speedRuler_ = nullptr;
    MapLegend* legend_ = nullptr;
    StatsButton* statsButton_ = nullptr;
    FilterIndicator* filter_ = nullptr;
    int64_t edgeTime_ = 0;
    float edgeDelay_ = 0.06f;
};
