// Every way out of every scene, through the real host and the scenes library's client on the
// built game folder: F10, Escape, Space, the scene's own end, a scene whose data cannot be read,
// and a library that gives no client. Each leads where that scene's end leads (the intro to the
// greeting letter, an outro to the final screen, a mini-game to its booking) and gives the game
// back: nothing is left running.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/application.h"
#include "app/game_server.h"
#include "app/game_timer.h"
#include "app/mode_manager.h"
#include "app/world_link.h"
#include "sys/profile.h"
#include "sys/time.h"
#include "sys/window.h"
#include "sys/winconst.h"

namespace {

namespace fs = std::filesystem;

using Ends = std::vector<std::pair<int32_t, int32_t>>;
struct Record {
    Ends booked, modes;
};
Record* rec = nullptr;
std::string g_folder; // the program folder the client is lent

// The host's server with another program folder, so that the client reads a chosen data set.
class FolderServer : public IGameServer {
public:
    explicit FolderServer(IGameServer* host) : host_(host) {}
    OgSurface* getScreenSurface() override { return host_->getScreenSurface(); }
    ISoundManager* getSoundManager() override { return host_->getSoundManager(); }
    const char* getProgramFolder() override { return g_folder.c_str(); }
    const char* getText(const char* key) override { return host_->getText(key); }
    OgFont* getFont(const char* file) override { return host_->getFont(file); }
    ISound* createSound(const char* file, uint32_t flags) override { return host_->createSound(file, flags); }
    Employee* getEmployee(int32_t index) override { return host_->getEmployee(index); }
    void endGame(int32_t game, int32_t result) override { host_->endGame(game, result); }

private:
    IGameServer* host_;
};
std::unique_ptr<FolderServer> g_proxy;

IGameClient* clientOnFolder(IGameServer* host) {
    g_proxy = std::make_unique<FolderServer>(host);
    return createGameClient(g_proxy.get());
}

enum class Way { F10, Escape, Space, OwnEnd, NoData, NoProject, NoClient, NoLibrary };
const char* wayName(Way w) {
    switch (w) {
    case Way::F10: return "F10";
    case Way::Escape: return "Escape";
    case Way::Space: return "Space";
    case Way::OwnEnd: return "own end";
    case Way::NoData: return "damaged data";
    case Way::NoProject: return "no project";
    case Way::NoClient: return "no client";
    case Way::NoLibrary: return "no library";
    }
    return "";
}

class SceneExits : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game = fs::path(TAIGRUN_GAME_DIR);
        // A copy of the scene data with every scene pack cut short, and one without a project.
        root = fs::temp_directory_path() / ("scene_exits_" + std::to_string(::getpid()));
        for (const char* kind : {"damaged", "empty"}) fs::create_directories(root / kind / "Playlets");
        if (!fs::exists(game / "Playlets")) return;
        for (const auto& e : fs::directory_iterator(game / "Playlets")) {
            const fs::path to = root / "damaged" / "Playlets" / e.path().filename();
            if (e.path().extension() == ".nl") {
                std::ofstream(to, std::ios::binary) << "PAK";
            } else {
                fs::copy_file(e.path(), to);
            }
        }
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    void SetUp() override {
        if (!fs::exists(game / "Playlets" / "Playlets.gam")) GTEST_SKIP() << "the game folder has no scenes";
        rec = &record;
        sys::selectBackend(sys::BackendKind::Scripted);
        sys::script::reset();
        saved = worldLink();
        WorldLink& link = worldLink();
        link.bookSceneResult = [](int32_t g, int32_t r) { rec->booked.emplace_back(g, r); };
        link.modeEntry[kModeGreeting] = [](int32_t a) { rec->modes.emplace_back(kModeGreeting, a); };
        link.modeEntry[kModeFinal] = [](int32_t a) { rec->modes.emplace_back(kModeFinal, a); };
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(app->init("", sys::SW_SHOWNORMAL, "Taigrun.ini"));
        ModeManager::get().setMode(kModeGame);
    }
    void TearDown() override {
        if (!app) return;
        GameServer::instance(nullptr, true);
        g_proxy.reset();
        app->shutdown();
        app.reset();
        GameServer::clientFactory = GameServer::loadClient;
        worldLink() = saved;
        rec = nullptr;
    }

    // Where the end of that game with that result leads.
    static void expectEnd(const Record& r, int32_t game, int32_t result, const std::string& what) {
        if (game == kGameIntro) {
            EXPECT_EQ(r.modes, (Ends{{kModeGreeting, 0}})) << what;
        } else if (game >= kGameOutroWin) {
            EXPECT_EQ(r.modes, (Ends{{kModeFinal, game}})) << what;
        } else {
            EXPECT_EQ(r.booked, (Ends{{game, result}})) << what;
        }
    }

    bool keyUp(uintptr_t key) { return app->dispatcher()->dispatch(sys::WM_KEYUP, key, 0); }

    // Plays the game on the host and leaves it that way; true when the host got it back.
    bool leave(int32_t game, Way way, const std::string& what) {
        GameServer::clientFactory = clientOnFolder;
        g_folder = game_dir() + "/";
        if (way == Way::NoData) g_folder = (root / "damaged").string() + "/";
        if (way == Way::NoProject) g_folder = (root / "empty").string() + "/";
        if (way == Way::NoClient) GameServer::clientFactory = [](IGameServer*) -> IGameClient* { return nullptr; };
        // The test's own folder holds no scenes library.
        if (way == Way::NoLibrary) GameServer::clientFactory = GameServer::loadClient;
        sys::flushProfileCache("");
        ::testing::internal::CaptureStderr();
        GameServer& host = GameServer::get();
        const size_t handlers = app->frameStack()->size();
        host.startGame(game);
        if (way >= Way::NoData) {
            EXPECT_FALSE(host.running()) << what << ": not ended at once";
        }
        int frames = 0;
        auto step = [&](int n) {
            for (int i = 0; i < n && host.running(); ++i, ++frames) app->frameStep();
        };
        // Past the warm-up, so that the keys reach the scene itself.
        step(30);
        const uintptr_t key = way == Way::F10 ? sys::VK_F10 : way == Way::Escape ? sys::VK_ESCAPE : sys::VK_SPACE;
        for (int press = 0; press < 40 && host.running(); ++press) {
            if (way == Way::F10 || way == Way::Escape || way == Way::Space) keyUp(key);
            step(way == Way::OwnEnd ? 2000 : 30);
        }
        // A key or the scene's end left it, not a scene that never ran.
        if (way == Way::OwnEnd) {
            EXPECT_GT(frames, 300) << what;
        }
        if (way < Way::OwnEnd) {
            EXPECT_GE(frames, 30) << what;
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (way == Way::NoData) {
            EXPECT_NE(err.find(".nl"), std::string::npos) << what << ": " << err;
        }
        if (way == Way::NoProject) {
            EXPECT_NE(err.find("Playlets.gam"), std::string::npos) << what << ": " << err;
        }
        if (way == Way::NoClient || way == Way::NoLibrary) {
            EXPECT_NE(err.find("not played"), std::string::npos) << what << ": " << err;
        }

        EXPECT_FALSE(host.running()) << what;
        EXPECT_EQ(app->frameStack()->size(), handlers) << what;
        EXPECT_EQ(app->dispatcher()->capture(), nullptr) << what;
        EXPECT_FALSE(GameTimer::get().isPaused()) << what;
        return !host.running();
    }
    static std::string game_dir() { return game.string(); }

    static fs::path game, root;
    Record record;
    WorldLink saved;
    std::unique_ptr<GameApplication> app;
};
fs::path SceneExits::game, SceneExits::root;

struct ExitCase {
    int32_t game;
    Way way;
    int32_t result; // the mini-game's booked result
};

// The mini-games: F10 and every start that cannot play give the unplayed result; Escape leaves
// with the result the scene has then (the photo safari's result scene, the office's "no answer").
const ExitCase kMiniGameCases[] = {
    {kGameOfficeLeopards, Way::F10, -1},  {kGameOfficeLeopards, Way::Escape, -1},
    {kGameOfficeFinance, Way::F10, -1},   {kGameOfficeFinance, Way::Escape, -1},
    {kGamePhotoSafari, Way::F10, 0},      {kGamePhotoSafari, Way::Escape, 0},
    {kGameBoatChase, Way::F10, 0},        {kGameBoatChase, Way::Escape, 0},
    {kGameTalkFirst, Way::F10, 0},        {kGameTalkFirst, Way::Escape, 0},
    {6, Way::F10, 0},                     {6, Way::Escape, 0},
    {kGameTalkLast, Way::F10, 0},         {kGameTalkLast, Way::Escape, 0},
};

TEST_F(SceneExits, EveryWayOutOfAMiniGameBooksItsResult) {
    for (const ExitCase& c : kMiniGameCases) {
        record = {};
        const std::string what = "game " + std::to_string(c.game) + " by " + wayName(c.way);
        if (leave(c.game, c.way, what)) expectEnd(record, c.game, c.result, what);
    }
}

TEST_F(SceneExits, EveryWayOutOfTheIntroAndTheOutrosLeadsOn) {
    for (int32_t game : {int32_t(kGameIntro), int32_t(kGameOutroWin), int32_t(kGameOutroLeopards), int32_t(kGameOutroTime)})
        for (Way way : {Way::F10, Way::Escape, Way::Space, Way::OwnEnd}) {
            record = {};
            const std::string what = "game " + std::to_string(game) + " by " + wayName(way);
            if (leave(game, way, what)) expectEnd(record, game, 0, what);
            EXPECT_TRUE(record.booked.empty()) << what;
        }
}

TEST_F(SceneExits, EveryGameThatCannotPlayEndsAtOnceUnplayed) {
    for (Way way : {Way::NoData, Way::NoProject, Way::NoClient, Way::NoLibrary})
        for (int32_t game = kGameOfficeLeopards; game <= kGameOutroTime; ++game) {
            // A host keeps the client it made first: each way gets its own.
            GameServer::instance(nullptr, true);
            record = {};
            const std::string what = "game " + std::to_string(game) + " by " + wayName(way);
            if (leave(game, way, what)) expectEnd(record, game, notPlayedResult(game), what);
        }
}

} // namespace
