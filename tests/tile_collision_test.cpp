#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "playfield/map_grids.h"
#include "playfield/tile_collision.h"
#include "tests/map_fixture.h"

TEST(TileLookups, SnapSlopeAngleReplacesOnlyTheOddMultiplesOf64)
{
    const uint16_t cases[][2] = {{64, 76},   {192, 180}, {320, 332}, {448, 436}, {576, 588}, {704, 692},
                                 {832, 844}, {960, 948}, {0, 0},     {128, 128}, {76, 76},   {65, 65}};
    for (const auto& c : cases) EXPECT_EQ(SnapSlopeAngle(c[0]), c[1]) << c[0];
}

TEST(TileLookups, SlopeChipAngleReadsSlopeCodesOnly)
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

TEST(TileLookups, CollisionValueAndFullBlocksAnswerNothingOutsideTheMap)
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

TEST(TileLookups, WallSegmentsAndTheirSlopeAngles)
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
