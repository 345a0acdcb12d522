// Drawing images into the current draw target: at a point, stretched, turned and scaled,
// and mapped onto a quadrilateral.
#include "kit/kit.h"
#include "kit/compositing.h"
#include "kit/kit_internal.h"
#include "kit/turned_sprites.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

// Drawing while the kit is down, or while drawing is switched off, does nothing; only the
// first of these reports a failure.
enum class Gate { Draw, Skip, Fail };

Gate DrawGate()
{
    if (!TheKit().running) {
        return Gate::Fail;
    }
    return KitDrawingEnabled() ? Gate::Draw : Gate::Skip;
}

// The image a call draws and the target it draws into; null when there is nothing to
// draw, and then *answer is what the call returns.
Image* ImageToDraw(int handle, Picture** target, int* answer)
{
    const Gate gate = DrawGate();
    if (gate != Gate::Draw) {
        *answer = gate == Gate::Skip ? 0 : -1;
        return nullptr;
    }
    Image* image = FindImage(handle);
    *target = CurrentTarget();
    if (image == nullptr || *target == nullptr) {
        *answer = -1;
        return nullptr;
    }
    *answer = 0;
    return image;
}

void DrawUpright(Picture& target, Image& image, int x, int y, int transparent)
{
    const Box box = Intersect(Box{x, y, x + image.rect.w, y + image.rect.h}, DrawableBox(target));
    if (box.Empty()) {
        return;
    }
    PreparedSource prepared = PrepareSource(image, transparent, false, true);
    if (!prepared.skip) {
        Compose(target, prepared.op, prepared.source, prepared.mask.get(), box, box.x1 - x, box.y1 - y);
    }
}

pixman_transform_t FixedTransform(const pixman_f_transform& f)
{
    pixman_transform_t t{};
    pixman_transform_from_pixman_f_transform(&t, &f);
    return t;
}

// The image stretched over the box (x, y, w, h), mirrored along each axis asked for.
void DrawScaled(Picture& target, Image& image, int x, int y, int w, int h, bool flipX, bool flipY, int transparent)
{
    if (w == image.rect.w && h == image.rect.h && !flipX && !flipY) {
        DrawUpright(target, image, x, y, transparent);
        return;
    }
    const double sx = static_cast<double>(image.rect.w) / w;
    const double sy = static_cast<double>(image.rect.h) / h;
    pixman_f_transform f{};
    f.m[0][0] = flipX ? -sx : sx;
    f.m[0][2] = flipX ? image.rect.w + x * sx : -x * sx;
    f.m[1][1] = flipY ? -sy : sy;
    f.m[1][2] = flipY ? image.rect.h + y * sy : -y * sy;
    f.m[2][2] = 1.0;
    ComposeTransformed(target, image, transparent, FixedTransform(f), Box{x, y, x + w, y + h}, true);
}

}  // namespace
}  // namespace kit

using kit::Gate;
using kit::TheKit;

int DrawImageAt(int x, int y, int image, int transparent)
{
    int answer = 0;
    kit::Picture* target = nullptr;
    kit::Image* found = kit::ImageToDraw(image, &target, &answer);
    if (found != nullptr) {
        kit::DrawUpright(*target, *found, x, y, transparent);
    }
    return answer;
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent)
{
    int answer = 0;
    kit::Picture* target = nullptr;
    kit::Image* found = kit::ImageToDraw(image, &target, &answer);
    if (found == nullptr) {
        return answer;
    }
    // Corners given right to left or bottom to top draw the picture mirrored that way.
    const bool flipX = x2 < x1;
    const bool flipY = y2 < y1;
    if (flipX) std::swap(x1, x2);
    if (flipY) std::swap(y1, y2);
    if (x1 != x2 && y1 != y2) {
        kit::DrawScaled(*target, *found, x1, y1, x2 - x1, y2 - y1, flipX, flipY, transparent);
    }
    return 0;
}

int DrawImageRotated(double cx, double cy, double scale, double angle, int image, int transparent, int mirror)
{
    int answer = 0;
    kit::Picture* target = nullptr;
    kit::Image* found = kit::ImageToDraw(image, &target, &answer);
    if (found == nullptr) {
        return answer;
    }
    const double w = found->rect.w * scale;
    const double h = found->rect.h * scale;
    // An upright sprite lands on whole pixels, its corner and size cut toward zero, so an
    // odd-sized cell centred on a half pixel covers exactly its own pixels.
    auto whole = [](double v) { return static_cast<int>(static_cast<float>(v)); };
    if (angle == 0.0 && mirror == 0) {
        const int iw = whole(w);
        const int ih = whole(h);
        if (iw > 0 && ih > 0) {
            kit::DrawScaled(*target, *found, whole(cx - w / 2.0), whole(cy - h / 2.0), iw, ih, false, false,
                            transparent);
        }
        return 0;
    }
    // Anything this far out covers no picture the kit can make.
    constexpr double kFar = 1e6;
    if (!(scale > 0.0) || !std::isfinite(angle) || !(std::abs(cx) < kFar) || !(std::abs(cy) < kFar) ||
        !(w < kFar) || !(h < kFar)) {
        return 0;
    }
    // A turned sprite turns about the middle of the upright one. An odd-sized cell on a
    // whole-pixel point would otherwise have its centre on a pixel corner, where nearest
    // sampling takes a different pixel at each angle (and at some none at all): the sprite
    // would shake by a pixel as it turns and lose its middle.
    cx = whole(cx - w / 2.0) + whole(w) / 2.0;
    cy = whole(cy - h / 2.0) + whole(h) / 2.0;
    kit::DrawTurned(*target, *found, cx, cy, scale, angle, mirror != 0, transparent);
    return 0;
}

int DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int image, int transparent)
{
    int answer = 0;
    kit::Picture* target = nullptr;
    kit::Image* found = kit::ImageToDraw(image, &target, &answer);
    if (found == nullptr) {
        return answer;
    }
    kit::DrawQuad(*target, *found, {x1, y1, x2, y2, x3, y3, x4, y4}, transparent);
    return 0;
}
