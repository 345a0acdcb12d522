// korvane_soak: the whole program played headless with random keys on a freshly generated
// stand-in data set, every stage start held against the maps.
//   korvane_soak --seed N --frames F [--verbose] [--game GAME_FOLDER]
// Exit code 0 when the soak found nothing, 1 on a finding (told with the seed, segment and
// play frame that reproduce it), 2 on a bad command line or when the soak could not run.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "tools/datagen/datagen.h"
#include "tools/soak/soak.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: korvane_soak --seed N --frames F [--verbose] [--game GAME_FOLDER]\n");
    return 2;
}

bool ParseNumber(const char* text, long low, long high, long* out)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high) return false;
    *out = value;
    return true;
}

// The data set generated into a folder that goes away with it.
class GeneratedGame {
public:
    GeneratedGame()
    {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "korvane-soak-game-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        path_ = pattern;
        ok_ = datagen::GenerateDataSet(path_) > 0;
    }
    ~GeneratedGame()
    {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    GeneratedGame(const GeneratedGame&) = delete;
    GeneratedGame& operator=(const GeneratedGame&) = delete;
    bool Ok() const { return ok_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool ok_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    soak::Options options;
    bool seedGiven = false, framesGiven = false;
    std::string game;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        long value = 0;
        if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--seed" && i + 1 < argc && ParseNumber(argv[++i], 0, 0xFFFFFFFFL, &value)) {
            options.seed = static_cast<uint32_t>(value);
            seedGiven = true;
        } else if (arg == "--frames" && i + 1 < argc && ParseNumber(argv[++i], 1, 1L << 40, &value)) {
            options.frames = value;
            framesGiven = true;
        } else if (arg == "--game" && i + 1 < argc) {
            game = argv[++i];
        } else {
            return Usage();
        }
    }
    if (!seedGiven || !framesGiven) return Usage();

    GeneratedGame generated;
    if (game.empty()) {
        if (!generated.Ok()) {
            std::fprintf(stderr, "korvane_soak: the stand-in data set could not be generated\n");
            return 2;
        }
        game = generated.Path();
    }
    soak::Result r;
    if (!soak::Run(game, options, &r)) {
        std::fprintf(stderr, "korvane_soak: the program could not be run on %s\n", game.c_str());
        return 2;
    }
    int stagesAndDifficulties = 0;
    for (const auto& stage : r.segmentStarted)
        for (bool started : stage) stagesAndDifficulties += started ? 1 : 0;
    std::printf("seed %u: %ld play frames (%ld program frames) in %.1f s, %.0f play frames a second\n", options.seed,
                r.playFrames, r.programFrames, r.seconds, r.seconds > 0 ? r.playFrames / r.seconds : 0.0);
    std::printf("%d segments over %d of 40 stages and difficulties, %zu stage starts\n", r.segments,
                stagesAndDifficulties, r.starts.size());
    std::printf("%d deaths, %d GAME OVER (%d continued, %d quit), %d GAME END, %d stages cleared\n", r.deaths,
                r.gameOvers, r.continues, r.quits, r.gameEnds, r.clears);
    std::printf("%d pauses: %d resumed, %d restarts, %d saves, %d loads\n", r.pauses, r.resumes, r.restarts, r.saves,
                r.loads);
    if (!r.finding.empty()) {
        std::printf("FINDING: %s\n", r.finding.c_str());
        return 1;
    }
    return 0;
}
