/*
 * Draws a sound as a picture: for each channel a strip of minimum-to-maximum bars, and beneath
 * them a spectrogram of the first channel. plotSound paints both into an Image held in memory,
 * running a windowed fft for every pixel column and colouring the levels through heat. The
 * spectrogram takes two passes, since colours are relative to the loudest bin, known only once all
 * columns are done. writePng then packs the finished pixels with zlib into a PNG.
 */
#include "plot.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "tg/file_io.h"

namespace snd {
namespace {

// Rows run from the top down, three bytes a pixel. set drops points outside the picture, so
// callers need not clip.
struct Image {
    int w, h;
    std::vector<uint8_t> rgb;
    Image(int width, int height) : w(width), h(height), rgb(size_t(width) * size_t(height) * 3, 0) {}
    void set(int x, int y, uint32_t c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint8_t* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
        p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c);
    }
};

void putBe32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
}

// The length counts the body alone, while the CRC covers type and body; hence start is taken after
// the length is written.
void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
    putBe32(png, uint32_t(body.size()));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    uLong crc = crc32(0, png.data() + start, uInt(png.size() - start));
    putBe32(png, uint32_t(crc));
}

bool writePng(const std::string& path, const Image& img, std::string* error) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < img.h; ++y) {
        // PNG wants a filter byte before each row; 0 leaves the row unfiltered.
        raw.push_back(0);
        const uint8_t* row = &img.rgb[size_t(y) * size_t(img.w) * 3];
        raw.insert(raw.end(), row, row + size_t(img.w) * 3);
    }
    // packedSize goes in as the room available and comes back as the bytes used, so the buffer is
    // cut to it afterwards.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK) {
        if (error) *error = "compression failed";
        return false;
    }
    packed.resize(packedSize);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    putBe32(ihdr, uint32_t(img.w));
    putBe32(ihdr, uint32_t(img.h));
    // Eight bits a sample, RGB, then the standard compression and filter methods, not interlaced.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return tg::writeFile(path, png, error);
}

// Transforms in place; the size must be a power of two.
void fft(std::vector<std::complex<float>>& a) {
    const size_t n = a.size();
    // Puts the input in bit-reversed order, j counting with its bits mirrored: for n = 8, 1 swaps
    // with 4 and 3 with 6. Testing i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        float ang = -2.0f * kPi / float(len);
        std::complex<float> wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> w(1.0f, 0.0f);
            for (size_t k = 0; k < len / 2; ++k) {
                auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

uint32_t heat(float v) { // 0..1 through blue, red and yellow to white
    v = std::clamp(v, 0.0f, 1.0f);
    auto c = [](float x) { return uint32_t(std::clamp(x, 0.0f, 1.0f) * 255.0f); };
    // For example, 0.5 gives red 178 and no green or blue.
    return c(v * 3.0f - 0.8f) << 16 | c(v * 3.0f - 1.8f) << 8 | c(v < 0.4f ? v * 2.5f : (v - 0.7f) * 3.3f);
}

} // namespace

bool plotSound(const std::string& path, const Buffer& interleaved, int channels, std::string* error) {
    const size_t frames = interleaved.size() / size_t(std::max(1, channels));
    const int width = 1000, waveH = 120, specH = 256;
    Image img(width, waveH * channels + specH);
    for (int c = 0; c < channels; ++c) {
        int top = c * waveH, mid = top + waveH / 2;
        for (int x = 0; x < width; ++x) img.set(x, mid, 0x303030);
        for (int x = 0; x < width; ++x) {
            // Each column covers at least one frame: with 500 frames, columns 0 and 1 both show
            // frame 0.
            size_t a = frames * size_t(x) / width, b = std::max(a + 1, frames * size_t(x + 1) / width);
            // Starting from zero ties every bar to the midline, even where the samples all have
            // one sign.
            float lo = 0, hi = 0;
            for (size_t i = a; i < b && i < frames; ++i) {
                float s = interleaved[i * size_t(channels) + size_t(c)];
                lo = std::min(lo, s), hi = std::max(hi, s);
            }
            int y0 = mid - int(hi * (waveH / 2 - 2)), y1 = mid - int(lo * (waveH / 2 - 2));
            for (int y = y0; y <= y1; ++y) img.set(x, y, 0x60D060);
        }
    }
    // The input is real, so the upper half of the bins mirrors the lower; bins 0 to 255 fill the
    // 256 rows.
    const size_t n = 512;
    std::vector<std::complex<float>> bins(n);
    std::vector<float> levels(size_t(width) * specH);
    for (int x = 0; x < width; ++x) {
        size_t centre = frames * size_t(x) / width;
        for (size_t k = 0; k < n; ++k) {
            // Signed, because the window is centred on the column and starts before the sound at
            // its left edge; frames outside count as silence.
            long i = long(centre) + long(k) - long(n / 2);
            float s = i >= 0 && size_t(i) < frames ? interleaved[size_t(i) * size_t(channels)] : 0.0f;
            float hann = 0.5f - 0.5f * std::cos(2.0f * kPi * float(k) / float(n));
            bins[k] = {s * hann, 0.0f};
        }
        fft(bins);
        // A full-scale sine under the Hann window peaks near n / 4, which becomes 0 dB; the tiny
        // addend keeps log10 off zero.
        for (int y = 0; y < specH; ++y)
            levels[size_t(x) * specH + size_t(y)] = 20.0f * std::log10(std::abs(bins[size_t(y)]) / float(n / 4) + 1e-7f);
    }
    // 70 dB below the loudest bin of the whole sound is black.
    const float top = *std::max_element(levels.begin(), levels.end());
    // Low frequencies go at the bottom. A bin 35 dB below the top gets heat 0.5.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < specH; ++y)
            img.set(x, waveH * channels + specH - 1 - y, heat((levels[size_t(x) * specH + size_t(y)] - top + 70.0f) / 70.0f));
    return writePng(path, img, error);
}

} // namespace snd
