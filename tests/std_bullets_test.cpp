// The stage-independent bullets (Part 2.160): the accelerating shot's first and hundredth
// frame, and the grenade's start and gravity on EASY and INSANE.
#include <gtest/gtest.h>

#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/spawn_interface.h"
#include "playfield/std_bullets.h"
#include "tests/objects_fixture.h"

namespace {

class StdBulletsTest : public ObjectsTest {
protected:
    void TearDown() override
    {
        gDifficulty = DIFF_NORMAL;
        gGravity = GRAVITY_DEFAULT;
        ObjectsTest::TearDown();
    }
    static Bullet* Raw(int kind, double speed, double angle)
    {
        Bullet* b = SpawnBullet(kind, 1, 1, 1, 0, 300, 200, speed, angle, -1.0);
        EXPECT_NE(b, nullptr);
        return b;
    }
};

}  // namespace

TEST_F(StdBulletsTest, AcceleratingShotReachesFullSpeedOnItsHundredthFrame)
{
    Bullet* b = Raw(0, 5.0, 0);
    BulletStd_Accelerating(b);   // set-up, then the first active step in the same call
    EXPECT_EQ(b->state, BULLET_ACTIVE);
    EXPECT_NEAR(b->mapX - 300.0, 0.05, 1e-12);
    for (int frame = 2; frame <= 100; ++frame) BulletStd_Accelerating(b);
    EXPECT_NEAR(b->speed, 5.0, 1e-9);
    EXPECT_NEAR(b->velX, 5.0, 1e-9);
    const double x = b->mapX;
    BulletStd_Accelerating(b);
    EXPECT_NEAR(b->mapX - x, 5.0, 1e-9);
}

TEST_F(StdBulletsTest, GrenadeTableForEasyAndInsane)
{
    struct Case {
        uint16_t difficulty;
        double velX, velY, gain;
    };
    const Case cases[] = {{DIFF_EASY, 2.4, -3.6, 0.12}, {DIFF_INSANE, 4.8, -7.2, 0.24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        gDifficulty = c.difficulty;
        gGravity = 0.24;
        InitAllBullets();
        Bullet* b = Raw(6, 1.0, 0);
        b->velX = 4;
        b->velY = -6;
        BulletStd_Grenade(b);
        EXPECT_NEAR(b->velX, c.velX, 1e-12);
        EXPECT_NEAR(b->velY, c.velY, 1e-12);
        BulletStd_Grenade(b);
        EXPECT_NEAR(b->velY, c.velY + c.gain, 1e-12);
        EXPECT_NEAR(b->mapX, 300 + c.velX, 1e-12);
        // Under inverted gravity it gains upward speed instead.
        gGravity = -0.24;
        BulletStd_Grenade(b);
        EXPECT_NEAR(b->velY, c.velY, 1e-12);
    }
}
