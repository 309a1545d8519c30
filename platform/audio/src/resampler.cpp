/*
 * Builds windowed-sinc coefficient tables and uses them to add resampled 16-bit input to a float
 * stereo accumulator, which is finally rounded back to 16 bits. FilterBank picks a table from the
 * step and keeps it for later calls. The resampleAdd functions then walk a 32.32 position over the
 * input: the whole part selects the first sample of the window, the top ten fraction bits select
 * the table row. The vector paths and the plain Ref paths share one template each, and both form
 * 32-bit integer dot products before the float gain is applied, so they can agree exactly.
 */
#include "resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace audio::detail {

namespace {

// Shapes the Kaiser window: a larger value lowers the side lobes but widens the transition band.
constexpr double KAISER_BETA = 7.0;
// The 16-tap kernels dot16, dot16x4 and halfStep8 have this width built in, so changing it means
// rewriting them too.
constexpr int BASE_TAPS = 16;

// Sums the power series of the modified Bessel function, deriving each term from the last. It
// stops once a term is too small to change a double's sum.
double besselI0(double x) {
    double sum = 1.0, term = 1.0;
    const double q = x * x / 4.0;
    for (int k = 1; k < 60; ++k) {
        term *= q / (double(k) * double(k));
        sum += term;
        if (term < sum * 1e-17) break;
    }
    return sum;
}

// Zero is handled apart because the quotient would be 0/0 there; the limit is 1.
double sinc(double x) {
    if (x == 0.0) return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// The total fits 32 bits as long as the absolute coefficients of a row sum to less than 65536,
// even with full-scale input.
inline int32_t dotRef(const int16_t* x, const int16_t* h, int taps) {
    int32_t s = 0;
    for (int k = 0; k < taps; ++k) s += int32_t(x[k]) * int32_t(h[k]);
    return s;
}

#if defined(__SSE2__)
// Needs taps to be a multiple of 8, since it reads eight samples per pass with no tail loop.
// Integer addition gives the same total in any order, so the result equals dotRef.
inline int32_t dot(const int16_t* x, const int16_t* h, int taps) {
    __m128i s = _mm_setzero_si128();
    for (int k = 0; k < taps; k += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + k));
        s = _mm_add_epi32(s, _mm_madd_epi16(a, b));
    }
    // Folds four partial sums into one: the first shuffle swaps the 64-bit halves, the second
    // swaps neighbouring lanes, leaving the total in lane 0.
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0x4E));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xB1));
    return _mm_cvtsi128_si32(s);
}
inline int32_t dot16(const int16_t* x, const int16_t* h) {
    const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x));
    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + 8));
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 8));
    __m128i s = _mm_add_epi32(_mm_madd_epi16(a0, b0), _mm_madd_epi16(a1, b1));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0x4E));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xB1));
    return _mm_cvtsi128_si32(s);
}
#else
inline int32_t dot(const int16_t* x, const int16_t* h, int taps) { return dotRef(x, h, taps); }
inline int32_t dot16(const int16_t* x, const int16_t* h) { return dotRef(x, h, 16); }
#endif

// One output sample of the filter at relative position rel (32.32 from x[history]).
template <bool Ref>
inline int32_t filterAt(const int16_t* x, const FilterTable& f, uint64_t rel) {
    // With rel = 1.5 frames, j is 1 and phase is 512, half of 1024. Fraction bits below the top
    // ten are dropped, not interpolated.
    const uint32_t j = uint32_t(rel >> 32);
    const uint32_t phase = uint32_t(rel) >> (32 - PHASE_BITS);
    // The shift gives the sample the same Q14 scale as a dot product, so callers apply one gain to
    // both.
    if (phase == 0 && f.identityAtZero) return int32_t(x[j + uint32_t(f.history)]) << COEFF_SHIFT;
    if constexpr (Ref) {
        return dotRef(x + j, f.row(phase), f.taps);
    } else {
        return f.taps == BASE_TAPS ? dot16(x + j, f.row(phase)) : dot(x + j, f.row(phase), f.taps);
    }
}

#if defined(__SSE2__)
// The partial sums of four 16-tap dot products at once, reduced to one vector of four totals.
inline __m128i dot16x4(const int16_t* x, const FilterTable& f, uint64_t rel, uint64_t step) {
    // Each s[i] holds the four partial sums for one output; rel is a local copy, so the caller
    // must advance its own by four steps.
    __m128i s[4];
    for (int i = 0; i < 4; ++i, rel += step) {
        const int16_t* xs = x + uint32_t(rel >> 32);
        const int16_t* h = f.row(uint32_t(rel) >> (32 - PHASE_BITS));
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(xs));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(xs + 8));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 8));
        s[i] = _mm_add_epi32(_mm_madd_epi16(a0, b0), _mm_madd_epi16(a1, b1));
    }
    // Works as a transpose and add: u0 pairs up the partial sums of outputs 0 and 1, u1 those of 2
    // and 3, and the last line joins them into totals in output order.
    const __m128i u0 = _mm_add_epi32(_mm_unpacklo_epi32(s[0], s[1]), _mm_unpackhi_epi32(s[0], s[1]));
    const __m128i u1 = _mm_add_epi32(_mm_unpacklo_epi32(s[2], s[3]), _mm_unpackhi_epi32(s[2], s[3]));
    return _mm_add_epi32(_mm_unpacklo_epi64(u0, u1), _mm_unpackhi_epi64(u0, u1));
}

// The outputs of an exact 2:1 upsampling, eight at a time: with output 0 on input frame m (phase 0),
// even outputs are the input frames themselves and odd ones the half-phase filter between them.
// Gives the same integers as filterAt, as two vectors of four.
inline void halfStep8(const int16_t* x, const int16_t* half, uint32_t m, int history, __m128i& lo, __m128i& hi) {
    // One row serves all four odd outputs because each lies exactly half a frame past an input
    // frame; only the window start moves, by one sample each time.
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(half));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(half + 8));
    __m128i s[4];
    for (uint32_t i = 0; i < 4; ++i) {
        const int16_t* xs = x + m + i;
        s[i] = _mm_add_epi32(_mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(xs)), b0),
                             _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(xs + 8)), b1));
    }
    const __m128i u0 = _mm_add_epi32(_mm_unpacklo_epi32(s[0], s[1]), _mm_unpackhi_epi32(s[0], s[1]));
    const __m128i u1 = _mm_add_epi32(_mm_unpacklo_epi32(s[2], s[3]), _mm_unpackhi_epi32(s[2], s[3]));
    const __m128i odd = _mm_add_epi32(_mm_unpacklo_epi64(u0, u1), _mm_unpackhi_epi64(u0, u1));
    // Four input samples, widened to 32 bits and scaled like a unit tap.
    const __m128i e16 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(x + m + uint32_t(history)));
    // Unpacking a sample with itself puts it in the upper half of each lane, and the arithmetic
    // shift brings it down with its sign.
    const __m128i even = _mm_slli_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(e16, e16), 16), COEFF_SHIFT);
    lo = _mm_unpacklo_epi32(even, odd);
    hi = _mm_unpackhi_epi32(even, odd);
}

// acc[0..7] += (l0 r0 l1 r1 l2 r2 l3 r3), with the same rounding as the scalar sum of products.
inline void addInterleaved(float* acc, __m128 l, __m128 r) {
    _mm_storeu_ps(acc, _mm_add_ps(_mm_loadu_ps(acc), _mm_unpacklo_ps(l, r)));
    _mm_storeu_ps(acc + 4, _mm_add_ps(_mm_loadu_ps(acc + 4), _mm_unpackhi_ps(l, r)));
}
#endif

// Feeds one source to both output channels, each with its own gain. The loops share t and rel, so
// each continues where the previous one stopped.
template <bool Ref>
void addMono(const int16_t* x, const FilterTable& f, uint64_t frac0, uint64_t step, uint32_t n, float gainL,
             float gainR, float* acc) {
    uint64_t rel = frac0;
    uint32_t t = 0;
#if defined(__SSE2__)
    // Half a frame per output is a doubling of the rate, where only rows 0 and 512 are needed once
    // the position is on a whole frame.
    if (!Ref && f.taps == BASE_TAPS && f.identityAtZero && step == ONE / 2) {
        // A start at fraction 0.5 takes one pass to reach zero. A start at 0.25 alternates between
        // 0.25 and 0.75, so this loop then renders the entire block.
        for (; t < n && uint32_t(rel) != 0; ++t, rel += step) { // up to the first whole frame
            const float y = float(filterAt<Ref>(x, f, rel));
            acc[2 * t] += y * gainL;
            acc[2 * t + 1] += y * gainR;
        }
        const __m128 gl = _mm_set1_ps(gainL), gr = _mm_set1_ps(gainR);
        const int16_t* half = f.row(PHASES / 2);
        // Eight outputs advance exactly four input frames, so the fraction stays zero as halfStep8
        // requires.
        for (; t + 8 <= n; t += 8, rel += 8 * step) {
            __m128i lo, hi;
            halfStep8(x, half, uint32_t(rel >> 32), f.history, lo, hi);
            const __m128 y0 = _mm_cvtepi32_ps(lo), y1 = _mm_cvtepi32_ps(hi);
            addInterleaved(acc + 2 * t, _mm_mul_ps(y0, gl), _mm_mul_ps(y0, gr));
            addInterleaved(acc + 2 * t + 8, _mm_mul_ps(y1, gl), _mm_mul_ps(y1, gr));
        }
    }
    // Phase 0 of a full-band table is a unit impulse, so the identity needs no branch here.
    if (!Ref && f.taps == BASE_TAPS) {
        const __m128 gl = _mm_set1_ps(gainL), gr = _mm_set1_ps(gainR);
        // Also picks up a group of four left by the doubling path.
        for (; t + 4 <= n; t += 4, rel += 4 * step) {
            const __m128 y = _mm_cvtepi32_ps(dot16x4(x, f, rel, step));
            addInterleaved(acc + 2 * t, _mm_mul_ps(y, gl), _mm_mul_ps(y, gr));
        }
    }
#endif
    // Finishes the last few outputs, and does the whole job for the Ref version, wider filters and
    // builds without SSE2.
    for (; t < n; ++t, rel += step) {
        const float y = float(filterAt<Ref>(x, f, rel));
        acc[2 * t] += y * gainL;
        acc[2 * t + 1] += y * gainR;
    }
}

// Both channels are read at the same rel, so they stay in phase. Unlike addMono, each gain touches
// only its own channel.
template <bool Ref>
void addStereo(const int16_t* xl, const int16_t* xr, const FilterTable& f, uint64_t frac0, uint64_t step,
               uint32_t n, float gainL, float gainR, float* acc) {
    uint64_t rel = frac0;
    uint32_t t = 0;
#if defined(__SSE2__)
    if (!Ref && f.taps == BASE_TAPS && f.identityAtZero && step == ONE / 2) {
        for (; t < n && uint32_t(rel) != 0; ++t, rel += step) {
            acc[2 * t] += float(filterAt<Ref>(xl, f, rel)) * gainL;
            acc[2 * t + 1] += float(filterAt<Ref>(xr, f, rel)) * gainR;
        }
        const __m128 gl = _mm_set1_ps(gainL), gr = _mm_set1_ps(gainR);
        const int16_t* half = f.row(PHASES / 2);
        // The same doubling path as in addMono, run once per channel before the results are
        // interleaved.
        for (; t + 8 <= n; t += 8, rel += 8 * step) {
            __m128i l0, l1, r0, r1;
            halfStep8(xl, half, uint32_t(rel >> 32), f.history, l0, l1);
            halfStep8(xr, half, uint32_t(rel >> 32), f.history, r0, r1);
            addInterleaved(acc + 2 * t, _mm_mul_ps(_mm_cvtepi32_ps(l0), gl), _mm_mul_ps(_mm_cvtepi32_ps(r0), gr));
            addInterleaved(acc + 2 * t + 8, _mm_mul_ps(_mm_cvtepi32_ps(l1), gl), _mm_mul_ps(_mm_cvtepi32_ps(r1), gr));
        }
    }
    if (!Ref && f.taps == BASE_TAPS) {
        const __m128 gl = _mm_set1_ps(gainL), gr = _mm_set1_ps(gainR);
        for (; t + 4 <= n; t += 4, rel += 4 * step) {
            const __m128 yl = _mm_cvtepi32_ps(dot16x4(xl, f, rel, step));
            const __m128 yr = _mm_cvtepi32_ps(dot16x4(xr, f, rel, step));
            addInterleaved(acc + 2 * t, _mm_mul_ps(yl, gl), _mm_mul_ps(yr, gr));
        }
    }
#endif
    for (; t < n; ++t, rel += step) {
        acc[2 * t] += float(filterAt<Ref>(xl, f, rel)) * gainL;
        acc[2 * t + 1] += float(filterAt<Ref>(xr, f, rel)) * gainR;
    }
}

} // namespace

// The tap at index history sits on the cursor's frame: with 16 taps, 7 lie before it and 8 after.
// Row p holds the filter for a cursor p/1024 of a frame further on.
std::unique_ptr<FilterTable> makeFilterTable(double cutoff, int taps) {
    auto t = std::make_unique<FilterTable>();
    t->taps = taps;
    t->history = taps / 2 - 1;
    t->identityAtZero = cutoff >= 1.0;
    t->coeffs.assign(size_t(PHASES) * size_t(taps), 0);
    const double radius = taps / 2.0;
    const double i0Beta = besselI0(KAISER_BETA);
    std::vector<double> h(static_cast<size_t>(taps));
    for (int p = 0; p < PHASES; ++p) {
        const double frac = double(p) / PHASES;
        double sum = 0.0;
        for (int k = 0; k < taps; ++k) {
            const double d = double(k - t->history) - frac;
            const double r = d / radius;
            // The window reaches zero at the radius; the test also keeps the square root's
            // argument from going negative. At phase 0 the last of 16 taps has d = 8 and gets
            // weight 0.
            const double w = std::fabs(r) >= 1.0 ? 0.0 : besselI0(KAISER_BETA * std::sqrt(1.0 - r * r)) / i0Beta;
            h[size_t(k)] = cutoff * sinc(cutoff * d) * w;
            sum += h[size_t(k)];
        }
        // Each row sums to exactly 1.0 in Q14, so a constant passes unchanged at every phase.
        int16_t* row = t->coeffs.data() + size_t(p) * size_t(taps);
        int32_t qsum = 0;
        int biggest = 0;
        for (int k = 0; k < taps; ++k) {
            // Dividing by sum normalises the row before rounding; the rounding error is collected
            // in qsum.
            row[k] = static_cast<int16_t>(std::lrint(h[size_t(k)] / sum * (1 << COEFF_SHIFT)));
            qsum += row[k];
            if (std::abs(row[k]) > std::abs(row[biggest])) biggest = k;
        }
        // The largest tap takes the leftover, where it distorts the response least: a row that
        // sums to 16381 gets 3 added here.
        row[biggest] = static_cast<int16_t>(row[biggest] + ((1 << COEFF_SHIFT) - qsum));
    }
    return t;
}

// Takes no lock although it may insert into the map, so calls on one bank must not overlap.
const FilterTable& FilterBank::forStep(uint64_t step) {
    // Class 0: up to one input frame per output frame. Class q > 8: q eighths of a frame, capped.
    int cls = 0;
    if (step > ONE) {
        // Rounds up, so below the cap the cutoff is no higher than the step allows. A step of
        // 1.088 is 8.7 eighths and becomes class 9.
        const uint64_t eighths = (step * 8 + ONE - 1) >> 32;
        cls = int(std::min<uint64_t>(eighths, 64));
    }
    auto it = tables_.find(cls);
    if (it != tables_.end()) return *it->second;
    std::unique_ptr<FilterTable> t;
    if (cls == 0) {
        t = makeFilterTable(1.0, BASE_TAPS);
    } else {
        // Widens the filter as the cutoff falls, rounded up to a multiple of 8 for dot. Class 9
        // gives 18, hence 24 taps at cutoff 8/9; the cap of 64 gives 128 taps, which MAX_HISTORY
        // relies on.
        const int taps = ((BASE_TAPS * cls / 8) + 7) / 8 * 8;
        t = makeFilterTable(8.0 / cls, taps);
    }
    // Taken before the move, and still valid after it, because only the owning pointer moves into
    // the map.
    const FilterTable& ref = *t;
    tables_.emplace(cls, std::move(t));
    return ref;
}

// The caller must supply input up to the last window's end: index ((frac0 + (n - 1) * step) >> 32)
// + taps - 1. For 1024 outputs at step 0.5 from fraction 0 with 16 taps, that is x[526].
void resampleAddMono(const int16_t* x, const FilterTable& f, uint64_t frac0, uint64_t step, uint32_t n,
                     float gainL, float gainR, float* acc) {
    addMono<false>(x, f, frac0, step, n, gainL, gainR, acc);
}
void resampleAddStereo(const int16_t* xl, const int16_t* xr, const FilterTable& f, uint64_t frac0,
                       uint64_t step, uint32_t n, float gainL, float gainR, float* acc) {
    addStereo<false>(xl, xr, f, frac0, step, n, gainL, gainR, acc);
}
void resampleAddMonoRef(const int16_t* x, const FilterTable& f, uint64_t frac0, uint64_t step, uint32_t n,
                        float gainL, float gainR, float* acc) {
    addMono<true>(x, f, frac0, step, n, gainL, gainR, acc);
}
void resampleAddStereoRef(const int16_t* xl, const int16_t* xr, const FilterTable& f, uint64_t frac0,
                          uint64_t step, uint32_t n, float gainL, float gainR, float* acc) {
    addStereo<true>(xl, xr, f, frac0, step, n, gainL, gainR, acc);
}

void accumulatorToS16Ref(const float* acc, int16_t* out, size_t samples) {
    for (size_t i = 0; i < samples; ++i) {
        // Clamping comes first so that the narrowing cast stays in range: 40000 becomes 32767
        // instead of wrapping.
        const float v = std::clamp(acc[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(v));
    }
}

void accumulatorToS16(const float* acc, int16_t* out, size_t samples) {
    size_t i = 0;
#if defined(__SSE2__)
    // cvtps2dq rounds to nearest even, as lrint does; packs saturates to the 16-bit range.
    const __m128 lo = _mm_set1_ps(-32768.0f), hi = _mm_set1_ps(32767.0f);
    for (; i + 8 <= samples; i += 8) {
        // Saturation in the pack is not enough alone: a float beyond the 32-bit range converts to
        // the most negative integer, so a huge positive value would come out as -32768.
        const __m128 a = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(acc + i), lo), hi);
        const __m128 b = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(acc + i + 4), lo), hi);
        const __m128i p = _mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), p);
    }
#endif
    // Handles the fewer than eight samples left over, or all of them without SSE2.
    accumulatorToS16Ref(acc + i, out + i, samples - i);
}

} // namespace audio::detail
