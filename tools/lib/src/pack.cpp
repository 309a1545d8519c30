#include "tg/pack.h"

#include <zlib.h>

#include <algorithm>

#include "og/formats.h"

namespace tg {
namespace {

constexpr size_t kMinIndexEntry = 1 + 1 + 1 + 12; // name length, a name byte, flags, three sizes
constexpr uint64_t kMaxEntryBytes = uint64_t(1) << 30;

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

} // namespace

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

bool PackWriter::add(std::string_view name, std::vector<uint8_t> data, bool packed, std::string* error) {
    if (name.empty() || name.size() > 255) return fail(error, "entry name must be 1 to 255 bytes: \"" + std::string(name) + "\"");
    if (name.find('\0') != std::string_view::npos) return fail(error, "entry name holds a NUL");
    if (data.size() > kMaxEntryBytes) return fail(error, "entry too large: " + std::string(name));
    std::string lower = lowerAscii(name);
    for (const Item& it : items_)
        if (it.name == lower) return fail(error, "entry named twice: " + lower);
    Item item{std::move(lower), {}, uint32_t(data.size()), false};
    if (packed && !data.empty()) {
        uLongf bound = compressBound(uLong(data.size()));
        std::vector<uint8_t> z(bound);
        if (compress2(z.data(), &bound, data.data(), uLong(data.size()), 9) == Z_OK && bound < data.size()) {
            z.resize(bound);
            item.stored = std::move(z);
            item.packed = true;
        }
    }
    if (!item.packed) item.stored = std::move(data);
    items_.push_back(std::move(item));
    return true;
}

std::vector<uint8_t> PackWriter::build() const {
    std::vector<uint8_t> out(ogfmt::kPackHeaderBytes, 0);
    std::vector<uint32_t> offsets;
    for (const Item& it : items_) {
        out.resize((out.size() + ogfmt::kPackAlign - 1) / ogfmt::kPackAlign * ogfmt::kPackAlign, 0);
        offsets.push_back(uint32_t(out.size()));
        out.insert(out.end(), it.stored.begin(), it.stored.end());
    }
    const auto indexOffset = uint32_t(out.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        out.push_back(uint8_t(it.name.size()));
        out.insert(out.end(), it.name.begin(), it.name.end());
        out.push_back(it.packed ? ogfmt::kPackFlagPacked : 0);
        uint8_t sizes[12];
        ogfmt::wr32(sizes, offsets[i]);
        ogfmt::wr32(sizes + 4, uint32_t(it.stored.size()));
        ogfmt::wr32(sizes + 8, it.size);
        out.insert(out.end(), sizes, sizes + 12);
    }
    std::copy_n(ogfmt::kPackMagic, 4, out.begin());
    ogfmt::wr32(out.data() + 4, ogfmt::kPackVersion);
    ogfmt::wr32(out.data() + 8, uint32_t(items_.size()));
    ogfmt::wr32(out.data() + 12, indexOffset);
    return out;
}

bool PackReader::open(std::vector<uint8_t> bytes, std::string* error) {
    bytes_.clear();
    entries_.clear();
    const size_t n = bytes.size();
    if (n < ogfmt::kPackHeaderBytes) return fail(error, "shorter than a pack header");
    if (!std::equal(ogfmt::kPackMagic, ogfmt::kPackMagic + 4, bytes.begin())) return fail(error, "not a pack");
    if (ogfmt::rd32(bytes.data() + 4) != ogfmt::kPackVersion) return fail(error, "unknown pack version");
    const uint32_t count = ogfmt::rd32(bytes.data() + 8);
    const uint32_t indexOffset = ogfmt::rd32(bytes.data() + 12);
    if (indexOffset < ogfmt::kPackHeaderBytes || indexOffset > n) return fail(error, "index outside the file");
    if (count > (n - indexOffset) / kMinIndexEntry) return fail(error, "more entries than the index can hold");
    std::vector<Entry> entries;
    entries.reserve(count);
    size_t pos = indexOffset;
    for (uint32_t i = 0; i < count; ++i) {
        if (pos >= n) return fail(error, "index cut short");
        const size_t len = bytes[pos++];
        if (len == 0) return fail(error, "empty entry name");
        if (n - pos < len + 13) return fail(error, "index cut short");
        Entry e;
        e.name.assign(reinterpret_cast<const char*>(bytes.data() + pos), len);
        pos += len;
        const uint8_t flags = bytes[pos++];
        if (flags & ~ogfmt::kPackFlagPacked) return fail(error, "unknown entry flags");
        e.packed = flags & ogfmt::kPackFlagPacked;
        e.offset = ogfmt::rd32(bytes.data() + pos);
        e.storedSize = ogfmt::rd32(bytes.data() + pos + 4);
        e.size = ogfmt::rd32(bytes.data() + pos + 8);
        pos += 12;
        if (e.offset % ogfmt::kPackAlign != 0 || e.offset < ogfmt::kPackHeaderBytes)
            return fail(error, "entry " + e.name + " is not on a 16-byte boundary");
        if (uint64_t(e.offset) + e.storedSize > n) return fail(error, "entry " + e.name + " runs past the end");
        if (!e.packed && e.storedSize != e.size) return fail(error, "entry " + e.name + " has two sizes");
        // zlib cannot expand more than about 1032 to 1, so a larger claim is corrupt.
        if (e.size > kMaxEntryBytes || (e.packed && e.size > uint64_t(e.storedSize) * 1032 + 64))
            return fail(error, "entry " + e.name + " too large");
        entries.push_back(std::move(e));
    }
    bytes_ = std::move(bytes);
    entries_ = std::move(entries);
    return true;
}

int PackReader::find(std::string_view name) const {
    const std::string lower = lowerAscii(name);
    for (size_t i = 0; i < entries_.size(); ++i)
        if (lowerAscii(entries_[i].name) == lower) return int(i);
    return -1;
}

bool PackReader::read(size_t index, std::vector<uint8_t>& out, std::string* error) const {
    out.clear();
    if (index >= entries_.size()) return fail(error, "no such entry");
    const Entry& e = entries_[index];
    const uint8_t* src = bytes_.data() + e.offset;
    if (!e.packed) {
        out.assign(src, src + e.storedSize);
        return true;
    }
    out.resize(e.size);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return fail(error, "zlib did not start");
    z.next_in = const_cast<Bytef*>(src);
    z.avail_in = e.storedSize;
    z.next_out = out.data();
    z.avail_out = e.size;
    const int rc = inflate(&z, Z_FINISH);
    const bool whole = rc == Z_STREAM_END && z.total_out == e.size && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) {
        out.clear();
        return fail(error, "entry " + e.name + " is corrupt");
    }
    return true;
}

} // namespace tg
