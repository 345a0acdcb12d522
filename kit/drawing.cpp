// Drawing images and shapes into the current draw target.
#include "kit/kit.h"
#include "kit/kit_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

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

// The image an image call draws and, in *texture, the texture to copy from made ready
// for the copy (a tinted copy of the picture where there is one); null when there is
// nothing to draw, and then *answer is what the call returns. Without `texture` the
// picture's own texture is prepared.
const Image* ImageToDraw(int image, int transparent, int* answer, SDL_Texture** texture = nullptr)
{
    const Gate gate = DrawGate();
    if (gate != Gate::Draw) {
        *answer = gate == Gate::Skip ? 0 : -1;
        return nullptr;
    }
    const Image* found = FindImage(image);
    if (found == nullptr) {
        *answer = -1;
        return nullptr;
    }
    const DrawState& draw = TheKit().draw;
    SDL_Texture* tinted = nullptr;
    if (texture != nullptr && (draw.tint[0] & draw.tint[1] & draw.tint[2]) != 255) {
        tinted = TintedCopy(*found->texture, draw.tint);
    }
    SDL_Texture* chosen = tinted != nullptr ? tinted : found->texture->texture;
    if (texture != nullptr) {
        *texture = chosen;
    }
    PrepareTextureCopy(chosen, transparent, tinted != nullptr);
    return found;
}

SDL_Color VertexColor()
{
    const DrawState& draw = TheKit().draw;
    const Uint8 alpha = draw.blendMode == KIT_BLEND_NONE ? 255 : static_cast<Uint8>(draw.blendParam);
    return SDL_Color{draw.tint[0], draw.tint[1], draw.tint[2], alpha};
}

}  // namespace
}  // namespace kit

using kit::Gate;
using kit::TheKit;

int DrawImageAt(int x, int y, int image, int transparent)
{
    int answer = 0;
    SDL_Texture* texture = nullptr;
    const kit::Image* found = kit::ImageToDraw(image, transparent, &answer, &texture);
    if (found == nullptr) {
        return answer;
    }
    SDL_Rect dst{x, y, found->rect.w, found->rect.h};
    return SDL_RenderCopy(TheKit().renderer, texture, &found->rect, &dst) == 0 ? 0 : -1;
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent)
{
    int answer = 0;
    SDL_Texture* texture = nullptr;
    const kit::Image* found = kit::ImageToDraw(image, transparent, &answer, &texture);
    if (found == nullptr) {
        return answer;
    }
    // Corners given right to left or bottom to top draw the picture mirrored that way.
    int flip = SDL_FLIP_NONE;
    if (x2 < x1) {
        std::swap(x1, x2);
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (y2 < y1) {
        std::swap(y1, y2);
        flip |= SDL_FLIP_VERTICAL;
    }
    if (x1 == x2 || y1 == y2) {
        return 0;
    }
    SDL_Rect dst{x1, y1, x2 - x1, y2 - y1};
    if (flip == SDL_FLIP_NONE) {
        // The plain copy skips the software renderer's rotation path.
        return SDL_RenderCopy(TheKit().renderer, texture, &found->rect, &dst) == 0 ? 0 : -1;
    }
    return SDL_RenderCopyEx(TheKit().renderer, texture, &found->rect, &dst, 0.0, nullptr,
                            static_cast<SDL_RendererFlip>(flip)) == 0
               ? 0
               : -1;
}

int DrawImageRotated(double cx, double cy, double scale, double angle, int image, int transparent, int mirror)
{
    int answer = 0;
    SDL_Texture* texture = nullptr;
    const kit::Image* found = kit::ImageToDraw(image, transparent, &answer, &texture);
    if (found == nullptr) {
        return answer;
    }
    // Float rectangles let a cell of odd size centre on a half pixel.
    const double w = found->rect.w * scale;
    const double h = found->rect.h * scale;
    SDL_FRect dst{static_cast<float>(cx - w / 2.0), static_cast<float>(cy - h / 2.0), static_cast<float>(w),
                  static_cast<float>(h)};
    if (angle == 0.0 && mirror == 0) {
        // Most sprites stand upright: the plain copy skips the software renderer's
        // rotation path, which builds and turns a fresh surface for every call.
        return SDL_RenderCopyF(TheKit().renderer, texture, &found->rect, &dst) == 0 ? 0 : -1;
    }
    const double degrees = angle * 180.0 / std::numbers::pi;
    return SDL_RenderCopyExF(TheKit().renderer, texture, &found->rect, &dst, degrees, nullptr,
                             mirror != 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0
               ? 0
               : -1;
}

int DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int image, int transparent)
{
    int answer = 0;
    const kit::Image* found = kit::ImageToDraw(image, transparent, &answer);
    if (found == nullptr) {
        return answer;
    }
    const kit::Texture& box = *found->texture;
    // Geometry takes its tint and opacity from the vertices only.
    SDL_SetTextureColorMod(box.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(box.texture, 255);
    const SDL_Color color = kit::VertexColor();
    const float u0 = static_cast<float>(found->rect.x) / static_cast<float>(box.width);
    const float v0 = static_cast<float>(found->rect.y) / static_cast<float>(box.height);
    const float u1 = static_cast<float>(found->rect.x + found->rect.w) / static_cast<float>(box.width);
    const float v1 = static_cast<float>(found->rect.y + found->rect.h) / static_cast<float>(box.height);
    auto point = [](int x, int y) { return SDL_FPoint{static_cast<float>(x), static_cast<float>(y)}; };
    const SDL_Vertex vertices[4] = {
        {point(x1, y1), color, SDL_FPoint{u0, v0}},
        {point(x2, y2), color, SDL_FPoint{u1, v0}},
        {point(x3, y3), color, SDL_FPoint{u1, v1}},
        {point(x4, y4), color, SDL_FPoint{u0, v1}},
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    return SDL_RenderGeometry(TheKit().renderer, box.texture, vertices, 4, indices, 6) == 0 ? 0 : -1;
}

int DrawRectangle(int x1, int y1, int x2, int y2, uint32_t color, int filled)
{
    const Gate gate = kit::DrawGate();
    if (gate != Gate::Draw) {
        return gate == Gate::Skip ? 0 : -1;
    }
    if (x2 <= x1 || y2 <= y1) {
        return 0;
    }
    kit::PreparePrimitive(color);
    SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
    SDL_Renderer* renderer = TheKit().renderer;
    return (filled != 0 ? SDL_RenderFillRect(renderer, &rect) : SDL_RenderDrawRect(renderer, &rect)) == 0 ? 0 : -1;
}

int DrawLineSegment(int x1, int y1, int x2, int y2, uint32_t color, int thickness)
{
    const Gate gate = kit::DrawGate();
    if (gate != Gate::Draw) {
        return gate == Gate::Skip ? 0 : -1;
    }
    kit::PreparePrimitive(color);
    SDL_Renderer* renderer = TheKit().renderer;
    if (thickness <= 1 || (x1 == x2 && y1 == y2)) {
        return SDL_RenderDrawLine(renderer, x1, y1, x2, y2) == 0 ? 0 : -1;
    }
    // A thick line is a band of that width along the segment.
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    const float nx = static_cast<float>(-dy / length * thickness / 2.0);
    const float ny = static_cast<float>(dx / length * thickness / 2.0);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    const SDL_Color c{r, g, b, a};
    const SDL_FPoint none{0, 0};
    const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
    const float fx2 = static_cast<float>(x2), fy2 = static_cast<float>(y2);
    const SDL_Vertex vertices[4] = {
        {{fx1 + nx, fy1 + ny}, c, none},
        {{fx2 + nx, fy2 + ny}, c, none},
        {{fx2 - nx, fy2 - ny}, c, none},
        {{fx1 - nx, fy1 - ny}, c, none},
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    return SDL_RenderGeometry(renderer, nullptr, vertices, 4, indices, 6) == 0 ? 0 : -1;
}

int DrawCircleAt(int x, int y, int radius, uint32_t color, int filled)
{
    const Gate gate = kit::DrawGate();
    if (gate != Gate::Draw) {
        return gate == Gate::Skip ? 0 : -1;
    }
    if (radius < 0) {
        return 0;
    }
    kit::PreparePrimitive(color);
    SDL_Renderer* renderer = TheKit().renderer;
    // The half-width of each row is the widest dx with dx² + dy² <= r². Every pixel is
    // drawn once, so a translucent circle has no darker seams.
    const int64_t r2 = static_cast<int64_t>(radius) * radius;
    std::vector<int> halfWidth(static_cast<size_t>(radius) + 1);
    int dx = radius;
    for (int dy = 0; dy <= radius; ++dy) {
        while (dx > 0 && static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy > r2) {
            --dx;
        }
        halfWidth[static_cast<size_t>(dy)] = dx;
    }
    if (filled != 0) {
        std::vector<SDL_Rect> rows;
        rows.reserve(static_cast<size_t>(radius) * 2 + 1);
        for (int dy = -radius; dy <= radius; ++dy) {
            const int half = halfWidth[static_cast<size_t>(std::abs(dy))];
            rows.push_back(SDL_Rect{x - half, y + dy, half * 2 + 1, 1});
        }
        return SDL_RenderFillRects(renderer, rows.data(), static_cast<int>(rows.size())) == 0 ? 0 : -1;
    }
    // The ring: each row runs from just past where the next row outward ends to its own
    // edge (at least its edge pixel), so the outline is closed near the top and bottom.
    std::vector<SDL_Point> points;
    for (int dy = -radius; dy <= radius; ++dy) {
        const int ady = std::abs(dy);
        const int half = halfWidth[static_cast<size_t>(ady)];
        const int outer = ady == radius ? 0 : halfWidth[static_cast<size_t>(ady + 1)] + 1;
        for (int px = std::min(outer, half); px <= half; ++px) {
            points.push_back(SDL_Point{x + px, y + dy});
            if (px != 0) {
                points.push_back(SDL_Point{x - px, y + dy});
            }
        }
    }
    return SDL_RenderDrawPoints(renderer, points.data(), static_cast<int>(points.size())) == 0 ? 0 : -1;
}
