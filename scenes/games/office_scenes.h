// The two office scenes: the fund's advisers at work in their offices. The player opens an
// adviser's card to change its work mode at once, or talks to an adviser: it asks in the speech
// window and the answer picked ends the scene with (adviser index << 8) + answer; leaving without
// one gives -1.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "scenes/games/game_scene.h"
#include "scenes/games/talks_auto.h"
#include "scenes/games/talks_win.h"

class Employee;
namespace playlets {
class ImageObject;
class Scene;
} // namespace playlets

enum OfficeStream : int { kStreamOffice = 14, kStreamEmployee = 17, kStreamOfficeBlank = 18 };

struct EmployeeData {
    uint16_t scene;
    uint16_t actor;
    int32_t x, y, depth;
    int32_t adviser;
    const char* titleKey;
    uint16_t icon;
    uint16_t talking, facing;
    uint16_t card[4]; // large working, large fired, small working, small fired
    int32_t box[4];
    int moveSlots; // the slots of its table of automatic movements
};

// An adviser's figure: an automatic object on the adviser's actor.
class CEmployee : public CAutoObject {
public:
    CEmployee(const EmployeeData& data, playlets::Actor* actor);

    // The game's adviser, null when the game has none.
    Employee* adviser() const;
    bool works() const;
    // Shows the figure where it belongs and starts its chain.
    void place();
    // Hides the figure and stops whatever it does.
    void hideFigure();
    // Brings a fired adviser back, hides one that is fired, and tells the game at once.
    void setWorkMode(int32_t mode);

    // One pulse of the figure: its chain while its adviser works; a talk ended while the figure
    // was still turning to the player is stopped as soon as the talking loop has begun.
    void pulseFigure();
    // Ends the talk now, or once the turn before it is done.
    void endTalking();
    bool talking() const { return state() == kAutoTalking || state() == kAutoTurning; }

    const EmployeeData& data() const { return data_; }
    playlets::Actor* actor() const { return figure_; }

private:
    const EmployeeData& data_;
    playlets::Actor* figure_ = nullptr;
    CAutoMove* firstMove_ = nullptr;
    bool stopPending_ = false;
};

// The card at the bottom left: one employee's portrait, work mode, description and number, and the
// other three as small portraits to switch to.
class COfficeBlank {
public:
    static constexpr int kCount = 4;
    static constexpr uint16_t kPieces[6] = {110, 111, 113, 112, 116, 115};
    static constexpr uint16_t kMarker = 114;

    void attach(const std::array<CEmployee*, kCount>& employees);
    void detach();
    bool attached() const { return attached_; }
    void draw();
    // True when the click changed anything on the card.
    bool click(int32_t x, int32_t y);

    int selected() const { return selected_; }
    void select(int i) {
        if (i >= 0 && i < kCount) selected_ = i;
    }
    bool open() const { return open_; }
    // The large portrait shown for the selected employee (null when closed).
    playlets::ImageObject* largePortrait() const;
    playlets::ImageObject* piece(int i) const { return pieces_[size_t(i)]; }
    playlets::ImageObject* portrait(int employee, int kind) const { return portraits_[size_t(employee)][size_t(kind)]; }
    playlets::ImageObject* marker() const { return marker_; }

private:
    playlets::ImageObject* copy(uint16_t id, int32_t depth);
    void place(playlets::ImageObject* o, int32_t x, int32_t y);

    std::array<CEmployee*, kCount> employees_{};
    bool attached_ = false;
    std::array<std::array<playlets::ImageObject*, 4>, kCount> portraits_{};
    std::array<playlets::ImageObject*, 6> pieces_{};
    playlets::ImageObject* marker_ = nullptr;
    playlets::Scene* scene_ = nullptr; // the scene that owns the copies
    int selected_ = 0;
    bool open_ = true;
};

class COffice : public CMultiScene {
public:
    static constexpr int kEmployees = 8;
    static constexpr int32_t kTalkPulses = 48;
    static constexpr uint16_t kExitCursor = 561;

    COffice();
    ~COffice() override;
    void HandleMessage(playlets::GameMessage* message) override;

    static const EmployeeData& employeeData(int i);
    CSpeechWin& window() { return *win_; }
    COfficeBlank& card() { return *card_; }
    CEmployee* employee(int i) const { return i >= 0 && i < kEmployees ? employees_[size_t(i)].get() : nullptr; }
    // 1-based among the office's four, 0 for none.
    int active() const { return active_; }
    int32_t talkCountdown() const { return countdown_; }
    // The first of the office's eight (0 or 4).
    int firstEmployee() const { return first_; }

private:
    void onStart();
    void onLoop();
    void click(int32_t x, int32_t y);
    void talk(int i, const std::string& text, bool withAnswers);
    void endTalk();
    bool inExit(int32_t x, int32_t y) const;
    CEmployee* officeEmployee(int i) const { return i >= 0 && i < 4 ? employees_[size_t(first_ + i)].get() : nullptr; }

    std::array<std::unique_ptr<CEmployee>, kEmployees> employees_;
    std::unique_ptr<COfficeBlank> card_;
    std::unique_ptr<CSpeechWin> win_;
    int first_ = 0;
    int active_ = 0;
    int32_t countdown_ = 0;
    std::vector<int32_t> answerIndex_; // the adviser's answer index of each shown answer
};
