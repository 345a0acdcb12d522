// Kit lifetime, the window and its back buffer, the message pump and time.
#include "kit/kit.h"
#include "kit/kit_internal.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace kit {
namespace {

// Settings the game makes before InitKit (and again after it) are kept here.
struct WindowSettings {
    std::string caption = "korvane";
    int iconResource = 0;
    bool windowed = true;
    bool resizable = false;
    bool scaleToWindow = true;
    int width = 640;
    int height = 480;
};

WindowSettings gSettings;
Kit gKit;
bool gClosed = false;
// Written from a signal handler, so nothing but a lock-free flag.
std::atomic<int> gCloseRequested{0};
static_assert(std::atomic<int>::is_always_lock_free);
std::function<int()> gClock;
std::function<void(int)> gSleep;
bool gDrawingEnabled = true;

constexpr int kMaxScreenSide = 8192;

void ApplyCaption()
{
    if (gKit.window != nullptr) {
        SDL_SetWindowTitle(gKit.window, ShiftJisToUtf8(gSettings.caption.c_str()).c_str());
    }
}

// No icon resource exists on Linux: any non-zero id gets a small emblem drawn here, a
// light arrowhead on dark blue, so the task bar shows something of the game's own.
void ApplyIcon()
{
    if (gKit.window == nullptr || gSettings.iconResource == 0) {
        return;
    }
    constexpr int kSide = 32;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) {
        return;
    }
    auto* pixels = static_cast<uint8_t*>(icon->pixels);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = pixels + y * icon->pitch + x * 4;
            int fromMiddle = y < kSide / 2 ? kSide / 2 - y : y - kSide / 2 + 1;
            bool arrow = x >= 6 && x < 6 + 2 * (kSide / 2 - fromMiddle) + 4 && fromMiddle < 12;
            p[0] = arrow ? 230 : 16;
            p[1] = arrow ? 240 : 32;
            p[2] = arrow ? 255 : 96;
            p[3] = 255;
        }
    }
    SDL_SetWindowIcon(gKit.window, icon);
    SDL_FreeSurface(icon);
}

// Full screen is a request to the window manager, and SDL counts the window at the
// desktop's size from the moment it asks. With no manager to grant it (a bare X server)
// the window keeps its own size and SDL renders for one it does not have: only a corner
// of the picture shows. A window that already covers the desktop when full screen is
// asked for agrees with SDL whether the request is granted or not.
SDL_Rect DesktopBounds(int displayIndex)
{
    SDL_Rect bounds{0, 0, gSettings.width, gSettings.height};
    if (SDL_GetDisplayBounds(std::max(displayIndex, 0), &bounds) != 0) {
        bounds = SDL_Rect{0, 0, gSettings.width, gSettings.height};
    }
    return bounds;
}

// The window is made before the game picks its screen size: a new size is centred
// again, so a larger one does not hang off the desktop from the old one's corner.
void PlaceWindowedCentred()
{
    SDL_SetWindowSize(gKit.window, gSettings.width, gSettings.height);
    const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(std::max(SDL_GetWindowDisplayIndex(gKit.window), 0)));
    SDL_SetWindowPosition(gKit.window, centred, centred);
}

void ApplyWindowMode()
{
    if (gKit.window == nullptr) {
        return;
    }
    const bool fullScreen = (SDL_GetWindowFlags(gKit.window) & SDL_WINDOW_FULLSCREEN) != 0;
    const int display = SDL_GetWindowDisplayIndex(gKit.window);
    if (!gSettings.windowed && !fullScreen) {
        const SDL_Rect desktop = DesktopBounds(display);
        SDL_SetWindowPosition(gKit.window, desktop.x, desktop.y);
        SDL_SetWindowSize(gKit.window, desktop.w, desktop.h);
        SDL_SetWindowFullscreen(gKit.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (gSettings.windowed && fullScreen) {
        SDL_SetWindowFullscreen(gKit.window, 0);
        PlaceWindowedCentred();
    }
    SDL_SetWindowResizable(gKit.window, gSettings.resizable ? SDL_TRUE : SDL_FALSE);
}

bool MakeBackBuffer()
{
    auto buffer = CreatePicture(gSettings.width, gSettings.height, false);
    if (!buffer) {
        return false;
    }
    buffer->isTarget = true;
    gKit.backBuffer = std::move(buffer);
    return true;
}

void DestroyShownTexture()
{
    if (gKit.shown != nullptr) {
        SDL_DestroyTexture(gKit.shown);
        gKit.shown = nullptr;
    }
    gKit.shownWidth = gKit.shownHeight = 0;
}

// The texture the back buffer is copied into, made again when the screen mode changes.
SDL_Texture* ShownTexture(int width, int height)
{
    if (gKit.shown != nullptr && gKit.shownWidth == width && gKit.shownHeight == height) {
        return gKit.shown;
    }
    DestroyShownTexture();
    // XRGB words, as the back buffer holds them: the renderer takes them without a
    // conversion.
    gKit.shown = SDL_CreateTexture(gKit.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (gKit.shown != nullptr) {
        gKit.shownWidth = width;
        gKit.shownHeight = height;
        SDL_SetTextureBlendMode(gKit.shown, SDL_BLENDMODE_NONE);
    }
    return gKit.shown;
}

// A renderer that rasterizes on the processor (SDL's own, or OpenGL on Mesa's llvmpipe
// or softpipe) only adds a copy and a slow scale to a picture the kit already composed:
// then the picture goes to the window's surface, scaled by pixman.
bool RendersOnTheProcessor(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) {
        return true;
    }
    if (std::strcmp(info.name, "software") == 0) {
        return true;
    }
    if (std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kRendererName = 0x1F01;   // GL_RENDERER
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kRendererName) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string gpu(reinterpret_cast<const char*>(name));
    return gpu.find("llvmpipe") != std::string::npos || gpu.find("softpipe") != std::string::npos ||
           gpu.find("Software Rasterizer") != std::string::npos;
}

// Whether the renderer SDL would choose draws on a GPU. It is tried on a hidden window of
// its own, so that on a machine without one the game's window never gets an OpenGL
// context (Mesa's software rasterizer would then stay in the process for nothing).
bool HasGpu()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if ((driver != nullptr && std::strcmp(driver, "dummy") == 0) ||
        (asked != nullptr && SDL_strcasecmp(asked, "software") == 0)) {
        return false;
    }
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (probe == nullptr) {
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(probe, -1, 0);
    const bool gpu = renderer != nullptr && !RendersOnTheProcessor(renderer);
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(probe);
    return gpu;
}

// The back buffer into the window's surface: black bars and the picture scaled into its
// letterbox (bilinear unless 1:1), then shown.
int PresentToSurface()
{
    SDL_Surface* surface = SDL_GetWindowSurface(gKit.window);
    if (surface == nullptr) {
        return -1;
    }
    const kit::Picture& back = *gKit.backBuffer;
    SDL_Rect dst{0, 0, back.width, back.height};
    if (gSettings.scaleToWindow) {
        dst = LetterboxRect(surface->w, surface->h, back.width, back.height);
    }
    const bool direct =
        surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (!direct) {
        // An unusual window format: SDL converts (and scales, nearest) as it copies.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(back.Bits(), back.width, back.height, 32,
                                                                  back.StrideWords() * 4, SDL_PIXELFORMAT_RGB888);
        if (picture == nullptr) {
            return -1;
        }
        SDL_FillRect(surface, nullptr, 0);
        SDL_BlitScaled(picture, nullptr, surface, &dst);
        SDL_FreeSurface(picture);
        return SDL_UpdateWindowSurface(gKit.window) == 0 ? 0 : -1;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return -1;
    }
    PixmanImage window(pixman_image_create_bits(PIXMAN_x8r8g8b8, surface->w, surface->h,
                                                static_cast<uint32_t*>(surface->pixels), surface->pitch));
    PixmanImage picture(pixman_image_create_bits(PIXMAN_x8r8g8b8, back.width, back.height, back.Bits(),
                                                 back.StrideWords() * 4));
    if (window && picture) {
        const pixman_color_t black{0, 0, 0, 0xFFFF};
        const pixman_box32_t bars[4] = {{0, 0, surface->w, dst.y},
                                        {0, dst.y + dst.h, surface->w, surface->h},
                                        {0, dst.y, dst.x, dst.y + dst.h},
                                        {dst.x + dst.w, dst.y, surface->w, dst.y + dst.h}};
        for (const pixman_box32_t& bar : bars) {
            if (bar.x2 > bar.x1 && bar.y2 > bar.y1) {
                pixman_image_fill_boxes(PIXMAN_OP_SRC, window.get(), &black, 1, &bar);
            }
        }
        if (dst.w != back.width || dst.h != back.height) {
            pixman_transform_t scale{};
            pixman_transform_init_scale(&scale, pixman_double_to_fixed(static_cast<double>(back.width) / dst.w),
                                        pixman_double_to_fixed(static_cast<double>(back.height) / dst.h));
            pixman_image_set_transform(picture.get(), &scale);
            pixman_image_set_filter(picture.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
            pixman_image_set_repeat(picture.get(), PIXMAN_REPEAT_PAD);
        }
        if (dst.w > 0 && dst.h > 0) {
            pixman_image_composite32(PIXMAN_OP_SRC, picture.get(), nullptr, window.get(), 0, 0, 0, 0, dst.x, dst.y,
                                     dst.w, dst.h);
        }
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    return SDL_UpdateWindowSurface(gKit.window) == 0 ? 0 : -1;
}

void DestroyWindow()
{
    gKit.backBuffer.reset();
    DestroyShownTexture();
    if (gKit.renderer != nullptr) {
        SDL_DestroyRenderer(gKit.renderer);
        gKit.renderer = nullptr;
    }
    if (gKit.window != nullptr) {
        SDL_DestroyWindow(gKit.window);
        gKit.window = nullptr;
    }
}

}  // namespace

Kit& TheKit() { return gKit; }

SDL_Rect LetterboxRect(int outW, int outH, int pictureW, int pictureH)
{
    if (outW <= 0 || outH <= 0 || pictureW <= 0 || pictureH <= 0) {
        return SDL_Rect{0, 0, std::max(outW, 0), std::max(outH, 0)};
    }
    SDL_Rect dst{};
    // Compare the two shapes in integers: the wider one gets the bars at its sides.
    if (static_cast<int64_t>(outW) * pictureH > static_cast<int64_t>(outH) * pictureW) {
        dst.h = outH;
        dst.w = static_cast<int>(static_cast<int64_t>(outH) * pictureW / pictureH);
    } else {
        dst.w = outW;
        dst.h = static_cast<int>(static_cast<int64_t>(outW) * pictureH / pictureW);
    }
    dst.x = (outW - dst.w) / 2;
    dst.y = (outH - dst.h) / 2;
    return dst;
}

}  // namespace kit

using kit::gKit;
using kit::gSettings;

int InitKit()
{
    if (gKit.running) {
        return 0;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "korvane: cannot start SDL: %s\n", SDL_GetError());
        return -1;
    }
    // A machine without joystick support still plays from the keyboard.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (gSettings.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    SDL_Rect place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                   gSettings.width, gSettings.height};
    if (!gSettings.windowed) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        place = kit::DesktopBounds(0);
    }
    // SDL backs a window's surface with its best renderer's texture unless told not to,
    // and decides that once, when the first surface of any window is made (the software
    // renderer makes one as it starts). Where the renderer would be a GPU's the kit never
    // asks for the surface; everywhere else the window system's own image is the cheap
    // way to show a picture the kit has already composed.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool gpu = kit::HasGpu();
    gKit.window = SDL_CreateWindow(kit::ShiftJisToUtf8(gSettings.caption.c_str()).c_str(), place.x, place.y,
                                   place.w, place.h, flags);
    if (gKit.window != nullptr && gpu) {
        // No PRESENTVSYNC: the game holds its own 17 ms period and vsync would add to it.
        // The renderer only shows the picture the kit composed, so any renderer will do.
        gKit.renderer = SDL_CreateRenderer(gKit.window, -1, 0);
        if (gKit.renderer != nullptr && kit::RendersOnTheProcessor(gKit.renderer)) {
            SDL_DestroyRenderer(gKit.renderer);
            gKit.renderer = nullptr;
        }
    }
    if (gKit.window != nullptr && gKit.renderer == nullptr && SDL_GetWindowSurface(gKit.window) == nullptr) {
        // Without the window's surface, SDL's own renderer shows the picture.
        gKit.renderer = SDL_CreateRenderer(gKit.window, -1, SDL_RENDERER_SOFTWARE);
    }
    gKit.draw = kit::DrawState{};
    if (gKit.window == nullptr || (gKit.renderer == nullptr && SDL_GetWindowSurface(gKit.window) == nullptr) ||
        !kit::MakeBackBuffer()) {
        std::fprintf(stderr, "korvane: cannot open the window: %s\n", SDL_GetError());
        kit::DestroyWindow();
        SDL_Quit();
        return -1;
    }
    kit::ApplyIcon();
    // The game reads keys, never text: an input method left on would swallow key presses.
    SDL_StopTextInput();

    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    gKit.audioOpen = kit::OpenAudio();
    kit::OpenFirstPad();

    kit::gClosed = false;
    gKit.running = true;
    return 0;
}

int EndKit()
{
    if (!gKit.running) {
        return -1;
    }
    ReleaseAllSounds();
    kit::CloseAudio();
    gKit.audioOpen = false;
    kit::CloseInput();
    kit::ReleaseTextCache();
    kit::ReleaseAllImages();
    kit::DestroyWindow();
    if (TTF_WasInit() != 0) {
        TTF_Quit();
    }
    IMG_Quit();
    SDL_Quit();
    gKit.running = false;
    // A close request ends with the kit that served it.
    kit::gClosed = false;
    kit::gCloseRequested.store(0);
    return 0;
}

int PumpMessages()
{
    if (gKit.running) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT ||
                (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
                kit::gClosed = true;
            }
            kit::HandleInputEvent(event);
        }
    }
    if (kit::gCloseRequested.load() != 0) {
        kit::gClosed = true;
    }
    return kit::gClosed ? -1 : 0;
}

void KitRequestClose() { kit::gCloseRequested.store(1); }

int ChangeWindowMode(int windowed)
{
    gSettings.windowed = windowed != 0;
    kit::ApplyWindowMode();
    return 0;
}

int SetScreenMode(int width, int height, int /*colorBits*/, int /*refreshRate*/)
{
    if (width <= 0 || height <= 0 || width > kit::kMaxScreenSide || height > kit::kMaxScreenSide) {
        return -1;
    }
    gSettings.width = width;
    gSettings.height = height;
    if (!gKit.running) {
        return 0;
    }
    if (gSettings.windowed) {
        kit::PlaceWindowedCentred();
    }
    return kit::MakeBackBuffer() ? 0 : -1;
}

int SetWindowCaption(const char* caption)
{
    if (caption == nullptr) {
        return -1;
    }
    gSettings.caption = caption;
    kit::ApplyCaption();
    return 0;
}

int SetWindowIconResource(int resourceId)
{
    gSettings.iconResource = resourceId;
    kit::ApplyIcon();
    return 0;
}

int SetWindowResizable(int resizable, int scalePictureToWindow)
{
    gSettings.resizable = resizable != 0;
    gSettings.scaleToWindow = scalePictureToWindow != 0;
    kit::ApplyWindowMode();
    return 0;
}

// The kit keeps no log file.
int SetLogOutput(int /*enabled*/) { return 0; }

// Shows the back buffer in the window, scaled to fit and centred with black bars: the
// back buffer's pixels are copied into one texture, which the renderer scales.
int PresentFrame()
{
    if (!gKit.running) {
        return -1;
    }
    if (!kit::gDrawingEnabled) {
        return 0;
    }
    SDL_Renderer* renderer = gKit.renderer;
    if (renderer == nullptr) {
        return kit::PresentToSurface();
    }
    const kit::Picture& back = *gKit.backBuffer;
    SDL_Texture* shown = kit::ShownTexture(back.width, back.height);
    if (shown == nullptr) {
        return -1;
    }
    SDL_UpdateTexture(shown, nullptr, back.Bits(), back.StrideWords() * 4);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    SDL_Rect dst{0, 0, back.width, back.height};
    if (gSettings.scaleToWindow) {
        dst = kit::LetterboxRect(outW, outH, back.width, back.height);
    }
    // At 1:1 a linear filter gives the same pixels; the nearest path is far cheaper
    // on a software renderer.
    const bool unscaled = dst.w == back.width && dst.h == back.height;
    SDL_SetTextureScaleMode(shown, unscaled ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer, shown, nullptr, &dst);
    SDL_RenderPresent(renderer);
    return 0;
}

int GetMillis()
{
    if (kit::gClock) {
        return kit::gClock() & 0x7FFFFFFF;
    }
    // Counted from the machine's start, not the program's, like the counter the game was
    // written for: the frame-rate interval that starts at 0 then closes on the first frame.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t millis = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<int>(millis & 0x7FFFFFFF);
}

int GetLocalDateTime(KitDateTime* out)
{
    if (out == nullptr) {
        return -1;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return -1;
    }
    out->year = local.tm_year + 1900;
    out->month = local.tm_mon + 1;
    out->day = local.tm_mday;
    out->hour = local.tm_hour;
    out->minute = local.tm_min;
    out->second = local.tm_sec;
    return 0;
}

void KitSetClockForTesting(std::function<int()> millis) { kit::gClock = std::move(millis); }

void KitSetSleepForTesting(std::function<void(int)> sleepMillis) { kit::gSleep = std::move(sleepMillis); }

void KitSleepMillis(int millis)
{
    if (kit::gSleep) {
        kit::gSleep(millis);
        return;
    }
    if (millis > 0) {
        SDL_Delay(static_cast<Uint32>(millis));
    }
}

void KitSleepUntilMillis(int targetMillis)
{
    constexpr uint32_t kMask = 0x7FFFFFFFu;
    // A distance of more than half the counter's range means the target has passed.
    auto remainingFrom = [&](int now) {
        const uint32_t remaining = (static_cast<uint32_t>(targetMillis) - static_cast<uint32_t>(now)) & kMask;
        return remaining > kMask / 2 ? 0u : remaining;
    };
    if (kit::gClock) {
        const uint32_t remaining = remainingFrom(GetMillis());
        if (remaining > 1) {
            KitSleepMillis(static_cast<int>(remaining - 1));
        }
        return;
    }
    // Waking this long before the deadline covers the scheduler's lateness; the caller
    // spins the rest, so the period stays exact on the millisecond counter.
    constexpr int64_t kSpinNanos = 300'000;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t nowMillis = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    const uint32_t remaining = remainingFrom(static_cast<int>(nowMillis & kMask));
    if (remaining == 0) {
        return;
    }
    const int64_t deadline = (nowMillis + remaining) * 1'000'000 - kSpinNanos;
    const timespec wake{static_cast<time_t>(deadline / 1'000'000'000), static_cast<long>(deadline % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
}

void KitSetDrawingEnabled(bool enabled) { kit::gDrawingEnabled = enabled; }

bool KitDrawingEnabled() { return kit::gDrawingEnabled; }
