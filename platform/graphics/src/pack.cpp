// Packs: a checked index over a mapped file, entries copied (and inflated) into new blocks.
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "internal.h"

namespace og {
namespace {

// The smallest index entry: a one-byte name, flags and three 32-bit fields.
constexpr size_t kMinEntryBytes = 1 + 1 + 1 + 12;
// zlib cannot make data smaller than about 1/1032 of its size; a claim beyond that is corrupt
// and would only make us allocate for nothing.
constexpr uint64_t kMaxInflateRatio = 1100;
// Caps at 256 MiB what one packed entry may claim, so that parseIndex turns away a larger one
// before readEntryBlock allocates for it.
constexpr uint64_t kMaxUnpacked = uint64_t(256) << 20;

// Folds A to Z whatever the locale and leaves other bytes alone. Index names and the names given
// to ogFindEntry both pass through here, which is what makes lookups ignore case.
std::string lower(const char* s, size_t n) {
    std::string out(s, n);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A false return can leave entries and byName half filled, so the caller must discard the pack, as
// finishOpen does.
bool parseIndex(OgPack& pack) {
    const uint8_t* p = pack.data;
    const size_t size = pack.size;
    if (size < ogfmt::kPackHeaderBytes || std::memcmp(p, ogfmt::kPackMagic, 4) != 0) return false;
    if (ogfmt::rd32(p + 4) != ogfmt::kPackVersion) return false;
    const uint32_t count = ogfmt::rd32(p + 8);
    const uint32_t indexOffset = ogfmt::rd32(p + 12);
    if (indexOffset < ogfmt::kPackHeaderBytes || indexOffset > size) return false;
    // Bounds count before the reserve, by division so that nothing can overflow: 150 bytes after
    // indexOffset, at 15 per entry, allow at most 10 entries.
    if (count > (size - indexOffset) / kMinEntryBytes) return false;
    size_t at = indexOffset;
    pack.entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (size - at < kMinEntryBytes) return false;
        const size_t nameLen = p[at];
        // The 13 is the flags byte plus three 32-bit fields. A five-letter name needs 1 + 5 + 13 =
        // 19 bytes, and passing this test keeps at within size, so the next round's subtraction
        // cannot wrap.
        if (nameLen == 0 || size - at - 1 < nameLen + 13) return false;
        OgPack::Entry e;
        e.name = lower(reinterpret_cast<const char*>(p + at + 1), nameLen);
        at += 1 + nameLen;
        e.flags = p[at];
        e.offset = ogfmt::rd32(p + at + 1);
        e.stored = ogfmt::rd32(p + at + 5);
        e.unpacked = ogfmt::rd32(p + at + 9);
        at += 13;
        // Summed in 64 bits, since offset 0xFFFFFFF0 plus stored 0x20 would wrap to 0x10 in 32.
        // readEntryBlock relies on this range and does not test it again.
        if (e.offset < ogfmt::kPackHeaderBytes || uint64_t(e.offset) + e.stored > size) return false;
        if (e.flags & ogfmt::kPackFlagPacked) {
            // The 64 gives very short streams some slack: 10 stored bytes may claim up to 10 *
            // 1100 + 64 = 11064.
            if (e.unpacked > kMaxUnpacked || e.unpacked > uint64_t(e.stored) * kMaxInflateRatio + 64) return false;
        } else if (e.unpacked != e.stored) {
            return false;
        }
        pack.byName.emplace(e.name, static_cast<int>(i)); // the first of equal names wins
        // Comes after the emplace, which still needs e.name. An entry with a repeated name is
        // pushed too, so that an id stays equal to the position in the index.
        pack.entries.push_back(std::move(e));
    }
    return true;
}

// A null pack, the -1 of a failed lookup and an id past the end all give null. The pointer is into
// the pack's own vector and ends with the pack.
const OgPack::Entry* entryOf(const OgPack* pack, int id) {
    if (!pack || id < 0 || static_cast<size_t>(id) >= pack->entries.size()) return nullptr;
    return &pack->entries[static_cast<size_t>(id)];
}

// The entry's bytes, inflated when packed, into a new block; null when they cannot be read.
uint8_t* readEntryBlock(const OgPack* pack, const OgPack::Entry& e) {
    uint8_t* block = ogAlloc(e.unpacked);
    if (!block) return nullptr;
    const uint8_t* src = pack->data + e.offset;
    if (!(e.flags & ogfmt::kPackFlagPacked)) {
        // parseIndex made stored equal to unpacked for plain entries, so this fills the block
        // exactly.
        if (e.stored) std::memcpy(block, src, e.stored);
        return block;
    }
    // A stream that inflates to more than the index claims fails for want of room.
    uint8_t spare = 0;
    // An entry that claims 0 bytes inflates into spare: a stream that yields nothing leaves outLen
    // at 0 and passes, one that yields a byte leaves 1 and fails the comparison below.
    uLongf outLen = e.unpacked ? e.unpacked : 1;
    uLong inLen = e.stored;
    const int rc = uncompress2(e.unpacked ? block : &spare, &outLen, src, &inLen);
    if (rc != Z_OK || outLen != e.unpacked) {
        ogFree(block);
        return nullptr;
    }
    return block;
}

// Registers the mapping once the index is accepted; on a rejected one the unique_ptr frees the
// pack and there is nothing to unregister. On success the caller owns the pack until ogClosePack.
OgPack* finishOpen(std::unique_ptr<OgPack> pack) {
    if (!parseIndex(*pack)) return nullptr;
    registerMapping(pack.get(), pack->data, pack->size);
    return pack.release();
}

} // namespace

OgPack* openPackFromMemory(const uint8_t* data, size_t size) {
    auto pack = std::make_unique<OgPack>();
    pack->memory.assign(data, data + size);
    // Keep a distinct address even for an empty input, so the mapping registry stays unambiguous.
    if (pack->memory.empty()) pack->memory.reserve(1);
    // Taken after the assign and the reserve, since either can move the vector's storage.
    pack->data = pack->memory.data();
    pack->size = pack->memory.size();
    return finishOpen(std::move(pack));
}

} // namespace og

// The second argument is ignored. Null comes back for a null path, a file that cannot be opened or
// an index that is rejected.
OgPack* ogOpenPack(const char* path, int) {
    if (!path) return nullptr;
    auto pack = std::make_unique<OgPack>();
    if (!pack->mapping.open(sys::resolvePath(path))) return nullptr;
    pack->data = pack->mapping.data();
    pack->size = pack->mapping.size();
    return og::finishOpen(std::move(pack));
}

void ogClosePack(OgPack* pack) {
    if (!pack) return;
    // Unregistered while the pack's bytes still exist. Pixel pointers from ogReadDesc end with the
    // delete; blocks from ogLoadEntry and ogReadEntry are copies and live on.
    og::unregisterMapping(pack);
    delete pack;
}

int ogFindEntry(OgPack* pack, const char* name) {
    if (!pack || !name) return -1;
    auto it = pack->byName.find(og::lower(name, std::strlen(name)));
    return it == pack->byName.end() ? -1 : it->second;
}

int ogEntryCount(OgPack* pack) { return pack ? static_cast<int>(pack->entries.size()) : 0; }

bool ogIsPacked(OgPack* pack, int id) {
    const OgPack::Entry* e = og::entryOf(pack, id);
    return e && (e->flags & ogfmt::kPackFlagPacked);
}

// The size test comes first, so an entry too short for a header is not inflated for nothing. The
// caller owns the returned block.
OgPicture* ogLoadEntry(OgPack* pack, int id) {
    const OgPack::Entry* e = og::entryOf(pack, id);
    if (!e || e->unpacked < ogfmt::kHeaderBytes) return nullptr;
    uint8_t* block = og::readEntryBlock(pack, *e);
    if (block && !og::checkPictureBytes(block, e->unpacked)) {
        ogFree(block);
        return nullptr;
    }
    return block;
}

bool ogReadDesc(OgPack* pack, int id, OgPictureHeader* header) {
    // A negative id (a failed lookup, whatever bits were or'ed into it) names no entry.
    if (id < 0 || !header) return false;
    const bool inPack = (id & OG_DESC_IN_PACK) != 0;
    // Keeps the low 24 bits as the entry number, so 0x1000005 names entry 5.
    const OgPack::Entry* e = og::entryOf(pack, id & 0xFFFFFF);
    if (!e || e->unpacked < ogfmt::kHeaderBytes) return false;
    ogfmt::DiskHeader h;
    const uint8_t* pixels = nullptr;
    if (e->flags & ogfmt::kPackFlagPacked) {
        uint8_t* block = og::readEntryBlock(pack, *e);
        if (!block) return false;
        const bool ok = og::checkPictureBytes(block, e->unpacked);
        // Must be read before the block is freed. The entry is at least a header long, so the read
        // stays inside the block even when the check failed; h is then dropped.
        h = ogfmt::readHeader(block + e->unpacked - ogfmt::kHeaderBytes);
        ogFree(block);
        if (!ok) return false;
    } else {
        const uint8_t* bytes = pack->data + e->offset;
        if (!og::checkPictureBytes(bytes, e->stored)) return false;
        h = ogfmt::readHeader(bytes + e->stored - ogfmt::kHeaderBytes);
        // Only a plain entry can lend its pixels straight from the pack. For a packed one the
        // inflated block is already gone, so pixels stays null.
        if (inPack) pixels = bytes;
    }
    *header = OgPictureHeader{h.x, h.y, h.width, h.height, pixels, h.type, h.dataSize, h.flags};
    return true;
}

bool ogReadEntry(OgPack* pack, int id, uint8_t** data, size_t* size) {
    if (data) *data = nullptr;
    if (size) *size = 0;
    const OgPack::Entry* e = og::entryOf(pack, id);
    if (!e || !data) return false;
    uint8_t* block = og::readEntryBlock(pack, *e);
    if (!block) return false;
    *data = block;
    if (size) *size = e->unpacked;
    return true;
}

OgPalette* ogLoadPalette(OgPack* pack, int id) {
    const OgPack::Entry* e = og::entryOf(pack, id);
    if (!e || e->unpacked != ogfmt::kPaletteBytes) return nullptr;
    uint8_t* raw = og::readEntryBlock(pack, *e);
    if (!raw) return nullptr;
    uint8_t* block = ogAlloc(256 * sizeof(uint16_t));
    if (block) {
        for (int i = 0; i < 256; ++i) {
            // Colours lie four bytes apart and the fourth byte is skipped: 255, 128, 0 becomes
            // 0xFF8000 before the conversion to 5-6-5.
            const uint8_t* q = raw + 4 * i;
            ogfmt::wr16(block + 2 * i, ogRgbTo565(uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2]));
        }
    }
    ogFree(raw);
    return reinterpret_cast<OgPalette*>(block);
}

OgFont* ogLoadFont(OgPack* pack, const char* name) {
    const int id = ogFindEntry(pack, name);
    const OgPack::Entry* e = og::entryOf(pack, id);
    if (!e) return nullptr;
    uint8_t* raw = og::readEntryBlock(pack, *e);
    if (!raw) return nullptr;
    OgFont* font = og::parseFont(raw, e->unpacked);
    // The raw bytes go as soon as the font is parsed, so parseFont must not keep pointers into
    // them.
    ogFree(raw);
    return font;
}
