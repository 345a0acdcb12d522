// The kit's own loop for turned sprites gives pixman's pixels, bit for bit: the same image
// points sampled (edges, quarter turns, mirrors, shrinking and growing) and the same
// rounding in every blend it takes over from pixman.
#include "kit/affine_spans.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// The source is 13 by 9, odd and unequal sides, far smaller than the 64-pixel square target.
constexpr int kTarget = 64;
constexpr int kSourceW = 13;
constexpr int kSourceH = 9;

// A small premultiplied picture with every kind of pixel: clear, opaque, and partly
// covered with colours at or under their alpha.
std::vector<uint32_t> SourcePixels()
{
    std::vector<uint32_t> pixels(kSourceW * kSourceH);
    uint32_t seed = 12345;
    for (uint32_t& p : pixels) {
        // A fixed seed gives the same picture on each run; bits 16 and up pick clear, opaque or
        // partial (two of the four values), and a partial alpha comes from bits 8 to 15.
        seed = seed * 1103515245u + 12345u;
        const uint32_t kind = (seed >> 16) % 4;
        const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : (seed >> 8) & 0xFF;
        // Channels are scaled by a/255 and truncated, so none exceeds the alpha, as premultiplied
        // data needs: a raw 200 at alpha 128 gives 100.
        auto channel = [&](int shift) { return a == 0 ? 0u : ((seed >> shift) & 0xFF) * a / 255; };
        p = (a << 24) | (channel(3) << 16) | (channel(11) << 8) | channel(19);
    }
    return pixels;
}

// Each ground pixel differs from its neighbours, so a sample taken from the wrong point, or a
// blend one rounding step off, shows as a difference.
std::vector<uint32_t> Ground()
{
    std::vector<uint32_t> pixels(kTarget * kTarget);
    for (int i = 0; i < kTarget * kTarget; ++i) {
        pixels[i] = 0xFF000000u | static_cast<uint32_t>((i * 2654435761u) >> 8 & 0xFFFFFF);
    }
    return pixels;
}

// Angle in radians; a scale above 1 grows the sprite; mirror flips x before the turn; add picks
// ADD over OVER; alpha and channels form the mask.
struct Case {
    const char* name;
    double angle;
    double scale;
    bool mirror;
    bool add;
    uint8_t alpha;
    uint8_t channels[3];
    bool opaqueSource;
};

// Maps target points to source points, the direction pixman's transform takes: the inverse turn
// divided by the scale, x negated when mirrored, and target (31.3, 30.8) sent to the source
// centre.
pixman_transform_t Turn(const Case& c)
{
    const double cx = 31.3, cy = 30.8;
    const double co = std::cos(c.angle), si = std::sin(c.angle), flip = c.mirror ? -1.0 : 1.0;
    pixman_f_transform f{};
    f.m[0][0] = flip * co / c.scale;
    f.m[0][1] = flip * si / c.scale;
    // At angle 0 and scale 1: m02 = 6.5 - 31.3 = -24.8, so target x 31.3 lands on source x 6.5.
    f.m[0][2] = kSourceW / 2.0 - (f.m[0][0] * cx + f.m[0][1] * cy);
    f.m[1][0] = -si / c.scale;
    f.m[1][1] = co / c.scale;
    f.m[1][2] = kSourceH / 2.0 - (f.m[1][0] * cx + f.m[1][1] * cy);
    f.m[2][2] = 1.0;
    pixman_transform_t t{};
    // Both draws get this one 16.16 fixed matrix, so they round from identical numbers.
    pixman_transform_from_pixman_f_transform(&t, &f);
    return t;
}

TEST(KitAffineSpans, TurnedSpritesMatchPixmanPixelForPixel)
{
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {"a slight turn", 0.1, 1.0, false, false, 255, {255, 255, 255}, false},
        {"a quarter turn", pi / 2, 1.0, false, false, 255, {255, 255, 255}, false},
        {"a half turn, mirrored", pi, 1.0, true, false, 255, {255, 255, 255}, false},
        {"three quarters, grown", 3 * pi / 2, 2.5, false, false, 255, {255, 255, 255}, false},
        {"shrunk", 0.7, 0.45, false, false, 255, {255, 255, 255}, false},
        {"turned backwards, mirrored", -2.2, 1.3, true, false, 255, {255, 255, 255}, false},
        {"alpha at 128", 1.1, 1.7, false, false, 128, {128, 128, 128}, false},
        {"alpha at 1", 0.4, 1.0, false, false, 1, {1, 1, 1}, false},
        {"additive", 2.9, 1.2, false, true, 255, {255, 255, 255}, false},
        {"additive at 77", 5.0, 0.9, true, true, 77, {77, 77, 77}, false},
        {"additive, tinted per colour", 0.33, 2.0, false, true, 200, {200, 100, 0}, false},
        {"an opaque picture (no alpha)", 0.8, 1.4, false, false, 255, {255, 255, 255}, true},
        {"an opaque picture, additive at 90", 4.1, 1.1, false, true, 90, {90, 90, 90}, true},
    };
    std::vector<uint32_t> source = SourcePixels();
    for (const Case& c : cases) {
        const pixman_transform_t t = Turn(c);
        // x8r8g8b8 has pixman treat every source pixel as opaque whatever its alpha byte holds;
        // sourceOpaque tells the kit the same.
        const pixman_format_code_t format = c.opaqueSource ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
        std::vector<uint32_t> want = Ground();
        std::vector<uint32_t> got = want;

        // pixman wraps the vectors' own storage (strides in bytes), so compositing writes straight
        // into want.
        pixman_image_t* src = pixman_image_create_bits(format, kSourceW, kSourceH, source.data(), kSourceW * 4);
        pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTarget, kTarget, want.data(), kTarget * 4);
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
        // True when a colour differs from the alpha, as with 200, 100, 0 at 200: component alpha
        // then scales each colour by its own channel.
        const bool channels = c.channels[0] != c.alpha || c.channels[1] != c.alpha || c.channels[2] != c.alpha;
        pixman_image_t* mask = nullptr;
        // A full-strength mask of equal channels changes nothing, so those cases composite without
        // one.
        if (c.alpha != 255 || channels) {
            // 8 to 16 bits: 255 becomes 65535 and 128 becomes 32896.
            const pixman_color_t colour{uint16_t(c.channels[0] * 257), uint16_t(c.channels[1] * 257),
                                        uint16_t(c.channels[2] * 257), uint16_t(c.alpha * 257)};
            mask = pixman_image_create_solid_fill(&colour);
            pixman_image_set_component_alpha(mask, channels ? 1 : 0);
        }
        // The source origin equals the target origin, so the transform sees target coordinates
        // unchanged; 59 by 58 from (2, 3) ends at (61, 61), the kit's box below.
        pixman_image_composite32(c.add ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, src, mask, dst, 2, 3, 0, 0, 2, 3, 59, 58);
        if (mask) pixman_image_unref(mask);
        pixman_image_unref(src);
        pixman_image_unref(dst);

        // The kit's strides count pixels, not bytes.
        kit::AffineSpanDraw draw;
        draw.source = source.data();
        draw.sourceStride = kSourceW;
        draw.sourceWidth = kSourceW;
        draw.sourceHeight = kSourceH;
        draw.sourceOpaque = c.opaqueSource;
        draw.target = got.data();
        draw.targetStride = kTarget;
        draw.toSource = t;
        draw.add = c.add;
        draw.maskAlpha = c.alpha;
        for (int k = 0; k < 3; ++k) draw.maskChannels[k] = c.channels[k];
        kit::DrawAffineSpans(draw, 2, 3, 61, 61);

        int differing = 0, firstAt = -1;
        for (int i = 0; i < kTarget * kTarget; ++i) {
            // Only the colour counts in the opaque game picture, but pixman's alpha is kept too.
            if (got[i] != want[i] && differing++ == 0) firstAt = i;
        }
        EXPECT_EQ(differing, 0) << c.name << ": first at (" << firstAt % kTarget << ", " << firstAt / kTarget
                                << ") got " << std::hex << (firstAt >= 0 ? got[firstAt] : 0) << " want "
                                << (firstAt >= 0 ? want[firstAt] : 0);
        // Two draws that both did nothing would match; more than 10 changed pixels shows the
        // sprite was drawn.
        int drawn = 0;
        const std::vector<uint32_t> ground = Ground();
        for (int i = 0; i < kTarget * kTarget; ++i) drawn += got[i] != ground[i];
        EXPECT_GT(drawn, 10) << c.name << ": the sprite landed in the target";
    }
}

// A quad that is no parallelogram is drawn as two triangles, each through its own map:
// the loop covers the pixels pixman's one-bit mask covers, and past the image's edges
// takes the edge pixels as pixman's PAD repeat does.
TEST(KitAffineSpans, TrianglesMatchPixmanThroughAOneBitMask)
{
    struct TriangleCase {
        const char* name;
        double corners[6];
        double stretch;    // the image's size over the triangle's, roughly
        bool add;
        uint8_t alpha;
    };
    const TriangleCase cases[] = {
        {"a wide one, shrinking", {3.0, 4.0, 60.0, 4.0, 60.0, 50.0}, 0.2, false, 255},
        {"edges on pixel centres and corners", {10.5, 10.5, 50.0, 10.0, 10.0, 50.5}, 0.3, false, 255},
        {"a thin sliver, additive", {1.0, 30.0, 62.0, 33.0, 5.0, 31.0}, 0.5, true, 255},
        {"a trapezoid's half, translucent", {20.0, 2.0, 44.0, 2.0, 63.0, 63.0}, 0.25, false, 130},
        {"clockwise and beyond the box", {70.0, -5.0, -6.0, 40.0, 30.0, 70.0}, 0.18, true, 90},
    };
    std::vector<uint32_t> source = SourcePixels();
    for (const TriangleCase& c : cases) {
        // source x = stretch*x + 0.05*y - 1.5: at stretch 0.2, target (60, 50) gives 12 + 2.5 -
        // 1.5 = 13, one past the last column, so PAD is reached.
        pixman_f_transform f{};
        f.m[0][0] = c.stretch;
        f.m[0][1] = 0.05;
        f.m[0][2] = -1.5;
        f.m[1][0] = -0.03;
        f.m[1][1] = c.stretch * 0.7;
        f.m[1][2] = 0.7;
        f.m[2][2] = 1.0;
        pixman_transform_t t{};
        pixman_transform_from_pixman_f_transform(&t, &f);
        // The corners go to 16.16 fixed point once; both rasterizers get the same fixed triangle.
        auto fixed = [](double v) { return pixman_double_to_fixed(v); };
        const pixman_triangle_t triangle{{fixed(c.corners[0]), fixed(c.corners[1])},
                                         {fixed(c.corners[2]), fixed(c.corners[3])},
                                         {fixed(c.corners[4]), fixed(c.corners[5])}};
        std::vector<uint32_t> want = Ground();
        std::vector<uint32_t> got = want;
        // Exclusive ends; the last case's corners lie outside this box.
        const int x1 = 0, y1 = 1, x2 = 64, y2 = 63;

        pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSourceW, kSourceH, source.data(), kSourceW * 4);
        pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTarget, kTarget, want.data(), kTarget * 4);
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
        // PAD gives points past the image the nearest edge pixel instead of transparency.
        pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
        // A one-bit coverage image that pixman allocates cleared; the offset -x1, -y1 puts target
        // (x1, y1) at its origin.
        pixman_image_t* hits = pixman_image_create_bits(PIXMAN_a1, x2 - x1, y2 - y1, nullptr, 0);
        pixman_add_triangles(hits, -x1, -y1, 1, &triangle);
        // SRC fills this 8-bit mask with the opacity where coverage is set and with zero
        // elsewhere.
        pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, x2 - x1, y2 - y1, nullptr, 0);
        const pixman_color_t opacity{0, 0, 0, uint16_t(c.alpha * 257)};
        pixman_image_t* solid = pixman_image_create_solid_fill(&opacity);
        pixman_image_composite32(PIXMAN_OP_SRC, solid, hits, mask, 0, 0, 0, 0, 0, 0, x2 - x1, y2 - y1);
        pixman_image_composite32(c.add ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, src, mask, dst, x1, y1, 0, 0, x1, y1, x2 - x1,
                                 y2 - y1);
        for (pixman_image_t* image : {src, dst, hits, mask, solid}) pixman_image_unref(image);

        kit::AffineSpanDraw draw;
        draw.source = source.data();
        draw.sourceStride = kSourceW;
        draw.sourceWidth = kSourceW;
        draw.sourceHeight = kSourceH;
        draw.target = got.data();
        draw.targetStride = kTarget;
        draw.toSource = t;
        draw.add = c.add;
        // A uniform mask with no tint, like pixman's solid opacity.
        draw.maskAlpha = draw.maskChannels[0] = draw.maskChannels[1] = draw.maskChannels[2] = c.alpha;
        // A false return means the kit refused the triangle, and the test stops.
        ASSERT_TRUE(kit::DrawAffineTriangle(draw, x1, y1, x2, y2, triangle));

        int differing = 0, firstAt = -1, drawn = 0;
        const std::vector<uint32_t> ground = Ground();
        for (int i = 0; i < kTarget * kTarget; ++i) {
            if (got[i] != want[i] && differing++ == 0) firstAt = i;
            drawn += got[i] != ground[i];
        }
        EXPECT_EQ(differing, 0) << c.name << ": first at (" << firstAt % kTarget << ", " << firstAt / kTarget << ")";
        EXPECT_GT(drawn, 10) << c.name << ": the triangle landed in the target";
    }
}

}  // namespace
