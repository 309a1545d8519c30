// The fund's office: eight advisers, one per field of work, each in one of four work modes (not
// hired, solver, adviser, informer). Once a game day every adviser acts in its mode; every adviser
// also draws a monthly salary. Messages are shown only when the adviser of their group is hired.
// The office scenes read and change the advisers through the Employee operations.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/service.h"
#include "interfaces/employee.h"
#include "world/world_types.h"

class ProfileFile;
class Office;
class Adviser;

enum WorkMode : int32_t { kNotHired = 0, kSolver = 1, kAdviserMode = 2, kInformer = 3 };

inline constexpr int32_t kAdvisers = 8;
inline constexpr int32_t kAdviceYears = 30;

// One advice the office knows: its office.cod key (a deal code), the deal it starts and, for the
// fund applications, the kind of fund.
struct AdviceCode {
    const char* code;
    const char* textKey; // "adv_" + code
    int32_t dealId;
    int32_t fundType;
    int32_t startedMessage; // posted when the advice was carried out; 0 none
};
inline constexpr int32_t kAdviceCodes = 20;
const AdviceCode& adviceCode(int32_t i);

// The year in which an advice falls due: one month (or none) and day for each game year.
struct AdviceSchedule {
    std::array<int8_t, kAdviceYears> month{}; // 0..11, -1 no advice that year
    std::array<int8_t, kAdviceYears> day{};   // 0..27
    // Character i of the text gives year i: "1" to "9" the months 0 to 8, "a" to "c" 9 to 11,
    // anything else no advice; the days are drawn now.
    void build(const std::string& text);
    // The clock's date is that year's day (never in year 30 or later).
    bool dueOn(const GameDate& date) const;
};

// One advice of an adviser: its code, the answer text the scenes library shows, its days.
struct AdviceItem : AdviceEntry {
    const AdviceCode* code = nullptr;
    AdviceSchedule schedule;
    bool possible = false; // recorded by the problem text
};

// The state of one work mode; the adviser owns one of each.
class WorkState {
public:
    WorkState(Adviser& adviser, int32_t mode) : adviser(adviser), mode(mode) {}
    virtual void serialize(SaveSlot& slot);
    virtual ~WorkState() = default;
    virtual std::string problemText() { return {}; }
    virtual bool adviceCheck(int32_t index);
    virtual void adviceAction(int32_t index) { (void)index; }
    virtual void daily() { monthlySalary(); }
    virtual void enter() {}
    virtual void leave() {}

    Adviser& adviser;
    const int32_t mode;
    int32_t day = 0; // the last month's salary day

protected:
    void monthlySalary();
};

class Adviser : public Employee, public Serializable {
public:
    Adviser(Office& office, int32_t slot);
    ~Adviser() override;

    void setWorkMode(int32_t mode) override;
    int32_t value() const override { return face; }
    int32_t workMode() const override { return state_->mode; }
    int32_t salary() const override { return salary_; }
    const std::string& description() const override { return description_; }
    const std::string& greeting() const override { return greeting_; }
    std::string problemText() override { return state_->problemText(); }
    bool adviceCheck(int32_t index) override { return state_->adviceCheck(index); }
    const AdviceItem* adviceItem(int32_t index) const override;
    void adviceAction(int32_t index) override { state_->adviceAction(index); }

    // The mode, the salary, the texts and the advice of a new game or a reset; the states'
    // days start again.
    struct Setup {
        int32_t mode = 0;
        int32_t salary = 0;
        std::vector<std::pair<int32_t, std::string>> schedules; // advice code index, schedule text
    };
    void setup(const Setup& s);
    // Mode, then every state's day (the not-hired state's invitation day after it).
    void serialize(SaveSlot& slot) override;

    WorkState& state(int32_t mode) { return *states_[size_t(mode)]; }
    WorkState& current() { return *state_; }
    std::vector<AdviceItem>& items() { return items_; }
    Office& office() { return office_; }

    // Whether the advice can be taken now (a target exists and the accounts can pay); with
    // execute the deal is started for this adviser and its costs booked. The player's own
    // selection, marks and picks stay as they were.
    bool runAdvice(int32_t index, bool execute);

    const int32_t slot;
    const char* const key;
    const int32_t face;
    const int32_t hireMessage;

private:
    Office& office_;
    WorkState* state_ = nullptr;
    std::array<std::unique_ptr<WorkState>, 4> states_;
    int32_t salary_ = 0;
    std::string description_, greeting_;
    std::vector<AdviceItem> items_;
};

class Office : public Service<Office>, public Tickable, public Serializable {
public:
    // The eight advisers in slot order.
    Office();
    virtual ~Office();

    // office.cod, once at a new game: [misc] and every adviser's section for all three levels.
    void readTable();
    void readTable(const ProfileFile& table);
    // Every adviser's mode and salary for the level, the texts and the advice schedules.
    void load(int32_t level);
    // lastDay = 0, then load.
    void reset(int32_t level);
    void tick() override;
    // 4 bytes, then 24 an adviser.
    void serialize(SaveSlot& slot) override;

    Adviser* adviser(int32_t slot) { return slot >= 0 && slot < kAdvisers ? advisers_[size_t(slot)].get() : nullptr; }
    // The first adviser with a work mode among the slot's group (2, 1, 0, 3 or 4, 5, 7, 6); -1 none.
    int32_t firstHired(int32_t slot) const;
    // The salaries of the hired advisers, for a year.
    int32_t yearlySalaries() const;
    int32_t invitationWait() const { return invHire_; }
    void setInvitationWait(int32_t days) { invHire_ = days; }
    // What the table gave an adviser for a level (tests set it directly).
    Adviser::Setup& tableSetup(int32_t slot, int32_t level) { return setups_[size_t(slot)][size_t(level)]; }

    int32_t lastDay = 0;

private:
    std::array<std::unique_ptr<Adviser>, kAdvisers> advisers_;
    std::array<std::array<Adviser::Setup, 3>, kAdvisers> setups_{};
    int32_t invHire_ = 0;
};

// The result of an office scene: the adviser named by the high byte takes the advice whose index
// is the low byte, through its current state.
void officeSceneResult(int32_t result);
// The best 8 by 8 block for an area advice, marked as the selection; false when every block is
// worth nothing. deal: 1, 18, 19, 20 or 25.
bool markBestBlock(int32_t deal);
