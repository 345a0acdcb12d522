// Tinted copies of loaded pictures for the software renderer. SDL's software blitters
// have fast loops only for copies without colour modulation; a tinted sprite goes through
// a generic per-pixel loop that costs several times as much. The tint applied once, to a
// copy of the picture, gives the same pixels: the modulation is the same integer multiply
// either way, done before any blending, turning or scaling looks at the pixel.
#include "kit/kit.h"
#include "kit/kit_internal.h"

#include <cstring>

namespace kit {
namespace {

// Pictures larger than this (sheets) are tinted by SDL as they are drawn: a fresh copy
// of a sheet for a short fade would cost more than it saves.
constexpr int64_t kLargestPicture = 256 * 256;
// All copies together stay under this many pixels (4 bytes each); reaching it drops them
// all and they are made again as they are drawn.
constexpr int64_t kCopiesBudget = 16 * 1024 * 1024;

int64_t gCopiedPixels = 0;

bool SoftwareRenderer(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr &&
           std::strcmp(info.name, "software") == 0;
}

void ReleaseEveryTintedCopy()
{
    for (auto& [handle, image] : TheKit().images) {
        ReleaseTintedCopies(*image.texture);
    }
}

// The picture copied with the tint as colour modulation and no blending: every pixel
// arrives modulated, its alpha as it was.
SDL_Texture* MakeTintedCopy(Texture& box, const uint8_t tint[3])
{
    Kit& k = TheKit();
    SDL_Texture* copy = SDL_CreateTexture(k.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box.width,
                                          box.height);
    if (copy == nullptr) {
        return nullptr;
    }
    bool ok = SDL_SetRenderTarget(k.renderer, copy) == 0;
    ok = ok && SDL_RenderSetClipRect(k.renderer, nullptr) == 0;
    SDL_SetTextureBlendMode(box.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(box.texture, 255);
    SDL_SetTextureColorMod(box.texture, tint[0], tint[1], tint[2]);
    SDL_SetTextureScaleMode(box.texture, SDL_ScaleModeNearest);
    ok = ok && SDL_RenderCopy(k.renderer, box.texture, nullptr, nullptr) == 0;
    ApplyDrawTarget();
    if (!ok) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    return copy;
}

}  // namespace

SDL_Texture* TintedCopy(Texture& box, const uint8_t tint[3])
{
    Kit& k = TheKit();
    if (box.isTarget || box.texture == nullptr || int64_t{box.width} * box.height > kLargestPicture ||
        !SoftwareRenderer(k.renderer)) {
        return nullptr;
    }
    const uint32_t key = (uint32_t{tint[0]} << 16) | (uint32_t{tint[1]} << 8) | tint[2];
    if (auto found = box.tintedCopies.find(key); found != box.tintedCopies.end()) {
        return found->second;
    }
    const int64_t pixels = int64_t{box.width} * box.height;
    if (gCopiedPixels + pixels > kCopiesBudget) {
        ReleaseEveryTintedCopy();
    }
    SDL_Texture* copy = MakeTintedCopy(box, tint);
    if (copy != nullptr) {
        box.tintedCopies.emplace(key, copy);
        gCopiedPixels += pixels;
    }
    return copy;
}

void ReleaseTintedCopies(Texture& box)
{
    for (auto& [key, copy] : box.tintedCopies) {
        SDL_DestroyTexture(copy);
        gCopiedPixels -= int64_t{box.width} * box.height;
    }
    box.tintedCopies.clear();
}

}  // namespace kit
