// What the end of a scene of the scenes library books in the game: the office scenes' advice,
// the photo safari's members, the boat chase's leopard and the talks' prizes. The scenes host
// calls it with the game's identifier and result.
#pragma once
#include <cstdint>

void bookSceneResult(int32_t game, int32_t result);
