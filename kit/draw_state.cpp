// The drawing state: target, clip, blend, tint and sample filter, applied to SDL per copy.
#include "kit/kit.h"
#include "kit/kit_internal.h"

#include <algorithm>

namespace kit {
namespace {

uint8_t ClampByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// Opacity of the current blend: "none" draws at full strength whatever its parameter
// (callers reset with both (0, 0) and (0, 100)).
uint8_t BlendOpacity()
{
    const DrawState& draw = TheKit().draw;
    return draw.blendMode == KIT_BLEND_NONE ? 255 : static_cast<uint8_t>(draw.blendParam);
}

}  // namespace

Texture* CurrentTargetTexture()
{
    Kit& k = TheKit();
    if (k.draw.target == KIT_BACK_BUFFER) {
        return k.backBuffer.get();
    }
    const Image* image = FindImage(k.draw.target);
    return image != nullptr ? image->texture.get() : nullptr;
}

void ApplyDrawTarget()
{
    Kit& k = TheKit();
    if (k.renderer == nullptr) {
        return;
    }
    Texture* target = CurrentTargetTexture();
    if (target == nullptr) {
        // The selected image was released: drawing falls back to the back buffer.
        k.draw.target = KIT_BACK_BUFFER;
        k.draw.clipSet = false;
        target = k.backBuffer.get();
    }
    SDL_SetRenderTarget(k.renderer, target != nullptr ? target->texture : nullptr);
    // SDL drops the clip whenever the target changes; the kit's clip belongs to the target
    // the game selected, so it goes back on.
    SDL_RenderSetClipRect(k.renderer, k.draw.clipSet ? &k.draw.clip : nullptr);
}

void PrepareTextureCopy(SDL_Texture* texture, int transparent, bool pretinted)
{
    const DrawState& draw = TheKit().draw;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (draw.blendMode == KIT_BLEND_ADD) {
        mode = SDL_BLENDMODE_ADD;
    } else if (draw.blendMode == KIT_BLEND_NONE && transparent == 0) {
        mode = SDL_BLENDMODE_NONE;
    }
    // "None" stays a blend at full opacity so colour-keyed pixels still drop out. An
    // image without an alpha channel (an opaque off-screen picture) blends at full
    // opacity to the same pixels as a plain copy, which is far cheaper in software.
    if (mode == SDL_BLENDMODE_BLEND && BlendOpacity() == 255) {
        Uint32 format = 0;
        if (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) == 0 && !SDL_ISPIXELFORMAT_ALPHA(format)) {
            mode = SDL_BLENDMODE_NONE;
        }
    }
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetTextureAlphaMod(texture, BlendOpacity());
    if (pretinted) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
    } else {
        SDL_SetTextureColorMod(texture, draw.tint[0], draw.tint[1], draw.tint[2]);
    }
    SDL_SetTextureScaleMode(texture,
                            draw.filter == KIT_FILTER_BILINEAR ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void PreparePrimitive(uint32_t color)
{
    Kit& k = TheKit();
    const DrawState& draw = k.draw;
    const int r = static_cast<int>((color >> 16) & 0xFF) * draw.tint[0] / 255;
    const int g = static_cast<int>((color >> 8) & 0xFF) * draw.tint[1] / 255;
    const int b = static_cast<int>(color & 0xFF) * draw.tint[2] / 255;
    SDL_SetRenderDrawBlendMode(k.renderer,
                               draw.blendMode == KIT_BLEND_ADD ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(k.renderer, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b),
                           BlendOpacity());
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
    kit::ApplyDrawTarget();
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
    SDL_RenderSetClipRect(k.renderer, &k.draw.clip);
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
    kit::Texture* target = kit::CurrentTargetTexture();
    SDL_SetRenderDrawBlendMode(k.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(k.renderer, 0, 0, 0, target != nullptr && target->hasAlpha ? 0 : 255);
    SDL_RenderClear(k.renderer);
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
