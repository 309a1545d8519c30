// The boat chase on the built game folder's scene, through the client, as a player plays it: the
// engine starts, the boat steers toward a poacher's boat it sees on the radar, and the boats within
// sight stand on the sea at their distance. With TAIGRUN_SCENE_SHOTS set to a folder, the frames
// along the way are written there as PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/tests/png_io.h"
#include "fake_server.h"
#include "playlets/actor.h"
#include "playlets/image_object.h"
#include "playlets/imaging.h"
#include "scenes/games/game_client.h"
#include "scenes/games/processor.h"
#include "scenes/games/sea.h"
#include "sys/time.h"

using namespace playlets;
using namespace sea;

namespace {

class SeaGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(TAIGRUN_GAME_DIR) + "/Playlets/0294.nl"))
            GTEST_SKIP() << "the game folder has no boat chase";
        sys::srand(5);
        client = static_cast<CGameClient*>(createGameClient(&server));
    }
    void TearDown() override {
        if (client) client->release();
    }
    CSea* chase() const { return dynamic_cast<CSea*>(client->processor()->activeScene()); }
    void pulse(int n = 1) {
        for (int i = 0; i < n && chase(); ++i) {
            GameMessage loop = clientMessage(LOOP);
            client->processor()->processMessage(&loop);
        }
    }
    void key(uint32_t message, uintptr_t vk) { client->processWindowMessage(message, vk, 0); }
    void shot(const std::string& name) {
        const char* folder = std::getenv("TAIGRUN_SCENE_SHOTS");
        if (!folder) return;
        pngio::write(std::string(folder) + "/sea_" + name + ".png", pngio::fromSurface(server.getScreenSurface()));
    }
    // The nearest poacher's boat in sight, or null.
    CSeaObject* boatInSight(double& distance) const {
        CSeaWorld* w = chase()->world();
        CSeaObject* best = nullptr;
        for (int i = 0; i < CSeaWorld::kSlots; ++i) {
            CSeaObject* o = w->at(i);
            if (!o || (o->state != kPoacher && o->state != kTargetIdle && o->state != kTargetFleeing)) continue;
            const double dx = o->worldX - w->cameraX, dy = o->worldY - w->cameraY;
            if (!w->Visible(dx, dy)) continue;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (!best || d < distance) best = o, distance = d;
        }
        return best;
    }

    FakeServer server;
    CGameClient* client = nullptr;
};

TEST_F(SeaGame, BoatsInSightStandOnTheSeaAndSteeringTurnsTheView) {
    client->activateGame(kGameBoatChase);
    ASSERT_NE(chase(), nullptr);
    pulse(60);
    shot("1_start");
    CSeaWorld* w = chase()->world();
    // Holding Right turns the heading five degrees a pulse once the turn has begun.
    const double before = std::atan2(w->viewY, w->viewX);
    key(0x100, 0x27);
    pulse(20);
    shot("2_turning");
    key(0x101, 0x27);
    const double after = std::atan2(w->viewY, w->viewX);
    double turned = (after - before) * 180.0 / M_PI;
    if (turned < 0) turned += 360.0;
    EXPECT_GT(turned, 20.0);
    pulse(10);
    // Turn until a poacher's boat is in sight, as a player who watches the radar does.
    double d = 0;
    for (int n = 0; n < 400 && !boatInSight(d); ++n) {
        if (n % 40 == 0) key(0x100, 0x27);
        if (n % 40 == 30) key(0x101, 0x27);
        pulse();
    }
    CSeaObject* boat = boatInSight(d);
    ASSERT_NE(boat, nullptr);
    pulse();
    shot("3_boat_in_sight");
    // It is drawn where its projection puts it, at a size that falls with its distance.
    EXPECT_GT(boat->scale, 0.0f);
    EXPECT_GE(boat->screenX, 0);
    EXPECT_LT(boat->screenX, 1024);
    const float far = boat->scale;

    // Head for it and come close: it grows as the distance falls.
    for (int n = 0; n < 600 && w->gameState == kRunning && d > 500; ++n) {
        const double dx = boat->worldX - w->cameraX, dy = boat->worldY - w->cameraY;
        const double side = w->viewX * dy - w->viewY * dx; // > 0: the boat lies to the right
        const double ahead = (w->viewX * dx + w->viewY * dy) / (std::sqrt(dx * dx + dy * dy) * kViewLength);
        d = std::sqrt(dx * dx + dy * dy);
        const bool turning = w->boat.state == kRightTurning || w->boat.state == kLeftTurning;
        if (ahead < 0.995 && !turning && w->boat.state == kStraight) key(0x100, side > 0 ? 0x27 : 0x25);
        if (ahead >= 0.995 && turning) key(0x101, w->boat.state == kRightTurning ? 0x27 : 0x25);
        pulse();
        if (n == 150) shot("4_approach");
    }
    shot("5_close");
    if (w->gameState == kRunning) {
        EXPECT_GT(boat->scale, far);
    }
}

} // namespace
