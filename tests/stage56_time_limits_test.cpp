// The time limits of the stage 5 and 6 bosses and mid-bosses, through the enemy update:
// each gives up on the frame its time runs out, 3600 active frames after its set-up; the
// stage 6 boss then stops, squares its tilt up and flies out upward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "playfield/spawn_interface.h"
#include "tests/objects_fixture.h"

namespace {

class Stage56TimeLimitTest : public BossObjectsTest {
protected:
    void TearDown() override
    {
        gDifficulty = DIFF_NORMAL;
        gBossSlot = -1;
        BossObjectsTest::TearDown();
    }
};

TEST_F(Stage56TimeLimitTest, TimedOutOnTheFrameTheLimitReachesZero)
{
    // Stage, spawn code -> given up: the stage 5 pair and the stage 6 boss go to phase 100,
    // the stage 6 mid-boss raises its leave flag.
    struct Case { int stage; int32_t code; const char* name; };
    const Case cases[] = {{5, 64 + 24, "stage 5 boss"}, {5, 64 + 28, "stage 5 mid-boss"},
                          {6, 64 + 24, "stage 6 boss"}, {6, 112 + 30, "stage 6 mid-boss"}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gStage = c.stage;
        gStandardSet = STDSET_2;
        Enemy* e = SpawnEnemy(c.code, 0, 0, nullptr, 0, 0, 0, 384.0, 192.0);
        ASSERT_NE(e, nullptr) << c.name;
        Frame(e);
        ASSERT_EQ(e->state, ENEMY_ACTIVE) << c.name;
        const auto gaveUp = [&] { return c.code == 112 + 30 ? e->childrenEnded != 0 : e->phase == 100; };
        ASSERT_FALSE(gaveUp()) << c.name;
        // The time runs from the set-up: 3600 frames, counted down from the next one.
        EXPECT_EQ(e->timeLimit, 3600) << c.name;
        Frame(e);
        EXPECT_EQ(e->timeLimit, 3599) << c.name;
        e->timeLimit = 2;
        Frame(e);
        EXPECT_EQ(e->timeLimit, 1) << c.name;
        EXPECT_FALSE(gaveUp()) << c.name;
        Frame(e);
        EXPECT_EQ(e->timeLimit, 0) << c.name;
        EXPECT_TRUE(gaveUp()) << c.name << " gives up in the frame its time runs out";
    }
}

// Run to its end, the stage 6 boss's time runs out while it hovers, never faster than 1.5:
// the frame it gives up, its braking by 1.6 stops it at once, so it leaves phase 100 in the
// same frame and is already climbing away (phase 101) when the frame ends.
TEST_F(Stage56TimeLimitTest, TheStage6BossTimedOutInItsHoverStopsAndTurnsToLeaveInOneFrame)
{
    gStage = 6;
    gStandardSet = STDSET_2;
    Enemy* boss = Spawn(64 + 24, 0.0);
    Frame(boss);
    ASSERT_EQ(boss->timeLimit, 3600);
    int frames = 0;
    while (boss->timeLimit > 0 && frames < 4000) {
        ASSERT_LT(boss->phase, 100) << "frame " << frames;
        ASSERT_EQ(boss->state, ENEMY_ACTIVE);
        Frame(boss);
        ++frames;
    }
    EXPECT_EQ(frames, 3600);
    EXPECT_EQ(boss->phase, 101);
    EXPECT_EQ(boss->speed, 0.0);
    Frame(boss);
    EXPECT_EQ(boss->phase, 101);
    EXPECT_EQ(boss->speed, 0.4);
    EXPECT_EQ(boss->angleF, 768.0);
}

// Timed out while it tilts, the stage 6 boss squares its tilt up by 1 a frame (the short way
// from either side) and brakes by 1.6; the frame it stands it turns straight up, and from the
// next its speed climbs by 0.4 to 8.0 and holds there, the tilt staying 0, until it is off
// the view and gone, which ends the stage as an escape.
TEST_F(Stage56TimeLimitTest, TimedOutTheStage6BossStopsSquaresUpAndLeavesUpwardAtEight)
{
    struct Case { int16_t tilt; int sign; };
    const Case cases[] = {{40, -1}, {984, +1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilt);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gStage = 6;
        gStandardSet = STDSET_2;
        gQuotaArmed = 0;
        gKillQuota = 1;
        gKillCount = gDestroyCount = 0;
        gStageCleared = 0;
        Enemy* boss = Spawn(64 + 24, 0.0);
        ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 0; }, 1500), 0);
        ASSERT_GT(RunUntil(boss, [&] { return boss->speed > 1.0; }, 400), 0);
        boss->timeLimit = 1;
        boss->angle = c.tilt;
        boss->speed = 6.0;   // braking from a speed a hover never reaches shows the step
        double speed = 6.0;
        int16_t tilt = c.tilt;
        int braking = 0;
        // One step of the tilt toward 0, the short way.
        const auto tiltStep = [&](int16_t from) {
            return from == 0 || from == 1 || from == 1023 ? int16_t{0} : static_cast<int16_t>(from + c.sign);
        };
        for (; braking < 20; ++braking) {
            Frame(boss);
            EXPECT_NEAR(boss->speed, std::max(speed - 1.6, 0.0), 1e-9) << "braking frame " << braking;
            EXPECT_EQ(boss->angle, tiltStep(tilt)) << "braking frame " << braking;
            EXPECT_EQ(boss->phase == 101, boss->speed == 0.0) << "braking frame " << braking;
            speed = boss->speed;
            tilt = boss->angle;
            if (boss->phase == 101) break;
        }
        EXPECT_EQ(braking, 3) << "6.0 by 1.6: four steps, the last to 0";
        int atTop = 0;
        int frames = 0;
        for (; frames < 600 && boss->state == ENEMY_ACTIVE; ++frames) {
            const double y = boss->viewY;
            Frame(boss);
            if (boss->state != ENEMY_ACTIVE) break;
            EXPECT_LE(boss->speed, 8.0) << "frame " << frames;
            EXPECT_NEAR(boss->speed, std::min(speed + 0.4, 8.0), 1e-9) << "frame " << frames;
            EXPECT_NEAR(boss->viewY - y, -speed, 1e-9) << "straight up at last frame's speed, frame " << frames;
            EXPECT_EQ(boss->angle, tiltStep(tilt)) << "frame " << frames;
            EXPECT_EQ(boss->angleF, 768.0);
            EXPECT_EQ(boss->phase, 101);
            atTop += boss->speed == 8.0;
            speed = boss->speed;
            tilt = boss->angle;
        }
        EXPECT_EQ(boss->state, ENEMY_REMOVE);
        EXPECT_EQ(gStageCleared, 1) << "its escape still ends the stage";
        EXPECT_EQ(gKillCount, 1);
        EXPECT_EQ(gDestroyCount, 0) << "as an escape";
        EXPECT_EQ(tilt, 0) << "squared up on the way out";
        EXPECT_GT(atTop, 10) << "it reaches 8.0 and holds there";
        EXPECT_GT(frames, 40);
    }
}

}  // namespace
