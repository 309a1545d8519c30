/*
 * Converts between float buffers and WAV bytes, and moves audio from one sample rate to another.
 * On the way out, interleave joins two channels, toPcm16 quantises them and encodeWav16 puts the
 * header in front. On the way in, decodeWav checks the bytes and yields interleaved floats in
 * -1..1, firstChannel picks one channel and resample changes its rate. resample treats its input
 * as a single channel, so interleaved stereo has to go through firstChannel before it.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace snd {
namespace {

void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}
void putTag(std::vector<uint8_t>& v, const char* tag) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(tag[i]));
}
// Built byte by byte, so neither alignment nor the host's byte order matters.
uint16_t rd16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t rd32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

} // namespace

std::vector<int16_t> toPcm16(const Buffer& interleaved) {
    std::vector<int16_t> out(interleaved.size());
    for (size_t i = 0; i < interleaved.size(); ++i) {
        long v = std::lrint(double(interleaved[i]) * 32767.0);
        // Clamped before the cast, where an input of 1.5, scaled to about 49150, would otherwise
        // wrap to a negative value.
        out[i] = int16_t(std::clamp(v, -32768L, 32767L));
    }
    return out;
}

std::vector<uint8_t> encodeWav16(const std::vector<int16_t>& interleaved, int channels, int rate) {
    const uint32_t dataBytes = uint32_t(interleaved.size() * 2);
    const uint16_t align = uint16_t(channels * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The size leaves out the first 8 bytes, its own tag and field, so 44 - 8 = 36 header bytes
    // count. Eight samples give 52 in an image of 60 bytes.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, kFormatPcm);
    put16(out, uint16_t(channels));
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate) * align);
    put16(out, align);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (int16_t s : interleaved) put16(out, uint16_t(s));
    return out;
}

Buffer interleave(const Buffer& left, const Buffer& right) {
    size_t n = std::max(left.size(), right.size());
    Buffer out(n * 2, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = i < left.size() ? left[i] : 0.0f;
        out[2 * i + 1] = i < right.size() ? right[i] : 0.0f;
    }
    return out;
}

bool decodeWav(const uint8_t* data, size_t size, Pcm& out, std::string* error) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail(error, "not a RIFF/WAVE image");
    uint16_t tag = 0, channels = 0, bits = 0, align = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    const uint8_t* body = nullptr;
    size_t bodyBytes = 0;
    size_t pos = 12;
    // pos never passes size, so this unsigned difference cannot wrap.
    while (size - pos >= 8) {
        const uint8_t* chunk = data + pos;
        size_t len = rd32(chunk + 4);
        size_t avail = size - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (len < 16 || len > avail) return fail(error, "short fmt chunk");
            tag = rd16(chunk + 8);
            channels = rd16(chunk + 10);
            rate = rd32(chunk + 12);
            align = rd16(chunk + 20);
            bits = rd16(chunk + 22);
            if (tag == kFormatExtensible) {
                if (len < 40) return fail(error, "short extensible fmt chunk");
                tag = rd16(chunk + 8 + 24); // the first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The scan ends here, so a fmt chunk is seen only if it comes before the data.
            body = chunk + 8;
            bodyBytes = std::min(len, avail); // a writer that streamed may leave a size it never reached
            break;
        }
        // Tested before len is added to pos, so a huge claimed size cannot overflow the sum.
        if (len > avail) break;
        // An odd chunk is followed by a pad byte that its size leaves out: len 3 advances by 8 + 3
        // + 1 = 12.
        size_t next = pos + 8 + len + (len & 1);
        if (next > size) break;
        pos = next;
    }
    if (!haveFormat) return fail(error, "no fmt chunk");
    if (!body) return fail(error, "no data chunk");
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) return fail(error, "unusable format");
    const bool isFloat = tag == kFormatFloat && bits == 32;
    if (!isFloat && !(tag == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)))
        return fail(error, "not PCM");
    const size_t bytesPerSample = bits / 8;
    // With at least one channel and 8 bits, this also keeps align above zero for the division
    // below.
    if (align != bytesPerSample * channels) return fail(error, "block align does not match");
    // Whole frames only: 11 bytes of 16-bit stereo give 2 frames, 4 values.
    const size_t count = bodyBytes / align * channels;
    out.channels = channels;
    out.rate = int(rate);
    out.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = body + i * bytesPerSample;
        float v = 0.0f;
        if (isFloat) {
            uint32_t raw = rd32(p);
            std::memcpy(&v, &raw, 4);
            // NaN would pass through the clamp below.
            if (!std::isfinite(v)) v = 0.0f;
        } else if (bits == 8) {
            v = (float(p[0]) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            v = float(int16_t(rd16(p))) / 32768.0f;
        } else if (bits == 24) {
            // Placed in the top three bytes and shifted down so that the sign is carried along: FF
            // FF FF becomes -1.
            int32_t s = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            v = float(s) / 8388608.0f;
        } else {
            v = float(double(int32_t(rd32(p))) / 2147483648.0);
        }
        out.samples[i] = std::clamp(v, -1.0f, 1.0f);
    }
    return true;
}

Buffer firstChannel(const Pcm& pcm) {
    if (pcm.channels <= 1) return pcm.samples;
    Buffer out(pcm.samples.size() / size_t(pcm.channels));
    for (size_t i = 0; i < out.size(); ++i) out[i] = pcm.samples[i * size_t(pcm.channels)];
    return out;
}

Buffer resample(const Buffer& in, int fromRate, int toRate) {
    if (fromRate == toRate || in.empty() || fromRate <= 0 || toRate <= 0) return in;
    const double ratio = double(toRate) / double(fromRate);
    const double cutoff = std::min(1.0, ratio) * 0.95; // of the input's Nyquist
    const int half = 16;                                // taps each side at the input rate
    // Going down, the kernel widens in step with its lower cutoff: 44100 to 22050 gives cutoff
    // 0.475 and 32 input samples each side.
    const double span = half / std::min(1.0, ratio);
    Buffer out(size_t(std::floor(double(in.size()) * ratio)));
    for (size_t j = 0; j < out.size(); ++j) {
        double centre = double(j) / ratio;
        long first = long(std::ceil(centre - span)), last = long(std::floor(centre + span));
        double sum = 0.0, weights = 0.0;
        for (long i = first; i <= last; ++i) {
            double x = double(i) - centre;
            double arg = M_PI * x * cutoff;
            double sinc = std::fabs(arg) < 1e-9 ? 1.0 : std::sin(arg) / arg;
            // Reaches zero one sample beyond span, so the outermost taps still count.
            double window = 0.5 + 0.5 * std::cos(M_PI * x / (span + 1.0));
            double w = sinc * window;
            // Taps outside the input are weighed too, so the ends fade as if silence surrounded
            // the signal instead of being boosted. Dividing by the total gives a constant input a
            // gain of 1 away from the ends.
            weights += w;
            if (i >= 0 && i < long(in.size())) sum += w * in[size_t(i)];
        }
        out[j] = weights != 0.0 ? float(sum / weights) : 0.0f;
    }
    return out;
}

} // namespace snd
