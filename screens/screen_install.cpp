/*
 * Hands the program frame, the world hooks and the year chart their callbacks. The callbacks look
 * up the message line, the history and the renderer when they are called, not here, so installing
 * makes no game screen and needs no running history.
 */
#include "screens/screen_install.h"

#include "app/dialog_frame.h"
#include "app/world_link.h"
#include "screens/game_screen.h"
#include "screens/hint_window.h"
#include "screens/map_renderer.h"
#include "screens/message_line.h"
#include "screens/screen_links.h"
#include "world/history_recorder.h"
#include "world/scenario_rules.h"
#include "world/world_hooks.h"

void installScreens() {
    worldLink().createRootWidget = []() -> Widget* { return new GameScreen(); };
    worldHooks().showMessage = [](const std::string& text) { MessageLine::get().setText(text); };
    worldHooks().renderedLayers = [] { return MapRenderer::layerFlags(); };
    // Without a history recorder a decade reads as 0 leopards, so the chart can ask at any time.
    yearChartSource().decadeLeopards = [](int32_t decade) {
        const HistoryRecorder* history = HistoryRecorder::instance();
        return history ? history->decade(decade).leopards : 0.0f;
    };
    yearChartSource().leopardGoal = [] { return scenarioMisc().leoSuc; };
    DialogFrame::setHelpHandler([](const std::string& topic, Widget* anchor) { HintWindow::showHint(topic, anchor); });
    registerShutdownStep(ShutdownStep::MessageLine, [] { MessageLine::instance(nullptr, true); });
    registerShutdownStep(ShutdownStep::MapRenderer, [] { MapRenderer::releaseResources(); });
}
