// The two windows through which messages reach the player: the message dialog in the name of an
// office adviser (a notice, or a question whose answer goes into the poster's reply field), and
// the fund's mascot, which shows itself for as long as its sound plays.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/dialog_frame.h"
#include "app/text_widgets.h"
#include "world/message_queue.h"

class Image;

class MessageDialog : public DialogFrame {
public:
    MessageDialog(const MessageEntry& entry, const MessageInfo& row, const AdviserView& adviser);
    ~MessageDialog() override;

    void build() override;
    void draw() override;
    void onOk() override;
    void onCancel() override;

    // The one open message dialog, or null.
    static MessageDialog* current();
    // The poster's field goes away (a reset): the answer is no longer written anywhere.
    void dropReply() { reply_ = nullptr; }
    const std::string& text() const { return text_; }
    const std::string& adviserTitle() const { return title_; }
    int32_t face() const { return face_; }
    bool asks() const { return asks_; }

private:
    std::string text_;
    std::string title_;
    int32_t face_ = 0;
    int32_t* reply_ = nullptr;
    bool asks_ = false;
    TextView* body_ = nullptr; // a child of the dialog, which owns it
    PictureRef corner_;
    PictureRef portrait_;
    PictureRef faces_;
};

class MascotWindow : public DialogFrame {
public:
    explicit MascotWindow(int32_t soundId);
    ~MascotWindow() override;

    void build() override;
    void draw() override;
    // Flips the picture every 0.3 seconds of game-timer time; closes when the sound has ended.
    void update() override;

    static MascotWindow* current();
    int32_t frame() const { return frame_; }
    int32_t soundId() const { return sound_; }

private:
    std::unique_ptr<Image> pictures_[2];
    int32_t sound_;
    int32_t frame_ = 0;
    int64_t flipTicks_ = 0;
};

// The calls of the message queue.
bool messageWindowOpen();
void showMessageDialog(const MessageEntry& entry, const MessageInfo& row, const AdviserView& adviser);
void showMascot(int32_t soundId);
void forgetMessageReplies();

// Whether a sound still plays; the sound facade answers unless a test sets the hook.
struct MascotHooks {
    bool (*soundPlaying)(int32_t id) = nullptr;
};
MascotHooks& mascotHooks();
