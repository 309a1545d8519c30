// Band-limited resampling of 16-bit samples: a polyphase windowed-sinc filter, with positions in
// 32.32 fixed point so that any rate change takes effect at the next output frame.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace audio::detail {

constexpr int PHASE_BITS = 10;
constexpr int PHASES = 1 << PHASE_BITS;
constexpr int COEFF_SHIFT = 14; // coefficients are Q14: 16384 is 1.0
constexpr uint64_t ONE = uint64_t(1) << 32;

struct FilterTable {
    int taps = 0;         // a multiple of 8
    int history = 0;      // input frames the filter reads before the cursor (taps / 2 - 1)
    bool identityAtZero = false; // phase 0 passes the sample through unchanged
    std::vector<int16_t> coeffs; // PHASES rows of taps coefficients, each row summing to 16384
    const int16_t* row(uint32_t phase) const { return coeffs.data() + size_t(phase) * size_t(taps); }
};

// cutoff is the pass band as a fraction of the input's Nyquist frequency (1 when upsampling).
std::unique_ptr<FilterTable> makeFilterTable(double cutoff, int taps);

// One table for every step up to 1 (16 taps at full band), and one per eighth of a step above it,
// made on first use, so downsampling keeps its anti-aliasing without a table per rate.
class FilterBank {
public:
    const FilterTable& forStep(uint64_t step);

private:
    std::map<int, std::unique_ptr<FilterTable>> tables_;
};

// Adds n output frames of a mono (or one channel of a stereo) source to the interleaved stereo
// accumulator. x[0] is the input frame `history` frames before the cursor's frame; frac0 is the
// cursor's fraction and step the input advance per output frame. gainL and gainR already hold the
// division by 16384.
void resampleAddMono(const int16_t* x, const FilterTable& f, uint64_t frac0, uint64_t step, uint32_t n,
                     float gainL, float gainR, float* acc);
void resampleAddStereo(const int16_t* xl, const int16_t* xr, const FilterTable& f, uint64_t frac0,
                       uint64_t step, uint32_t n, float gainL, float gainR, float* acc);
// The accumulator to 16-bit samples: rounded to nearest (ties to even) and clamped.
void accumulatorToS16(const float* acc, int16_t* out, size_t samples);

// Plain versions of the same, which the vector versions must match bit for bit.
void resampleAddMonoRef(const int16_t* x, const FilterTable& f, uint64_t frac0, uint64_t step, uint32_t n,
                        float gainL, float gainR, float* acc);
void resampleAddStereoRef(const int16_t* xl, const int16_t* xr, const FilterTable& f, uint64_t frac0,
                          uint64_t step, uint32_t n, float gainL, float gainR, float* acc);
void accumulatorToS16Ref(const float* acc, int16_t* out, size_t samples);

} // namespace audio::detail
