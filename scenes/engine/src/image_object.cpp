/*
 * Puts a picture into a scene with a position, scale and flags of its own, and keeps the zones its
 * grid cells refer to. A copied object shares picture and zones with its source, so an edit
 * through one shows in the other until ReplacePicture gives an object new ones. The shared picture
 * also stores a position, so Draw and HitTest set it from the object on each call.
 */
#include "playlets/image_object.h"

#include <algorithm>

#include "classlib/archive.h"
#include "playlets/imaging.h"
#include "playlets/picture_packing.h"

namespace playlets {

ImageObject::ImageObject() : picture(std::make_shared<Picture>()), zones(std::make_shared<ZoneList>()) {}

ImageObject::ImageObject(const char* pictureName, bool descOnly)
    : picture(std::make_shared<Picture>(pictureName, descOnly)), zones(std::make_shared<ZoneList>()) {
    x = homeX = picture->x;
    y = homeY = picture->y;
    depth = picture->id;
}

ImageObject::ImageObject(const ImageObject& other)
    : SceneObject(other), DrawAttributes(), picture(other.picture), zones(other.zones) {
    instance = 1;
    flags = 0;
    borrowed = 1;
    scale = 1.0f;
    homeX = x;
    homeY = y;
}

ImageObject::ImageObject(const OgPictureHeader* descriptor)
    : picture(std::make_shared<Picture>(descriptor)), zones(std::make_shared<ZoneList>()) {}

// The reading order must match Write: base, picture, 16-bit zone count, zones. The first argument
// chooses the class that reads the picture.
ImageObject::ImageObject(CArchive& ar, bool first) : zones(std::make_shared<ZoneList>()) {
    ReadBase(ar);
    if (first)
        picture = std::make_shared<TilePicture>(ar, false);
    else
        picture = std::make_shared<Picture>(ar, false);
    const uint16_t n = ar.ReadU16();
    if (ar.Holds(n, kMinArchiveBytes)) {
        for (uint16_t i = 0; i < n && !ar.Failed(); ++i) {
            auto z = std::make_unique<ZoneRecord>();
            z->ReadBase(ar);
            zones->push_back(std::move(z));
        }
    }
    homeX = x;
    homeY = y;
    failed_ = ar.Failed();
}

ImageObject::~ImageObject() = default;

// For each axis -1 stands for the object's own coordinate, so -1 itself cannot be asked for as a
// place. Half transparency is tested first, so such an object is drawn unscaled whatever its
// scale.
void ImageObject::Draw(int px, int py) {
    const int dx = px == -1 ? x : px, dy = py == -1 ? y : py;
    picture->x = dx;
    picture->y = dy;
    if (flags & kHalfTransparent) {
        picture->Draw(dx, dy, 2, 0);
    } else if (scale != 1.0f) {
        DrawScaled(dx, dy, scale);
    } else {
        picture->Draw(dx, dy, 0, 0);
    }
}

void ImageObject::DrawScaled(int px, int py, float factor) {
    if (!picture->HasImage()) picture->LoadImage();
    if (picture->HasImage()) DrawPictureScaled(picture->Descriptor(), px, py, factor);
}

CPoint ImageObject::GetSize() const { return CPoint{picture->width, picture->height}; }

// The picture tests against its own stored position, which another object sharing it may have set.
// This object's position is put in for the test and the old one restored.
bool ImageObject::HitTest(int32_t px, int32_t py) {
    const int32_t ox = picture->x, oy = picture->y;
    picture->x = x;
    picture->y = y;
    const bool hit = picture->HitTest(px, py);
    picture->x = ox;
    picture->y = oy;
    return hit;
}

// The right and bottom edges lie outside: x 10 and width 5 cover 10 to 14. The 64-bit sums cannot
// overflow near the int32 limit.
bool ImageObject::Contains(int32_t px, int32_t py) const {
    return px >= x && py >= y && int64_t(px) < int64_t(x) + picture->width && int64_t(py) < int64_t(y) + picture->height;
}

// The list owns the zone. The pointer survives growth of the list, because only the unique_ptrs
// move.
ZoneRecord* ImageObject::FindZone(uint16_t zoneId, bool create) {
    for (const auto& z : *zones)
        if (z->id == zoneId) return z.get();
    if (!create) return nullptr;
    zones->push_back(std::make_unique<ZoneRecord>(zoneId));
    return zones->back().get();
}

void ImageObject::Write(CArchive& ar) const {
    WriteBase(ar);
    picture->Save(ar);
    ar.WriteU16(uint16_t(zones->size()));
    for (const auto& z : *zones) z->WriteBase(ar);
}

bool ImageObject::MakeAoGrid() { return picture->MakeAoGrid(); }

void ImageObject::SetAoCell(int32_t px, int32_t py, uint16_t aoId) {
    picture->SetAoCell(px, py, aoId);
    // Id 0 goes into the cell without getting a zone.
    if (aoId) FindZone(aoId, true);
}

void ImageObject::FillAoRect(int32_t rx, int32_t ry, int32_t w, int32_t h, uint16_t aoId) {
    picture->FillAoRect(rx, ry, w, h, aoId);
    if (aoId) FindZone(aoId, true);
}

void ImageObject::FillRect(int32_t rx, int32_t ry, int32_t w, int32_t h) { picture->FillRect(rx, ry, w, h); }

void ImageObject::CopyRectFrom(ImageObject& from, int32_t rx, int32_t ry, int32_t w, int32_t h) {
    picture->CopyRectFrom(*from.picture, rx, ry, w, h, 0, 0);
}

std::string ImageObject::CutToFile(const char* base) { return picture->CutToFile(base); }

void ImageObject::Punch(ImageObject& other) {
    if (!picture->HasImage()) picture->LoadImage();
    const OgPictureHeader* d = picture->Descriptor();
    if (!d || d->type != OG_TYPE_CMP) return;
    // Only the part that both pictures cover can change.
    const int64_t x1 = std::max<int64_t>(x, other.x), y1 = std::max<int64_t>(y, other.y);
    // With x 0 and width 100 against another object at 60 with width 80, columns 60 to 99 are
    // tested; px - x turns them back into picture columns.
    const int64_t x2 = std::min<int64_t>(int64_t(x) + d->width, int64_t(other.x) + other.picture->width);
    const int64_t y2 = std::min<int64_t>(int64_t(y) + d->height, int64_t(other.y) + other.picture->height);
    for (int64_t py = y1; py < y2; ++py)
        for (int64_t px = x1; px < x2; ++px)
            if (other.HitTest(int32_t(px), int32_t(py))) SetPictureRect(d, 1, int(px - x), int(py - y), 1, 13);
}

// New shared pointers are made, so objects sharing the old picture keep it. With keep, px and py
// become the object's position and home; without it they give way to the present position.
void ImageObject::ReplacePicture(const char* pictureName, int32_t px, int32_t py, bool keep) {
    picture = std::make_shared<Picture>(pictureName, false);
    zones = std::make_shared<ZoneList>();
    picture->x = px;
    picture->y = py;
    if (keep) {
        x = homeX = picture->x;
        y = homeY = picture->y;
        depth = picture->id;
    } else {
        picture->x = x;
        picture->y = y;
    }
    borrowed = 0;
}

} // namespace playlets
