/*
 * Draws one frame of the stage result screen from gStageClearTimer. Each line appears once the
 * timer reaches its threshold and stays on later frames. Bonuses gather in gResultBonus at exact
 * timer values, only on a first visit. They are added to the score in one step at
 * RESULT_SCORE_FRAME. From RESULT_END_FRAME the timer is pushed to RESULT_SKIP_TO so the stage
 * ends.
 */
#include "shell/result_sequence.h"

#include <cstdio>

#include "core/achievements.h"
#include "core/bitmap_text.h"
#include "core/image_tables.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "kit/kit.h"
#include "playfield/score.h"
#include "playfield/stage_start.h"

int32_t gResultBonus = 0;

namespace {

void Line(int x, int y, const char* text) { DrawBigText(x, y, text, 1); }

}  // namespace

void RunResultScreen(bool firstVisit)
{
    if (gStage == 8) {
        // No result screen after the ending; jumping only from below keeps the last 80
        // frames counting.
        if (gStageClearTimer < RESULT_SKIP_TO) gStageClearTimer = RESULT_SKIP_TO;
        return;
    }
    const int32_t t = gStageClearTimer;
    char text[64];
    DrawRectangle(0, 0, 768, 432, PackColor(0, 0, 0), 1);
    if (gResultImage > 0) DrawImageAt(0, 0, gResultImage, 1);
    std::snprintf(text, sizeof text, "STAGE%d CLEARED", gStage);
    Line(100, 40, text);

    if (t >= RESULT_HEARTS_FRAME) {
        if (gItemImages[0][0] > 0) DrawImageAt(93, 93, gItemImages[0][0], 1);
        std::snprintf(text, sizeof text, "%02d / %02d", gHeartsCollected, gHeartsInStage);
        Line(140, 90, text);
        // Seven hearts show as BONUS 70000PTS.
        std::snprintf(text, sizeof text, "BONUS %dPTS", RESULT_HEART_BONUS * gHeartsCollected);
        Line(140, 110, text);
        // Banked on this one timer value; a repeated frame with firstVisit false adds nothing.
        if (t == RESULT_HEARTS_FRAME) {
            if (firstVisit) gResultBonus += RESULT_HEART_BONUS * gHeartsCollected;
            return;
        }
    }
    if (t >= RESULT_MISSES_FRAME) {
        std::snprintf(text, sizeof text, "MISS * %d", gDeaths);
        Line(100, 160, text);
    }
    if (t >= RESULT_TIME_LIMIT_FRAME) {
        Line(100, 210, "Destroy boss before time limit");
        Line(100, 230, gBossInTime > 0 ? "succeeded" : "failed");
    }
    if (t >= RESULT_RANK_FRAME) {
        // ComputeStageRank runs before gStageBonus is read, and only once, on the frame the rank
        // first shows.
        if (t == RESULT_RANK_FRAME && firstVisit) {
            ComputeStageRank();
            gResultBonus += gStageBonus;
        }
        std::snprintf(text, sizeof text, "STAGE%d RESULT", gStage);
        Line(100, 280, text);
        Line(100, 300, "RANK");
        // The rank indexes gMedalImages only when below MEDAL_IMAGES, and a missing image is
        // skipped.
        if (gStageRank < MEDAL_IMAGES && gMedalImages[gStageRank] > 0) DrawImageAt(168, 297, gMedalImages[gStageRank], 1);
        std::snprintf(text, sizeof text, "BONUS %dPTS", gStageBonus);
        Line(100, 320, text);
        if (gStageRank >= 6) UnlockAchievement(STAGECLEAR_SRANK);
        if (gDifficulty == DIFF_HARD) UnlockAchievement(STAGECLEAR_HARD);
        if (gDifficulty == DIFF_INSANE) UnlockAchievement(STAGECLEAR_INSANE);
    }
    if (t == RESULT_SCORE_FRAME) {
        if (firstVisit) AddScore(gResultBonus);
        return;
    }
    // From 740 on, the timer jumps to 9920; a timer already past 9920 is left alone.
    if (t >= RESULT_END_FRAME && t < RESULT_SKIP_TO) gStageClearTimer = RESULT_SKIP_TO;
}
