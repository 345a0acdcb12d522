// Stages 1 and 2 played headless on their fixture stages from the first checkpoint: the
// mid-bosses and bosses come in, are killed through the damage routines (or left to their
// time limits), and the stage clears with its score, quota and achievements. The ship is
// kept out of harm's way (its shield grace held) so the script does not depend on dodging.
#include <gtest/gtest.h>

#include "core/achievements.h"
#include "playfield/enemy_update.h"
#include "playfield/object_damage.h"
#include "playfield/part_lists.h"
#include "store/steam_api.h"
#include "tests/stage12_fixture.h"
#include "tests/stage_run_fixture.h"
#include "tests/store_stats.h"
#include "tests/temp_folder.h"

namespace {

using namespace stage12_fixture;

class Stage12ScenarioTest : public stage_run_fixture::StageRunTest {
protected:
    // What each boss offers to be destroyed once it is open: the stage 1 cores, the second
    // mid-boss's core and the serpent's head (parts with hit points above 0), the first
    // mid-boss's body.
    static void KillOpenTargets(int stage)
    {
        for (Enemy& e : gEnemies) {
            if (e.typeId < 0 || e.state != ENEMY_ACTIVE) continue;
            const bool bossType = stage == 1 ? (e.typeId == 24 || e.typeId == 30)
                                             : ((e.typeId == 24 && e.frame == 0) || e.typeId == 30);
            if (bossType) {
                VisitListedParts(&e, [&e, stage](Part* p, uint16_t) {
                    const bool core = stage == 1 ? p->typeId == 27 || (p->typeId == 26 && p->frame <= 3)
                                                 : (e.typeId == 24 && p->frame <= 3) || (e.typeId == 30 && p->frame <= 3);
                    if (core && p->state == PART_ACTIVE && p->hitPoints > 0) DamagePart(p, p->hitPoints);
                    return false;
                });
            }
            if (stage == 2 && e.typeId == 26 && e.frame != 4 && e.hitPoints > 0) DamageEnemy(&e, e.hitPoints);
        }
    }

    static int PlayUntilClear(int stage, bool kill, int limit)
    {
        for (int frame = 0; frame < limit; ++frame) {
            gShieldGrace = 2;
            gShieldPoints = 0;
            Frame();
            if (kill) KillOpenTargets(stage);
            if (gStageCleared == 1) return frame;
        }
        return limit;
    }

    // The frames after a clear in which the boss's wreck lands and pays.
    static void Settle()
    {
        for (int i = 0; i < 400; ++i) {
            gShieldGrace = 2;
            gShieldPoints = 0;
            Frame();
        }
    }

};

TEST_F(Stage12ScenarioTest, Stage1BossesKilledClearTheStageWithScoreAndAchievements)
{
    StartRun(1, PLAYMODE_NORMAL);
    gLives = 99;
    ASSERT_EQ(gKillQuota, 1);
    const int frames = PlayUntilClear(1, true, 30000);
    EXPECT_LT(frames, 30000);
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gKillCount, 1);
    EXPECT_EQ(gDestroyCount, 1);
    EXPECT_EQ(gBossInTime, 3);
    EXPECT_EQ(gCheckpointIndex, 1);   // the parked car's place was passed
    Settle();
    EXPECT_GE(gScore, 50000 + 100000);
    EXPECT_TRUE(Unlocked(KILLBOSS_1_1));
    EXPECT_TRUE(Unlocked(KILLBOSS_1_2));
}

TEST_F(Stage12ScenarioTest, Stage1BossTimedOutStillClearsTheStageWithoutScoreOrUnlock)
{
    StartRun(1, PLAYMODE_NORMAL, DIFF_NORMAL, true);
    gLives = 99;
    const int frames = PlayUntilClear(1, false, 12000);
    EXPECT_LT(frames, 12000);
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gKillCount, 1);
    EXPECT_EQ(gDestroyCount, 0);
    EXPECT_EQ(gBossInTime, 0);
    EXPECT_FALSE(Unlocked(KILLBOSS_1_2));
}

TEST_F(Stage12ScenarioTest, Stage1InReplayScoresButUnlocksNothing)
{
    StartRun(1, PLAYMODE_REPLAY, DIFF_NORMAL, true);
    gLives = 99;
    PlayUntilClear(1, true, 12000);
    Settle();
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_GE(gScore, 100000);
    EXPECT_FALSE(Unlocked(KILLBOSS_1_2));
}

TEST_F(Stage12ScenarioTest, Stage2BossesKilledClearTheStageWithScoreAndAchievements)
{
    StartRun(2, PLAYMODE_NORMAL);
    gLives = 99;
    ASSERT_EQ(gKillQuota, 1);
    const int frames = PlayUntilClear(2, true, 30000);
    EXPECT_LT(frames, 30000);
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gDestroyCount, 1);
    EXPECT_EQ(gBossInTime, 3);
    Settle();
    EXPECT_GE(gScore, 50000 + 50000 + 100000);
    EXPECT_TRUE(Unlocked(KILLBOSS_2_1));
    EXPECT_TRUE(Unlocked(KILLBOSS_2_2));
    EXPECT_TRUE(Unlocked(KILLBOSS_2_3));
}

TEST_F(Stage12ScenarioTest, Stage2BossTimedOutStillClearsTheStageAsAnEscape)
{
    StartRun(2, PLAYMODE_NORMAL, DIFF_NORMAL, true);
    gLives = 99;
    const int frames = PlayUntilClear(2, false, 12000);
    EXPECT_LT(frames, 12000);
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gDestroyCount, 0);
    EXPECT_EQ(gBossInTime, 0);
    EXPECT_FALSE(Unlocked(KILLBOSS_2_3));
}

TEST_F(Stage12ScenarioTest, OnAHorizontalStretchTheSecondMidBossHoldsTheScrollStillWithoutTurningIt)
{
    StartRun(2, PLAYMODE_NORMAL);
    gLives = 99;
    Enemy* mid = nullptr;
    for (int f = 0; f < 3000 && !mid; ++f) {
        gShieldGrace = 2;
        Frame();
        mid = FindEnemy(30);
    }
    ASSERT_NE(mid, nullptr);
    ASSERT_EQ(gBossSlot, mid->slotIndex);
    ASSERT_EQ(gBossScrollDir, -1);
    ASSERT_EQ(gScrollDir, 0);
    gShieldGrace = 2;
    Frame();
    EXPECT_EQ(gScrollSpeed, 0.0);   // the speed held for the boss: none yet
    EXPECT_EQ(gScrollDir, 0);
    for (int f = 0; f < 200 && mid->phase == -2; ++f) {
        gShieldGrace = 2;
        Frame();
    }
    EXPECT_GE(mid->phase, -1);      // it came in
    EXPECT_EQ(gScrollDir, 0);
}

}  // namespace
