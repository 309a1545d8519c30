// The camera of the photo safari: the viewfinder that frames a shot in the close-ups (and shows the
// photos left everywhere), the store that keeps the photos between the scenes of one safari, and
// the result scene that shows them and hands back the number of good ones.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "og/ograf.h"
#include "scenes/games/game_scene.h"

namespace playlets {
class Actor;
class ImageObject;
} // namespace playlets

class CFotoLook {
public:
    enum Mode : int32_t { kViewfinder = 0, kCounter = 1 };
    static constexpr uint16_t kFrameObject = 270, kCameraObject = 271, kFirstDigit = 562;

    explicit CFotoLook(int32_t mode);
    void view(int32_t x, int32_t y);
    void centre();
    // The framed part of the screen as a 16-bit block (freed with ogFree); null without a screen.
    OgPicture* takePhoto();
    bool isGoodPhoto(playlets::Actor* animal);

    int32_t mode() const { return mode_; }
    int32_t frameX() const { return fx_; }
    int32_t frameY() const { return fy_; }
    int32_t frameWidth() const;
    int32_t frameHeight() const;
    CPoint counterPosition() const { return counter_; }

private:
    void drawObject(playlets::ImageObject* o, int32_t x, int32_t y, int32_t alpha);

    int32_t mode_;
    playlets::ImageObject* frame_ = nullptr;
    playlets::ImageObject* camera_ = nullptr;
    CPoint counter_{-10000, -10000};
    int32_t fx_ = 0, fy_ = 0;
    int32_t screenW_ = 1024, screenH_ = 768;
};

class CFotoData {
public:
    static constexpr int kMaxPhotos = 24;
    CFotoData();
    ~CFotoData();
    CFotoData(const CFotoData&) = delete;
    CFotoData& operator=(const CFotoData&) = delete;

    void prepareSwitch(uint16_t kind);
    void switchCompleted();
    // Takes the photo over; false (and the photo freed) when it cannot be stored.
    bool add(OgPicture* photo, bool good);
    OgPicture* get(int32_t index) const;
    bool good(int32_t index) const { return index >= 0 && index < count_ && good_[size_t(index)] != 0; }
    int32_t goodCount() const;
    void clear();
    int32_t count() const { return count_; }

    uint16_t kind() const { return kind_; }
    bool switching() const { return switching_ != 0; }
    sys::Cursor* cursor = nullptr;

private:
    uint16_t kind_ = 0;
    int32_t switching_ = 1;
    int32_t count_ = 0;
    std::array<OgPicture*, kMaxPhotos> photos_{};
    std::array<int32_t, kMaxPhotos> good_{};
};

// The photo store while the panorama exists.
extern CFotoData* FotoData;

class CFotoResult : public CGameScene {
public:
    static constexpr int kCells = 24;
    static constexpr float kThumbScale = 0.309417f;
    static constexpr uint16_t kFrameTop = 617, kFrameBottom = 618, kFrameLeft = 619, kFrameRight = 620,
                              kExportIcon = 621;

    CFotoResult();
    ~CFotoResult() override;
    void HandleMessage(playlets::GameMessage* message) override;

    static CRect cell(int i);
    bool enlarged() const { return enlarged_; }
    int32_t selected() const { return selected_; }
    bool exportAllowed() const { return exportAllowed_ != 0; }
    OgPicture* thumbnail(int i) const { return i >= 0 && i < kCells ? thumbs_[size_t(i)] : nullptr; }
    // Where the wallpaper goes (the user's data folder unless a test sets it).
    static std::string wallpaperPath;
    static std::string defaultWallpaperPath();

private:
    void leftButton(int32_t x, int32_t y);
    void prepareThumbnails();
    void freeThumbnails();
    void draw();
    void drawEnlarged();
    void drawCounts();
    void exportWallpaper();

    std::array<OgPicture*, kCells> thumbs_{};
    bool enlarged_ = false;
    int32_t selected_ = 0;
    uint8_t exportAllowed_ = 0;
    bool redraw_ = true;
};
