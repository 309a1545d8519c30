// The boat chase on a scene 294 made in memory: small solid pictures for every static object the
// chase copies or draws, and the bow, hand and animal actors with movements of a few frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "interfaces/playlets.h"
#include "interfaces/sonik.h"
#include "og/formats.h"
#include "og/ograf.h"
#include "playlets/actor.h"
#include "playlets/engine.h"
#include "playlets/game_project.h"
#include "playlets/imaging.h"
#include "playlets/picture_packing.h"
#include "playlets/scene.h"
#include "playlets/task_queue.h"
#include "scenes/games/gsys_base.h"
#include "scenes/games/sea.h"
#include "sys/time.h"

using namespace playlets;
using namespace sea;

namespace {

// What the fake sounds did, by file name.
struct SoundLog {
    // Play counts under loops when its argument is non-zero and under plays otherwise, so a test
    // can tell a background loop from a one-shot. Looking up a name that never sounded adds an
    // entry of zeroes, which is why a check for 0 plays needs no earlier setup.
    int plays = 0, loops = 0, stops = 0;
    bool playing = false;
};
// One log serves the whole program and outlives the tests, so SetUp has to clear it. Sounds look
// their entry up by name on each call and keep no reference, so clearing the map leaves none of
// them with a dangling entry.
std::map<std::string, SoundLog>& soundLog() {
    static std::map<std::string, SoundLog> log;
    return log;
}

// The object writes to the shared log under its file name, so two sounds made from one file add to
// the same counts. GetSelf hands out the same pointer without counting holders; one Release
// therefore ends the object for all of them, and it must have been made with new.
class FakeSound : public ISound {
public:
    explicit FakeSound(std::string name) : name_(std::move(name)) {}
    int GetSelf(ISound** out) override {
        if (out) *out = this;
        return 1;
    }
    int Release() override {
        delete this;
        return 0;
    }
    int Play(int loop) override {
        SoundLog& l = soundLog()[name_];
        ++(loop ? l.loops : l.plays);
        l.playing = true;
        return 1;
    }
    int Stop() override {
        SoundLog& l = soundLog()[name_];
        ++l.stops;
        l.playing = false;
        return 1;
    }
    // A pause is logged as a stop: it raises stops and clears playing.
    int Pause() override { return Stop(); }
    int SetVolume(float) override { return 1; }
    int SetPan(float) override { return 1; }
    int SetFrequency(float) override { return 1; }
    int IsPlaying() override { return soundLog()[name_].playing; }

private:
    std::string name_;
};

// The folder it names does not exist and it lends no sound manager, fonts or employees, so the
// chase has to run on the scene made in memory. Only the surface, set by the test, and the sounds
// are working services.
class FakeServer : public IGameServer {
public:
    OgSurface* getScreenSurface() override { return surface; }
    ISoundManager* getSoundManager() override { return nullptr; }
    const char* getProgramFolder() override { return "/nonexistent/"; }
    const char* getText(const char*) override { return ""; }
    OgFont* getFont(const char*) override { return nullptr; }
    ISound* createSound(const char* file, uint32_t) override { return new FakeSound(file); }
    Employee* getEmployee(int32_t) override { return nullptr; }
    void endGame(int32_t game, int32_t result) override {
        ended = game;
        endResult = result;
    }
    OgSurface* surface = nullptr;
    int32_t ended = -1, endResult = -1;
};

// The header lies behind the pixels, not before them: the block is stride x h bytes of v, then
// kHeaderBytes more. The row length comes from cmpStride, not from w, and the same byte count goes
// into the header, so the three have to be changed together. The block then passes to the returned
// description.
DescPtr solid(int w, int h, uint8_t v) {
    const int64_t stride = ogfmt::cmpStride(w);
    const size_t bytes = size_t(stride) * size_t(h);
    BlockPtr b(ogAlloc(bytes + ogfmt::kHeaderBytes));
    std::memset(b.get(), v, bytes);
    ogfmt::writeHeader(b.get() + bytes, ogfmt::DiskHeader{0, 0, w, h, 0, OG_TYPE_CMP, int32_t(bytes), OG_FLAG_KEYED});
    return DescOfBlock(std::move(b));
}

// Position and home position are both off the screen, so a picture shows only where the chase puts
// a copy or draws it. The depth must be set before InsertByDepth, which also takes the object
// over.
void addStatic(Scene& s, uint16_t id, int w, int h) {
    auto o = std::make_unique<ImageObject>();
    o->picture = std::make_shared<Picture>(solid(w, h, 3));
    o->id = id;
    o->x = o->homeX = kOffScreen;
    o->y = o->homeY = kOffScreen;
    o->depth = 9999;
    s.InsertByDepth(std::move(o));
}

// An actor whose movements have the given frame counts; frames stand still (offset 0), the
// hot spot at the bottom centre.
std::unique_ptr<Actor> makeActor(uint16_t id, const std::vector<std::pair<uint16_t, int>>& movements) {
    auto a = std::make_unique<Actor>();
    a->id = id;
    auto pose = std::make_unique<ActorPicture>(solid(20, 10, 5), 1);
    pose->hotX = 10;
    pose->hotY = 10;
    a->pictures.push_back(std::move(pose));
    // The actor owns the pose, and its movements are built on this bare pointer as both their
    // first and last picture. It stays valid when the vector grows, because the vector holds
    // pointers and the pose itself does not move.
    ActorPicture* p = a->pictures.back().get();
    for (auto [mid, n] : movements) {
        std::vector<Movement::FrameSpec> frames;
        for (int i = 0; i < n; ++i) {
            auto f = std::make_unique<FramePicture>(solid(20, 10, 6));
            f->hotX = 10;
            f->hotY = 10;
            frames.push_back({std::move(f), CPoint{}});
        }
        a->movements.push_back(Movement::Build(mid, p, CPoint{}, std::move(frames), p, CPoint{}));
    }
    return a;
}

// The tests count pulses from these. A start of 24 frames has a frame count of 25 and a countdown
// of 26; a turn of 5 frames has 6 and 7. The starter's sound is checked with 18 pulses left, so
// the start's countdown has to stay above 18.
constexpr int kBowStartFrames = 24, kTurnFrames = 5, kSwimFrames = 8;
// A movement's frame count includes its end pose.
constexpr int kStartCountdown = kBowStartFrames + 2, kTurnCountdown = kTurnFrames + 2;

// Each test gets a fresh screen, global part and project holding one scene, and then drives the
// chase only through messages, one LOOP being one pulse. The chase works on globals such as
// CurrentScene and CurrentProject, so SetUp and TearDown must put these back for the next test.
class SeaTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundLog().clear();
        screen_.surface = ogCreateScreen(nullptr, 0, 0, 1024, 768, 0);
        server_.surface = screen_.surface;
        ViewportRect = CRect{0, 0, 1023, 767};
        CurrentScene = nullptr;
        gsys_ = std::make_unique<CGsysBase>("/nonexistent/Playlets.gam");
        gsys_->linkGame(&server_);
        gsys_->linkGsys(screen_.surface);

        auto scene = std::make_unique<Scene>();
        scene->number = kEngineScene;
        // The first static stands for the background: it only has a size and no pixels of its own.
        // It is pushed straight into the list, ahead of the pictures that addStatic sorts in by
        // depth.
        auto bg = std::make_unique<ImageObject>();
        bg->picture->width = 1024;
        bg->picture->height = 768;
        scene->statics.push_back(std::move(bg));
        for (uint16_t id : ids::kIslands) addStatic(*scene, id, 60, 30);
        for (uint16_t id : ids::kRadarIslands) addStatic(*scene, id, 6, 6);
        for (uint16_t id : ids::kBoatDirections) addStatic(*scene, id, 30, 12);
        for (uint16_t id : {ids::kClock, ids::kOverPanel, ids::kLostBanner, ids::kWonBanner}) addStatic(*scene, id, 40, 20);
        scene->AdoptObject(makeActor(ids::kBow, {{ids::kBowStart, kBowStartFrames},
                                                 {ids::kBowLeft, kTurnFrames},
                                                 {ids::kBowLeftEnd, kTurnFrames},
                                                 {ids::kBowRight, kTurnFrames},
                                                 {ids::kBowRightEnd, kTurnFrames}}),
                           true);
        // The same twelve movement numbers are looked for in the built scene by
        // TheBuiltSceneHoldsWhatTheChaseUses; a movement the chase starts to use belongs in both
        // lists.
        std::vector<std::pair<uint16_t, int>> hand;
        for (uint16_t m : {305, 309, 310, 312, 315, 316, 318, 319, 320, 321, 322, 323}) hand.push_back({m, 4});
        scene->AdoptObject(makeActor(ids::kHand, hand), true);
        scene->AdoptObject(makeActor(ids::kAnimal, {{ids::kAnimalSwim, kSwimFrames}}), true);
        CurrentProject = GameProject::MakeEmpty();
        CurrentProject->AddEntry(std::move(scene));
        // The layout of the sea is drawn at random. A fixed seed, set after the scene is ready,
        // gives a test the same islands and boats on each run.
        sys::srand(7);
    }
    void TearDown() override {
        // The chase goes first because it still uses the global part, the scene and the surface.
        // The project, which holds the scene, follows, then the pointer to the scene is cleared,
        // and the surface all of them drew on goes last.
        sea_.reset();
        gsys_.reset();
        CurrentProject.reset();
        CurrentScene = nullptr;
        ogDestroyScreen(screen_.surface);
    }

    // The chase started, past its warm-up.
    void startChase() {
        // Assigning a new chase destroys the one before it, so tests that run several cases call
        // stop first. References taken from world() or boat() belong to the old world and must be
        // fetched again.
        sea_ = std::make_unique<CSea>();
        sea_->start(kProcess);
        loops(3); // two warm-ups, then the first pulse the chase sees
    }
    void send(int32_t code, int32_t x = 0, int32_t y = 0) {
        GameMessage m = clientMessage(code, x, y);
        sea_->dispatch(&m);
    }
    void loops(int n) {
        // Pulses end early once the chase has asked to leave, so a large n does not drive a
        // finished chase. A test that needs the exact number of pulses has to check loopCount.
        for (int i = 0; i < n && sea_->requestedProcess() == 0; ++i) send(LOOP);
    }
    // The world exists only between start and stop; after stop the pointer is null and this must
    // not be called.
    CSeaWorld& world() { return *sea_->world(); }
    CPatrolBoat& boat() { return world().boat; }
    // Everything but the object taken far out of reach, so only it can meet the boat.
    void clearAround(CSeaObject* keep = nullptr) {
        // The objects stay in the world and keep their states, so firstOf still finds them and a
        // test can bring one back by setting its position. A million is out of reach even for a
        // whole chase: 2880 pulses at 15 pixels make 43200.
        for (int i = 0; i < world().count(); ++i)
            if (CSeaObject* o = world().at(i); o != keep) o->worldX += 1000000;
    }
    // The boat running straight ahead.
    void underWay() {
        // The boat waits 17 pulses, then the start counts down from 26: 43 pulses in all, counted
        // from the end of startChase. The ASSERT below leaves only this helper when it fails, not
        // the test that called it.
        loops(17 + kStartCountdown);
        ASSERT_EQ(boat().state, kStraight);
    }
    // Goes by the present state in slot order, so an object whose state has changed is no longer
    // found under its old one. Gives null when none matches.
    CSeaObject* firstOf(int32_t state) {
        for (int i = 0; i < world().count(); ++i)
            if (world().at(i)->state == state) return world().at(i);
        return nullptr;
    }

    CGsys screen_;
    FakeServer server_;
    std::unique_ptr<CGsysBase> gsys_;
    std::unique_ptr<CSea> sea_;
};

TEST_F(SeaTest, StartLaysOutTheSeaAroundTheBoat) {
    startChase();
    int islands = 0, boats = 0, targets = 0, animals = 0;
    for (int i = 0; i < world().count(); ++i) {
        CSeaObject* o = world().at(i);
        const double d = std::hypot(double(o->worldX), double(o->worldY));
        switch (o->state) {
        case kIsland: ++islands; break;
        case kPoacher: ++boats; break;
        case kTargetIdle: ++targets; break;
        case kAnimal:
            ++animals;
            // Animals keep out of a circle of 900 around the boat but lie within a square reaching
            // 3000 each way. One in a corner may thus be up to about 4243 away, which is why the
            // outer bound is checked by coordinate and not by distance.
            EXPECT_GE(d, 900.0);
            EXPECT_LE(std::max(std::abs(o->worldX), std::abs(o->worldY)), 3000);
            break;
        default: ADD_FAILURE() << "state " << o->state;
        }
    }
    EXPECT_EQ(islands, 25);
    EXPECT_EQ(targets, 1);
    // The target takes the place of a boat, so the two are counted together. About 20 are
    // expected; asking for 10 leaves room for the random draw.
    EXPECT_GE(boats + targets, 10); // about 4 in 5 of 25
    EXPECT_EQ(animals, 10);
    EXPECT_EQ(world().gameState, kRunning);
    EXPECT_EQ(boat().state, kWaiting);
    EXPECT_TRUE(gsys_->cursorHidden());
    EXPECT_EQ(soundLog()["Se_bkg.wav"].loops, 1);
    EXPECT_EQ(soundLog()["Se_wv1.wav"].loops, 1);
}

TEST_F(SeaTest, TheWorldHoldsAtMost1024Objects) {
    startChase();
    const int before = world().count();
    int added = 0;
    while (world().Add(std::make_unique<CSeaObject>(kIsland, 0, 0))) ++added;
    // The objects laid out at the start count towards the limit too. One more Add after the first
    // refusal shows that a full world goes on refusing.
    EXPECT_EQ(before + added, CSeaWorld::kSlots);
    EXPECT_FALSE(world().Add(std::make_unique<CSeaObject>(kIsland, 0, 0)));
}

TEST_F(SeaTest, ProjectionAndVisibility) {
    startChase();
    CSeaWorld& w = world();
    w.SetCamera(0, 0, 1, 0);
    struct Case {
        double dx, dy;
        bool visible;
    };
    // The far limit of 5000 still counts as visible, while 9 is too near. Sideways the view ends
    // about 45 degrees from the camera's direction: 990 across at 1000 ahead is 44.7 degrees and
    // seen, 1010 is 45.3 and not. Points behind or straight beside the camera are out.
    const Case cases[] = {
        {1000, 0, true},    {5000, 0, true},   {5001, 0, false}, {9, 0, false},      {-1000, 0, false},
        {1000, 990, true},  {1000, 1010, false}, {1000, -990, true}, {0, 1000, false},
    };
    for (const Case& c : cases) EXPECT_EQ(w.Visible(c.dx, c.dy), c.visible) << c.dx << "," << c.dy;
    // A camera given no direction looks along +x.
    w.SetCamera(0, 0, 0, 0);
    for (const Case& c : cases) EXPECT_EQ(w.Visible(c.dx, c.dy), c.visible) << "no direction " << c.dx << "," << c.dy;
    w.SetCamera(0, 0, 1, 0);

    CSeaObject ahead(kPoacher, 1000, 0);
    w.Project(ahead);
    EXPECT_EQ(ahead.screenX, 512);
    // The sum is 221.54, so the result has to be rounded; cutting off the fraction would give 221.
    EXPECT_EQ(ahead.screenY, 222); // (1/1000 + 0.0002) x 9615.38 + 210
    EXPECT_EQ(ahead.depth, 1000);
    CSeaObject left(kPoacher, 1000, -500), right(kPoacher, 1000, 500);
    w.Project(left);
    w.Project(right);
    EXPECT_LT(left.screenX, 512);
    // Equal offsets to each side mirror about the middle column 512, so the two columns add up to
    // 1024 whatever the sideways factor is.
    EXPECT_EQ(left.screenX + right.screenX, 1024);
    // Scale is Size / r, at most 1.
    struct Sized : CSeaObject {
        // Size is overridden to have a known number to scale by: 300 at a distance of 3000 gives
        // 0.1, and at 200 it would give 1.5, which is held at 1.
        Sized(int32_t x) : CSeaObject(kIsland, x, 0) {}
        int32_t Size() const override { return 300; }
    };
    Sized far(3000), near(200);
    w.Project(far);
    w.Project(near);
    EXPECT_FLOAT_EQ(far.scale, 0.1f);
    EXPECT_FLOAT_EQ(near.scale, 1.0f);
    // At the camera itself there is no distance to divide by: the object stays off the screen.
    CSeaObject here(kPoacher, 0, 0);
    w.Project(here);
    EXPECT_EQ(here.screenX, kOffScreen);
    EXPECT_EQ(here.screenY, kOffScreen);
}

TEST_F(SeaTest, DirectionPictureFollowsTheAngleToTheLineOfSight) {
    struct Case {
        double mx, my;
        int index;
    };
    // Seen along +x: straight away, a little to each side, and side-on each way; a boat that does
    // not move shows its side.
    const Case cases[] = {{1, 0, 0}, {1, 0.3, 1}, {1, -0.3, 7}, {0.01, 1, 6}, {0.01, -1, 12}, {0, 0, 6}};
    for (const Case& c : cases) EXPECT_EQ(CPoacherBoat::directionIndex(1, 0, c.mx, c.my), c.index) << c.mx << "," << c.my;
}

TEST_F(SeaTest, EngineStartsThenTheBoatRunsStraight) {
    startChase();
    clearAround();
    EXPECT_EQ(boat().Speed(), 0);
    // The wait lasts 17 pulses: after 16 the boat has not moved, and the next one begins the
    // engine's start.
    loops(16);
    EXPECT_EQ(boat().state, kWaiting);
    EXPECT_EQ(boat().x, 0);
    loops(1);
    EXPECT_EQ(boat().state, kEngineStarting);
    EXPECT_EQ(soundLog()["Se_start.wav"].plays, 0);
    // Of the 26 pulses of the start, 8 pass here and leave 18, the moment the starter is heard.
    // The boat already creeps forward, below its full 15 a pulse; the 18 pulses after that bring
    // the straight run.
    loops(kStartCountdown - 18);
    EXPECT_EQ(soundLog()["Se_start.wav"].plays, 1);
    EXPECT_GT(boat().Speed(), 0);
    EXPECT_LT(boat().Speed(), 15);
    loops(18);
    EXPECT_EQ(boat().state, kStraight);
    EXPECT_EQ(soundLog()["Se_wv2.wav"].loops, 1);
    EXPECT_EQ(soundLog()["Se_eng1.wav"].loops, 1);
    EXPECT_TRUE(boat().firstHand->Visible());
    EXPECT_TRUE(boat().secondHand->Visible());
    const int32_t x = boat().x;
    loops(2);
    // Two pulses at the full speed of 15.
    EXPECT_EQ(boat().x - x, 30);
    EXPECT_EQ(boat().y, 0);
}

TEST_F(SeaTest, AStartingEngineWithoutTheBowsStartMovementGivesNoSpeed) {
    CurrentScene = nullptr;
    CPatrolBoat noBow;
    // The speed during the start hangs on the bow's running movement. Both ways of lacking one are
    // tried: a boat made with no scene to take a bow from, then a bow that runs nothing. Each must
    // give 0.
    noBow.state = kEngineStarting;
    EXPECT_EQ(noBow.Speed(), 0);
    Actor bare; // no movements, none running
    noBow.bow = &bare;
    EXPECT_EQ(noBow.Speed(), 0);
}

TEST_F(SeaTest, TurnsRotateTheHeadingFiveDegreesAPulse) {
    startChase();
    clearAround();
    underWay();
    send(MSG_RIGHT_DOWN);
    EXPECT_EQ(boat().state, kRightStarting);
    EXPECT_EQ(boat().countdown, kTurnCountdown);
    loops(kTurnCountdown);
    EXPECT_EQ(boat().state, kRightTurning);
    EXPECT_EQ(soundLog()["Se_eng2.wav"].loops, 1);
    // With the turn already made in the countdown's last pulse these make 18 turns of 5 degrees, a
    // quarter circle from (1, 0) to (0, 1).
    loops(17); // the pulse that began the turning turned too
    EXPECT_NEAR(boat().headingX, std::cos(90 * M_PI / 180), 1e-9);
    EXPECT_NEAR(boat().headingY, 1.0, 1e-9); // y grows downward: a right turn
    send(MSG_RIGHT_UP);
    EXPECT_EQ(boat().state, kRightEnding);
    loops(kTurnCountdown);
    EXPECT_EQ(boat().state, kStraight);
    // Left and back.
    send(MSG_LEFT_DOWN);
    // The same 18 turns the other way: the last of the seven countdown pulses makes the first, and
    // 17 follow. The heading must come back to where it began, so left and right have to turn by
    // equal steps.
    loops(kTurnCountdown + 17);
    EXPECT_NEAR(boat().headingX, 1.0, 1e-9);
    EXPECT_NEAR(boat().headingY, 0.0, 1e-9);
}

TEST_F(SeaTest, ReleaseDuringTheTurnStartIsKeptUntilTheTurnEnds) {
    startChase();
    clearAround();
    underWay();
    send(MSG_LEFT_DOWN);
    send(MSG_LEFT_UP); // still starting the left turn
    EXPECT_EQ(boat().state, kLeftStarting);
    // A released left key is kept as a turn to the right, since steering the other way is what
    // ends a turn. It cannot act while the start of the turn is still running.
    EXPECT_EQ(sea_->pendingTurn(), kTurnRight);
    loops(kTurnCountdown);
    EXPECT_EQ(boat().state, kLeftTurning);
    loops(1); // the kept release ends the turn
    EXPECT_EQ(boat().state, kLeftEnding);
    EXPECT_EQ(sea_->pendingTurn(), kNoTurn);
    loops(kTurnCountdown);
    EXPECT_EQ(boat().state, kStraight);
    // Only the pulse that began the turning has rotated the heading; the pulse that takes up the
    // kept release adds no second step. The sine is negative because left is towards negative y.
    EXPECT_NEAR(boat().headingY, -std::sin(5 * M_PI / 180), 1e-9);
}

TEST_F(SeaTest, PointerSteersOncePerRecentring) {
    startChase();
    clearAround();
    underWay();
    // 600 lies right of the middle column 512, so the boat starts a right turn. That one move uses
    // up the re-centring, and the move to 400 below is ignored although it points left.
    send(MSG_MOUSE_MOVE, 600, 384);
    EXPECT_EQ(boat().state, kRightStarting);
    EXPECT_FALSE(sea_->recentred());
    // Until the next pulse re-centres the pointer, moves do nothing.
    send(MSG_MOUSE_MOVE, 400, 384);
    EXPECT_EQ(boat().state, kRightStarting);
    loops(kTurnCountdown);
    ASSERT_EQ(boat().state, kRightTurning);
    // The re-centring's own move to the middle leaves the steering to the player's next move.
    send(MSG_MOUSE_MOVE, 512, 384);
    // A move further right during a right turn changes nothing and must not use up the re-centring
    // either. Otherwise the move to 480, left of the middle, could not end the turn.
    send(MSG_MOUSE_MOVE, 515, 384);
    EXPECT_TRUE(sea_->recentred());
    send(MSG_MOUSE_MOVE, 480, 384);
    EXPECT_EQ(boat().state, kRightEnding);
}

TEST_F(SeaTest, BowBobsAndComesBackEvery16Pulses) {
    startChase();
    clearAround();
    underWay();
    const int32_t y0 = boat().bow->y;
    // Screen y grows downward, so the highest point is the smallest y and the lowest the largest.
    int32_t highest = y0, lowest = y0;
    for (int i = 0; i < 16; ++i) {
        loops(1);
        highest = std::min(highest, boat().bow->y);
        lowest = std::max(lowest, boat().bow->y);
    }
    // The test may begin at any point of the bob: after one full cycle of 16 pulses the bow is
    // back at y0, and the 40 between the two extremes does not depend on the starting point.
    EXPECT_EQ(boat().bow->y, y0);
    EXPECT_EQ(lowest - highest, 40); // a dip of 10, a rise of 30
    EXPECT_LE(highest, y0);
    EXPECT_GE(lowest, y0);
}

TEST_F(SeaTest, TheBoatTurnsAwayFromTheSideTheIslandLiesOn) {
    struct Case {
        int32_t dy, turn, state;
    };
    // Screen y grows downward: an island at negative y lies to the left of a boat heading along +x.
    for (const Case c : {Case{-40, kTurnRight, kRightStarting}, Case{40, kTurnLeft, kLeftStarting}}) {
        startChase();
        CSeaObject* island = firstOf(kIsland);
        clearAround(island);
        underWay();
        // The island is placed only now, measured from where the boat has got to; it moved while
        // its engine started. The first of the two pulses that follow notices the island and the
        // second begins the turn.
        island->worldX = boat().x + 350;
        island->worldY = boat().y + c.dy;
        loops(2);
        EXPECT_EQ(boat().avoidTurn, c.turn) << c.dy;
        EXPECT_EQ(boat().state, c.state) << c.dy;
        sea_->stop();
    }
}

TEST_F(SeaTest, AnIslandAheadIsAvoidedAndLocksTheControls) {
    startChase();
    CSeaObject* island = firstOf(kIsland);
    clearAround(island);
    underWay();
    island->worldX = boat().x + 350;
    island->worldY = boat().y - 40;
    loops(1);
    ASSERT_TRUE(boat().Avoiding());
    EXPECT_EQ(boat().avoidTurn, kTurnRight); // it lies to the left
    loops(1);
    EXPECT_EQ(boat().state, kRightStarting);
    send(MSG_LEFT_DOWN);
    send(MSG_RIGHT_UP);
    EXPECT_EQ(boat().state, kRightStarting);
    // The boat runs at 7 while it avoids the island, about half its usual 15.
    EXPECT_EQ(boat().Speed(), 7);
    // Nothing is caught while the island is being avoided.
    CSeaObject* poacher = firstOf(kPoacher);
    ASSERT_NE(poacher, nullptr);
    // 60 pixels ahead is closer than the 100 at which a poacher ends the chase in the next test,
    // so only the avoiding can keep the game running here.
    poacher->worldX = boat().x + 60;
    poacher->worldY = boat().y;
    loops(1);
    EXPECT_EQ(world().gameState, kRunning);
    // Taken away again before the avoiding ends, or the boat would touch it and lose the chase.
    poacher->worldX += 1000000;
    // The turn carries the boat out of range; the turn is then ended.
    for (int i = 0; i < 200 && boat().Avoiding(); ++i) loops(1);
    EXPECT_FALSE(boat().Avoiding());
    // Eight pulses, one more than the countdown of a turn, which leaves one for the ending to
    // begin.
    loops(kTurnFrames + 3);
    EXPECT_EQ(boat().state, kStraight);
}

TEST_F(SeaTest, TouchingAPoacherLosesAndAClickRestartsTheBoatWhereItIs) {
    startChase();
    CSeaObject* poacher = firstOf(kPoacher);
    ASSERT_NE(poacher, nullptr);
    clearAround(poacher);
    underWay();
    poacher->worldX = boat().x + 100;
    poacher->worldY = boat().y;
    loops(1);
    ASSERT_EQ(world().gameState, kLost);
    // A step of 15 out of 100 leaves 85, and twice that is the 170 checked. The push matters for
    // the restart: the boat goes on from the same place and must not touch the same poacher at
    // once.
    EXPECT_GT(poacher->worldX - boat().x, 170); // pushed ahead: twice the distance left
    loops(1);
    // The sounds change on the pulse after the loss: the quiet wave loop starts a second time, the
    // first having been at the chase's start, and the engine stops.
    EXPECT_EQ(soundLog()["Se_wv1.wav"].loops, 2);
    EXPECT_FALSE(soundLog()["Se_eng1.wav"].playing);
    EXPECT_EQ(soundLog()["Se_win.wav"].plays, 0);
    const int32_t x = boat().x, loopsBefore = sea_->loopCount();
    send(MSG_LEFT_BUTTON, 10, 10);
    EXPECT_EQ(world().gameState, kRunning);
    EXPECT_EQ(boat().state, kWaiting);
    EXPECT_EQ(boat().x, x);
    // After a loss a click does not leave the scene; it only puts the boat back to waiting.
    // Position and pulse count are kept, so the player gets no new time.
    EXPECT_EQ(sea_->requestedProcess(), 0);
    loops(1);
    EXPECT_EQ(sea_->loopCount(), loopsBefore + 1); // the time goes on
}

TEST_F(SeaTest, CatchingTheTargetWinsAndAClickLeavesWithOne) {
    startChase();
    CSeaObject* target = world().target();
    ASSERT_NE(target, nullptr);
    clearAround(target);
    underWay();
    target->worldX = boat().x + 110;
    target->worldY = boat().y + 5;
    loops(1);
    ASSERT_EQ(world().gameState, kWon);
    EXPECT_EQ(target->state, kTargetCaught);
    // As with a loss, the sound belongs to the pulse after the catch, and later pulses must not
    // play it again.
    loops(1);
    EXPECT_EQ(soundLog()["Se_win.wav"].plays, 1);
    loops(3);
    EXPECT_EQ(soundLog()["Se_win.wav"].plays, 1); // once
    // The space bar does here what a click does in AWonChaseIsNotLostToTheClock.
    send(MSG_SPACE);
    EXPECT_EQ(sea_->requestedProcess(), 1);
    EXPECT_EQ(sea_->result(), 1);
}

TEST_F(SeaTest, EscapeLeaves) {
    struct Case {
        int32_t state;
        int32_t result;
    };
    for (const Case c : {Case{kRunning, 0}, Case{kWon, 1}, Case{kLost, 0}}) {
        startChase();
        // The state is set by hand so that the three endings need no sailing. Only a won chase
        // gives 1.
        world().gameState = c.state;
        send(MSG_ESC);
        EXPECT_EQ(sea_->requestedProcess(), 1) << c.state;
        EXPECT_EQ(sea_->result(), c.result) << c.state;
        sea_->stop();
        EXPECT_EQ(sea_->world(), nullptr);
    }
}

TEST_F(SeaTest, TimeRunsOutAt2880WithResultZero) {
    startChase();
    clearAround();
    // startChase has already run 3 pulses, so this stops one short of the sound. The later counts
    // work the same way: one pulse short of the limit nothing is asked for yet, and the next one
    // ends the chase.
    loops(kLoseSoundAt - 3 - 1);
    EXPECT_EQ(soundLog()["Se_lose.wav"].loops, 0);
    loops(1);
    EXPECT_EQ(soundLog()["Se_lose.wav"].loops, 1);
    loops(kTimeLimit - kLoseSoundAt - 1);
    EXPECT_EQ(sea_->requestedProcess(), 0);
    loops(1);
    EXPECT_EQ(sea_->loopCount(), kTimeLimit);
    EXPECT_EQ(sea_->requestedProcess(), 1);
    EXPECT_EQ(sea_->result(), 0);
    sea_->stop();
    EXPECT_FALSE(soundLog()["Se_lose.wav"].playing);
}

TEST_F(SeaTest, AWonChaseIsNotLostToTheClock) {
    startChase();
    world().gameState = kWon;
    // As many pulses as a whole chase, on top of those already run, pass the limit for certain.
    // The chase still waits for the click and keeps its result of 1.
    loops(kTimeLimit);
    EXPECT_EQ(sea_->requestedProcess(), 0);
    send(MSG_LEFT_BUTTON);
    EXPECT_EQ(sea_->result(), 1);
}

TEST_F(SeaTest, TheTargetFleesToAnIslandBeyondItAndVanishes) {
    startChase();
    CSeaObject* target = world().target();
    ASSERT_NE(target, nullptr);
    clearAround(target);
    // One island behind the camera, one beyond the target.
    CSeaObject* behind = nullptr;
    CSeaObject* beyond = nullptr;
    // The first island found becomes the one behind and the second the one beyond, and the search
    // ends there.
    for (int i = 0; i < world().count() && !beyond; ++i)
        if (CSeaObject* o = world().at(i); o->state == kIsland) (behind ? beyond : behind) = o;
    behind->worldX = -600;
    behind->worldY = 0;
    beyond->worldX = 2400;
    beyond->worldY = 300;
    target->worldX = 2000;
    target->worldY = 0;
    auto* boat = static_cast<CPoacherBoat*>(target);
    // Update is called directly, so neither the boat nor the clock moves. The target stirs at a
    // random moment; the bound of 2000 ends the loop if it never does, and the ASSERT then reports
    // it.
    for (int i = 0; i < 2000 && target->state == kTargetIdle; ++i) target->Update(0, 0);
    ASSERT_EQ(target->state, kTargetFleeing);
    for (int i = 0; i < 400 && target->state == kTargetFleeing; ++i) target->Update(0, 0);
    // The chosen island is 500 pixels from the target, 400 on and 300 across, while the one behind
    // the camera is 2600 away. fleeSlot is an index into the world's slots, so it is compared
    // through at().
    EXPECT_EQ(world().at(boat->fleeSlot), beyond);
    EXPECT_EQ(target->state, kTargetEscaped);
    EXPECT_LT(std::hypot(target->worldX - 2400.0, target->worldY - 300.0), 50.0);
    // Beyond 4500 pixels the target never stirs.
    CSeaObject* other = nullptr;
    for (int i = 0; i < world().count(); ++i)
        if (world().at(i)->state == kPoacher) other = world().at(i);
    ASSERT_NE(other, nullptr);
    // An ordinary poacher is made an idle target just by its state and put 4600 away. It gets the
    // same 2000 updates that were enough for the near one, so its staying idle comes from the
    // distance.
    other->state = kTargetIdle;
    other->worldX = 4600;
    other->worldY = 0;
    for (int i = 0; i < 2000; ++i) other->Update(0, 0);
    EXPECT_EQ(other->state, kTargetIdle);
}

TEST_F(SeaTest, RestartingTheSceneBuildsANewWorld) {
    startChase();
    // What the scene holds itself: the background, 7 pictures in the two island lists, 13 boat
    // directions and the 4 panel and banner pictures, 25 in all. It must follow what SetUp adds.
    constexpr size_t kOwn = 1 + 3 + 4 + 13 + 4;
    // An island adds one copied picture and a boat or target 14; animals add none. With 25 islands
    // and 20 boats that would be 25 + 280 = 305 copies.
    auto copies = [this] {
        size_t n = 0;
        for (int i = 0; i < world().count(); ++i) {
            const int32_t st = world().at(i)->state;
            n += st == kIsland ? 1 : st == kPoacher || st == kTargetIdle ? 14 : 0;
        }
        return n;
    };
    EXPECT_EQ(CurrentScene->statics.size(), kOwn + copies());
    const size_t actors = CurrentScene->objects.size();
    sea_->stop();
    EXPECT_EQ(CurrentScene->statics.size(), kOwn); // the copies are gone
    // Back to the bow, hand and animal that SetUp gave. Copies left behind by stop would pile up
    // with each restart, which the equal counts after the second start rule out.
    EXPECT_EQ(CurrentScene->objects.size(), 3u);
    sea_->start(kProcess);
    loops(3);
    EXPECT_EQ(CurrentScene->statics.size(), kOwn + copies());
    EXPECT_EQ(CurrentScene->objects.size(), actors);
    EXPECT_EQ(sea_->loopCount(), 3);
    EXPECT_EQ(world().gameState, kRunning);
}

} // namespace

// ---- The chase on the scene data the build made ----

#if defined(SEA_GAME_DIR)
#include <unistd.h>

#include <filesystem>

namespace {

TEST(SeaData, TheBuiltSceneHoldsWhatTheChaseUses) {
    const std::filesystem::path before = std::filesystem::current_path();
    // The built data is used from its own folder, so the working folder is changed here and put
    // back at the end.
    ASSERT_EQ(chdir(SEA_GAME_DIR), 0);
    FakeServer server;
    CGsys screen;
    screen.surface = ogCreateScreen(nullptr, 0, 0, 1024, 768, 0);
    server.surface = screen.surface;
    InstallSceneParts();
    {
        // The inner block makes the global part and the chase go before the project and the
        // surface they use are taken down.
        CGsysBase gsys(std::string(SEA_GAME_DIR) + "/Playlets/Playlets.gam");
        gsys.linkGame(&server);
        gsys.linkGsys(screen.surface);
        Scene* s = GetScene(kEngineScene);
        ASSERT_NE(s, nullptr);
        std::vector<uint16_t> statics(std::begin(ids::kIslands), std::end(ids::kIslands));
        statics.insert(statics.end(), std::begin(ids::kRadarIslands), std::end(ids::kRadarIslands));
        statics.insert(statics.end(), std::begin(ids::kBoatDirections), std::end(ids::kBoatDirections));
        for (uint16_t id : {ids::kClock, ids::kOverPanel, ids::kLostBanner, ids::kWonBanner}) statics.push_back(id);
        for (uint16_t id : statics) EXPECT_NE(s->FindStaticObject(id, 0), nullptr) << id;
        // A failed ASSERT leaves only this lambda, so one missing actor does not keep the others
        // from being checked.
        auto movements = [&](uint16_t actor, std::vector<uint16_t> list) {
            auto* a = dynamic_cast<Actor*>(FindSceneObject(s, actor, 0));
            ASSERT_NE(a, nullptr) << actor;
            for (uint16_t m : list) EXPECT_NE(a->FindMovement(m), nullptr) << actor << " movement " << m;
        };
        movements(ids::kBow, {296, 299, 301, 302, 304});
        movements(ids::kHand, {305, 309, 310, 312, 315, 316, 318, 319, 320, 321, 322, 323});
        movements(ids::kAnimal, {ids::kAnimalSwim});
        // The starter is heard only when the engine's start lasts past its 18th pulse.
        auto* bow = dynamic_cast<Actor*>(FindSceneObject(s, ids::kBow, 0));
        ASSERT_NE(bow, nullptr);
        // The count plus one is the countdown the start begins with. Were it below 18, it would
        // never pass through 18 and the starter would stay silent.
        EXPECT_GE(bow->FindMovement(ids::kBowStart)->FrameCount() + 1, 18u);

        // A chase on it: the picture is drawn, the boat gets under way and the radar is up.
        sys::srand(11);
        CSea chase;
        chase.start(kProcess);
        // 60 pulses cover the 3 of the beginning, the wait of 17 and a start of up to 40; a longer
        // start movement in the data needs more here.
        for (int i = 0; i < 60; ++i) {
            GameMessage m = clientMessage(LOOP);
            chase.dispatch(&m);
        }
        EXPECT_EQ(chase.world()->boat.state, kStraight);
        const uint16_t* px = ogSurfacePixels(screen.surface, nullptr, nullptr);
        // Pixels are reached as y x 1024 + x, so this is column 300 of row 100. The check below
        // compares rows 700 and 300 of column 500.
        EXPECT_NE(px[100 * 1024 + 300], 0); // the sky
        EXPECT_NE(px[700 * 1024 + 500], px[300 * 1024 + 500]); // the deck is not the sea
        chase.stop();
    }
    CurrentProject.reset();
    CurrentScene = nullptr;
    ogDestroyScreen(screen.surface);
    std::filesystem::current_path(before);
}

} // namespace
#endif
