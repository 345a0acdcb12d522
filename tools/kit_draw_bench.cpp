// What each kind of kit draw costs: many draws of one kind into the 768x432 game picture,
// timed as processor time per 1,000 draws (per frame for the frame-end steps). Sprites
// are 48x48 pictures with a clear corner, placed over the whole picture. Each round ends
// by reading one pixel back, so draws a renderer queued are counted done.
//
// Usage: kit_draw_bench [rounds] [name-filter]   (default 20 rounds of each kind)
#include <time.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "shell/frame_end.h"

namespace {

// Counts this process's processor time in milliseconds, so other programs' load sways the figures
// less.
double CpuMillis()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

// Builds a side-by-side RGBA picture, saves it as a PNG in the folder, and loads it through the
// kit to get its handle.
int MakeSprite(const std::filesystem::path& folder, int side)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            // For side 48, the clear corner is the top-left 12 by 12 pixels. Its color matches the
            // key set before the sprites are made.
            const bool clear = x < side / 4 && y < side / 4;
            // The gradient peaks at 100 + 47 * 3 = 241 for side 48, so it fits a byte. Every pixel
            // is opaque, and only the color key makes the corner clear.
            p[0] = clear ? 255 : static_cast<uint8_t>(100 + x * 3);
            p[1] = clear ? 0 : static_cast<uint8_t>(60 + y * 3);
            p[2] = clear ? 255 : 90;
            p[3] = 255;
        }
    }
    const std::string path = (folder / ("sprite" + std::to_string(side) + ".png")).string();
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return LoadImageFile(path.c_str());
}

struct Kind {
    const char* name;
    // Zero still runs one call per round, because the loop takes at least one draw.
    int drawsPerRound;                 // 0: one frame-end step per round
    std::function<void(int i)> draw;   // draw number i of the round
};

// Positions spread over the picture, the same every run.
double At(int i, int range, int salt) { return static_cast<double>((i * 7919 + salt * 104729) % range); }

}  // namespace

int main(int argc, char** argv)
{
    // At least one round, so the averages printed never divide by zero.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    // A kind is run only if its name contains this text.
    const std::string filter = argc > 2 ? argv[2] : "";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvane-kit-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    if (InitKit() != 0) return 1;
    // The 1280x720 back buffer is the size the two frame-end kinds stretch to and present.
    SetScreenMode(1280, 720, 32, 60);
    SetColorKey(255, 0, 255);
    const int sprite = MakeSprite(folder, 48);
    const int chip = MakeSprite(folder, 64);
    const int screen = CreateOffscreenImage(768, 432, 0);
    auto blend = [](int mode, int param) { SetBlendMode(mode, param); };
    // Each turned draw adds i * 0.01 to this angle, so the angles vary across a round.
    const double turn = 0.7;

    const std::vector<Kind> kinds = {
        {"upright, transparent", 1000, [&](int i) { DrawImageAt(int(At(i, 720, 1)), int(At(i, 384, 2)), sprite, 1); }},
        {"upright, alpha 128", 1000, [&](int i) { blend(KIT_BLEND_ALPHA, 128); DrawImageAt(int(At(i, 720, 1)), int(At(i, 384, 2)), sprite, 1); }},
        {"upright, additive 200", 1000, [&](int i) { blend(KIT_BLEND_ADD, 200); DrawImageAt(int(At(i, 720, 1)), int(At(i, 384, 2)), sprite, 1); }},
        {"upright, tinted (one tint)", 1000, [&](int i) { SetTintRGB(192, 192, 192); DrawImageAt(int(At(i, 720, 1)), int(At(i, 384, 2)), sprite, 1); }},
        {"upright, tinted, 64 tints", 1000, [&](int i) { const int b = 160 + i % 64; SetTintRGB(b, b, b); DrawImageAt(int(At(i, 720, 1)), int(At(i, 384, 2)), sprite, 1); }},
        {"upright, tinted additive", 1000, [&](int i) { blend(KIT_BLEND_ADD, 200); SetTintRGB(255, 128, 64); DrawImageAt(int(At(i, 720, 1)), int(At(i, 384, 2)), sprite, 1); }},
        {"scaled 1.5, transparent", 1000, [&](int i) { DrawImageRotated(At(i, 768, 1), At(i, 432, 2), 1.5, 0.0, sprite, 1); }},
        {"turned, transparent", 1000, [&](int i) { DrawImageRotated(At(i, 768, 1), At(i, 432, 2), 1.0, turn + i * 0.01, sprite, 1); }},
        {"turned, alpha 128", 1000, [&](int i) { blend(KIT_BLEND_ALPHA, 128); DrawImageRotated(At(i, 768, 1), At(i, 432, 2), 1.0, turn + i * 0.01, sprite, 1); }},
        {"turned, additive 200", 1000, [&](int i) { blend(KIT_BLEND_ADD, 200); DrawImageRotated(At(i, 768, 1), At(i, 432, 2), 1.0, turn + i * 0.01, sprite, 1); }},
        {"turned, tinted", 1000, [&](int i) { SetTintRGB(192, 192, 192); DrawImageRotated(At(i, 768, 1), At(i, 432, 2), 1.0, turn + i * 0.01, sprite, 1); }},
        {"turned and scaled 1.5, mirrored", 1000, [&](int i) { DrawImageRotated(At(i, 768, 1), At(i, 432, 2), 1.5, turn + i * 0.01, sprite, 1, 1); }},
        {"quad, turned beam 200x24, additive", 1000, [&](int i) {
             blend(KIT_BLEND_ADD, 160);
             const int x = int(At(i, 600, 1)), y = int(At(i, 300, 2));
             // The corners step 160 across and 120 down (200 long), then 14 back and 19 down
             // (about 24), which makes a 200x24 beam turned about 37 degrees.
             DrawImageQuad(x, y, x + 160, y + 120, x + 146, y + 139, x - 14, y + 19, chip, 1); }},
        {"quad, perspective chip 64", 1000, [&](int i) {
             const int x = int(At(i, 700, 1)), y = int(At(i, 360, 2));
             // A trapezoid 48 wide at the top and 64 at the bottom, so the chip is drawn in
             // perspective.
             DrawImageQuad(x + 8, y, x + 56, y, x + 64, y + 64, x, y + 64, chip, 1); }},
        {"rectangle 64x64, alpha 128", 1000, [&](int i) { blend(KIT_BLEND_ALPHA, 128); DrawRectangle(int(At(i, 700, 1)), int(At(i, 360, 2)), int(At(i, 700, 1)) + 64, int(At(i, 360, 2)) + 64, PackColor(200, 40, 40), 1); }},
        {"rectangle 768x432 (the frame's clear)", 0, [&](int) { DrawRectangle(0, 0, 768, 432, PackColor(0, 0, 0), 1); }},
        {"text, one line", 100, [&](int i) { DrawTextAt(int(At(i, 600, 1)), int(At(i, 400, 2)), "HELLO WORLD 123", PackColor(255, 255, 255)); }},
        {"frame end: stretch 768x432 to 1280x720", 0, [&](int) {
             // Draws the game picture stretched into the back buffer with bilinear filtering. It
             // then restores nearest filtering and the game picture as target for the kinds that
             // follow.
             SelectDrawTarget(KIT_BACK_BUFFER);
             SetSampleFilter(KIT_FILTER_BILINEAR);
             DrawImageStretched(0, 0, 1280, 720, screen, 1);
             SetSampleFilter(KIT_FILTER_NEAREST);
             SelectDrawTarget(screen); }},
        {"frame end: present 1280x720", 0, [&](int) { PresentFrame(); SelectDrawTarget(screen); }},
    };

    std::printf("kit draws into 768x432, processor time, %d rounds (one core)\n", rounds);
    for (const Kind& kind : kinds) {
        if (!filter.empty() && std::strstr(kind.name, filter.c_str()) == nullptr) continue;
        // Every kind starts on a cleared game picture.
        SelectDrawTarget(screen);
        ClearTarget();
        const int draws = std::max(1, kind.drawsPerRound);
        double best = 1e30;
        double total = 0.0;
        for (int r = 0; r < rounds; ++r) {
            const double start = CpuMillis();
            for (int i = 0; i < draws; ++i) {
                // Adding r * 13 shifts the positions At gives each round, so rounds do not repeat
                // the same spots.
                kind.draw(i + r * 13);
            }
            // A renderer may queue draws: reading a pixel back waits for them.
            uint8_t rgba[4];
            KitReadPixel(screen, 0, 0, rgba);
            const double spent = CpuMillis() - start;
            // Blend and tint are reset after timing, so kinds that set neither draw with the
            // defaults. Kinds that do set them set them again on every draw.
            SetBlendMode(KIT_BLEND_NONE, 0);
            SetTintRGB(255, 255, 255);
            // best is the cheapest single round, total gives the average.
            best = std::min(best, spent);
            total += spent;
        }
        // Text kinds run 100 draws, so 100 selects its label. Zero means one call per round.
        const char* unit = kind.drawsPerRound == 0 ? "per call" : kind.drawsPerRound == 100 ? "per 100" : "per 1000";
        std::printf("  %-42s %8.3f ms %s (best %.3f)\n", kind.name, total / rounds, unit, best);
    }
    EndKit();
    // Passing ec makes a failed removal return silently instead of throwing.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
