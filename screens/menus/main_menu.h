// The four dialogs of the game's flow around the game screen: the greeting letter, the main menu
// (with the credits show), the options and the pause. Each is a service object deleted when it
// closes.
#pragma once
#include <cstdint>

#include "app/buttons.h"
#include "app/dialog_frame.h"
#include "app/scroll_bar.h"
#include "app/service.h"
#include "app/text_widgets.h"

class GameTimer;

class GreetingDialog : public DialogFrame, public Service<GreetingDialog> {
public:
    GreetingDialog();
    ~GreetingDialog() override;
    void build() override;
    // The letter goes, then the main menu comes.
    void close() override;
    TextView* letter() const { return letter_; }

private:
    TextView* letter_ = nullptr; // a child, which the dialog owns
};

class MainMenuDialog : public DialogFrame, public Service<MainMenuDialog> {
public:
    enum Button { kContinue = 0, kNewGame, kLoad, kSave, kOtherGames, kCredits, kExit, kButtons };

    MainMenuDialog();
    ~MainMenuDialog() override;

    void build() override;
    void close() override;
    void update() override;
    void draw() override;
    void onChildEvent(Widget* child, int code) override;
    bool onLeftDown(const InputEvent& event) override;
    bool onKeyDown(const InputEvent& event) override;
    void updateButtons();

    CaptionButton* button(int i) const { return i >= 0 && i < kButtons ? buttons_[i] : nullptr; }
    int32_t openedFromMode() const { return openedFromMode_; }
    bool creditsMode() const { return creditsMode_; }
    int32_t creditsPage() const { return creditsPage_; }
    PictureView* titlePicture() const { return title_; }

private:
    void startCredits();
    void openSlotDialog(bool save);
    void endCredits();
    void drawCredits();

    // Children of the menu, which owns them.
    CaptionButton* buttons_[kButtons] = {};
    PictureView *title_ = nullptr, *fundLogo_ = nullptr, *makerLogo_ = nullptr;
    int32_t openedFromMode_ = 0;
    bool creditsMode_ = false;
    int32_t creditsPage_ = 0;
    GameTimer* timer_ = nullptr;
    uint64_t pageStart_ = 0;
    float pageTime_ = 6.0f;
};

class OptionsDialog : public DialogFrame, public Service<OptionsDialog> {
public:
    OptionsDialog();
    ~OptionsDialog() override;
    void build() override;
    void onChildEvent(Widget* child, int code) override;
    // Every way out passes here: the five settings are written back.
    void close() override;

    Slider* volume() const { return slider_; }
    // 0 safe cursor, 1 smooth scrolling, 2 smooth layers, 3 optional messages.
    CheckBox* box(int i) const { return i >= 0 && i < 4 ? boxes_[i] : nullptr; }

private:
    // The mixer's volume; without a sound device the stored one (the slider is disabled then).
    static int shownVolume();

    // Children of the dialog, which owns them.
    TextView* label_ = nullptr;
    Slider* slider_ = nullptr;
    CheckBox* boxes_[4] = {};
};

class PauseDialog : public DialogFrame, public Service<PauseDialog> {
public:
    PauseDialog();
    ~PauseDialog() override;
    void build() override;

private:
    TextView* text_ = nullptr; // a child, which the dialog owns
};

// Each builds its dialog unless it is open already.
void showGreetingLetter();
void showMainMenu();
void showOptions();
void showPauseDialog();
