// A small PNG writer and reader for the screenshot tests: 8-bit RGB, one IDAT stream. The reader
// takes what the writer makes (and any filter type), enough to compare with a checked-in image.
// Images are taken from 5-6-5 pixels with from565, or straight from a surface with fromSurface.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "og/ograf.h"

namespace pngio {

// Moves screenshots between 5-6-5 pixels, memory and PNG files, so that a test can compare them as
// plain RGB bytes. On the way out from565 widens the pixels, and write puts a filter byte before
// each row, deflates the whole and frames it in chunks. On the way back read gathers the IDAT
// data, inflates it in one go and undoes the filters row by row. Both directions meet in Image,
// whose rgb must hold width * height * 3 bytes, because write reads the rows from it without
// checking its size.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // rows top first, 3 bytes a pixel
};

// Most significant byte first, the order PNG uses: 0x01020304 goes out as 01 02 03 04.
inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// The length counts the data alone, but the CRC covers type and data, so the two are joined in
// body first. An empty chunk such as IEND takes 12 bytes.
inline void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

inline bool write(const std::string& path, const Image& img) {
    std::vector<uint8_t> raw;
    // One byte more per row, for its filter type: a 2 x 2 image takes 2 * (2 * 3 + 1) = 14 bytes.
    raw.reserve(size_t(img.height) * (size_t(img.width) * 3 + 1));
    for (int y = 0; y < img.height; ++y) {
        raw.push_back(0);
        const uint8_t* row = img.rgb.data() + size_t(y) * size_t(img.width) * 3;
        raw.insert(raw.end(), row, row + size_t(img.width) * 3);
    }
    // n goes in as the room in z and comes back as the size used, to which z is then cut.
    uLongf n = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(n);
    if (compress2(z.data(), &n, raw.data(), uLong(raw.size()), 9) != Z_OK) return false;
    z.resize(n);
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, uint32_t(img.width));
    put32(ihdr, uint32_t(img.height));
    // 8 bits a channel, colour type 2 (RGB), then the standard compression and filter methods and
    // no interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return bool(f);
}

inline uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Picks the neighbour nearest to a + b - c. With a = 10, b = 20, c = 10 the estimate is 20, so b
// is taken. Ties go to a, then b; another order would decode some bytes wrongly.
inline int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// False for anything but an 8-bit RGB, non-interlaced image that lies fully inside the file.
inline bool read(const std::string& path, Image& img) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (file.size() < 8 || std::memcmp(file.data(), "\x89PNG\r\n\x1A\n", 8) != 0) return false;
    std::vector<uint8_t> z;
    size_t p = 8;
    bool header = false;
    while (p + 12 <= file.size()) {
        const uint32_t len = get32(&file[p]);
        // The loop condition keeps the subtraction from wrapping, and so no length, however large,
        // can lead past the end of the file.
        if (len > file.size() - p - 12) return false;
        const char* type = reinterpret_cast<const char*>(&file[p + 4]);
        const uint8_t* data = &file[p + 8];
        if (std::memcmp(type, "IHDR", 4) == 0 && len == 13) {
            // img is filled before the checks are through, so after a false result its contents
            // mean nothing.
            img.width = int(get32(data));
            img.height = int(get32(data + 4));
            if (data[8] != 8 || data[9] != 2 || data[12] != 0) return false;
            if (img.width <= 0 || img.height <= 0 || img.width > 8192 || img.height > 8192) return false;
            header = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The compressed stream may be split over several IDAT chunks at any byte, so the
            // pieces are joined before inflating.
            z.insert(z.end(), data, data + len);
        }
        p += 12 + len;
    }
    if (!header) return false;
    const size_t stride = size_t(img.width) * 3;
    std::vector<uint8_t> raw(size_t(img.height) * (stride + 1));
    uLongf n = uLongf(raw.size());
    // raw has exactly the size the header promises: a longer stream makes uncompress fail, a
    // shorter one shows in n.
    if (uncompress(raw.data(), &n, z.data(), uLong(z.size())) != Z_OK || n != raw.size()) return false;
    img.rgb.assign(size_t(img.height) * stride, 0);
    for (int y = 0; y < img.height; ++y) {
        const uint8_t filter = raw[size_t(y) * (stride + 1)];
        const uint8_t* in = &raw[size_t(y) * (stride + 1) + 1];
        uint8_t* out = &img.rgb[size_t(y) * stride];
        // Filters refer to finished bytes, so the row above is taken from the output, not from
        // raw.
        const uint8_t* up = y > 0 ? out - stride : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            // Three bytes back is the same channel of the pixel to the left. Neighbours outside
            // the image count as 0.
            const int a = i >= 3 ? out[i - 3] : 0, b = up ? up[i] : 0, c = (up && i >= 3) ? up[i - 3] : 0;
            int v = in[i];
            switch (filter) {
            case 0: break;
            case 1: v += a; break;
            case 2: v += b; break;
            case 3: v += (a + b) / 2; break;
            case 4: v += paeth(a, b, c); break;
            default: return false;
            }
            // Sums wrap at 256, as the filters require: 250 + 10 is stored as 4.
            out[i] = uint8_t(v);
        }
    }
    return true;
}

// The 5-6-5 pixels of columns x0..x1-1 and rows y0..y1-1 (rows of `stride` pixels) as an image.
inline Image from565(const uint16_t* px, int stride, int x0, int y0, int x1, int y1) {
    Image img;
    img.width = x1 - x0;
    img.height = y1 - y0;
    // The rectangle must lie inside the pixels, with x1 >= x0 and y1 >= y0; nothing is clipped
    // here.
    img.rgb.resize(size_t(img.width) * size_t(img.height) * 3);
    uint8_t* o = img.rgb.data();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, o += 3) {
            const uint32_t c = og565ToRgb(px[size_t(y) * size_t(stride) + size_t(x)]);
            o[0] = uint8_t(c >> 16), o[1] = uint8_t(c >> 8), o[2] = uint8_t(c);
        }
    return img;
}

// A rectangle of a surface (right and bottom exclusive), or the whole of it.
inline Image fromSurface(OgSurface* s, int x0, int y0, int x1, int y1) {
    int w = 0, h = 0;
    const uint16_t* px = ogSurfacePixels(s, &w, &h);
    // The surface's width serves as the row stride. Without pixels the result is an empty 0 x 0
    // image.
    return px ? from565(px, w, x0, y0, x1, y1) : Image{};
}
inline Image fromSurface(OgSurface* s) {
    int w = 0, h = 0;
    const uint16_t* px = ogSurfacePixels(s, &w, &h);
    return px ? from565(px, w, 0, 0, w, h) : Image{};
}

} // namespace pngio
