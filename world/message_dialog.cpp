/*
 * Builds, draws and closes the two windows that carry messages to the player. The queue calls
 * showMessageDialog or showMascot; the constructor records the new window in a file-level pointer,
 * and build then lays it out and starts its sound. The dialog takes its own copy of the texts, so
 * the queue can drop the entry at once, but it keeps the poster's reply pointer, through which OK
 * or Cancel writes until forgetMessageReplies cuts it. The mascot closes itself once its sound no
 * longer plays.
 */
#include "world/message_dialog.h"

#include <algorithm>

#include "app/application.h"
#include "app/game_timer.h"
#include "app/image.h"
#include "app/resource_manager.h"
#include "app/sound_system.h"
#include "app/ui_feedback.h"
#include "og/ograf.h"

namespace {

// Neither pointer owns its window. The constructors set them and the destructors reset them, so
// they are null while no such window exists.
MessageDialog* g_dialog = nullptr;
MascotWindow* g_mascot = nullptr;

constexpr int kMessageSound = 19;
constexpr int kLeft = 408, kTop = 74, kRight = 897;
// The adviser's portrait: the frame (picture 56) sticks out above the dialog's right end, the
// face (one frame of picture 58's strip) sits in its window.
constexpr int kPortraitX = 806, kPortraitY = 13;
constexpr int kFaceX = 814, kFaceY = 21, kFaceHeight = 74;
constexpr int kCaptionX = 426;
constexpr int kCaptionRight = 800;

bool soundPlaying(int32_t id) {
    if (auto f = mascotHooks().soundPlaying) return f(id);
    return SoundSystem::isPlaying(id);
}

} // namespace

MascotHooks& mascotHooks() {
    static MascotHooks hooks;
    return hooks;
}

// ---- MessageDialog

MessageDialog::MessageDialog(const MessageEntry& entry, const MessageInfo& row, const AdviserView& adviser)
    : DialogFrame(Rect{kLeft, kTop, kRight, 127}, nullptr,
                  kCancel | (entry.reply ? kOk : 0u) | (row.helpKey ? kHelp : 0u)),
      title_(adviser.description), face_(adviser.face), reply_(entry.reply), asks_(entry.reply != nullptr) {
    g_dialog = this;
    ResourceManager& resources = ResourceManager::get();
    text_ = row.textKey ? resources.getText(row.textKey) : std::string();
    // The placeholders are filled in here, while the set still exists: the queue removes the set
    // as soon as the call that shows the dialog has returned.
    if (entry.paramSet != -1) text_ = substitutePlaceholders(text_, entry.paramSet);
    if (row.helpKey) setHelpTopic(row.helpKey);
    corner_.reset(52);
    portrait_.reset(56);
    faces_.reset(58);
}

MessageDialog::~MessageDialog() {
    // The dialog's children go while it is still the open one.
    deleteChildren();
    // A closing dialog does not hold back the next one, so a newer dialog may already be recorded
    // here and must stay recorded.
    if (g_dialog == this) g_dialog = nullptr;
}

MessageDialog* MessageDialog::current() { return g_dialog; }

void MessageDialog::build() {
    DialogFrame::build();
    // The text decides the height: wrapped at the body's width first, then the dialog grows to it.
    body_ = make<TextView>(Rect{kLeft + 12, kTop + 41, kRight - 8, kTop + 41}, nullptr);
    body_->setTextStyle(ResourceManager::get().getFont(1));
    body_->setMultiLine(true);
    body_->setTextColour(0x0000);
    body_->setCaption(text_);
    const int h = body_->textHeight();
    // A text 60 high gives the bottom 222, and the body below then runs from 115 to 175, just the
    // text's height. Under a height of 10 the bottom stays at 172, so an empty text still leaves a
    // window of usable size.
    const int bottom = h < 10 ? 172 : h + 162;
    setRect(Rect{kLeft, kTop, kRight, bottom});
    body_->setRect(Rect{kLeft + 12, kTop + 41, kRight - 8, bottom - 47});
    layoutButtons(10, 12);
    markDirty();
    playUiSound(kMessageSound);
}

void MessageDialog::draw() {
    OgSurface* s = screenSurface();
    const int b = bottom();
    ui::line(0x000000, 437, 74, 868, 74);
    ui::line(0x000000, kLeft, b, kRight, b);
    ui::line(0x000000, kLeft, 103, kLeft, b - 1);
    ui::line(0x000000, kRight, 103, kRight, b - 1);
    ui::line(0x000000, 437, 102, 868, 102);
    ui::fill(0xE1DAA1, 437, 75, 868, 101);
    ui::fill(0xEEE9C9, 409, 103, 896, b - 1);
    ui::drawAt(corner_.get(), kLeft, kTop);
    ui::drawAt(portrait_.get(), kPortraitX, kPortraitY);
    if (faces_) {
        ogPushClipRows(s, kFaceY, kFaceY + kFaceHeight - 1);
        ui::drawFrame(faces_.get(), kFaceX, kFaceY, kFaceHeight, std::clamp(face_, 0, 7));
        ogPopClipRows(s);
    }
    if (textStyle_) {
        // The title in the header band, cut short before the portrait.
        ogPushClip(s, kCaptionX, 75, kCaptionRight, 101);
        // The band has the 27 rows 75 to 101: a font 15 high starts at 75 + 6 = 81.
        ui::text(textStyle_, 0xA302, title_, kCaptionX, 75 + (27 - fontHeight()) / 2);
        ogPopClip(s);
    }
    Widget::draw();
}

// The queue writes 0 to the field before the dialog opens, so the poster finds 1 only after an OK.
// The pointer is null for a plain notice and after dropReply.
void MessageDialog::onOk() {
    if (reply_) *reply_ = 1;
}

void MessageDialog::onCancel() {
    if (reply_) *reply_ = 0;
}

// ---- MascotWindow

MascotWindow::MascotWindow(int32_t soundId) : DialogFrame(Rect{658, 74, 897, 274}, nullptr, 0), sound_(soundId) {
    g_mascot = this;
    setKeysEnabled(false);
    ResourceManager& resources = ResourceManager::get();
    pictures_[0] = resources.loadPicture("msc01.qib", "mascot.pal");
    pictures_[1] = resources.loadPicture("msc02.qib", "mascot.pal");
    // Centres each picture in the window: one 101 wide starts at (1555 - 101) / 2 = 727. A null
    // picture is passed over here and in draw.
    for (auto& p : pictures_)
        if (p) p->setPosition((658 + 897 - p->width()) / 2, (74 + 274 - p->height()) / 2);
}

MascotWindow::~MascotWindow() {
    if (soundPlaying(sound_)) SoundSystem::stop(sound_);
    if (g_mascot == this) g_mascot = nullptr;
}

MascotWindow* MascotWindow::current() { return g_mascot; }

void MascotWindow::build() {
    DialogFrame::build();
    if (GameTimer* timer = GameTimer::instance()) flipTicks_ = timer->frameTicks();
    playUiSound(sound_);
    markDirty();
}

void MascotWindow::update() {
    if (!isClosing()) {
        // build has started the sound, so silence means that it has ended or never began. Either
        // way the window goes, and this call leaves out the base update.
        if (!soundPlaying(sound_)) {
            dismiss();
            return;
        }
        if (GameTimer* timer = GameTimer::instance()) {
            const int64_t now = timer->frameTicks();
            if (timer->seconds(now - flipTicks_) >= 0.3f) {
                // The interval restarts from now and not from the moment the flip was due, so a
                // slow frame never leads to several flips in a row.
                flipTicks_ = now;
                frame_ ^= 1;
                markDirty();
            }
        }
    }
    DialogFrame::update();
}

void MascotWindow::draw() {
    // A card under the pictures, so that the two frames never show through each other.
    ui::fill(0x000000, left(), top(), right(), bottom());
    ui::fill(0xEEE9C9, left() + 1, top() + 1, right() - 1, bottom() - 1);
    if (const Image* p = pictures_[frame_].get()) p->draw(screenSurface());
    Widget::draw();
}

// ---- The queue's calls

bool messageWindowOpen() {
    // A window that is already closing does not count, so the next message need not wait for its
    // destruction.
    return (g_dialog && !g_dialog->isClosing()) || (g_mascot && !g_mascot->isClosing());
}

void showMessageDialog(const MessageEntry& entry, const MessageInfo& row, const AdviserView& adviser) {
    // Without a running game program (a headless run) there is no one to show it to.
    if (!GameApplication::current() || messageWindowOpen()) return;
    auto* dialog = new MessageDialog(entry, row, adviser);
    dialog->build();
}

void showMascot(int32_t soundId) {
    if (!GameApplication::current() || messageWindowOpen()) return;
    auto* mascot = new MascotWindow(soundId);
    mascot->build();
}

void forgetMessageReplies() {
    // Only the message dialog holds a pointer into a poster; the mascot has nothing to forget.
    if (g_dialog) g_dialog->dropReply();
}
