/*
 * Draws everything over the play field each frame and drives the stage-clear timeline from
 * gStageClearTimer. DrawStatusAndOverlays first runs the staff roll and the timeline's one-time
 * events, the banner and the clear tune. Past the result frame it hands the frame to the result
 * screen. Otherwise it draws the warp aim, boss gauge, fade, status strip and pause menu in that
 * order, each later one on top. gTimelineSeen is the only state kept between calls, and the same
 * function is registered at start-up as the frozen-frame overlay.
 */
#include "shell/status_overlays.h"

#include <algorithm>

#include "core/bitmap_text.h"
#include "core/image_tables.h"
#include "core/music.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/staff_roll.h"
#include "kit/kit.h"
#include "playfield/angles.h"
#include "playfield/hearts_and_banners.h"
#include "playfield/player_ship.h"
#include "playfield/scene_drawing.h"
#include "playfield/ship_position.h"
#include "playfield/view_coordinates.h"
#include "shell/pause_menu_drawing.h"
#include "shell/result_sequence.h"

namespace {

constexpr int32_t kNoTimer = -1;
// The clear timer at the previous call. Frozen frames draw the same timer value again
// and again; the timeline's events belong to the frame that reached the value.
int32_t gTimelineSeen = kNoTimer;

const uint32_t kBarBack = PackColor(47, 47, 71);

// A bar's length: at least a pixel while anything is left, never past its box.
int BarLength(int32_t value, int32_t full, int length)
{
    if (value <= 0) return 0;
    return std::clamp(static_cast<int>(static_cast<int64_t>(value) * length / full), 1, length);
}

// Lines sit 30 pixels apart from y 384 and move up one pixel per call. Once the last line's y is
// -10 or less, the count is zeroed and the roll ends; with ten lines that happens at offset 664.
void DrawStaffRoll()
{
    const int count = std::min<int>(gStaffLineCount, STAFF_LINE_MAX);
    if (count <= 0) return;
    for (int i = 0; i < count; ++i) {
        const int y = 384 + 30 * i - gStaffRollOffset;
        if (y >= -9 && y <= 649) DrawBigText(32, y, gStaffLines[i], 1);
    }
    if (384 + 30 * (count - 1) - gStaffRollOffset <= -10) gStaffLineCount = 0;
    gStaffRollOffset = static_cast<int16_t>(gStaffRollOffset + 1);
}

void DrawWarpAim()
{
    const int ax = ConvertXInt(COORD_VIEW_TO_PIXEL, gWarpTargetX);
    const int ay = ConvertYInt(COORD_VIEW_TO_PIXEL, gWarpTargetY);
    DrawLineSegment(ax, ay, ConvertXInt(COORD_MAP_TO_PIXEL, gPlayerMapX), ConvertYInt(COORD_MAP_TO_PIXEL, gPlayerMapY),
                    PackColor(91, 163, 165), 1);
    // The two rings turn opposite ways at 8 angle units a frame out of 1024. They are scaled by
    // the warp gauge, so 6400 gives 1.0 and 3200 gives 0.5.
    const int turn = (8 * gWarpAimFrames) % 1024;
    const double scale = gWarpGauge / 6400.0;
    if (gAimImages[2] > 0) DrawImageRotated(ax, ay, scale, AngleToRadians(static_cast<int16_t>(turn)), gAimImages[2], 1);
    if (gAimImages[1] > 0)
        DrawImageRotated(ax, ay, scale, AngleToRadians(static_cast<int16_t>(1023 - turn)), gAimImages[1], 1);
    if (gAimImages[0] > 0) DrawImageRotated(ax, ay, 1.0, 0.0, gAimImages[0], 1);
}

void DrawBossGauge()
{
    const bool shipBelowRight = gPlayerX > 0.0 && gPlayerY > 0.0;
    SetBlendMode(shipBelowRight ? KIT_BLEND_ALPHA : KIT_BLEND_NONE, shipBelowRight ? 64 : 0);
    DrawRectangle(605, 363, 755, 375, kBarBack, 1);
    const int v = std::clamp<int>(gBossGauge, 0, 150);
    // Up to 150 pixels, shifting from red toward green as it fills: 10 gives (245, 115, 155) and
    // 150 gives (105, 255, 155).
    if (v > 0) DrawRectangle(605, 363, 605 + v, 375, PackColor(255 - v, v + 105, 155), 1);
    if (gBossGaugeImages[1] > 0) DrawImageAt(516, 358, gBossGaugeImages[1], 1);
    if (gBossGaugeImages[0] > 0) DrawImageAt(524, 359, gBossGaugeImages[0], 1);
    SetBlendMode(KIT_BLEND_NONE, 0);
}

void DrawStatusStrip()
{
    const uint32_t black = PackColor(0, 0, 0);
    if (gStage == 8) {
        DrawRectangle(0, 0, 768, 48, black, 1);
        DrawRectangle(0, 384, 768, 432, black, 1);
        return;
    }
    const int t = std::clamp<int>(gHeartGetTimer, 0, 16);
    DrawRectangle(245, 416, 379, 422, kBarBack, 1);
    const int shield = BarLength(gShieldPoints, 3200, 134);
    // The heart-get timer, held to 0..16, lifts the shield colour from (199, 82, 255) at 0 to
    // white at 16.
    if (shield > 0) DrawRectangle(245, 416, 245 + shield, 422, PackColor(199 + 56 * t / 16, 82 + 173 * t / 16, 255), 1);
    DrawRectangle(391, 416, 593, 422, kBarBack, 1);
    const int warp = BarLength(gWarpGauge, 6400, 202);
    if (warp > 0)
        DrawRectangle(391, 416, 391 + warp, 422, gWarpGauge > 640 ? PackColor(91, 163, 165) : PackColor(255, 0, 0), 1);
    if (gStatusFrameImage > 0) DrawImageAt(0, 384, gStatusFrameImage, 1);
    const int icons = std::min(static_cast<int>(gLivesShown) - 1, 8);
    for (int i = 0; i < icons && gLivesIcon > 0; ++i) DrawImageAt(6 + 28 * i, 392, gLivesIcon, 1);
    if (gItemImages[0][0] > 0) DrawImageAt(611, 392, gItemImages[0][0], 1);
    DrawSmallNumber(661, 400, 2, gHeartsCollected);
    DrawSmallNumber(709, 400, 2, gHeartsInStage);
    DrawHud();
}

void DrawFade()
{
    SetBlendMode(KIT_BLEND_ALPHA, gFadeLevel);
    DrawRectangle(0, 0, 768, 432, PackColor(0, 0, 0), 1);
    SetBlendMode(KIT_BLEND_NONE, 0);
}

[[maybe_unused]] const bool kEndsFrozenFrames = (SetFrozenFrameOverlay(DrawStatusAndOverlays), true);

}  // namespace

void DrawStatusAndOverlays()
{
    SetClipRect(0, 0, 768, 432);
    DrawStaffRoll();
    const int32_t t = gStageClearTimer;
    // True only on the first call that sees this timer value, so the banner and the tune fire once
    // however many frozen frames repeat it.
    const bool firstVisit = t != gTimelineSeen;
    gTimelineSeen = t;
    if (t > RESULT_SCREEN_FRAME) {
        RunResultScreen(firstVisit);
        return;
    }
    if (firstVisit && t == CLEAR_BANNER_FRAME) {
        AddBanner(gBossInTime > 0 ? BANNER_VICTORY : BANNER_TIME_OVER, 265, 160);
    }
    if (firstVisit && t == CLEAR_TUNE_FRAME) {
        StopMusic();
        PlayMusic(3);
    }
    // While fast-forwarding nothing more is drawn, though the timeline events above have already
    // fired.
    if (gFastForwardPhase != 0) return;
    if (gWarpAiming) DrawWarpAim();
    if (gBossGaugeVisible == 1) DrawBossGauge();
    // The fade is drawn over the aim and the boss gauge but under the status strip and pause menu,
    // which stay unfaded.
    if (gFadeLevel > 0) DrawFade();
    DrawStatusStrip();
    if (gPaused) DrawPauseMenu();
}
