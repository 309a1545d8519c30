// A photo safari on the built game folder's scenes, played as a player would: turn the panorama,
// wait for a leopard, aim and click, follow it with the viewfinder and take photos, go back, look
// at the photos and leave. With TAIGRUN_SCENE_SHOTS set to a folder, the frames along the way are
// written there as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/tests/png_io.h"
#include "game_folder_server.h"
#include "playlets/actor.h"
#include "playlets/image_object.h"
#include "playlets/imaging.h"
#include "playlets/scene.h"
#include "scenes/games/foto_look.h"
#include "scenes/games/foto_panorama.h"
#include "scenes/games/foto_zone.h"
#include "scenes/games/game_client.h"
#include "scenes/games/processor.h"
#include "sys/cursor.h"
#include "sys/time.h"
#include "sys/window.h"
#include "sys/winconst.h"

using namespace playlets;

namespace {

class FotoGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(TAIGRUN_GAME_DIR) + "/Playlets/0205.nl"))
            GTEST_SKIP() << "the game folder has no photo safari";
        sys::srand(11);
        client = static_cast<CGameClient*>(createGameClient(&server));
        CFotoResult::wallpaperPath = (std::filesystem::temp_directory_path() / "foto_game_wallpaper.bmp").string();
    }
    void TearDown() override {
        if (client) client->release();
        if (!CFotoResult::wallpaperPath.empty()) std::filesystem::remove(CFotoResult::wallpaperPath);
        CFotoResult::wallpaperPath.clear();
    }
    CGameScene* active() const { return client->processor()->activeScene(); }
    int32_t process() const { return active() ? active()->process() : 0; }
    // One pulse and the scroll step after it, as the host's ticks bring them.
    void pulse(int n = 1) {
        for (int i = 0; i < n && active(); ++i) {
            GameMessage loop = clientMessage(LOOP);
            client->processor()->processMessage(&loop);
            if (!active()) return;
            GameMessage scroll = clientMessage(MSG_SCROLL);
            client->processor()->processMessage(&scroll);
        }
    }
    void pointer(int x, int y) { client->processWindowMessage(0x200, 0, intptr_t((uint32_t(y) << 16) | uint32_t(x))); }
    void click(int x, int y) {
        pointer(x, y);
        client->processWindowMessage(0x201, 1, intptr_t((uint32_t(y) << 16) | uint32_t(x)));
        client->processWindowMessage(0x202, 0, intptr_t((uint32_t(y) << 16) | uint32_t(x)));
    }
    void escape() { client->processWindowMessage(0x101, 27, 0); }
    void shot(const char* name) {
        const char* folder = std::getenv("TAIGRUN_SCENE_SHOTS");
        if (!folder) return;
        pngio::write(std::string(folder) + "/foto_" + name + ".png", pngio::fromSurface(server.getScreenSurface()));
    }
    bool centreBrighterThanBlack() {
        int w = 0, h = 0;
        const uint16_t* px = ogSurfacePixels(server.getScreenSurface(), &w, &h);
        int lit = 0;
        for (int y = 0; y < h; y += 16)
            for (int x = 0; x < w; x += 16) lit += px[size_t(y) * size_t(w) + size_t(x)] != 0;
        return lit > (w / 16) * (h / 16) / 2;
    }

    GameFolderServer server;
    CGameClient* client = nullptr;
};

TEST_F(FotoGame, APlayerPhotographsALeopardAndLeavesWithTheGoodPhotos) {
    client->activateGame(kGamePhotoSafari);
    ASSERT_EQ(process(), 4);
    pointer(512, 384);
    pulse(30);
    EXPECT_TRUE(centreBrighterThanBlack());
    shot("1_panorama");
    // Holding the pointer right of the centre turns the view.
    auto* foto = static_cast<CFoto*>(active());
    const int32_t left = ViewportRect.left;
    pointer(760, 384);
    pulse(20);
    EXPECT_GT(ViewportRect.left, left);
    shot("2_turning");
    pointer(512, 384);
    pulse(2);

    // Wait for a leopard in some zone, turn to it and aim.
    CActiveZone* zone = nullptr;
    for (int n = 0; !zone && n < 20000; ++n) {
        pulse();
        for (int i = 0; i < foto->zoneCount() && !zone; ++i)
            if (foto->zone(i)->running() && foto->zone(i)->running()->kind() == 236) zone = foto->zone(i);
    }
    ASSERT_NE(zone, nullptr);
    Actor* a = zone->running()->actor();
    ViewportRect = CRect{a->x - 512, 0, a->x - 512 + 1023, 767};
    pointer(512, a->y - ViewportRect.top);
    pulse(2);
    shot("3_aiming");
    pointer(512, a->y - ViewportRect.top);
    GameMessage scroll = clientMessage(MSG_SCROLL);
    client->processor()->processMessage(&scroll);
    const CPoint c = foto->pointer()->crosshairCentre();
    click(512, a->y - ViewportRect.top);
    const int32_t closeUp = process();
    ASSERT_GE(closeUp, 13) << "crosshair " << c.x << "," << c.y << " animal " << a->x << "," << a->y;
    ASSERT_LE(closeUp, 16);

    // Follow the leopard with the viewfinder and take a photo now and then.
    auto* z = static_cast<CFotoZone*>(active());
    pulse(3);

    int clicks = 0;
    for (int n = 0; n < 400 && process() == closeUp; ++n) {
        Actor* animal = z->animal() ? z->animal()->actor() : nullptr;
        ASSERT_NE(animal, nullptr);
        CFotoLook* look = z->look();
        const int w = look->frameWidth(), h = look->frameHeight();
        ImageObject* bg = CurrentScene->Background();
        const double across = double(bg->picture->width - 1024) / double(1024 - w) + 1.0;
        const CPoint size = animal->GetFrameSize();
        const double fx = (animal->x - w / 2.0) / across;
        const double fy = (animal->y - size.y / 2.0 - h / 2.0) / 2.0;
        const int aimX = int(fx) + w / 2, aimY = int(fy) + h / 2;
        pointer(aimX, aimY);
        if (n % 25 == 10 && clicks < 6) {
            click(aimX, aimY);
            ++clicks;
            if (clicks == 2) {
                pulse(1);
                shot("4_closeup");
                continue;
            }
        }
        pulse(1);
    }
    const int taken = FotoData->count();
    EXPECT_GE(taken, 1);
    if (process() == closeUp) escape();
    ASSERT_EQ(process(), 4);
    EXPECT_EQ(FotoData->count(), taken);
    const int good = FotoData->goodCount();
    EXPECT_GE(good, 1);
    pulse(10);
    shot("5_back");

    escape();
    ASSERT_EQ(process(), 5);
    pointer(100, 740);
    pulse(10);
    shot("6_result");
    // Under the film, the count of the photos and of the good ones is written in the film's cream.
    {
        int w = 0, h = 0;
        const uint16_t* px = ogSurfacePixels(server.getScreenSurface(), &w, &h);
        int cream = 0;
        for (int y = 713; y <= 733; ++y)
            for (int x = 95; x <= 923; ++x) cream += px[size_t(y) * size_t(w) + size_t(x)] == 0xF738;
        EXPECT_GT(cream, 100);
    }
    const CRect first = CFotoResult::cell(0);
    click(first.left + 20, first.top + 20);
    pulse(3);
    pointer(400, 723);
    pulse(2);
    shot("7_enlarged");
    click(400, 723);
    EXPECT_TRUE(std::filesystem::exists(CFotoResult::wallpaperPath));
    pulse(2);
    // The exit ends the game at the button's press (its release then finds no game running).
    click(960, 720);
    ASSERT_GE(server.ended.size(), 1u);
    EXPECT_EQ(server.ended[0], (std::pair<int32_t, int32_t>{kGamePhotoSafari, good}));
    EXPECT_EQ(active(), nullptr);
}

// The crosshair on the panorama and the viewfinder's cross in a close-up stand where the pointer
// is, whether the pointer comes as absolute places or as moves from where the scene last put it.
TEST_F(FotoGame, TheCrossStandsOnThePointerForAbsoluteAndRelativeMoves) {
    // The server's window on the scripted back end is the one the scene warps the pointer in.
    // The host's pump: what the back end queued (the player's moves and the scene's warps) goes to
    // the library, then one pulse and its scroll step.
    auto frame = [&] {
        sys::Msg m;
        while (sys::peekMessage(m, nullptr, 0, 0, sys::PM_REMOVE))
            if (m.message >= sys::WM_MOUSEMOVE && m.message <= sys::WM_MOUSEWHEEL)
                client->processWindowMessage(m.message, m.wParam, m.lParam);
        pulse();
    };
    auto moveTo = [&](int x, int y) { sys::script::queue(sys::WM_MOUSEMOVE, 0, intptr_t((uint32_t(y) << 16) | uint32_t(x))); };
    auto moveBy = [&](int dx, int dy) {
        int x = 0, y = 0;
        ASSERT_TRUE(sys::getCursorPos(x, y));
        moveTo(x + dx, y + dy);
    };
    auto cursor = [] {
        CPoint p{0, 0};
        sys::getCursorPos(p.x, p.y);
        return p;
    };

    client->activateGame(kGamePhotoSafari);
    ASSERT_EQ(process(), 4);
    auto* foto = static_cast<CFoto*>(active());
    for (int i = 0; i < 4; ++i) frame();
    auto onPanorama = [&](const char* how) {
        const CPoint c = foto->pointer()->crosshairCentre(), p = cursor();
        EXPECT_EQ(c.x - ViewportRect.left, p.x) << how;
        EXPECT_EQ(c.y - ViewportRect.top, p.y) << how;
    };
    const struct {
        bool relative;
        int x, y;
    } panoramaMoves[] = {{false, 512, 300}, {false, 560, 520}, {true, 30, -40}, {true, -90, 60}, {false, 480, 690}, {true, 0, -250}};
    for (const auto& m : panoramaMoves) {
        if (m.relative) moveBy(m.x, m.y);
        else moveTo(m.x, m.y);
        for (int i = 0; i < 3; ++i) {
            frame();
            onPanorama(m.relative ? "relative" : "absolute");
        }
    }

    // Into a close-up: wait for an animal, turn the view to it, point at it and click.
    Actor* animal = nullptr;
    for (int n = 0; !animal && n < 20000; ++n) {
        frame();
        for (int i = 0; i < foto->zoneCount() && !animal; ++i)
            if (foto->zone(i)->running()) animal = foto->zone(i)->running()->actor();
    }
    ASSERT_NE(animal, nullptr);
    ViewportRect = CRect{animal->x - 512, 0, animal->x - 512 + 1023, 767};
    moveTo(512, animal->y);
    frame();
    onPanorama("aimed");
    const CPoint at = cursor();
    client->processWindowMessage(sys::WM_LBUTTONDOWN, 1, intptr_t((uint32_t(at.y) << 16) | uint32_t(at.x)));
    ASSERT_GE(process(), 13);
    ASSERT_LE(process(), 16);
    auto* zone = static_cast<CFotoZone*>(active());
    for (int i = 0; i < 4; ++i) frame();
    const struct {
        bool relative;
        int x, y;
    } closeUpMoves[] = {{true, 0, 0}, {false, 600, 420}, {true, -40, 25}, {true, 120, -60}, {false, 400, 300}};
    for (const auto& m : closeUpMoves) {
        if (m.relative) moveBy(m.x, m.y);
        else moveTo(m.x, m.y);
        frame();
        const CPoint p = cursor();
        CFotoLook* look = zone->look();
        EXPECT_EQ(look->frameX() + look->frameWidth() / 2, p.x) << (m.relative ? "relative" : "absolute");
        EXPECT_EQ(look->frameY() + look->frameHeight() / 2, p.y) << (m.relative ? "relative" : "absolute");
    }
}

} // namespace
