// One pulse of the boat chase on the built data set: the scene's tick and draw (the sea, the copied
// islands and boats scaled by distance, the bow, hands and seals), the world's update with its
// projections and avoidance, the radar and the time bar. Printed as a ratio to a memcpy of the
// 1024x768 16-bit surface measured in this same run (vs_memcpy).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "interfaces/playlets.h"
#include "og/ograf.h"
#include "playlets/actor.h"
#include "playlets/game_project.h"
#include "playlets/scene.h"
#include "scenes/games/gsys_base.h"
#include "scenes/games/sea.h"
#include "sys/time.h"

#include "bench_timing.h"

namespace {

class SilentServer : public IGameServer {
public:
    OgSurface* getScreenSurface() override { return surface; }
    ISoundManager* getSoundManager() override { return nullptr; }
    const char* getProgramFolder() override { return TAIGRUN_GAME_DIR "/"; }
    const char* getText(const char*) override { return ""; }
    OgFont* getFont(const char*) override { return nullptr; }
    ISound* createSound(const char*, uint32_t) override { return nullptr; }
    Employee* getEmployee(int32_t) override { return nullptr; }
    void endGame(int32_t, int32_t) override {}
    OgSurface* surface = nullptr;
};

void ChasePulse(benchmark::State& state) {
    if (chdir(TAIGRUN_GAME_DIR) != 0) {
        state.SkipWithError("no game folder");
        return;
    }
    SilentServer server;
    server.surface = ogCreateScreen(nullptr, 0, 0, 1024, 768, 0);
    playlets::InstallSceneParts();
    {
        CGsysBase gsys(std::string(TAIGRUN_GAME_DIR) + "/Playlets/Playlets.gam");
        gsys.linkGame(&server);
        gsys.linkGsys(server.surface);
        sys::srand(3);
        CSea chase;
        chase.start(sea::kProcess);
        auto pulse = [&] {
            playlets::GameMessage m = clientMessage(LOOP);
            chase.dispatch(&m);
        };
        // Under way and turning, so the heading, the projections and the hands all change.
        for (int i = 0; i < 60; ++i) pulse();
        playlets::GameMessage right = clientMessage(MSG_RIGHT_DOWN);
        chase.dispatch(&right);
        if (!chase.world()) {
            state.SkipWithError("the chase did not start");
        } else {
            // A boat met on the way would end the chase: it is taken up again at once.
            benchtime::runVsMemcpy(state, [&] {
                chase.world()->gameState = sea::kRunning;
                pulse();
            });
        }
        chase.stop();
    }
    playlets::CurrentProject.reset();
    playlets::CurrentScene = nullptr;
    ogDestroyScreen(server.surface);
}
BENCHMARK(ChasePulse)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
