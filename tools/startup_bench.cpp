// Start-up benchmark: the whole program started on a game folder (the stand-in data set)
// as a player starts it, timed to its first frame (the logo), to the title menu (the logo
// played through, as it is unless a key skips it) and through its shut-down from there.
//   startup_bench <game folder> [runs]
// Headless by default (SDL's dummy drivers); set SDL_VIDEODRIVER to measure on a display.
// The program reads and writes its option files in the game folder as it always does; the
// store's records go to a temporary folder.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "core/run_state.h"
#include "kit/kit.h"
#include "shell/win_main.h"
#include "store/steam_api.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point gFirstFrame;
Clock::time_point gTitle;
bool gFramed = false;

double Millis(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

bool TitleReached()
{
    gTitle = Clock::now();
    return false;   // closes the program, as choosing EXIT would
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_bench <game folder> [runs]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::error_code ec;
    std::filesystem::current_path(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "startup_bench: cannot enter %s\n", argv[1]);
        return 2;
    }
    std::string store = (std::filesystem::temp_directory_path() / "startup_bench-XXXXXX").string();
    if (mkdtemp(store.data()) == nullptr) return 2;
    StoreSetFolder(store);

    // The real clock and the real wait, through the hooks so that the first wait is seen:
    // the first frame has then been drawn.
    const Clock::time_point origin = Clock::now();
    KitSetClockForTesting([origin] {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - origin).count());
    });
    KitSetSleepForTesting([](int millis) {
        if (!gFramed) {
            gFirstFrame = Clock::now();
            gFramed = true;
        }
        if (millis > 0) std::this_thread::sleep_for(std::chrono::milliseconds(millis));
    });
    SetTitleMenuForTesting(TitleReached);

    double best[3] = {1e18, 1e18, 1e18}, sum[3] = {0, 0, 0};
    for (int run = 0; run < runs; ++run) {
        gFramed = false;
        gRunning = 1;
        const Clock::time_point start = Clock::now();
        const int result = WinMain();
        const Clock::time_point end = Clock::now();
        if (result != 0 || !gFramed) {
            std::fprintf(stderr, "startup_bench: the program did not reach its title (%d)\n", result);
            return 1;
        }
        const double times[3] = {Millis(start, gFirstFrame), Millis(start, gTitle), Millis(gTitle, end)};
        for (int i = 0; i < 3; ++i) {
            best[i] = std::min(best[i], times[i]);
            sum[i] += times[i];
        }
        std::printf("run %d: first frame %.1f ms, title %.1f ms, shut-down %.1f ms\n", run + 1, times[0], times[1],
                    times[2]);
    }
    std::printf("best of %d: first frame %.1f ms, title %.1f ms (the logo shown for %.1f ms of it), shut-down %.1f ms\n",
                runs, best[0], best[1], best[1] - best[0], best[2]);
    std::printf("mean: first frame %.1f ms, title %.1f ms, shut-down %.1f ms\n", sum[0] / runs, sum[1] / runs,
                sum[2] / runs);
    SetTitleMenuForTesting(nullptr);
    KitSetSleepForTesting(nullptr);
    KitSetClockForTesting(nullptr);
    StoreSetFolder("");
    std::filesystem::remove_all(store, ec);
    return 0;
}
