/*
 * Draws the top status line: the frame rate when the period is 17 ms or less, the difficulty
 * label, the higher of the stored hi-score and the live score (so a beaten record rises as it is
 * beaten), and the score. The line is half transparent while the ship is high.
 */
#include <algorithm>

#include "core/bitmap_text.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "kit/kit.h"
#include "playfield/ship_position.h"
#include "shell/frame_end.h"
#include "shell/status_overlays.h"

void DrawHud()
{
    // Out of the ship's way while it flies along the top.
    if (gPlayerY < -96.0) SetBlendMode(KIT_BLEND_ALPHA, 128);
    if (gFrameMillis <= 17) {
        DrawSmallText(610, 5, "FPS+");
        DrawSmallNumber(610, 5, 6, gFps + 1);
    }
    if (gDifficulty < 6) DrawSmallText(690, 5, gDifficultyLabels[gDifficulty]);
    const int32_t best = gDifficulty < DIFFICULTY_COUNT ? std::max(gHiScores[gDifficulty], gScore) : gScore;
    DrawSmallText(240, 5, "HI-SCORE+");
    DrawSmallNumber(240, 5, 17, best);
    DrawSmallText(5, 5, "SCORE+");
    DrawSmallNumber(5, 5, 14, gScore);
    SetBlendMode(KIT_BLEND_NONE, 100);
}
