// Drawing rectangles, lines and circles into the current draw target, in one colour under
// the current blend and tint. Every pixel of a shape is drawn once, so a translucent one
// has no darker seams.
#include "kit/kit.h"
#include "kit/compositing.h"
#include "kit/kit_internal.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace kit {
namespace {

// The target a shape goes into, or null; then *answer is what the call returns (drawing
// off answers 0, the kit down answers -1).
Picture* ShapeTarget(int* answer)
{
    *answer = 0;
    if (!TheKit().running) {
        *answer = -1;
        return nullptr;
    }
    return KitDrawingEnabled() ? CurrentTarget() : nullptr;
}

// The points of a one-pixel line, both ends included, gathered into runs along rows.
std::vector<Box> LineRuns(int x1, int y1, int x2, int y2)
{
    std::vector<Box> runs;
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int x = x1, y = y1;
    for (;;) {
        if (!runs.empty() && runs.back().y1 == y && (runs.back().x2 == x || runs.back().x1 == x + 1)) {
            Box& run = runs.back();
            run.x1 = std::min(run.x1, x);
            run.x2 = std::max(run.x2, x + 1);
        } else {
            runs.push_back(Box{x, y, x + 1, y + 1});
        }
        if (x == x2 && y == y2) {
            break;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
    return runs;
}

// A band of the given thickness along the segment, in one colour.
void FillBand(Picture& target, int x1, int y1, int x2, int y2, uint32_t color, int thickness)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double nx = -dy / length * thickness / 2.0;
    const double ny = dx / length * thickness / 2.0;
    const double corners[8] = {x1 + nx, y1 + ny, x2 + nx, y2 + ny, x2 - nx, y2 - ny, x1 - nx, y1 - ny};
    const Box box = Intersect(BoundingBox(corners, 4), DrawableBox(target));
    if (box.Empty()) {
        return;
    }
    auto fixed = [&](int i) { return pixman_point_fixed_t{pixman_double_to_fixed(corners[2 * i]), pixman_double_to_fixed(corners[2 * i + 1])}; };
    const pixman_triangle_t halves[2] = {{fixed(0), fixed(1), fixed(2)}, {fixed(0), fixed(2), fixed(3)}};
    PixmanImage mask = CoverageMask(box, halves, 2, BlendOpacity());
    if (!mask) {
        return;
    }
    const DrawState& draw = TheKit().draw;
    auto channel = [&](int shift, int c) {
        return static_cast<uint16_t>(static_cast<int>((color >> shift) & 0xFF) * draw.tint[c] / 255 * 257);
    };
    const pixman_color_t solid{channel(16, 0), channel(8, 1), channel(0, 2), 0xFFFF};
    PixmanImage source(pixman_image_create_solid_fill(&solid));
    Compose(target, draw.blendMode == KIT_BLEND_ADD ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, source.get(), mask.get(), box, 0, 0);
}

}  // namespace
}  // namespace kit

int DrawRectangle(int x1, int y1, int x2, int y2, uint32_t color, int filled)
{
    int answer = 0;
    kit::Picture* target = kit::ShapeTarget(&answer);
    if (target == nullptr || x2 <= x1 || y2 <= y1) {
        return answer;
    }
    if (filled != 0) {
        kit::FillBoxes(*target, {kit::Box{x1, y1, x2, y2}}, color);
        return 0;
    }
    std::vector<kit::Box> sides{kit::Box{x1, y1, x2, y1 + 1}};
    if (y2 - y1 > 1) {
        sides.push_back(kit::Box{x1, y2 - 1, x2, y2});
        sides.push_back(kit::Box{x1, y1 + 1, x1 + 1, y2 - 1});
        if (x2 - x1 > 1) {
            sides.push_back(kit::Box{x2 - 1, y1 + 1, x2, y2 - 1});
        }
    }
    kit::FillBoxes(*target, sides, color);
    return 0;
}

int DrawLineSegment(int x1, int y1, int x2, int y2, uint32_t color, int thickness)
{
    int answer = 0;
    kit::Picture* target = kit::ShapeTarget(&answer);
    if (target == nullptr) {
        return answer;
    }
    if (thickness <= 1 || (x1 == x2 && y1 == y2)) {
        kit::FillBoxes(*target, kit::LineRuns(x1, y1, x2, y2), color);
    } else {
        kit::FillBand(*target, x1, y1, x2, y2, color, thickness);
    }
    return 0;
}

int DrawCircleAt(int x, int y, int radius, uint32_t color, int filled)
{
    int answer = 0;
    kit::Picture* target = kit::ShapeTarget(&answer);
    if (target == nullptr || radius < 0) {
        return answer;
    }
    // The half-width of each row is the widest dx with dx² + dy² <= r².
    const int64_t r2 = static_cast<int64_t>(radius) * radius;
    std::vector<int> halfWidth(static_cast<size_t>(radius) + 1);
    int dx = radius;
    for (int dy = 0; dy <= radius; ++dy) {
        while (dx > 0 && static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy > r2) {
            --dx;
        }
        halfWidth[static_cast<size_t>(dy)] = dx;
    }
    std::vector<kit::Box> rows;
    for (int dy = -radius; dy <= radius; ++dy) {
        const int ady = std::abs(dy);
        const int half = halfWidth[static_cast<size_t>(ady)];
        if (filled != 0) {
            rows.push_back(kit::Box{x - half, y + dy, x + half + 1, y + dy + 1});
            continue;
        }
        // The ring: each row runs from just past where the next row outward ends to its
        // own edge (at least its edge pixel), so the outline is closed near the top and
        // bottom.
        const int outer = std::min(ady == radius ? 0 : halfWidth[static_cast<size_t>(ady + 1)] + 1, half);
        if (outer == 0) {
            rows.push_back(kit::Box{x - half, y + dy, x + half + 1, y + dy + 1});
        } else {
            rows.push_back(kit::Box{x + outer, y + dy, x + half + 1, y + dy + 1});
            rows.push_back(kit::Box{x - half, y + dy, x - outer + 1, y + dy + 1});
        }
    }
    kit::FillBoxes(*target, rows, color);
    return 0;
}
