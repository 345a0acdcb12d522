// korvane_autopilot: records a steered run on a game folder's data/ as a replay file, or
// plays a replay file back and tells how far it goes and how fast.
//   korvane_autopilot GAME_FOLDER OUT.rpy [--stages N] [--difficulty D] [--lookahead FRAMES]
//                     [--boss-lookahead FRAMES] [--jobs N] [--escape-budget N] [--first-stage N]
//                     [--trace] [--skills L0,L1,...]
//                     [--search-every CHOICES] [--verbose] [--checkpoint-every FRAMES]
//                     [--retries N] [--ending good|bad|any] [--keep OLD.rpy STAGES]
//                     [--progress FILE.rpy]
//   korvane_autopilot --play GAME_FOLDER FILE.rpy
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "shell/write_whole_file.h"
#include "tools/autopilot/autopilot.h"

namespace {

// Every malformed command line ends here, so exit status 2 means a usage error, while 1 is kept
// for files that cannot be read or written and for runs that fail.
int Usage()
{
    std::fprintf(stderr,
                 "usage: korvane_autopilot GAME_FOLDER OUT.rpy [--stages N] [--difficulty D]\n"
                 "                         [--lookahead FRAMES] [--search-every CHOICES] [--verbose]\n"
                 "                         [--boss-lookahead FRAMES] [--jobs N] [--escape-budget N] [--first-stage N]\n"
                 "                         [--trace] [--skills L0,L1,...]\n"
                 "                         [--checkpoint-every FRAMES] [--retries N] [--ending good|bad|any]\n"
                 "                         [--keep OLD.rpy STAGES] [--progress FILE.rpy]\n"
                 "       korvane_autopilot --play GAME_FOLDER FILE.rpy\n");
    return 2;
}

// Reads the whole replay file, plays it back on the folder's data and prints what was cleared, the
// ships lost and the speed against real time; returns 1 when the file cannot be opened or the
// playback does not run.
int Play(const std::string& folder, const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "korvane_autopilot: cannot read %s\n", file.c_str());
        return 1;
    }
    // The extra parentheses keep this a variable rather than a function declaration; the braced
    // `{}` is the default end-of-stream iterator, so the whole file is read.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    autopilot::Playback p;
    if (!autopilot::PlayBack(folder, bytes, &p)) {
        std::fprintf(stderr, "korvane_autopilot: the playback did not run\n");
        return 1;
    }
    std::printf("stages cleared:");
    for (int s : p.stagesCleared) std::printf(" %d", s);
    std::printf("%s\n", p.gameEnd ? " (GAME END)" : "");
    std::printf("ships lost: %d\n", p.shipsLost);
    // Play frames run at 60 a second, so 36000 frames are 600 s of game; played in 5 s that prints
    // 120 times real time, and a zero time prints 0 rather than dividing by zero.
    const double realSeconds = p.playFrames / 60.0;
    std::printf("%d play frames (%.1f s at 60 fps) played in %.2f s: %.0f times real time\n", p.playFrames,
                realSeconds, p.seconds, p.seconds > 0 ? realSeconds / p.seconds : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The play form is recognized only with exactly four arguments; every other call is a
    // recording, with argv[1] the game folder and argv[2] the output file.
    if (argc == 4 && std::strcmp(argv[1], "--play") == 0) return Play(argv[2], argv[3]);
    if (argc < 3) return Usage();
    autopilot::Options options;
    // Each option that takes a value checks that the value exists; without it the option falls
    // through to the final else and prints the usage.
    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--verbose") options.verbose = true;
        else if (arg == "--trace") options.trace = true;
        else if (arg == "--skills" && i + 1 < argc) {
            // Comma-separated levels in the skill screen's order, for trying one stage.
            for (const char* p = argv[++i]; *p;) {
                // strtol parses one number and leaves end just past it: "1,0,2" gives 1, 0 and 2,
                // with each comma stepped over, and the loop stops at the terminating NUL.
                char* end = nullptr;
                options.skills.push_back(static_cast<int>(std::strtol(p, &end, 10)));
                if (end == p) break;
                p = *end == ',' ? end + 1 : end;
            }
        }
        else if (arg == "--stages" && i + 1 < argc) options.lastStage = std::atoi(argv[++i]);
        else if (arg == "--lookahead" && i + 1 < argc) options.lookahead = std::atoi(argv[++i]);
        else if (arg == "--boss-lookahead" && i + 1 < argc) options.bossLookahead = std::atoi(argv[++i]);
        else if (arg == "--jobs" && i + 1 < argc) options.jobs = std::atoi(argv[++i]);
        else if (arg == "--escape-budget" && i + 1 < argc) options.escapeBudget = std::atoi(argv[++i]);
        else if (arg == "--search-every" && i + 1 < argc) options.searchEvery = std::atoi(argv[++i]);
        else if (arg == "--difficulty" && i + 1 < argc) options.difficulty = static_cast<uint16_t>(std::atoi(argv[++i]));
        else if (arg == "--checkpoint-every" && i + 1 < argc) options.checkpointEvery = std::atoi(argv[++i]);
        else if (arg == "--first-stage" && i + 1 < argc) options.firstStage = std::atoi(argv[++i]);
        else if (arg == "--retries" && i + 1 < argc) options.retries = std::atoi(argv[++i]);
        else if (arg == "--keep" && i + 2 < argc) {
            // An earlier recording and how many of its stages to play back as they were.
            std::ifstream in(argv[++i], std::ios::binary);
            // Unlike the other options, `--keep` takes two values, the file and the stage count,
            // hence the `i + 2` check above; an unreadable file ends the program rather than
            // printing usage.
            if (!in) {
                std::fprintf(stderr, "korvane_autopilot: cannot read %s\n", argv[i]);
                return 1;
            }
            options.keep.assign(std::istreambuf_iterator<char>(in), {});
            // atoi gives 0 for a count that is not a number, so no stages of the old recording are
            // kept.
            options.keepStages = std::atoi(argv[++i]);
        }
        // The run plays in a scratch folder of its own: a relative name is taken from here.
        else if (arg == "--progress" && i + 1 < argc) options.progressFile = std::filesystem::absolute(argv[++i]).string();
        else if (arg == "--ending" && i + 1 < argc) {
            // "any" matches neither branch and leaves the default Any in place; any other word is
            // a usage error.
            const std::string_view ending = argv[++i];
            if (ending == "good") options.ending = autopilot::Options::Ending::Good;
            else if (ending == "bad") options.ending = autopilot::Options::Ending::Bad;
            else if (ending != "any") return Usage();
        }
        else return Usage();
    }
    autopilot::Result result;
    // On failure nothing is written to the output path.
    if (!autopilot::Record(argv[1], options, &result)) {
        std::fprintf(stderr, "korvane_autopilot: the run could not be recorded\n");
        return 1;
    }
    // The replay bytes are copied into a string because that is the form this write call takes.
    const std::string bytes(result.replay.begin(), result.replay.end());
    if (!WriteFileWhole(argv[2], bytes)) {
        std::fprintf(stderr, "korvane_autopilot: cannot write %s\n", argv[2]);
        return 1;
    }
    for (const autopilot::StageEnd& s : result.stages)
        std::printf("stage %d: %d frames, %d lives lost\n", s.stage, s.frames, s.deaths);
    // GAME END is reported over GAME OVER, and a run that reached neither is reported as stopped.
    std::printf("%zu bytes, %s%s, taken up again %d times\n", result.replay.size(),
                result.gameEnd ? "GAME END" : result.gameOver ? "GAME OVER" : "stopped",
                result.shipSaved ? " (ship saved)" : "", result.backoffs);
    return 0;
}
