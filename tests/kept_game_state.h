// Every global of the game a test may change: the run and the play field, the pools, the
// map, the image and sound tables, the shell's screens, the options and the records. The
// game's own tables built once (sines, names) are left out. Tests keep them through
// GameStateTest, and the leftover check (test_main.cpp) compares them around each test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/balance_table.h"
#include "core/game_random.h"
#include "core/image_tables.h"
#include "core/input.h"
#include "core/music.h"
#include "core/play_state.h"
#include "core/replay_log.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "core/staff_roll.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_update.h"
#include "playfield/hearts_and_banners.h"
#include "playfield/map_grids.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"
#include "playfield/play_frame.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "playfield/scene_drawing.h"
#include "playfield/screen_shake.h"
#include "playfield/scroll_state.h"
#include "playfield/ship_position.h"
#include "playfield/spawn_interface.h"
#include "shell/frame_end.h"
#include "shell/image_assets.h"
#include "shell/pause_menu_texts.h"
#include "shell/replay_files.h"
#include "shell/result_sequence.h"
#include "shell/save_load_screens.h"
#include "shell/save_slot_list.h"
#include "shell/screenshots.h"
#include "shell/skill_screen.h"
#include "shell/steam_leaderboards.h"
#include "shell/title_menu.h"
#include "tests/kept_globals.h"

// Registers each game global with the KeptGlobals it is given. The calls follow the include list
// above, one per header, with the replay list and the generator last because they need their own
// handling; a new global belongs in the call for its header.
inline void KeepGameState(KeptGlobals& kept)
{
    KEEP_GLOBALS(kept, gBalance);
    // The map chip table and the loaded-stage and loaded-map marks are here, so a test that calls
    // ForgetLoadedImages to empty them still leaves them as it found them.
    KEEP_GLOBALS(kept, gAimImages, gBossGaugeImages, gBulletImages, gEffectImages, gEnemyImages, gFlyerImages,
                 gFontLarge, gFontLarge2, gFontMini, gFontSmall, gFontSmall2, gItemImages, gLaserTailImages,
                 gLivesIcon, gMapChipImages, gMapImagesLoaded, gMapImagesStage, gMedalImages, gPartImages,
                 gPauseWindowImage, gSaveSelectImage, gShieldImages, gShipImages, gStageImagesLoaded,
                 gStageImagesStage, gStatusFrameImage, gTargetImages, gWeaponImages);
    // These are the per-key and per-button hold counters that InputTest's ClearCounters zeroes and
    // UpdateInput advances.
    KEEP_GLOBALS(kept, gButtonFrames, gKeyFrames);
    KEEP_GLOBALS(kept, gIntroPlaying, gMusicFade, gMusicFadingSlot, gMusicHandles, gMusicIntroOf, gMusicPlayType,
                 gMusicSet, gMusicSlot, gMusicSlotFade);
    KEEP_GLOBALS(kept, gBossGauge, gBossGaugeVisible, gBossInTime, gBossWallMode, gBossWallPattern, gCeaseFire,
                 gCheckpointIndex, gContinues, gDeathTimer, gDeaths, gDestroyCount, gDrillRide, gExitDirection,
                 gExtendProgress, gExtraHammersFlag, gGravity, gHeartGetTimer, gHeartsCollected, gHeartsInStage,
                 gKillCount, gKillQuota, gLives, gLivesShown, gScore, gShieldPoints, gShipSaved,
                 gShipSavedAtStageStart, gSkillBaseLevels, gSkillLevels, gSkillMaxLevels, gSkillPowers,
                 gSkillUnlocked, gSpecialDeathKind, gStage7BossPhase, gStageBonus, gStageCleared, gStageRank,
                 gStageRanks, gStageStartExtend, gStageStartLives, gStageStartPointsGained, gStageStartScore,
                 gStageStartShield, gStageStartSkillLevels, gStageStartUpgradePoints, gTotalSkillLevel,
                 gUpgradePoints, gUpgradePointsGained, gWaterLevel, gWaterSide);
    KEEP_GLOBALS(kept, gReplayLog, gReplayPos);
    // The key and pad bindings are kept, so the rebinding done by
    // EachBoundKeyPressesItsOwnButtonOnly is undone whether or not that test reaches its own
    // restore at the end. gPlayMode, gPaused, gStage and gShotHeldAfterPause, which the input
    // tests set, are kept here too.
    KEEP_GLOBALS(kept, gBestRanks, gContinued, gDifficulty, gDifficultyLabels, gDifficultyNames, gEndReason,
                 gFadeLevel, gFastForwardPhase, gFrameMillis, gHiScores, gKeyDown, gKeyLeft, gKeyPause,
                 gKeyReset, gKeyRight, gKeyScreenShot, gKeyShot, gKeyUp, gKeyWarp, gLanguageJapanese,
                 gLastClearedStage, gMusicVolume, gPadDown, gPadLeft, gPadPause, gPadRight, gPadScreenShot,
                 gPadShot, gPadUp, gPadWarp, gPauseCursor, gPaused, gPlayMode, gPractice, gReachedStage,
                 gResultImage, gRetry, gRunning, gScreenShotNumber, gScreenSize, gSeVolume, gShotHeldAfterPause,
                 gSoftRestart, gStage, gStageClearTimer, gStageEnd, gStageFrame, gStandardSet,
                 gTitleReturnToConfig, gWindowed);
    KEEP_GLOBALS(kept, gSeCooldown, gSeHandles, gSeRequest);
    KEEP_GLOBALS(kept, gStaffLineCount, gStaffLines, gStaffRollOffset);
    KEEP_GLOBALS(kept, gEffects);
    KEEP_GLOBALS(kept, gBossPresent, gQuotaArmed);
    KEEP_GLOBALS(kept, gBanners, gHearts);
    // The map grids and their loop, checkpoint and event points are kept as one group, so a test
    // that loads one map leaves no grid behind for the next.
    KEEP_GLOBALS(kept, gBgGrid, gBgRows, gCheckpointX, gCheckpointY, gCollisionGrid, gEventPointCol, gEventPointRow,
                 gLastCheckpoint, gLoopEndCol, gLoopEndRow, gLoopStartCol, gLoopStartRow, gMapColumns, gMapRows,
                 gPlacementFlagGrid, gPlacementGrid, gPlacementParamGrid, gRearTileGrid, gSlopeGrid, gTerrainGrid);
    KEEP_GLOBALS(kept, gBgColumnBase, gBgColumns, gBgLoopX, gBgLoopY, gBgMode, gBgParallaxDivisor, gBgScrollX,
                 gBgScrollY, gBgShiftX, gBgShiftY, gBgVisible, gBossScrollDir, gBossSlot, gFrontTilesBeforeBand5,
                 gLoopDone, gLoopIndex, gSavedScrollSpeed, gScrollDir, gScrollSpeed, gViewBottom, gViewLeft,
                 gViewMoved, gViewRight, gViewTop);
    // The enemy, bullet, flyer and part pools are kept whole, so objects one test spawns never
    // appear in the next test's pools.
    KEEP_GLOBALS(kept, gBullets, gEnemies, gEnemyBandEnd, gFlyers, gParts);
    KEEP_GLOBALS(kept, gObstacleCount, gObstacleTable);
    KEEP_GLOBALS(kept, gPlayFrameServices);
    KEEP_GLOBALS(kept, gPlayerAngle, gPlayerBankFrame, gPlayerHitOffsetX, gPlayerHitOffsetY, gPlayerHitRadius,
                 gPlayerMarginBottom, gPlayerMarginTop, gPlayerMarginX, gPlayerPrevMapX, gPlayerPrevMapY,
                 gPlayerPrevX, gPlayerPrevY, gPlayerPushY, gPlayerVelX, gPlayerVelY, gShieldGrace,
                 gWarpAimFrames, gWarpAiming, gWarpDrain, gWarpGauge, gWarpOriginX, gWarpOriginY, gWarpTargetX,
                 gWarpTargetY, gWarping);
    KEEP_GLOBALS(kept, gMuzzleOffsetX, gMuzzleOffsetY, gOmegaActive, gOmegaKills, gPlayerRecoil, gPlayerShots,
                 gShotHoldTimer, gVolleyDone, gVolleyStep, gVolleyTimer);
    KEEP_GLOBALS(kept, gBackTileSplitChip, gTerrainSplitChip);
    KEEP_GLOBALS(kept, gShakeAmplitude, gShakeDuration, gShakeFrame, gShakeOn, gShakeX, gShakeY);
    KEEP_GLOBALS(kept, gScrollX, gScrollY);
    KEEP_GLOBALS(kept, gDecoyMapX, gDecoyMapY, gDecoyOut, gDecoyX, gDecoyY, gPlayerMapX, gPlayerMapY, gPlayerX,
                 gPlayerY);
    KEEP_GLOBALS(kept, gEnemySpawnSerial);
    // The frame timing and screen surfaces from frame_end are kept, so a test that runs frames
    // leaves no pending frame or FPS count behind.
    KEEP_GLOBALS(kept, gFps, gFpsFrameCount, gFpsTime, gFramePending, gGameScreen, gLastFrameMillis, gShotScreen);
    KEEP_GLOBALS(kept, gStageAssetsLoaded);
    KEEP_GLOBALS(kept, gPauseTexts);
    KEEP_GLOBALS(kept, gReplayNames);
    KEEP_GLOBALS(kept, gResultBonus);
    KEEP_GLOBALS(kept, gSaveSlotLoadedInRun);
    KEEP_GLOBALS(kept, gSlotDateText, gSlotLives, gSlotScore, gSlotStageText, gSlotUsed);
    KEEP_GLOBALS(kept, gScreenShotsOff);
    KEEP_GLOBALS(kept, gSkillFlash);
    KEEP_GLOBALS(kept, gLeaderboards);
    KEEP_GLOBALS(kept, gDifficultyCursor, gDisplayCursor, gPracticeStageIndex);
    // gReplayList gets its own equality: two lists match only if they have the same length and
    // each pair of entries has equal name and index. Any other field of ReplayListEntry is not
    // compared, so a change to it alone is not reported.
    kept.Keep("gReplayList", gReplayList, [](const std::vector<ReplayListEntry>& a, const std::vector<ReplayListEntry>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ReplayListEntry& x, const ReplayListEntry& y) {
            return x.name == y.name && x.index == y.index;
        });
    });
    // The game's random generator is not kept as a variable. It is kept through a function pair,
    // GameRandomSeed and srand_game, under the label given here.
    kept.KeepThrough("the game's generator", GameRandomSeed, srand_game);
}

// Each KeptGameState registers the whole list in its constructor, so it covers every global above
// from the moment it exists.
class KeptGameState : public KeptGlobals {
public:
    KeptGameState() { KeepGameState(*this); }
};

// A test that leaves the game's globals as it found them, whatever its SetUp, TearDown and
// body change.
class GameStateTest : public testing::Test {
private:
    // As a member, kept_ is constructed before googletest calls SetUp and destroyed after
    // TearDown, so changes made in either are inside its span. In a derived fixture such as
    // InputTest, members like kit_ are constructed after kept_ and destroyed before it, so
    // whatever a KitSession does on teardown is also covered.
    KeptGameState kept_;
};
