// The calendar of the scripted events of scenario.cod (winters, a deforestation threat, a genetic
// crisis, fires, burnings, epizootics, deer-park closures) and the offers of the mini-games. Once
// a game day the scheduler starts each event on its date, asks the player through messages and
// applies the outcome a day later.
#pragma once
#include <cstdint>

#include "app/service.h"
#include "world/event_objects.h"
#include "world/world_types.h"

class ProfileFile;

// The event sections of scenario.cod as the new game read them. Dates count from 0 here; a date
// that names no real day of the calendar is kept as -1, -1, -1 and never comes.
struct ScenarioEvents {
    bool winOn = false;
    GameDate winDates[3];
    bool defOn = false;
    GameDate defDate1, defDate2;
    int32_t defMems = 0;
    bool genOn = false;
    GameDate genDate1, genDate2;
    bool firOn = false;
    GameDate firDate;
    int32_t firMems = 0;
    int32_t firPeriod = 1; // years
    int32_t firDefer = 0;  // years
    bool burOn = false;
    GameDate burDate;
    int32_t burPeriod = 1; // years
    bool epzOn = false;
    GameDate epzDate;
    int32_t epzPeriod = 12; // months
    bool prkOn = false;
    GameDate prkDate;
    int32_t prkPeriod = 12; // months
    GameDate gphDates[2];
    int32_t gphGoal = 0;
    int32_t gphMems = 0;
    GameDate gboDate;
    GameDate gtDates[3];
    int32_t gtPrizes[3] = {};
};

// The events' sections of a scenario table (letter decoding is switched on for the copy it reads).
ScenarioEvents readScenarioEvents(const ProfileFile& table);
// A table date "day, month, year" counted from 1; a day that does not exist reads as never.
GameDate tableDate(long day, long month, long year);

enum EventState : int32_t { kEventIdle = 0, kEventAsked = 1, kEventDone = 2 };

class EventScheduler : public Service<EventScheduler>, public Tickable, public Serializable {
public:
    EventScheduler() = default;
    virtual ~EventScheduler() = default;

    // A new game: the sections are read and kept; then as reset.
    void load(const ProfileFile& table);
    void load();
    void setEvents(const ScenarioEvents& events);
    // States, counts and answers back to zero; the dates as the table gave them.
    void reset();
    void tick() override;
    // 140 bytes in the order of the save file.
    void serialize(SaveSlot& slot) override;

    const ScenarioEvents& events() const { return events_; }

    // What the save holds, readable for the tests and the statistics.
    int32_t lastDay = 0;
    int32_t defState = 0, winState = 0, genState = 0, firState = 0, epzState = 0;
    int32_t photoState = 0, boatState = 0, talkState[3] = {};
    int32_t winCount = 0;
    int32_t photoCount = 0;
    GameDate fireDate;
    FireRecord fire;
    GameDate burDate;
    FireRecord burning;
    GameDate epzDate;
    GameDate prkDate;

    // The players' replies: each question keeps its own field, so two offers on one day do not
    // overwrite each other's answer.
    int32_t winAnswer = 0, defAnswer = 0, firAnswer = 0, epzAnswer = 0;
    int32_t photoAnswer = 0, boatAnswer = 0, talkAnswer[3] = {};
    int32_t winPrice = 0, epzPrice = 0;

private:
    void tickWinter();
    void tickDeforestation();
    void tickGenetic();
    void tickFire();
    void tickBurning();
    void tickEpizootic();
    void tickParks();
    void tickOffers();

    ScenarioEvents events_;
};

// Advances a date by whole months, carrying into years.
GameDate addMonths(const GameDate& date, int32_t months);
