/*
 * Sends each call through one shared table of function pointers, looked up at the time of the
 * call; without a hook, the two queries answer from the deal selection and the layer state.
 */
#include "world/world_hooks.h"

#include "world/deal_selection.h"
#include "world/layer_state.h"

WorldHooks& worldHooks() {
    static WorldHooks hooks;
    return hooks;
}

void showWorldMessage(const std::string& text) {
    if (auto f = worldHooks().showMessage) f(text);
}

int32_t mapTargetDeal() {
    if (auto f = worldHooks().mapTargetDeal) return f();
    const DealSelection* selection = DealSelection::instance();
    // Requires a positive id, so an unset or negative one also reads as no deal.
    return selection && selection->mapTarget && selection->dealId > 0 ? selection->dealId : 0;
}

void startSceneGame(int32_t game) {
    if (auto f = worldHooks().startGame) f(game);
}

uint32_t renderedLayerFlags() {
    if (auto f = worldHooks().renderedLayers) return f();
    const LayerState* layers = LayerState::instance();
    return layers ? layers->flags() : 0;
}
