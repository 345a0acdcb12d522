// The result screen after a stage clear: its lines appear one after another, the stage
// is rated and the bonus goes to the score, driven by the clear timer.
#pragma once

#include <cstdint>

constexpr int32_t RESULT_HEARTS_FRAME = 280;
constexpr int32_t RESULT_MISSES_FRAME = 320;
constexpr int32_t RESULT_TIME_LIMIT_FRAME = 360;
constexpr int32_t RESULT_RANK_FRAME = 400;
constexpr int32_t RESULT_SCORE_FRAME = 440;
constexpr int32_t RESULT_END_FRAME = 740;
constexpr int32_t RESULT_SKIP_TO = 9920;     // the stage ends 80 frames later
constexpr int32_t RESULT_HEART_BONUS = 10000;

extern int32_t gResultBonus;                 // points gathered by the result screen; 0 at stage load

// One frame of the result screen (clear timer above 240); firstVisit is false when the
// same timer value is drawn again (a frozen frame), so no event repeats.
void RunResultScreen(bool firstVisit);
