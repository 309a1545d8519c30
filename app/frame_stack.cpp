#include "app/frame_stack.h"

#include <algorithm>

#include "app/application.h"
#include "app/game_timer.h"
#include "app/tooltip_manager.h"
#include "app/widget_lifetime.h"
#include "app/world_link.h"

void FrameStack::tick() {
    GameTimer& timer = GameTimer::get();
    timer.setFrameTicks(timer.elapsed());
}

void FrameStack::render() {
    // Redraws asked for where drawing was not safe land before the tooltip and the presentation.
    runSafePoint();
    TooltipManager::get().update();
    if (auto ambience = worldLink().updateAmbience) ambience();
    if (Application* app = Application::current()) app->presentScreen();
}

void FrameStack::pop(FrameHandler* handler) {
    // By identity: a handler that leaves out of order must not take another one with it.
    auto it = std::find(handlers_.rbegin(), handlers_.rend(), handler);
    if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
}
