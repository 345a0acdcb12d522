/*
 * Adds points to the score and to the progress toward the next extra life, saturating both at 32
 * bits. It grants one life when the progress reaches EXTEND_POINTS and then caps the score at
 * SCORE_MAX.
 */
#include "playfield/score.h"

#include <algorithm>

#include "core/play_state.h"
#include "core/sound_effects.h"

namespace {

constexpr int16_t SE_EXTEND = 12;

int32_t SaturatingAdd(int32_t a, int32_t b)
{
    // Widening to 64 bits means a sum such as INT32_MAX + 1 clamps instead of wrapping negative.
    int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

} // namespace

void AddScore(int32_t points)
{
    gScore = SaturatingAdd(gScore, points);
    gExtendProgress = SaturatingAdd(gExtendProgress, points);
    if (gExtendProgress >= EXTEND_POINTS) {
        gExtendProgress -= EXTEND_POINTS;
        gLives = static_cast<uint16_t>(gLives + 1);
        gLivesShown = gLives;
        RequestSoundEffect(0, SE_EXTEND);
    }
    // The cap comes after the extend check, so points above SCORE_MAX still count toward lives.
    if (gScore > SCORE_MAX) gScore = SCORE_MAX;
}
