// The autopilot: plays the real program headless on a game folder, choosing each play
// frame's keys from the game state, so that the game itself records an ordinary replay.
// It looks ahead by forking the process: each child holds one candidate direction for a
// few dozen frames and reports whether the ship lived, so the whole game state is saved
// and restored without naming any of it. It also backs off: every few seconds of play the
// process forks a checkpoint that waits while the run goes on, and when the ship is lost
// the run is taken up again from the checkpoint with a wider, differently shuffled search.
// Deterministic where it only looks: the game's generator and one of the tool's own seeded
// by checkpoint and attempt, candidates tried in a fixed order. A fork costs far more
// than the frames a look plays, so the costly search for ways out (looks that branch) is
// kept for stage 5's boss fight, and there for the choices that no plain look survives.
// Its looks share one budget among those running at once, so there the course may vary
// with the machine's timing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace autopilot {

struct Options {
    uint16_t difficulty = 1;     // NORMAL
    int firstStage = 1;          // a run started later than stage 1 (for trying one stage)
    std::vector<int> skills;     // levels the skills take as that stage starts (trying only)
    int lastStage = 8;           // the recording stops once this stage is cleared
    int lookahead = 36;          // frames each candidate is tried for
    int bossLookahead = 60;      // the same in stage 5's boss fight
    int jobs = 3;                // look-ahead children run at once
    // In stage 5's boss fight, when no candidate played through its look keeps the ship
    // alive and its shield, a candidate counts as lost only when no way out of it is
    // found: after its own moves the look branches every `branchEvery` frames into the
    // other directions, at most `escapeBudget` branches for one choice.
    int branchEvery = 8;
    int escapeBudget = 400;
    int decisionEvery = 4;       // frames between choices
    int searchEvery = 4;         // choices between searches of every direction
    int maxFrames = 200000;      // program frames before giving up
    bool verbose = false;        // progress on stderr
    bool trace = false;          // each choice while a boss is present, on stderr
    // Backing off: a checkpoint every this many play frames (0: none, lives are simply
    // spent), tried again this many times when the ship is lost before the next one, and
    // then the one before. Checkpoints older than `keepCheckpoints` are let go.
    int checkpointEvery = 300;
    int retries = 5;
    int keepCheckpoints = 12;
    int lossBudget = 30;         // runs lost past the deepest checkpoint before a life is spent
    // Which ending to steer for: stage 6's boss beaten quickly saves the ship (good), held
    // fire until its arm has let go does not (bad); any takes what comes.
    enum class Ending { Any, Good, Bad } ending = Ending::Any;
    // A run taken up from an earlier recording: the first `keepStages` stages of `keep` (a
    // replay file's bytes) are played back as they were, and the steering records on from
    // the end of the last of them. What the game changed since shows from that stage on
    // only, so a recording need not search again through stages that still play the same.
    std::vector<uint8_t> keep;
    int keepStages = 0;
    // When named, the log as far as the last stage cleared is written here at each stage
    // end: a recording that fails later can be taken up again from it with `keep`.
    std::string progressFile;
};

struct StageEnd {
    int stage;
    int frames;                  // play frames of the stage
    int deaths;                  // lives lost in it
};

struct Result {
    std::vector<uint8_t> replay;      // the replay file's bytes (low byte of each log element)
    std::vector<StageEnd> stages;     // each stage cleared, in order
    bool gameEnd = false;             // the run reached GAME END
    bool gameOver = false;            // the last life was lost
    int programFrames = 0;
    bool shipSaved = false;           // the stage 6 rescue succeeded
    int backoffs = 0;                 // times the run was taken up again from a checkpoint
};

// Records a run on the data/ folder of gameFolder. The program runs in a scratch working
// folder of its own (options, records and saves land there, not in the game folder).
// Returns false when the program could not be run at all.
bool Record(const std::string& gameFolder, const Options& options, Result* result);

// The stages of a replay file's log played back through the title's REPLAY path, on
// gameFolder's data: how far it went and how long it took.
struct Playback {
    std::vector<int> stagesCleared;
    bool gameEnd = false;
    int playFrames = 0;
    int shipsLost = 0;  // times the ship was hit and began to die
    double seconds = 0.0;
};
// onStageEnd, when given, is called at the first frame end after each stage's frame loop
// ended, with the stage played.
bool PlayBack(const std::string& gameFolder, const std::vector<uint8_t>& replay, Playback* playback,
              std::function<void(int stage)> onStageEnd = nullptr);

}  // namespace autopilot
