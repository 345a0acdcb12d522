// Reading pixels back from a draw target: screenshots to files, and single pixels.
#include "kit/kit.h"
#include "kit/kit_internal.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace kit {
namespace {

// One pixel of a picture as straight (not premultiplied) RGBA; a target without alpha
// reads opaque.
void StraightPixel(const Picture& picture, int x, int y, uint8_t rgba[4])
{
    const uint32_t p = picture.Bits()[static_cast<ptrdiff_t>(y) * picture.StrideWords() + x];
    const uint32_t a = picture.hasAlpha ? p >> 24 : 255;
    auto straight = [a](uint32_t c) { return static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
    rgba[0] = straight((p >> 16) & 0xFF);
    rgba[1] = straight((p >> 8) & 0xFF);
    rgba[2] = straight(p & 0xFF);
    rgba[3] = static_cast<uint8_t>(a);
}

}  // namespace
}  // namespace kit

using kit::TheKit;

int SaveDrawScreen(int x1, int y1, int x2, int y2, const char* path, int format)
{
    kit::Kit& k = TheKit();
    if (!k.running || path == nullptr || !KitDrawingEnabled()) {
        return -1;
    }
    kit::Picture* target = kit::CurrentTarget();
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
    for (int y = y1; y < y2; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shot->pixels) + (y - y1) * shot->pitch);
        for (int x = x1; x < x2; ++x) {
            uint8_t rgba[4];
            kit::StraightPixel(*target, x, y, rgba);
            row[x - x1] = (uint32_t{rgba[0]} << 16) | (uint32_t{rgba[1]} << 8) | rgba[2];
        }
    }
    {
        // The file appears whole or not at all: a crash or a full disk mid-write leaves
        // only the temporary name behind, and any older picture stays as it was.
        const std::string temporary = std::string(path) + ".tmp" + std::to_string(getpid());
        int result = 0;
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
        SDL_FreeSurface(shot);
        return result == 0 ? 0 : -1;
    }
}

int KitReadPixel(int target, int x, int y, uint8_t rgba[4])
{
    kit::Kit& k = TheKit();
    if (!k.running || rgba == nullptr) {
        return -1;
    }
    kit::Picture* picture = nullptr;
    if (target == KIT_BACK_BUFFER) {
        picture = k.backBuffer.get();
    } else if (const kit::Image* image = kit::FindImage(target); image != nullptr && image->ownsTarget) {
        picture = image->picture.get();
    }
    if (picture == nullptr || x < 0 || y < 0 || x >= picture->width || y >= picture->height) {
        return -1;
    }
    kit::StraightPixel(*picture, x, y, rgba);
    return 0;
}
