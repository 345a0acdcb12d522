// Image handles: loading PNG files (with the colour key), cutting cells and sub-images
// that share one texture, off-screen images, and releasing them in any order.
#include "kit/kit.h"
#include "kit/kit_internal.h"

#include <SDL2/SDL_image.h>

#include <algorithm>

namespace kit {
namespace {

// Handles count on from 1 for the whole process, across EndKit and InitKit, so a stale
// handle can never reach a newer image.
int gNextImage = 1;

struct ColorKey {
    bool enabled = false;
    uint8_t r = 0, g = 0, b = 0;
};
ColorKey gColorKey;

struct SurfaceCloser {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceCloser>;

// Key-coloured pixels become fully clear and black, so bilinear scaling pulls in no
// coloured fringe from them.
void ApplyColorKey(SDL_Surface* surface)
{
    if (!gColorKey.enabled) {
        return;
    }
    auto* row = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y, row += surface->pitch) {
        for (int x = 0; x < surface->w; ++x) {
            uint8_t* p = row + x * 4;   // RGBA32: bytes R, G, B, A
            if (p[0] == gColorKey.r && p[1] == gColorKey.g && p[2] == gColorKey.b) {
                p[0] = p[1] = p[2] = p[3] = 0;
            }
        }
    }
}

// Loads a picture file into a texture; null when the file is missing or unreadable.
std::shared_ptr<Texture> LoadTexture(const char* path)
{
    Kit& k = TheKit();
    if (!k.running || path == nullptr) {
        return nullptr;
    }
    SurfacePtr loaded(IMG_Load(ResolveDataPath(path).c_str()));
    if (!loaded) {
        return nullptr;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || SDL_LockSurface(rgba.get()) != 0) {
        return nullptr;
    }
    ApplyColorKey(rgba.get());
    SDL_UnlockSurface(rgba.get());
    SDL_Texture* texture = SDL_CreateTextureFromSurface(k.renderer, rgba.get());
    if (texture == nullptr) {
        return nullptr;
    }
    auto box = std::make_shared<Texture>();
    box->texture = texture;
    box->width = rgba->w;
    box->height = rgba->h;
    box->hasAlpha = true;
    return box;
}

}  // namespace

Texture::~Texture()
{
    ReleaseTintedCopies(*this);
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
}

const Image* FindImage(int handle)
{
    const auto& images = TheKit().images;
    auto found = images.find(handle);
    return found == images.end() ? nullptr : &found->second;
}

void ReleaseAllImages() { TheKit().images.clear(); }

int AddImage(std::shared_ptr<Texture> texture, SDL_Rect rect, bool ownsTarget)
{
    const int handle = gNextImage++;
    TheKit().images.emplace(handle, Image{std::move(texture), rect, ownsTarget});
    return handle;
}

std::shared_ptr<Texture> CreateTargetTexture(int width, int height, bool withAlpha)
{
    Kit& k = TheKit();
    // Without alpha the texture has none at all, so drawing it is opaque whatever was
    // drawn into it.
    SDL_Texture* texture = SDL_CreateTexture(k.renderer, withAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888,
                                             SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture == nullptr) {
        return nullptr;
    }
    auto box = std::make_shared<Texture>();
    box->texture = texture;
    box->width = width;
    box->height = height;
    box->isTarget = true;
    box->hasAlpha = withAlpha;
    SDL_SetRenderTarget(k.renderer, texture);
    SDL_SetRenderDrawColor(k.renderer, 0, 0, 0, withAlpha ? 0 : 255);
    SDL_RenderClear(k.renderer);
    ApplyDrawTarget();
    return box;
}

}  // namespace kit

using kit::TheKit;

int LoadImageFile(const char* path, int /*notUsed*/)
{
    auto texture = kit::LoadTexture(path);
    if (!texture) {
        return -1;
    }
    SDL_Rect whole{0, 0, texture->width, texture->height};
    return kit::AddImage(std::move(texture), whole, false);
}

int LoadImageCells(const char* path, int count, int across, int down, int cellWidth, int cellHeight,
                   int* outCells, int /*notUsed*/)
{
    if (outCells == nullptr || count <= 0) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        outCells[i] = -1;
    }
    if (across <= 0 || down <= 0 || cellWidth <= 0 || cellHeight <= 0 ||
        static_cast<int64_t>(across) * down < count) {
        return -1;
    }
    auto texture = kit::LoadTexture(path);
    // A sheet smaller than its grid would give cells that read outside the picture.
    if (!texture || static_cast<int64_t>(across) * cellWidth > texture->width ||
        static_cast<int64_t>(down) * cellHeight > texture->height) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        SDL_Rect cell{(i % across) * cellWidth, (i / across) * cellHeight, cellWidth, cellHeight};
        outCells[i] = kit::AddImage(texture, cell, false);
    }
    return 0;
}

int DeriveSubImage(int x, int y, int width, int height, int sourceImage)
{
    const kit::Image* source = kit::FindImage(sourceImage);
    if (source == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        static_cast<int64_t>(x) + width > source->rect.w || static_cast<int64_t>(y) + height > source->rect.h) {
        return -1;
    }
    SDL_Rect part{source->rect.x + x, source->rect.y + y, width, height};
    return kit::AddImage(source->texture, part, false);
}

int CreateOffscreenImage(int width, int height, int withAlpha)
{
    if (!TheKit().running || width <= 0 || height <= 0) {
        return -1;
    }
    auto texture = kit::CreateTargetTexture(width, height, withAlpha != 0);
    if (!texture) {
        return -1;
    }
    return kit::AddImage(std::move(texture), SDL_Rect{0, 0, width, height}, true);
}

int ReleaseImage(int image)
{
    kit::Kit& k = TheKit();
    auto found = k.images.find(image);
    if (found == k.images.end()) {
        return -1;
    }
    k.images.erase(found);
    if (k.draw.target == image) {
        kit::ApplyDrawTarget();   // falls back to the back buffer
    }
    return 0;
}

int GetImageSize(int image, int* width, int* height)
{
    const kit::Image* found = kit::FindImage(image);
    if (found == nullptr) {
        return -1;
    }
    if (width != nullptr) {
        *width = found->rect.w;
    }
    if (height != nullptr) {
        *height = found->rect.h;
    }
    return 0;
}

int SetColorKey(int r, int g, int b)
{
    if (r < 0 || g < 0 || b < 0) {
        kit::gColorKey.enabled = false;   // a negative colour turns the key off
        return 0;
    }
    kit::gColorKey = kit::ColorKey{true, static_cast<uint8_t>(std::min(r, 255)), static_cast<uint8_t>(std::min(g, 255)),
                                   static_cast<uint8_t>(std::min(b, 255))};
    return 0;
}
