/*
 * Checks the sine and cosine tables that BuildTrigTables fills: the exact step between entries,
 * exact zeros on the axes, eight entries forced to an exact 2:1 ratio, and that the other entries
 * follow the circle and a second build repeats the same bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/trig_tables.h"

TEST(TrigTables, AngleStepUsesTheGamesOwnPi)
{
    // Exact equality: entry 1 must be the library sine and cosine of this very step, not just a
    // close value.
    EXPECT_EQ(TRIG_ANGLE_STEP, 0.0061359231515425786);
    BuildTrigTables();
    EXPECT_EQ(gSinTable[1], std::sin(0.0061359231515425786));
    EXPECT_EQ(gCosTable[1], std::cos(0.0061359231515425786));
}

TEST(TrigTables, AxisEntriesAreExactZeros)
{
    BuildTrigTables();
    EXPECT_EQ(gSinTable[0], 0.0);
    EXPECT_EQ(gSinTable[512], 0.0);
    EXPECT_EQ(gCosTable[256], 0.0);
    EXPECT_EQ(gCosTable[768], 0.0);
    EXPECT_EQ(gCosTable[0], 1.0);
    EXPECT_NEAR(gSinTable[256], 1.0, 1e-12);
    EXPECT_NEAR(gSinTable[768], -1.0, 1e-12);
}

TEST(TrigTables, SlopeDirectionsAreExactlyTwoToOne)
{
    BuildTrigTables();
    // (index, cos / sin ratio wanted as an exact multiple): a positive "x over y" of 2
    // means cos = 2 * |sin| with the sign given.
    struct Case { int i; bool cosIsLong; double sign; };
    const Case cases[] = {
        {76, true, 1.0},   {180, false, 1.0}, {332, false, 1.0}, {436, true, -1.0},
        {588, true, -1.0}, {692, false, -1.0}, {844, false, -1.0}, {948, true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        if (c.cosIsLong)
            EXPECT_EQ(gCosTable[c.i], c.sign * 2.0 * std::fabs(gSinTable[c.i]));
        else
            EXPECT_EQ(gSinTable[c.i], c.sign * 2.0 * std::fabs(gCosTable[c.i]));
        // The patched vector is slightly longer than 1 but still points the same way.
        double len = std::hypot(gCosTable[c.i], gSinTable[c.i]);
        // The tolerance accepts lengths from 0.995 to 1.015, so the patch may stretch the vector a
        // little but not rescale it.
        EXPECT_NEAR(len, 1.005, 0.01);
    }
    // These two also fix the sign of sin: cos = 2*sin at 76 and cos = -2*sin at 436 only hold with
    // sin positive at both.
    EXPECT_EQ(gCosTable[76], 2.0 * gSinTable[76]);
    EXPECT_EQ(gCosTable[436], -2.0 * gSinTable[436]);
}

TEST(TrigTables, UnpatchedEntriesFollowTheCircleAndRebuildIdentically)
{
    BuildTrigTables();
    double sinCopy[TRIG_TABLE_SIZE];
    std::memcpy(sinCopy, gSinTable, sizeof sinCopy);
    for (int i : {1, 100, 300, 600, 1000, 1023}) {
        double exact = i * 2.0 * 3.14159265358979323846 / 1024;
        EXPECT_NEAR(gSinTable[i], std::sin(exact), 1e-9) << i;
        EXPECT_NEAR(gCosTable[i], std::cos(exact), 1e-9) << i;
    }
    BuildTrigTables();
    // A byte comparison, so the rebuilt sine table must match bit for bit, signed zeros included.
    EXPECT_EQ(std::memcmp(sinCopy, gSinTable, sizeof sinCopy), 0);
}
