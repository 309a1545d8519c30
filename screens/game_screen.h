// The root widget of the game: the map view, the minimap, the left panel, the toolbar and the
// status bar, the game's shortcut keys, and the small controls they carry (the speed ruler, the
// statistics button).
#pragma once
#include <array>
#include <cstdint>

#include "app/buttons.h"
#include "app/control.h"
#include "app/observable.h"
#include "app/ui_draw.h"
#include "screens/frame_picture.h"

class LeftPanel;
class MapView;
class MiniMap;

// The game speed: a knob on a track, dragged or clicked.
class SpeedRuler : public Control, public Listener {
public:
    explicit SpeedRuler(Widget* parent);
    ~SpeedRuler() override;
    void notify(Observable* source, int code) override;
    void draw() override;
    bool onMouseMove(const InputEvent& event) override;
    bool onLeftDown(const InputEvent& event) override;
    bool onLeftUp(const InputEvent& event) override;

    // The speed index for a pointer row.
    static int speedAt(int y);
    int speed() const { return speed_; }
    static constexpr int kKnobTops[5] = {729, 719, 709, 699, 689};

private:
    // True when the speed changed.
    bool setFromPointer(int y);

    int speed_ = 0;
    PictureRef track_;
    PictureRef knob_;
    int knobHeight_ = 18;
    int knobTop_ = kKnobTops[0];
};

class StatsButton : public PictureButton {
public:
    explicit StatsButton(Widget* parent);
    void onClick() override;
    void draw() override;
};

// The right-hand bar: the density layers, the fire filter, the names on the map, the view of the
// deals, the book, the options and the main menu.
class GameToolbar : public Control, public Listener {
public:
    explicit GameToolbar(Widget* parent);
    ~GameToolbar() override;
    void notify(Observable* source, int code) override;
    void onChildEvent(Widget* child, int code) override;
    void draw() override;
    // The buttons' states from the layers and the deal selection.
    void refresh();

    // The buttons, top to bottom; each one's child id is its place here.
    enum ButtonId : int {
        kLeopardsButton,
        kMuskButton,
        kRoeButton,
        kDeerButton,
        kPoachingButton,
        kFireButton,
        kLabelsButton, // the last of the layer toggles
        kViewDealsButton,
        kBookButton,
        kOptionsButton,
        kMainMenuButton,
        kButtons
    };
    PictureButton* button(int id) const { return buttons_[size_t(id)]; }

private:
    FramePicture background_;
    // Children of the bar, which owns them.
    std::array<PictureButton*, kButtons> buttons_{};
};

// The message line below the map.
class StatusBar : public Widget, public Listener {
public:
    explicit StatusBar(Widget* parent);
    ~StatusBar() override;
    void notify(Observable* source, int code) override;
    void draw() override;
};

class GameScreen : public Control {
public:
    GameScreen();
    ~GameScreen() override;
    void draw() override;
    bool onKeyDown(const InputEvent& event) override;

    MapView* mapView() const { return mapView_; }
    MiniMap* miniMap() const { return miniMap_; }
    LeftPanel* leftPanel() const { return leftPanel_; }
    GameToolbar* toolbar() const { return toolbar_; }
    StatusBar* statusBar() const { return statusBar_; }

private:
    // Children of the screen, which owns them.
    MapView* mapView_ = nullptr;
    MiniMap* miniMap_ = nullptr;
    LeftPanel* leftPanel_ = nullptr;
    GameToolbar* toolbar_ = nullptr;
    StatusBar* statusBar_ = nullptr;
};
