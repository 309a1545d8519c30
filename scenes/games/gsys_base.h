// The one global object of the game layer: the scene project, what the game lends (its server,
// the display surface, four fonts), the global event sounds, the start and pulse of engine
// scenes, and the lookups and drawing that every scene uses. Beside it: the engine's event
// handler, the cursor hiding while scenes run, and the screen grab, 32-bit BMP writer and
// wallpaper of the photo game.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "og/ograf.h"
#include "playlets/game_message.h"
#include "playlets/imaging.h"

class IGameServer;
class ISound;
struct CRect;
namespace sys {
struct Cursor;
}
namespace playlets {
class Actor;
class ImageObject;
class QueueTemplate;
class Scene;
class TaskQueueList;
} // namespace playlets

// A text style of one of the four fonts, bound to the surface it draws on.
struct CTextStyle {
    OgTextStyle style;
    OgSurface* surface = nullptr;
    uint8_t underline = 0;
    int32_t leftAligned = 0;
    int32_t underlineColour = 0;
};

// Sounds released through their own release operation.
struct SoundRelease {
    void operator()(ISound* s) const;
};
using ScriptSound = std::unique_ptr<ISound, SoundRelease>;

enum FontIndex : int { kFontComic = 0, kFontCompact = 1, kFontThin = 2, kFontSmall = 3 };

class CGsysBase {
public:
    // Reads the project (a missing file is reported and the engine's read then fails).
    explicit CGsysBase(const std::string& projectPath);
    ~CGsysBase();
    CGsysBase(const CGsysBase&) = delete;
    CGsysBase& operator=(const CGsysBase&) = delete;

    // The four text styles from the game's fonts, and the server kept.
    void linkGame(IGameServer* server);
    // The display surface becomes the engine's draw target (the surface stays the game's).
    playlets::CGsys* linkGsys(OgSurface* surface);
    // The global event sounds of the scenes (made here, as the server is needed for them).
    void makeGlobalSounds();

    void startScene(int32_t number);
    void stopScene();
    void pulse();
    // Draws the current scene as it stands, without a tick.
    void drawScene();
    int32_t currentNumber() const { return number_; }

    const char* getText(const char* key) const;
    IGameServer* server() const { return server_; }
    CTextStyle* textStyle(int font) { return font >= 0 && font < 4 ? styles_[size_t(font)].get() : nullptr; }

    // Number 0 is the current scene.
    playlets::ImageObject* findStaticObject(uint16_t id, uint16_t instance, uint32_t scene = 0);
    playlets::Actor* findActor(uint16_t id, uint16_t instance, uint32_t scene = 0);
    playlets::Scene* scene(uint32_t number = 0);
    playlets::QueueTemplate* findQueueTemplate(uint16_t dataId, uint32_t scene = 0);
    CRect* sceneScreen();
    void moveSceneScreen(int32_t dx, int32_t dy);
    uint16_t objectAtPoint(int32_t x, int32_t y);
    playlets::TaskQueueList* runningQueues();
    void setScrollStep(int32_t n);
    int32_t scrollStep() const;
    void drawPictureAt(const OgPictureHeader* picture, int32_t x, int32_t y);
    void drawPictureScaled(const OgPictureHeader* picture, int32_t x, int32_t y, float factor);

    void hideCursor();
    void showCursor();
    bool cursorHidden() const { return cursorSaved_; }

    // The global event sounds are heard while on.
    void setEventSounds(bool on) { soundsEnabled_ = on; }
    bool eventSounds() const { return soundsEnabled_; }
    // The sound of an engine event code, null when none.
    ISound* eventSound(int32_t code) const;

    // A 16-bit picture block of the screen rectangle (right and bottom exclusive), rows stored
    // bottom-up; rows and columns past the screen's edge are black. Null for an empty rectangle.
    static OgPicture* grabScreen(OgSurface* surface, int32_t left, int32_t top, int32_t right, int32_t bottom);
    // A 32-bit BMP of a 16-bit block; false (nothing written) for any other block.
    static bool writeBmp32(const char* path, const OgPicture* block);
    // The desktop's wallpaper is never changed: the file stays where it was written.
    static bool setWallpaper(const char* path);

private:
    int32_t number_ = 0;
    bool started_ = false;
    std::unique_ptr<playlets::CGsys> gsys_;
    IGameServer* server_ = nullptr;
    std::array<std::unique_ptr<CTextStyle>, 4> styles_;
    std::array<ScriptSound, 9> sounds_;
    bool soundsEnabled_ = true;
    bool cursorSaved_ = false;
    sys::Cursor* savedCursor_ = nullptr;
};

// The global part while a client lives.
extern CGsysBase* GsysBase;

// The engine's event handler while the client lives: the global event sounds.
int32_t ClientEventHandler(playlets::GameMessage* message, int32_t deleteAfter);
