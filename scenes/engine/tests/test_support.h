// What the engine tests share: a folder of their own as the current folder (with the scene data
// that scenewrite made copied in), a memory surface as the draw target, a palette, the messages
// the engine reported, and small hand-made pictures.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "og/formats.h"
#include "og/ograf.h"
#include "playlets/data_file.h"
#include "playlets/engine.h"
#include "playlets/game_project.h"
#include "playlets/imaging.h"
#include "playlets/picture_packing.h"
#include "playlets/scene.h"

namespace enginetest {

using Bytes = std::vector<uint8_t>;
using Rows = std::vector<std::string>;

struct Message {
    std::string caption, text;
};
inline std::vector<Message>& messages() {
    static std::vector<Message> m;
    return m;
}
inline void recordMessage(const char* caption, const char* text) { messages().push_back({caption, text}); }
inline bool reported(const std::string& caption, const std::string& text = std::string()) {
    for (const Message& m : messages())
        if (m.caption == caption && (text.empty() || m.text == text)) return true;
    return false;
}

// A palette file's bytes (blue, green, red, 0): entry k is (k, k, k) grey, 255 white, and the
// given entries.
inline Bytes paletteBytes(std::initializer_list<std::pair<int, uint32_t>> entries = {}) {
    Bytes b(1024, 0);
    for (int k = 0; k < 256; ++k) b[4 * k] = b[4 * k + 1] = b[4 * k + 2] = uint8_t(k);
    for (auto [k, rgb] : entries) {
        b[4 * k] = uint8_t(rgb);
        b[4 * k + 1] = uint8_t(rgb >> 8);
        b[4 * k + 2] = uint8_t(rgb >> 16);
    }
    return b;
}

// A picture block: the data, then the header.
inline playlets::BlockPtr block(const Bytes& data, int w, int h, uint32_t type, uint32_t flags = 0,
                                int dataSize = -1) {
    playlets::BlockPtr b(ogAlloc(data.size() + ogfmt::kHeaderBytes));
    if (!data.empty()) std::memcpy(b.get(), data.data(), data.size());
    ogfmt::writeHeader(b.get() + data.size(), ogfmt::DiskHeader{0, 0, w, h, 0, type,
                                                                 dataSize < 0 ? int32_t(data.size()) : dataSize, flags});
    return b;
}
inline playlets::DescPtr desc(const Bytes& data, int w, int h, uint32_t type, uint32_t flags = 0, int dataSize = -1) {
    return playlets::DescOfBlock(block(data, w, h, type, flags, dataSize));
}
// CMP data from rows given top first, each padded to the stride with pad.
inline Bytes cmpRows(const std::vector<Bytes>& topFirst, uint8_t pad = 0) {
    Bytes out;
    for (size_t r = topFirst.size(); r-- > 0;) {
        Bytes row = topFirst[r];
        row.resize(size_t(ogfmt::cmpStride(int64_t(row.size()))), pad);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}
inline playlets::DescPtr cmp(const std::vector<Bytes>& topFirst, uint32_t flags = 0) {
    return desc(cmpRows(topFirst), int(topFirst[0].size()), int(topFirst.size()), OG_TYPE_CMP, flags);
}
// The indices of an 8-bit picture, rows top first.
std::vector<Bytes> indices(const OgPictureHeader* d);

// The bytes an archive writer gives.
template <class Fn> Bytes written(Fn fn) {
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        fn(ar);
        ar.Flush();
    }
    return f.Buffer();
}

inline Bytes readFileBytes(const std::string& path) {
    Bytes b;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
        std::fclose(f);
    }
    return b;
}
inline void writeFileBytes(const std::string& path, const Bytes& b) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
}

// Every test runs in a fresh folder with the engine's state as it is when the library loads.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Copies the scene data that scenewrite made from the named description into the folder.
    void useFixture(const std::string& name);
    uint16_t* pixels() const { return ogSurfacePixels(screen_.surface, nullptr, nullptr); }
    uint16_t at(int x, int y) const { return pixels()[y * 1024 + x]; }
    void clear(uint16_t c = 0) {
        for (int i = 0; i < 1024 * 768; ++i) pixels()[i] = c;
    }
    // Makes the palette current: entry k grey (k, k, k), 255 white, plus the given entries.
    void selectPalette(std::initializer_list<std::pair<int, uint32_t>> entries = {});

    std::filesystem::path folder_;
    std::filesystem::path previous_;
    playlets::CGsys screen_;
    std::unique_ptr<playlets::PaletteFile> palette_;
};

} // namespace enginetest
