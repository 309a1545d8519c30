// SceneObject: everything placed in a scene (image objects, actors, their movements, frame
// timers, zones), and DrawAttributes, through which a picture finds its owner's palette and scale.
#pragma once
#include <cstdint>

#include "classlib/byte_string.h"
#include "classlib/object.h"

class CArchive;

namespace playlets {

class PaletteFile;

class DrawAttributes {
public:
    virtual ~DrawAttributes() = default;
    virtual PaletteFile* GetPalette() = 0;
    virtual float GetScale() = 0;
    virtual void SetPalette(PaletteFile* palette) = 0;
};

class SceneObject : public CObject {
public:
    // Flag bits of image objects (actors use the word for their own bits).
    enum : uint16_t {
        kHalfTransparent = 1,
        kRepeatX = 2, // on the background: the tiles wrap
        kRepeatY = 4,
        kKeepInViewX = 8,
        kKeepInViewY = 0x10,
    };

    SceneObject() = default;
    SceneObject(const SceneObject&) = default;
    SceneObject& operator=(const SceneObject&) = default;
    ~SceneObject() override = default;

    virtual void ResetState() { flags = 0; }
    virtual void SetPosition(int32_t px, int32_t py) {
        x = px;
        y = py;
    }

    // What a scene does with the objects of its lists; actors give them meaning: ticked and
    // drawn once per frame while active, made ready for play when their scene is read, and
    // their pictures loaded ahead of drawing and let go.
    virtual void Tick() {}
    virtual void DrawActive() {}
    virtual void PrepareForPlay() {}
    virtual void LoadPictures() {}
    virtual void UnloadPictures() {}

    // The archive form: identifier (16-bit), name (counted string), x, y (32-bit), depth
    // (16-bit, unsigned, widened).
    void ReadBase(CArchive& ar);
    void WriteBase(CArchive& ar) const;
    static constexpr int kMinArchiveBytes = 2 + 1 + 4 + 4 + 2;

    void SetFlag1(bool on) { setBits(kHalfTransparent, on); }
    void SetWrap(bool horizontal, bool vertical) {
        setBits(kRepeatX, horizontal);
        setBits(kRepeatY, vertical);
    }
    void SetRepeat(bool horizontal, bool vertical) {
        setBits(kKeepInViewX, horizontal);
        setBits(kKeepInViewY, vertical);
    }

    uint16_t instance = 0; // 0: the scene's own object; copies count from 1
    uint16_t flags = 0;
    uint16_t id = 0;
    CString name;
    int32_t x = 0, y = 0;
    int32_t depth = 0; // larger is farther back
    int32_t borrowed = 0; // 1 in a copy, which does not own what it shares

private:
    void setBits(uint16_t bits, bool on) { flags = on ? uint16_t(flags | bits) : uint16_t(flags & ~bits); }
};

// A zone of an image object: its identifier names a region of the picture's grid.
class ZoneRecord : public SceneObject {
public:
    ZoneRecord() = default;
    explicit ZoneRecord(uint16_t zoneId) { id = zoneId; }
};

} // namespace playlets
