// replay_check <game folder> <replay file> [--expect list] [--draw | --draw-stage N] [--demo]
//
// Plays a replay headless as fast as the machine allows and prints the state hash of every
// stage end and of the last frame, each beside the digest of the state chained over every
// play frame before it. With --expect the hashes are compared with a list this
// tool printed before: exit code 1 on any difference, 2 when the replay cannot be played.
// --draw draws every frame as in play and shows it as the program's frame end does (the
// hashes must not change), and tells per stage drawn what a frame cost (mean, 99th
// percentile, worst); --draw-stage N draws stage N only, for a check with drawing that
// costs one stage's time (exit code 2 when the run never plays it); --demo plays the file as the title's attract demo (data/mihon.rpy)
// is played.
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/replay_check/replay_check.h"

int main(int argc, char** argv)
{
    std::string gameFolder, replayPath, expectPath;
    bool draw = false;
    int drawnStage = 0;
    bool demo = false;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--draw") {
            draw = true;
        } else if (arg == "--draw-stage" && i + 1 < argc) {
            char* end = nullptr;
            const long stage = std::strtol(argv[++i], &end, 10);
            if (*argv[i] == '\0' || *end != '\0' || stage < 1 || stage > INT_MAX) {
                positional = -1;
                break;
            }
            draw = true;
            drawnStage = static_cast<int>(stage);
        } else if (arg == "--demo") {
            demo = true;
        } else if (arg == "--expect" && i + 1 < argc) {
            expectPath = argv[++i];
        } else if (positional == 0 && arg.rfind("--", 0) != 0) {
            gameFolder = arg;
            positional++;
        } else if (positional == 1 && arg.rfind("--", 0) != 0) {
            replayPath = arg;
            positional++;
        } else {
            positional = -1;
            break;
        }
    }
    if (positional != 2) {
        std::fprintf(stderr, "usage: replay_check <game folder> <replay file> [--expect list] [--draw | --draw-stage N] [--demo]\n");
        return 2;
    }
    // Headless unless told otherwise: no window, no sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::vector<replay_check::CheckPoint> expected;
    if (!expectPath.empty()) {
        std::ifstream in(expectPath, std::ios::binary);
        std::string error;
        if (!in || !replay_check::ParseCheckPoints(std::string(std::istreambuf_iterator<char>(in), {}), &expected, &error)) {
            std::fprintf(stderr, "replay_check: cannot read the list %s%s%s\n", expectPath.c_str(),
                         error.empty() ? "" : ": ", error.c_str());
            return 2;
        }
    }

    const auto start = std::chrono::steady_clock::now();
    const replay_check::CheckRun run = replay_check::CheckReplayFile(gameFolder, replayPath, draw, demo, drawnStage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!run.error.empty()) {
        std::fprintf(stderr, "replay_check: %s\n", run.error.c_str());
        return 2;
    }
    std::fputs(replay_check::FormatCheckPoints(run.points).c_str(), stdout);
    // A frame lasts 17 ms in play.
    const std::string drawn = !draw ? "" : drawnStage > 0 ? ", stage " + std::to_string(drawnStage) + " drawn" : ", drawn";
    std::printf("# %lld frames in %.2f s (%.2f s of play), %.0f times real time (%.0f in play)%s\n",
                static_cast<long long>(run.frames), seconds, run.playSeconds, run.frames * 0.017 / seconds,
                run.frames * 0.017 / run.playSeconds, drawn.c_str());
    std::printf("# the chained digest took %.2f s\n", run.digestSeconds);
    for (const replay_check::StageDrawCost& c : run.drawCosts) {
        std::printf("# stage %d drawn: %lld frames, mean %.2f ms, 99th percentile %.2f ms, worst %.2f ms\n", c.stage,
                    static_cast<long long>(c.frames), c.meanMs, c.p99Ms, c.worstMs);
    }
    if (expectPath.empty()) return 0;
    const std::vector<std::string> differences = replay_check::CompareCheckPoints(expected, run.points);
    for (const std::string& d : differences) std::printf("DIFFERENT: %s\n", d.c_str());
    std::printf("%s\n", differences.empty() ? "replay_check: as expected" : "replay_check: NOT as expected");
    return differences.empty() ? 0 : 1;
}
