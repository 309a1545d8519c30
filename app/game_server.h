// The scenes host: the game's side of the scenes library. It makes the library's client on the
// first scene start, lends it the screen, folder, texts, fonts, sounds and office advisers,
// starts a scene or mini-game by its game identifier (taking the input, the frame stack and the
// game timer while it runs), and when the library ends the game puts all of it back and books
// the result in the game.
#pragma once
#include <cstdint>
#include <string>

#include "app/frame_stack.h"
#include "app/input_dispatcher.h"
#include "app/service.h"
#include "interfaces/playlets.h"

class GameServer : public IGameServer, public Service<GameServer> {
public:
    // The wait cursor while the library reads its project.
    GameServer();
    // Releases the client, which frees everything the library made.
    ~GameServer() override;
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // How the client is made; tests put a fake in its place before the server is created.
    static IGameClient* (*clientFactory)(IGameServer* server);
    // The client of the scenes library in the program folder, loaded on first use; null (and a
    // line on the error output) when the library or its export is missing.
    static IGameClient* loadClient(IGameServer* server);

    // Without a client the game is over at once, booked as a game left unplayed.
    void startGame(int32_t game);
    bool running() const { return running_; }
    IGameClient* client() const { return client_; }

    OgSurface* getScreenSurface() override;
    ISoundManager* getSoundManager() override;
    const char* getProgramFolder() override;
    const char* getText(const char* key) override;
    OgFont* getFont(const char* fontFile) override;
    ISound* createSound(const char* wavFile, uint32_t flags) override;
    Employee* getEmployee(int32_t index) override;
    void endGame(int32_t game, int32_t result) override;

private:
    // Where the end of a game leads: the greeting letter, the final screen or the booking.
    void conclude(int32_t game, int32_t result);

    class Ticker : public FrameHandler {
    public:
        explicit Ticker(GameServer& server) : server_(server) {}
        void update() override;

    private:
        GameServer& server_;
    };

    // Forwards the pointer and key messages the scenes use; double clicks, the wheel and the
    // system keys are neither forwarded nor consumed.
    class Forwarder : public InputListener {
    public:
        explicit Forwarder(GameServer& server) : server_(server) {}
        bool onMouseMove(const InputEvent& e) override;
        bool onLeftDown(const InputEvent& e) override;
        bool onLeftUp(const InputEvent& e) override;
        bool onRightDown(const InputEvent& e) override;
        bool onRightUp(const InputEvent& e) override;
        bool onChar(const InputEvent& e) override;
        bool onKeyDown(const InputEvent& e) override;
        bool onKeyUp(const InputEvent& e) override;

    private:
        bool mouse(uint32_t message, const InputEvent& e);
        bool key(uint32_t message, const InputEvent& e);
        GameServer& server_;
    };

    IGameClient* client_ = nullptr;
    Ticker ticker_{*this};
    Forwarder forwarder_{*this};
    bool running_ = false;
    std::string folder_;
};

// Starts a game on the host, made on first use.
void startSceneHostGame(int32_t game);
// Mode 2 plays the intro through the host; the shut-down step releases the host (and the client).
void installGameServerParts();
