#include <gtest/gtest.h>

#include <cmath>

#include "playfield/ballistics.h"
#include "playfield/circle_overlap.h"
#include "core/play_state.h"
#include "core/trig_tables.h"
#include "tests/kept_game_state.h"

namespace {

class Ballistics : public GameStateTest {
protected:
    void SetUp() override { BuildTrigTables(); }
};

} // namespace

TEST_F(Ballistics, RangeOfAThrowUntilItFallsBackToItsHeight)
{
    // Speed 10 at angle 640: vx = vy = 7.07; the apex term gives t = 29.5, and 51 falling
    // steps bring y back above 0.
    gGravity = GRAVITY_DEFAULT;
    EXPECT_NEAR(BallisticRange(10.0, 0.0), 568.9, 0.1);
    gGravity = -GRAVITY_DEFAULT;             // inverted gravity throws the same distance
    EXPECT_NEAR(BallisticRange(10.0, 0.0), 568.9, 0.1);
    EXPECT_EQ(BallisticRange(0.0, 0.0), 0.0);
}

// A throw whose arc term already lands at the height falls no further steps: the fall
// lasts only while the shell is below it.
TEST_F(Ballistics, AThrowAlreadyAtItsHeightTakesNoFallingStep)
{
    gGravity = GRAVITY_DEFAULT;
    const double g = std::fabs(gGravity);
    const double vx = std::fabs(10.0 * gCosTable[640]);
    const double vy = 10.0 * gSinTable[640];
    const double t = std::fabs(vy / gGravity);
    const double apex = vy * t - t * t * g * 0.5;
    EXPECT_DOUBLE_EQ(BallisticRange(10.0, apex), vx * t);
    EXPECT_DOUBLE_EQ(BallisticRange(10.0, apex + g * 0.5), vx * (t + 1));
}

TEST_F(Ballistics, NoGravityOrAnAbsurdHeightNeverHangs)
{
    gGravity = 0.0;
    EXPECT_EQ(BallisticRange(10.0, 50.0), 0.0);
    gGravity = GRAVITY_DEFAULT;
    EXPECT_TRUE(std::isfinite(BallisticRange(10.0, 1e300)));
}

TEST(CirclesOverlap, TouchingIsNotOverlapping)
{
    EXPECT_FALSE(CirclesOverlap(8, 12, 0.0, 0.0, 20.0, 0.0));
    EXPECT_TRUE(CirclesOverlap(8, 12, 0.0, 0.0, 19.99, 0.0));
    EXPECT_TRUE(CirclesOverlap(3, 4, 1.0, 1.0, 4.0, 5.0 - 1e-9));
    EXPECT_FALSE(CirclesOverlap(3, 4, 1.0, 1.0, 4.0, 5.0 + 4.0));
    // Radii whose summed square exceeds 32 bits.
    EXPECT_TRUE(CirclesOverlap(32767, 32767, 0.0, 0.0, 65000.0, 0.0));
    EXPECT_FALSE(CirclesOverlap(-5, 2, 0.0, 0.0, 3.0, 0.0));
}
