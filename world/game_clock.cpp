#include "world/game_clock.h"

#include <cstdio>

#include "app/game_timer.h"
#include "app/resource_manager.h"
#include "world/game_session.h"
#include "world/save_slot.h"
#include "world/world_hooks.h"

namespace {

constexpr float kSecondsPerDay[kSpeedCount] = {0.0f, 2.0f, 1.0f, 0.5f, 0.02f};
constexpr const char* kSpeedKeys[kSpeedCount] = {"txt_speed_0", "txt_speed_1", "txt_speed_2", "txt_speed_3",
                                                 "txt_speed_4"};
constexpr int32_t kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char* kMonthKeys[12] = {"month_jan", "month_feb", "month_mar", "month_apr", "month_may", "month_jun",
                                        "month_jul", "month_aug", "month_sep", "month_oct", "month_nov", "month_dec"};

bool validSpeed(int32_t s) { return s >= 0 && s < kSpeedCount; }

} // namespace

float secondsPerDayOf(int32_t speed) { return validSpeed(speed) ? kSecondsPerDay[speed] : 0.0f; }
const char* speedTextKey(int32_t speed) { return validSpeed(speed) ? kSpeedKeys[speed] : kSpeedKeys[0]; }
int32_t monthLength(int32_t month) { return month >= 0 && month < 12 ? kMonthLengths[month] : 0; }
const char* monthTextKey(int32_t month) { return month >= 0 && month < 12 ? kMonthKeys[month] : kMonthKeys[0]; }

std::string formatDateText(const std::string& format, int32_t number, const std::string& text) {
    std::string out;
    int nextArgument = 1;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // %[n$][flags][width](d|i|s)
        size_t j = i + 1;
        int argument = 0;
        if (j + 1 < format.size() && (format[j] == '1' || format[j] == '2') && format[j + 1] == '$') {
            argument = format[j] - '0';
            j += 2;
        }
        bool left = false, zero = false;
        while (j < format.size() && (format[j] == '-' || format[j] == '0')) {
            (format[j] == '-' ? left : zero) = true;
            ++j;
        }
        int width = 0;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && width < 100) width = width * 10 + (format[j++] - '0');
        if (j >= format.size() || (format[j] != 'd' && format[j] != 'i' && format[j] != 's')) {
            out += c; // not a conversion this formatter knows: the text stands as written
            continue;
        }
        if (argument == 0) argument = nextArgument++;
        std::string piece = argument == 1 ? std::to_string(number) : argument == 2 ? text : std::string();
        if (int(piece.size()) < width) {
            const size_t pad = size_t(width) - piece.size();
            if (left) piece.append(pad, ' ');
            else if (zero && argument == 1 && format[j] != 's') {
                const bool negative = !piece.empty() && piece[0] == '-';
                piece.insert(negative ? 1 : 0, pad, '0');
            } else piece.insert(0, pad, ' ');
        }
        out += piece;
        i = j;
    }
    return out;
}

std::string formatMonthYear(int32_t month, int32_t year) {
    ResourceManager& resources = ResourceManager::get();
    const std::string format = resources.getText("date_format");
    const std::string name = resources.getText(monthTextKey(month));
    return formatDateText(format, year + 1, name);
}

GameClock::GameClock() = default;

int64_t GameClock::frameTicks() const {
    const GameTimer& timer = GameTimer::get();
    return timer.frameTicks();
}

void GameClock::tick() {
    // A clock whose speed was never chosen stands still as at speed 0.
    if (speed_ <= 0 || pauseCount_ > 0 || year_ >= kGameYears) return;
    const GameTimer& timer = GameTimer::get();
    const int64_t now = timer.frameTicks();
    const float elapsed = timer.seconds(now - reference_);
    if (elapsed < secondsPerDay_) return;
    // While a target is picked on the map the day waits; it runs as soon as the picking ends.
    if (mapTargetDeal() != 0) return;
    nextDay();
    // The rest of the elapsed time is dropped: at most one day per frame step.
    reference_ = now;
}

void GameClock::nextDay() {
    ++day_;
    ++dayOfYear_;
    ++totalDays_;
    int flags = kClockNewDay;
    if (day_ >= monthLength(month_)) {
        day_ -= monthLength(month_);
        ++month_;
        ++monthCount_;
        flags = kClockNewDay | kClockNewMonth;
    }
    if (month_ > 11) {
        dayOfYear_ = day_;
        month_ = 0;
        ++year_;
        if (year_ >= kGameYears) {
            day_ = 0;
            month_ = 0;
            year_ = kGameYears;
        }
        flags |= kClockNewYear;
    }
    // Tenth days count from the start of the game, not of the month.
    if (totalDays_ % 10 == 0) {
        ++decadeCount_;
        flags |= kClockTenthDay;
    }
    if (flags & kClockNewMonth) dateText_ = formatMonthYear(month_, year_);
    notify(flags);
}

void GameClock::changeSpeed(int32_t index) {
    reference_ = frameTicks();
    if (index != 0) secondsPerDay_ = kSecondsPerDay[index];
    speed_ = index;
    showWorldMessage(ResourceManager::get().getText(kSpeedKeys[index]));
    notify(kClockSpeedChanged);
}

void GameClock::setSpeed(int32_t index) {
    if (!validSpeed(index) || index == speed_) return;
    changeSpeed(index);
}

void GameClock::applySpeed(int32_t index) {
    dateText_ = formatMonthYear(month_, year_);
    reference_ = frameTicks();
    const GameSession* session = GameSession::instance();
    if (session && session->level() == 0) index = 4;
    if (validSpeed(index) && index != speed_) changeSpeed(index);
    else if (validSpeed(speed_))
        // A new or loaded game at the speed in force still gets its clock's line: the last game's
        // text (a save, a patrol's coverage) would otherwise stay under the new one.
        showWorldMessage(ResourceManager::get().getText(kSpeedKeys[speed_]));
    notify(kClockResetOrLoad);
}

void GameClock::reset() {
    year_ = month_ = decadeCount_ = day_ = dayOfYear_ = totalDays_ = monthCount_ = 0;
    applySpeed(0);
}

void GameClock::endPause() {
    // Unbalanced closes never push the count below zero, where it would hold the clock forever
    // after the next open.
    if (pauseCount_ <= 0) {
        pauseCount_ = 0;
        return;
    }
    --pauseCount_;
    // Time spent paused never counts towards a day.
    if (pauseCount_ == 0) reference_ = frameTicks();
}

void GameClock::serialize(SaveSlot& slot) {
    int32_t f[8] = {speed_, year_, month_, decadeCount_, day_, dayOfYear_, totalDays_, monthCount_};
    for (int32_t& v : f) slot.io(v);
    if (!slot.loading()) return;
    const int32_t speed = f[0], year = f[1], month = f[2], day = f[4];
    const bool valid = validSpeed(speed) && year >= 0 && year <= kGameYears && month >= 0 && month <= 11 &&
                       day >= 0 && day < monthLength(month) && f[3] >= 0 && f[5] >= 0 && f[5] < 365 && f[6] >= 0 &&
                       f[7] >= 0;
    if (!valid || slot.failed()) {
        slot.fail();
        return;
    }
    if (!slot.storing()) return;
    year_ = year;
    month_ = month;
    decadeCount_ = f[3];
    day_ = day;
    dayOfYear_ = f[5];
    totalDays_ = f[6];
    monthCount_ = f[7];
    speed_ = 0;
    applySpeed(speed);
}
