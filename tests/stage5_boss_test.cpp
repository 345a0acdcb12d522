// The stage 5 boss: the pod tally that opens its core, the chain cascade, the play of the
// fixture stage from its first checkpoint to the clear (killed, timed out, in a replay).
#include <gtest/gtest.h>

#include <vector>

#include "core/achievements.h"
#include "playfield/enemy_update.h"
#include "playfield/object_damage.h"
#include "playfield/part_lists.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5_boss_layout.h"
#include "store/steam_api.h"
#include "tests/stage34_fixture.h"
#include "tests/stage_run_fixture.h"
#include "tests/store_stats.h"
#include "tools/datagen/datagen.h"

namespace {

using namespace stage34_fixture;

// The helpers all share the run's global state. Each test starts its own run, pins gLives at 99,
// and calls Shield before every Frame, so no death in the ship's path cuts a boss loop short.
class Stage5BossTest : public stage_run_fixture::StageRunTest {
protected:
    // Plays with the ship shielded until the boss is in and fighting (phase 0).
    static Enemy* PlayUntilBossFights(uint16_t difficulty)
    {
        StartRun(5, PLAYMODE_NORMAL, difficulty, true);
        gLives = 99;
        // The 6000-frame cap makes a boss that never reaches active phase 0 return nullptr, which
        // each caller asserts against.
        for (int frame = 0; frame < 6000; ++frame) {
            Shield();
            Frame();
            // Type 24 is the same enemy type that KillOpenTargets treats as the body whose pods
            // are parts of type 25.
            Enemy* boss = FindEnemy(24);
            if (boss && boss->state == ENEMY_ACTIVE && boss->phase == 0) return boss;
        }
        return nullptr;
    }

    static void Shield()
    {
        // Every loop here calls this before each Frame, so whatever Frame does to these two
        // globals is reset on every frame.
        gShieldGrace = 2;
        gShieldPoints = 0;
    }

    // Kills the open pods, then the open body; and the mid-boss's open core.
    static void KillOpenTargets()
    {
        for (Enemy& e : gEnemies) {
            // Only active enemies of types 24 and 28 are touched. For 24 the targets are its
            // type-25 parts; for 28 only a type-27 part showing cell 3 counts.
            if ((e.typeId != 24 && e.typeId != 28) || e.state != ENEMY_ACTIVE) continue;
            VisitListedParts(&e, [&e](Part* p, uint16_t) {
                const bool target = e.typeId == 24 ? p->typeId == 25 : p->typeId == 27 && p->frame == 3;
                // Damage equals the remaining hit points, so one call kills. The hitPoints > 0
                // test skips parts that are shut, which read -1 in the tests below.
                if (target && p->state == PART_ACTIVE && p->hitPoints > 0) DamagePart(p, p->hitPoints);
                return false;
            });
            // The body reads -1 while its core is shut and 1920 once open, so this kill lands only
            // on an open body.
            if (e.typeId == 24 && e.hitPoints > 0) DamageEnemy(&e, e.hitPoints);
        }
    }

    // Returns the index of the frame on which gStageCleared became 1, or limit if it never did, so
    // callers check the result with less-than against the limit.
    static int PlayUntilClear(bool kill, int limit)
    {
        for (int frame = 0; frame < limit; ++frame) {
            Shield();
            Frame();
            if (kill) KillOpenTargets();
            if (gStageCleared == 1) return frame;
        }
        return limit;
    }

    // 80 frames give the post-clear payout time to arrive. The killed-boss test sees the 100000
    // bonus and the achievement only after this.
    static void Settle()
    {
        for (int i = 0; i < 80; ++i) {
            Shield();
            Frame();
        }
    }

};

TEST_F(Stage5BossTest, PodTallyOpensTheCoreOnlyWhenEveryPodIsGone)
{
    Enemy* boss = PlayUntilBossFights(DIFF_NORMAL);
    ASSERT_NE(boss, nullptr);
    // At normal difficulty the boss carries 28 pieces in list A, the range the cascade test walks.
    ASSERT_EQ(boss->partCountA, 28);
    // Pods to destroy (right 0-2, left 3-5) -> tally, and whether the core opens.
    struct Case { std::vector<int> pods; uint32_t tally; bool opens; };
    // The cases run in order on one boss, so dying pods pile up. The tally is not one per pod:
    // after six pods it already reads 32, yet the core stays shut until the last right pod, 2,
    // goes.
    const Case cases[] = {
        {{}, 0, false},
        {{0}, 1, false},
        {{3, 4, 5, 0, 1}, 32, false},
        {{2}, 33, true},
    };
    for (const Case& c : cases) {
        for (int k : c.pods) {
            Part* pod = PieceA(boss, S5BossPod(k));
            ASSERT_NE(pod, nullptr);
            // The test marks pods dying directly instead of damaging them, so only the boss's own
            // update can raise the tally.
            pod->state = PART_DYING;
        }
        // The core's cell steps by one on every fourth frame of the boss's age only.
        std::vector<int32_t> stepAges;
        // Forty frames hold the three four-frame steps from cell 4 to 7, whatever the age is when
        // the case begins.
        for (int i = 0; i < 40; ++i) {
            Shield();
            const int32_t age = boss->age;
            const int16_t cell = PieceB(boss, 0)->frame;
            Frame();
            if (PieceB(boss, 0)->frame != cell) {
                EXPECT_EQ(PieceB(boss, 0)->frame, cell + 1);
                EXPECT_EQ(boss->hitPoints, PieceB(boss, 0)->frame == 7 ? 1920 : -1) << "age " << age;
                stepAges.push_back(age);
            }
        }
        // Only the opening case checks step ages; in the others the cell must stay at 4 with the
        // body shut.
        if (c.opens) {
            ASSERT_EQ(stepAges.size(), 3u);
            EXPECT_EQ(stepAges[0] % 4, 0) << stepAges[0];
            EXPECT_EQ(stepAges[1], stepAges[0] + 4);
            EXPECT_EQ(stepAges[2], stepAges[0] + 8);
        }
        EXPECT_EQ(boss->childrenDestroyed, c.tally);
        EXPECT_EQ(PieceB(boss, 0)->frame, c.opens ? 7 : 4);
        EXPECT_EQ(boss->hitPoints, c.opens ? 1920 : -1);
    }

    // Out of time with the core open: from that frame on the body is shut to shots and the
    // pods are told to close, and the core steps back down to cell 4 on every fourth frame
    // of the boss's age, no further.
    boss->timeLimit = 1;
    std::vector<int32_t> closeAges;
    for (int i = 0; i < 24; ++i) {
        Shield();
        const int32_t age = boss->age;
        const int16_t cell = PieceB(boss, 0)->frame;
        Frame();
        EXPECT_EQ(boss->hitPoints, -1) << "age " << age;
        // A pod that is gone may give nullptr, so only remaining pods are checked for workPhase 0.
        for (int k = 0; k < 6; ++k)
            if (const Part* pod = PieceA(boss, S5BossPod(k))) {
                EXPECT_EQ(pod->workPhase, 0) << "pod " << k;
            }
        if (PieceB(boss, 0)->frame != cell) {
            EXPECT_EQ(PieceB(boss, 0)->frame, cell - 1) << "age " << age;
            closeAges.push_back(age);
        }
    }
    ASSERT_EQ(closeAges.size(), 3u);
    EXPECT_EQ(closeAges[0] % 4, 0) << closeAges[0];
    EXPECT_EQ(closeAges[1], closeAges[0] + 4);
    EXPECT_EQ(closeAges[2], closeAges[0] + 8);
    // Three steps down take the core from 7 back to the shut cell 4.
    EXPECT_EQ(PieceB(boss, 0)->frame, 4);
}

TEST_F(Stage5BossTest, CascadeKillsTheChainWhoseLastPodIsGone)
{
    // Tally -> the list A indexes set dying in the same frame (the pods are closed wrecks
    // or dying already).
    struct Case { uint16_t difficulty; std::vector<int> pods; std::vector<int> dying; };
    // range appends a..b inclusive to a copy of v. For example, range(range({}, 0, 6), 14, 19)
    // yields 0..6 followed by 14..19, which is 13 indexes.
    auto range = [](std::vector<int> v, int a, int b) { for (int i = a; i <= b; ++i) v.push_back(i); return v; };
    // Normal has three pods a side and hard has five, so each side's chain covers different list A
    // indexes per difficulty.
    const Case cases[] = {
        {DIFF_NORMAL, {0, 1, 2}, range(range({}, 0, 6), 14, 19)},
        {DIFF_NORMAL, {3, 4, 5}, range(range({}, 7, 13), 20, 25)},
        {DIFF_HARD, {0, 1, 2, 3, 4}, range(range({}, 0, 10), 22, 31)},
        {DIFF_HARD, {5, 6, 7, 8, 9}, range(range({}, 11, 21), 32, 41)},
    };
    for (const Case& c : cases) {
        // Each case starts a fresh run, so the two sides' cascades never mix.
        Enemy* boss = PlayUntilBossFights(c.difficulty);
        ASSERT_NE(boss, nullptr);
        for (int k : c.pods) PieceA(boss, S5BossPod(k))->state = PART_DYING;
        Shield();
        Frame();
        Frame();
        for (int i = 0; i < boss->partCountA; ++i) {
            const Part* p = PieceA(boss, i);
            ASSERT_NE(p, nullptr);
            // Any state from PART_DYING upward counts as dead, so this relies on the order of the
            // part states.
            const bool dead = p->state >= PART_DYING;
            const bool expected = std::find(c.dying.begin(), c.dying.end(), i) != c.dying.end();
            EXPECT_EQ(dead, expected) << "difficulty " << c.difficulty << " index " << i;
        }
    }
}

TEST_F(Stage5BossTest, KilledBossClearsTheStageWithItsScoreAndAchievement)
{
    StartRun(5, PLAYMODE_NORMAL, DIFF_NORMAL, true);
    gLives = 99;
    // A kill quota of 1 means the boss's kill alone satisfies the stage.
    ASSERT_EQ(gKillQuota, 1);
    EXPECT_LT(PlayUntilClear(true, 12000), 12000);
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gDestroyCount, 1);
    // gBossInTime reads 3 after a kill here and 0 after the time-out test.
    EXPECT_EQ(gBossInTime, 3);
    const int32_t atClear = gScore;
    EXPECT_FALSE(Unlocked(KILLBOSS_5_2)) << "the end is paid only after the explosions";
    Settle();
    EXPECT_EQ(gScore, 8600 + 100000);
    // At the clear the score holds only the 8600 kill points; the 100000 is added during Settle.
    EXPECT_EQ(atClear, 8600);
    EXPECT_TRUE(Unlocked(KILLBOSS_5_2));
}

TEST_F(Stage5BossTest, FixtureStagePlayedFromItsCheckpointThroughWaterAndGravityToTheClear)
{
    StartRun(5, PLAYMODE_NORMAL);
    gLives = 99;
    bool flooded = false, gravityUp = false;
    int frame = 0;
    // The loop ends on the clear or after 16000 frames, and the check below tells which.
    for (; frame < 16000 && gStageCleared != 1; ++frame) {
        Shield();
        Frame();
        KillOpenTargets();
        // These latch once set, so a flood or inverted gravity seen on any frame counts, even
        // though both are reset by the end.
        flooded = flooded || gWaterSide == -1;
        gravityUp = gravityUp || gGravity < 0.0;
    }
    EXPECT_LT(frame, 16000);
    EXPECT_TRUE(flooded);
    EXPECT_TRUE(gravityUp);
    EXPECT_EQ(gGravity, GRAVITY_DEFAULT) << "turned down again by the second switch";
    EXPECT_EQ(gWaterSide, 1) << "drained";
    EXPECT_EQ(gDestroyCount, 1);
    Settle();
    EXPECT_GE(gScore, 8600 + 100000);
    EXPECT_TRUE(Unlocked(KILLBOSS_5_2));
}

TEST_F(Stage5BossTest, DataSetStagePlayedFromItsFirstCheckpointClearsWithTheBossesKilled)
{
    TempFolder game(true);
    // WriteMaps must report writing something before the generated stage map below can be loaded.
    ASSERT_GT(datagen::WriteMaps((game.path() / "data").string()), 0);
    StartRun(5, PLAYMODE_NORMAL, DIFF_NORMAL, false, "data/map/stage05/map_e.fmf");
    gLives = 99;
    ASSERT_EQ(gKillQuota, 1);
    const int frames = PlayUntilClear(true, 40000);
    EXPECT_LT(frames, 40000) << "scroll at " << gScrollX << ", " << gScrollY;
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gDestroyCount, 1);
    EXPECT_EQ(gBossInTime, 3);
    Settle();
    // This expects at least 50000 more than the fixture run, alongside the first boss's
    // achievement.
    EXPECT_GE(gScore, 50000 + 8600 + 100000);
    EXPECT_TRUE(Unlocked(KILLBOSS_5_1));
    EXPECT_TRUE(Unlocked(KILLBOSS_5_2));
}

TEST_F(Stage5BossTest, TimedOutBossLeavesAndTheStageClearsWithoutScore)
{
    StartRun(5, PLAYMODE_NORMAL, DIFF_NORMAL, true);
    gLives = 99;
    // With kill false nothing is damaged, so the clear here can only come from the boss timing
    // out.
    EXPECT_LT(PlayUntilClear(false, 12000), 12000);
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gDestroyCount, 0);
    EXPECT_EQ(gBossInTime, 0);
    EXPECT_EQ(gScore, 0);
    EXPECT_FALSE(Unlocked(KILLBOSS_5_2));
}

TEST_F(Stage5BossTest, InReplayTheKillScoresButUnlocksNothing)
{
    // Replay mode scores the kill exactly as normal play does, but leaves the achievement locked.
    StartRun(5, PLAYMODE_REPLAY, DIFF_NORMAL, true);
    gLives = 99;
    PlayUntilClear(true, 12000);
    Settle();
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gScore, 8600 + 100000);
    EXPECT_FALSE(Unlocked(KILLBOSS_5_2));
}

}  // namespace
