// The base of every dialog: a modal control on top of the widget tree and of the frame stack that
// stops the game clock while it exists, draws a framed panel with a caption tab, and offers up to
// four command buttons with Enter and Escape.
//
// A dialog is made with new and owns itself: close() deletes it (at the end of the input callback
// that closed it, when it closes from one), which gives back the clock, the frame stack and the
// input. Whoever keeps a pointer to an open dialog clears it in the dialog's destructor.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/buttons.h"
#include "app/control.h"
#include "app/ui_draw.h"

class DialogFrame : public Control {
public:
    enum Flags : uint32_t {
        kOk = 0x1,
        kCancel = 0x2,
        kCentreOnMap = 0x4,
        kShadeScreen = 0x8,
        kCentreOnScreen = 0x10, // wins over kCentreOnMap
        kHelp = 0x20,
        kMinimise = 0x40,
    };
    enum ButtonId : int { kOkId = -2, kCancelId = -3, kHelpId = -4, kMinimiseId = -5 };

    DialogFrame(const Rect& rect, const char* captionKey, uint32_t flags);
    ~DialogFrame() override;

    // Centring and the command buttons; every derived dialog calls it first in its own build.
    virtual void build();
    // Deletes the dialog (see above). Derived dialogs that override it end by calling it.
    virtual void close();
    virtual void onOk() {}
    virtual void onCancel() {}
    virtual void help();
    virtual void minimise() {}
    // onOk, close, and the screen drawn again; nothing of the dialog is touched after close.
    virtual void ok();
    virtual void cancel();
    void dismiss();
    bool isClosing() const { return closing_; }
    // The picture below was painted anew outside the widget tree: the next draw shades it.
    void belowRepainted() { shaded_ = false; }

    void centre(bool wholeScreen);
    void layoutButtons(int bottomMargin, int rightMargin);

    void draw() override;
    void onChildEvent(Widget* child, int code) override;
    bool onKeyDown(const InputEvent& event) override;

    uint32_t flags() const { return flags_; }
    CaptionButton* okButton() const { return ok_; }
    CaptionButton* cancelButton() const { return cancel_; }
    CaptionButton* helpButton() const { return help_; }
    CaptionButton* minimiseButton() const { return minimise_; }
    bool keysEnabled() const { return keys_; }
    void setKeysEnabled(bool on) { keys_ = on; }
    const std::string& helpTopic() const { return helpTopic_; }
    void setHelpTopic(const std::string& key) { helpTopic_ = key; }

    // The hint window that Help opens lives with the screens, which set this at start.
    using HelpHandler = void (*)(const std::string& topic, Widget* anchor);
    static void setHelpHandler(HelpHandler handler);

protected:
    // Shades the whole screen unless the picture below is shaded already.
    void shadeScreenOnce();

private:
    CaptionButton* makeButton(int pictureId, const char* tooltipKey, int id);

    uint32_t flags_;
    PictureRef corner_;
    PictureRef tabLeft_;
    PictureRef tabRight_;
    // Children of the frame, which owns them.
    CaptionButton* ok_ = nullptr;
    CaptionButton* cancel_ = nullptr;
    CaptionButton* help_ = nullptr;
    CaptionButton* minimise_ = nullptr;
    bool keys_ = true;
    bool closing_ = false;
    // The screen picture below that was last shaded (see GameApplication::screenRedraws).
    bool shaded_ = false;
    uint64_t shadedRedraw_ = 0;
    std::string helpTopic_;
};
