// Score and the extra life every 1,000,000 points.
#pragma once

#include <cstdint>

constexpr int32_t SCORE_MAX = 99999999;
constexpr int32_t EXTEND_POINTS = 1000000;

// Adds to the score and to the progress toward the next extra life; at most one extra
// life per call, the rest of the progress carried over.
void AddScore(int32_t points);
