// What the engine's fuzz targets share: messages that go nowhere, a folder of their own as the
// current folder, a memory surface as the draw target, a palette, and a small pack of pictures of
// every packing that scene inputs can name ("a.qib", "b.dib", "c.qib", "t.00", "t.01").
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "og/formats.h"
#include "og/ograf.h"
#include "playlets/data_file.h"
#include "playlets/engine.h"
#include "playlets/imaging.h"
#include "playlets/picture_packing.h"

namespace enginefuzz {

using Bytes = std::vector<uint8_t>;

// Stands in as the message reporter and drops both texts, so that bad input does not flood the
// output of a run.
inline void quiet(const char*, const char*) {}

// The header goes behind the data, not before it. The data is first padded with zeros to a
// multiple of 16: 14 bytes take 16, and the header follows at offset 16. The header still records
// the unpadded 14.
inline Bytes qib(const Bytes& data, int w, int h, uint32_t type, uint32_t flags) {
    Bytes out = data;
    out.resize((out.size() + 15) / 16 * 16 + ogfmt::kHeaderBytes, 0);
    ogfmt::writeHeader(out.data() + out.size() - ogfmt::kHeaderBytes,
                       ogfmt::DiskHeader{0, 0, w, h, 0, type, int32_t(data.size()), flags});
    return out;
}

// Pads the pack to its alignment first, so the offset noted in the index is where the data really
// begins. Offsets count from the start of the pack, header included, and the size leaves out the
// padding.
inline void put(Bytes& pack, std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>>& index,
                const std::string& name, const Bytes& data) {
    while (pack.size() % ogfmt::kPackAlign) pack.push_back(0);
    index.push_back({name, {uint32_t(pack.size()), uint32_t(data.size())}});
    pack.insert(pack.end(), data.begin(), data.end());
}

// A pack of stored (not packed) entries in the graphics library's layout.
inline Bytes pictures() {
    // Keeps room for the header, which is filled in last, once the number of entries and the place
    // of the index are known.
    Bytes pack(ogfmt::kPackHeaderBytes, 0);
    std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>> index;
    const Bytes rle{3, 1, 0, 2, 1, 0, 0, 0, 2, 2, 0, 0, 0, 1};
    put(pack, index, "a.qib", qib(rle, 4, 2, OG_TYPE_RLE, 0x100000FF));
    put(pack, index, "b.dib", qib(Bytes{1, 2, 3, 0, 4, 5, 6, 0}, 3, 2, OG_TYPE_CMP, OG_FLAG_KEYED | 255));
    put(pack, index, "c.qib", qib(Bytes{0x1F, 0xF8, 0x34, 0x12}, 2, 1, OG_TYPE_565, OG_FLAG_KEY565));
    Bytes tile(64 * 48 * 2, 0x5A);
    put(pack, index, "t.00", qib(tile, 64, 48, OG_TYPE_565, 0));
    put(pack, index, "t.01", qib(tile, 64, 48, OG_TYPE_565, 0));
    Bytes grid(8 * 6 * 2, 3);
    put(pack, index, "a.ggg", grid);
    Bytes palette(1024, 0x40);
    put(pack, index, "0005.col", palette);
    // The index follows the last entry directly, without padding; the header tells readers where
    // it is.
    const uint32_t indexAt = uint32_t(pack.size());
    for (const auto& [name, where] : index) {
        // An index record is a length byte, the name, a zero byte and three 32-bit numbers. The
        // length limits a name to 255 characters. The size is written twice because a stored entry
        // takes as much room in the pack as it does unpacked.
        pack.push_back(uint8_t(name.size()));
        pack.insert(pack.end(), name.begin(), name.end());
        pack.push_back(0);
        uint8_t f[12];
        ogfmt::wr32(f, where.first);
        ogfmt::wr32(f + 4, where.second);
        ogfmt::wr32(f + 8, where.second);
        pack.insert(pack.end(), f, f + 12);
    }
    std::memcpy(pack.data(), ogfmt::kPackMagic, 4);
    ogfmt::wr32(pack.data() + 4, ogfmt::kPackVersion);
    ogfmt::wr32(pack.data() + 8, uint32_t(index.size()));
    ogfmt::wr32(pack.data() + 12, indexAt);
    return pack;
}

// What all inputs of one run share. Building it writes files and opens a pack, so it is made once,
// and only the engine's globals are set again for each input.
struct World {
    playlets::CGsys screen;
    OgPack* pack = nullptr;
    std::unique_ptr<playlets::PaletteFile> palette;

    // The order matters. Messages are silenced before anything can report one, and the new folder
    // becomes the current one before files are written under relative names. The process id in its
    // name keeps runs side by side apart. Each file is closed before it is opened for reading, so
    // its bytes have left the buffer.
    World() {
        playlets::SetMessageReporter(quiet);
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("playlets_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        screen.surface = ogCreateScreen(nullptr, 0, 0, 1024, 768, 0);
        // The target is a member of this object, so the pointer stays good as long as the object
        // does.
        playlets::SetDrawTarget(&screen);
        const Bytes p = pictures();
        if (FILE* f = std::fopen("pictures.nl", "wb")) {
            std::fwrite(p.data(), 1, p.size(), f);
            std::fclose(f);
        }
        pack = ogOpenPack("pictures.nl", 0);
        Bytes colours(1024);
        // Gives 256 groups of four equal bytes: 0 four times, then 1 four times, up to 255.
        for (size_t i = 0; i < colours.size(); ++i) colours[i] = uint8_t(i / 4);
        if (FILE* f = std::fopen("fuzz.col", "wb")) {
            std::fwrite(colours.data(), 1, colours.size(), f);
            std::fclose(f);
        }
        palette = std::make_unique<playlets::PaletteFile>("fuzz.col");
    }
    // The engine's state as a scene load starts it.
    void reset() {
        playlets::ViewportRect = CRect{0, 0, 1023, 767};
        // A target that wants the pack has to set it after calling world(), because this clears it
        // each time.
        playlets::CurrentPack = nullptr;
        playlets::AoCellSize = 8;
        playlets::ScrollStep = 10;
        playlets::SetQIBPalette(palette.get());
    }
};

// Built on the first call and never deleted, so its destructor does not run at exit. Every call
// also resets the engine's state, so it belongs at the start of an input, before the target sets
// globals of its own.
inline World& world() {
    static World* w = new World;
    w->reset();
    return *w;
}

} // namespace enginefuzz
