// Frame pacing benchmark: runs the real frame end (letterboxed presentation, message pump,
// store callbacks, the 17 ms wait) for ten seconds and prints the frame rate reached and
// the processor time used.
//   frame_pacing_bench [seconds]
// Headless by default (SDL's dummy video and audio); set SDL_VIDEODRIVER to use a display.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "kit/kit.h"
#include "shell/frame_end.h"
#include "shell/pending_file_services.h"

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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

    FinishFrame();   // settles the first period
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    long frames = 0;
    double elapsed = 0.0;
    while (elapsed < seconds) {
        // A little drawing, as a screen would do.
        DrawRectangle(static_cast<int>(frames % 700), 100, static_cast<int>(frames % 700) + 60, 160,
                      PackColor(255, 255, 255), 1);
        if (!FinishFrame()) {
            break;
        }
        ++frames;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    const double cpu = CpuSeconds() - cpuStart;

    const double target = 1000.0 / 17.0;
    const double rate = static_cast<double>(frames) / elapsed;
    const double rateError = (rate - target) / target * 100.0;
    const double cpuShare = cpu / elapsed * 100.0;
    std::printf("frames: %ld in %.3f s\n", frames, elapsed);
    std::printf("frame rate: %.3f per second (target %.3f, %+.2f%%)\n", rate, target, rateError);
    std::printf("processor: %.3f s, %.1f%% of one core\n", cpu, cpuShare);
    const bool rateOk = rateError > -1.0 && rateError < 1.0;
    const bool cpuOk = cpuShare < 25.0;
    std::printf("rate within 1%%: %s; processor under 25%%: %s\n", rateOk ? "yes" : "NO", cpuOk ? "yes" : "NO");

    ReleaseImage(gGameScreen);
    EndKit();
    return rateOk && cpuOk ? 0 : 1;
}
