// The talks and the offices on the built game folder's scenes, through the client: a player plays
// each talk to a win and to a loss, and works in both offices. The server lends the game's fonts
// and texts so the windows read as in the game; with TAIGRUN_SCENE_SHOTS set to a folder, frames
// are written there as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/tests/png_io.h"
#include "game_folder_server.h"
#include "talks_fixture.h"
#include "playlets/actor.h"
#include "playlets/imaging.h"
#include "playlets/movement.h"
#include "playlets/scene.h"
#include "scenes/games/game_client.h"
#include "scenes/games/office_scenes.h"
#include "scenes/games/processor.h"
#include "scenes/games/talks.h"
#include "interfaces/employee.h"

namespace {

using talktest::join;

class Adviser : public Employee {
public:
    explicit Adviser(int i) : description_(join("Adviser ", i, " looks after this field of the fund's work.")) {}
    void setWorkMode(int32_t m) override { mode = m; }
    int32_t value() const override { return 0; }
    int32_t workMode() const override { return mode; }
    int32_t salary() const override { return 900; }
    const std::string& description() const override { return description_; }
    const std::string& greeting() const override { return greeting_; }
    std::string problemText() override { return "There is a village by the river where the poachers buy their traps. Shall we start a school programme there?"; }
    bool adviceCheck(int32_t i) override { return i < 2; }
    // The pointer leads into this adviser's own array, so it holds only while the adviser stays
    // where it is in memory; an index outside 0 and 1 gives null.
    const AdviceEntry* adviceItem(int32_t i) const override { return i >= 0 && i < 2 ? &items_[size_t(i)] : nullptr; }
    void adviceAction(int32_t) override {}
    int32_t mode = 2;

private:
    std::string description_, greeting_ = "Good morning! Everything is quiet today.";
    std::array<AdviceEntry, 2> items_{AdviceEntry{"Yes, start the programme."},
                                     AdviceEntry{"Not now, thank you."}};
};

class GameServer : public GameFolderServer {
public:
    GameServer() {
        // Filling the vector may move the advisers. That is over before getEmployee gives out the
        // address of an element, so the vector must keep its size of 8 from here on.
        for (int i = 0; i < 8; ++i) advisers.emplace_back(i);
    }
    Employee* getEmployee(int32_t i) override { return i >= 0 && i < 8 ? &advisers[size_t(i)] : nullptr; }
    std::vector<Adviser> advisers;
};

class TalksGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(TAIGRUN_GAME_DIR) + "/Playlets/0168.nl"))
            GTEST_SKIP() << "the game folder has no talk scenes";
        client = static_cast<CGameClient*>(createGameClient(&server));
    }
    // Runs after a skipped SetUp too, when no client was made and the pointer is still null.
    void TearDown() override {
        if (client) client->release();
    }
    CGameScene* active() { return client->processor()->activeScene(); }
    // Sends up to n LOOP messages and stops as soon as no scene is active, so a caller may ask for
    // more pulses than the scene has left.
    void pulse(int n) {
        for (int i = 0; i < n && active(); ++i) {
            playlets::GameMessage m = clientMessage(LOOP);
            client->processor()->processMessage(&m);
        }
    }
    // Packs the position as Windows does, y in the high word and x in the low one: 390, 200
    // becomes 200 * 65536 + 390 = 13107590. A negative x would overwrite the bits of y.
    void mouse(uint32_t message, int x, int y) { client->processWindowMessage(message, 0, intptr_t(y) << 16 | x); }
    // Move, press and release at one place. The move comes first so that the scene knows the
    // pointer's position when the button goes down.
    void click(int x, int y) {
        mouse(0x200, x, y);
        mouse(0x201, x, y);
        mouse(0x202, x, y);
    }
    // Clicks the shown answer of the talk that leads to the target.
    bool answerTo(const std::string& target) {
        // Null for an office as well as for no scene at all, so a talk that ended too early makes
        // the step fail instead of crashing.
        auto* t = dynamic_cast<CTalks*>(active());
        if (!t) return false;
        CTalkWin& w = t->window();
        const CTalkNode* n = w.node(w.currentNode());
        // order() leads from the place on the screen to the answer's index in the node. With an
        // order that begins 2, 0, 1, the answer with index 0 is found at place 1, and its
        // rectangle is answerRect(1).
        for (int i = 0; n && i < w.answerCount(); ++i)
            if (n->answer(w.order()[size_t(i)])->target == target) {
                const CRect& r = w.answerRect(i);
                // The window picks the answer by the last hover, so the move and a pulse come
                // before the press. No release is sent, since an answer is taken on the press.
                mouse(0x200, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
                pulse(1);
                mouse(0x201, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
                return true;
            }
        return false;
    }
    // Does nothing unless the variable is set, so a normal run writes no files.
    void shot(const std::string& name) {
        const char* folder = std::getenv("TAIGRUN_SCENE_SHOTS");
        if (!folder) return;
        pngio::write(std::string(folder) + "/" + name + ".png", pngio::fromSurface(server.getScreenSurface()));
    }

    GameServer server;
    CGameClient* client = nullptr;
};

TEST_F(TalksGame, EachTalkCanBeWonAndLost) {
    // Each path lists the targets of the answers, not their texts, because the shown order changes
    // from visit to visit. A path that ends in "win" must report 1 and one that ends in "END" must
    // report 0.
    const struct {
        int32_t game;
        std::vector<std::string> path;
        int32_t result;
    } cases[] = {
        {5, {"forest", "fodder", "win"}, 1}, {5, {"angry", "END"}, 0},
        {6, {"science", "local", "win"}, 1}, {6, {"cheap", "END"}, 0},
        {7, {"invest", "g9", "memory", "win"}, 1}, {7, {"tourism", "END"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        // All six talks run on one client and one server; without this the count of one end below
        // would include the earlier talks.
        server.ended.clear();
        client->activateGame(c.game);
        pulse(40);
        shot(join("talk", c.game, "_start_") + join("", c.result));
        for (const std::string& step : c.path) {
            ASSERT_TRUE(answerTo(step)) << step;
            // Lets the next node settle before the next answer. After the last step it gives the
            // scene time to end, and pulse returns by itself once it has.
            pulse(12);
            if (step == "g9") shot("talk7_g9");
        }
        ASSERT_EQ(server.ended.size(), 1u);
        EXPECT_EQ(server.ended[0], std::make_pair(c.game, c.result));
    }
}

TEST_F(TalksGame, OfficesShowTheAdvisersAndTakeAnAnswer) {
    // Has to be set before the office is activated. Index 3 is among the employees 0 to 3 that
    // belong to game 2, the second office of this test.
    server.advisers[3].mode = 0; // the forest officer is not hired
    client->activateGame(1);
    pulse(60);
    shot("office1_start");
    // Over the door the pointer becomes the way out.
    mouse(0x200, 390, 200);
    pulse(2);
    EXPECT_TRUE(GsysBase->cursorHidden());
    shot("office1_exit");
    mouse(0x200, 600, 600);
    pulse(1);
    EXPECT_FALSE(GsysBase->cursorHidden());
    const EmployeeData& commando = COffice::employeeData(6);
    // The employee's point is not clicked itself but a spot 80 pixels above it, as y grows
    // downward.
    click(commando.x, commando.y - 80);
    pulse(20);
    shot("office1_talk");
    auto* office = dynamic_cast<COffice*>(active());
    ASSERT_NE(office, nullptr);
    ASSERT_EQ(office->window().answerCount(), 2);
    const CRect r = office->window().answerRect(1);
    // The press ends the scene; the host forwards nothing after the end.
    mouse(0x200, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    mouse(0x201, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ASSERT_EQ(server.ended.size(), 1u);
    EXPECT_EQ(server.ended[0], std::make_pair(1, (0 << 8) + 1));

    // The same server goes on to the second office, whose end is again expected to be the only one
    // in the list.
    server.ended.clear();
    client->activateGame(2);
    pulse(60);
    auto* finance = dynamic_cast<COffice*>(active());
    ASSERT_NE(finance, nullptr);
    // Read before the click, so the test need not know which card is selected when the office
    // opens.
    const int before = finance->card().selected();
    click(345, 600); // the first small portrait
    EXPECT_NE(finance->card().selected(), before);
    pulse(4);
    shot("office2_card");
    click(330, 620); // the card's column folds it
    pulse(2);
    EXPECT_FALSE(finance->card().open());
    shot("office2_closed");
    mouse(0x200, 40, 200);
    mouse(0x201, 40, 200); // the door
    ASSERT_EQ(server.ended.size(), 1u);
    // Leaving by the door is reported as -1, distinct from the 1 that the answer gave in the first
    // office.
    EXPECT_EQ(server.ended[0], std::make_pair(2, -1));
}

// Left alone, every adviser at work goes through its idle movements: over half a minute each one
// shows several different pictures, and they play at different times.
TEST_F(TalksGame, AdvisersAtWorkMoveWhileNobodyTalksToThem) {
    for (int game : {1, 2}) {
        client->activateGame(game);
        auto* office = dynamic_cast<COffice*>(active());
        ASSERT_NE(office, nullptr);
        // One set for each adviser, holding addresses that are only compared and never followed,
        // so frames from movements that have since changed do no harm.
        std::array<std::set<const void*>, 4> seen;
        for (int n = 0; n < 360; ++n) {
            pulse(1);
            for (int i = 0; i < 4; ++i) {
                // Office 1 holds the employees 4 to 7 and office 2 the employees 0 to 3.
                playlets::Actor* a = office->employee((game == 1 ? 4 : 0) + i)->actor();
                ASSERT_NE(a, nullptr);
                // Between movements the actor has no frame, and its still picture is counted in
                // its place.
                seen[size_t(i)].insert(a->movement ? static_cast<const void*>(a->movement->CurrentFrame()) : a->still);
            }
            if (n == 200) shot("office" + std::to_string(game) + "_idle");
        }
        for (int i = 0; i < 4; ++i) EXPECT_GE(seen[size_t(i)].size(), 4u) << "office " << game << " adviser " << i;
        // The release of the Escape key (0x101 is WM_KEYUP) closes the office. The office pointer
        // is not used after this, and the next round begins with no active scene.
        client->processWindowMessage(0x101, 27, 0);
        ASSERT_EQ(active(), nullptr);
    }
}

} // namespace
