/*
 * Sets up the starting state for a run, a stage and a checkpoint respawn, and ranks a cleared
 * stage. ResetPlayerForStage chooses between a continue, a retry and a new stage, then saves
 * score, extend, lives and shield as the stage-start values that a later retry restores.
 * StartStageAtCheckpoint places the scroll, view and ship from the checkpoint and resets the
 * weapons and every pool through InitStagePools. It then spawns enemies over the view's tiles.
 */
#include "playfield/stage_start.h"

#include <cstdint>

#include "playfield/effect_pool.h"
#include "playfield/enemy_update.h"
#include "playfield/hearts_and_banners.h"
#include "playfield/map_grids.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"
#include "core/play_state.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "playfield/scene_drawing.h"
#include "playfield/screen_shake.h"
#include "playfield/map_scroll.h"
#include "playfield/scroll_state.h"
#include "playfield/truncation.h"
#include "core/achievements.h"
#include "core/music.h"
#include "core/run_state.h"
#include "core/trig_tables.h"

namespace {

// The ship and weapon reset a respawn needs, leaving lives, shield, score and skills as they are.
void ResetShipWeaponState()
{
    gWarpAimFrames = 0;
    gShieldGrace = 0;
    gPlayerBankFrame = 24;
    gVolleyDone = 0;
    gVolleyStep = 0;
    gVolleyTimer = 0;
    gShotHoldTimer = 0;
    gWarpGauge = WARP_GAUGE_FULL;
    gWarpAiming = 0;
    gWarpDrain = WARP_START_COST;
    gMuzzleOffsetX = 12;
    gMuzzleOffsetY = 0;
}

}  // namespace

void InitNewGame()
{
    gPlayerPrevX = gPlayerPrevY = gPlayerPrevMapX = gPlayerPrevMapY = 0.0;
    gPlayerX = gPlayerY = gPlayerMapX = gPlayerMapY = 0.0;
    gPlayerVelX = gPlayerVelY = gPlayerPushY = gPlayerRecoil = 0.0;
    gWarpTargetX = gWarpTargetY = gWarpOriginX = gWarpOriginY = 0.0;
    gDecoyX = gDecoyY = gDecoyMapX = gDecoyMapY = 0.0;
    // A decoy or a shake still going when the last run ended belongs to that run; left
    // here, a replay played after it would aim and draw differently from its recording.
    gDecoyOut = 0;
    StopScreenShake();
    gLives = 3;
    gLivesShown = 3;
    gPlayerHitRadius = 8;
    gPlayerHitOffsetX = 0;
    gPlayerHitOffsetY = 0;
    gPlayerMarginX = 8;
    gPlayerMarginTop = 4;
    gPlayerMarginBottom = 4;
    gPlayerAngle = 0;
    gWarpAimFrames = 0;
    gShieldGrace = 0;
    gVolleyStep = 0;
    gVolleyTimer = 0;
    gVolleyDone = 0;
    gShotHoldTimer = 0;
    gShieldPoints = 0;
    gWarpAiming = 0;
    gWarping = 0;
    gPlayerBankFrame = 24;
    gWarpGauge = WARP_GAUGE_FULL;
    gWarpDrain = WARP_START_COST;
    gMuzzleOffsetX = 12;
    gMuzzleOffsetY = 0;

    // Per skill, these give the highest level, the starting level and whether it starts unlocked.
    // The starting levels sum to 3, which becomes gTotalSkillLevel.
    static constexpr uint16_t kMaxLevels[SKILL_COUNT] = {8, 5, 5, 5, 8, 5, 5};
    static constexpr uint16_t kBaseLevels[SKILL_COUNT] = {1, 1, 1, 0, 0, 0, 0};
    static constexpr uint8_t kUnlocked[SKILL_COUNT] = {1, 1, 1, 0, 1, 1, 0};
    gTotalSkillLevel = 0;
    for (int s = 0; s < SKILL_COUNT; ++s) {
        gSkillMaxLevels[s] = kMaxLevels[s];
        gSkillBaseLevels[s] = kBaseLevels[s];
        gSkillUnlocked[s] = kUnlocked[s];
        gSkillLevels[s] = kBaseLevels[s];
        gTotalSkillLevel += kBaseLevels[s];
        gSkillPowers[s] = 0;
    }
    for (uint16_t& rank : gStageRanks) rank = 0;

    gScore = 0;
    gStageStartScore = 0;
    gExtendProgress = 0;
    gStageStartExtend = 0;
    gUpgradePointsGained = 0;
    gUpgradePoints = 0;
    gShipSaved = 0;
    gShipSavedAtStageStart = 0;
    gContinued = 0;
    gContinues = 0;
    gSpecialDeathKind = 0;
    gOmegaKills = 0;

    // The new run's values become the stage-start snapshot, so a retry of the first stage restores
    // them.
    gStageStartLives = gLives;
    gStageStartShield = gShieldPoints;
    gStageStartPointsGained = gUpgradePointsGained;
    gStageStartUpgradePoints = gUpgradePoints;
    for (int s = 0; s < SKILL_COUNT; ++s) gStageStartSkillLevels[s] = gSkillLevels[s];
}

void ResetPlayerForStage()
{
    gPlayerX = gPlayerY = gPlayerMapX = gPlayerMapY = 0.0;
    gPlayerVelX = gPlayerVelY = 0.0;
    gPlayerAngle = 0;
    gDeathTimer = 0;

    // A continue keeps gCheckpointIndex, zeroes score and extend, and gives 3 lives with no
    // shield.
    if (gRetry == 1 && gContinued == 1) {
        // A continue after game over: a fresh ship at the checkpoint reached.
        gScore = 0;
        gExtendProgress = 0;
        gLives = 3;
        gShieldPoints = 0;
    } else if (gRetry == 1) {
        gCheckpointIndex = 0;
        gStage7BossPhase = 0;
        gScore = gStageStartScore;
        gExtendProgress = gStageStartExtend;
        gLives = gStageStartLives;
        gShieldPoints = gStageStartShield;
    } else {
        gCheckpointIndex = 0;
        gStage7BossPhase = 0;
    }

    // Cleared so that the next retry is a plain one. The snapshot taken below is what that retry
    // restores.
    gContinued = 0;
    gStageStartScore = gScore;
    gStageStartExtend = gExtendProgress;
    gStageStartLives = gLives;
    gStageStartShield = gShieldPoints;
    gLivesShown = gLives;
    UpdateMaxPowerStats();
}

void InitStagePools()
{
    gStageFrame = 0;
    gStageCleared = 0;
    gViewMoved = 0;
    gKillCount = 0;
    gDestroyCount = 0;

    InitAllEnemies();
    InitAllFlyers();
    InitAllParts();
    InitAllPlayerShots();
    InitAllBullets();
    InitAllEffects();
    ClearHeartsAndBanners();

    StopScreenShake();

    gObstacleCount = 0;
    for (uint16_t& entry : gObstacleTable) entry = OBSTACLE_ENTRY_FREE;

    gLoopIndex = -1;
    gLoopDone[0] = 0;
    gLoopDone[1] = 0;
    gQuotaArmed = 0;
    gBossPresent = 0;

    for (int16_t layer = 0; layer < 2; ++layer) {
        // Each background layer follows the main scroll divided by its parallax divisor, so
        // gScrollX and gScrollY must be set first. A scroll of -800 with divisor 2 puts the layer
        // at -400 before wrapping.
        gBgScrollX[layer] = gScrollX / gBgParallaxDivisor[layer];
        gBgScrollY[layer] = gScrollY / gBgParallaxDivisor[layer];
        WrapBackgroundLayer(layer);
    }

    gSavedScrollSpeed = 0.0;
    gGravity = GRAVITY_DEFAULT;
    gWaterLevel = -224.0;
    gPlayerPushY = 0.0;

    gBossSlot = -1;
    gBossScrollDir = -1;
    gBossWallMode = -1;
    gBossWallPattern = -1;
    gExtraHammersFlag = -1;

    gFrontTilesBeforeBand5 = 0;
    gDrillRide = 0;
    gWaterSide = 0;
    gHeartsCollected = 0;
    gHeartGetTimer = 0;
}

void StartStageAtCheckpoint()
{
    // An out-of-range index, or a checkpoint stored with a negative x, leaves everything
    // untouched.
    if (gCheckpointIndex < 0 || gCheckpointIndex >= CHECKPOINT_COUNT) return;
    const double cx = gCheckpointX[gCheckpointIndex];
    const double cy = gCheckpointY[gCheckpointIndex];
    if (cx < 0.0) return;

    // The checkpoint's tile, with the scroll chips of the 5 by 5 block around it read into the
    // jump values.
    const int32_t c = TruncToInt32(cx) / 32;
    const int32_t r = TruncToInt32(cy) / 32;
    int16_t jumpX = 0, jumpY = 0;
    ReadScrollChips(c - 2, c + 2, r - 2, r + 2, &jumpX, &jumpY);

    ResetShipWeaponState();

    // The checkpoint's map point lands at view pixel 16, and the ship sits 208 pixels right of it.
    // A cx of 320 gives scroll -304 and ship map x 528.
    gScrollX = 16.0 - cx;
    gScrollY = 16.0 - cy;

    gPlayerX = -160.0;
    gPlayerY = 0.0;
    gPlayerMapX = 224.0 - gScrollX;
    gPlayerMapY = 192.0 - gScrollY;
    gPlayerPrevX = gPlayerX;
    gPlayerPrevY = gPlayerY;
    gPlayerPrevMapX = gPlayerMapX;
    gPlayerPrevMapY = gPlayerMapY;
    gPlayerVelX = gPlayerVelY = 0.0;
    gPlayerRecoil = 0.0;
    gWarpTargetX = gWarpTargetY = gWarpOriginX = gWarpOriginY = 0.0;
    gDecoyX = gDecoyY = gDecoyMapX = gDecoyMapY = 0.0;

    // One pixel against the scroll, so that the first scroll update sees the view's
    // leading tiles as new and reads their chips.
    gViewLeft = TruncToInt32(cx - 16.0);
    gViewTop = TruncToInt32(cy - 16.0);
    const double vx = gCosTable[gScrollDir & 1023] * gScrollSpeed;
    const double vy = gSinTable[gScrollDir & 1023] * gScrollSpeed;
    if (vx < 0.0) gViewLeft += 1;
    else if (vx > 0.0) gViewLeft -= 1;
    if (vy < 0.0) gViewTop += 1;
    else if (vy > 0.0) gViewTop -= 1;
    gViewRight = gViewLeft + 768;
    gViewBottom = gViewTop + 384;

    // The pools are reset after the scroll is set because InitStagePools derives the background
    // layers from it.
    InitStagePools();

    // The view's first tile. A cx of 320 gives (320 - 16) / 32 = 9.5, truncated to column 9, so
    // columns 9-32 are covered (24 columns by 12 rows for a 768 by 384 view).
    const int32_t c0 = TruncToInt32((cx - 16.0) * 0.03125);
    const int32_t r0 = TruncToInt32((cy - 16.0) * 0.03125);
    int32_t firstColumn = c0, lastColumn = c0 + 23, firstRow = r0, lastRow = r0 + 11;
    // Scroll directions 256 and 768 widen the range by a column on each side, while 0 and 512
    // widen it by a row above and below.
    if (gScrollDir % 512 == 256) {
        firstColumn -= 1;
        lastColumn += 1;
    } else if (gScrollDir % 512 == 0) {
        firstRow -= 1;
        lastRow += 1;
    }
    SpawnMapEnemies(firstColumn, lastColumn, firstRow, lastRow, NO_SKIP_COLUMN, 1);

    gLivesShown = gLives;
    ResetMusicVolumes();
    gFadeLevel = 255;
    gCeaseFire = 0;
    gExitDirection = 0xFFFF;
}

void ComputeStageRank()
{
    int16_t rank;
    // Collecting every heart gives 5. A stage with no hearts takes this branch when none were
    // collected, so the division below never sees a zero divisor in that case.
    if (gHeartsCollected >= gHeartsInStage) {
        rank = 5;
    } else {
        // Otherwise the rank is 2 to 4: 4 of 10 hearts gives 12 / 10 + 2 = 3.
        rank = static_cast<int16_t>(gHeartsCollected * 3 / gHeartsInStage + 2);
    }
    if (gDeaths >= 1 && rank >= 1) {
        // One death costs 1 step, and each two further deaths cost 1 more, so 3 deaths cost 2.
        rank = static_cast<int16_t>(rank - (1 + (gDeaths - 1) / 2));
        if (rank < 0) rank = 0;
    }
    // Missing the boss time limit costs one more step, but never below 0.
    if (gBossInTime == 0 && rank >= 1) rank -= 1;
    gStageBonus = rank * STAGE_RANK_BONUS;
    // Stored ranks run from 1 to 6, so rank 1 is stored as 2 with a bonus of 100000. The run's
    // table is written only for stages 1 to STAGE_RANK_COUNT.
    gStageRank = static_cast<uint16_t>(rank + 1);
    const int16_t stage = static_cast<int16_t>(gStage);
    if (stage >= 1 && stage <= STAGE_RANK_COUNT) gStageRanks[stage - 1] = static_cast<uint16_t>(rank + 1);
}
