// Affine nearest-sampled spans, blended as pixman blends them.
#include "kit/affine_spans.h"

#include <emmintrin.h>

#include <bit>

// The one-bit masks and the pixel words are read in little-endian order.
static_assert(std::endian::native == std::endian::little);

namespace kit {
namespace {

constexpr uint32_t kRedBlue = 0x00FF00FFu;

// Each of the four bytes times a / 255, rounded as pixman rounds.
inline uint32_t Scale4(uint32_t x, uint32_t a)
{
    uint32_t rb = (x & kRedBlue) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kRedBlue)) >> 8) & kRedBlue;
    uint32_t ag = ((x >> 8) & kRedBlue) * a + 0x00800080u;
    ag = (ag + ((ag >> 8) & kRedBlue)) & ~kRedBlue;
    return rb | ag;
}

inline uint32_t ScaleByte(uint32_t c, uint32_t a)
{
    const uint32_t t = c * a + 0x80u;
    return (t + (t >> 8)) >> 8;
}

// Byte by byte, saturating at 255.
inline uint32_t AddSaturated(uint32_t x, uint32_t y)
{
    uint32_t rb = (x & kRedBlue) + (y & kRedBlue);
    rb |= 0x01000100u - ((rb >> 8) & kRedBlue);
    uint32_t ag = ((x >> 8) & kRedBlue) + ((y >> 8) & kRedBlue);
    ag |= 0x01000100u - ((ag >> 8) & kRedBlue);
    return (rb & kRedBlue) | ((ag & kRedBlue) << 8);
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// The steps i in [first, last] for which lo <= start + i * step <= hi; first > last when
// there are none.
void StepsWithin(int64_t start, int64_t step, int64_t lo, int64_t hi, int64_t* first, int64_t* last)
{
    if (step == 0) {
        if (start < lo || start > hi) {
            *first = 1;
            *last = 0;
        }
        return;
    }
    const int64_t a = step > 0 ? CeilDiv(lo - start, step) : CeilDiv(hi - start, step);
    const int64_t b = step > 0 ? FloorDiv(hi - start, step) : FloorDiv(lo - start, step);
    if (a > *first) *first = a;
    if (b < *last) *last = b;
}

// pixman_transform_point_3d's first two rows for a pixel centre: the exact sum of
// products, rounded to 16.16 half up.
pixman_fixed_t Row(const pixman_transform_t& t, int row, int64_t vx, int64_t vy)
{
    const __int128 sum = static_cast<__int128>(t.matrix[row][0]) * vx + static_cast<__int128>(t.matrix[row][1]) * vy +
                         static_cast<__int128>(t.matrix[row][2]) * pixman_fixed_1;
    return static_cast<pixman_fixed_t>((sum + 0x8000) >> 16);
}

// Four pixels at once, blended as pixman's SSE2 combiners blend them: 16-bit lanes,
// x * a / 255 as ((x * a + 0x80) * 0x101) >> 16.
inline __m128i Multiply(__m128i x, __m128i a)
{
    const __m128i t = _mm_adds_epu16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x0080));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(0x0101));
}

// Each 16-bit pixel's alpha copied into its four lanes.
inline __m128i Alphas(__m128i x)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

template <bool Add, bool Masked>
inline __m128i Blend4(__m128i s, __m128i d, __m128i mask)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i sLo = _mm_unpacklo_epi8(s, zero);
    __m128i sHi = _mm_unpackhi_epi8(s, zero);
    if (Masked) {
        sLo = Multiply(sLo, mask);
        sHi = Multiply(sHi, mask);
    }
    if (Add) {
        return _mm_adds_epu8(d, _mm_packus_epi16(sLo, sHi));
    }
    const __m128i full = _mm_set1_epi16(0x00FF);
    const __m128i dLo = Multiply(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, Alphas(sLo)));
    const __m128i dHi = Multiply(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, Alphas(sHi)));
    return _mm_adds_epu8(_mm_packus_epi16(sLo, sHi), _mm_packus_epi16(dLo, dHi));
}

template <bool Add, bool Masked>
uint32_t Blend1(uint32_t s, uint32_t d, const AffineSpanDraw& draw)
{
    if (Masked) {
        s = (ScaleByte(s >> 24, draw.maskAlpha) << 24) | (ScaleByte((s >> 16) & 0xFF, draw.maskChannels[0]) << 16) |
            (ScaleByte((s >> 8) & 0xFF, draw.maskChannels[1]) << 8) | ScaleByte(s & 0xFF, draw.maskChannels[2]);
    }
    if (Add) {
        return AddSaturated(d, s);
    }
    return AddSaturated(s, Scale4(d, 255 - (s >> 24)));
}

template <bool Add, bool Masked, bool Clamp>
void Span(const AffineSpanDraw& d, uint32_t* out, int64_t count, int64_t x, int64_t y, int64_t ux, int64_t uy,
          uint32_t opaqueBits)
{
    // Lanes of a little-endian a8r8g8b8 pixel: blue, green, red, alpha.
    const __m128i mask = _mm_set_epi16(d.maskAlpha, d.maskChannels[0], d.maskChannels[1], d.maskChannels[2],
                                       d.maskAlpha, d.maskChannels[0], d.maskChannels[1], d.maskChannels[2]);
    auto fetch = [&]() {
        // A point on a pixel's edge belongs to the pixel before it, as in pixman.
        int64_t sx = (x - pixman_fixed_e) >> 16;
        int64_t sy = (y - pixman_fixed_e) >> 16;
        if (Clamp) {
            sx = sx < 0 ? 0 : sx >= d.sourceWidth ? d.sourceWidth - 1 : sx;
            sy = sy < 0 ? 0 : sy >= d.sourceHeight ? d.sourceHeight - 1 : sy;
        }
        x += ux;
        y += uy;
        return d.source[sy * d.sourceStride + sx] | opaqueBits;
    };
    int64_t i = 0;
    if (!Add && !Masked) {
        // Sprites are mostly wholly clear or wholly opaque pixels: a skip or a copy.
        for (; i < count; ++i) {
            const uint32_t s = fetch();
            if (s >= 0xFF000000u) {
                out[i] = s;
            } else if (s != 0) {
                out[i] = Blend1<false, false>(s, out[i], d);
            }
        }
        return;
    }
    for (; i + 4 <= count; i += 4) {
        const uint32_t s0 = fetch(), s1 = fetch(), s2 = fetch(), s3 = fetch();
        if ((s0 | s1 | s2 | s3) == 0) {
            continue;
        }
        const __m128i s = _mm_set_epi32(static_cast<int>(s3), static_cast<int>(s2), static_cast<int>(s1),
                                        static_cast<int>(s0));
        __m128i* at = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(at, Blend4<Add, Masked>(s, _mm_loadu_si128(at), mask));
    }
    for (; i < count; ++i) {
        const uint32_t s = fetch();
        if (s != 0) {
            out[i] = Blend1<Add, Masked>(s, out[i], d);
        }
    }
}

template <bool Clamp>
void RowSpan(const AffineSpanDraw& d, bool masked, uint32_t* out, int64_t count, int64_t x, int64_t y)
{
    const int64_t ux = d.toSource.matrix[0][0];
    const int64_t uy = d.toSource.matrix[1][0];
    const uint32_t opaqueBits = d.sourceOpaque ? 0xFF000000u : 0u;
    if (d.add) {
        masked ? Span<true, true, Clamp>(d, out, count, x, y, ux, uy, opaqueBits)
               : Span<true, false, Clamp>(d, out, count, x, y, ux, uy, opaqueBits);
    } else {
        masked ? Span<false, true, Clamp>(d, out, count, x, y, ux, uy, opaqueBits)
               : Span<false, false, Clamp>(d, out, count, x, y, ux, uy, opaqueBits);
    }
}

bool Masked(const AffineSpanDraw& d)
{
    return d.maskAlpha != 255 || d.maskChannels[0] != 255 || d.maskChannels[1] != 255 || d.maskChannels[2] != 255;
}

}  // namespace

void DrawAffineSpans(const AffineSpanDraw& d, int x1, int y1, int x2, int y2)
{
    const int64_t ux = d.toSource.matrix[0][0];
    const int64_t uy = d.toSource.matrix[1][0];
    const int64_t width = static_cast<int64_t>(d.sourceWidth) << 16;
    const int64_t height = static_cast<int64_t>(d.sourceHeight) << 16;
    const bool masked = Masked(d);
    for (int row = y1; row < y2; ++row) {
        const int64_t vx = static_cast<int64_t>(x1) * pixman_fixed_1 + pixman_fixed_1 / 2;
        const int64_t vy = static_cast<int64_t>(row) * pixman_fixed_1 + pixman_fixed_1 / 2;
        const int64_t x = Row(d.toSource, 0, vx, vy);
        const int64_t y = Row(d.toSource, 1, vx, vy);
        // Only the steps whose sample lies in the image: 0 <= (p - e) >> 16 < side.
        int64_t first = 0;
        int64_t last = x2 - x1 - 1;
        StepsWithin(x, ux, pixman_fixed_e, width, &first, &last);
        StepsWithin(y, uy, pixman_fixed_e, height, &first, &last);
        if (first > last) {
            continue;
        }
        uint32_t* out = d.target + static_cast<int64_t>(row) * d.targetStride + x1 + first;
        RowSpan<false>(d, masked, out, last - first + 1, x + first * ux, y + first * uy);
    }
}

bool DrawAffineTriangle(const AffineSpanDraw& d, int x1, int y1, int x2, int y2, const pixman_triangle_t& triangle)
{
    const int w = x2 - x1;
    const int h = y2 - y1;
    if (w <= 0 || h <= 0) {
        return true;
    }
    // pixman's own rasterizer decides which pixels the triangle covers; a triangle is
    // convex, so each row's covered pixels are one run.
    pixman_image_t* hits = pixman_image_create_bits(PIXMAN_a1, w, h, nullptr, 0);
    if (hits == nullptr) {
        return false;
    }
    pixman_add_triangles(hits, -x1, -y1, 1, &triangle);
    const uint32_t* bits = pixman_image_get_data(hits);
    const int words = pixman_image_get_stride(hits) / 4;
    const bool masked = Masked(d);
    for (int r = 0; r < h; ++r) {
        const uint32_t* line = bits + static_cast<int64_t>(r) * words;
        int from = -1;
        int to = -1;
        for (int k = 0; k < words; ++k) {
            if (line[k] == 0) {
                continue;
            }
            // One-bit pixels run from the low bit up on a little-endian machine.
            if (from < 0) {
                from = k * 32 + __builtin_ctz(line[k]);
            }
            to = k * 32 + 32 - __builtin_clz(line[k]);
        }
        if (from < 0) {
            continue;
        }
        const int row = y1 + r;
        const int64_t vx = static_cast<int64_t>(x1 + from) * pixman_fixed_1 + pixman_fixed_1 / 2;
        const int64_t vy = static_cast<int64_t>(row) * pixman_fixed_1 + pixman_fixed_1 / 2;
        uint32_t* out = d.target + static_cast<int64_t>(row) * d.targetStride + x1 + from;
        RowSpan<true>(d, masked, out, to - from, Row(d.toSource, 0, vx, vy), Row(d.toSource, 1, vx, vy));
    }
    pixman_image_unref(hits);
    return true;
}

}  // namespace kit
