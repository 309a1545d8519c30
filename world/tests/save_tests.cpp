// The save file of a whole game through the session: its header, the size of each part, a save
// that loads back into the same bytes, damaged files refused with the game in play untouched,
// failed writes that keep the old file, and the slot manager.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "events_fixture.h"
#include "world/save_slot.h"
#include "world/slot_manager.h"

using namespace evtest;

namespace {

// The fixture gives each test a game session on EventsTest plus its own folder on disk. play()
// builds a busy game, save() writes it through the session and hands back the file's bytes, and
// partOffsets() tells where each part lies in them, so that tests can compare whole files or
// damage one chosen word.
class SaveTest : public EventsTest {
protected:
    void SetUp() override {
        EventsTest::SetUp();
        // The process id and the test's name keep test programs running side by side out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("world_save_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run with the same process id may have left files here, and several tests
        // depend on a slot being absent at the start.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The trailing slash matters: paths are made by plain joining, as in programFolder +
        // "save/slot06.sav".
        programFolder = folder.string() + "/";
        session = &GameSession::get();
        // The faults are shared by all slots, not held by one, so a fault still armed would make
        // the next test's saves fail.
        SaveSlot::writeFaults() = SaveWriteFaults{};
    }
    void TearDown() override {
        // A failed ASSERT leaves a test at once and skips its own cleanup, so the faults are
        // disarmed here too.
        SaveSlot::writeFaults() = SaveWriteFaults{};
        std::filesystem::remove_all(folder);
        EventsTest::TearDown();
    }

    // A game at the level with every part at work: land, fire zones, a fire burning, a winter, the
    // office, a fund paying, a membership programme, a deal in the log, and days through the
    // session's own tick.
    void play(int32_t level, int days) {
        // The level start comes first because it resets the world; whatever is set up below would
        // be lost if it came later.
        session->startLevel(level);
        MapGrid::get().build(worldtest::landRect(0, 0, 63, 63, 30));
        LeopardCounter::get().reset();
        // Ten cells, (20, 40) to (29, 40), are marked as fire zone for the fire dated below. The
        // flags go on after build(), which makes the cells anew.
        for (int x = 20; x < 30; ++x) MapGrid::get().cell(x, 40).flags |= kCellFireZone2;
        ScenarioEvents e;
        // The dates are counted from the current day, so dateIn() has to run after the level start
        // has put the clock back.
        e.firOn = true;
        e.firDate = dateIn(20);
        e.winOn = true;
        e.winDates[0] = dateIn(30);
        e.gphDates[0] = dateIn(12);
        scheduler->setEvents(e);
        Office& office = Office::get();
        office.setInvitationWait(60);
        Adviser::Setup informer;
        informer.mode = kInformer;
        informer.salary = 50;
        office.adviser(2)->setup(informer);
        FundRecord& f = *fundRecord(4);
        // Equal lower and upper bounds leave no spread in the amount or the probability, so the
        // fund's outcome does not hang on chance.
        f.aMin = f.aMax = 4000;
        f.pMax = f.pMin = 1.0f;
        f.factors[kAccountPoa] = 1.0f;
        // Long enough for the fund to be still paying after the 400 frames of the round-trip test,
        // which checks for kFundPaying.
        f.tPay = 720;
        setFundState(kFundApply, 4, 4000, kAccountPoa);
        MembershipRecord* m = membershipRecord(kDealIdMemPrv);
        m->yearLimit = 600;
        m->unitCost = 10;
        m->unitProfit = 5.0f;
        startProgramme(kDealIdMemPrv, 240);
        // The money is in the account before the deal starts, so that the deal can be paid for.
        setMoney(kAccountCommon, 50000);
        DealSelection::get().select(kDealIdFirTea);
        startDeal(kDealIdFirTea);
        // The deal has started by now; clearing drops the selection only, and the saved game has
        // no deal picked.
        DealSelection::get().clear();
        GameClock::get().setSpeed(3);
        GameTimer& timer = GameTimer::get();
        const int64_t step = ticks(1.0);
        // Time moves by whole frames of one second through tick(), not by nextDay(), so the
        // scheduler, the tickers and the history run as they do in play.
        for (int i = 0; i < days; ++i) {
            timer.setFrameTicks(timer.frameTicks() + step);
            session->tick();
        }
    }
    std::vector<uint8_t> save(SaveSlot& slot) {
        // EXPECT and not ASSERT: a fatal assertion needs a function returning void. After a failed
        // save the function goes on and returns whatever the slot's file holds.
        EXPECT_TRUE(session->saveOrLoad(true, slot));
        return read(slot.path());
    }
    static std::vector<uint8_t> read(const std::string& path) {
        // A file that cannot be opened gives an empty vector and no error, so a missing save shows
        // up as a difference in the comparison.
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    static void write(const std::string& path, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary that closes at the end of the statement, so all bytes are in
        // the file before the next line loads it.
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                       std::streamsize(bytes.size()));
    }
    // Where each part starts in the file, in the session's order.
    std::vector<size_t> partOffsets() {
        // The slot serves only as a buffer to serialize into; no test reads this file back.
        // Opening it for writing puts the header in the buffer, so the first offset is 24 and not
        // 0.
        SaveSlot slot(programFolder + "offsets.sav");
        slot.open(true);
        // This order must match both the session's own and the Part enum below. A part out of
        // place would shift the later offsets, and the damage tests would hit the wrong fields.
        Serializable* parts[] = {&GameClock::get(),     &MapGrid::get(),       &LeopardCounter::get(), &MapObjectList::get(),
                                 &AreaSelection::get(), &MapCamera::get(),     &FinanceModel::get(),   &HistoryRecorder::get(),
                                 &Office::get(),        &DealSelection::get(), &LayerState::get(),     &EventScheduler::get(),
                                 &FundTicker::get(),    &MembershipTicker::get(), &OutcomeMonitor::get()};
        std::vector<size_t> at;
        for (Serializable* p : parts) {
            at.push_back(slot.buffer().size());
            p->serialize(slot);
        }
        // The funds and the membership programmes are written by free functions, not by
        // Serializable objects, hence the separate steps. The last entry is the end of the file,
        // so 17 parts give 18 offsets.
        at.push_back(slot.buffer().size());
        serializeFunds(slot);
        at.push_back(slot.buffer().size());
        serializeMembership(slot);
        at.push_back(slot.buffer().size());
        return at;
    }

    std::filesystem::path folder;
    std::string programFolder;
    GameSession* session = nullptr;
};

// Indexes into the result of partOffsets(), in the same order. kEnd is both the number of parts
// and the index of the end offset.
enum Part { kClock, kGrid, kCounter, kObjects, kArea, kCamera, kFinance, kHistory, kOffice, kDeals,
            kLayers, kScheduler, kFundTicker, kMemberTicker, kOutcome, kFunds, kMembership, kEnd };

TEST_F(SaveTest, ANewGameIs692181BytesInItsParts) {
    session->startLevel(2); // no geo_enum.ini here: the 36 fixed objects only
    const std::vector<size_t> at = partOffsets();
    // Sums are split where a part has sections: the grid is 4096 cells of 152 bytes and 8 bytes
    // more, 622,600 in all. With the 24 bytes of the header the whole list adds up to 692,181. A
    // field added to any part changes its entry here and the total below.
    const size_t sizes[kEnd] = {32, 4096 * 152 + 8, 8, 15320 + 4, 18, 8, 48, 52656 + 132 + 4, 196, 22, 4, 140, 4, 4, 5, 920, 32};
    ASSERT_EQ(at.size(), size_t(kEnd) + 1);
    EXPECT_EQ(at[0], 24u);
    for (int p = 0; p < kEnd; ++p) EXPECT_EQ(at[size_t(p) + 1] - at[size_t(p)], sizes[p]) << "part " << p;
    SaveSlot slot(0, programFolder);
    EXPECT_EQ(save(slot).size(), 692181u);
}

TEST_F(SaveTest, TheHeaderRoundsTheLeopardsAndCarriesTheLevel) {
    session->startLevel(1);
    const struct {
        float value;
        int32_t header;
    } cases[] = {{12.0f, 12}, {13.0f, 13}, {12.3f, 12}, {12.5f, 13}, {0.0f, 0}};
    for (const auto& c : cases) {
        // addBonus() takes a difference, so the current value is subtracted to land on the wanted
        // one whatever the round before left.
        LeopardCounter::get().addBonus(c.value - LeopardCounter::get().value());
        SaveSlot slot(0, programFolder);
        // The header is filled from the world when the slot is opened for writing; no part has to
        // be serialized to check it. Halves round up: 12.5 becomes 13 while 12.3 becomes 12.
        ASSERT_TRUE(slot.open(true));
        EXPECT_EQ(slot.header().leopards, c.header) << c.value;
        EXPECT_EQ(slot.header().reserved, 2) << "level 1, stored as 2";
        slot.close();
    }
    // Forty days pass the end of the first month. Months count from 0, so the header must say
    // month 1 of year 0.
    for (int i = 0; i < 40; ++i) GameClock::get().nextDay();
    SaveSlot slot(0, programFolder);
    const std::vector<uint8_t> bytes = save(slot);
    ASSERT_TRUE(slot.checkHeader());
    EXPECT_EQ(slot.header().month, 1);
    EXPECT_EQ(slot.header().year, 0);

    // Loaded at another level, the game goes back to its own; a header without a level keeps
    // the one in force.
    session->startLevel(0);
    ASSERT_TRUE(session->saveOrLoad(false, slot));
    EXPECT_EQ(session->level(), 1);
    EXPECT_EQ(GameClock::get().totalDays(), 40);
    std::vector<uint8_t> older = bytes;
    // Bytes 0 to 7 are the magic and the level word starts at 8, lowest byte first. It holds 2
    // here, so clearing one byte clears the word. Levels are stored plus one, which leaves 0 free
    // to mean that no level is given.
    older[8] = 0;
    write(slot.path(), older);
    session->startLevel(0);
    ASSERT_TRUE(session->saveOrLoad(false, slot));
    EXPECT_EQ(session->level(), 0);
    EXPECT_EQ(GameClock::get().speed(), 4) << "the easy level runs at the fastest speed";
}

TEST_F(SaveTest, SaveLoadSaveGivesTheSameBytes) {
    play(1, 400);
    // These checks make sure the game has something to save: without a fire, a logged deal and a
    // paying fund the byte comparison would pass over nearly idle parts. The call to first() must
    // stay above the vector of that name, which hides it from there on.
    EXPECT_TRUE(first(kObjFireArea)->working() || scheduler->firState != 0) << "the fire came";
    EXPECT_GT(HistoryRecorder::get().dealLog().size(), 0u);
    EXPECT_EQ(fundRecord(4)->state, kFundPaying);
    // Two slots, so that the second save does not overwrite the file still to be loaded.
    SaveSlot a(0, programFolder), b(1, programFolder);
    const std::vector<uint8_t> first = save(a);
    const GameDate date = GameClock::get().date();
    const float leopards = LeopardCounter::get().value();
    // A different level and day count change the state, so anything the load failed to bring back
    // would keep the other game's value and show in the bytes.
    play(2, 30); // another game meanwhile
    ASSERT_TRUE(session->saveOrLoad(false, a)) << session->loadError();
    EXPECT_EQ(GameClock::get().date(), date);
    EXPECT_FLOAT_EQ(LeopardCounter::get().value(), leopards);
    EXPECT_EQ(session->level(), 1);
    // Comparing whole files covers every saved field without naming them, also those added later.
    EXPECT_EQ(save(b), first);
    EXPECT_TRUE(queue->empty()) << "the load's reset emptied the queue";
}

TEST_F(SaveTest, DamagedFilesAreRefusedAndTheGameStaysAsItWas) {
    play(2, 100);
    SaveSlot slot(0, programFolder);
    const std::vector<uint8_t> good = save(slot);
    const std::vector<size_t> at = partOffsets();
    // The offsets come from serializing the world again after the save. If the ends differ, they
    // do not describe this file and the damage below would land anywhere.
    ASSERT_EQ(at.back(), good.size());
    // In the objects part the count of cells is at byte 17 and the cells follow it. Only with no
    // cells does the equipment kind sit right behind, at byte 21, where two of the cases write.
    ASSERT_TRUE(nth<MapObject>(kObjPoaTeam)->cells.empty()) << "the first team's equipment follows its count";
    // Writes the lowest byte first, the order of the words in the file.
    auto putWord = [](std::vector<uint8_t>& b, size_t pos, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[pos + size_t(i)] = uint8_t(v >> (8 * i));
    };
    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    // The offsets are relative to a part's start, as in at[kGrid] + 4096 * 152 - 4, the last word
    // of the last cell. Most bad values lie just past their range, such as month 12 where months
    // run from 0 to 11. The deal log's count sits at 52656 + 132 = 52788 in the history, and 1000
    // promises more entries than the file has. The later lambdas refer to at and putWord, so the
    // table must not outlive them.
    const Damage damages[] = {
        {"cut inside the header", [](std::vector<uint8_t>& b) { b.resize(23); }},
        {"the header alone", [](std::vector<uint8_t>& b) { b.resize(24); }},
        {"cut inside the grid", [](std::vector<uint8_t>& b) { b.resize(100000); }},
        {"the last byte missing", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"a byte too many", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"a foreign magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"another version's magic", [](std::vector<uint8_t>& b) { b[7] = '1'; }},
        {"a level word of 9", [&](std::vector<uint8_t>& b) { putWord(b, 8, 9); }},
        {"month 12", [&](std::vector<uint8_t>& b) { putWord(b, at[kClock] + 8, 12); }},
        {"a NaN in the grid", [&](std::vector<uint8_t>& b) { putWord(b, at[kGrid] + 8, 0x7fc00000u); }},
        // 1e9 itself, in the last field of the last cell.
        {"a grid value of 1e9", [&](std::vector<uint8_t>& b) { putWord(b, at[kGrid] + 4096 * 152 - 4, 0x4E6E6B28u); }},
        {"minus infinity in the history", [&](std::vector<uint8_t>& b) { putWord(b, at[kHistory] + 4, 0xff800000u); }},
        {"4097 cells", [&](std::vector<uint8_t>& b) { putWord(b, at[kObjects] + 17, 4097); }},
        {"equipment kind 18", [&](std::vector<uint8_t>& b) { putWord(b, at[kObjects] + 21, 18); }},
        {"equipment kind -2", [&](std::vector<uint8_t>& b) { putWord(b, at[kObjects] + 21, uint32_t(-2)); }},
        {"a deal log without its entries", [&](std::vector<uint8_t>& b) { putWord(b, at[kHistory] + 52788, 1000); }},
        {"an office mode of 4", [&](std::vector<uint8_t>& b) { putWord(b, at[kOffice] + 4, 4); }},
        {"a deal of id 17", [&](std::vector<uint8_t>& b) { putWord(b, at[kDeals] + 1, 17); }},
        {"a win count of 4", [&](std::vector<uint8_t>& b) { putWord(b, at[kScheduler] + 44, 4); }},
        {"a photo count of 3", [&](std::vector<uint8_t>& b) { putWord(b, at[kScheduler] + 48, 3); }},
        {"a fund in state 7", [&](std::vector<uint8_t>& b) { putWord(b, at[kFunds], 7); }},
        {"a programme step of 12", [&](std::vector<uint8_t>& b) { putWord(b, at[kMembership] + 8, 12); }},
    };
    for (const Damage& d : damages) {
        // Each case starts from the good bytes, so a refusal comes from this one damage alone.
        std::vector<uint8_t> bytes = good;
        d.apply(bytes);
        write(slot.path(), bytes);
        // The game in play changes meanwhile, so that a load that went ahead would show.
        GameClock::get().nextDay();
        // Slots 1 and 2 take the game before and after, leaving the damaged file in slot 0 alone.
        SaveSlot before(1, programFolder);
        const std::vector<uint8_t> inPlay = save(before);
        EXPECT_FALSE(session->saveOrLoad(false, slot)) << d.what;
        EXPECT_FALSE(session->loadError().empty()) << d.what;
        // Byte 7 is the last character of the magic and tells the version. Only a '1' there counts
        // as another version; the case with 'X' in byte 0 keeps its own byte 7 and is plain
        // damage. The size is tested before the byte is read.
        EXPECT_EQ(session->slotFault(), bytes.size() > 7 && bytes[7] == '1' ? SlotFault::kOtherVersion : SlotFault::kDamaged)
            << d.what;
        SaveSlot after(2, programFolder);
        EXPECT_EQ(save(after), inPlay) << d.what << ": the game in play is untouched";
    }
    // Just inside the limits still loads: the largest float below 1e9, negative, in the grid.
    std::vector<uint8_t> edge = good;
    // Floats near 1e9 are 64 apart, so this word is -999,999,936. It shows that the limit shuts
    // out 1e9 itself and nothing below, and that it goes by magnitude, not by sign.
    putWord(edge, at[kGrid] + 4096 * 152 - 4, 0xCE6E6B27u);
    write(slot.path(), edge);
    EXPECT_TRUE(session->saveOrLoad(false, slot)) << session->loadError();
    write(slot.path(), good);
    EXPECT_TRUE(session->saveOrLoad(false, slot));
    // A load that succeeds must also clear the error and the fault left by the refusals before it.
    EXPECT_TRUE(session->loadError().empty());
    EXPECT_EQ(session->slotFault(), SlotFault::kNone);
    SaveSlot missing(5, programFolder);
    EXPECT_FALSE(session->saveOrLoad(false, missing));
    EXPECT_EQ(session->loadError(), "there is no such file");
    // A missing file reports the same fault as a damaged one; only the text of loadError() tells
    // them apart.
    EXPECT_EQ(session->slotFault(), SlotFault::kDamaged);
}

TEST_F(SaveTest, AFileThatFitsOnlyTheObjectsInPlayIsRefusedBeforeAnythingChanges) {
    // The game in play holds one object more than a new game builds: its file passes a walk over
    // the objects in play, but the load reads into the new game's objects.
    session->startLevel(2);
    MapObjectList& list = MapObjectList::get();
    std::vector<std::string> keys = {"d_lake"};
    list.load(keys, ProfileFile());
    // The 36 fixed objects and the one just added. If the key added nothing, the file would fit a
    // new game and the refusal below would prove nothing.
    ASSERT_EQ(list.size(), 37u);
    SaveSlot slot(0, programFolder);
    save(slot);
    // One more day makes the game in play differ from the file, so a load that went through would
    // change the bytes compared at the end.
    GameClock::get().nextDay();
    SaveSlot before(1, programFolder);
    const std::vector<uint8_t> inPlay = save(before);
    EXPECT_FALSE(session->saveOrLoad(false, slot));
    EXPECT_EQ(session->slotFault(), SlotFault::kDamaged);
    EXPECT_EQ(list.size(), 37u) << "the objects in play stay";
    SaveSlot after(2, programFolder);
    EXPECT_EQ(save(after), inPlay) << "no fresh game in the place of the one in play";
}

TEST_F(SaveTest, AFailedSaveLeavesTheOldFile) {
    play(2, 50);
    SaveSlot slot(3, programFolder);
    const std::vector<uint8_t> old = save(slot);
    // The new game must differ from the saved one, or an overwritten file could not be told from a
    // kept one.
    play(2, 80);
    // The failures fall at the ends and borders: before the first byte, after it, at the end of
    // the 24-byte header, on both sides of 65536, deep in the body and one byte before the end.
    for (int64_t at : {int64_t(0), int64_t(1), int64_t(24), int64_t(65535), int64_t(65536), int64_t(65537),
                       int64_t(400000), int64_t(old.size()) - 1}) {
        // Starting from empty faults keeps one fault armed at a time, so each failure has a single
        // cause.
        SaveSlot::writeFaults() = SaveWriteFaults{};
        SaveSlot::writeFaults().failWriteAt = at;
        EXPECT_FALSE(session->saveOrLoad(true, slot)) << "fails after " << at << " bytes";
        EXPECT_EQ(session->slotFault(), SlotFault::kDiskFull) << at;
        EXPECT_EQ(read(slot.path()), old) << at;
        EXPECT_FALSE(std::filesystem::exists(slot.path() + ".tmp")) << at;
    }
    SaveSlot::writeFaults() = SaveWriteFaults{};
    SaveSlot::writeFaults().failFlush = true;
    EXPECT_FALSE(session->saveOrLoad(true, slot));
    EXPECT_EQ(read(slot.path()), old);
    SaveSlot::writeFaults() = SaveWriteFaults{};
    // Here all bytes have been written and only the last step fails, so both the old file and the
    // removal of the temporary one are checked again.
    SaveSlot::writeFaults().failRename = true;
    EXPECT_FALSE(session->saveOrLoad(true, slot));
    EXPECT_EQ(read(slot.path()), old);
    EXPECT_FALSE(std::filesystem::exists(slot.path() + ".tmp"));
    SaveSlot::writeFaults() = SaveWriteFaults{};
    // Shows that the failures came from the faults and that the slot can still be used after them.
    EXPECT_NE(save(slot), old) << "with the faults gone the save goes through";
}

// A link planted at the temporary name (or a stale temporary file) is removed, never written
// through: the file it points to keeps its bytes, and the save lands in the slot.
TEST_F(SaveTest, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
    play(2, 50);
    SaveSlot slot(2, programFolder);
    // The first save also makes the save folder, without which nothing could be planted in it.
    save(slot);
    const std::string victim = (folder / "victim.txt").string();
    for (bool link : {true, false}) {
        std::ofstream(victim) << "precious";
        // remove() deletes a link itself and not its target, so the victim stays.
        std::filesystem::remove(slot.path() + ".tmp");
        if (link) std::filesystem::create_symlink(victim, slot.path() + ".tmp");
        else std::ofstream(slot.path() + ".tmp") << "stale";
        EXPECT_TRUE(session->saveOrLoad(true, slot)) << link;
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious") << link;
        // symlink_status() looks at the name without following it. A plain exists() follows links
        // and would report a dangling one as gone.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(slot.path() + ".tmp"))) << link;
        EXPECT_TRUE(session->saveOrLoad(false, slot)) << session->loadError();
    }
}

TEST_F(SaveTest, TheSaveFolderIsMadeWhenMissing) {
    session->startLevel(2);
    SaveSlot slot(4, programFolder);
    ASSERT_FALSE(std::filesystem::exists(folder / "save"));
    EXPECT_TRUE(session->saveOrLoad(true, slot));
    // Slots count from 0 and file names from 1, so slot 4 is slot05.sav.
    EXPECT_TRUE(std::filesystem::exists(folder / "save/slot05.sav"));
    SaveSlot nowhere(0, "/nonexistent/folder/");
    EXPECT_FALSE(session->saveOrLoad(true, nowhere)) << "a folder that cannot be made fails the save";
    EXPECT_EQ(session->slotFault(), SlotFault::kFolderNotWritable);
    // A good save after the failed one must clear the fault.
    EXPECT_TRUE(session->saveOrLoad(true, slot));
    EXPECT_EQ(session->slotFault(), SlotFault::kNone);
}

TEST_F(SaveTest, TheSlotManagerKeepsSixSlotsAndTheChoice) {
    // Puts a manager working in the test's folder in the place of the shared one, since the calls
    // of saveOrLoad() without a slot below go to the manager's current slot.
    SlotManager::instance(new SlotManager(programFolder), true);
    SlotManager& slots = SlotManager::get();
    EXPECT_EQ(slots.slot(5)->path(), programFolder + "save/slot06.sav");
    EXPECT_EQ(slots.slot(6), nullptr);
    slots.setCurrent(2);
    // Only 0 to 5 are slots; an index outside is ignored and the choice of 2 stays.
    slots.setCurrent(7);
    EXPECT_EQ(slots.current(), 2);
    slots.beginDialog();
    EXPECT_TRUE(slots.inDialog());
    EXPECT_TRUE(slots.slot(2)->empty());
    session->startLevel(2);
    for (int i = 0; i < 70; ++i) GameClock::get().nextDay();
    EXPECT_TRUE(session->saveOrLoad(true));
    slots.endDialog();
    EXPECT_FALSE(slots.inDialog());
    EXPECT_FALSE(slots.slot(2)->empty());
    EXPECT_TRUE(slots.slot(1)->empty());
    EXPECT_EQ(slots.slot(2)->header().month, 2) << "the dialogs show the date without reading the body";
    std::ofstream(programFolder + "save/slot01.sav") << "ZEL:Tai1 and more";
    // The file was written behind the manager's back, so its view of the slots has to be read
    // again.
    slots.refreshAll();
    EXPECT_TRUE(slots.slot(0)->empty()) << "a wrong magic shows the slot as empty";
    // The new level puts the day count back to 0, so the 70 days can only come from the current
    // slot's file.
    session->startLevel(2);
    EXPECT_TRUE(session->saveOrLoad(false));
    EXPECT_EQ(GameClock::get().totalDays(), 70);
}

} // namespace
