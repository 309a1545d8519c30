// The registry of everything the library hands out, so that frees and draws of pointers it did
// not make (or already freed) do nothing instead of touching foreign memory.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <type_traits>

#include "internal.h"
#include "rle_cache.h"

namespace og {
namespace {

struct Registry {
    std::mutex lock;
    std::map<uintptr_t, size_t> blocks;                             // start -> size
    std::map<uintptr_t, std::pair<size_t, const OgPack*>> mappings; // start -> size, pack
    std::set<const OgFont*> fonts;
};

Registry& registry() {
    static Registry* r = new Registry; // never destroyed: frees may come from static destructors
    return *r;
}

// The [start, start + size) range of `ranges` that holds p.
template <class Map> bool findRange(const Map& ranges, uintptr_t p, uintptr_t& start, size_t& size) {
    auto it = ranges.upper_bound(p);
    if (it == ranges.begin()) return false;
    --it;
    size_t n;
    if constexpr (std::is_same_v<typename Map::mapped_type, size_t>)
        n = it->second;
    else
        n = it->second.first;
    if (p - it->first >= n) return false;
    start = it->first;
    size = n;
    return true;
}

} // namespace

size_t blockSize(const void* p) {
    if (!p) return 0;
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.blocks.find(reinterpret_cast<uintptr_t>(p));
    return it == r.blocks.end() ? 0 : it->second;
}

size_t liveBlockBytes() {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    size_t total = 0;
    for (const auto& [start, size] : r.blocks) total += size;
    return total;
}

size_t bytesAvailableAt(const void* p) {
    if (!p) return 0;
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    uintptr_t start;
    size_t size;
    // Inside a block the last 32 bytes are the picture's header, never its pixels.
    if (findRange(r.blocks, a, start, size)) {
        const uintptr_t end = start + size - std::min<size_t>(size, ogfmt::kHeaderBytes);
        return a < end ? end - a : 0;
    }
    if (findRange(r.mappings, a, start, size)) return start + size - a;
    return 0;
}

void registerMapping(const OgPack* pack, const uint8_t* data, size_t size) {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    r.mappings[reinterpret_cast<uintptr_t>(data)] = {size, pack};
}

void unregisterMapping(const OgPack* pack) {
    Registry& r = registry();
    uintptr_t start = 0;
    size_t size = 0;
    {
        std::lock_guard<std::mutex> g(r.lock);
        for (auto it = r.mappings.begin(); it != r.mappings.end(); ++it) {
            if (it->second.second == pack) {
                start = it->first;
                size = it->second.first;
                r.mappings.erase(it);
                break;
            }
        }
    }
    if (size) forgetPreparedRleWithin(reinterpret_cast<const void*>(start), size);
}

void registerFont(OgFont* font) {
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    r.fonts.insert(font);
}

bool isFont(const OgFont* font) {
    if (!font) return false;
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    return r.fonts.count(font) != 0;
}

bool freeFont(const void* p) {
    Registry& r = registry();
    const OgFont* font = static_cast<const OgFont*>(p);
    {
        std::lock_guard<std::mutex> g(r.lock);
        if (r.fonts.erase(font) == 0) return false;
    }
    delete font;
    return true;
}

} // namespace og

uint8_t* ogAlloc(size_t n) {
    // One byte more than asked, so even an empty block has an address of its own.
    if (n > SIZE_MAX / 2) return nullptr;
    void* p = std::calloc(n + 1, 1);
    if (!p) return nullptr;
    og::Registry& r = og::registry();
    std::lock_guard<std::mutex> g(r.lock);
    r.blocks[reinterpret_cast<uintptr_t>(p)] = n;
    return static_cast<uint8_t*>(p);
}

size_t ogBlockSize(const void* block) { return og::blockSize(block); }

void ogFree(const void* object) {
    if (!object) return;
    og::Registry& r = og::registry();
    bool wasBlock = false;
    {
        std::lock_guard<std::mutex> g(r.lock);
        auto it = r.blocks.find(reinterpret_cast<uintptr_t>(object));
        if (it != r.blocks.end()) {
            r.blocks.erase(it);
            std::free(const_cast<void*>(object));
            wasBlock = true;
        }
    }
    if (wasBlock)
        og::forgetPreparedRle(object); // only compares the address: the block is gone
    else
        og::freeFont(object);
}
