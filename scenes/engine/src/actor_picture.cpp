// The animation pictures: their archive forms, copies and mirrored copies.
#include "playlets/actor_picture.h"

#include "classlib/archive.h"
#include "playlets/imaging.h"
#include "playlets/picture_packing.h"

namespace playlets {

// ---- SpritePicture ----

SpritePicture::SpritePicture(CArchive& ar) : Picture(ar, false) {
    // Pack entries are inflated once when they are read, and kept for every later draw.
    PresetRaw();
    readSprite(ar);
}

// Takes the fields in the order writeSprite puts them out. countdown is not stored, so a picture
// that has just been read starts with its full wait.
void SpritePicture::readSprite(CArchive& ar) {
    wait = ar.ReadI16();
    valueA = ar.ReadI16();
    eventCode = ar.ReadI16();
    countdown = wait;
}

void SpritePicture::writeSprite(CArchive& ar) const {
    ar.WriteI16(wait);
    ar.WriteI16(valueA);
    ar.WriteI16(eventCode);
}

void SpritePicture::Save(CArchive& ar) {
    Picture::Save(ar);
    writeSprite(ar);
}

// Meant for a freshly made picture. With borrowImage the image is shared through BorrowImage,
// otherwise the stored bytes are duplicated and the two pictures hold separate blocks.
void SpritePicture::copyFrom(const SpritePicture& o, bool borrowImage) {
    name_ = o.name_;
    keep_ = o.keep_;
    fromDisk_ = o.fromDisk_;
    flags_ = o.flags_;
    pack_ = o.pack_;
    if (borrowImage) BorrowImage(o);
    else bytes_ = CopyBlock(o.bytes_.get(), o.size_);
    // size_ follows the block really held: an empty source or a failed allocation gives 0, not a
    // length with nothing behind it.
    size_ = bytes_ ? o.size_ : 0;
    x = o.x;
    y = o.y;
    id = o.id;
    width = o.width;
    height = o.height;
    // Order matters here: BuildTable refuses a grid without bytes and needs the width and height
    // copied above, so Adopt and the sizes come first.
    if (o.grid.Bytes()) {
        grid.Adopt(CopyBlock(o.grid.Bytes(), o.grid.Size()), o.grid.Size());
        grid.BuildTable(width, height);
    }
    grid.SetName(o.grid.Name());
    wait = o.wait;
    countdown = o.countdown;
    secondEventCode = o.secondEventCode;
    valueA = o.valueA;
    eventCode = o.eventCode;
}

// ---- FramePicture ----

FramePicture::FramePicture(DescPtr d) : SpritePicture(std::move(d)) { SetDefaultFoot(); }

FramePicture::FramePicture(const char* name) : SpritePicture(name) { SetDefaultFoot(); }

FramePicture::FramePicture(CArchive& ar) : SpritePicture(ar) { readFrame(ar); }

FramePicture::FramePicture(const FramePicture& o, bool borrowImage) : SpritePicture() {
    copyFrom(o, borrowImage);
    hotX = o.hotX;
    hotY = o.hotY;
    foot = o.foot;
    valueC = o.valueC;
}

// Puts the foot area in the lower third and the hot point in the middle. A 60 by 100 picture gets
// foot 0, 66, 60, 99 and hot point 30, 50; the bottom is 99 because both thirds are rounded down.
// Width and height must be known before the call.
void FramePicture::SetDefaultFoot() {
    foot = CRect{0, 2 * height / 3, width, 2 * height / 3 + height / 3};
    hotX = width / 2;
    hotY = height / 2;
}

void FramePicture::readFrame(CArchive& ar) {
    valueC = ar.ReadI16();
    foot.left = ar.ReadI32();
    foot.top = ar.ReadI32();
    foot.right = ar.ReadI32();
    foot.bottom = ar.ReadI32();
    // Version 0 archives are read without a hot point, so the middle of the picture stands in.
    // ProjectVersion must therefore be set before any frame is read, or the reads that follow
    // start at the wrong place.
    if (ProjectVersion > 0) {
        hotX = ar.ReadI32();
        hotY = ar.ReadI32();
    } else {
        hotX = width / 2;
        hotY = height / 2;
    }
}

void FramePicture::writeFrame(CArchive& ar) const {
    ar.WriteI16(valueC);
    ar.WriteI32(foot.left);
    ar.WriteI32(foot.top);
    ar.WriteI32(foot.right);
    ar.WriteI32(foot.bottom);
    ar.WriteI32(hotX);
    ar.WriteI32(hotY);
}

void FramePicture::Save(CArchive& ar) {
    SpritePicture::Save(ar);
    writeFrame(ar);
}

// The stored foot is in the unmirrored picture's coordinates, so a mirrored one is flipped here
// and not in the field. With width 100 and a foot from 10 to 30, the flipped edges are 70 and 90
// and the centre is 80 instead of 20. The sums are 64-bit so that large edges cannot overflow.
CPoint FramePicture::FootCentre() const {
    int64_t left = foot.left, right = foot.right;
    if (IsMirrored()) {
        left = int64_t(width) - foot.right;
        right = int64_t(width) - foot.left;
    }
    return CPoint{int32_t((left + right) / 2), int32_t((int64_t(foot.top) + foot.bottom) / 2)};
}

void FramePicture::Trim(const CRect* rect) {
    if (!HasImage()) LoadImage();
    if (!HasImage() || name_.IsEmpty()) return;
    const CPoint corner = TrimPicture(desc_, rect, name_.c_str());
    // Trimming moves the top left corner, so the offset is added to the position to keep the
    // remaining part where it was. Reset then takes the new position, and the foot and hot point
    // fall back to the defaults, dropping values set earlier.
    const int32_t nx = int32_t(int64_t(x) + corner.x), ny = int32_t(int64_t(y) + corner.y);
    Reset(name_.c_str(), nx, ny);
    SetDefaultFoot();
}

// ---- ActorPicture ----

ActorPicture::ActorPicture(DescPtr d, uint16_t pictureId_) : FramePicture(std::move(d)), pictureId(pictureId_) {}

ActorPicture::ActorPicture(const FramePicture& frame, uint16_t pictureId_)
    : FramePicture(frame), pictureId(pictureId_) {}

// Reads on from where FramePicture stopped, in the order Save writes. After a failed read
// gridPicture is not made and stays null.
ActorPicture::ActorPicture(CArchive& ar) : FramePicture(ar) {
    pictureId = ar.ReadU16();
    description = ar.ReadString();
    if (!ar.Failed()) gridPicture = std::make_unique<Picture>(ar, false);
}

// A mirrored copy does not borrow the image even when asked, because the source's image faces the
// other way; LoadImage makes its own.
ActorPicture::ActorPicture(const ActorPicture& o, bool mirrored, bool borrowImage)
    : FramePicture(o, borrowImage && !mirrored) {
    pictureId = o.pictureId;
    description = o.description;
    if (mirrored) {
        // The bit is toggled, not set: 0x0012 becomes 0x4012, and a mirrored copy of that is
        // 0x0012 again.
        pictureId = uint16_t(pictureId ^ 0x4000);
        description = CString("Зеркальная к ") + o.description;
        // Made while a scene pack is open, the reversed image stays loaded between draws.
        if (CurrentPack) keep_ = 1;
    }
}

void ActorPicture::Save(CArchive& ar) {
    FramePicture::Save(ar);
    ar.WriteU16(pictureId);
    ar.WriteString(description);
    gridPicture->Save(ar);
}

void ActorPicture::LoadImage() {
    // Besides saving work, this keeps an image that has already been reversed from being turned
    // back by a second call.
    if (HasImage()) return;
    Picture::LoadImage();
    if (!IsMirrored() || !HasImage()) return;
    DescPtr reversed = ReverseImage(desc_);
    if (!reversed) return;
    // The stored bytes keep their own orientation; only the image shown is the reversed one.
    OgPictureHeader h = *reversed;
    // The pixels change owner here. The header's pointer is cleared before reset, since DescFree
    // would free the pixels along with the header; image_ then owns the block, and the copied
    // header h is pointed at it and becomes desc_.
    BlockPtr block(const_cast<uint8_t*>(reversed->pixels));
    reversed->pixels = nullptr;
    reversed.reset();
    image_ = std::move(block);
    h.pixels = image_.get();
    ownDesc_ = std::make_unique<OgPictureHeader>(h);
    desc_ = ownDesc_.get();
}

} // namespace playlets
