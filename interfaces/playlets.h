// The scenes library (libPlaylets.so) and the game program as each sees the other: the game's
// server, which lends the library its screen, folder, texts, fonts, sounds and office advisers
// and takes back the end of a game; the library's client, which plays a game by its identifier;
// and the library's one export. The slot order of both tables is fixed.
#pragma once
#include <cstdint>

#if defined(PLAYLETS_BUILD)
#define PLAYLETS_API __attribute__((visibility("default")))
#else
#define PLAYLETS_API
#endif

struct OgSurface;
struct OgFont;
class ISound;
class ISoundManager;
class Employee;

// Game identifiers of the scenes library.
enum PlayletsGame : int32_t {
    kGameOfficeLeopards = 1,
    kGameOfficeFinance = 2,
    kGamePhotoSafari = 3,
    kGameBoatChase = 4,
    kGameTalkFirst = 5,
    kGameTalkLast = 7,
    kGameIntro = 8,
    kGameOutroWin = 9,
    kGameOutroLeopards = 10,
    kGameOutroTime = 11,
};

// What a game that ends before it was played hands back (F10, a scene that cannot start): the
// office's "no answer", else 0. The game books it as it books that game's own end.
inline int32_t notPlayedResult(int32_t game) {
    return game == kGameOfficeLeopards || game == kGameOfficeFinance ? -1 : 0;
}

class IGameServer {
public:
    virtual OgSurface* getScreenSurface() = 0;                                // 0
    virtual ISoundManager* getSoundManager() = 0;                             // 1
    virtual const char* getProgramFolder() = 0;                               // 2: ends in '\'
    virtual const char* getText(const char* key) = 0;                         // 3: owned by the game
    virtual OgFont* getFont(const char* fontFile) = 0;                        // 4: owned by the game
    virtual ISound* createSound(const char* wavFile, uint32_t flags) = 0;     // 5: the caller releases it
    virtual Employee* getEmployee(int32_t index) = 0;                         // 6: null without one
    virtual void reserved() {}                                                // 7
    virtual void endGame(int32_t game, int32_t result) = 0;                   // 8
    virtual ~IGameServer() = default;                                         // 9
};

class IGameClient {
public:
    virtual void activateGame(int32_t game) = 0;                                      // 0
    // Frees everything the library made, the client included.
    virtual void release() = 0;                                                        // 1
    virtual bool processWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0; // 2
    virtual void processTick() = 0;                                                    // 3

protected:
    virtual ~IGameClient() = default;
};

extern "C" {
// The client for that server, kept by the game until it shuts down; null when it cannot be made.
PLAYLETS_API IGameClient* createGameClient(IGameServer* server);
}
