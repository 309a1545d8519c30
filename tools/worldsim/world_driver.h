// Runs the game world without a window: the built data set, a game at a level, and as many game
// days as asked, each through the session's tick, as fast as the machine allows.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct WorldYear {
    int32_t year = 0; // the game year that begins (0 is the first)
    float leopards = 0; // the counter the player sees
    float mapLeopards = 0; // the grid's total, without the counter's bonus
    float eastLeopards = 0; // the fixed block of the outcome, with its share of the bonus
    float musk = 0, roe = 0, deer = 0;
    int64_t money = 0; // every account together
    int32_t common = 0;
    int32_t members = 0, corporate = 0;
    int32_t running = 0; // map objects whose deal runs
};

// What stopped the clock for the player in one game year: the advisers' proposals, and every other
// window (calls, notices, offers, the mascot, a scene).
struct PaceYear {
    int32_t messages = 0;
    int32_t proposals = 0;
};

struct Pace {
    std::array<PaceYear, 31> years{}; // 30 is the day the game ends
    // The fewest days between one adviser's proposal and the same proposal again (-1: none came
    // twice), and which one it was. Headless, every proposal is declined.
    int32_t shortestRepeat = -1;
    std::string shortestRepeatText;
};

class WorldDriver {
public:
    // Opens the data set of the game folder and starts a game at the level. False, with a
    // message, when the folder holds no data set.
    bool start(const std::string& gameFolder, int32_t level, uint32_t seed, std::string& error);
    // Protection on every cell so that no cell's net poaching stays above the limit, as if
    // anti-poaching teams covered the whole map.
    void limitNetPoaching(float limit);
    // Runs up to days game days (fewer when the 30 years end first); perYear hears the state at
    // the start of the game and at the start of every following year. Returns the days run.
    int32_t run(int32_t days, const std::function<void(const WorldYear&)>& perYear,
                const std::function<void()>& perDay = nullptr);

    static WorldYear snapshot();
    // The pace of the game since start.
    static const Pace& pace();
    // Replaces the game by the one in a save file; false, with the reason, when it is refused.
    bool load(const std::string& path, std::string& error);
    // Writes the game into a save file as the slot save does.
    bool save(const std::string& path, std::string& error);
};
