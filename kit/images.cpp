// Image handles: loading PNG files (with the colour key), cutting cells and sub-images
// that share one picture, off-screen images, and releasing them in any order.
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

// Loads a picture file into premultiplied pixels, the form every draw composes from;
// null when the file is missing or unreadable.
std::shared_ptr<Picture> LoadPicture(const char* path)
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
    // SDL premultiplies only ARGB8888, which is pixman's a8r8g8b8 word for word.
    SurfacePtr argb(SDL_ConvertSurfaceFormat(rgba.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    auto picture = argb ? CreatePicture(argb->w, argb->h, true) : nullptr;
    const bool converted =
        picture && SDL_PremultiplyAlpha(argb->w, argb->h, SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch,
                                        SDL_PIXELFORMAT_ARGB8888, picture->Bits(), picture->StrideWords() * 4) == 0;
    return converted ? picture : nullptr;
}

}  // namespace

Image::~Image() { ReleaseTintedCopies(*this); }

Image* FindImage(int handle)
{
    auto& images = TheKit().images;
    auto found = images.find(handle);
    return found == images.end() ? nullptr : &found->second;
}

void ReleaseAllImages() { TheKit().images.clear(); }

int AddImage(std::shared_ptr<Picture> picture, SDL_Rect rect, bool ownsTarget)
{
    const int handle = gNextImage++;
    Image image;
    // A target without alpha reads as opaque whatever alpha its blends left behind.
    const pixman_format_code_t format = picture->hasAlpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8;
    uint32_t* first = picture->Bits() + static_cast<ptrdiff_t>(rect.y) * picture->StrideWords() + rect.x;
    image.view.reset(pixman_image_create_bits(format, rect.w, rect.h, first, picture->StrideWords() * 4));
    if (!image.view) {
        return -1;
    }
    image.picture = std::move(picture);
    image.rect = rect;
    image.ownsTarget = ownsTarget;
    TheKit().images.emplace(handle, std::move(image));
    return handle;
}

std::shared_ptr<Picture> CreatePicture(int width, int height, bool withAlpha)
{
    auto picture = std::make_shared<Picture>();
    picture->pixels.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr, 0));
    if (!picture->pixels) {
        return nullptr;
    }
    picture->width = width;
    picture->height = height;
    picture->hasAlpha = withAlpha;
    if (!withAlpha) {
        const pixman_color_t black{0, 0, 0, 0xFFFF};
        const pixman_box32_t all{0, 0, width, height};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, picture->pixels.get(), &black, 1, &all);
    }
    return picture;
}

}  // namespace kit

using kit::TheKit;

int LoadImageFile(const char* path, int /*notUsed*/)
{
    auto picture = kit::LoadPicture(path);
    if (!picture) {
        return -1;
    }
    SDL_Rect whole{0, 0, picture->width, picture->height};
    return kit::AddImage(std::move(picture), whole, false);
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
    auto picture = kit::LoadPicture(path);
    // A sheet smaller than its grid would give cells that read outside the picture.
    if (!picture || static_cast<int64_t>(across) * cellWidth > picture->width ||
        static_cast<int64_t>(down) * cellHeight > picture->height) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        SDL_Rect cell{(i % across) * cellWidth, (i / across) * cellHeight, cellWidth, cellHeight};
        outCells[i] = kit::AddImage(picture, cell, false);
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
    return kit::AddImage(source->picture, part, false);
}

int CreateOffscreenImage(int width, int height, int withAlpha)
{
    if (!TheKit().running || width <= 0 || height <= 0) {
        return -1;
    }
    auto picture = kit::CreatePicture(width, height, withAlpha != 0);
    if (!picture) {
        return -1;
    }
    picture->isTarget = true;
    return kit::AddImage(std::move(picture), SDL_Rect{0, 0, width, height}, true);
}

int ReleaseImage(int image)
{
    kit::Kit& k = TheKit();
    auto found = k.images.find(image);
    if (found == k.images.end()) {
        return -1;
    }
    k.images.erase(found);
    return 0;   // a released target gives drawing back to the back buffer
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
