// Movement: one animation phase of an actor (a step, a turn, a gesture): frames with per-frame
// waits and displacements between a start pose and an end pose. The end pose is the last entry of
// the frame list. A mirrored copy has no frames of its own: it steps through its source's frames
// and offsets with the horizontal displacement mirrored, and draws each frame reversed.
//
// The movement's x and y are the scene point of the current frame's hot spot.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classlib/geometry.h"
#include "playlets/actor_picture.h"
#include "playlets/scene_object.h"

class CArchive;

namespace playlets {

class Actor;
class DrawAttributes;

// Chooses the frame after the given one (the engine's default is the next one).
using StepCallback = int32_t (*)(int32_t frameIndex);
// Moves the point a frame step has put the hot spot at.
using PositionCallback = void (*)(int32_t& x, int32_t& y);

class Movement : public SceneObject {
public:
    Movement() = default;
    // The archive form inside an actor's files; picture ids are looked up (mirrored ones made)
    // in the owner's pictures, a mirrored copy's source among its earlier movements. Failed()
    // tells a short or corrupt record, or one whose poses or source the actor does not have.
    Movement(CArchive& ar, Actor& owner);
    // A copy into another actor: frames copied (showing the other's images when borrowing),
    // poses and source those of that actor.
    Movement(const Movement& other, Actor& owner, bool borrowImages = false);
    // A mirrored copy of the source, its poses the mirrored counterparts in the owner's list.
    static std::unique_ptr<Movement> MirrorOf(Movement& source, Actor& owner);
    // The archive form the reader takes: a copy as its source's id; else the frames (without a
    // head frame and the end pose) with their offsets as positions, the poses and their offsets;
    // the plan flag where the project's version reads it.
    void Save(CArchive& ar) const;
    // A movement made by code: frames with their offsets, between two poses of the owner's.
    struct FrameSpec {
        std::unique_ptr<FramePicture> frame;
        CPoint offset;
    };
    static std::unique_ptr<Movement> Build(uint16_t movementId, ActorPicture* start, CPoint startOffset,
                                           std::vector<FrameSpec> frames, ActorPicture* end, CPoint endOffset);
    ~Movement() override;

    // ---- The data tools' editing ----
    // The frames of the picture files a text file lists, one a line, between two of the owner's
    // poses: every frame at offset (0, 0) from the one before, with the default foot rectangle
    // and hot spot. Null when the list or a picture cannot be read, or it lists none.
    static std::unique_ptr<Movement> FromPictureList(const char* listPath, uint16_t movementId, ActorPicture* start,
                                                     ActorPicture* end);
    // The two played one after the other as one movement: the first one's frames, the pose
    // between them as a frame, the second one's frames. Null unless the second starts in the pose
    // the first ends in; neither may be a mirrored copy.
    static std::unique_ptr<Movement> Join(const Movement& first, const Movement& second, uint16_t movementId);
    // Cut at the current frame, which becomes a new pose of the owner's (the next picture id
    // above its highest plain one): the first part keeps this one's id and the frames before
    // the cut and ends in that pose, the second (secondId) starts in it and keeps the frames
    // after the cut. Joined again they play as this one did. Nulls for a copy, a closed loop,
    // poses not the owner's, a current frame that is a pose or the first frame of its own, or
    // an owner without a free picture id; nothing of the owner changes then.
    std::pair<std::unique_ptr<Movement>, std::unique_ptr<Movement>> Split(Actor& owner, uint16_t secondId) const;
    // The frames of its own (not the poses) written under the folder as "%4d\%4d.qib" of the
    // movement's id and the frame number from 0, blanks made '0' as in every data file name: as
    // unpacked pictures, RLE-packed where the frame is. The subfolder is made. False for a copy,
    // a frame without a picture or a file that could not be written.
    bool WriteFrames(const std::string& folder) const;
    // Every frame of the movement's own gets that wait; the poses are the actor's and keep theirs.
    // False for a copy, which has no frames of its own.
    bool SetWaits(int16_t wait);
    // The offset from the last frame to the end pose (the end offset). False for a copy.
    bool SetLastOffset(CPoint offset);
    // A copy of the first frame put after the last one, so that the frames play round; the step
    // into it goes through the end pose to the first frame (end offset plus start offset), and
    // back out of it to the end pose, so the movement still ends where it did. OpenLoop takes it
    // out again, the two steps round it merged into the end offset. False for a copy, a movement
    // without frames of its own, or one already closed (not closed).
    bool CloseLoop();
    bool OpenLoop();
    // Where the hot spot stands after playing from the current frame to the end.
    CPoint EndPosition() const;
    // The box all frames cover while the movement plays, in the first frame's coordinates.
    CRect BoundingBox() const;
    // The frame's visible part cut into its own file (FramePicture::Trim); the offsets into it and
    // out of it take up the move of its corner, so the frames around it stay where they were.
    // False for a pose, a copy's frame or a frame without a file.
    bool RecutFrame(size_t index, const CRect* rect = nullptr);
    Movement& operator=(const Movement&) = delete;

    bool Failed() const { return failed_; }
    bool IsCopy() const { return source != nullptr; }

    // 1 while the movement goes on, 0 when it was at its last frame with no wait left.
    int32_t NextFrame(StepCallback step = nullptr, PositionCallback position = nullptr);
    // 1 after a step back; at the first frame it winds to the last and gives 0.
    int32_t PrevFrame();
    FramePicture* CurrentFrame() const;
    FramePicture* Frame(size_t index) const;
    size_t FrameCount() const { return list().size(); }
    int32_t FrameIndex() const { return frameIndex; }
    // Frames one play takes: the sum of every frame's wait + 1.
    int32_t Duration() const;
    void Draw(bool reflection, int angle);
    // The width and height of that frame's picture (-1: the current one).
    CPoint GetFrameSize(int32_t index = -1) const;
    // The current frame's foot centre in frame coordinates, mirrored for a copy.
    CPoint FrameFootCentre() const;
    // The (dx, dy) that playing to the last frame (or back to the first) moves the frames'
    // top-left corner by, from the current frame (or the first). Nothing of the movement changes.
    CPoint Displacement(bool fromCurrent, bool backwards = false) const;

    // To the first or last frame, the countdown set to its wait; the position stays.
    void Rewind();
    void WindToEnd();
    // The position that puts the last frame's hot spot at (x, y), at the first frame.
    void PlaceEnd(int32_t px, int32_t py);
    // The hot spot moved to the frame's top-left and back (the scale applied).
    CPoint Corner() const;
    CPoint ScaledHotSpot(const FramePicture* frame) const;

    // Scaling: the running sums of the offsets, their scaled forms and the scaled pose offsets.
    void SetScale(float factor);
    // The start pose put in front of the frames (its offset the start offset) and taken away.
    void AddHeadFrame();
    void RemoveHeadFrame();
    void LoadPictures() override;
    void UnloadPictures() override;
    // Every frame's second event code cleared.
    void ClearSecondEvents();
    // Lets a copy's reversed frames go (its source's images change).
    void ForgetReversed() { reversed_.clear(); }

    int32_t closed = 0;
    int32_t turns = 0;
    int32_t headFrame = 0;
    ActorPicture* startPicture = nullptr; // both in the owner's list
    ActorPicture* endPicture = nullptr;
    CPoint startOffset, endOffset;
    int32_t planFlag = 1;
    std::vector<CPoint> offsets; // per frame: from the previous frame's top-left corner
    std::vector<CPoint> sums, scaled;
    std::vector<FramePicture*> frames; // the end pose last
    Movement* source = nullptr;
    int32_t frameIndex = 0;
    float scale = 1.0f;
    DrawAttributes* owner = nullptr;

private:
    const std::vector<FramePicture*>& list() const { return source ? source->frames : frames; }
    const std::vector<CPoint>& offsetList() const { return source ? source->offsets : offsets; }
    const std::vector<CPoint>& scaledList() const { return source ? source->scaled : scaled; }
    // The frames between the poses (after a head frame, before the end pose) and their offsets as
    // stored: a head frame keeps the first one's in the list's first place.
    size_t firstOwnFrame() const { return headFrame ? 1 : 0; }
    size_t ownFrameCount() const;
    CPoint storedOffset(size_t index) const { return headFrame && index == 1 ? offsets[0] : offsets[index]; }
    int32_t scaledWidth(size_t index) const;
    // The top-left corner after stepping from one frame to another.
    CPoint cornerAfter(CPoint corner, size_t from, size_t to) const;
    void measureMirror();

    // A copy's reversed frames, made on first draw and kept while the source frame's image is
    // the one they were made from.
    struct Reversed {
        const uint8_t* from = nullptr;
        DescPtr image;
    };
    const OgPictureHeader* reversedFrame(size_t index, const OgPictureHeader* source);
    std::vector<Reversed> reversed_;

    std::vector<std::unique_ptr<FramePicture>> ownedFrames_;
    CPoint baseStartOffset_, baseEndOffset_; // unscaled
    bool failed_ = false;
};

// Whether the two pictures show the same: the same size and, pixel by pixel, the same palette
// index (8-bit pictures, RLE or CMP alike) or the same 5-6-5 value (16-bit ones).
bool SamePicture(const OgPictureHeader* a, const OgPictureHeader* b);

} // namespace playlets
