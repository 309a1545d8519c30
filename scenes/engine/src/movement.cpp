// Movements: reading, copying and mirroring, frame stepping and drawing.
#include "playlets/movement.h"

#include <algorithm>
#include <cmath>

#include "classlib/archive.h"
#include "playlets/actor.h"
#include "playlets/engine.h"
#include "playlets/imaging.h"
#include "playlets/picture_packing.h"

namespace playlets {

namespace {

int32_t clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

int32_t times(int32_t v, float s) { return s == 1.0f ? v : clamp32(std::lrint(double(v) * double(s))); }

// Drops the fraction towards zero, so -7 at 0.5 gives -3, where times() rounds to the nearest
// integer. The finiteness test comes before the cast because converting a NaN to an integer is
// undefined; such a result becomes 0.
int32_t truncTimes(int32_t v, float s) {
    if (s == 1.0f) return v;
    const double r = std::trunc(double(v) * double(s));
    return std::isfinite(r) ? clamp32(int64_t(std::clamp(r, -2147483648.0, 2147483647.0))) : 0;
}

// The running sums of the offsets: entry k is the sum of the offsets of frames 1 to k.
std::vector<CPoint> runningSums(const std::vector<CPoint>& offsets) {
    // Entry 0 stays (0, 0) because frame 0's own offset leads into the list: x offsets 5, 3, 4
    // give 0, 3, 7.
    std::vector<CPoint> sums(offsets.size());
    int64_t sx = 0, sy = 0;
    for (size_t k = 1; k < offsets.size(); ++k) {
        sx += offsets[k].x;
        sy += offsets[k].y;
        sums[k] = CPoint{clamp32(sx), clamp32(sy)};
    }
    return sums;
}

} // namespace

// A frame count of 0xFFFF marks a mirrored copy, which stores the id of its source instead of
// frames and poses; a smaller count is followed by both. Errors set failed_ and return, so the
// caller has to test for that before using the object.
Movement::Movement(CArchive& ar, Actor& owner_) {
    ReadBase(ar);
    const uint16_t n = ar.ReadU16();
    if (ar.Failed()) {
        failed_ = true;
        return;
    }
    if (n == 0xFFFF) {
        const uint16_t sourceId = ar.ReadU16();
        Movement* s = ar.Failed() ? nullptr : owner_.FindMovement(int16_t(sourceId));
        // The source must be an earlier movement with frames of its own.
        if (!s || s->IsCopy() || s == this) {
            failed_ = true;
            return;
        }
        source = s;
        // Flipping bit 0x4000 of the id selects the opposite-facing picture: 5 asks for 0x4005,
        // and 0x4005 asks for 5.
        startPicture = s->startPicture ? owner_.PictureOrMirror(uint16_t(s->startPicture->pictureId ^ 0x4000)) : nullptr;
        endPicture = s->endPicture ? owner_.PictureOrMirror(uint16_t(s->endPicture->pictureId ^ 0x4000)) : nullptr;
        planFlag = s->planFlag;
        measureMirror();
    } else {
        if (!ar.Holds(n, FramePicture::kMinArchiveBytes)) {
            failed_ = true;
            return;
        }
        for (uint16_t i = 0; i < n && !ar.Failed(); ++i) {
            auto f = std::make_unique<FramePicture>(ar);
            offsets.push_back(CPoint{f->x, f->y});
            frames.push_back(f.get());
            // frames holds plain pointers in playing order, and ownedFrames_ keeps the objects
            // alive. The end pose belongs to the actor, so it enters frames below without entering
            // ownedFrames_.
            ownedFrames_.push_back(std::move(f));
        }
        const uint16_t startId = ar.ReadU16();
        startOffset.x = ar.ReadI32();
        startOffset.y = ar.ReadI32();
        const uint16_t endId = ar.ReadU16();
        endOffset.x = ar.ReadI32();
        endOffset.y = ar.ReadI32();
        if (ar.Failed()) {
            failed_ = true;
            return;
        }
        startPicture = owner_.PictureOrMirror(startId);
        endPicture = owner_.PictureOrMirror(endId);
        if (endPicture) {
            frames.push_back(endPicture);
            offsets.push_back(endOffset);
        }
    }
    if (ProjectVersion > 7) planFlag = ar.ReadI32();
    if (ar.Failed() || !startPicture || !endPicture || list().empty()) {
        failed_ = true;
        return;
    }
    turns = startPicture->IsMirrored() != endPicture->IsMirrored() ? 1 : 0;
    baseStartOffset_ = startOffset;
    baseEndOffset_ = endOffset;
    // A copy has no offsets of its own, so its sums stay empty and cornerAfter reads those of the
    // source.
    sums = runningSums(offsets);
    frameIndex = 0;
}

// Poses and source are looked up again by id in owner_, so that actor must already hold its
// pictures, and a source must be there before its copies.
Movement::Movement(const Movement& o, Actor& owner_, bool borrowImages) : SceneObject(o) {
    closed = o.closed;
    turns = o.turns;
    headFrame = o.headFrame;
    startOffset = o.startOffset;
    endOffset = o.endOffset;
    baseStartOffset_ = o.baseStartOffset_;
    baseEndOffset_ = o.baseEndOffset_;
    planFlag = o.planFlag;
    frameIndex = o.frameIndex;
    scale = o.scale;
    startPicture = o.startPicture ? owner_.FindPicture(o.startPicture->pictureId) : nullptr;
    endPicture = o.endPicture ? owner_.FindPicture(o.endPicture->pictureId) : nullptr;
    if (o.source) {
        source = owner_.FindMovement(o.source->id);
        if (!source || source->IsCopy()) failed_ = true;
        return;
    }
    offsets = o.offsets;
    sums = o.sums;
    scaled = o.scaled;
    for (FramePicture* f : o.frames) {
        // A frame that is a pose is pointed at the new owner's picture, since actors own the
        // poses; the others are duplicated and owned here.
        if (f == o.startPicture || f == o.endPicture) {
            frames.push_back(f == o.startPicture ? startPicture : endPicture);
            continue;
        }
        auto copy = std::make_unique<FramePicture>(*f, borrowImages);
        frames.push_back(copy.get());
        ownedFrames_.push_back(std::move(copy));
    }
    if (!startPicture || !endPicture || std::find(frames.begin(), frames.end(), nullptr) != frames.end()) failed_ = true;
}

// Refuses a copy as the source, so a mirror rests on a movement with its own frames. The result
// keeps a plain pointer to s, which must outlive it.
std::unique_ptr<Movement> Movement::MirrorOf(Movement& s, Actor& owner_) {
    if (s.IsCopy() || !s.startPicture || !s.endPicture) return nullptr;
    auto m = std::make_unique<Movement>();
    m->source = &s;
    m->id = s.id;
    m->name = s.name;
    m->depth = s.depth;
    m->planFlag = s.planFlag;
    m->startPicture = owner_.PictureOrMirror(uint16_t(s.startPicture->pictureId ^ 0x4000));
    m->endPicture = owner_.PictureOrMirror(uint16_t(s.endPicture->pictureId ^ 0x4000));
    if (!m->startPicture || !m->endPicture) return nullptr;
    m->turns = m->startPicture->IsMirrored() != m->endPicture->IsMirrored() ? 1 : 0;
    m->measureMirror();
    return m;
}

// Takes over the frames in specs and lays out the list as the archive constructor does, with the
// end pose last. With empty specs the end pose is the only frame. The poses themselves stay with
// their owner.
std::unique_ptr<Movement> Movement::Build(uint16_t movementId, ActorPicture* start, CPoint so, std::vector<FrameSpec> specs,
                                          ActorPicture* end, CPoint eo) {
    if (!start || !end) return nullptr;
    auto m = std::make_unique<Movement>();
    m->id = movementId;
    for (FrameSpec& f : specs) {
        if (!f.frame) return nullptr;
        m->offsets.push_back(f.offset);
        m->frames.push_back(f.frame.get());
        m->ownedFrames_.push_back(std::move(f.frame));
    }
    m->startPicture = start;
    m->endPicture = end;
    m->startOffset = m->baseStartOffset_ = so;
    m->endOffset = m->baseEndOffset_ = eo;
    m->frames.push_back(end);
    m->offsets.push_back(eo);
    m->turns = start->IsMirrored() != end->IsMirrored() ? 1 : 0;
    m->sums = runningSums(m->offsets);
    return m;
}

Movement::~Movement() = default;

void Movement::Save(CArchive& ar) const {
    WriteBase(ar);
    if (source) {
        ar.WriteU16(0xFFFF);
        ar.WriteU16(source->id);
    } else {
        const size_t first = firstOwnFrame();
        // 0xFFFF is reserved for marking a copy, so 0xFFFE is the largest count that can be
        // written.
        const size_t count = std::min<size_t>(ownFrameCount(), 0xFFFE);
        ar.WriteU16(uint16_t(count));
        for (size_t i = first; i < first + count; ++i) {
            const CPoint offset = storedOffset(i);
            // The reader takes each offset from the frame's x and y, while the working value sits
            // in the movement's own list, so a temporary frame carries it into the archive.
            FramePicture frame(*frames[i]);
            frame.x = offset.x;
            frame.y = offset.y;
            frame.Save(ar);
        }
        ar.WriteU16(startPicture ? startPicture->pictureId : 0);
        ar.WriteI32(baseStartOffset_.x);
        ar.WriteI32(baseStartOffset_.y);
        ar.WriteU16(endPicture ? endPicture->pictureId : 0);
        ar.WriteI32(baseEndOffset_.x);
        ar.WriteI32(baseEndOffset_.y);
    }
    if (ProjectVersion > 7) ar.WriteI32(planFlag);
}

size_t Movement::ownFrameCount() const {
    const size_t first = firstOwnFrame();
    return frames.size() > first ? frames.size() - first - 1 : 0;
}

void Movement::measureMirror() {
    // Mirrored about a vertical line, a displacement from one picture's left edge to another's
    // becomes the first one's width minus the displacement minus the second one's width.
    const auto& fr = source->frames;
    if (fr.empty() || !source->startPicture || !source->endPicture) return;
    const FramePicture* first = fr.front();
    const FramePicture* last = fr.size() >= 2 ? fr[fr.size() - 2] : source->startPicture;
    // A start pose 100 wide, an offset of 10 and a first frame 60 wide give 100 - 10 - 60 = 30.
    // Vertical offsets are unaffected by mirroring.
    startOffset.x = clamp32(int64_t(source->startPicture->width) - source->baseStartOffset_.x - first->width);
    startOffset.y = source->baseStartOffset_.y;
    endOffset.x = clamp32(int64_t(last->width) - source->baseEndOffset_.x - source->endPicture->width);
    endOffset.y = source->baseEndOffset_.y;
    baseStartOffset_ = startOffset;
    baseEndOffset_ = endOffset;
    // Making a mirror also puts the source back on its first frame.
    source->frameIndex = 0;
}

FramePicture* Movement::Frame(size_t index) const {
    const auto& fr = list();
    return index < fr.size() ? fr[index] : nullptr;
}

FramePicture* Movement::CurrentFrame() const {
    const auto& fr = list();
    if (fr.empty()) return nullptr;
    return fr[size_t(std::clamp<int64_t>(frameIndex, 0, int64_t(fr.size()) - 1))];
}

// NextFrame spends wait calls holding a frame and one more leaving it, so waits of 2, 0 and 3 last
// 3 + 1 + 4 = 8. Negative waits count as 0.
int32_t Movement::Duration() const {
    int64_t d = 0;
    for (const FramePicture* f : list()) d += int64_t(std::max<int16_t>(f->wait, 0)) + 1;
    return clamp32(d);
}

CPoint Movement::ScaledHotSpot(const FramePicture* f) const {
    if (!f) return CPoint{};
    return CPoint{times(f->hotX, scale), times(f->hotY, scale)};
}

// x and y place the current frame's hot spot, so the top left corner is that point less the scaled
// hot spot.
CPoint Movement::Corner() const {
    const CPoint h = ScaledHotSpot(CurrentFrame());
    return CPoint{clamp32(int64_t(x) - h.x), clamp32(int64_t(y) - h.y)};
}

int32_t Movement::scaledWidth(size_t index) const {
    const FramePicture* f = Frame(index);
    return f ? truncTimes(f->width, scale) : 0;
}

// Taking the difference of two running sums lets the step go forwards or backwards over several
// frames without a loop. An index out of range, or sums that do not match the frame list in
// length, leave the corner unchanged.
CPoint Movement::cornerAfter(CPoint c, size_t from, size_t to) const {
    if (from == to) return c;
    const auto& fr = list();
    if (from >= fr.size() || to >= fr.size()) return c;
    const auto& sc = scaledList();
    const std::vector<CPoint>& s = (scale != 1.0f && sc.size() == fr.size()) ? sc : (source ? source->sums : sums);
    if (s.size() != fr.size()) return c;
    const int64_t dx = int64_t(s[to].x) - s[from].x, dy = int64_t(s[to].y) - s[from].y;
    int64_t nx = c.x;
    // In a mirrored movement the offset runs between right edges: from a corner at 0, widths 50
    // and 40 and dx 5 give 0 + 50 - 5 - 40 = 5.
    if (source)
        nx = nx + scaledWidth(from) - dx - scaledWidth(to);
    else
        nx += dx;
    return CPoint{clamp32(nx), clamp32(int64_t(c.y) + dy)};
}

void Movement::Rewind() {
    frameIndex = 0;
    if (FramePicture* f = CurrentFrame()) f->countdown = f->wait;
}

void Movement::WindToEnd() {
    frameIndex = int32_t(list().empty() ? 0 : list().size() - 1);
    if (FramePicture* f = CurrentFrame()) f->countdown = f->wait;
}

// Places the movement so that its last frame's hot spot lands on (px, py), by working from that
// frame's corner back to frame 0, and leaves it rewound there.
void Movement::PlaceEnd(int32_t px, int32_t py) {
    const auto& fr = list();
    if (fr.empty()) return;
    const size_t last = fr.size() - 1;
    const CPoint hl = ScaledHotSpot(fr[last]);
    const CPoint cornerLast{clamp32(int64_t(px) - hl.x), clamp32(int64_t(py) - hl.y)};
    const CPoint corner0 = cornerAfter(cornerLast, last, 0);
    Rewind();
    const CPoint h0 = ScaledHotSpot(fr[0]);
    x = clamp32(int64_t(corner0.x) + h0.x);
    y = clamp32(int64_t(corner0.y) + h0.y);
}

// Returns 1 while a frame is held or a step is made, and 0 at the end. A step callback chooses the
// next index; a negative one moves to frame 0 but still returns 0, and one past the end goes to
// the last frame first.
int32_t Movement::NextFrame(StepCallback step, PositionCallback position) {
    const auto& fr = list();
    if (fr.empty()) return 0;
    const int32_t last = int32_t(fr.size() - 1);
    frameIndex = std::clamp(frameIndex, 0, last);
    FramePicture* cur = fr[size_t(frameIndex)];
    if (!step && frameIndex == last && cur->countdown <= 0) return 0;
    if (cur->countdown > 0) {
        --cur->countdown;
        return 1;
    }
    int64_t next = step ? step(frameIndex) : int64_t(frameIndex) + 1;
    int32_t result = 1;
    if (next > last) {
        if (frameIndex == last) return 0;
        next = last;
    } else if (next < 0) {
        if (frameIndex == 0) return 0;
        next = 0;
        result = 0;
    }
    // Frames can have different hot spots, so the position is turned into a corner, moved, and
    // turned back with the new frame's hot spot. The old index is needed for the first two steps,
    // so frameIndex changes only after them.
    const CPoint h = ScaledHotSpot(cur);
    const CPoint corner{clamp32(int64_t(x) - h.x), clamp32(int64_t(y) - h.y)};
    const CPoint moved = cornerAfter(corner, size_t(frameIndex), size_t(next));
    frameIndex = int32_t(next);
    FramePicture* now = fr[size_t(frameIndex)];
    const CPoint hn = ScaledHotSpot(now);
    x = clamp32(int64_t(moved.x) + hn.x);
    y = clamp32(int64_t(moved.y) + hn.y);
    now->countdown = now->wait;
    if (position) position(x, y);
    return result;
}

// Returns 1 after one step back. From the first frame it instead plays forward to the end, which
// also moves x and y, and returns 0.
int32_t Movement::PrevFrame() {
    const auto& fr = list();
    if (fr.empty()) return 0;
    if (frameIndex <= 0) {
        // Played forward to the last frame; every hold counts, so the loop is bounded by the duration.
        for (int64_t guard = int64_t(Duration()) + int64_t(fr.size()); guard > 0 && NextFrame(); --guard) {
        }
        return 0;
    }
    frameIndex = std::min<int32_t>(frameIndex, int32_t(fr.size() - 1));
    const CPoint off = offsetList()[size_t(frameIndex)];
    x = clamp32(source ? int64_t(x) + off.x : int64_t(x) - off.x);
    y = clamp32(int64_t(y) - off.y);
    --frameIndex;
    return 1;
}

CPoint Movement::GetFrameSize(int32_t index) const {
    const FramePicture* f = index < 0 ? CurrentFrame() : Frame(size_t(index));
    return f ? CPoint{f->width, f->height} : CPoint{};
}

CPoint Movement::FrameFootCentre() const {
    const FramePicture* f = CurrentFrame();
    if (!f) return CPoint{};
    CPoint c = f->FootCentre();
    // The foot is measured on the unmirrored frame, so 30 in a frame 80 wide becomes 50.
    if (source) c.x = clamp32(int64_t(f->width) - c.x);
    return c;
}

// Measures between top left corners, without hot spots. Backwards targets frame 0, so without
// fromCurrent the result is then (0, 0).
CPoint Movement::Displacement(bool fromCurrent, bool backwards) const {
    const auto& fr = list();
    if (fr.empty()) return CPoint{};
    const size_t from = fromCurrent ? size_t(std::clamp<int64_t>(frameIndex, 0, int64_t(fr.size()) - 1)) : 0;
    const size_t to = backwards ? 0 : fr.size() - 1;
    return cornerAfter(CPoint{}, from, to);
}

void Movement::Draw(bool reflection, int angle) {
    FramePicture* f = CurrentFrame();
    if (!f) return;
    const float s = owner ? owner->GetScale() : 1.0f;
    const CPoint h{times(f->hotX, s), times(f->hotY, s)};
    const int64_t cx = int64_t(x) - h.x, cy = int64_t(y) - h.y;
    const int64_t w = truncTimes(f->width, s), hgt = truncTimes(f->height, s);
    const CRect& v = ViewportRect;
    // Wholly outside the view: nothing to load. A frame starting on the last column shows it.
    if (cx > v.right || cy > v.bottom || cx + w <= v.left || cy + hgt <= v.top) return;
    f->LoadImage();
    if (!f->HasImage()) return;
    const OgPictureHeader* d = f->Descriptor();
    if (source) {
        // The frames face the source's way, so a copy draws a reversed image from its own cache
        // instead.
        d = reversedFrame(size_t(std::clamp<int64_t>(frameIndex, 0, int64_t(FrameCount()) - 1)), d);
        if (!d) return;
    }
    const int ix = int(clamp32(cx)), iy = int(clamp32(cy));
    if (reflection) {
        DescPtr flipped = FlipVertical(d);
        if (flipped) DrawPictureEffect(flipped.get(), 1, ix, int(clamp32(cy + f->foot.bottom + 30)));
        f->ReleaseAfterDraw();
        return;
    }
    // Pictures other than 565 hold palette indices, so the palette has to be set before they are
    // drawn.
    if (d->type != OG_TYPE_565) SetQIBPalette(owner ? owner->GetPalette() : nullptr);
    if (angle != 0) {
        DrawPictureRotated(d, angle, ix, iy);
    } else {
        if (d->type != OG_TYPE_RLE && d->type != OG_TYPE_CMP) ShowMessage("Picture packing", "Not RLE/CMP format");
        if (s != 1.0f && d->type == OG_TYPE_CMP)
            DrawPictureScaled(d, ix, iy, s);
        else
            DrawPictureAt(d, ix, iy);
    }
    f->ReleaseAfterDraw();
}

// Keeps one reversed image per frame and rebuilds it when the address or size of the source pixels
// has changed. A failed reversal leaves null and is tried again on the next call. The cache owns
// the image it returns.
const OgPictureHeader* Movement::reversedFrame(size_t index, const OgPictureHeader* d) {
    if (reversed_.size() != FrameCount()) {
        reversed_.clear();
        reversed_.resize(FrameCount());
    }
    Reversed& r = reversed_[index];
    const bool same = r.image && r.from == d->pixels && r.image->width == d->width && r.image->height == d->height;
    if (!same) {
        r.image = ReverseImage(d);
        r.from = d->pixels;
    }
    return r.image.get();
}

void Movement::SetScale(float factor) {
    scale = factor;
    startOffset = CPoint{truncTimes(baseStartOffset_.x, factor), truncTimes(baseStartOffset_.y, factor)};
    endOffset = CPoint{truncTimes(baseEndOffset_.x, factor), truncTimes(baseEndOffset_.y, factor)};
    if (source) return;
    sums = runningSums(offsets);
    scaled.resize(sums.size());
    // Scaling the sums rather than single offsets keeps rounding errors from adding up: offsets 0,
    // 3, 3 at 0.5 give 0, 1, 3, where truncating each step would end at 2.
    for (size_t k = 0; k < sums.size(); ++k) scaled[k] = CPoint{truncTimes(sums[k].x, factor), truncTimes(sums[k].y, factor)};
}

void Movement::AddHeadFrame() {
    if (headFrame || source || !startPicture || offsets.empty()) return;
    // The first frame's own offset is kept in the start pose's place; the start offset leads
    // from the pose to that frame.
    frames.insert(frames.begin(), startPicture);
    // Offsets A, B with a start offset S become A, S, B; RemoveHeadFrame turns them back into A,
    // B.
    offsets.insert(offsets.begin(), offsets.front());
    offsets[1] = startOffset;
    headFrame = 1;
    frameIndex = 0;
    // Rebuilds the sums, which must match frames in length or cornerAfter stops moving the corner.
    SetScale(scale);
}

void Movement::RemoveHeadFrame() {
    if (!headFrame || source || frames.size() < 2) return;
    frames.erase(frames.begin());
    const CPoint kept = offsets.front();
    offsets.erase(offsets.begin());
    offsets.front() = kept;
    headFrame = 0;
    // The entries moved down by one, so the index follows to stay on the same frame; from the
    // start pose it goes to the first frame.
    frameIndex = std::max(0, frameIndex - 1);
    SetScale(scale);
}

void Movement::LoadPictures() {
    if (source) source->LoadPictures();
    for (FramePicture* f : frames) f->LoadImage();
    if (startPicture) startPicture->LoadImage();
}

void Movement::UnloadPictures() {
    // This comes before the test for a copy because a copy keeps reversed images of its own, while
    // the frames belong to its source and must stay loaded for it.
    ForgetReversed();
    if (source) return;
    auto unload = [](Picture* p) {
        // A picture without a name could not be read again.
        if (!p || p->Name().IsEmpty()) return;
        p->ReleaseImage();
        p->Release();
    };
    for (FramePicture* f : frames) unload(f);
    unload(startPicture);
}

void Movement::ClearSecondEvents() {
    for (FramePicture* f : list()) f->secondEventCode = 0;
}

} // namespace playlets
