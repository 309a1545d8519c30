// What the end of a scene of the scenes library books in the game: the office scenes' advice,
// the photo safari's members, the boat chase's leopard and the talks' prizes. The scenes host
// calls it with the game's identifier and result.
#pragma once
#include <cstdint>

void bookSceneResult(int32_t game, int32_t result);

// The scenes host joined to the game: mode 2 plays the intro, the world's scene starts (mode 5's
// outros, the offers) go to the host, and the host books results and reads the office advisers
// through the world. The shut-down step releases the host and its client.
void installGameServer();
