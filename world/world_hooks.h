// The few calls that the game model makes into the rooms above it. Those rooms fill the hooks in
// when they start; until then each call does nothing (or answers "no").
#pragma once
#include <cstdint>
#include <string>

struct WorldHooks {
    // The message line of the game screen shows a text.
    void (*showMessage)(const std::string& text) = nullptr;
    // The deal whose target the player is picking on the map, 0 when none is being picked.
    int32_t (*mapTargetDeal)() = nullptr;
    // The scenes library starts one of its games (the scenes host).
    void (*startGame)(int32_t game) = nullptr;
    // The layer flags of the map frame being drawn (the map renderer); without it, the layers of
    // the layer state.
    uint32_t (*renderedLayers)() = nullptr;
};

WorldHooks& worldHooks();

void showWorldMessage(const std::string& text);
int32_t mapTargetDeal();
void startSceneGame(int32_t game);
uint32_t renderedLayerFlags();
