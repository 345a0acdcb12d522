// The whole-program soak: the real program run headless on a game folder, started again
// and again through the title at a stage and difficulty the seed picks (every pair comes
// up in turn), played with random keys held in bursts, paused now and then to restart,
// save, load or resume, continued or quit on GAME OVER. At every stage start the pools
// must hold what the map holds there, and at every play frame no record may name a freed
// one. One generator of the soak's own, seeded by the seed, decides everything, so a seed
// plays the same run again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace soak {

struct Options {
    uint32_t seed = 1;
    long frames = 10000;     // play frames before the soak stops
    bool verbose = false;    // each segment and each stage start on stderr
    // Called at every stage start before the pools are checked: the tool's own tests put
    // a fault there.
    std::function<void()> atStageStart;
};

// How a stage started: loaded from the title or after a clear, restarted from the pause
// menu, continued after GAME OVER, loaded from a slot, or the ship back after a death.
enum class StartKind : char { Load = 'L', Restart = 'R', Continue = 'C', SlotLoad = 'S', Respawn = 'D' };

struct StageStart {
    int segment;
    long frame;          // play frames before it
    int stage;
    int difficulty;
    int checkpoint;
    StartKind kind;
    uint64_t hash;       // the game state hash at the start
    bool operator==(const StageStart&) const = default;
};

struct Result {
    std::vector<StageStart> starts;
    long playFrames = 0;
    long programFrames = 0;
    int segments = 0;
    int deaths = 0, gameOvers = 0, continues = 0, quits = 0, gameEnds = 0, clears = 0;
    int pauses = 0, resumes = 0, restarts = 0, saves = 0, loads = 0;
    bool segmentStarted[9][5] = {};   // [stage][difficulty] a segment began there
    std::string finding;              // empty when the soak found nothing
    double seconds = 0.0;
};

// Runs the soak on the data/ folder of gameFolder, in a scratch working folder of its own
// (options, records and save slots start empty there). False when the program could not
// be run at all; a finding stops the run and is described in result->finding.
bool Run(const std::string& gameFolder, const Options& options, Result* result);

}  // namespace soak
