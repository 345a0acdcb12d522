// One pass of a stage's frame loop: input, the pause toggle, then exactly one of a
// pause-menu frame, a warp-aiming frame or a play frame, and the exits. The program's
// frame loop and the tests run this same pass; only the end of the frame differs.
#pragma once

#include <cstdint>

// Ends the frame: FinishFrame in the program (present, pump messages, hold the 17 ms
// period); a stand-in without a window or pacing in tests and tools. False means the
// window was closed.
using FrameEndFunction = bool (*)();

// Runs one pass. True while the frame loop goes on; false once gStageEnd is set or
// gRunning has become 0 (gStage is then 0 as well).
bool RunStageFramePass(FrameEndFunction frameEnd);

// A frame end for headless runs: nothing shown, nothing waited for, never closed.
bool FrameEndWithoutWindow();

constexpr int32_t RESULT_SCREEN_TIMER = 240;    // from here the play field stands still
constexpr int32_t STAGE_END_TIMER = 9999;       // the stage ends once the clear timer passes it
