// Frame pacing benchmark: runs the real frame end (letterboxed bilinear presentation,
// message pump, store callbacks, the 17 ms wait) for ten seconds and prints the frame rate
// reached and the processor time used; then the same with the kit's drawing switched off,
// which leaves the pacing itself.
//   frame_pacing_bench [seconds per run]
// Headless by default (SDL's dummy video and audio, so SDL renders in software); set
// SDL_VIDEODRIVER to measure on a display.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "kit/kit.h"
#include "shell/frame_end.h"
#include "core/run_state.h"

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One measured run; true when the rate is within 0.5% and the processor share under the limit.
bool Measure(const char* title, double seconds, double cpuLimit)
{
    FinishFrame();   // the first period starts here
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    long frames = 0;
    int slowest = 0;
    double elapsed = 0.0;
    auto previous = wallStart;
    while (elapsed < seconds) {
        // A little drawing, as a screen would do.
        const int x = static_cast<int>(frames % 700);
        DrawRectangle(x, 100, x + 60, 160, PackColor(255, 255, 255), 1);
        if (!FinishFrame()) {
            break;
        }
        ++frames;
        const auto now = std::chrono::steady_clock::now();
        const int period = static_cast<int>(std::chrono::duration<double, std::milli>(now - previous).count());
        slowest = period > slowest ? period : slowest;
        previous = now;
        elapsed = std::chrono::duration<double>(now - wallStart).count();
    }
    const double cpu = CpuSeconds() - cpuStart;

    const double target = 1000.0 / 17.0;
    const double rate = static_cast<double>(frames) / elapsed;
    const double rateError = (rate - target) / target * 100.0;
    const double cpuShare = cpu / elapsed * 100.0;
    const bool rateOk = rateError > -0.5 && rateError < 0.5;
    const bool cpuOk = cpuShare < cpuLimit;
    std::printf("%s\n", title);
    std::printf("  frames: %ld in %.3f s, slowest frame %d ms\n", frames, elapsed, slowest);
    std::printf("  frame rate: %.3f per second (target %.3f, %+.2f%%): %s\n", rate, target, rateError,
                rateOk ? "within 0.5%" : "NOT within 0.5%");
    std::printf("  processor: %.3f s, %.1f%% of one core: %s %.0f%%\n", cpu, cpuShare,
                cpuOk ? "under" : "NOT under", cpuLimit);
    return rateOk && cpuOk;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;

    ChangeWindowMode(1);
    if (InitKit() != 0) {
        std::fprintf(stderr, "the kit did not start\n");
        return 1;
    }
    gScreenSize = 1;
    SetScreenMode(1024, 768, 32, 60);
    gGameScreen = CreateOffscreenImage(GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0);

    double load[3] = {};
    if (getloadavg(load, 3) > 0) {
        std::printf("machine load average: %.2f\n", load[0]);
    }
    const bool drawn = Measure("frame end with presentation (1024x768, bilinear letterbox):", seconds, 12.0);
    KitSetDrawingEnabled(false);
    const bool paced = Measure("frame end with the kit's drawing off (pacing alone):", seconds, 5.0);
    KitSetDrawingEnabled(true);

    ReleaseImage(gGameScreen);
    EndKit();
    return drawn && paced ? 0 : 1;
}
