// The photo safari's panorama: a wide background that wraps and turns as the pointer leaves the
// screen centre, seventeen zones across which small animals walk at random, and the height gauge
// with the crosshair. A click near a crossing animal opens the close-up of its zone; Escape goes
// on to the photos taken.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "classlib/geometry.h"
#include "scenes/games/game_scene.h"

namespace playlets {
class Actor;
class ImageObject;
} // namespace playlets

class CFotoLook;

// The debug streams of the photo safari.
enum FotoStream : int {
    kStreamAutoMove = 15,
    kStreamAutoObject = 16,
    kStreamPanorama = 24,
    kStreamPointer = 25,
    kStreamZoneObject = 26,
    kStreamActiveZone = 27,
    kStreamFoto = 28,
    kStreamFotoData = 29,
    kStreamFotoZone = 32,
    kStreamAnimal = 33,
    kStreamFotoLook = 34,
    kStreamFotoResult = 35,
};

constexpr uint16_t kPanoramaScene = 205;
constexpr uint16_t kTemplateScene = 77;
constexpr int32_t kOffScreen = -10000;

// One animal of a zone: a copy of the template actor that walks the zone's path when started.
class ZoneObject {
public:
    ZoneObject() = default;
    ~ZoneObject();
    ZoneObject(const ZoneObject&) = delete;
    ZoneObject& operator=(const ZoneObject&) = delete;

    // False (and nothing bound) when already bound or when scene 77 lacks the template.
    bool bind(uint16_t kind, uint16_t movement, float scale, int32_t weight, int32_t x1, int32_t y1, int32_t x2,
              int32_t y2, int32_t depth, uint16_t templateScene);
    void unbind();
    bool start();
    bool checkFinish();

    bool bound() const { return bound_; }
    uint16_t kind() const { return kind_; }
    int32_t weight() const { return weight_; }
    int32_t endX() const { return endX_; }
    playlets::Actor* actor() const { return actor_.get(); }

private:
    // The walk's frames unpacked, shared by every zone animal of that kind and walk (its mirror
    // included); the actor shows them and holds no picture bytes of its own, so it goes first.
    std::shared_ptr<playlets::Actor> frames_;
    std::unique_ptr<playlets::Actor> actor_;
    uint16_t movement_ = 0;
    int32_t weight_ = 0;
    uint16_t kind_ = 0; // the template's id
    bool bound_ = false;
    int32_t x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int32_t depth_ = 0;
    int32_t endX_ = 0;
    float scale_ = 1.0f;
};

// A path of the panorama and the animals that may cross it, one at a time.
class CActiveZone {
public:
    static constexpr int kMaxObjects = 100;
    CActiveZone(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float scale, int32_t chanceDivisor, int32_t depth);
    ~CActiveZone();
    CActiveZone(const CActiveZone&) = delete;
    CActiveZone& operator=(const CActiveZone&) = delete;

    // False when the template is missing or the list is full.
    bool addObject(uint16_t kind, uint16_t movement, int32_t weight, uint16_t templateScene);
    void pulse();
    // Whether the running animal stands within 50 pixels of the scene point.
    bool isPressed(int32_t x, int32_t y) const;
    void freeObjects();

    int32_t count() const { return count_; }
    ZoneObject* object(int32_t i) const { return i >= 0 && i < count_ ? objects_[size_t(i)].get() : nullptr; }
    // The running animal, null when none.
    ZoneObject* running() const { return running_ > 0 ? object(running_ - 1) : nullptr; }

private:
    std::array<std::unique_ptr<ZoneObject>, kMaxObjects> objects_;
    int32_t count_ = 0;
    int32_t running_ = 0; // 1-based
    int32_t x1_, y1_, x2_, y2_;
    float scale_;
    int32_t chance_;
    int32_t depth_;
};

// The height gauge in the corner and the crosshair that follows the pointer.
class CPointer {
public:
    static int32_t GaugeFrame; // the frame the gauge's step callback keeps it on
    bool attach(playlets::Actor* gauge, uint16_t movement, int32_t x, int32_t y, playlets::ImageObject* crosshair);
    void detach();
    void keepPoint(int32_t x, int32_t y);
    // Scene point of the crosshair's centre.
    CPoint crosshairCentre() const;
    bool attached() const { return attached_; }

private:
    playlets::Actor* gauge_ = nullptr;
    uint16_t movement_ = 0;
    int32_t gaugeX_ = 817, gaugeY_ = 654;
    playlets::ImageObject* crosshair_ = nullptr;
    bool attached_ = false;
};

class CPanorama : public CMultiScene {
public:
    static constexpr int kMaxZones = 100;
    explicit CPanorama(const uint16_t* scenes);
    ~CPanorama() override;
    void HandleMessage(playlets::GameMessage* message) override;

    virtual void OnLoop() = 0;
    virtual void AfterScroll() = 0;
    virtual void OnLeftButton() = 0;
    virtual void InitScene() = 0;
    virtual void FreeScene() = 0;
    virtual void OnOtherMessage(playlets::GameMessage* message) = 0;

    int32_t zoneCount() const { return zoneCount_; }
    CActiveZone* zone(int32_t i) const { return i >= 0 && i < zoneCount_ ? zones_[size_t(i)].get() : nullptr; }
    CPointer* pointer() const { return pointer_.get(); }
    int32_t panX() const { return px_; }
    int32_t panY() const { return py_; }

protected:
    // The turning step of one scroll message.
    void turn();
    void freeZones();

    int32_t px_ = 512, py_ = 384;
    std::unique_ptr<CPointer> pointer_;
    int32_t zoneCount_ = 0;
    std::array<std::unique_ptr<CActiveZone>, kMaxZones> zones_;
};

class CFoto : public CPanorama {
public:
    CFoto();
    ~CFoto() override;

    void OnLoop() override;
    void AfterScroll() override {}
    void OnLeftButton() override;
    void InitScene() override;
    void FreeScene() override;
    void OnOtherMessage(playlets::GameMessage*) override {}

    uint16_t chosenKind() const { return kind_; }
    const CRect& savedViewport() const { return saved_; }

    struct ZoneRow {
        int32_t x1, y1, x2, y2;
        float scale;
        int32_t process;
    };
    static const ZoneRow kZones[17];
    struct ObjectRow {
        uint16_t kind, movement;
        int32_t weight, zone;
        uint16_t templateScene;
    };
    static constexpr int kObjectCount = 91;
    static const std::array<ObjectRow, kObjectCount>& objects();

private:
    CRect saved_{0, 0, 0, 0};
    uint16_t kind_ = 0;
    std::unique_ptr<CFotoLook> look_;
    ScriptSound target_;
};

// The one panorama while it exists.
extern CFoto* FotoPanorama;
