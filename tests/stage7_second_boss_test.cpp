// The second boss of stage 7 on the data set's map, brought in by the map's placement after
// a restart at the last checkpoint with the chain at its phase: it arrives unhittable while
// its hit points fill, docks its pillars, fights on its tracks, and, beaten or timed out,
// hands over to the boss that follows it on the difficulty, with the score the Part gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/achievements.h"
#include "core/replay_log.h"
#include "playfield/object_damage.h"
#include "playfield/ship_position.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7_chain.h"
#include "stages/stage5-8/stage7_second_boss.h"
#include "store/steam_api.h"
#include "tests/dataset_stage_fixture.h"
#include "tests/kit_session.h"
#include "tests/objects_fixture.h"
#include "tests/store_stats.h"

namespace {

using namespace dataset_stage;

constexpr int PASS_LIMIT = 6000;

class Stage7SecondBossTest : public DataSetStageTest {
protected:
    struct Outcome {
        int arrivalFrames = 0;        // active frames with the core unhittable
        bool hitWhileArriving = false;
        bool timeRanWhileArriving = false;
        int32_t scoreGained = 0;
        bool ended = false;           // the boss's record has gone
        int16_t lastPhase = 0;        // the core's phase on its last active frame
        int32_t nextType = -1;        // the boss that came in after it
        double highest = 0.0, lowest = 0.0;   // view y of the core while it fought
        std::map<int32_t, double> peakTurn;     // HARD: the fastest turn of each spin step
        int passes = 0;
    };

    // Plays until the boss of `type` has gone; kills it once it can be hit when `kill`.
    static Outcome Play(int32_t type, bool kill)
    {
        Outcome o;
        Enemy* boss = nullptr;
        int32_t scoreAtBoss = 0;
        for (; o.passes < PASS_LIMIT; ++o.passes) {
            gShieldGrace = 2;
            gShieldPoints = 0;
            gLives = 9;
            if (!kill) {
                // Out of the core's way: the ship's ram would wear it down.
                gPlayerX = 300.0;
                gPlayerY = 210.0;
                gPlayerMapX = ViewToMapX(gPlayerX);
                gPlayerMapY = ViewToMapY(gPlayerY);
            }
            if (!Pass()) break;
            if (boss == nullptr) {
                boss = FindEnemy(type);
                scoreAtBoss = gScore;
                if (boss == nullptr) continue;
            }
            if (boss->typeId != type) {
                o.ended = true;
                break;
            }
            if (boss->state == ENEMY_ACTIVE) {
                o.lastPhase = boss->phase;
                if (boss->collisionMode == 0) {
                    ++o.arrivalFrames;
                    if (boss->timeLimit != 3600) o.timeRanWhileArriving = true;
                }
                if (type == S7_SECOND_BOSS_HARD && boss->phase == S7B2_ORBITING) {
                    double& peak = o.peakTurn[SecondBossSpinStep(boss)];
                    if (std::fabs(boss->scratch2) > std::fabs(peak)) peak = boss->scratch2;
                }
                if (SecondBossFighting(boss)) {
                    o.highest = std::min(o.highest, boss->viewY);
                    o.lowest = std::max(o.lowest, boss->viewY);
                }
            }
            if (kill && boss->state == ENEMY_ACTIVE && boss->phase >= 0 && boss->hitPoints > 0)
                DamageEnemy(boss, boss->hitPoints);
            o.scoreGained = gScore - scoreAtBoss;
        }
        for (int32_t next : {S7_SECOND_BOSS_HARD, S7_SECOND_BOSS_ULTRA, S7_THIRD_BOSS})
            if (FindEnemy(next) != nullptr) o.nextType = next;
        return o;
    }
};

TEST_F(Stage7SecondBossTest, BeatenTheNormalFormPaysItsScoreAndTheKillAndHandsOverByDifficulty)
{
    struct Case {
        uint16_t difficulty;
        int16_t phase;
        int32_t next;
    };
    for (const Case c : {Case{DIFF_NORMAL, 4, S7_THIRD_BOSS}, Case{DIFF_HARD, 2, S7_SECOND_BOSS_HARD},
                         Case{DIFF_INSANE, 2, S7_SECOND_BOSS_HARD}, Case{DIFF_ULTRA, 2, S7_SECOND_BOSS_HARD}}) {
        SCOPED_TRACE(c.difficulty);
        ASSERT_TRUE(StartDataSetStage(7, PLAYMODE_NORMAL, c.difficulty, 1));
        gStage7BossPhase = 1;   // the ship died while the second boss was fought
        const int32_t killsBefore = gKillCount;
        const Outcome o = Play(S7_SECOND_BOSS_NORMAL, true);
        ASSERT_TRUE(o.ended);
        EXPECT_EQ(o.arrivalFrames, 54) << "9600 hit points at 180 a frame, unhittable meanwhile";
        EXPECT_FALSE(o.timeRanWhileArriving);
        EXPECT_EQ(o.scoreGained, 19400 + 50000) << "its score value and the kill";
        EXPECT_EQ(gStage7BossPhase, c.phase);
        EXPECT_EQ(o.nextType, c.next);
        EXPECT_EQ(gKillCount, killsBefore) << "the second boss never counts for the quota";
        EXPECT_EQ(gStageCleared, 0);
    }
}

TEST_F(Stage7SecondBossTest, TimedOutItPaysTheKillOnlyOnNormalAndTheChainGoesOnEitherWay)
{
    struct Case {
        uint16_t difficulty;
        int32_t score;
        int32_t next;
    };
    for (const Case c : {Case{DIFF_NORMAL, 50000, S7_THIRD_BOSS}, Case{DIFF_HARD, 0, S7_SECOND_BOSS_HARD}}) {
        SCOPED_TRACE(c.difficulty);
        ASSERT_TRUE(StartDataSetStage(7, PLAYMODE_NORMAL, c.difficulty, 1));
        gStage7BossPhase = 1;
        const Outcome o = Play(S7_SECOND_BOSS_NORMAL, false);
        ASSERT_TRUE(o.ended);
        EXPECT_EQ(o.lastPhase, S7B2_LEAVING) << "it drifted to the centre line before it ended";
        EXPECT_GT(o.passes, 3600 + 54);
        EXPECT_EQ(o.scoreGained, c.score);
        EXPECT_EQ(o.nextType, c.next);
        // Its tracks lie 40 pixels above and below the middle one, and it reaches both.
        EXPECT_EQ(o.highest, -40.0);
        EXPECT_EQ(o.lowest, 40.0);
    }
}

TEST_F(Stage7SecondBossTest, TheNormalChainFromTheSecondBossClearsTheStageAndAReplayUnlocksNothing)
{
    for (uint16_t mode : {uint16_t{PLAYMODE_NORMAL}, uint16_t{PLAYMODE_REPLAY}}) {
        SCOPED_TRACE(mode);
        RenewStore();
        ASSERT_TRUE(StartDataSetStage(7, PLAYMODE_NORMAL, DIFF_NORMAL, 1));
        if (mode == PLAYMODE_REPLAY) {
            // Played back from a log of idle frames long enough for the whole chain.
            gPlayMode = mode;
            gReplayLog.assign(static_cast<size_t>(gReplayPos) + 4 * PASS_LIMIT, 0);
        }
        gStage7BossPhase = 1;
        ASSERT_TRUE(Play(S7_SECOND_BOSS_NORMAL, true).ended);
        Play(S7_THIRD_BOSS, true);
        for (int i = 0; i < 600 && !gStageCleared; ++i) Pass();
        EXPECT_TRUE(gStageCleared);
        EXPECT_EQ(gKillCount, 1) << "the third boss alone counts";
        if (mode == PLAYMODE_REPLAY) {
            for (int a = 0; a < ACHIEVEMENT_COUNT; ++a) EXPECT_FALSE(Unlocked(static_cast<Achievement>(a))) << a;
        }
    }
}

TEST_F(Stage7SecondBossTest, TheHardFormHandsOverToTheUltraFormOnUltraOnlyAndPaysTheKillEvenTimedOut)
{
    struct Case {
        uint16_t difficulty;
        bool kill;
        int32_t score;
        int16_t phase;
        int32_t next;
    };
    for (const Case c : {Case{DIFF_HARD, true, 19400 + 50000, 4, S7_THIRD_BOSS},
                         Case{DIFF_ULTRA, true, 19400 + 50000, 3, S7_SECOND_BOSS_ULTRA},
                         Case{DIFF_INSANE, false, 50000, 4, S7_THIRD_BOSS}}) {
        SCOPED_TRACE(c.difficulty);
        ASSERT_TRUE(StartDataSetStage(7, PLAYMODE_NORMAL, c.difficulty, 1));
        gStage7BossPhase = 2;
        const Outcome o = Play(S7_SECOND_BOSS_HARD, c.kill);
        ASSERT_TRUE(o.ended);
        EXPECT_EQ(o.arrivalFrames, 54);
        EXPECT_FALSE(o.timeRanWhileArriving);
        EXPECT_EQ(o.scoreGained, c.score);
        EXPECT_EQ(gStage7BossPhase, c.phase);
        EXPECT_EQ(o.nextType, c.next);
        if (c.kill) continue;
        // Its turns alternate in direction, with a stop between them.
        ASSERT_GE(o.peakTurn.size(), 3u);
        EXPECT_DOUBLE_EQ(o.peakTurn.at(0), 1.2);
        EXPECT_DOUBLE_EQ(o.peakTurn.at(2), -1.2);
    }
}

TEST_F(Stage7SecondBossTest, TheUltraFormEndsTheChainOfFormsAndPaysNothingTimedOut)
{
    for (const bool kill : {true, false}) {
        SCOPED_TRACE(kill);
        ASSERT_TRUE(StartDataSetStage(7, PLAYMODE_NORMAL, DIFF_ULTRA, 1));
        gStage7BossPhase = 3;
        const Outcome o = Play(S7_SECOND_BOSS_ULTRA, kill);
        ASSERT_TRUE(o.ended);
        EXPECT_GE(o.arrivalFrames, 54) << "and it glides to its column at view x 192 meanwhile";
        EXPECT_EQ(o.scoreGained, kill ? 19400 + 50000 : 0);
        EXPECT_EQ(gStage7BossPhase, 4);
        EXPECT_EQ(o.nextType, S7_THIRD_BOSS);
        if (kill) continue;
        EXPECT_EQ(o.lastPhase, S7B2_LEAVING);
        // Its tracks lie only 20 pixels off the middle one.
        EXPECT_EQ(o.highest, -20.0);
        EXPECT_EQ(o.lowest, 20.0);
    }
}

class Stage7SecondBossGlideTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 7;
        gScrollSpeed = 0.0;
    }
};

// Coming in, the ULTRA form glides at 4.8 across and 3.2 up or down toward view (192, 0) and
// stands there from the frame its glide would carry it past.
TEST_F(Stage7SecondBossGlideTest, TheUltraFormGlidesToItsColumnAndTheCentreLineAndStopsThere)
{
    struct Case { double x, y, velX, velY; };
    // Each glide ends half a pixel past its stop or half a pixel short of it.
    const Case cases[] = {{144.5, 0.0, 4.8, 0.0},  {143.5, 0.0, 4.8, 0.0},  {239.5, 0.0, -4.8, 0.0},
                          {240.5, 0.0, -4.8, 0.0}, {192.0, -31.5, 0.0, 3.2}, {192.0, -32.5, 0.0, 3.2},
                          {192.0, 31.5, 0.0, -3.2}, {192.0, 32.5, 0.0, -3.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.x << ", " << c.y);
        InitAllEnemies();
        InitAllParts();
        Enemy* e = SpawnEnemy(142, 0, 0, nullptr, 0, 0, 0, ViewToMapX(c.x), ViewToMapY(c.y));
        ASSERT_NE(e, nullptr);
        UpdateEnemyRange(0, ENEMY_POOL_SIZE, gPlayerMapX, gPlayerMapY);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        EXPECT_EQ(e->velX, c.velX);
        EXPECT_EQ(e->velY, c.velY);
        double x = c.x, y = c.y;
        for (int f = 1; f <= 14; ++f) {
            UpdateEnemyRange(0, ENEMY_POOL_SIZE, gPlayerMapX, gPlayerMapY);
            x += c.velX;
            y += c.velY;
            if ((c.velX > 0 && x >= 192.0) || (c.velX < 0 && x <= 192.0)) x = 192.0;
            if ((c.velY > 0 && y >= 0.0) || (c.velY < 0 && y <= 0.0)) y = 0.0;
            EXPECT_NEAR(e->viewX, x, 1e-9) << "frame " << f;
            EXPECT_NEAR(e->viewY, y, 1e-9) << "frame " << f;
        }
        EXPECT_EQ(e->viewX, 192.0);
        EXPECT_EQ(e->viewY, 0.0);
        EXPECT_EQ(e->velX, 0.0);
        EXPECT_EQ(e->velY, 0.0);
    }
}

TEST(Stage7SecondBossArms, TheHandsAngleBendsTheArm)
{
    struct Case {
        bool upper;
        double hand, forearm, shoulder;
    };
    for (const Case c : {Case{true, 0, 576, 784}, Case{true, 256, 448, 656}, Case{true, 512, 576, 784},
                         Case{false, 0, 448, 240}, Case{false, 768, 576, 368}}) {
        SCOPED_TRACE(c.hand);
        const ArmTargets t = SecondBossArmTargets(c.upper, c.hand);
        EXPECT_EQ(t.forearm, c.forearm);
        EXPECT_EQ(t.shoulder, c.shoulder);
    }
}

TEST(Stage7SecondBossSpin, TurnsGrowEverySecondTurnAndAlternateInDirection)
{
    const double expected[] = {1.2, -1.2, 1.5, -1.5, 1.8, -1.8};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(SecondBossSpinTarget(2 * i, 0.4) * 0.75, expected[i], 1e-12) << i;
}

}  // namespace
