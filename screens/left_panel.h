// The panel left of the map: the buttons to the fund's money, members and leopards (each showing
// its live number), the two office scenes, the membership page, and the way back to the dialog of
// the deal whose target is being picked.
#pragma once
#include <array>
#include <string>

#include "app/buttons.h"
#include "app/control.h"
#include "app/observable.h"
#include "app/ui_draw.h"
#include "screens/frame_picture.h"

// A picture button with a number and a unit line drawn over it, following the model that holds
// the number; disabled while a map target is being picked.
class ValueButton : public PictureButton, public Listener {
public:
    ValueButton(Widget* parent, const Rect& rect, const char* tooltipKey, Observable* model, int hOffset, int vOffset);
    ~ValueButton() override;
    void notify(Observable* source, int code) override;
    void draw() override;
    // The value text (and the unit text) again from the model; marks the button dirty.
    virtual void updateValue() = 0;

    const std::string& valueText() const { return value_; }
    const std::string& unitText() const { return unit_; }
    static constexpr uint16_t kTextColours[3] = {0x5181, 0x5181, 0x4208};

protected:
    std::string value_;
    std::string unit_;
    int vOffset_;
    int hOffset_;
    Observable* model_;
};

class MoneyButton : public ValueButton {
public:
    explicit MoneyButton(Widget* parent);
    void updateValue() override;
};

class LeopardButton : public ValueButton {
public:
    explicit LeopardButton(Widget* parent);
    void updateValue() override;
    // The count as the button shows it: rounded as every shown number is.
    static std::string countText(float leopards);
};

class MembersButton : public ValueButton {
public:
    explicit MembersButton(Widget* parent);
    void updateValue() override;
};

class OfficeSceneButton : public PictureButton, public Listener {
public:
    OfficeSceneButton(Widget* parent, const Rect& rect, const char* tooltipKey);
    ~OfficeSceneButton() override;
    void notify(Observable* source, int code) override;
};

class MapBackButton : public PictureButton, public Listener {
public:
    explicit MapBackButton(Widget* parent);
    ~MapBackButton() override;
    void notify(Observable* source, int code) override;
    void onClick() override;
};

class LeftPanel : public Control {
public:
    explicit LeftPanel(Widget* parent);
    ~LeftPanel() override;
    void draw() override;
    void onChildEvent(Widget* child, int code) override;

    // The buttons; each one's child id is its place here.
    enum ButtonId : int {
        kBeMemberButton,
        kFieldOfficeButton,
        kHeadOfficeButton,
        kMembersButton,
        kLeopardsButton,
        kMoneyButton,
        kMapBackButton,
        kButtons
    };
    PictureButton* button(int id) const { return buttons_[size_t(id)]; }
    // The membership page: the program folder joined directly with [urls] be_member.
    static std::string memberPagePath();

private:
    FramePicture background_;
    // Children of the panel, which owns them.
    std::array<PictureButton*, kButtons> buttons_{};
};
