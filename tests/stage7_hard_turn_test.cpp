// The HARD second boss of stage 7 stepped through the dispatchers on a quiet play field:
// when a turn of its orbit ends it starts braking in that very frame.
#include <gtest/gtest.h>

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

TEST_F(Stage7HardTurnTest, TheCoreBrakesInTheFrameItsTurnEnds)
{
    Enemy* e = Place(64 + S7_SECOND_BOSS_HARD, 0, 0.0, 0.0);
    for (int i = 0; i < 1000 && e->phase != S7B2_ORBITING; ++i) Step();
    ASSERT_EQ(e->phase, S7B2_ORBITING);
    double speed = e->scratch2;   // its angular speed on the orbit
    for (int i = 0; i < 3000 && SecondBossSpinStep(e) == 0; ++i) {
        speed = e->scratch2;
        Step();
    }
    ASSERT_EQ(SecondBossSpinStep(e), 1) << "the first turn has ended";
    EXPECT_DOUBLE_EQ(speed, 1.2) << "it had turned at full speed";
    EXPECT_NEAR(e->scratch2, 1.2 - 0.012, 1e-12) << "and brakes by a hundredth of it at once";
}

}  // namespace
