// The game clock: turns real time into game days at the chosen speed, at most one day per frame
// step, and tells its listeners of each new day, tenth day, month and year.
#pragma once
#include <cstdint>
#include <string>

#include "app/observable.h"
#include "app/service.h"
#include "world/world_types.h"

inline constexpr int32_t kSpeedCount = 5;
inline constexpr int32_t kGameYears = 30;

// Real seconds per game day of a speed index (0 for index 0, where the clock stands still).
float secondsPerDayOf(int32_t speed);
// The text key shown when a speed is chosen.
const char* speedTextKey(int32_t speed);
int32_t monthLength(int32_t month);
const char* monthTextKey(int32_t month);

// The text of "date_format" with the year (counted from 1) and the month's name, in this order.
std::string formatMonthYear(int32_t month, int32_t year);
// printf-like formatting of a format that comes from the data: only %d (with flags and width) for
// the number, %s for the text, their positional forms %1$d and %2$s, and %%. Anything else is
// copied as it stands, so no data can make the formatter read an argument that is not there.
std::string formatDateText(const std::string& format, int32_t number, const std::string& text);

class GameClock : public Service<GameClock>, public Observable, public Tickable, public Serializable {
public:
    GameClock();
    ~GameClock() override = default;

    void tick() override;
    void nextDay();
    // The player's choice of speed: nothing happens when it is the speed in force.
    void setSpeed(int32_t index);
    // After a reset or a load: level 0 always runs at the fastest speed; listeners get kClockResetOrLoad.
    void applySpeed(int32_t index);
    void reset();

    // Dialogs and popup menus hold the clock while they are open.
    void pause() { ++pauseCount_; }
    void endPause();

    void serialize(SaveSlot& slot) override;

    bool isToday(const GameDate& date) const { return date.year == year_ && date.month == month_ && date.day == day_; }
    GameDate date() const { return GameDate{year_, month_, day_}; }

    int32_t speed() const { return speed_; }
    int32_t pauseCount() const { return pauseCount_; }
    float secondsPerDay() const { return secondsPerDay_; }
    int64_t reference() const { return reference_; }
    int32_t year() const { return year_; }
    int32_t month() const { return month_; }
    int32_t decadeCount() const { return decadeCount_; }
    int32_t day() const { return day_; }
    int32_t dayOfYear() const { return dayOfYear_; }
    int32_t totalDays() const { return totalDays_; }
    int32_t monthCount() const { return monthCount_; }
    const std::string& dateText() const { return dateText_; }

private:
    int64_t frameTicks() const;
    void changeSpeed(int32_t index);

    int64_t reference_ = 0;
    float secondsPerDay_ = 0.0f;
    int32_t pauseCount_ = 0;
    int32_t speed_ = -1;
    int32_t year_ = 0;
    int32_t month_ = 0;
    int32_t decadeCount_ = 0;
    int32_t day_ = 0;
    int32_t dayOfYear_ = 0;
    int32_t totalDays_ = 0;
    int32_t monthCount_ = 0;
    std::string dateText_;
};
