// The blend, tint and clip of the drawing state turned into pixman composites.
//
// The kit's blends map onto Porter-Duff operators on premultiplied pixels: alpha is OVER,
// additive is ADD (each with the opacity as a solid mask), "none" is OVER at full strength
// so transparent pixels still drop out, or SRC for a plain copy.
#include "kit/compositing.h"

#include "kit/affine_spans.h"
#include "kit/kit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kit {
namespace {

pixman_color_t ColorOf(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return pixman_color_t{static_cast<uint16_t>(r * 257), static_cast<uint16_t>(g * 257), static_cast<uint16_t>(b * 257),
                          static_cast<uint16_t>(a * 257)};
}

// A per-channel mask: an additive draw multiplies each channel by its own factor (the
// tint times the opacity) and keeps nothing of the ground's share, so the tint needs no
// copy of the picture.
uint8_t TimesOpacity(uint8_t c, uint8_t opacity) { return static_cast<uint8_t>((c * opacity + 127) / 255); }

PixmanImage ChannelMask(const uint8_t tint[3], uint8_t opacity)
{
    const pixman_color_t color =
        ColorOf(TimesOpacity(tint[0], opacity), TimesOpacity(tint[1], opacity), TimesOpacity(tint[2], opacity), opacity);
    PixmanImage mask(pixman_image_create_solid_fill(&color));
    pixman_image_set_component_alpha(mask.get(), 1);
    return mask;
}

// A copy of the image's rect with the tint applied, for this draw alone.
PixmanImage ScratchTint(Image& image, const uint8_t tint[3])
{
    PixmanImage copy(pixman_image_create_bits(PIXMAN_a8r8g8b8, image.rect.w, image.rect.h, nullptr, 0));
    if (!copy) {
        return nullptr;
    }
    PixmanImage mask = ChannelMask(tint, 255);
    pixman_image_composite32(PIXMAN_OP_SRC, image.view.get(), mask.get(), copy.get(), 0, 0, 0, 0, 0, 0, image.rect.w,
                             image.rect.h);
    return copy;
}

}  // namespace

Box Intersect(const Box& a, const Box& b)
{
    return Box{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

Box BoundingBox(const double* xy, int points)
{
    double x1 = xy[0], x2 = xy[0], y1 = xy[1], y2 = xy[1];
    for (int i = 1; i < points; ++i) {
        x1 = std::min(x1, xy[2 * i]);
        x2 = std::max(x2, xy[2 * i]);
        y1 = std::min(y1, xy[2 * i + 1]);
        y2 = std::max(y2, xy[2 * i + 1]);
    }
    // Far beyond any target: a box that large is clipped to nothing anyway.
    static constexpr double kFar = 1 << 24;
    auto whole = [](double v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
    return Box{whole(std::floor(x1)), whole(std::floor(y1)), whole(std::ceil(x2)), whole(std::ceil(y2))};
}

Box DrawableBox(const Picture& target)
{
    Box bounds{0, 0, target.width, target.height};
    const DrawState& draw = TheKit().draw;
    if (draw.clipSet) {
        bounds = Intersect(bounds, Box{draw.clip.x, draw.clip.y, draw.clip.x + draw.clip.w, draw.clip.y + draw.clip.h});
    }
    return bounds;
}

pixman_image_t* OpacityMask(uint8_t opacity)
{
    static std::array<PixmanImage, 256> masks;
    PixmanImage& mask = masks[opacity];
    if (!mask) {
        const pixman_color_t color = ColorOf(0, 0, 0, opacity);
        mask.reset(pixman_image_create_solid_fill(&color));
    }
    return mask.get();
}

PreparedSource PrepareSource(Image& image, int transparent, bool turned, bool tintInMask)
{
    const DrawState& draw = TheKit().draw;
    PreparedSource prepared;
    const uint8_t opacity = BlendOpacity();
    if (draw.blendMode == KIT_BLEND_ADD) {
        prepared.op = PIXMAN_OP_ADD;
    } else if (draw.blendMode == KIT_BLEND_NONE && transparent == 0 && !turned) {
        prepared.op = PIXMAN_OP_SRC;
    } else {
        prepared.op = PIXMAN_OP_OVER;
    }
    if (opacity == 0 && prepared.op != PIXMAN_OP_SRC) {
        prepared.skip = true;
        return prepared;
    }
    prepared.source = image.view.get();
    const bool tinted = (draw.tint[0] & draw.tint[1] & draw.tint[2]) != 255;
    if (tinted && tintInMask && prepared.op == PIXMAN_OP_ADD) {
        prepared.mask = ChannelMask(draw.tint, opacity);
        prepared.maskAlpha = opacity;
        for (int c = 0; c < 3; ++c) {
            prepared.maskChannels[c] = TimesOpacity(draw.tint[c], opacity);
        }
        return prepared;
    }
    if (tinted) {
        pixman_image_t* copy = TintedCopy(image, draw.tint);
        if (copy == nullptr) {
            prepared.scratch = ScratchTint(image, draw.tint);
            copy = prepared.scratch.get();
        }
        if (copy == nullptr) {
            prepared.skip = true;   // no memory for the copy: the sprite is left out
            return prepared;
        }
        prepared.source = copy;
    }
    if (opacity != 255) {
        prepared.mask.reset(pixman_image_ref(OpacityMask(opacity)));
        prepared.maskAlpha = prepared.maskChannels[0] = prepared.maskChannels[1] = prepared.maskChannels[2] = opacity;
    }
    return prepared;
}

void Compose(Picture& target, pixman_op_t op, pixman_image_t* source, pixman_image_t* mask, const Box& box,
             int sourceX, int sourceY, int maskX, int maskY)
{
    if (box.Empty()) {
        return;
    }
    pixman_image_composite32(op, source, mask, target.pixels.get(), sourceX, sourceY, maskX, maskY, box.x1, box.y1,
                             box.x2 - box.x1, box.y2 - box.y1);
}

void ComposeTransformed(Picture& target, Image& image, int transparent, const pixman_transform_t& toSource,
                        const Box& box, bool padEdges)
{
    const Box drawn = Intersect(box, DrawableBox(target));
    if (drawn.Empty()) {
        return;
    }
    PreparedSource prepared = PrepareSource(image, transparent, !padEdges, true);
    if (prepared.skip) {
        return;
    }
    pixman_image_t* source = prepared.source;
    const bool bilinear = TheKit().draw.filter == KIT_FILTER_BILINEAR;
    if (!padEdges && !bilinear && prepared.op != PIXMAN_OP_SRC) {
        // A turned sprite: the kit's own span loop (see affine_spans.h).
        AffineSpanDraw spans;
        DescribeSpans(target, prepared, toSource, &spans);
        DrawAffineSpans(spans, drawn.x1, drawn.y1, drawn.x2, drawn.y2);
        return;
    }
    pixman_image_set_transform(source, &toSource);
    pixman_image_set_filter(source, bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    // A stretched picture fills its whole box: its edge pixels repeat outward so a
    // bilinear edge keeps full strength. A turned one has nothing beyond its edges.
    pixman_image_set_repeat(source, padEdges ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    Compose(target, prepared.op, source, prepared.mask.get(), drawn, drawn.x1, drawn.y1);
    pixman_image_set_transform(source, nullptr);
    pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
}

PixmanImage CoverageMask(const Box& box, const pixman_triangle_t* triangles, int count, uint8_t opacity)
{
    const int w = box.x2 - box.x1;
    const int h = box.y2 - box.y1;
    // One sample at each pixel's centre: hard edges, as the game's quads were drawn, and
    // no seam where two triangles or two quads share an edge.
    PixmanImage hits(pixman_image_create_bits(PIXMAN_a1, w, h, nullptr, 0));
    PixmanImage mask(pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0));
    if (!hits || !mask) {
        return nullptr;
    }
    pixman_add_triangles(hits.get(), -box.x1, -box.y1, count, triangles);
    pixman_image_composite32(PIXMAN_OP_SRC, OpacityMask(opacity), hits.get(), mask.get(), 0, 0, 0, 0, 0, 0, w, h);
    return mask;
}

void DescribeSpans(Picture& target, const PreparedSource& prepared, const pixman_transform_t& toSource,
                   AffineSpanDraw* out)
{
    AffineSpanDraw& spans = *out;
    pixman_image_t* source = prepared.source;
    spans.source = pixman_image_get_data(source);
    spans.sourceStride = pixman_image_get_stride(source) / 4;
    spans.sourceWidth = pixman_image_get_width(source);
    spans.sourceHeight = pixman_image_get_height(source);
    spans.sourceOpaque = pixman_image_get_format(source) == PIXMAN_x8r8g8b8;
    spans.target = target.Bits();
    spans.targetStride = target.StrideWords();
    spans.toSource = toSource;
    spans.add = prepared.op == PIXMAN_OP_ADD;
    spans.maskAlpha = prepared.maskAlpha;
    for (int c = 0; c < 3; ++c) {
        spans.maskChannels[c] = prepared.maskChannels[c];
    }
}

void FillBoxes(Picture& target, const std::vector<Box>& boxes, uint32_t color)
{
    const DrawState& draw = TheKit().draw;
    const uint8_t opacity = BlendOpacity();
    if (opacity == 0) {
        return;
    }
    auto channel = [&](int shift, int c) {
        const int tinted = static_cast<int>((color >> shift) & 0xFF) * draw.tint[c] / 255;
        return static_cast<uint8_t>((tinted * opacity + 127) / 255);
    };
    const pixman_color_t premultiplied = ColorOf(channel(16, 0), channel(8, 1), channel(0, 2), opacity);
    PixmanImage solid(pixman_image_create_solid_fill(&premultiplied));
    pixman_op_t op = PIXMAN_OP_OVER;
    if (draw.blendMode == KIT_BLEND_ADD) {
        op = PIXMAN_OP_ADD;
    } else if (opacity == 255) {
        op = PIXMAN_OP_SRC;
    }
    const Box drawable = DrawableBox(target);
    for (const Box& box : boxes) {
        Compose(target, op, solid.get(), nullptr, Intersect(box, drawable), 0, 0);
    }
}

}  // namespace kit
