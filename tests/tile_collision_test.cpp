#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "playfield/map_grids.h"
#include "playfield/tile_collision.h"
#include "core/trig_tables.h"
#include "tests/kept_game_state.h"
#include "tests/map_fixture.h"

using TileLookups = GameStateTest;

TEST_F(TileLookups, SnapSlopeAngleReplacesOnlyTheOddMultiplesOf64)
{
    const uint16_t cases[][2] = {{64, 76},   {192, 180}, {320, 332}, {448, 436}, {576, 588}, {704, 692},
                                 {832, 844}, {960, 948}, {0, 0},     {128, 128}, {76, 76},   {65, 65}};
    for (const auto& c : cases) EXPECT_EQ(SnapSlopeAngle(c[0]), c[1]) << c[0];
}

TEST_F(TileLookups, SlopeChipAngleReadsSlopeCodesOnly)
{
    UseCollisionGrid({{0, 0, 0}, {0, 0, 0}});
    const uint16_t codes[] = {48, 49, 56, 63, 64, 47, 65, 0};
    const int16_t angles[] = {0, 76, 512, 948, 1024, -1, -1, -1};
    for (int i = 0; i < 8; i++) {
        gSlopeGrid[1][2] = codes[i];
        EXPECT_EQ(GetSlopeChipAngle(1, 2), angles[i]) << codes[i];
    }
    gSlopeGrid[1][2] = 49;
    gSlopeGrid[0][3] = 49;   // just beyond the map's right edge
    EXPECT_EQ(GetSlopeChipAngle(0, 3), -1);
    EXPECT_EQ(GetSlopeChipAngle(-1, 0), -1);
    EXPECT_EQ(GetSlopeChipAngle(2, 0), -1);
}

TEST_F(TileLookups, CollisionValueAndFullBlocksAnswerNothingOutsideTheMap)
{
    UseCollisionGrid({{1, 0, 2}, {0, 1, 0}});
    gCollisionGrid[0][3] = 1;   // beyond the right edge, inside the grid
    EXPECT_EQ(GetCollisionValue(0, 2), 2);
    EXPECT_EQ(GetCollisionValue(0, 3), 0);
    EXPECT_EQ(GetCollisionValue(-1, 0), 0);
    EXPECT_EQ(GetCollisionValue(2, 1), 0);
    EXPECT_EQ(GetCollisionValue(0, -1), 0);

    EXPECT_TRUE(IsFullBlockAt(5.0, 5.0));
    EXPECT_TRUE(IsFullBlockAt(-5.0, 5.0));   // -31..-1 fall into column 0
    EXPECT_FALSE(IsPointInFullBlock(-5.0, 5.0));
    EXPECT_TRUE(IsPointInFullBlock(0.0, 0.0));
    EXPECT_TRUE(IsFullBlockAt(32.0, 63.9));
    EXPECT_FALSE(IsFullBlockAt(64.0, 40.0));   // a shaped tile is no full block
    EXPECT_FALSE(IsFullBlockAt(100.0, 5.0));   // column 3 lies beyond the map
    EXPECT_FALSE(IsFullBlockAt(-32.0, 5.0));
    EXPECT_FALSE(IsFullBlockAt(5.0, 64.0));
    EXPECT_FALSE(IsFullBlockAt(std::numeric_limits<double>::quiet_NaN(), 5.0));
    EXPECT_FALSE(IsFullBlockAt(1e300, 5.0));
    EXPECT_FALSE(IsFullBlockAt(5.0, -1e300));
}

TEST_F(TileLookups, WallSegmentsAndTheirSlopeAngles)
{
    struct Case {
        int value;
        double upperLeft, upperRight, lowerLeft, lowerRight;
        uint16_t upperAngle, lowerAngle;
    };
    const Case cases[] = {
        {1, 0, 0, 32, 32, 0, 0},      {2, 32, 0, 32, 32, 896, 0},   {3, 0, 32, 32, 32, 128, 0},
        {5, 16, 0, 32, 32, 960, 0},   {7, 16, 32, 32, 32, 64, 0},   {9, 24, 16, 32, 32, 984, 0},
        {15, 24, 32, 32, 32, 40, 0},  {18, 0, 0, 0, 32, 0, 128},    {19, 0, 0, 32, 0, 0, 896},
        {21, 0, 0, 16, 32, 0, 64},    {23, 0, 0, 16, 0, 0, 960},    {27, 0, 0, 24, 32, 0, 40},
        {31, 0, 0, 8, 0, 0, 984},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        double ul, ur, ll, lr;
        ASSERT_TRUE(GetTileWallSegment(c.value, &ul, &ur, &ll, &lr));
        EXPECT_EQ(ul, c.upperLeft);
        EXPECT_EQ(ur, c.upperRight);
        EXPECT_EQ(ll, c.lowerLeft);
        EXPECT_EQ(lr, c.lowerRight);
        EXPECT_EQ(SlopeAngleFromHeightStep(ul, ur), c.upperAngle);
        EXPECT_EQ(SlopeAngleFromHeightStep(ll, lr), c.lowerAngle);
    }
    double ul, ur, ll, lr;
    for (int value : {0, 16, 17, 32, -1}) EXPECT_FALSE(GetTileWallSegment(value, &ul, &ur, &ll, &lr)) << value;
    EXPECT_EQ(SlopeAngleFromHeightStep(8.0, 24.0), 64);
    EXPECT_EQ(SlopeAngleFromHeightStep(8.0, 20.0), 0);
    EXPECT_EQ(SlopeAngleFromHeightStep(8.0, 16.000001), 0);
}

namespace {

// A full block at column 1, row 1 (x and y 32..63) and a floor rising 32 to the right
// (shape 2) at column 2, row 1: its slope runs from (64, 64) to (96, 32).
void UseBlockAndSlope()
{
    UseCollisionGrid({{0, 0, 0, 0}, {0, 1, 2, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
}

}  // namespace

using TileCollision = GameStateTest;

TEST_F(TileCollision, CirclesAndPointsMeetTheSurfacesOfTheTiles)
{
    UseBlockAndSlope();
    struct Case {
        const char* name;
        int16_t radius;
        double x0, y0, x, y;
        int16_t expected;
    };
    const Case cases[] = {
        {"a point moving down into the block's top", 0, 48, 28, 48, 36, 0},
        {"a point moving right into the block's left side", 0, 28, 48, 34, 48, 768},
        {"a point inside the block: its nearest side", 0, 60, 40, 60, 40, 768},
        {"a circle stopping just above the block", 8, 48, 20, 48, 28, 0},
        {"a circle stopping just left of the block", 8, 20, 48, 26, 48, 768},
        {"a circle stopping short of the block", 8, 48, 10, 48, 20, -1},
        // Each face of the block, 32 px square, reached by a circle of radius 8 from 7.5
        // away and not from 8.5.
        {"a circle 7.5 over the top face", 8, 48, 10, 48, 24.5, 0},
        {"a circle 8.5 over the top face", 8, 48, 10, 48, 23.5, -1},
        {"a circle 7.5 under the bottom face", 8, 48, 90, 48, 71.5, 0},
        {"a circle 8.5 under the bottom face", 8, 48, 90, 48, 72.5, -1},
        {"a circle 7.5 left of the left face", 8, 10, 40, 24.5, 40, 768},
        {"a circle 8.5 left of the left face", 8, 10, 40, 23.5, 40, -1},
        {"a circle 7.5 right of the right face", 8, 80, 36, 71.5, 36, 768},
        {"a circle 8.5 right of the right face", 8, 80, 36, 72.5, 36, -1},
        {"a circle of radius 40 reaches two rows up", 40, 48, 110, 48, 100, 0},
        {"a circle of radius 33 reaches two rows up", 33, 48, 106, 48, 96, 0},
        {"a circle of radius 1 reaches into the row above its own", 1, 48, 70, 48, 64.5, 0},
        {"a circle of radius 1 from the column to the right", 1, 70, 48, 64.5, 48, 768},
        {"across the slope of shape 2", 0, 88, 36, 88, 50, 896},
        {"up through the flat bottom of shape 2", 0, 80, 70, 80, 60, 0},
        {"through the side edge of shape 2, crossing no line", 0, 100, 50, 92, 50, -1},
        {"open space", 0, 100, 100, 110, 110, -1},
        {"beyond the map", 0, -60, 48, -40, 48, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CollideCircleWithMap(c.radius, c.x, c.y, c.x0, c.y0), c.expected);
    }
}

// Each shaped tile alone in a 3 x 3 map, met by a point moving straight through the middle
// of the tile across its sloped line: a floor piece's upper line from above, a ceiling
// piece's lower line from below. The point stopping half a pixel short meets nothing, so
// both the slope angle and the height of the line at the tile's middle are held.
TEST_F(TileCollision, EveryShapedTileAnswersTheSlopeOfTheLineAPointCrosses)
{
    struct Case {
        int value;
        double left, right;   // the sloped line's y offsets at the tile's left and right edges
        int16_t angle;
    };
    const Case cases[] = {
        // floor pieces: the upper line is sloped
        {2, 32, 0, 896},  {3, 0, 32, 128},  {4, 32, 16, 960}, {5, 16, 0, 960}, {6, 0, 16, 64},
        {7, 16, 32, 64},  {8, 32, 24, 984}, {9, 24, 16, 984}, {10, 16, 8, 984}, {11, 8, 0, 984},
        {12, 0, 8, 40},   {13, 8, 16, 40},  {14, 16, 24, 40}, {15, 24, 32, 40},
        // ceiling pieces: the lower line is
        {18, 0, 32, 128}, {19, 32, 0, 896}, {20, 0, 16, 64},  {21, 16, 32, 64}, {22, 32, 16, 960},
        {23, 16, 0, 960}, {24, 0, 8, 40},   {25, 8, 16, 40},  {26, 16, 24, 40}, {27, 24, 32, 40},
        {28, 32, 24, 984}, {29, 24, 16, 984}, {30, 16, 8, 984}, {31, 8, 0, 984},
    };
    const double x = 48;   // the middle of the tile at column 1, row 1
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        UseCollisionGrid({{0, 0, 0}, {0, c.value, 0}, {0, 0, 0}});
        const bool fromAbove = c.value < 16;
        const double line = 32 + (c.left + c.right) / 2;
        const double startY = fromAbove ? 20 : 80;
        const double past = fromAbove ? 0.5 : -0.5;
        EXPECT_EQ(CollideCircleWithMap(0, x, line + past, x, startY), c.angle);
        EXPECT_EQ(CollideCircleWithMap(0, x, line - past, x, startY), -1);
        // The other line is level along the tile's edge: a floor piece's underside at the
        // tile's bottom, a ceiling piece's top at its top. A circle of radius 8 outside the
        // tile near either end touches it from 7.5 away and not from 8.5.
        const double flat = fromAbove ? 64 : 32;
        const double away = fromAbove ? 1 : -1;
        for (const double nearEdge : {33.0, 63.0}) {
            SCOPED_TRACE(nearEdge);
            const double sloped = 32 + c.left + (c.right - c.left) * (nearEdge - 32) / 32;
            if (std::fabs(sloped - flat) < 12) continue;   // the sloped line would be touched first
            EXPECT_EQ(CollideCircleWithMap(8, nearEdge, flat + away * 7.5, nearEdge, flat + away * 30), 0);
            EXPECT_EQ(CollideCircleWithMap(8, nearEdge, flat + away * 8.5, nearEdge, flat + away * 30), -1);
        }
    }
}

class RayTest : public GameStateTest {
protected:
    void SetUp() override
    {
        BuildTrigTables();
        UseCollisionGrid(std::vector<std::vector<int>>(4, std::vector<int>(8, 0)));
    }
};

TEST_F(RayTest, MarchesIn16PixelStepsAndTestsNoStretchAtOrBeyondTheLength)
{
    double x = 100, y = 48, length = 40;
    CastRayToWall(&x, &y, &length, 0);
    EXPECT_DOUBLE_EQ(x, 148);
    EXPECT_DOUBLE_EQ(y, 48);
    EXPECT_EQ(length, 40);

    gCollisionGrid[1][1] = 1;   // the first stretch would hit it
    x = 20;
    length = 16;
    CastRayToWall(&x, &y, &length, 0);
    EXPECT_DOUBLE_EQ(x, 36);
    EXPECT_EQ(length, 16);

    x = 20;
    length = 100;
    CastRayToWall(&x, &y, &length, 0);
    EXPECT_DOUBLE_EQ(x, 36);
    EXPECT_EQ(length, 16);
}

TEST_F(RayTest, AHitReportsTheEndOfTheStretchThatMetTheWall)
{
    gCollisionGrid[1][5] = 1;   // x 160..191
    double x = 100, y = 48, length = 200;
    CastRayToWall(&x, &y, &length, 0);
    EXPECT_DOUBLE_EQ(x, 164);
    EXPECT_EQ(length, 64);

    x = 48;
    y = 20;
    length = 200;
    gCollisionGrid[3][1] = 1;   // y 96..127, straight down
    CastRayToWall(&x, &y, &length, 256);
    EXPECT_NEAR(x, 48, 1e-9);
    EXPECT_DOUBLE_EQ(y, 100);
    EXPECT_EQ(length, 80);
}

TEST_F(RayTest, StopsOnceOutsideTheMapsSurroundAndWrapsAngles)
{
    double x = 100, y = 48, length = 10000;
    CastRayToWall(&x, &y, &length, 0);
    EXPECT_DOUBLE_EQ(x, 516);   // the first step beyond (8 + 8) x 32
    EXPECT_EQ(length, 10000);

    double wrappedX = 100, wrappedY = 48, wrappedLength = 10000;
    CastRayToWall(&wrappedX, &wrappedY, &wrappedLength, 1024 + 512);
    x = 100;
    y = 48;
    CastRayToWall(&x, &y, &length, 512);
    EXPECT_EQ(wrappedX, x);
    EXPECT_EQ(wrappedY, y);

    x = std::numeric_limits<double>::quiet_NaN();
    length = 1e300;
    CastRayToWall(&x, &y, &length, 0);   // ends at once instead of marching forever
    EXPECT_EQ(length, 1e300);
}
