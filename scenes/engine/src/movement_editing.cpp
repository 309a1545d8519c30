// The data tools' editing of movements: built from a list of picture files, joined, re-timed,
// re-cut and measured. Nothing the scenes play calls these.
#include <algorithm>
#include <string>

#include "playlets/actor.h"
#include "playlets/game_project.h"
#include "playlets/imaging.h"
#include "playlets/movement.h"
#include "playlets/picture_packing.h"
#include "sys/files.h"

namespace playlets {

namespace {

CPoint plus(CPoint a, CPoint b) { return CPoint{int32_t(int64_t(a.x) + b.x), int32_t(int64_t(a.y) + b.y)}; }
CPoint minus(CPoint a, CPoint b) { return CPoint{int32_t(int64_t(a.x) - b.x), int32_t(int64_t(a.y) - b.y)}; }

std::string trimmed(const std::string& line) {
    const size_t begin = line.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    return line.substr(begin, line.find_last_not_of(" \t\r") - begin + 1);
}

} // namespace

std::unique_ptr<Movement> Movement::FromPictureList(const char* listPath, uint16_t movementId, ActorPicture* start,
                                                    ActorPicture* end) {
    uint32_t size = 0;
    BlockPtr text = ReadPlainDataFile(listPath, size);
    if (!text || !start || !end) return nullptr;
    const std::string all(reinterpret_cast<const char*>(text.get()), std::min<size_t>(size, ogBlockSize(text.get())));
    std::vector<FrameSpec> specs;
    size_t at = 0;
    while (at < all.size()) {
        size_t stop = all.find('\n', at);
        if (stop == std::string::npos) stop = all.size();
        const std::string name = trimmed(all.substr(at, stop - at));
        at = stop + 1;
        if (name.empty()) continue;
        auto frame = std::make_unique<FramePicture>(name.c_str());
        if (!frame->HasImage()) return nullptr;
        specs.push_back(FrameSpec{std::move(frame), CPoint{}});
    }
    if (specs.empty()) return nullptr;
    return Build(movementId, start, CPoint{}, std::move(specs), end, CPoint{});
}

std::unique_ptr<Movement> Movement::Join(const Movement& a, const Movement& b, uint16_t movementId) {
    if (a.IsCopy() || b.IsCopy() || !a.startPicture || !a.endPicture || !b.endPicture || a.endPicture != b.startPicture)
        return nullptr;
    // The pose between them becomes a frame of the file it is read from; a mirrored pose has no
    // file of its own that shows it so.
    if (a.endPicture->IsMirrored()) return nullptr;
    std::vector<FrameSpec> specs;
    auto take = [&specs](const Movement& m, bool leadsFromPose) {
        for (size_t i = m.firstOwnFrame(), k = 0; k < m.ownFrameCount(); ++i, ++k) {
            // After the pose between them, the second one's first frame is its start offset away.
            const CPoint offset = leadsFromPose && k == 0 ? m.baseStartOffset_ : m.storedOffset(i);
            specs.push_back(FrameSpec{std::make_unique<FramePicture>(*m.frames[i]), offset});
        }
    };
    take(a, false);
    specs.push_back(FrameSpec{std::make_unique<FramePicture>(*a.endPicture), a.baseEndOffset_});
    take(b, true);
    // Without frames of its own the second one's first frame is its end pose, its start offset away.
    const CPoint endOffset = b.ownFrameCount() ? b.baseEndOffset_ : b.baseStartOffset_;
    std::unique_ptr<Movement> joined =
        Build(movementId, a.startPicture, a.baseStartOffset_, std::move(specs), b.endPicture, endOffset);
    if (!joined) return nullptr;
    joined->name = a.name;
    joined->depth = a.depth;
    joined->planFlag = a.planFlag;
    return joined;
}

std::pair<std::unique_ptr<Movement>, std::unique_ptr<Movement>> Movement::Split(Actor& owner, uint16_t secondId) const {
    if (source || closed || !startPicture || !endPicture || offsets.size() != frames.size()) return {};
    if (owner.FindPicture(startPicture->pictureId) != startPicture ||
        owner.FindPicture(endPicture->pictureId) != endPicture)
        return {};
    const size_t first = firstOwnFrame(), end = first + ownFrameCount();
    // The first part keeps at least one frame; the second may be the step into the end pose only.
    if (frameIndex < 0 || size_t(frameIndex) <= first || size_t(frameIndex) >= end) return {};
    const size_t at = size_t(frameIndex);
    uint32_t highest = 0;
    for (const auto& p : owner.pictures)
        if (p && !p->IsMirrored()) highest = std::max<uint32_t>(highest, p->pictureId);
    // The new pose's id must not read as a mirrored one.
    const uint32_t poseId = highest + 1;
    if (poseId & ~uint32_t(0xBFFF)) return {};
    auto pose = std::make_unique<ActorPicture>(*frames[at], uint16_t(poseId));
    std::vector<FrameSpec> before, after;
    for (size_t i = first; i < end; ++i) {
        if (i == at) continue;
        (i < at ? before : after).push_back(FrameSpec{std::make_unique<FramePicture>(*frames[i]), storedOffset(i)});
    }
    // The pose's offsets are those into and out of the frame it was: the end offset of the first
    // part, and the start offset of the second (the step into the end pose when nothing follows).
    const CPoint out = at + 1 < end ? storedOffset(at + 1) : baseEndOffset_;
    std::unique_ptr<Movement> one =
        Build(uint16_t(id), startPicture, baseStartOffset_, std::move(before), pose.get(), storedOffset(at));
    std::unique_ptr<Movement> two = Build(secondId, pose.get(), out, std::move(after), endPicture, baseEndOffset_);
    if (!one || !two) return {};
    // Both are built as a join builds: no head frame, not closed, at (0, 0) on their first frame.
    for (Movement* m : {one.get(), two.get()}) {
        m->name = name;
        m->depth = depth;
        m->planFlag = planFlag;
    }
    if (owner.attributesBound) pose->owner = &owner;
    owner.pictures.push_back(std::move(pose));
    return {std::move(one), std::move(two)};
}

bool Movement::WriteFrames(const std::string& folder) const {
    // Frame numbers are 16-bit in data file names, as frame counts are in the archive.
    if (source || ownFrameCount() > 0xFFFE) return false;
    // The names are made of numbers only, so nothing lands outside the folder.
    std::string sub = CString::Format("%4d\\", uint16_t(id)).Str();
    std::replace(sub.begin(), sub.end(), ' ', '0');
    const std::string base = folder.empty() || folder.back() == '\\' || folder.back() == '/' ? folder : folder + "\\";
    if (!sys::createFolder(ResolveDataPath(base + sub))) return false;
    for (size_t i = firstOwnFrame(), k = 0; k < ownFrameCount(); ++i, ++k) {
        FramePicture* f = frames[i];
        f->LoadImage();
        const OgPictureHeader* d = f->Descriptor();
        if (!d) return false;
        const std::string path = base + sub + MakeDataPath(0, uint16_t(k), "qib");
        const uint32_t type = d->type == OG_TYPE_565 ? OG_TYPE_565 : OG_TYPE_CMP;
        if (CutPicture(d, 0, 0, d->width, d->height, path.c_str(), d->type == OG_TYPE_RLE, type).empty()) return false;
    }
    return true;
}

bool Movement::SetWaits(int16_t wait) {
    if (source) return false;
    for (size_t i = firstOwnFrame(), k = 0; k < ownFrameCount(); ++i, ++k) {
        frames[i]->wait = wait;
        frames[i]->countdown = wait;
    }
    return true;
}

bool Movement::SetLastOffset(CPoint offset) {
    if (source || offsets.empty()) return false;
    offsets.back() = offset;
    endOffset = baseEndOffset_ = offset;
    SetScale(scale);
    return true;
}

bool Movement::CloseLoop() {
    if (source || closed || !ownFrameCount() || offsets.size() != frames.size()) return false;
    const size_t at = frames.size() - 1;
    auto again = std::make_unique<FramePicture>(*frames[firstOwnFrame()]);
    frames.insert(frames.begin() + std::ptrdiff_t(at), again.get());
    ownedFrames_.push_back(std::move(again));
    offsets.insert(offsets.begin() + std::ptrdiff_t(at), plus(baseEndOffset_, baseStartOffset_));
    baseEndOffset_ = offsets.back() = minus(CPoint{}, baseStartOffset_);
    closed = 1;
    SetScale(scale);
    return true;
}

bool Movement::OpenLoop() {
    if (source || !closed || frames.size() < 2 || offsets.size() != frames.size()) return false;
    const size_t at = frames.size() - 2;
    FramePicture* again = frames[at];
    const CPoint merged = plus(offsets[at], offsets.back());
    frames.erase(frames.begin() + std::ptrdiff_t(at));
    offsets.erase(offsets.begin() + std::ptrdiff_t(at));
    std::erase_if(ownedFrames_, [again](const std::unique_ptr<FramePicture>& f) { return f.get() == again; });
    baseEndOffset_ = offsets.back() = merged;
    frameIndex = std::min(frameIndex, int32_t(frames.size() - 1));
    closed = 0;
    SetScale(scale);
    return true;
}

CPoint Movement::EndPosition() const {
    const auto& fr = list();
    if (fr.empty()) return CPoint{x, y};
    const CPoint corner = cornerAfter(Corner(), size_t(std::clamp<int64_t>(frameIndex, 0, int64_t(fr.size()) - 1)),
                                      fr.size() - 1);
    return plus(corner, ScaledHotSpot(fr.back()));
}

CRect Movement::BoundingBox() const {
    const auto& fr = list();
    CRect box{0, 0, 0, 0};
    for (size_t k = 0; k < fr.size(); ++k) {
        const CPoint c = cornerAfter(CPoint{}, 0, k);
        const int32_t right = int32_t(int64_t(c.x) + scaledWidth(k));
        const int32_t bottom = int32_t(int64_t(c.y) + (scale == 1.0f ? fr[k]->height : int32_t(fr[k]->height * scale)));
        if (k == 0) {
            box = CRect{c.x, c.y, right, bottom};
            continue;
        }
        box.left = std::min(box.left, c.x);
        box.top = std::min(box.top, c.y);
        box.right = std::max(box.right, right);
        box.bottom = std::max(box.bottom, bottom);
    }
    return box;
}

bool Movement::RecutFrame(size_t index, const CRect* rect) {
    if (source || index < firstOwnFrame() || index >= firstOwnFrame() + ownFrameCount()) return false;
    FramePicture* f = frames[index];
    if (f->Name().IsEmpty()) return false;
    f->LoadImage();
    if (!f->HasImage()) return false;
    const CPoint before{f->x, f->y};
    f->Trim(rect);
    if (!f->HasImage()) return false;
    // The kept part begins that far into the old picture: the step into the frame grows by it and
    // the step out of it shrinks by it.
    const CPoint moved = minus(CPoint{f->x, f->y}, before);
    const bool first = index == firstOwnFrame();
    if (headFrame && first)
        offsets[0] = plus(offsets[0], moved);
    else
        offsets[index] = plus(offsets[index], moved);
    if (first) baseStartOffset_ = plus(baseStartOffset_, moved);
    if (headFrame && first) offsets[1] = baseStartOffset_;
    offsets[index + 1] = minus(offsets[index + 1], moved);
    if (index + 1 == frames.size() - 1) baseEndOffset_ = offsets.back();
    SetScale(scale);
    return true;
}

bool SamePicture(const OgPictureHeader* a, const OgPictureHeader* b) {
    if (!a || !b || !a->pixels || !b->pixels) return false;
    if (a->width != b->width || a->height != b->height) return false;
    const bool wideA = a->type == OG_TYPE_565, wideB = b->type == OG_TYPE_565;
    if (wideA != wideB) return false;
    if (wideA) {
        for (int y = 0; y < a->height; ++y)
            for (int x = 0; x < a->width; ++x)
                if (GetPixel565(a, x, y) != GetPixel565(b, x, y)) return false;
        return true;
    }
    // RLE pictures are unpacked once rather than code by code for every pixel.
    DescPtr unpackedA = a->type == OG_TYPE_RLE ? Decode(a) : nullptr;
    DescPtr unpackedB = b->type == OG_TYPE_RLE ? Decode(b) : nullptr;
    if ((a->type == OG_TYPE_RLE && !unpackedA) || (b->type == OG_TYPE_RLE && !unpackedB)) return false;
    const OgPictureHeader* pa = unpackedA ? unpackedA.get() : a;
    const OgPictureHeader* pb = unpackedB ? unpackedB.get() : b;
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x)
            if (GetPictureIndex(pa, x, y) != GetPictureIndex(pb, x, y)) return false;
    return true;
}

} // namespace playlets
