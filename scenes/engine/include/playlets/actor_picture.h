// The pictures actors are animated with: SpritePicture (a picture with a frame wait and event
// codes), FramePicture (with a hot spot and a foot rectangle) and ActorPicture (one of an actor's
// own poses, with its picture id; bit 0x4000 marks a mirrored one).
#pragma once
#include <cstdint>
#include <memory>

#include "classlib/geometry.h"
#include "playlets/picture.h"

class CArchive;

namespace playlets {

class SpritePicture : public Picture {
public:
    SpritePicture() = default;
    explicit SpritePicture(DescPtr d) : Picture(std::move(d)) {}
    // The picture file of that name, loaded at once.
    explicit SpritePicture(const char* name) : Picture(name, false) {}
    // The Picture form, then wait, value A and the event code (16-bit each).
    explicit SpritePicture(CArchive& ar);
    void Save(CArchive& ar) override;

    int16_t wait = 0;      // frames the frame is held (0: shown for one frame)
    int16_t countdown = 0; // frames of the wait still to go; not stored
    int16_t secondEventCode = 0; // not stored; set at run time by the walk planner
    int16_t valueA = 1;
    int16_t eventCode = 0; // sent when the frame is entered

    static constexpr uint64_t kMinArchiveBytes = 1 + 4 + 4 + 2 + 1 + 6;

protected:
    // The fields and bytes of another picture; its image is made again from the bytes. Borrowing,
    // no bytes are copied and the other's image is shown (Picture::BorrowImage).
    void copyFrom(const SpritePicture& other, bool borrowImage = false);
    void readSprite(CArchive& ar);
    void writeSprite(CArchive& ar) const;
};

class FramePicture : public SpritePicture {
public:
    FramePicture() = default;
    // Made from a picture rather than an archive: the foot rectangle is the lower third of the
    // picture and the hot spot its centre.
    explicit FramePicture(DescPtr d);
    explicit FramePicture(const char* name);
    // The SpritePicture form, then value C, the foot rectangle and, from project version 1 on,
    // the hot spot.
    explicit FramePicture(CArchive& ar);
    FramePicture(const FramePicture& other) : FramePicture(other, false) {}
    FramePicture(const FramePicture& other, bool borrowImage);
    FramePicture& operator=(const FramePicture&) = delete;
    void Save(CArchive& ar) override;

    virtual bool IsMirrored() const { return false; }
    CPoint HotSpot() const { return CPoint{hotX, hotY}; }
    // The centre of the foot rectangle, mirrored inside the width for a mirrored picture.
    CPoint FootCentre() const;
    void SetDefaultFoot();
    // The editing tools: the visible part cut into the frame's own file, the position moved by
    // the kept box's corner, the foot rectangle and hot spot set back to their defaults.
    void Trim(const CRect* rect);

    int32_t hotX = 0, hotY = 0;
    CRect foot;
    int16_t valueC = 1;

    static constexpr uint64_t kMinArchiveBytes = SpritePicture::kMinArchiveBytes + 2 + 16;

protected:
    void readFrame(CArchive& ar);
    void writeFrame(CArchive& ar) const;
};

class ActorPicture : public FramePicture {
public:
    ActorPicture() = default;
    ActorPicture(DescPtr d, uint16_t pictureId);
    // The FramePicture form, then the picture id, the description and the grid picture.
    explicit ActorPicture(CArchive& ar);
    // A copy of the source's fields and image; mirrored, it takes the id with bit 0x4000 flipped,
    // the description "Зеркальная к " and the source's, and shows the image reversed.
    // With borrowImage (not mirrored) it shows the source's image instead of a copy of its bytes.
    ActorPicture(const ActorPicture& source, bool mirrored, bool borrowImage = false);
    // A new pose of the actor's showing a frame: the frame's fields and a copy of its image.
    ActorPicture(const FramePicture& frame, uint16_t pictureId);
    void Save(CArchive& ar) override;
    // The picture's load; a mirrored picture's image is the reversed one.
    void LoadImage() override;
    bool IsMirrored() const override { return (pictureId & 0x4000) != 0; }

    uint16_t pictureId = 0;
    CString description;
    std::unique_ptr<Picture> gridPicture = std::make_unique<Picture>();

    static constexpr uint64_t kMinArchiveBytes = FramePicture::kMinArchiveBytes + 2 + 1 + (1 + 4 + 4 + 2 + 1);
};

} // namespace playlets
