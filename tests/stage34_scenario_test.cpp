// Stages 3 and 4 played headless on their fixture stages from the first checkpoint: the
// bosses come in, are killed through the damage routines (or left to their time limits),
// and the stage clears with its score, quota and achievements. The ship is kept out of
// harm's way (its shield grace held) so the script does not depend on its dodging.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "core/achievements.h"
#include "playfield/enemy_update.h"
#include "playfield/object_damage.h"
#include "playfield/part_lists.h"
#include "store/steam_api.h"
#include "tests/stage34_fixture.h"
#include "tests/stage_run_fixture.h"
#include "tests/store_stats.h"
#include "tools/datagen/datagen.h"

namespace {

using namespace stage34_fixture;

class Stage34ScenarioTest : public stage_run_fixture::StageRunTest {
protected:
    // Kills what is open of each boss this frame: a pod, core or weak point with hit
    // points above 0 takes them all; a boss body likewise.
    static void KillOpenTargets(int stage)
    {
        for (Enemy& e : gEnemies) {
            if (e.typeId < 0 || e.state != ENEMY_ACTIVE) continue;
            VisitListedParts(&e, [&e, stage](Part* p, uint16_t) {
                const bool target = stage == 3 ? (e.typeId == 24 && p->frame >= 5 && p->frame <= 8) ||
                                                     (e.typeId == 29 && p->frame >= 6 && p->frame <= 9) ||
                                                     (e.typeId == 27 && e.frame != 1 && p->inListA == 0)
                                               : e.typeId == 29 && p->typeId == 29;
                if (target && p->state == PART_ACTIVE && p->hitPoints > 0) DamagePart(p, p->hitPoints);
                return false;
            });
            if (stage == 4 && e.typeId == 24 && e.hitPoints > 0) DamageEnemy(&e, e.hitPoints);
        }
    }

    // Plays until the stage is cleared or the frame limit; answers the frames played.
    static int PlayUntilClear(int stage, bool kill, int limit)
    {
        for (int frame = 0; frame < limit; ++frame) {
            gShieldGrace = 2;
            gShieldPoints = 0;   // no shield burst: its shots would score on their own
            Frame();
            if (kill) KillOpenTargets(stage);
            if (gStageCleared == 1) return frame;
        }
        return limit;
    }

    // The frames after a clear in which the last boss pays its end (the stage 4 boss 65
    // frames after its kill, a half one frame after).
    static void Settle()
    {
        for (int i = 0; i < 80; ++i) {
            gShieldGrace = 2;
            gShieldPoints = 0;
            Frame();
        }
    }

};

TEST_F(Stage34ScenarioTest, Stage3BossesKilledClearTheStageWithScoreAndAchievements)
{
    DataFolder data;
    StartRun(3, PLAYMODE_NORMAL);
    gLives = 99;
    ASSERT_EQ(gKillQuota, 2);
    const int frames = PlayUntilClear(3, true, 20000);
    EXPECT_LT(frames, 20000);
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gKillCount, 2);
    EXPECT_EQ(gDestroyCount, 2);
    EXPECT_EQ(gBossInTime, 3);
    Settle();
    // The small fry that ram the ship pay their own points besides.
    EXPECT_GE(gScore, 50000 + 50000 + 2 * 50000) << "mid-boss, wheel split, two halves";
    EXPECT_TRUE(Unlocked(KILLBOSS_3_1));
    EXPECT_TRUE(Unlocked(KILLBOSS_3_2));
    EXPECT_EQ(gExitDirection, 768);
}

TEST_F(Stage34ScenarioTest, Stage3WheelAndHalvesKilledScoreExactly)
{
    StartRun(3, PLAYMODE_NORMAL, DIFF_NORMAL, true);
    gLives = 99;
    EXPECT_LT(PlayUntilClear(3, true, 12000), 12000);
    Settle();
    EXPECT_EQ(gScore, 50000 + 2 * 50000) << "wheel split, two halves";
    EXPECT_EQ(gBossInTime, 3);
}

TEST_F(Stage34ScenarioTest, Stage3BossesTimedOutStillClearTheStageWithoutTheDestroyBonus)
{
    StartRun(3, PLAYMODE_NORMAL, DIFF_NORMAL, true);
    gLives = 99;
    const int frames = PlayUntilClear(3, false, 12000);
    EXPECT_LT(frames, 12000);
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gKillCount, 2);
    EXPECT_EQ(gDestroyCount, 0);
    EXPECT_EQ(gBossInTime, 0);
    EXPECT_EQ(gScore, 50000) << "the split pays on both roads, the halves only when destroyed";
    EXPECT_TRUE(Unlocked(KILLBOSS_3_1));
    EXPECT_FALSE(Unlocked(KILLBOSS_3_2));
}

TEST_F(Stage34ScenarioTest, Stage3InReplayScoresButUnlocksNothing)
{
    DataFolder data;
    StartRun(3, PLAYMODE_REPLAY);
    gLives = 99;
    PlayUntilClear(3, true, 20000);
    Settle();
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_GE(gScore, 200000);
    EXPECT_FALSE(Unlocked(KILLBOSS_3_1));
    EXPECT_FALSE(Unlocked(KILLBOSS_3_2));
}

TEST_F(Stage34ScenarioTest, Stage4BossesKilledClearTheStageWithScoreAndAchievements)
{
    StartRun(4, PLAYMODE_NORMAL);
    gLives = 99;
    ASSERT_EQ(gKillQuota, 1);
    const int frames = PlayUntilClear(4, true, 20000);
    EXPECT_LT(frames, 20000);
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gDestroyCount, 1);
    EXPECT_EQ(gBossInTime, 3);
    Settle();
    EXPECT_GE(gScore, 50000 + 14800 + 100000) << "mid-boss, boss kill, boss end";
    EXPECT_TRUE(Unlocked(KILLBOSS_4_1));
    EXPECT_TRUE(Unlocked(KILLBOSS_4_2));
    EXPECT_EQ(gLoopDone[0], 1) << "the mid-boss's death releases scroll loop 0";
}

TEST_F(Stage34ScenarioTest, Stage4BossKilledScoresExactly)
{
    StartRun(4, PLAYMODE_NORMAL, DIFF_NORMAL, true);
    gLives = 99;
    EXPECT_LT(PlayUntilClear(4, true, 8000), 8000);
    Settle();
    EXPECT_EQ(gScore, 14800 + 100000) << "the kill, then the end 65 frames later";
    EXPECT_TRUE(Unlocked(KILLBOSS_4_2));
}

TEST_F(Stage34ScenarioTest, Stage4BossTimedOutLeavesAndClearsTheStageWithoutTheDestroyBonus)
{
    StartRun(4, PLAYMODE_NORMAL, DIFF_NORMAL, true);
    gLives = 99;
    const int frames = PlayUntilClear(4, false, 8000);
    EXPECT_LT(frames, 8000);
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gDestroyCount, 0);
    EXPECT_EQ(gBossInTime, 0);
    EXPECT_EQ(gScore, 0);
    EXPECT_FALSE(Unlocked(KILLBOSS_4_2));
}

TEST_F(Stage34ScenarioTest, Stage4InDemoScoresButUnlocksNothing)
{
    StartRun(4, PLAYMODE_DEMO);
    gLives = 99;
    PlayUntilClear(4, true, 20000);
    Settle();
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_GE(gScore, 164800);
    EXPECT_FALSE(Unlocked(KILLBOSS_4_1));
    EXPECT_FALSE(Unlocked(KILLBOSS_4_2));
}

// The same on the stand-in data set's own stage maps (map_e.fmf, NORMAL), with its maze
// files: from checkpoint 0 through the mazes, the mid-bosses and their loops to the boss.
class Stage34DataSetScenarioTest : public Stage34ScenarioTest, public testing::WithParamInterface<int> {};

TEST_P(Stage34DataSetScenarioTest, DataSetStagePlayedFromTheFirstCheckpointClearsWithTheBossesKilled)
{
    const int stage = GetParam();
    TempFolder game(true);
    ASSERT_GT(datagen::WriteMaps((game.path() / "data").string()), 0);
    char file[64];
    std::snprintf(file, sizeof file, "data/map/stage%02d/map_e.fmf", stage);
    StartRun(stage, PLAYMODE_NORMAL, DIFF_NORMAL, false, file);
    gLives = 99;
    ASSERT_EQ(gKillQuota, QuotaOf(stage));
    const int frames = PlayUntilClear(stage, true, 40000);
    EXPECT_LT(frames, 40000) << "scroll at " << gScrollX << ", " << gScrollY;
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gDestroyCount, QuotaOf(stage));
    EXPECT_EQ(gBossInTime, 3);
    Settle();
    if (stage == 3) {
        EXPECT_GE(gScore, 200000);
        EXPECT_TRUE(Unlocked(KILLBOSS_3_1));
        EXPECT_TRUE(Unlocked(KILLBOSS_3_2));
    } else {
        EXPECT_GE(gScore, 164800);
        EXPECT_TRUE(Unlocked(KILLBOSS_4_1));
        EXPECT_TRUE(Unlocked(KILLBOSS_4_2));
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, Stage34DataSetScenarioTest, testing::Values(3, 4),
                         [](const testing::TestParamInfo<int>& info) { return "Stage" + std::to_string(info.param); });

}  // namespace
