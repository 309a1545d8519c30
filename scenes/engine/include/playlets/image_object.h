// ImageObject: a static picture placed in a scene, with the zones of its object-identifier grid.
// Copies share the picture and the zone list with the object they were made from; both are held
// by shared ownership, so a copy stays valid whichever of the two goes first.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "classlib/geometry.h"
#include "playlets/picture.h"
#include "playlets/scene_object.h"

namespace playlets {

class ImageObject : public SceneObject, public DrawAttributes {
public:
    using ZoneList = std::vector<std::unique_ptr<ZoneRecord>>;

    ImageObject();
    // The picture made from the name: the object stands at its position, its depth is the
    // picture's identifier.
    ImageObject(const char* pictureName, bool descOnly);
    // A copy: instance 1, flags 0, borrowed, the same picture and zones, scale 1.
    ImageObject(const ImageObject& other);
    ImageObject& operator=(const ImageObject&) = delete;
    // A picture that uses the caller's descriptor.
    explicit ImageObject(const OgPictureHeader* descriptor);
    // The archive form: the object's fields, its picture (a TilePicture for a scene's first
    // object; nothing loaded), a 16-bit zone count and the zones. Failed() tells a short or
    // corrupt record.
    ImageObject(CArchive& ar, bool first);
    ~ImageObject() override;

    PaletteFile* GetPalette() override { return nullptr; }
    float GetScale() override { return scale; }
    void SetPalette(PaletteFile*) override {}
    // Back where it was read or copied; the flags stay.
    void ResetState() override {
        x = homeX;
        y = homeY;
    }

    // -1 means the object's own coordinate.
    void Draw(int px = -1, int py = -1);
    void DrawScaled(int px, int py, float factor);
    CPoint GetSize() const;
    bool HitTest(int32_t px, int32_t py);
    bool Contains(int32_t px, int32_t py) const;
    // The zone with that identifier, appended when missing and create is set.
    ZoneRecord* FindZone(uint16_t zoneId, bool create);
    void Write(CArchive& ar) const;
    bool Failed() const { return failed_; }

    // ---- The data tools' editing (rectangles in picture pixels) ----
    bool MakeAoGrid();
    // Both also make sure a zone of the identifier exists (0 adds none).
    void SetAoCell(int32_t px, int32_t py, uint16_t aoId);
    void FillAoRect(int32_t rx, int32_t ry, int32_t w, int32_t h, uint16_t aoId);
    void FillRect(int32_t rx, int32_t ry, int32_t w, int32_t h);
    void CopyRectFrom(ImageObject& from, int32_t rx, int32_t ry, int32_t w, int32_t h);
    std::string CutToFile(const char* base);
    // Every pixel of this picture where the other object is hit (at their scene positions)
    // becomes colour index 13.
    void Punch(ImageObject& other);
    // A new picture from the file at (px, py); with keep the object takes the picture's position
    // and identifier as its position and depth, else the picture takes the object's position.
    void ReplacePicture(const char* pictureName, int32_t px, int32_t py, bool keep);

    std::shared_ptr<Picture> picture;
    std::shared_ptr<ZoneList> zones;
    int32_t homeX = 0, homeY = 0;
    float scale = 1.0f;

private:
    bool failed_ = false;
};

} // namespace playlets
