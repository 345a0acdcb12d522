// What the kit's own files share with each other and nobody else: the SDL objects, the
// image table and the drawing state. Only kit/*.cpp include this header.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace kit {

// One SDL texture that any number of image handles may cut from; the last handle that lets
// go destroys it, so cells and sub-images outlive their sheet's handle.
struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool isTarget = false;   // made by CreateOffscreenImage
    bool hasAlpha = false;   // an off-screen image without alpha draws opaque
    // Copies of a loaded picture with a tint already applied, by packed 0xRRGGBB
    // (software renderer only; see tinted_copies.cpp).
    std::unordered_map<uint32_t, SDL_Texture*> tintedCopies;
    ~Texture();
};

struct Image {
    std::shared_ptr<Texture> texture;
    SDL_Rect rect{};           // the part of the texture this handle shows
    bool ownsTarget = false;   // only the off-screen image's own handle can be drawn into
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
    SDL_Renderer* renderer = nullptr;
    std::shared_ptr<Texture> backBuffer;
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
const Image* FindImage(int handle);
// Frees every image (EndKit, before the renderer goes).
void ReleaseAllImages();
// Makes an image handle for a new texture (never reused).
int AddImage(std::shared_ptr<Texture> texture, SDL_Rect rect, bool ownsTarget);
// Creates a render-target texture, cleared (black and opaque, or clear when it has alpha).
std::shared_ptr<Texture> CreateTargetTexture(int width, int height, bool withAlpha);

// The texture of the current draw target (back buffer or off-screen image), or null.
Texture* CurrentTargetTexture();
// Points SDL back at the kit's draw target and its clip (after anything that moved them).
void ApplyDrawTarget();
// Prepares a texture for one copy under the current blend, tint and filter.
// `transparent` 0 copies the pixels as they are when no blending is asked for.
// `pretinted` textures are drawn with no colour modulation: the tint is in their pixels.
void PrepareTextureCopy(SDL_Texture* texture, int transparent, bool pretinted = false);
// A copy of a loaded picture with the tint already applied, made on first use, to be
// drawn with no colour modulation; null where there is none to use (any renderer but the
// software one, a drawable image, a picture too large, or no memory).
SDL_Texture* TintedCopy(Texture& box, const uint8_t tint[3]);
// Frees a picture's tinted copies (its own end, or the copies' memory budget reached).
void ReleaseTintedCopies(Texture& box);
// Sets SDL's draw colour and blend for a primitive in `color` (0xRRGGBB).
void PreparePrimitive(uint32_t color);

// Keyboard and pad events from PumpMessages; pad opening and closing.
void HandleInputEvent(const SDL_Event& event);
void OpenFirstPad();
void CloseInput();

// Text cache and font (default_font_text.cpp); both die with the renderer.
void ReleaseTextCache();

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
