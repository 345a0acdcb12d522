// What the kit's own files share with each other and nobody else: the SDL objects, the
// pictures in memory, the image table and the drawing state. Only kit/*.cpp include this
// header.
#pragma once

#include <SDL2/SDL.h>
#include <pixman.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace kit {

// A pixman image reference that lets go of its image when it goes.
struct PixmanUnref {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanUnref>;

// Pixels in memory, premultiplied ARGB (pixman's a8r8g8b8), that any number of image
// handles may cut from; the last handle that lets go frees them, so cells and sub-images
// outlive their sheet's handle. Every picture, loaded or drawn into, lives here: the whole
// game picture is composed on the processor and handed to SDL once a frame.
struct Picture {
    PixmanImage pixels;      // owns the memory; the form a draw writes through
    int width = 0;
    int height = 0;
    bool isTarget = false;   // made by CreateOffscreenImage (or the back buffer)
    // A target without alpha keeps whatever alpha a blend leaves in its pixels, and is
    // read through an x8r8g8b8 view, which counts every pixel opaque.
    bool hasAlpha = false;

    uint32_t* Bits() const { return pixman_image_get_data(pixels.get()); }
    int StrideWords() const { return pixman_image_get_stride(pixels.get()) / 4; }
};

struct Image {
    std::shared_ptr<Picture> picture;
    SDL_Rect rect{};           // the part of the picture this handle shows
    bool ownsTarget = false;   // only the off-screen image's own handle can be drawn into
    PixmanImage view;          // the rect alone, as a source (opaque for a target without alpha)
    // Copies of the rect with a tint already applied, by packed 0xRRGGBB (loaded pictures
    // only: a target's pixels change under its copies; see tinted_copies.cpp).
    std::unordered_map<uint32_t, PixmanImage> tintedCopies;
    ~Image();
    Image() = default;
    Image(Image&&) = default;
    Image& operator=(Image&&) = default;
};

struct DrawState {
    int target = -2;           // KIT_BACK_BUFFER or an image handle
    bool clipSet = false;
    SDL_Rect clip{};
    int filter = 0;            // KIT_FILTER_*
    int blendMode = 0;         // KIT_BLEND_*
    int blendParam = 255;
    uint8_t tint[3] = {255, 255, 255};
};

struct Kit {
    bool running = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;   // null: the picture goes straight to the window's surface
    std::shared_ptr<Picture> backBuffer;
    // The one texture the back buffer is copied into each frame for the renderer to show.
    SDL_Texture* shown = nullptr;
    int shownWidth = 0;
    int shownHeight = 0;
    bool audioOpen = false;
    DrawState draw;
    std::unordered_map<int, Image> images;
};

// Where a picture of pictureW x pictureH lands in an output of outW x outH: as large as
// fits with its shape kept, centred, the rest left as black bars.
SDL_Rect LetterboxRect(int outW, int outH, int pictureW, int pictureH);

// The one kit instance; its settings made before InitKit live in window_and_time.cpp.
Kit& TheKit();

// The image of a live handle, or null for a stale, -1 or unknown one.
Image* FindImage(int handle);
// Frees every image (EndKit).
void ReleaseAllImages();
// Makes an image handle showing `rect` of a picture (never reused).
int AddImage(std::shared_ptr<Picture> picture, SDL_Rect rect, bool ownsTarget);
// A picture of width x height, cleared: black and opaque, or clear when it has alpha.
std::shared_ptr<Picture> CreatePicture(int width, int height, bool withAlpha);

// The picture of the current draw target (back buffer or off-screen image), or null.
// A released target falls back to the back buffer.
Picture* CurrentTarget();

// Opacity of the current blend: "none" draws at full strength whatever its parameter.
uint8_t BlendOpacity();
// The tinted copy of a loaded image's rect, made on first use and kept while the copies'
// memory budget allows; null for a target, or when no memory is left (the caller tints
// a scratch copy instead).
pixman_image_t* TintedCopy(Image& image, const uint8_t tint[3]);
// Frees an image's tinted copies.
void ReleaseTintedCopies(Image& image);

// Text cache and font (default_font_text.cpp); both die with the kit.
void ReleaseTextCache();

// Keyboard and pad events from PumpMessages; pad opening and closing.
void HandleInputEvent(const SDL_Event& event);
void OpenFirstPad();
void CloseInput();

// Sounds (sound.cpp): opened in InitKit when a device exists, freed in EndKit.
bool OpenAudio();
void CloseAudio();

// The path as it exists on disk: `path` itself when it exists, else the first match of
// every component compared without regard to ASCII case; `path` unchanged when nothing
// matches. Backslashes count as folder separators (data lists written on Windows).
std::string ResolveDataPath(const char* path);

// Shift-JIS (CP932) bytes to UTF-8; a byte that is not valid Shift-JIS becomes '?'.
std::string ShiftJisToUtf8(const char* text);

}  // namespace kit
