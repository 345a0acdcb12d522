#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "playfield/angles.h"

TEST(Angles, AngleBetweenPointsByDirection)
{
    struct Case { double dx, dy; int16_t angle; };
    const Case cases[] = {
        {0.0, 10.0, 255},      // straight down: dx taken as 0.0001
        {0.0, -10.0, 769},     // straight up
        {-10.0, 0.0, 512},
        {10.0, 0.0, 0},
        {10.0, -1e-12, 0},     // 1024 wraps to 0
        {10.0, 10.0, 127},
        {-10.0, 10.0, 385},
        {-10.0, -10.0, 639},
        {10.0, -10.0, 897},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AngleBetween(100.0, 50.0, 100.0 + c.dx, 50.0 + c.dy), c.angle)
            << c.dx << "," << c.dy;
    }
}

TEST(Angles, AngleBetweenStaysInRangeForPointsThatAreNotNumbers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {nan, inf, -inf, 1e300}) {
        int16_t a = AngleBetween(0.0, 0.0, v, v);
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 1024);
        a = AngleBetween(0.0, 0.0, 1.0, v);
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 1024);
    }
}

TEST(Angles, WrapBringsAnyValueIntoOneTurn)
{
    EXPECT_EQ(WrapAngleInt(-1), 1023);
    EXPECT_EQ(WrapAngleInt(1024), 0);
    EXPECT_EQ(WrapAngleInt(-32768), 0);
    EXPECT_EQ(WrapAngleInt(32767), 1023);
    EXPECT_EQ(WrapAngle(-1.5), 1022.5);
    EXPECT_EQ(WrapAngle(2048.25), 0.25);
    EXPECT_EQ(WrapAngle(-1e-20), 0.0);     // rounds to 1024.0, which is one turn
    EXPECT_EQ(WrapAngle(1e18), std::fmod(1e18, 1024.0));   // no turn-by-turn loop
    EXPECT_EQ(WrapAngle(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(WrapAngle(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(Angles, DifferencesLieWithinHalfATurn)
{
    EXPECT_EQ(AngleDiffInt(0, 1000), 24);
    EXPECT_EQ(AngleDiffInt(1000, 0), -24);
    EXPECT_EQ(AngleDiffInt(512, 0), 512);
    EXPECT_EQ(AngleDiffInt(0, 512), -512);
    EXPECT_EQ(AngleDiffInt(-1, 1025), -2);
    // Just past half a turn either way comes back the short way round.
    EXPECT_EQ(AngleDiffInt(513, 0), -511);
    EXPECT_EQ(AngleDiffInt(0, 513), 511);
    EXPECT_EQ(AngleDiffInt(1023, 510), 513 - 1024);
    EXPECT_EQ(AngleDiffInt(510, 1023), 1024 - 513);
    EXPECT_EQ(AngleDiff(0.5, 1023.5), 1.0);
    EXPECT_EQ(AngleDiff(512.0, 0.0), 512.0);
}

TEST(Angles, TurningStopsOnTheTarget)
{
    EXPECT_EQ(TurnAngleToward(10.0, 1000.0, 8.0), 1008.0);
    EXPECT_EQ(TurnAngleToward(10.0, 1000.0, 40.0), 10.0);
    EXPECT_EQ(TurnAngleToward(1000.0, 10.0, 16.0), 1018.0);   // across 0 the other way
    EXPECT_EQ(TurnAngleBySignedStep(100.0, 0.0, -8.0), 1016.0);  // the caller's sign stands
    EXPECT_EQ(TurnAngleBySignedStep(100.0, 0.0, -200.0), 100.0);
    EXPECT_EQ(TurnAngleBySignedStep(100.0, 0.0, -100.0), 100.0);  // one step away, either sign
    EXPECT_EQ(TurnAngleTowardInt(100, 0), 2);
    EXPECT_EQ(TurnAngleTowardInt(0, 1), 0);
    EXPECT_EQ(TurnAngleTowardInt(1000, 0), 1022);
    EXPECT_EQ(TurnAngleTowardZero(1000, 8), 1008);
    EXPECT_EQ(TurnAngleTowardZero(1000, 30), 0);
    EXPECT_EQ(TurnAngleTowardZero(30, -8), 22);
}

TEST(Angles, ReflectAngleBouncesOffTheSurfaceLine)
{
    struct Case { int16_t angle, surface, result; };
    const Case cases[] = {
        {256, 0, 768},    // a downward shot off a level floor goes up
        {100, 0, 924},
        {1000, 0, 24},
        {0, 768, 512},    // a shot to the right off a vertical wall goes left
        {100, 768, 412},
        {600, 512, 424},  // the surface may be given either way round
        {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReflectAngle(c.angle, c.surface), c.result) << c.angle << " off " << c.surface;
}

TEST(Angles, ClampAngleToArcKeepsInsideAndPicksTheNearerEnd)
{
    EXPECT_EQ(ClampAngleToArc(0, -64, 64, 500.0), 64.0);     // 436 from 64, 460 from 960
    EXPECT_EQ(ClampAngleToArc(0, -64, 64, 600.0), 960.0);
    EXPECT_EQ(ClampAngleToArc(0, -64, 64, 1000.0), 1000.0);  // inside, across 0
    EXPECT_EQ(ClampAngleToArc(0, -64, 64, 10.0), 10.0);
    EXPECT_EQ(ClampAngleToArc(256, -64, 64, 512.0), 320.0);
    EXPECT_EQ(ClampAngleToArc(0, 256, 768, 0.0), 768.0);     // a tie takes base + to
}
