// The replay log of the run being recorded or played: the difficulty, each stage's seven
// skill levels, and one input byte per recorded frame.
#pragma once

#include <cstdint>
#include <vector>

extern std::vector<int32_t> gReplayLog;
extern int32_t gReplayPos;     // the next element to record or play
