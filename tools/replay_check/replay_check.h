// The headless replay checker: a replay file played through the stage loop with drawing
// off (or on) and no frame pacing, and the state hash taken at every stage end and at the
// last frame, in a text list that can be checked in and compared with a later run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace replay_check {

// "stage 2 cleared", "stage 3 game over", "stage 5 log ran out" ... and "last frame 12345"
// (the count of frame passes played), each with its hash and the digest chained over
// every play frame up to it: those of its stage at a stage end, those of the whole run
// at the last frame.
struct CheckPoint {
    std::string label;
    uint64_t hash;
    uint64_t chained;
    bool operator==(const CheckPoint&) const = default;
};

// What drawing one stage cost: the wall time of each of its frame passes, drawn and
// shown as the program's frame end shows them (the play logic in them takes a small
// fraction of a millisecond).
struct StageDrawCost {
    int stage = 0;
    int64_t frames = 0;
    double meanMs = 0.0;
    double p99Ms = 0.0;     // nearest rank: no more than 1 frame in 100 took longer
    double worstMs = 0.0;
};

struct CheckRun {
    std::vector<CheckPoint> points;
    std::vector<StageDrawCost> drawCosts;   // one per stage drawn, in play order
    int64_t frames = 0;
    double playSeconds = 0.0;   // wall time of the stage loop alone, for the speed report
    double digestSeconds = 0.0; // of which spent on the chained digest
    std::string error;    // why the run could not be played; empty when it was
};

// Plays the replay in gReplayLog (as its loader leaves it) from its first stage. The
// working folder must be the game folder and the kit started. With draw each frame is
// drawn into the game screen and presented as in play (nothing waited for), and the
// frame times of every stage drawn are summed up in drawCosts; a
// drawnStage above 0 limits the drawing to that stage, and a run that never plays it is
// an error (nothing would have been drawn). With demo it plays as the title's attract
// demo does (three stages at most).
CheckRun PlayLoadedReplay(bool draw, bool demo = false, int drawnStage = 0);

// Starts the kit headless, loads replayPath (relative to the folder the call starts in),
// plays it from gameFolder and ends the kit; the working folder is put back afterwards.
CheckRun CheckReplayFile(const std::string& gameFolder, const std::string& replayPath, bool draw, bool demo = false,
                         int drawnStage = 0);

// The figures of one stage from its frame times in milliseconds (zeros for none).
StageDrawCost SummarizeDrawCost(int stage, std::vector<double> frameMs);

// One "label: hash chained digest" line per point (16 hexadecimal digits each).
std::string FormatCheckPoints(const std::vector<CheckPoint>& points);
// The lines of a list written by FormatCheckPoints; blank lines and lines from '#' on are
// skipped. False, with the line that is not understood in *error, on a malformed list.
bool ParseCheckPoints(const std::string& text, std::vector<CheckPoint>* points, std::string* error);
// One line per difference (a point missing, added or with another hash); empty when equal.
std::vector<std::string> CompareCheckPoints(const std::vector<CheckPoint>& expected,
                                            const std::vector<CheckPoint>& got);

}  // namespace replay_check
