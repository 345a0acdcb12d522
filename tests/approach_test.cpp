#include <gtest/gtest.h>

#include "playfield/approach.h"

TEST(Approach, DoubleStepsTowardTheTargetWithoutPassingIt)
{
    struct Case { double current, step, target, result; };
    const Case cases[] = {
        {10.0, -3.0, 20.0, 13.0},   // the step's sign does not matter
        {19.0, 3.0, 20.0, 20.0},
        {20.0, 5.0, 20.0, 20.0},
        {25.0, 0.0, 20.0, 25.0},
        {25.0, 3.0, 20.0, 22.0},
        {21.0, 3.0, 20.0, 20.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Approach(c.current, c.step, c.target), c.result) << c.current << " " << c.step;
}

TEST(Approach, IntegerFormsTreatAZeroStepUnevenly)
{
    EXPECT_EQ(ApproachInt16(5, 10, 0), 10);
    EXPECT_EQ(ApproachInt16(15, 10, 0), 15);
    EXPECT_EQ(ApproachInt16(7, 10, 2), 9);
    EXPECT_EQ(ApproachInt16(9, 10, 2), 10);
    EXPECT_EQ(ApproachInt16(12, 10, -5), 10);
    EXPECT_EQ(ApproachInt(5, 10, 0), 10);
    EXPECT_EQ(ApproachInt(15, 10, 0), 15);
    EXPECT_EQ(ApproachInt(-100, 100, 7), -93);
    EXPECT_EQ(ApproachInt(100, -100, 250), -100);
}

TEST(Approach, IntegerFormsWrapAtTheirWidth)
{
    // A step that wraps past the type's limit lands on the far side.
    EXPECT_EQ(ApproachInt16(32000, 32767, 1000), -32536);
    EXPECT_EQ(ApproachInt16(32767, -32768, 1), 32766);
    EXPECT_EQ(ApproachInt(INT32_MIN, 0, INT32_MIN), 0);
    // At the target the step keeps its own sign, so a positive one cannot wrap round
    // from the lowest value to the top.
    EXPECT_EQ(ApproachInt16(-32768, -32768, 5), -32768);
    EXPECT_EQ(ApproachInt(INT32_MIN, INT32_MIN, 5), INT32_MIN);
}

// Both integer forms step toward the target from above and below whatever the step's sign,
// and stop on it.
TEST(Approach, IntegerFormsStepTowardTheTargetFromEitherSide)
{
    struct Case { int32_t current, target, step, result; };
    const Case cases[] = {
        {100, 10, 7, 93},     // from above
        {100, 10, -7, 93},
        {12, 10, 7, 10},
        {0, 10, -3, 3},       // from below with a negative step
        {0, 10, 3, 3},
        {9, 10, -3, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApproachInt(c.current, c.target, c.step), c.result) << c.current << " -> " << c.target << " by " << c.step;
        EXPECT_EQ(ApproachInt16(static_cast<int16_t>(c.current), static_cast<int16_t>(c.target), static_cast<int16_t>(c.step)),
                  c.result) << c.current << " -> " << c.target << " by " << c.step;
    }
}
