#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "playfield/rotated_offsets.h"
#include "core/trig_tables.h"

namespace {

class RotatedOffsets : public ::testing::Test {
protected:
    void SetUp() override { BuildTrigTables(); }
};

} // namespace

TEST_F(RotatedOffsets, AcrossOffsetsReadTheQuarterTurnEntryOfTheSameTable)
{
    // At 76 the tables hold the patched 2:1 slope: the across term must come from
    // cos[332], which differs in the last bits from -sin[76].
    EXPECT_EQ(RotateOffsetX(0.0, 0.0, 10.0, 76.0), 10.0 * gCosTable[332]);
    EXPECT_EQ(RotateOffsetX(0.0, 0.0, -10.0, 76.0), 10.0 * gCosTable[844]);
    EXPECT_EQ(RotateOffsetY(0.0, 0.0, 10.0, 180.0), 10.0 * gSinTable[436]);
    EXPECT_EQ(RotateOffsetY(0.0, 0.0, -10.0, 436.0), 10.0 * gSinTable[180]);
    EXPECT_EQ(RotateOffsetY(0.0, 10.0, 0.0, 180.0), 10.0 * gSinTable[180]);
    EXPECT_EQ(RotateOffsetX(0.0, 10.0, 0.0, 76.0), 20.0 * gSinTable[76]);   // exactly 2:1
}

TEST_F(RotatedOffsets, SumsInOrderAndSkipsZeroTerms)
{
    EXPECT_EQ(RotateOffsetX(100.0, 10.0, 0.0, 256.0), 100.0);
    EXPECT_EQ(RotateOffsetX(5.0, 3.0, 7.0, 300.0), (5.0 + 3.0 * gCosTable[300]) + 7.0 * gCosTable[556]);
    EXPECT_EQ(RotateOffsetY(5.0, 3.0, 7.0, 300.0), (5.0 + 3.0 * gSinTable[300]) + 7.0 * gSinTable[556]);
    // Only an exact zero is skipped: half-pixel offsets count on both axes.
    EXPECT_EQ(RotateOffsetX(0.0, 0.5, -0.5, 300.0), 0.5 * gCosTable[300] + 0.5 * gCosTable[44]);
    EXPECT_EQ(RotateOffsetY(0.0, -0.5, 0.5, 300.0), -0.5 * gSinTable[300] + 0.5 * gSinTable[556]);
    // A zero offset reads no table at all, even where the product would be NaN.
    EXPECT_EQ(RotateOffsetY(1.0, 0.0, 0.0, 12.0), 1.0);
}

TEST_F(RotatedOffsets, AnglesAreTruncatedThenWrapped)
{
    EXPECT_EQ(RotateOffsetX(0.0, 10.0, 0.0, -1.5), 10.0 * gCosTable[1023]);
    EXPECT_EQ(RotateOffsetX(0.0, 10.0, 0.0, 1023.9), 10.0 * gCosTable[1023]);
    EXPECT_EQ(RotateOffsetY(0.0, 10.0, 0.0, 1024.0 + 77.2), 10.0 * gSinTable[77]);
    EXPECT_EQ(RotateOffsetY(0.0, 10.0, 0.0, -32768.0 - 5.0), 10.0 * gSinTable[1019]);   // 16-bit wrap
}

TEST_F(RotatedOffsets, AnglesThatAreNotNumbersStillIndexInsideTheTables)
{
    const double bad[] = {1e300, -1e300, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
    for (double a : bad) {
        EXPECT_EQ(RotateOffsetX(0.0, 10.0, 5.0, a), RotateOffsetX(0.0, 10.0, 5.0, 0.0));
        EXPECT_EQ(RotateOffsetY(0.0, 10.0, -5.0, a), RotateOffsetY(0.0, 10.0, -5.0, 0.0));
    }
}
