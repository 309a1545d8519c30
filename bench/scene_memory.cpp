// Memory of every scene, measured as the game runs it: the game starts on its game screen with the
// game's own data and configuration, opens and closes a few of its screens (the book, the save and
// load dialogs, the main menu), then starts each scene from there through the scenes host and plays
// it frame by frame (both offices, a talk, the photo safari with a close-up and its result, the
// boat chase, the intro's seasons, the three outros) until it ends. For each scene the table gives
// its peak heap in use and its peak resident memory above the game screen's; for each game, the
// resident memory it left behind once it ended; last, the whole run's peak.
//
// Without a display it runs on the scripted back end (virtual time, so it takes seconds); under
// xvfb-run it runs on the real window at real speed. Exits 1 when a screen or a scene did not open
// or end, or the safari had no close-up.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/frame_stack.h"
#include "app/input_dispatcher.h"
#include "app/game_server.h"
#include "app/mode_manager.h"
#include "app/ui_feedback.h"
#include "interfaces/playlets.h"
#include "playlets/actor.h"
#include "playlets/image_object.h"
#include "playlets/imaging.h"
#include "playlets/scene.h"
#include "scenes/games/foto_look.h"
#include "scenes/games/foto_panorama.h"
#include "scenes/games/foto_zone.h"
#include "scenes/games/game_client.h"
#include "scenes/games/processor.h"
#include "screens/info/info_install.h"
#include "screens/menus/menus_install.h"
#include "screens/screen_install.h"
#include "sys/window.h"
#include "sys/winconst.h"
#include "world/dialogs/deal_dialogs_install.h"
#include "world/scene_results.h"
#include "world/world_install.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

struct Memory {
    double rss = 0;  // resident, MiB
    double heap = 0; // allocated by malloc and not freed, MiB
};

Memory measure() {
    Memory m;
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    m.rss = double(resident) * double(sysconf(_SC_PAGESIZE)) / kMiB;
    const struct mallinfo2 mi = mallinfo2();
    m.heap = double(mi.uordblks + mi.hblkhd) / kMiB;
    return m;
}

const char* sceneName(int32_t process) {
    switch (process) {
    case 2: return "office: leopard advisers";
    case 3: return "office: finance advisers";
    case 4: return "safari: panorama";
    case 5: return "safari: photo result";
    case 9: return "boat chase";
    case 10: return "talk (first partner)";
    case 13: return "safari: close-up forest";
    case 14: return "safari: close-up rock";
    case 15: return "safari: close-up tree";
    case 16: return "safari: close-up heap";
    case 17: return "intro: Russia map";
    case 18: return "intro: autumn";
    case 19: return "intro: Hasan map";
    case 20: return "intro: scheme 1";
    case 21: return "intro: scheme 2";
    case 22: return "intro: scheme 3";
    case 23: return "intro: scheme 4";
    case 24: return "intro: spring 1";
    case 25: return "intro: spring 2";
    case 26: return "intro: summer";
    case 27: return "intro: first winter";
    case 28: return "intro: second winter";
    case 29: return "intro: winter panorama";
    case 30: return "outro: won";
    case 31: return "outro: leopards lost";
    case 32: return "outro: time up";
    default: return "?";
    }
}

struct Row {
    int32_t process = 0;
    Memory peak;
    int frames = 0;
};

struct GameRow {
    const char* name;
    Memory before, after;
    bool ended = false;
};

class Run {
public:
    explicit Run(GameApplication& app) : app_(app) {}

    void frame() {
        app_.frameStep();
        const Memory m = measure();
        if (m.rss > overallPeak_) overallPeak_ = m.rss;
        const int32_t p = process();
        if (!p) return;
        Row& r = rowOf(p);
        ++r.frames;
        if (m.rss > r.peak.rss) r.peak.rss = m.rss;
        if (m.heap > r.peak.heap) r.peak.heap = m.heap;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    CGameClient* client() const { return static_cast<CGameClient*>(GameServer::get().client()); }
    bool running() const { return GameServer::get().running(); }
    CGameScene* scene() const {
        CGameClient* c = client();
        return c && c->processor() ? c->processor()->activeScene() : nullptr;
    }
    int32_t process() const {
        CGameScene* s = running() ? scene() : nullptr;
        return s ? s->process() : 0;
    }

    // Input as the scenes host forwards it.
    void send(uint32_t message, uintptr_t w, int x = 0, int y = 0) {
        if (CGameClient* c = client()) c->processWindowMessage(message, w, sys::makeLParam(x, y));
    }
    void key(uint32_t vk) {
        send(sys::WM_KEYDOWN, vk);
        send(sys::WM_KEYUP, vk);
    }
    void pointer(int x, int y) { send(sys::WM_MOUSEMOVE, 0, x, y); }
    void click(int x, int y) {
        pointer(x, y);
        send(sys::WM_LBUTTONDOWN, sys::MK_LBUTTON, x, y);
        send(sys::WM_LBUTTONUP, 0, x, y);
    }

    // Starts the game and plays it with the driver, called once per frame with the frame number
    // within the current scene, until the game has ended; at most `limit` frames.
    bool play(const char* name, int32_t game, const std::function<void(int32_t process, int frame)>& driver,
              int limit = 6000) {
        GameRow g{name, measure(), {}, false};
        startSceneHostGame(game);
        int32_t last = 0;
        int inScene = 0;
        for (int n = 0; n < limit && running(); ++n) {
            const int32_t p = process();
            inScene = p == last ? inScene + 1 : 0;
            last = p;
            driver(p, inScene);
            if (!running()) break;
            frame();
        }
        if (running()) {
            std::fprintf(stderr, "%s did not end in %d frames (scene %d)\n", name, limit, process());
            return false;
        }
        // The frames after the end, on the screen the game went back to.
        frames(3);
        g.after = measure();
        g.ended = true;
        games_.push_back(g);
        return true;
    }

    void report(const Memory& screen) const {
        std::printf("\nMemory of the scenes, in MiB (1 MiB = 1,048,576 bytes)\n\n");
        std::printf("game screen: resident %.1f, heap in use %.1f\n\n", screen.rss, screen.heap);
        std::printf("%-28s %8s %18s %22s\n", "scene", "frames", "peak heap in use", "peak resident above");
        std::printf("%-28s %8s %18s %22s\n", "", "", "above game screen", "the game screen");
        for (const Row& r : rows_)
            std::printf("%-28s %8d %18.1f %22.1f\n", sceneName(r.process), r.frames, r.peak.heap - screen.heap,
                        r.peak.rss - screen.rss);
        std::printf("\n%-28s %18s %18s %14s\n", "game", "resident before", "resident after", "left behind");
        for (const GameRow& g : games_)
            std::printf("%-28s %18.1f %18.1f %14.1f\n", g.name, g.before.rss, g.after.rss, g.after.rss - g.before.rss);
        std::printf("\npeak resident of the whole run: %.1f MiB\n", overallPeak_);
    }

private:
    Row& rowOf(int32_t process) {
        for (Row& r : rows_)
            if (r.process == process) return r;
        rows_.push_back(Row{process, {}, 0});
        return rows_.back();
    }

    GameApplication& app_;
    std::vector<Row> rows_;
    std::vector<GameRow> games_;
    double overallPeak_ = 0;
};

// Lets a scene run for a while, then leaves it with the key (Space skips an intro scene, Escape
// leaves the others).
std::function<void(int32_t, int)> watchThenPress(int frames, uint32_t vk, Run& run) {
    return [frames, vk, &run](int32_t, int frame) {
        if (frame == frames) run.key(vk);
    };
}

// The photo safari: wait for an animal, turn to it and click it; in the close-up follow it with
// the viewfinder and take a few photos, go back, leave the panorama and leave the photo result.
struct SafariDriver {
    Run& run;
    int clicks = 0;
    bool aimed = false;
    int closeUps = 0;

    void operator()(int32_t process, int frame) {
        CGameScene* s = run.scene();
        if (process == 4) panorama(static_cast<CFoto*>(s), frame);
        else if (process >= 13 && process <= 16) closeUp(static_cast<CFotoZone*>(s), frame);
        else if (process == 5 && frame == 30) run.click(960, 720);
    }

    void panorama(CFoto* foto, int frame) {
        if (frame == 0) {
            aimed = false;
            run.pointer(512, 384);
        }
        if (closeUps > 0) {
            if (frame == 40) run.key(sys::VK_ESCAPE);
            return;
        }
        // A while first, so that animals cross many zones and leave again.
        if (frame < 1500 || aimed) return;
        for (int i = 0; i < foto->zoneCount(); ++i) {
            ZoneObject* o = foto->zone(i)->running();
            playlets::Actor* a = o ? o->actor() : nullptr;
            if (!a || a->x < 0) continue;
            // The view is put over the animal, so the crosshair at the screen's centre column meets it.
            playlets::ViewportRect = CRect{a->x - 512, 0, a->x - 512 + 1023, 767};
            const int y = 384 + (a->y - 384) / 4;
            run.pointer(512, y);
            playlets::GameMessage scroll = clientMessage(MSG_SCROLL);
            run.client()->processor()->processMessage(&scroll);
            run.click(512, y);
            aimed = true;
            return;
        }
    }

    void closeUp(CFotoZone* z, int frame) {
        if (frame == 0) ++closeUps;
        playlets::Actor* animal = z->animal() ? z->animal()->actor() : nullptr;
        CFotoLook* look = z->look();
        if (!animal || !look || !playlets::CurrentScene || !playlets::CurrentScene->Background()) return;
        const int w = look->frameWidth(), h = look->frameHeight();
        const double across = double(playlets::CurrentScene->Background()->picture->width - 1024) / double(1024 - w) + 1.0;
        const CPoint size = animal->GetFrameSize();
        const double fx = (animal->x - w / 2.0) / across, fy = (animal->y - size.y / 2.0 - h / 2.0) / 2.0;
        const int x = int(512 + (fx - 512) / 1.5), y = int(384 + (fy - 384) / 1.5);
        run.pointer(x, y);
        if (frame % 40 == 20 && clicks < 4) {
            run.click(x, y);
            ++clicks;
        }
        if (frame == 300) run.key(sys::VK_ESCAPE);
    }
};

// Opens one of the game's screens with its key and closes it again with Escape.
// False when it did not open, or did not close again.
bool visitScreen(GameApplication& app, Run& run, uint32_t vk) {
    const size_t before = app.frameStack()->size();
    app.dispatcher()->dispatch(sys::WM_KEYDOWN, vk, 0);
    app.dispatcher()->dispatch(sys::WM_KEYUP, vk, 0);
    run.frames(20);
    const bool opened = app.frameStack()->size() > before;
    app.dispatcher()->dispatch(sys::WM_KEYDOWN, sys::VK_ESCAPE, 0);
    app.dispatcher()->dispatch(sys::WM_KEYUP, sys::VK_ESCAPE, 0);
    run.frames(10);
    const bool closed = app.frameStack()->size() == before;
    if (!opened || !closed) std::fprintf(stderr, "the screen of key %u did not open and close\n", vk);
    return opened && closed;
}

} // namespace

int main() {
    const bool display = std::getenv("DISPLAY") != nullptr;
    sys::selectBackend(display ? sys::BackendKind::Sdl : sys::BackendKind::Scripted);
    // Everything the game joins, as its entry point does.
    installWorld();
    installScreens();
    installDealDialogs();
    installInfoScreens();
    installGameServer();
    installMenus();
    uiFeedbackHooks().pointerPosition = [] { return Point{512, 384}; };
    GameServer::clientFactory = createGameClient;
    auto app = std::make_unique<GameApplication>();
    if (!app->init("", sys::SW_SHOWNORMAL, "Taigrun.ini")) return 1;
    Run run(*app);
    run.frames(30);
    const Memory screen = measure();

    bool ok = true;
    for (uint32_t vk : {sys::VK_F1, uint32_t(sys::VK_F1 + 4), uint32_t(sys::VK_F1 + 5), sys::VK_ESCAPE})
        ok &= visitScreen(*app, run, vk);
    ok &= run.play("office: leopard advisers", kGameOfficeLeopards, watchThenPress(300, sys::VK_ESCAPE, run));
    ok &= run.play("office: finance advisers", kGameOfficeFinance, watchThenPress(300, sys::VK_ESCAPE, run));
    ok &= run.play("talk", kGameTalkFirst, watchThenPress(300, sys::VK_ESCAPE, run));
    SafariDriver safari{run};
    ok &= run.play("photo safari", kGamePhotoSafari, std::ref(safari), 20000) && safari.closeUps > 0;
    ok &= run.play("boat chase", kGameBoatChase, [&run](int32_t, int frame) {
        if (frame == 5) run.send(sys::WM_KEYDOWN, sys::VK_RIGHT);
        if (frame == 200) run.send(sys::WM_KEYUP, sys::VK_RIGHT);
        if (frame == 600) run.key(sys::VK_ESCAPE);
    });
    // The intro and the outros end on the greeting letter and the final screen; the next game is
    // started over them, as from the game screen.
    ok &= run.play("intro", kGameIntro, watchThenPress(150, sys::VK_SPACE, run));
    run.frames(5);
    for (int32_t game : {kGameOutroWin, kGameOutroLeopards, kGameOutroTime}) {
        const char* name = game == kGameOutroWin ? "outro: won" : game == kGameOutroLeopards ? "outro: leopards lost" : "outro: time up";
        ok &= run.play(name, game, watchThenPress(400, sys::VK_SPACE, run));
        ModeManager::get().setMode(kModeGame);
        run.frames(5);
    }

    run.report(screen);
    app->shutdown();
    return ok ? 0 : 1;
}
