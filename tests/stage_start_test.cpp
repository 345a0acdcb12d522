/*
 * Tests the stage-start steps of the game. The stage rank and bonus come from hearts, deaths and
 * boss time. A fresh stage, a retry and a continue each reset the ship in their own way. A new
 * game sets the base skills. A checkpoint start places the view, the ship and the flagged map
 * placements, and empties every pool. Each test begins after the fixture's normal-mode run start,
 * so the checkpoint test reads the view that start left behind.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "playfield/stage_start.h"
#include "playfield/map_scroll.h"
#include "tests/kept_game_state.h"
#include "tests/play_fixture.h"

namespace {

using namespace play_fixture;

// Clears gStage, gRetry and gContinued after each test, because several tests here set them by
// hand.
class StageStartTest : public GameStateTest {
protected:
    void SetUp() override { StartFixtureRun(PLAYMODE_NORMAL); }
    void TearDown() override
    {
        gStage = 0;
        gRetry = 0;
        gContinued = 0;
    }
};

TEST_F(StageStartTest, RankFromHeartsDeathsAndBossTime)
{
    struct Case {
        uint16_t collected, inStage, deaths;
        int32_t bossInTime;
        uint16_t rankPlusOne;
    };
    // Each case lists hearts collected, hearts in the stage, deaths, boss time and the expected
    // rank plus one. With 4 of 10 hearts and boss time 3, the rank falls from 4 at no deaths to 3
    // at one and to 2 at three or four. With boss time 0, one death already gives 2.
    const Case cases[] = {
        {0, 0, 0, 3, 6},  {10, 10, 0, 3, 6}, {4, 10, 0, 3, 4}, {4, 10, 1, 3, 3}, {4, 10, 3, 3, 2},
        {4, 10, 4, 3, 2}, {4, 10, 1, 0, 2},  {4, 10, 4, 0, 1}, {0, 7, 0, 3, 3},  {6, 7, 0, 3, 5},
        {1, 10, 9, 0, 1},
    };
    for (const Case& c : cases) {
        // At stage 3 the rank is stored in gStageRanks[2], one below the stage number.
        gStage = 3;
        gHeartsCollected = c.collected;
        gHeartsInStage = c.inStage;
        gDeaths = c.deaths;
        gBossInTime = c.bossInTime;
        ComputeStageRank();
        EXPECT_EQ(gStageRank, c.rankPlusOne) << c.collected << "/" << c.inStage << " hearts, " << c.deaths
                                             << " deaths, boss time " << c.bossInTime;
        // The bonus is 100000 for each step above the lowest: a rank plus one of 4 gives 300000.
        EXPECT_EQ(gStageBonus, (c.rankPlusOne - 1) * 100000);
        EXPECT_EQ(gStageRanks[2], c.rankPlusOne);
    }
    // Entry 6 is cleared first, and stage 8 must leave it at 0.
    gStage = 8;
    gStageRanks[6] = 0;
    ComputeStageRank();
    EXPECT_EQ(gStageRanks[6], 0) << "the ending stage has no entry";
}

// A fresh stage and a plain retry start from checkpoint 0; a retry restores the
// snapshot; a continue keeps the checkpoint reached with a fresh score, three ships and
// no shield.
TEST_F(StageStartTest, FreshStageRetryAndContinue)
{
    struct Case {
        const char* name;
        uint8_t retry, continued;
        int16_t checkpoint;
        int32_t score, extend;
        uint16_t lives, shield;
    };
    // Fresh keeps the live 777 score, 1 ship and 900 shield. Retry restores the 5000, 2, 3200
    // snapshot. Continue keeps checkpoint 4 but zeroes the score and gives 3 ships.
    const Case cases[] = {
        {"fresh", 0, 0, 0, 777, 123, 1, 900},
        {"retry", 1, 0, 0, 5000, 40, 2, 3200},
        {"continue", 1, 1, 4, 0, 0, 3, 0},
    };
    for (const Case& c : cases) {
        // The snapshot and the live values are all different, so each expectation shows which one
        // a field was taken from.
        gStageStartScore = 5000;
        gStageStartExtend = 40;
        gStageStartLives = 2;
        gStageStartShield = 3200;
        gScore = 777;
        gExtendProgress = 123;
        gLives = 1;
        gShieldPoints = 900;
        gCheckpointIndex = 4;
        gStage7BossPhase = 2;
        gDeathTimer = 30;
        gPlayerX = 55.0;
        gRetry = c.retry;
        gContinued = c.continued;
        ResetPlayerForStage();
        EXPECT_EQ(gCheckpointIndex, c.checkpoint) << c.name;
        // The stage 7 boss phase is cleared only when the checkpoint goes back to 0; a continue
        // keeps phase 2.
        EXPECT_EQ(gStage7BossPhase, c.checkpoint == 0 ? 0 : 2) << c.name;
        EXPECT_EQ(gScore, c.score) << c.name;
        EXPECT_EQ(gLives, c.lives) << c.name;
        EXPECT_EQ(gShieldPoints, c.shield) << c.name;
        EXPECT_EQ(gDeathTimer, 0) << c.name;
        EXPECT_EQ(gPlayerX, 0.0) << c.name;
        EXPECT_EQ(gContinued, 0) << c.name;
        EXPECT_EQ(gExtendProgress, c.extend) << c.name;
        // The snapshot is written again from whatever values the case ended with.
        EXPECT_EQ(gStageStartScore, c.score) << c.name << ": the new snapshot";
        EXPECT_EQ(gStageStartExtend, c.extend) << c.name;
        EXPECT_EQ(gStageStartShield, c.shield) << c.name;
        EXPECT_EQ(gStageStartLives, c.lives) << c.name;
        EXPECT_EQ(gLivesShown, c.lives) << c.name;
    }
}

TEST_F(StageStartTest, NewGameStartsFromBaseSkillsAndThreeShips)
{
    // Every field starts far from its new-game value, so each reset shows.
    gScore = 999;
    gLives = 0;
    gSkillLevels[SKILL_SHOT] = 7;
    gStageRanks[3] = 5;
    gDecoyOut = 40;   // the last run ended with a decoy out
    gPlayerHitRadius = 3;
    gPlayerHitOffsetX = 2;
    gPlayerHitOffsetY = 2;
    gPlayerMarginX = gPlayerMarginTop = gPlayerMarginBottom = 0;
    gShieldPoints = 3200;
    gExtendProgress = 999;
    gWarping = 1;
    gWarpDrain = 900;
    gMuzzleOffsetX = 30;
    gUpgradePoints = 4;
    gContinues = 2;
    gSpecialDeathKind = 4;
    // Max levels and unlocked flags are zeroed, so InitNewGame must fill both tables.
    for (int s = 0; s < SKILL_COUNT; ++s) gSkillMaxLevels[s] = gSkillUnlocked[s] = 0;
    InitNewGame();
    EXPECT_EQ(gPlayerHitRadius, 8);
    EXPECT_EQ(gPlayerHitOffsetX, 0);
    EXPECT_EQ(gPlayerHitOffsetY, 0);
    EXPECT_EQ(gPlayerMarginX, 8);
    EXPECT_EQ(gPlayerMarginTop, 4);
    EXPECT_EQ(gPlayerMarginBottom, 4);
    EXPECT_EQ(gShieldPoints, 0);
    EXPECT_EQ(gExtendProgress, 0);
    EXPECT_EQ(gWarping, 0);
    EXPECT_EQ(gWarpDrain, 640);
    EXPECT_EQ(gMuzzleOffsetX, 12);
    EXPECT_EQ(gUpgradePoints, 0);
    EXPECT_EQ(gContinues, 0);
    EXPECT_EQ(gSpecialDeathKind, 0);
    EXPECT_EQ(gStageStartLives, 3);
    const uint16_t maxLevels[SKILL_COUNT] = {8, 5, 5, 5, 8, 5, 5};
    const uint8_t unlocked[SKILL_COUNT] = {1, 1, 1, 0, 1, 1, 0};
    for (int s = 0; s < SKILL_COUNT; ++s) {
        EXPECT_EQ(gSkillMaxLevels[s], maxLevels[s]) << "skill " << s;
        EXPECT_EQ(gSkillUnlocked[s], unlocked[s]) << "skill " << s;
    }
    EXPECT_EQ(gScore, 0);
    EXPECT_EQ(gDecoyOut, 0);
    EXPECT_EQ(gLives, 3);
    // Only the first three skills start at level 1, and their sum of 3 is gTotalSkillLevel.
    const uint16_t base[SKILL_COUNT] = {1, 1, 1, 0, 0, 0, 0};
    for (int s = 0; s < SKILL_COUNT; ++s) {
        EXPECT_EQ(gSkillLevels[s], base[s]);
        EXPECT_EQ(gStageStartSkillLevels[s], base[s]);
        EXPECT_EQ(gSkillPowers[s], 0);
    }
    EXPECT_EQ(gTotalSkillLevel, 3);
    EXPECT_EQ(gStageRanks[3], 0);
    EXPECT_EQ(gWarpGauge, 6400);
    EXPECT_EQ(gPlayerBankFrame, 24);
}

// The checkpoint's tile becomes the view's top-left tile; the ship sits 224 pixels in;
// every pool starts empty but for what the view shows.
TEST_F(StageStartTest, StartAtCheckpointPlacesViewShipAndPools)
{
    // The checkpoint tile is column 2, row 1 of 32-pixel tiles. gScrollX is 16 - 80 = -64 and
    // gScrollY is 16 - 48 = -32, so the ship's map x is 224 + 64 = 288.
    EXPECT_EQ(gScrollX, 16.0 - (2 * 32 + 16));
    EXPECT_EQ(gScrollY, 16.0 - (1 * 32 + 16));
    EXPECT_EQ(gPlayerX, -160.0);
    EXPECT_EQ(gPlayerMapX, 224.0 - gScrollX);
    EXPECT_EQ(gScrollDir, 0);
    // Column 2 gives 64, less 1 when the scroll speed is above zero.
    EXPECT_EQ(gViewLeft, 2 * 32 - (gScrollSpeed > 0.0 ? 1 : 0)) << "one pixel against a moving scroll";
    // The view is 768 wide and 384 tall.
    EXPECT_EQ(gViewRight, gViewLeft + 768);
    EXPECT_EQ(gViewTop, 1 * 32) << "no vertical scroll: the checkpoint tile's top";
    EXPECT_EQ(gViewBottom, gViewTop + 384);
    EXPECT_EQ(gFadeLevel, 255);
    EXPECT_EQ(gExitDirection, 0xFFFF);
    EXPECT_EQ(gWarpGauge, 6400);
    // The comparison is exact, so the expected double must equal the stored gravity to the last
    // bit.
    EXPECT_EQ(gGravity, 0.23999999463558197);
}

// A loop that a stage object released must hold again after a death or a new run, or the
// released loop would leak across restarts and break replays.
TEST_F(StageStartTest, RestartHoldsEveryScrollLoopAgain)
{
    // Loops marked released, with index 1, must be held again and the index returned to -1.
    gLoopDone[0] = 1;
    gLoopDone[1] = 1;
    gLoopIndex = 1;
    StartStageAtCheckpoint();
    EXPECT_EQ(gLoopDone[0], 0);
    EXPECT_EQ(gLoopDone[1], 0);
    EXPECT_EQ(gLoopIndex, -1);
}

// A restart leaves nothing of the lost ship's weapons: no volley half fired or waiting,
// a full warp gauge at its starting cost, the ship level.
TEST_F(StageStartTest, ARestartStartsTheShipsWeaponsAfresh)
{
    // Every weapon and motion value starts away from its start value, so a restart must reset each
    // one.
    gWarpAimFrames = 9;
    gShieldGrace = 2;
    gPlayerBankFrame = 70;
    gVolleyDone = 1;
    gVolleyStep = 3;
    gVolleyTimer = 3;
    gShotHoldTimer = 17;
    gWarpGauge = 100;
    gWarpAiming = 1;
    gWarpDrain = 900;
    gMuzzleOffsetX = 30;
    gMuzzleOffsetY = 5;
    gPlayerRecoil = 3.0;
    gPlayerVelX = gPlayerVelY = 2.0;
    gWarpOriginX = gWarpTargetY = 7.0;
    gDecoyX = gDecoyMapY = 5.0;
    gLivesShown = 9;
    gCeaseFire = 1;
    StartStageAtCheckpoint();
    EXPECT_EQ(gPlayerRecoil, 0.0);
    EXPECT_EQ(gPlayerVelX, 0.0);
    EXPECT_EQ(gPlayerVelY, 0.0);
    EXPECT_EQ(gWarpOriginX, 0.0);
    EXPECT_EQ(gWarpTargetY, 0.0);
    EXPECT_EQ(gDecoyX, 0.0);
    EXPECT_EQ(gDecoyMapY, 0.0);
    // The shown ship count follows the real one again.
    EXPECT_EQ(gLivesShown, gLives);
    EXPECT_EQ(gCeaseFire, 0);
    EXPECT_EQ(gWarpAimFrames, 0);
    EXPECT_EQ(gShieldGrace, 0);
    EXPECT_EQ(gPlayerBankFrame, 24);
    EXPECT_EQ(gVolleyDone, 0);
    EXPECT_EQ(gVolleyStep, 0);
    EXPECT_EQ(gVolleyTimer, 0);
    EXPECT_EQ(gShotHoldTimer, 0);
    EXPECT_EQ(gWarpGauge, 6400);
    EXPECT_EQ(gWarpAiming, 0);
    EXPECT_EQ(gWarpDrain, 640);
    EXPECT_EQ(gMuzzleOffsetX, 12);
    EXPECT_EQ(gMuzzleOffsetY, 0);
}

TEST_F(StageStartTest, AbsentCheckpointChangesNothing)
{
    // Checkpoint 5 is absent, so the ship, the scroll, enemy slot 3 and the stage frame must all
    // keep their values.
    gCheckpointIndex = 5;    // the fixture map has checkpoints 0 and 1 only
    gPlayerX = 77.0;
    gScrollX = -500.0;
    gEnemies[3].typeId = 2;
    gStageFrame = 99;
    StartStageAtCheckpoint();
    EXPECT_EQ(gPlayerX, 77.0);
    EXPECT_EQ(gScrollX, -500.0);
    EXPECT_EQ(gEnemies[3].typeId, 2);
    EXPECT_EQ(gStageFrame, 99);
    // Slot 3 was left live by the call, so it is freed here for later tests.
    gEnemies[3].typeId = -1;
}

TEST_F(StageStartTest, PoolsAndStageValuesReset)
{
    // A record goes into each pool, and each stage value is set away from its start.
    gEnemies[10].typeId = 1;
    gBullets[5].typeId = 3;
    gPlayerShots.state[7] = SHOT_FLYING;
    SpawnHeart(0, 100.0, 100.0);
    AddBanner(BANNER_VICTORY, 1, 2);
    gShakeOn = 1;
    gShakeX = 3;
    gObstacleCount = 4;
    gObstacleTable[2] = 17;
    gGravity = -0.24;
    gWaterSide = 1;
    gHeartsCollected = 3;
    gBossSlot = 40;
    gStageCleared = 1;
    gStageFrame = 500;
    gKillCount = 7;
    gDestroyCount = 7;
    gQuotaArmed = 1;
    gBossPresent = 1;
    gWaterLevel = 10.0;
    gPlayerPushY = 2.0;
    gSavedScrollSpeed = 1.5;
    gBossScrollDir = 3;
    gBossWallMode = 3;
    gBossWallPattern = 3;
    gExtraHammersFlag = 3;
    gDrillRide = 1;
    gFrontTilesBeforeBand5 = 9;
    gHeartGetTimer = 9;
    InitStagePools();
    EXPECT_EQ(gStageFrame, 0);
    EXPECT_EQ(gKillCount, 0);
    EXPECT_EQ(gDestroyCount, 0);
    EXPECT_EQ(gQuotaArmed, 0);
    EXPECT_EQ(gBossPresent, 0);
    // The water level starts at -224 and the three boss values at -1.
    EXPECT_EQ(gWaterLevel, -224.0);
    EXPECT_EQ(gPlayerPushY, 0.0);
    EXPECT_EQ(gSavedScrollSpeed, 0.0);
    EXPECT_EQ(gBossScrollDir, -1);
    EXPECT_EQ(gBossWallMode, -1);
    EXPECT_EQ(gBossWallPattern, -1);
    EXPECT_EQ(gExtraHammersFlag, -1);
    EXPECT_EQ(gDrillRide, 0);
    EXPECT_EQ(gFrontTilesBeforeBand5, 0);
    EXPECT_EQ(gHeartGetTimer, 0);
    EXPECT_EQ(gEnemies[10].typeId, -1);
    EXPECT_EQ(gBullets[5].typeId, -1);
    EXPECT_EQ(gPlayerShots.state[7], SHOT_FREE);
    // A freed shot slot also gets endsOnHit 1 and scale 100 back.
    EXPECT_EQ(gPlayerShots.endsOnHit[7], 1);
    EXPECT_EQ(gPlayerShots.scale[7], 100.0);
    EXPECT_EQ(gHearts[0].state, HEART_FREE);
    EXPECT_EQ(gBanners[0].state, 0);
    EXPECT_EQ(gShakeOn, 0);
    EXPECT_EQ(gShakeX, 0);
    EXPECT_EQ(gObstacleCount, 0);
    EXPECT_EQ(gObstacleTable[2], OBSTACLE_ENTRY_FREE);
    EXPECT_EQ(gGravity, GRAVITY_DEFAULT);
    EXPECT_EQ(gWaterSide, 0);
    EXPECT_EQ(gHeartsCollected, 0);
    EXPECT_EQ(gBossSlot, -1);
    EXPECT_EQ(gStageCleared, 0);
}

// A restart spawns the flagged placements of the view, its top-left tile (10, 10), and one
// tile more on each side across the scroll: rows 9 and 22 for a level scroll, columns 9
// and 34 for an upright one, neither for a slanted one. Flagged cells just past those
// bounds, and an unflagged cell in the middle, stay empty.
TEST_F(StageStartTest, ARestartSpawnsTheFlaggedPlacementsOfTheViewAndOneTileAcrossTheScroll)
{
    using Cell = std::pair<int, int>;   // column, row
    // Direction chips 0, 4 and 2 give a scroll direction of chip * 64: 0, 256 and 128.
    const struct {
        const char* name;
        int directionChip;
        std::set<Cell> spawned;
    } cases[] = {
        {"level", 0, {{10, 15}, {33, 15}, {20, 9}, {20, 10}, {20, 21}, {20, 22}}},
        {"upright", 4, {{9, 15}, {10, 15}, {33, 15}, {34, 15}, {20, 10}, {20, 21}}},
        {"slanted", 2, {{10, 15}, {33, 15}, {20, 10}, {20, 21}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FmfFixture map(64, 40, STAGE_MAP_LAYERS, 16, EMPTY_VALUE);
        map.At(MAP_LAYER_MARKERS, 10, 10) = ChipValue(80);                 // checkpoint 0
        map.At(MAP_LAYER_MARKERS, 9, 10) = ChipValue(c.directionChip);
        map.At(MAP_LAYER_MARKERS, 9, 11) = ChipValue(18);                 // speed 1.0
        LoadStageMap(map);
        std::vector<Cell> cells;
        // The view spans columns 10 to 33 (768 / 32 = 24 tiles) and rows 10 to 21 (384 / 32 = 12).
        // The test cells sit on each edge, one tile past it and two tiles past it.
        for (int column : {8, 9, 10, 33, 34, 35}) cells.push_back({column, 15});
        for (int row : {8, 9, 10, 21, 22, 23}) cells.push_back({20, row});
        for (const auto& [column, row] : cells) {
            // Each test cell gets placement code 65 and a set flag.
            gPlacementGrid[row][column] = 65;
            gPlacementFlagGrid[row][column] = 1;
        }
        // The middle cell is given code 65 without a flag, and must not be spawned.
        gPlacementGrid[15][20] = 65;   // not flagged
        gCheckpointIndex = 0;
        StartStageAtCheckpoint();
        // ASSERT stops the case if the direction chip was not read, since the expected spawns
        // depend on the scroll direction.
        ASSERT_EQ(gScrollDir, c.directionChip * 64);
        std::set<Cell> spawned;
        for (const Enemy& e : gEnemies) {
            // The spawn parameters hold a placement's column and row, so the set of live enemies
            // can be compared cell for cell.
            if (e.typeId >= 0) spawned.insert({e.spawnParam1, e.spawnParam2});
        }
        EXPECT_EQ(spawned, c.spawned);
    }
}

}  // namespace
