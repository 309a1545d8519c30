/*
 * Runs the greeting letter, the main menu with its credits show, the options and the pause text,
 * each a dialog that its opener creates and builds if none is open. The menu's update does the
 * steering: it dismisses the menu when a game is to take over, shows it again after a slot dialog
 * and turns the credits pages. The show is a state of the menu and not a dialog of its own; while
 * it runs, drawing, clicks and keys take another path. Options take effect as they are changed and
 * are written to the ini file on closing.
 */
#include "screens/menus/main_menu.h"

#include <algorithm>

#include "app/application.h"
#include "app/display.h"
#include "app/game_timer.h"
#include "app/image.h"
#include "app/mode_manager.h"
#include "app/resource_manager.h"
#include "app/shell_services.h"
#include "app/sound_system.h"
#include "app/world_link.h"
#include "og/ograf.h"
#include "screens/menus/credits.h"
#include "screens/menus/game_popups.h"
#include "screens/menus/slot_dialogs.h"
#include "world/map_camera.h"
#include "world/message_queue.h"

namespace {

// A picture file of gfx.pak at a fixed place on the screen; the view takes the picture's size.
PictureView* placedPicture(Widget* parent, const char* file, const char* palette, int x, int y) {
    // The rectangle is empty until the picture is loaded; without an image the view keeps no size.
    auto* view = parent->make<PictureView>(Rect{x, y, x, y});
    view->setPictureFile(file, palette);
    if (Image* image = view->image()) view->resize(image->width(), image->height());
    return view;
}

} // namespace

// ---- GreetingDialog ----

GreetingDialog::GreetingDialog() : DialogFrame(Rect{0, 0, 700, 560}, "dt_greet", kCancel | kShadeScreen | kCentreOnScreen) {}

GreetingDialog::~GreetingDialog() {
    deleteChildren();
    Service<GreetingDialog>::forget(this);
}

void GreetingDialog::build() {
    DialogFrame::build();
    letter_ = make<TextView>(Rect{left() + 30, top() + 30, right() - 30, bottom() - 30}, nullptr);
    letter_->setTextStyle(ResourceManager::get().getFont(3));
    letter_->setTextColour(0);
    letter_->setLineSpacing(5);
    letter_->setMultiLine(true);
    ResourceManager& resources = ResourceManager::get();
    letter_->setCaption(resources.getText("greet_letter"));
    // The view has been given the letter by now, so the text cache need not hold it any longer.
    resources.forgetText("greet_letter");
}

// Leaving the letter leads to the main menu. The guard keeps a repeated call from setting the mode
// twice.
void GreetingDialog::close() {
    if (isClosing()) return;
    DialogFrame::close();
    ModeManager::get().setMode(kModeMainMenu, 0);
}

// ---- MainMenuDialog ----

MainMenuDialog::MainMenuDialog() : DialogFrame(Rect{0, 100, 330, 520}, "dt_main", kShadeScreen | kCentreOnScreen) {
    // startCredits and update must measure on the same clock, since one stores the start of a page
    // and the other subtracts it.
    timer_ = &GameTimer::get();
}

MainMenuDialog::~MainMenuDialog() {
    // The show ends with the menu, whichever way the menu goes.
    if (creditsMode_) CreditsList::instance(nullptr, true);
    deleteChildren();
    Service<MainMenuDialog>::forget(this);
}

void MainMenuDialog::build() {
    DialogFrame::build();
    const int l = left(), t = top();
    struct Row {
        int top;
        const char* tooltip;
        const char* caption;
    };
    // Row i becomes button i, and onChildEvent picks the action by that index, so the order must
    // agree with kContinue, kNewGame and the others.
    static const Row kRows[kButtons] = {
        {45, "tt_sys_cont", "bt_sys_cont"},  {105, "tt_sys_new", "bt_sys_new"},   {145, "tt_sys_load", "bt_sys_load"},
        {185, "tt_sys_save", "bt_sys_save"}, {225, "tt_sys_gams", "bt_sys_gams"}, {285, "tt_sys_cred", "bt_sys_cred"},
        {345, "tt_sys_exit", "bt_sys_exit"},
    };
    for (int i = 0; i < kButtons; ++i) {
        const Row& r = kRows[i];
        buttons_[i] = make<CaptionButton>(Rect{l + 63, t + r.top, l + 273, t + r.top + 30}, r.tooltip, r.caption);
        buttons_[i]->setId(i);
    }
    title_ = placedPicture(this, "title.qib", "title.pal", 325, 30);
    fundLogo_ = placedPicture(this, "zlogo.qib", "zlogo.pal", 14, 0);
    makerLogo_ = placedPicture(this, "klogo.qib", "klogo.pal", 10, 714);
    // Must be stored before updateButtons, which reads it. It stays fixed while the menu lives, so
    // update can notice that a game has started since.
    openedFromMode_ = ModeManager::get().mode();
    updateButtons();
    // The hook is optional and may be unset; close calls its counterpart.
    if (auto pause = worldLink().pauseAmbience) pause(false);
    // A flag left over from earlier would make the first update dismiss the new menu.
    ModeManager::get().setLeaveMenu(false);
}

// Called again whenever the credits begin or end. The general switch comes first and the
// exceptions after it; the other way round, the end of the credits would enable Save and Continue
// outside a game.
void MainMenuDialog::updateButtons() {
    for (CaptionButton* b : buttons_)
        if (b) b->setEnabled(!creditsMode_);
    if (openedFromMode_ != kModeGame) {
        // Outside a game there is nothing to continue or save, and no key leaves the menu.
        setKeysEnabled(false);
        if (buttons_[kSave]) buttons_[kSave]->disable();
        if (buttons_[kContinue]) buttons_[kContinue]->disable();
    }
}

// The guard also keeps the ambience from being resumed more than once.
void MainMenuDialog::close() {
    if (isClosing()) return;
    if (auto resume = worldLink().resumeAmbience) resume();
    DialogFrame::close();
}

void MainMenuDialog::onChildEvent(Widget* child, int code) {
    if (!child || isClosing()) return;
    // Stays -1 for a child that is not one of the menu's buttons, which sends the event on to the
    // frame.
    int which = -1;
    for (int i = 0; i < kButtons; ++i)
        if (child == buttons_[i]) which = i;
    switch (which) {
    case kContinue: dismiss(); break;
    // The menu stays open under the level popup, so a player who picks no level is back at it. A
    // chosen level sets the leave flag that update looks for.
    case kNewGame: showLevelSelect(buttons_[kNewGame]); break;
    case kLoad: openSlotDialog(false); break;
    case kSave: openSlotDialog(true); break;
    case kOtherGames: {
        std::string path;
        ResourceManager::get().searchPath().findFile("game.url", path);
        shellOpen(path);
        break;
    }
    case kCredits: startCredits(); break;
    case kExit:
        dismiss();
        if (Application* app = Application::current()) app->stop();
        break;
    default: DialogFrame::onChildEvent(child, code); break;
    }
}

void MainMenuDialog::openSlotDialog(bool save) {
    // The menu steps aside while the slot dialog is open: its lower buttons would stand out
    // below the smaller dialog. It comes back when the dialog closes without leaving the menu.
    hide();
    showSlotDialog(save);
    // Neither dialog exists, so none was opened and the menu returns at once. Otherwise update
    // brings it back later.
    if (!LoadDialog::instance() && !SaveDialog::instance()) show();
}

// The two reasons to leave are checked before the menu is shown again, so a menu hidden behind a
// slot dialog does not reappear when a game takes over.
void MainMenuDialog::update() {
    ModeManager& modes = ModeManager::get();
    // Covers a menu opened outside a game whose mode has since become the game's.
    if (openedFromMode_ != kModeGame && modes.mode() == kModeGame) {
        dismiss();
        return;
    }
    // Needed for a menu opened during a game: the mode was the game's already, so a new level
    // shows only in this flag. It is cleared first, so that it works once.
    if (modes.leaveMenu()) {
        modes.setLeaveMenu(false);
        dismiss();
        return;
    }
    if (!isVisible()) {
        // On top again: the slot dialog opened from the menu has closed.
        show();
        markDirty();
        redrawWholeScreen();
    }
    if (!creditsMode_) {
        Widget::update();
        return;
    }
    const int64_t now = timer_->frameTicks();
    // The start is stored unsigned; the cast keeps the difference signed.
    const float elapsed = timer_->seconds(now - int64_t(pageStart_));
    if (elapsed >= pageTime_) {
        CreditsList* list = CreditsList::instance();
        const int count = list ? list->pageCount() : 0;
        ++creditsPage_;
        // After the last page the show begins again: with three pages the order is 0, 1, 2, 0.
        // Without a list the count is 0 and the page stays 0.
        if (creditsPage_ >= count) creditsPage_ = 0;
        // Counted from now and not from when the page was due, so a late frame does not shorten
        // the next page.
        pageStart_ = uint64_t(now);
        redrawWholeScreen();
    }
}

void MainMenuDialog::startCredits() {
    // The text is read and cut anew for each show, as the list is given up at its end.
    CreditsList::get().load();
    // Nothing to show: the show ends before it starts, and the menu is usable at once.
    if (CreditsList::get().pageCount() == 0) {
        CreditsList::instance(nullptr, true);
        return;
    }
    // Has to be set before updateButtons, which disables all the buttons while it is on.
    creditsMode_ = true;
    creditsPage_ = 0;
    pageStart_ = uint64_t(timer_->frameTicks());
    updateButtons();
    redrawWholeScreen();
}

// The flag falls before updateButtons runs, or the buttons would stay disabled. Pages taken from
// the list are invalid after the first line.
void MainMenuDialog::endCredits() {
    CreditsList::instance(nullptr, true);
    creditsMode_ = false;
    updateButtons();
    redrawWholeScreen();
}

void MainMenuDialog::draw() {
    if (!creditsMode_) {
        DialogFrame::draw();
        return;
    }
    drawCredits();
    // The frame's own drawing is skipped during the show, so the mark is cleared here.
    dirty_ = false;
}

void MainMenuDialog::drawCredits() {
    OgSurface* s = screenSurface();
    ogShadeRect(s, 0, 0, 0, kScreenRight, kScreenBottom);
    // The second pass shades the result of the first, which makes the background darker than one
    // pass would.
    ogShadeRect(s, 0, 0, 0, kScreenRight, kScreenBottom);
    // Drawn after the shading, so that the pictures are not darkened with the background.
    for (PictureView* view : {title_, fundLogo_, makerLogo_})
        if (view) view->draw();
    const CreditsList* list = CreditsList::instance();
    const CreditsPage* page = list ? list->page(creditsPage_) : nullptr;
    OgTextStyle* style = ResourceManager::get().getFont(0);
    if (!page || !style) return;
    // The style is shared with every widget of font 0: its shadow is put back afterwards.
    const int32_t oldShadow = style->shadowColour, oldOffset = style->shadowOffset;
    style->shadowColour = 0x4208;
    style->shadowOffset = 2;
    const int h = style->height;
    // Example: three lines in a font 20 high, the first a heading, make a block of 2 * 24 + 20 +
    // 10 = 78. It starts at (760 - 78) / 2 = 341, and the next lines follow at 375 and 399.
    const std::vector<int> tops = creditsLineTops(*page, h);
    for (int i = 0; i < page->lineCount(); ++i) {
        const std::string& text = page->lineText(i);
        // Centres each line on x = 517: a text 234 wide starts at 400.
        const int x = (1034 - ogTextWidth(style, text.c_str())) / 2;
        // The shadow copy goes first, two pixels right and down, and the line itself over it.
        ui::text(style, 0x4208, text, x + 2, tops[size_t(i)] + 2);
        ui::text(style, page->isHeading(i) ? 0xE73C : 0xD72D, text, x, tops[size_t(i)]);
    }
    // No return may come between the change of the style and this point, or other widgets would
    // draw with the shadow of the credits.
    style->shadowColour = oldShadow;
    style->shadowOffset = oldOffset;
}

// Any left click ends the show and counts as used; outside the show the click is not taken here.
bool MainMenuDialog::onLeftDown(const InputEvent& event) {
    (void)event;
    if (!creditsMode_) return false;
    endCredits();
    return true;
}

// During the show a key only ends it and does not reach the frame, so the same key cannot also act
// on the menu.
bool MainMenuDialog::onKeyDown(const InputEvent& event) {
    if (!creditsMode_) return DialogFrame::onKeyDown(event);
    endCredits();
    return true;
}

// ---- OptionsDialog ----

OptionsDialog::OptionsDialog() : DialogFrame(Rect{0, 0, 400, 330}, "dt_options", kCancel | kShadeScreen | kCentreOnScreen) {}

OptionsDialog::~OptionsDialog() {
    deleteChildren();
    Service<OptionsDialog>::forget(this);
}

// The running mixer knows the volume best. Without one the stored value is shown, held to the
// slider's range, so 150 appears as 100; with nothing stored it is 0.
int OptionsDialog::shownVolume() {
    if (SoundSystem::available() && SoundSystem::mixer()) return SoundSystem::masterVolume();
    Application* app = Application::current();
    if (!app || !app->ini().hasKey("settings", "wave_vol")) return 0;
    return int(std::clamp(app->ini().readInt("settings", "wave_vol"), 0L, 100L));
}

void OptionsDialog::build() {
    DialogFrame::build();
    const int l = left(), t = top();
    label_ = make<TextView>(Rect{l + 40, t + 55, l + 366, t + 75}, "txt_vol");
    label_->setShadow(true);
    slider_ = make<Slider>(Rect{l + 40, t + 60, l + 366, t + 118});
    slider_->setRange(0, 100);
    slider_->setId(2);
    // The index of a box is its meaning: the checks below, onChildEvent and close all use this
    // same order.
    static const char* const kKeys[4] = {"txt_cur", "txt_nav", "txt_lay", "txt_msg"};
    for (int i = 0; i < 4; ++i) {
        // The boxes stand 30 apart, at 150, 180, 210 and 240 below the top of the dialog.
        const int y = t + 150 + 30 * i;
        boxes_[i] = make<CheckBox>(Rect{l + 40, y, l + 53, y + 13}, i == 3 ? "tt_msg" : nullptr, kKeys[i]);
        boxes_[i]->setId(3 + i);
    }
    slider_->setValue(shownVolume());
    MapCamera& camera = MapCamera::get();
    boxes_[0]->setChecked(safeCursor());
    boxes_[1]->setChecked(camera.smoothNav());
    boxes_[2]->setChecked(camera.smoothLayers());
    boxes_[3]->setChecked(messagesEnabled());
    // The slider still shows the stored volume but cannot be moved.
    if (!SoundSystem::available()) slider_->disable();
}

void OptionsDialog::onChildEvent(Widget* child, int code) {
    if (!child || isClosing()) return;
    if (child == slider_) {
        SoundSystem::setMasterVolume(slider_->value());
        // Played after the volume is set, so that the player hears the new one.
        SoundSystem::play(0, false);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (child != boxes_[i]) continue;
        const bool on = boxes_[i]->isChecked();
        switch (i) {
        case 0: setSafeCursor(on); break;
        case 1: MapCamera::get().setSmoothNav(on); break;
        case 2: MapCamera::get().setSmoothLayers(on); break;
        default: setMessagesEnabled(on); break;
        }
        return;
    }
    DialogFrame::onChildEvent(child, code);
}

// The ini file is written here and not at each change, so the values come from the widgets as they
// stand at closing. They are read before the frame closes.
void OptionsDialog::close() {
    if (isClosing()) return;
    if (Application* app = Application::current()) {
        const ProfileFile& ini = app->ini();
        // Without a sound device there is no volume to take: the stored one stays for the next
        // run with sound, which would otherwise start muted.
        if (SoundSystem::available() && SoundSystem::mixer())
            ini.writeInt("settings", "wave_vol", slider_ ? slider_->value() : SoundSystem::masterVolume());
        ini.writeInt("settings", "safe_cur", boxes_[0] && boxes_[0]->isChecked() ? 1 : 0);
        ini.writeInt("settings", "smooth_nav", boxes_[1] && boxes_[1]->isChecked() ? 1 : 0);
        ini.writeInt("settings", "smooth_lay", boxes_[2] && boxes_[2]->isChecked() ? 1 : 0);
        ini.writeInt("settings", "messages", boxes_[3] && boxes_[3]->isChecked() ? 1 : 0);
    }
    DialogFrame::close();
}

// ---- PauseDialog ----

PauseDialog::PauseDialog() : DialogFrame(Rect{0, 0, 400, 150}, "dt_pause", kCancel | kShadeScreen | kCentreOnScreen) {}

PauseDialog::~PauseDialog() {
    deleteChildren();
    Service<PauseDialog>::forget(this);
}

void PauseDialog::build() {
    DialogFrame::build();
    // Leaves 40 pixels free above and below, so the text is centred in a band 70 high.
    text_ = make<TextView>(Rect{left(), top() + 40, right(), bottom() - 40}, nullptr);
    text_->setTextStyle(ResourceManager::get().getFont(1));
    text_->setTextColour(0);
    text_->setAlignment(TextView::kCentre);
    text_->setVerticalCentre(true);
    text_->setLineSpacing(12);
    text_->setMultiLine(true);
    text_->setCaption(ResourceManager::get().getText("txt_pause"));
}

// ---- Openers ----

void showGreetingLetter() {
    // An open dialog stays as it is. If none can be created, nothing is built.
    if (GreetingDialog::instance()) return;
    if (GreetingDialog* dialog = GreetingDialog::create()) dialog->build();
}
void showMainMenu() {
    if (MainMenuDialog::instance()) return;
    // The pictures and buttons come into being in build, not in the constructor, so a created menu
    // must be built before use.
    if (MainMenuDialog* dialog = MainMenuDialog::create()) dialog->build();
}
void showOptions() {
    if (OptionsDialog::instance()) return;
    if (OptionsDialog* dialog = OptionsDialog::create()) dialog->build();
}
void showPauseDialog() {
    if (PauseDialog::instance()) return;
    if (PauseDialog* dialog = PauseDialog::create()) dialog->build();
}
