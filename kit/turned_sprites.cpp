// Turned sprites and quads: each target pixel's centre is taken back through the inverse
// of the draw's affine map to the image point it shows, so a turned sprite covers exactly
// the pixels its turned rectangle covers, and only those.
#include "kit/turned_sprites.h"

#include "kit/affine_spans.h"
#include "kit/compositing.h"
#include "kit/kit.h"

#include <cmath>

namespace kit {
namespace {

pixman_transform_t FixedTransform(const pixman_f_transform& f)
{
    pixman_transform_t t{};
    pixman_transform_from_pixman_f_transform(&t, &f);
    return t;
}

// The affine map taking the target triangle d to the image triangle s (x, y pairs);
// false when d has no area.
bool TriangleMap(const double d[6], const double s[6], pixman_f_transform* out)
{
    const double d1x = d[2] - d[0], d1y = d[3] - d[1], d2x = d[4] - d[0], d2y = d[5] - d[1];
    const double det = d1x * d2y - d2x * d1y;
    if (det == 0.0) {
        return false;
    }
    const double i00 = d2y / det, i01 = -d2x / det, i10 = -d1y / det, i11 = d1x / det;
    const double s1x = s[2] - s[0], s1y = s[3] - s[1], s2x = s[4] - s[0], s2y = s[5] - s[1];
    pixman_f_transform f{};
    f.m[0][0] = s1x * i00 + s2x * i10;
    f.m[0][1] = s1x * i01 + s2x * i11;
    f.m[1][0] = s1y * i00 + s2y * i10;
    f.m[1][1] = s1y * i01 + s2y * i11;
    f.m[0][2] = s[0] - (f.m[0][0] * d[0] + f.m[0][1] * d[1]);
    f.m[1][2] = s[1] - (f.m[1][0] * d[0] + f.m[1][1] * d[1]);
    f.m[2][2] = 1.0;
    *out = f;
    return true;
}

pixman_triangle_t FixedTriangle(const double d[6])
{
    auto fixed = [](double v) { return pixman_double_to_fixed(v); };
    return pixman_triangle_t{{fixed(d[0]), fixed(d[1])}, {fixed(d[2]), fixed(d[3])}, {fixed(d[4]), fixed(d[5])}};
}

// One triangle of a quad that is no parallelogram: the image through the triangle's own
// map, kept inside the triangle by a coverage mask.
void DrawTriangle(Picture& target, Image& image, const double d[6], const double s[6], int transparent)
{
    pixman_f_transform f{};
    if (!TriangleMap(d, s, &f)) {
        return;
    }
    const Box box = Intersect(BoundingBox(d, 3), DrawableBox(target));
    if (box.Empty()) {
        return;
    }
    const bool bilinear = TheKit().draw.filter == KIT_FILTER_BILINEAR;
    PreparedSource prepared = PrepareSource(image, transparent, true, !bilinear);
    if (prepared.skip) {
        return;
    }
    const pixman_triangle_t triangle = FixedTriangle(d);
    const pixman_transform_t t = FixedTransform(f);
    if (!bilinear) {
        // The kit's span loop over the rows pixman's rasterizer covers (affine_spans.h).
        AffineSpanDraw spans;
        DescribeSpans(target, prepared, t, &spans);
        DrawAffineTriangle(spans, box.x1, box.y1, box.x2, box.y2, triangle);
        return;
    }
    PixmanImage mask = CoverageMask(box, &triangle, 1, BlendOpacity());
    if (!mask) {
        return;
    }
    pixman_image_t* source = prepared.source;
    pixman_image_set_transform(source, &t);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // The mask holds the edges; a centre just past the image's edge takes the edge pixel.
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    Compose(target, prepared.op, source, mask.get(), box, box.x1, box.y1, 0, 0);
    pixman_image_set_transform(source, nullptr);
    pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
}

}  // namespace

void DrawTurned(Picture& target, Image& image, double cx, double cy, double scale, double angle, bool mirror,
                int transparent)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double flip = mirror ? -1.0 : 1.0;
    pixman_f_transform f{};
    f.m[0][0] = flip * c / scale;
    f.m[0][1] = flip * s / scale;
    f.m[0][2] = image.rect.w / 2.0 - (f.m[0][0] * cx + f.m[0][1] * cy);
    f.m[1][0] = -s / scale;
    f.m[1][1] = c / scale;
    f.m[1][2] = image.rect.h / 2.0 - (f.m[1][0] * cx + f.m[1][1] * cy);
    f.m[2][2] = 1.0;
    const double hw = image.rect.w * scale / 2.0;
    const double hh = image.rect.h * scale / 2.0;
    double corners[8];
    const double along[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (int i = 0; i < 4; ++i) {
        corners[2 * i] = cx + along[i][0] * c - along[i][1] * s;
        corners[2 * i + 1] = cy + along[i][0] * s + along[i][1] * c;
    }
    ComposeTransformed(target, image, transparent, FixedTransform(f), BoundingBox(corners, 4), false);
}

void DrawQuad(Picture& target, Image& image, const std::array<int, 8>& p, int transparent)
{
    const double w = image.rect.w;
    const double h = image.rect.h;
    if (p[0] + p[4] == p[2] + p[6] && p[1] + p[5] == p[3] + p[7]) {
        // A parallelogram (a turned beam, a plain rectangle): one map for the whole quad,
        // and the image's own edges bound it.
        const double d[6] = {double(p[0]), double(p[1]), double(p[2]), double(p[3]), double(p[6]), double(p[7])};
        const double s[6] = {0.0, 0.0, w, 0.0, 0.0, h};
        pixman_f_transform f{};
        if (!TriangleMap(d, s, &f)) {
            return;
        }
        const double all[8] = {double(p[0]), double(p[1]), double(p[2]), double(p[3]),
                               double(p[4]), double(p[5]), double(p[6]), double(p[7])};
        ComposeTransformed(target, image, transparent, FixedTransform(f), BoundingBox(all, 4), false);
        return;
    }
    const double first[6] = {double(p[0]), double(p[1]), double(p[2]), double(p[3]), double(p[4]), double(p[5])};
    const double firstImage[6] = {0.0, 0.0, w, 0.0, w, h};
    const double second[6] = {double(p[0]), double(p[1]), double(p[4]), double(p[5]), double(p[6]), double(p[7])};
    const double secondImage[6] = {0.0, 0.0, w, h, 0.0, h};
    DrawTriangle(target, image, first, firstImage, transparent);
    DrawTriangle(target, image, second, secondImage, transparent);
}

}  // namespace kit
