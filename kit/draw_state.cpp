// The drawing state: target, clip, blend, tint and sample filter, read by every draw.
#include "kit/kit.h"
#include "kit/kit_internal.h"

#include <algorithm>

namespace kit {
namespace {

uint8_t ClampByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

uint8_t BlendOpacity()
{
    const DrawState& draw = TheKit().draw;
    // Callers reset with both (0, 0) and (0, 100): "none" is full strength either way.
    return draw.blendMode == KIT_BLEND_NONE ? 255 : static_cast<uint8_t>(draw.blendParam);
}

Picture* CurrentTarget()
{
    Kit& k = TheKit();
    if (k.draw.target != KIT_BACK_BUFFER) {
        if (const Image* image = FindImage(k.draw.target); image != nullptr) {
            return image->picture.get();
        }
        // The selected image was released: drawing falls back to the back buffer.
        k.draw.target = KIT_BACK_BUFFER;
        k.draw.clipSet = false;
    }
    return k.backBuffer.get();
}

}  // namespace kit

using kit::TheKit;

int SelectDrawTarget(int target)
{
    kit::Kit& k = TheKit();
    if (!k.running) {
        return -1;
    }
    if (target != KIT_BACK_BUFFER) {
        const kit::Image* image = kit::FindImage(target);
        if (image == nullptr || !image->ownsTarget) {
            return -1;
        }
    }
    k.draw.target = target;
    k.draw.clipSet = false;
    return 0;
}

int SetClipRect(int x1, int y1, int x2, int y2)
{
    kit::Kit& k = TheKit();
    if (!k.running) {
        return -1;
    }
    k.draw.clipSet = true;
    // An inverted rectangle clips everything away rather than wrapping round.
    k.draw.clip = SDL_Rect{x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
    return 0;
}

int ClearTarget()
{
    kit::Kit& k = TheKit();
    if (!k.running) {
        return -1;
    }
    if (!KitDrawingEnabled()) {
        return 0;
    }
    // The whole target, whatever the clip, as a fresh one is made.
    kit::Picture* target = kit::CurrentTarget();
    if (target != nullptr) {
        const pixman_color_t clear{0, 0, 0, static_cast<uint16_t>(target->hasAlpha ? 0 : 0xFFFF)};
        const pixman_box32_t all{0, 0, target->width, target->height};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, target->pixels.get(), &clear, 1, &all);
    }
    return 0;
}

int SetSampleFilter(int mode)
{
    TheKit().draw.filter = mode == KIT_FILTER_BILINEAR ? KIT_FILTER_BILINEAR : KIT_FILTER_NEAREST;
    return 0;
}

int SetBlendMode(int mode, int param)
{
    kit::DrawState& draw = TheKit().draw;
    if (mode != KIT_BLEND_NONE && mode != KIT_BLEND_ALPHA && mode != KIT_BLEND_ADD) {
        return -1;
    }
    draw.blendMode = mode;
    draw.blendParam = std::clamp(param, 0, 255);
    return 0;
}

int SetTintRGB(int r, int g, int b)
{
    kit::DrawState& draw = TheKit().draw;
    draw.tint[0] = kit::ClampByte(r);
    draw.tint[1] = kit::ClampByte(g);
    draw.tint[2] = kit::ClampByte(b);
    return 0;
}

uint32_t PackColor(int r, int g, int b)
{
    return (static_cast<uint32_t>(kit::ClampByte(r)) << 16) | (static_cast<uint32_t>(kit::ClampByte(g)) << 8) |
           kit::ClampByte(b);
}
