// Reading pixels back from a draw target: screenshots to files, and single pixels.
#include "kit/kit.h"
#include "kit/kit_internal.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

using kit::TheKit;

int SaveDrawScreen(int x1, int y1, int x2, int y2, const char* path, int format)
{
    kit::Kit& k = TheKit();
    if (!k.running || path == nullptr || !KitDrawingEnabled()) {
        return -1;
    }
    kit::Texture* target = kit::CurrentTargetTexture();
    if (target == nullptr) {
        return -1;
    }
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, target->width);
    y2 = std::min(y2, target->height);
    if (x2 <= x1 || y2 <= y1) {
        return -1;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, x2 - x1, y2 - y1, 32, SDL_PIXELFORMAT_RGB888);
    if (shot == nullptr) {
        return -1;
    }
    SDL_Rect area{x1, y1, x2 - x1, y2 - y1};
    int result = SDL_RenderReadPixels(k.renderer, &area, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch);
    if (result == 0) {
        // The file appears whole or not at all: a crash or a full disk mid-write leaves
        // only the temporary name behind, and any older picture stays as it was.
        const std::string temporary = std::string(path) + ".tmp" + std::to_string(getpid());
        switch (format) {
        case KIT_IMAGE_PNG: result = IMG_SavePNG(shot, temporary.c_str()); break;
        case 1: result = IMG_SaveJPG(shot, temporary.c_str(), 90); break;
        case 0: result = SDL_SaveBMP(shot, temporary.c_str()); break;
        default: result = -1; break;
        }
        if (result == 0 && std::rename(temporary.c_str(), path) != 0) {
            result = -1;
        }
        if (result != 0) {
            std::remove(temporary.c_str());
        }
    }
    SDL_FreeSurface(shot);
    return result == 0 ? 0 : -1;
}

int KitReadPixel(int target, int x, int y, uint8_t rgba[4])
{
    kit::Kit& k = TheKit();
    if (!k.running || rgba == nullptr) {
        return -1;
    }
    kit::Texture* texture = nullptr;
    if (target == KIT_BACK_BUFFER) {
        texture = k.backBuffer.get();
    } else if (const kit::Image* image = kit::FindImage(target); image != nullptr && image->ownsTarget) {
        texture = image->texture.get();
    }
    if (texture == nullptr || x < 0 || y < 0 || x >= texture->width || y >= texture->height) {
        return -1;
    }
    SDL_SetRenderTarget(k.renderer, texture->texture);
    SDL_Rect one{x, y, 1, 1};
    const int result = SDL_RenderReadPixels(k.renderer, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4);
    kit::ApplyDrawTarget();
    return result == 0 ? 0 : -1;
}
