// The ReplayLog of the run being recorded or played: element 0 the difficulty, then
// per stage the seven skill levels and one ReplayInput byte per recorded frame.
#pragma once

#include <cstdint>
#include <vector>

#include "core/play_state.h"

extern std::vector<int32_t> gReplayLog;
extern int32_t gReplayPos;            // index of the next element to record or to play

// ReplayInput bits.
constexpr int32_t INPUT_UP = 0x01;
constexpr int32_t INPUT_RIGHT = 0x02;
constexpr int32_t INPUT_DOWN = 0x04;
constexpr int32_t INPUT_LEFT = 0x08;
constexpr int32_t INPUT_SHOT = 0x10;
constexpr int32_t INPUT_WARP = 0x20;

// True when playback wants an element and the log has none left (a replay shorter
// than its run, or one whose skill levels were refused). The frame loop ends the
// replay or the demo then, as it does on WARP.
bool IsReplayLogExhausted();

// Playback at a skill screen: takes the next seven elements as the skill levels.
// When fewer than seven are left or one is outside 0..gSkillMaxLevels, nothing is
// stored, the log is marked as run out and the answer is false.
bool TakeReplaySkillLevels(uint16_t levels[SKILL_COUNT]);
