// A fuzzed picture block through every picture tool and drawing entry, and the same bytes taken
// as a pack's stored (packed) form.
#include "fuzz_common.h"

using namespace playlets;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enginefuzz::world();
    BlockPtr block(ogAlloc(size));
    if (!block) return 0;
    if (size) std::memcpy(block.get(), data, size);
    size_t n = 0;
    BlockPtr plain(ogUnpack(block.get(), &n));
    DescPtr d = DescOfBlock(std::move(block));
    // Pictures far larger than a scene's would only make the run slow.
    if (!d || int64_t(d->width) * d->height > (1 << 18)) return 0;
    const OgPictureHeader* p = d.get();
    DescPtr cmp = p->type == OG_TYPE_RLE ? Decode(p) : nullptr;
    DescPtr rle = p->type == OG_TYPE_CMP ? Encode(p) : nullptr;
    const OgPictureHeader* raw = p->type == OG_TYPE_CMP ? p : cmp.get();
    for (int y = -1; y <= p->height && y < 24; ++y)
        for (int x = -1; x <= p->width && x < 24; ++x) {
            GetPictureIndex(p, x, y);
            GetPixel565(p, x, y);
        }
    DescPtr mirrored = ReverseImage(p), flipped = FlipVertical(p), square = MakeRotationSquare(p);
    PicturesOverlap(p, p, 0, 0, 1, 1);
    PicturesOverlap(p, raw ? raw : p, 3, -2, 0, 0);
    DrawPictureDesc(p, 100, 100);
    DrawPictureScaled(p, -5, 700, 1.7f);
    DrawPictureEffect(p, 1, 1000, 10);
    DrawPictureEffect(p, 2, 10, 10);
    DrawPictureRotated(p, 33, 500, 300);
    if (raw) {
        SetPictureRect(raw, 5, -2, 1, 7, 13);
        CopyPictureRect(raw, 9, 1, -1, 4, p, -3, 2);
    }
    return 0;
}
