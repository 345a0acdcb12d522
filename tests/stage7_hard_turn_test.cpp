// The HARD second boss of stage 7 stepped through the dispatchers on a quiet play field:
// a frame of its orbit either turns, the fire clock rising by 2, or brakes, the clock rising
// by 1; the frame in which a turn ends is still a turning frame, and braking starts in the
// next one.
#include <gtest/gtest.h>

#include <cmath>

#include "stages/stage5-8/stage7_chain.h"
#include "stages/stage5-8/stage7_second_boss.h"
#include "tests/stage34_objects_fixture.h"

namespace {

class Stage7HardTurnTest : public Stage34ObjectsTest {
protected:
    void SetUp() override
    {
        Stage34ObjectsTest::SetUp();
        UseStage(7);
        gDifficulty = DIFF_HARD;
    }
};

TEST_F(Stage7HardTurnTest, TheCoreBrakesFromTheFrameAfterItsTurnEndsItsClockRisingByOne)
{
    Enemy* e = Place(64 + S7_SECOND_BOSS_HARD, 0, 0.0, 0.0);
    for (int i = 0; i < 1000 && e->phase != S7B2_ORBITING; ++i) Step();
    ASSERT_EQ(e->phase, S7B2_ORBITING);
    double speed = e->scratch2;   // its angular speed on the orbit
    int32_t clock = e->fireClock;
    for (int i = 0; i < 3000 && SecondBossSpinStep(e) == 0; ++i) {
        speed = e->scratch2;
        clock = e->fireClock;
        Step();
    }
    ASSERT_EQ(SecondBossSpinStep(e), 1) << "the first turn has ended";
    EXPECT_DOUBLE_EQ(speed, 1.2) << "it had turned at full speed";
    EXPECT_DOUBLE_EQ(e->scratch2, 1.2) << "and still turns at it in the frame the turn ends";
    EXPECT_EQ(e->fireClock - clock, 2) << "a turning frame";
    int braking = 0;
    while (SecondBossSpinStep(e) == 1 && braking < 200) {
        speed = e->scratch2;
        clock = e->fireClock;
        Step();
        ++braking;
        EXPECT_NEAR(speed - e->scratch2, 0.012, 1e-9) << "braking frame " << braking;
        if (SecondBossSpinStep(e) == 1) {
            EXPECT_EQ(e->fireClock - clock, 1) << "braking frame " << braking;
        }
    }
    EXPECT_EQ(braking, 100) << "from 1.2 by a hundredth of it a frame";
    EXPECT_EQ(SecondBossSpinStep(e), 2);
    EXPECT_EQ(e->scratch2, 0.0);
    EXPECT_EQ(e->fireClock, 1) << "cleared as it stops, then raised for the frame";
}

}  // namespace
