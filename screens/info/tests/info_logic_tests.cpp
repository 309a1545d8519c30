// The parts that need no running game: the level captions, the village levels, the book's
// chapters from a small book.ini, and the ambience's set choice and fades over a fake sound facade.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/game_timer.h"
#include "app/profile_file.h"
#include "screens/info/ambience.h"
#include "screens/info/book.h"
#include "screens/info/info_dialogs.h"
#include "sys/profile.h"
#include "sys/time.h"
#include "sys/window.h"
#include "world/layer_state.h"
#include "world/map_camera.h"
#include "world/map_grid.h"
#include "world/village.h"

namespace {

TEST(InfoLevels, CaptionPercentIsRoundedOnceAndStopsAtHundred) {
    const struct {
        float level;
        int percent;
    } cases[] = {{0.0f, 0}, {0.456f, 46}, {0.444f, 44}, {0.2f, 20}, {1.0f, 100}, {1.2f, 100}, {0.996f, 100}, {1e30f, 100}};
    for (const auto& c : cases) EXPECT_EQ(levelPercent(c.level), c.percent) << c.level;
}

TEST(InfoLevels, VillageEducationAndEmployment) {
    EXPECT_FLOAT_EQ(villageEducationLevel(0), 0.0f);
    EXPECT_EQ(levelPercent(villageEducationLevel(kVilEducation)), 100);
    EXPECT_EQ(levelPercent(villageEducationLevel(kVilEduLec | kVilEduSch)), 40);
    // Two employment programmes: two thirds, shown as 67.
    EXPECT_EQ(levelPercent(villageEmploymentLevel(kVilEmpAgr | kVilEmpFrs)), 67);
    EXPECT_EQ(levelPercent(villageEmploymentLevel(kVilEmployment)), 100);
    // A deer park employs the whole village, whatever else runs.
    EXPECT_EQ(levelPercent(villageEmploymentLevel(kVilDeerPark)), 100);
    EXPECT_EQ(levelPercent(villageEmploymentLevel(kVilDeerPark | kVilEmpAgr)), 100);
}

// ---- the book's chapters

class BookFile : public ::testing::Test {
protected:
    // A file of each test's own: ctest runs the tests of this fixture side by side.
    void SetUp() override {
        path_ = ::testing::TempDir() + "book_test_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
    }
    void TearDown() override { std::remove(path_.c_str()); }
    const BookChapterList& load(const std::string& ini) {
        {
            std::ofstream f(path_, std::ios::binary | std::ios::trunc);
            f << ini;
        }
        sys::flushProfileCache(path_);
        list_.load(ProfileFile(path_), [this](const std::string& key) {
            auto it = texts.find(key);
            return it == texts.end() ? std::string() : it->second;
        });
        return list_;
    }
    std::map<std::string, std::string> texts;
    BookChapterList list_;
    std::string path_;
};

TEST_F(BookFile, ChaptersInEnumOrderWithTheirParts) {
    texts["book_head"] = "The animals";
    texts["book_leo"] = "Leopard||The leopard|Big cat|Body text|Read more;docs/a.html|Two;https://x.org/b|3;c|4;d|5;e";
    texts["book_short"] = "Only a line";
    const BookChapterList& list = load(
        "[enum]\nhead\n;skipped\nleo\nshort\nbadtab\n"
        "[head]\ntab=1\n[leo]\ntab=2\nimg=5\n[short]\ntab=0\nimg=0\n[badtab]\ntab=7\nimg=1\n");
    ASSERT_EQ(list.size(), 3u); // the chapter of tab 7 is left out
    const BookChapter* head = list.at(0);
    EXPECT_TRUE(head->heading);
    EXPECT_EQ(head->tab, 1);
    EXPECT_EQ(head->listText, "The animals");
    EXPECT_EQ(head->key, "book_head");

    const BookChapter* leo = list.at(1);
    EXPECT_FALSE(leo->heading);
    EXPECT_EQ(leo->tab, 2);
    // The empty part between "||" is dropped: the parts after it move up.
    EXPECT_EQ(leo->listText, "Leopard");
    EXPECT_EQ(leo->title, "The leopard");
    EXPECT_EQ(leo->subtitle, "Big cat");
    EXPECT_EQ(leo->body, "Body text");
    ASSERT_EQ(leo->links.size(), 5u);
    EXPECT_EQ(leo->links[0].caption, "Read more");
    EXPECT_EQ(leo->links[0].target, "docs/a.html");
    ASSERT_EQ(leo->images.size(), 5u);
    EXPECT_EQ(leo->images[0].file, "leo01.qib");
    EXPECT_EQ(leo->images[0].thumbnail, "leo01i.qib");
    EXPECT_EQ(leo->images[4].authorKey, "author_leo05");

    // Fewer than four parts: what there is, the rest empty.
    const BookChapter* shortOne = list.at(2);
    EXPECT_EQ(shortOne->listText, "Only a line");
    EXPECT_TRUE(shortOne->body.empty());
    EXPECT_TRUE(shortOne->images.empty());
}

TEST_F(BookFile, MissingOrHostileEntriesFailCleanly) {
    // No file at all: an empty book.
    BookChapterList none;
    none.load(ProfileFile(path_ + ".missing"), [](const std::string&) { return std::string(); });
    EXPECT_EQ(none.size(), 0u);
    // A huge picture count is held to what two digits can name; a negative one reads as none;
    // a chapter without a section is a heading of tab 0; an empty text gives its name as list line.
    const BookChapterList& list = load("[enum]\nhuge\nneg\nnosection\n[huge]\ntab=3\nimg=2000000000\n[neg]\nimg=-4\n");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(0)->images.size(), 99u);
    EXPECT_EQ(list.at(0)->listText, "huge");
    EXPECT_TRUE(list.at(1)->images.empty());
    EXPECT_TRUE(list.at(2)->heading);
    EXPECT_EQ(list.at(2)->tab, 0);
}

// ---- the ambience over a fake sound facade

struct SoundLog {
    std::map<int, float> volume;
    std::map<int, bool> looping;
    std::vector<int> spots;
    std::vector<int> stops;
};
SoundLog& soundLog() {
    static SoundLog log;
    return log;
}

class Ambience : public ::testing::Test {
protected:
    void SetUp() override {
        sys::selectBackend(sys::BackendKind::Scripted);
        sys::script::reset();
        sys::srand(7);
        soundLog() = SoundLog{};
        AmbienceSound& s = ambienceSound();
        s.play = [](int id, bool) { soundLog().spots.push_back(id); return 1; };
        s.playLooped = [](int id) { soundLog().looping[id] = true; return 1; };
        s.stop = [](int id) { soundLog().looping[id] = false; soundLog().stops.push_back(id); return 1; };
        s.setVolume = [](int id, float v) { soundLog().volume[id] = v; return 1; };
        GridPictures pictures;
        MapGrid::create()->build(pictures);
        // Zones by quarter of the map: forest west, water east, villages in the south-west.
        MapGrid* grid = MapGrid::instance();
        for (int y = 0; y < kGridSize; ++y)
            for (int x = 0; x < kGridSize; ++x) grid->cell(x, y).zone = x < 32 ? (y < 32 ? 0 : 2) : 1;
        MapCamera::create()->setSmoothNav(false);
        LayerState::create()->setFlags(kLayerZoomedOut, false);
        AmbienceController::create();
        AmbienceSelector::create();
    }
    void TearDown() override {
        AmbienceSelector::instance(nullptr, true);
        AmbienceController::instance(nullptr, true);
        LayerState::instance(nullptr, true);
        MapCamera::instance(nullptr, true);
        MapGrid::instance(nullptr, true);
        resetAmbienceSound();
    }
    void run(int milliseconds, int step = 20) {
        for (int t = 0; t < milliseconds; t += step) {
            sys::script::advanceTime(step);
            AmbienceController::get().update();
        }
    }
    static void centreOnCell(int x, int y) { MapCamera::get().centreOn(Point{x * 36 + 18, y * 36 + 18}, false); }
};

TEST_F(Ambience, TheCentreCellsZoneChoosesTheSetAndZoomingOutTheFixedOne) {
    centreOnCell(20, 10);
    AmbienceSelector::get().update();
    EXPECT_EQ(AmbienceController::get().currentSet(), 0);
    centreOnCell(50, 20);
    EXPECT_EQ(AmbienceController::get().currentSet(), 1);
    centreOnCell(10, 50);
    EXPECT_EQ(AmbienceController::get().currentSet(), 2);
    LayerState::get().setFlags(kLayerZoomedOut, true);
    EXPECT_EQ(AmbienceController::get().currentSet(), 3);
    run(1100);
    EXPECT_FLOAT_EQ(soundLog().volume[15], 1.0f);
    EXPECT_TRUE(soundLog().looping[15]);
    EXPECT_TRUE(soundLog().spots.empty()); // set 3 has no spot sounds
    LayerState::get().setFlags(kLayerZoomedOut, false);
    EXPECT_EQ(AmbienceController::get().currentSet(), 2);
}

TEST_F(Ambience, AnEasedMoveChangesTheSetOnlyWhenItEnds) {
    centreOnCell(20, 10);
    AmbienceSelector::get().update();
    MapCamera& camera = MapCamera::get();
    camera.setSmoothNav(true);
    camera.centreOn(Point{50 * 36, 20 * 36}, true);
    GameTimer& timer = GameTimer::get();
    for (int i = 0; i < 60 && camera.moving(); ++i) {
        sys::script::advanceTime(16);
        timer.setFrameTicks(timer.elapsed());
        camera.tick();
        if (camera.moving()) {
            EXPECT_EQ(AmbienceController::get().currentSet(), 0);
        }
    }
    EXPECT_FALSE(camera.moving());
    EXPECT_EQ(AmbienceController::get().currentSet(), 1);
}

TEST_F(Ambience, CrossFadeSpotSoundsPauseAndResume) {
    centreOnCell(20, 10);
    AmbienceSelector::get().update();
    AmbienceController& c = AmbienceController::get();
    run(500);
    EXPECT_NEAR(soundLog().volume[6], 0.5f, 0.05f);
    run(600);
    EXPECT_EQ(c.channel(0)->state(), AmbienceChannel::kPlaying);
    // The first spot sound one second after the fade-in ended, the next ones 2 to 5 seconds apart.
    run(900);
    EXPECT_TRUE(soundLog().spots.empty());
    run(200);
    ASSERT_EQ(soundLog().spots.size(), 1u);
    const float pause = c.channel(0)->pause();
    EXPECT_GE(pause, 2.0f);
    EXPECT_LT(pause, 5.0f);
    for (int id : soundLog().spots) EXPECT_TRUE(id >= 7 && id <= 10) << id;

    // A scene silences it at once; the set stays and comes back from silence over a second.
    c.pause(true);
    EXPECT_FALSE(soundLog().looping[6]);
    EXPECT_EQ(c.currentSet(), 0);
    c.resume();
    run(40);
    EXPECT_LT(soundLog().volume[6], 0.1f);
    EXPECT_TRUE(soundLog().looping[6]);
    run(1100);
    EXPECT_FLOAT_EQ(soundLog().volume[6], 1.0f);

    // A set change fades the old one out while the new one fades in.
    c.switchSet(1, false);
    run(500);
    EXPECT_NEAR(soundLog().volume[6], 0.5f, 0.05f);
    EXPECT_NEAR(soundLog().volume[1], 0.5f, 0.05f);
    run(600);
    EXPECT_FALSE(soundLog().looping[6]);
    EXPECT_FLOAT_EQ(soundLog().volume[1], 1.0f);
}

TEST_F(Ambience, BadSetsAndZonesChangeNothing) {
    centreOnCell(20, 10);
    AmbienceSelector::get().update();
    AmbienceController& c = AmbienceController::get();
    c.switchSet(9, false);
    EXPECT_EQ(c.currentSet(), 0);
    // A damaged zone keeps the set that plays.
    MapGrid::get().cell(50, 20).zone = 77;
    centreOnCell(50, 20);
    EXPECT_EQ(c.currentSet(), 0);
    // Set 5: the current set's sound goes, the set stays recorded.
    c.switchSet(kAmbienceNone, true);
    EXPECT_EQ(c.currentSet(), 0);
    EXPECT_EQ(c.channel(0)->state(), AmbienceChannel::kStopped);
}

} // namespace
