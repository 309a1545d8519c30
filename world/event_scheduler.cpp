/*
 * Moves the scenario's events and offers along, at most once per game day. tick calls a step
 * function for each event that is switched on, and where an event has a state its step moves it by
 * at most one, so a question asked on one tick is settled on a later one. Replies arrive through
 * pointers that ask leaves in the message entries. The working dates start in reset as copies of
 * the table's dates; fires, burnings, epizootics and park closures then push theirs forward, while
 * the other events run through their dates once. States, counts, working dates and fire records
 * pass through serialize.
 */
#include "world/event_scheduler.h"

#include <algorithm>
#include <string>

#include "app/profile_file.h"
#include "app/string_utils.h"
#include "sys/time.h"
#include "world/deal_operations.h"
#include "world/finance_model.h"
#include "world/game_clock.h"
#include "world/map_grid.h"
#include "world/map_object_list.h"
#include "world/message_queue.h"
#include "world/population_model.h"
#include "world/rule_tables.h"
#include "world/save_slot.h"

namespace {

// Message ids of the events and offers.
enum : int32_t {
    kMsgFireCall = 1,
    kMsgFireOut = 2,
    kMsgFireNoMembers = 3,
    kMsgFireRefused = 4,
    kMsgEpzVaccinate = 5,
    kMsgEpzShoot = 6,
    kMsgEpzOver = 7,
    kMsgWinterCall = 8,
    kMsgWinterFed = 9,
    kMsgWinterHard = 10,
    kMsgDefCall = 11,
    kMsgDefSaved = 12,
    kMsgDefNoMembers = 13,
    kMsgDefRefused = 14,
    kMsgGenCall = 15,
    kMsgGenFail = 16,
    kMsgPhotoOffer = 25,
    kMsgBoatOffer = 28,
    kMsgTalkOffer1 = 31, // 34, 37 for the other two
    kMsgStartPhoto = 40,
    kMsgStartBoat = 41,
    kMsgStartTalk1 = 42, // 43, 44
    kMsgParksClosed = 47,
    // Sounds are posted through the same queue as the messages, so both share one range of ids.
    kSoundFire = 74,
    kSoundEpizootic = 75,
    kSoundWinter = 76,
    kSoundForest = 77,
};

constexpr int32_t kBurningMonths[4] = {4, 5, 8, 9}; // May, June, September, October
// The greatest year tableDate accepts and the greatest period in years; periods counted in months
// may reach 12 times this.
constexpr int32_t kPeriodLimit = 1000;

// Stands for a date that does not come: isToday rejects its negative year, addMonths returns it
// unchanged and validDate lets it through a load.
const GameDate kNever{-1, -1, -1};

// The year test keeps kNever away from the clock. Without a clock no day is today, so nothing
// starts.
bool isToday(const GameDate& date) {
    const GameClock* clock = GameClock::instance();
    return clock && date.year >= 0 && clock->isToday(date);
}

// A yes counts when this number reaches the amount asked; the comparison itself takes nothing off.
// Without a finance model it is 0, so an amount above 0 is not met.
int32_t members() {
    const FinanceModel* finance = FinanceModel::instance();
    return finance ? finance->value(kCellPrivateMembers) : 0;
}

MessageEntry* post(int32_t id) { return MessageQueue::get().post(id); }

// Clears the answer before the player can reply, so an unanswered question, or one that could not
// be posted, reads as a refusal and an old yes does not carry over. The entry keeps a pointer to
// the answer, which must therefore outlive the message; callers pass fields of the scheduler.
MessageEntry* ask(int32_t id, int32_t& answer) {
    MessageEntry* e = post(id);
    answer = 0;
    if (e) e->reply = &answer;
    return e;
}

// The first parameter of a message creates its set and later ones join it, as the price and the
// members of the fire call do. A null entry is skipped, so the result of ask or post can be passed
// on unchecked.
void setParam(MessageEntry* e, const char* name, const std::string& text) {
    if (!e) return;
    MessageParams& params = MessageParams::get();
    if (e->paramSet < 0) e->paramSet = params.newSet();
    params.set(e->paramSet, name, text);
}

std::string money(int32_t n) { return formatIntGrouped(n); }

// The cast is unchecked, so the type must be one whose objects really are EventObjects. A missing
// object stays null and callers test for it.
EventObject* eventObject(int32_t type) { return static_cast<EventObject*>(findObject(type)); }

// 0 to 27, counted from 0, so the day exists in every month and a date moved to another month
// stays valid.
int32_t randomDay() { return sys::rand() % 28; }

GameDate readDate(const ProfileFile& f, const char* section, const char* key) {
    const ProfileFile::IntTriple t = f.readIntTriple(section, key);
    return tableDate(t.a, t.b, t.c);
}

// Out-of-range numbers are pulled to the nearer bound instead of being rejected: with bounds 1 and
// 1000, a 0 becomes 1 and 5000 becomes 1000.
int32_t readBounded(const ProfileFile& f, const char* section, const char* key, int32_t lo, int32_t hi) {
    const long v = f.readInt(section, key);
    return int32_t(std::clamp<long>(v, lo, hi));
}

// The month is tested before monthLength is called with it. The upper year bound equals the cap in
// addMonths, so a date capped there can be loaded again.
bool validDate(const GameDate& d) {
    if (d == kNever) return true;
    return d.year >= 0 && d.year <= (1 << 20) && d.month >= 0 && d.month <= 11 && d.day >= 0 && d.day < monthLength(d.month);
}

// Works on a copy and hands the result to out, leaving the scheduler's own date alone until the
// whole record has been checked. Only a loading pass can fail on a bad date.
void ioDate(SaveSlot& slot, GameDate& date, GameDate& out) {
    GameDate d = date;
    slot.io(d.year);
    slot.io(d.month);
    slot.io(d.day);
    if (slot.loading() && !validDate(d)) slot.fail();
    out = d;
}

void recomputeAllCells() {
    if (MapGrid* grid = MapGrid::instance())
        for (MapCell* c = grid->firstCell(); c; c = c->next) recomputeFactors(*c);
}

} // namespace

// Turns day, month, year counted from 1 into year, month, day counted from 0: (5, 3, 1) becomes
// {0, 2, 4}. The month is checked first, since monthLength needs a valid one.
GameDate tableDate(long day, long month, long year) {
    if (year < 1 || year > kPeriodLimit || month < 1 || month > 12) return kNever;
    if (day < 1 || day > monthLength(int32_t(month - 1))) return kNever;
    return GameDate{int32_t(year - 1), int32_t(month - 1), int32_t(day - 1)};
}

// Year index 2, month 10 plus 3 months gives m = 13, so year 3, month 1. The day is kept even if
// the new month is shorter; the callers here replace it with randomDay. months must not be
// negative, as the remainder could then be a negative month.
GameDate addMonths(const GameDate& date, int32_t months) {
    if (date == kNever) return date;
    const int64_t m = int64_t(date.month) + months;
    GameDate d = date;
    d.year = int32_t(std::min<int64_t>(date.year + m / 12, int64_t(1) << 20));
    d.month = int32_t(m % 12);
    return d;
}

// Decoding is switched on for a copy, so the caller's table keeps its own setting. Sections are
// read even when their switch is off; tick looks at the switches.
ScenarioEvents readScenarioEvents(const ProfileFile& table) {
    ProfileFile f = table;
    f.setDecoding(true);
    ScenarioEvents e;
    e.winOn = f.readInt("win", "on") != 0;
    e.winDates[0] = readDate(f, "win", "date1");
    e.winDates[1] = readDate(f, "win", "date2");
    e.winDates[2] = readDate(f, "win", "date3");
    e.defOn = f.readInt("def", "on") != 0;
    e.defDate1 = readDate(f, "def", "date1");
    e.defDate2 = readDate(f, "def", "date2");
    e.defMems = readBounded(f, "def", "mems", 0, 1 << 30);
    e.genOn = f.readInt("gen", "on") != 0;
    e.genDate1 = readDate(f, "gen", "date1");
    e.genDate2 = readDate(f, "gen", "date2");
    e.firOn = f.readInt("fir", "on") != 0;
    e.firDate = readDate(f, "fir", "date");
    e.firMems = readBounded(f, "fir", "mems", 0, 1 << 30);
    // A period of 0 would bring the same fire back within its month.
    e.firPeriod = readBounded(f, "fir", "period", 1, kPeriodLimit);
    e.firDefer = readBounded(f, "fir", "defer", 0, kPeriodLimit);
    e.burOn = f.readInt("bur", "on") != 0;
    e.burDate = readDate(f, "bur", "date");
    e.burPeriod = readBounded(f, "bur", "period", 1, kPeriodLimit);
    e.epzOn = f.readInt("epz", "on") != 0;
    e.epzDate = readDate(f, "epz", "date");
    e.epzPeriod = readBounded(f, "epz", "period", 1, kPeriodLimit * 12);
    e.prkOn = f.readInt("prk", "on") != 0;
    e.prkDate = readDate(f, "prk", "date");
    e.prkPeriod = readBounded(f, "prk", "period", 1, kPeriodLimit * 12);
    e.gphDates[0] = readDate(f, "gph", "date1");
    e.gphDates[1] = readDate(f, "gph", "date2");
    e.gphGoal = readBounded(f, "gph", "goal", 0, 1 << 30);
    e.gphMems = readBounded(f, "gph", "mems", 0, 1 << 30);
    e.gboDate = readDate(f, "gbo", "date");
    const char* talks[3] = {"gt1", "gt2", "gt3"};
    for (int i = 0; i < 3; ++i) {
        e.gtDates[i] = readDate(f, talks[i], "date");
        e.gtPrizes[i] = readBounded(f, talks[i], "prize", 0, 1 << 30);
    }
    return e;
}

// The sections must be stored before reset, which takes the working dates from them.
void EventScheduler::load(const ProfileFile& table) {
    events_ = readScenarioEvents(table);
    reset();
}

void EventScheduler::load() { load(openRuleTable("scenario.cod")); }

void EventScheduler::setEvents(const ScenarioEvents& events) {
    events_ = events;
    reset();
}

// Leaves events_ untouched, so the same scenario can start again after its working dates have
// moved. The kinds 2 and 1 set at the end are the ones serialize expects for the two records.
void EventScheduler::reset() {
    lastDay = 0;
    defState = winState = genState = firState = epzState = photoState = boatState = 0;
    for (int32_t& s : talkState) s = 0;
    winCount = photoCount = 0;
    winAnswer = defAnswer = firAnswer = epzAnswer = photoAnswer = boatAnswer = 0;
    for (int32_t& a : talkAnswer) a = 0;
    winPrice = epzPrice = 0;
    fireDate = events_.firDate;
    burDate = events_.burDate;
    epzDate = events_.epzDate;
    prkDate = events_.prkDate;
    fire = FireRecord{};
    fire.kind = 2;
    burning = FireRecord{};
    burning.kind = 1;
}

// Does nothing when called again on the same day. After a reset lastDay is 0, so a clock still at
// total day 0 triggers nothing either. The offers have no switch; only their dates decide.
void EventScheduler::tick() {
    const GameClock* clock = GameClock::instance();
    if (!clock || lastDay == clock->totalDays()) return;
    // Stored before the steps run and saved with the game, so a loaded game does not repeat the
    // steps of the day it was saved on.
    lastDay = clock->totalDays();
    if (events_.winOn) tickWinter();
    if (events_.defOn) tickDeforestation();
    if (events_.genOn) tickGenetic();
    if (events_.firOn) tickFire();
    if (events_.burOn) tickBurning();
    if (events_.epzOn) tickEpizootic();
    if (events_.prkOn) tickParks();
    tickOffers();
}

// Up to three winters, each asked about on its date and settled on the next tick. While the winter
// object works the state stands still, so a date that falls in that time is passed over.
void EventScheduler::tickWinter() {
    EventObject* winter = eventObject(kObjWinter);
    if (winter && winter->working()) return;
    if (winState == kEventIdle) {
        // The count is tested before it is used as an index into the three dates.
        if (winCount >= 3 || !isToday(events_.winDates[winCount])) return;
        if (winter) winter->setFlags(kWinterCalled);
        winPrice = winterCost();
        setParam(ask(kMsgWinterCall, winAnswer), "<price>", money(winPrice));
        winState = kEventAsked;
    } else if (winState == kEventAsked) {
        // Counted when the winter is settled, not when it is asked about. After the first winter
        // the count is 1 and the state idle, waiting for winDates[1]; after the third it is 3 and
        // the state stays done.
        ++winCount;
        winState = winCount < 3 ? kEventIdle : kEventDone;
        if (winAnswer && members() >= winPrice) {
            post(kMsgWinterFed);
            post(kSoundWinter);
            if (winter) winter->setFlags(kWinterPaid);
        } else {
            post(kMsgWinterHard);
            // The flag may still be set from an earlier winter that was paid for, so an unpaid one
            // has to clear it. Either way it is settled before the object starts.
            if (winter) winter->clearFlags(kWinterPaid);
        }
        startEventObject(kObjWinter);
    }
}

// The question is asked on defDate1, but the reply is read only on defDate2, so the player has
// until then both to answer and to gain the members.
void EventScheduler::tickDeforestation() {
    const MapObject* forest = findObject(kObjFireMarker);
    if (forest && forest->working()) return;
    if (defState == kEventIdle) {
        if (!isToday(events_.defDate1)) return;
        setParam(ask(kMsgDefCall, defAnswer), "<mems>", money(events_.defMems));
        defState = kEventAsked;
    } else if (defState == kEventAsked) {
        if (!isToday(events_.defDate2)) return;
        defState = kEventDone;
        if (defAnswer && members() >= events_.defMems) {
            post(kMsgDefSaved);
            post(kSoundForest);
            return;
        }
        post(defAnswer ? kMsgDefNoMembers : kMsgDefRefused);
        // The slopes are logged: the musk deer's forest shrinks for the rest of the game, and the
        // event's object works from now on, so the threat does not come again.
        startEventObject(kObjFireMarker);
        // Switched on before the cells are recomputed, so that their factors are worked out with
        // the forest already shrunk.
        setDeforestation(true);
        recomputeAllCells();
    }
}

// There is no reply field here: the player answers by having the genetic site at work by genDate2.
// If it already works on genDate1, the event ends without a call.
void EventScheduler::tickGenetic() {
    MapObject* site = findObject(kObjGenetic);
    const bool works = site && site->working();
    if (genState == kEventIdle) {
        if (!isToday(events_.genDate1)) return;
        if (works) {
            genState = kEventDone;
            return;
        }
        post(kMsgGenCall);
        genState = kEventAsked;
    } else if (genState == kEventAsked) {
        if (!isToday(events_.genDate2)) return;
        genState = kEventDone;
        if (works) return;
        post(kMsgGenFail);
        setLeopardVariant(1);
        if (site) site->setFlags(kObjFailed);
    }
}

// Runs in a cycle: kEventDone is not final but leads back to idle. A fire asked about on day D is
// settled on D+1 and burns on D+2; with a working fire base it skips the question and burns on
// D+1.
void EventScheduler::tickFire() {
    if (firState == kEventIdle) {
        if (!isToday(fireDate)) return;
        // The start cell is picked before the question and stays in the record, which is also
        // saved, until spreadFire uses it in the last step.
        startFire(fire);
        if (fire.flag || !fire.hasStart()) {
            // Held off by fire prevention, or no free cell to burn: no call, the date moves on.
            firState = kEventDone;
        } else if (findObject(kObjFireBase, kObjWorking)) {
            firState = kEventDone;
            fire.handled = 1;
        } else {
            MessageEntry* e = ask(kMsgFireCall, firAnswer);
            setParam(e, "<price>", money(events_.firMems));
            setParam(e, "<mems>", money(events_.firMems));
            firState = kEventAsked;
        }
    } else if (firState == kEventAsked) {
        firState = kEventDone;
        // After a refusal or with too few members, handled stays 0, so the fire can spread beyond
        // its first cell on the next tick.
        if (!firAnswer) {
            post(kMsgFireRefused);
        } else if (members() < events_.firMems) {
            post(kMsgFireNoMembers);
        } else {
            setParam(post(kMsgFireOut), "<price>", money(events_.firMems));
            post(kSoundFire);
            fire.handled = 1;
        }
    } else {
        firState = kEventIdle;
        const bool deferred = fire.flag != 0;
        // With a period of 2 and a defer of 3, a fire in year 4 returns in year 6, or in year 9
        // when it was held off. The month stays the same and only the day is drawn anew.
        fireDate.year += events_.firPeriod + (deferred ? events_.firDefer : 0);
        if (!deferred) spreadFire(fire);
        fireDate.day = randomDay();
        fire.clearStart();
    }
}

// Starts and spreads on a single day without asking, so it needs no state. The period is at least
// 1, so the next burning falls in a later year whichever month is drawn.
void EventScheduler::tickBurning() {
    if (!isToday(burDate)) return;
    startFire(burning);
    spreadFire(burning);
    burDate.year += events_.burPeriod;
    burDate.month = kBurningMonths[sys::rand() % 4];
    burDate.day = randomDay();
    burning.clearStart();
}

// States: 0 waits for the date, 1 reads the vaccination reply, 2 asks about shooting, 3 reads that
// reply, 4 sets the next date. If both are refused, the question comes on day D, the second on
// D+2, the outbreak on D+3 and the new date on D+4.
void EventScheduler::tickEpizootic() {
    switch (epzState) {
    case 0:
        if (!isToday(epzDate)) return;
        // With no species at capacity there is nothing to ask; the next tick only moves the date
        // on.
        if (epizooticMask() == 0) {
            epzState = 4;
            return;
        }
        // The price is fixed when the question is posted, so the amount compared on the next tick
        // is the one the player saw.
        epzPrice = epizooticCost();
        setParam(ask(kMsgEpzVaccinate, epzAnswer), "<price>", money(epzPrice));
        epzState = 1;
        break;
    case 1:
        if (epzAnswer && members() >= epzPrice) {
            protectCells();
            post(kMsgEpzOver);
            post(kSoundEpizootic);
            epzState = 4;
        } else {
            epzState = 2;
        }
        break;
    case 2:
        // Reuses epzAnswer. That works because the vaccination reply was read in state 1 and ask
        // clears the field.
        ask(kMsgEpzShoot, epzAnswer);
        epzState = 3;
        break;
    case 3:
        epzState = 4;
        if (epzAnswer) applyEpizootic();
        else spreadEpizootic();
        break;
    default:
        epzState = 0;
        epzDate = addMonths(epzDate, events_.epzPeriod);
        epzDate.day = randomDay();
        break;
    }
}

// The date moves on even when no park was closed; the message appears only for a count above 0.
void EventScheduler::tickParks() {
    if (!isToday(prkDate)) return;
    const int32_t closed = dropUnruledParks();
    if (closed > 0) setParam(post(kMsgParksClosed), "<count>", formatInt(closed));
    prkDate = addMonths(prkDate, events_.prkPeriod);
    prkDate.day = randomDay();
}

void EventScheduler::tickOffers() {
    // Checked in this order, so offers due on one day are queued photo, boat, talks.
    if (photoState == kEventIdle) {
        if (photoCount < 2 && isToday(events_.gphDates[photoCount])) {
            MessageEntry* e = ask(kMsgPhotoOffer, photoAnswer);
            setParam(e, "<members>", formatInt(events_.gphMems));
            setParam(e, "<goal>", formatInt(events_.gphGoal));
            photoState = kEventAsked;
        }
    } else if (photoState == kEventAsked) {
        ++photoCount;
        photoState = photoCount < 2 ? kEventIdle : kEventDone;
        // photoAnswer is still the reply to the offer just counted, since the next ask comes on a
        // later tick at the earliest.
        if (photoAnswer) post(kMsgStartPhoto);
    }
    if (boatState == kEventIdle) {
        if (isToday(events_.gboDate)) {
            ask(kMsgBoatOffer, boatAnswer);
            boatState = kEventAsked;
        }
    } else if (boatState == kEventAsked) {
        boatState = kEventDone;
        if (boatAnswer) post(kMsgStartBoat);
    }
    for (int i = 0; i < 3; ++i) {
        if (talkState[i] == kEventIdle) {
            if (isToday(events_.gtDates[i])) {
                // The offers' ids lie 3 apart and the start messages' ids 1 apart: the third talk
                // (i = 2) is offered with 37 and started with 44.
                setParam(ask(kMsgTalkOffer1 + 3 * i, talkAnswer[i]), "<prize>", money(events_.gtPrizes[i]));
                talkState[i] = kEventAsked;
            }
        } else if (talkState[i] == kEventAsked) {
            talkState[i] = kEventDone;
            if (talkAnswer[i]) post(kMsgStartTalk1 + i);
        }
    }
}

// The order is the file format: 13 numbers (52 bytes), then four dates of 12 bytes and two fire
// records of 20, 140 bytes in all. Everything passes through locals, so a load that fails leaves
// the scheduler as it was.
void EventScheduler::serialize(SaveSlot& slot) {
    int32_t day = lastDay;
    int32_t states[10] = {defState, winState, genState, firState, epzState, photoState, boatState,
                          talkState[0], talkState[1], talkState[2]};
    int32_t wins = winCount, photos = photoCount;
    slot.io(day);
    for (int32_t& s : states) slot.io(s);
    slot.io(wins);
    slot.io(photos);
    GameDate dates[4];
    FireRecord records[2] = {fire, burning};
    ioDate(slot, fireDate, dates[0]);
    records[0].serialize(slot, 2);
    ioDate(slot, burDate, dates[1]);
    records[1].serialize(slot, 1);
    ioDate(slot, epzDate, dates[2]);
    ioDate(slot, prkDate, dates[3]);
    if (!slot.loading()) return;
    // Each state machine's last state, and the counts that index the dates.
    const int32_t lastState[10] = {2, 2, 2, 2, 4, 2, 2, 2, 2, 2};
    // A state beyond its machine's last one fails the load; only the epizootic, at index 4, may go
    // up to 4.
    for (int i = 0; i < 10; ++i)
        if (states[i] < 0 || states[i] > lastState[i]) slot.fail();
    // 3 winters and 2 photo offers are valid although they are past the last date index, because
    // the steps test the count before using it.
    if (wins < 0 || wins > 3 || photos < 0 || photos > 2) slot.fail();
    if (!slot.storing() || slot.failed()) return;
    lastDay = day;
    defState = states[0];
    winState = states[1];
    genState = states[2];
    firState = states[3];
    epzState = states[4];
    photoState = states[5];
    boatState = states[6];
    for (int i = 0; i < 3; ++i) talkState[i] = states[7 + i];
    winCount = wins;
    photoCount = photos;
    fireDate = dates[0];
    fire = records[0];
    burDate = dates[1];
    burning = records[1];
    epzDate = dates[2];
    prkDate = dates[3];
}
