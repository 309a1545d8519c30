// Compiled with -mavx2 and entered only when the processor has AVX2 (see kernels.cpp).
#include "kernels_simd.h"
#include "kernels_simd_decl.h"

namespace og::avx2 {
void fill(uint16_t* d, int n, uint16_t colour) { fillBody<V256>(d, n, colour); }
void blendFill(uint16_t* d, int n, uint16_t colour, uint32_t level) { blendFillBody<V256>(d, n, colour, level); }
void shade(uint16_t* d, int n, int mode) { shadeBody<V256>(d, n, mode); }
void copyKeyed(uint16_t* d, const uint16_t* s, int n, uint16_t key) { copyKeyedBody<V256>(d, s, n, key); }
void rle(const og::RleJob& job) { rleBody<V256>(job); }
void coverage(uint16_t* d, int pitch, const uint8_t* cov, int covPitch, int w, int h, uint16_t colour, uint32_t level,
              bool slack) {
    coverageBody<V256>(d, pitch, cov, covPitch, w, h, colour, level, slack);
}
} // namespace og::avx2
