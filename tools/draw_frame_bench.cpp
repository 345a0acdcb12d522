// What a drawn busy frame costs: every pool full, both background and both tile layers,
// the status strip and boss gauge, drawn into the 768x432 game picture as a frozen frame
// draws it, once with SDL's software renderer asked for and once with the renderer SDL
// picks by itself (the kit composes on the processor either way, so the two agree; the
// renderer only shows finished pictures), and once with every sprite upright. Each frame
// is read back by one pixel so that any queued drawing is really done.
//
// Usage: draw_frame_bench [frames] [software|default|upright]   (default 300 frames, all three)
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/busy_frame_scene.h"

namespace {

struct Figure {
    bool ok = false;
    double msPerFrame = 0.0;
    double cpuMsPerFrame = 0.0;     // this process's processor time: less swayed by a busy machine
};

double CpuMillis()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

// Every sprite upright and unmirrored: what the turned sprites cost shows beside it.
void StandEverythingUpright()
{
    for (Enemy& e : gEnemies) e.angle = 0;
    for (Part& p : gParts) {
        p.drawAngle = 0.0;
        p.turnFrame = 0;
    }
    for (Bullet& b : gBullets) b.drawAngle = b.spawnAngle = 0;
    for (Flyer& f : gFlyers) f.drawAngle = 0;
    for (Effect& fx : gEffects) fx.drawAngle = 0;
    for (uint16_t& a : gPlayerShots.hitAngle) a = 0;
}

Figure Measure(const char* renderDriver, int frames, const std::filesystem::path& folder, bool upright = false)
{
    if (renderDriver != nullptr) setenv("SDL_RENDER_DRIVER", renderDriver, 1);
    else unsetenv("SDL_RENDER_DRIVER");
    Figure figure;
    if (InitKit() != 0) return figure;
    SetScreenMode(768, 432, 32, 60);
    const int screen = CreateOffscreenImage(768, 432, 0);
    busy_frame::LoadImages(folder);
    busy_frame::BuildState();
    if (upright) StandEverythingUpright();
    uint8_t rgba[4];
    busy_frame::Draw(screen);      // warm-up: textures reach the renderer
    KitReadPixel(screen, 0, 0, rgba);
    double total = 0.0, cpu = 0.0;
    for (int f = 0; f < frames; ++f) {
        // Keep the hit flashes going (drawing lets them fall); not timed.
        for (int i = 0; i < ENEMY_POOL_SIZE; i += 7) gEnemies[i].flashTimer = 200;
        gStageFrame += 1;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuMillis();
        busy_frame::Draw(screen);
        KitReadPixel(screen, 0, 0, rgba);
        cpu += CpuMillis() - cpuStart;
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    EndKit();
    figure.ok = true;
    figure.msPerFrame = total / frames;
    figure.cpuMsPerFrame = cpu / frames;
    return figure;
}

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvane-draw-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // One figure alone, for a profiler or an instruction counter.
    const std::string only = argc > 2 ? argv[2] : "";
    const Figure software = only.empty() || only == "software" ? Measure("software", frames, folder) : Figure{};
    const Figure standard = only.empty() || only == "default" ? Measure(nullptr, frames, folder) : Figure{};
    const Figure upright = only.empty() || only == "upright" ? Measure("software", frames, folder, true) : Figure{};
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::printf("busy drawn frame, %d frames\n", frames);
    if (software.ok)
        std::printf("  software renderer: %.3f ms per frame (%.3f ms of processor time)\n", software.msPerFrame,
                    software.cpuMsPerFrame);
    else if (only.empty() || only == "software") std::printf("  software renderer: the kit did not start\n");
    if (standard.ok)
        std::printf("  default renderer:  %.3f ms per frame (%.3f ms of processor time)\n", standard.msPerFrame,
                    standard.cpuMsPerFrame);
    else if (only.empty() || only == "default") std::printf("  default renderer: the kit did not start\n");
    if (upright.ok)
        std::printf("  software renderer, every sprite upright: %.3f ms per frame (%.3f ms of processor time)\n",
                    upright.msPerFrame, upright.cpuMsPerFrame);
    return software.ok || standard.ok || upright.ok ? 0 : 1;
}
