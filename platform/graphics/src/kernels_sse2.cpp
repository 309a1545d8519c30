/*
 * Forwards each kernel call, arguments unchanged, to a shared body template instantiated with
 * V128. The pixel logic therefore lives in those templates, and a change of behaviour belongs
 * there, not in these wrappers.
 */
#include "kernels_simd.h"
#include "kernels_simd_decl.h"

namespace og::sse2 {
void fill(uint16_t* d, int n, uint16_t colour) { fillBody<V128>(d, n, colour); }
void blendFill(uint16_t* d, int n, uint16_t colour, uint32_t level) { blendFillBody<V128>(d, n, colour, level); }
void shade(uint16_t* d, int n, int mode) { shadeBody<V128>(d, n, mode); }
void copyKeyed(uint16_t* d, const uint16_t* s, int n, uint16_t key) { copyKeyedBody<V128>(d, s, n, key); }
void rle(const og::RleJob& job) { rleBody<V128>(job); }
void coverage(uint16_t* d, int pitch, const uint8_t* cov, int covPitch, int w, int h, uint16_t colour, uint32_t level,
              bool slack) {
    coverageBody<V128>(d, pitch, cov, covPitch, w, h, colour, level, slack);
}
} // namespace og::sse2
