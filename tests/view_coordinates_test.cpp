/*
 * Checks the conversions between view, map and pixel coordinates, which use the global scroll and
 * shake, along with the margin rules of the off-view tests, the muzzle firing window, angle
 * wrapping and the background perspective formula. The numbers fit a 768 by 384 pixel field whose
 * view origin is its centre.
 */
#include <gtest/gtest.h>

#include "playfield/screen_shake.h"
#include "playfield/scroll_state.h"
#include "playfield/view_coordinates.h"
#include "core/run_state.h"

#include "tests/kept_game_state.h"

namespace {

class ViewCoordinates : public GameStateTest {
protected:
    // Clearing before and after each test keeps scroll, shake, stage and frame from leaking
    // between tests that share these globals.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        gScrollX = 0.0;
        gScrollY = 0.0;
        gShakeX = 0;
        gShakeY = 0;
        gStageFrame = 0;
        gStage = 0;
    }
};

} // namespace

TEST_F(ViewCoordinates, ConversionsByMode)
{
    gScrollX = -1000.0;
    gScrollY = -64.0;
    gShakeX = 3;
    gShakeY = -2;
    // View to pixel only adds the half width: 10 + 384 = 394, with no shake. Map to pixel adds
    // scroll and shake: 1100 - 1000 + 3 = 103.
    EXPECT_EQ(ConvertX(COORD_VIEW_TO_PIXEL, 10.0), 394.0);
    EXPECT_EQ(ConvertX(COORD_MAP_TO_PIXEL, 1100.0), 103.0);
    EXPECT_EQ(ConvertX(COORD_VIEW_TO_MAP, -384.0), 1000.0);   // the view's left edge
    EXPECT_EQ(ConvertX(COORD_MAP_TO_VIEW, 1000.0), -384.0);
    EXPECT_EQ(ConvertY(COORD_VIEW_TO_MAP, 0.0), 256.0);
    EXPECT_EQ(ConvertY(COORD_MAP_TO_PIXEL, 100.0), 34.0);
    // Unknown modes return the value unchanged.
    EXPECT_EQ(ConvertX(5, 7.5), 7.5);
    EXPECT_EQ(ConvertY(-1, 7.5), 7.5);
    // -384.5 + 384 = -0.5, which truncates to 0. Likewise -0.5 gives 383.5 and then 383.
    EXPECT_EQ(ConvertXInt(COORD_VIEW_TO_PIXEL, -384.5), 0);   // toward zero, not down
    gScrollX = 0.0;
    gShakeX = 0;
    EXPECT_EQ(ConvertXInt(COORD_VIEW_TO_PIXEL, -0.5), 383);
    // A value that cannot fit in an int gives INT32_MIN.
    EXPECT_EQ(ConvertXInt(COORD_VIEW_TO_PIXEL, 1e300), INT32_MIN);   // defined, not UB
}

TEST_F(ViewCoordinates, OutsideViewIsStrictAndHonoursMarginRules)
{
    // A point exactly on the margin counts as inside. Here x = -32 sits on a 32 margin.
    EXPECT_FALSE(IsOutsideView(-32.0, 100.0, 32.0, -1.0));
    EXPECT_TRUE(IsOutsideView(-32.5, 100.0, 32.0, -1.0));
    EXPECT_FALSE(IsOutsideView(800.0, 416.0, 32.0, -1.0));
    EXPECT_TRUE(IsOutsideView(100.0, 416.5, 32.0, -1.0));    // y margin taken from x
    EXPECT_TRUE(IsOutsideView(100.0, 400.0, 32.0, 10.0));
    EXPECT_FALSE(IsOutsideView(-1e9, 1e9, -1.0, 5.0));       // negative x margin: never
    EXPECT_TRUE(IsOutsideView(100.0, -0.5, 32.0, 0.0));      // a y margin of 0 is its own
    EXPECT_FALSE(IsOutsideView(-32.0, 0.0, 32.0, 0.0));
    gScrollX = -500.0;
    gShakeX = 4;
    // Map 496 - 500 + 4 = pixel 0.
    EXPECT_FALSE(IsOutsideView(496.0, 0.0, 0.0, 0.0));       // pixel 0
    EXPECT_TRUE(IsOutsideView(495.0, 0.0, 0.0, 0.0));        // pixel -1
    EXPECT_FALSE(IsXOutsideView(1e9, -1.0));
    EXPECT_TRUE(IsYOutsideView(-0.5, 0.0));
}

TEST_F(ViewCoordinates, PixelAndViewTests)
{
    EXPECT_FALSE(IsOffScreen(-16.0, 400.0, 16.0, -1.0));
    EXPECT_TRUE(IsOffScreen(-16.1, 0.0, 16.0, -1.0));
    EXPECT_FALSE(IsOffScreen(-100.0, -100.0, -1.0, 0.0));
    EXPECT_TRUE(IsOffScreen(-0.5, 0.0, 0.0, -1.0));     // a margin of 0 is the field's own edge
    EXPECT_FALSE(IsOffScreen(768.0, 384.0, 0.0, -1.0));
    EXPECT_TRUE(IsOffScreen(0.0, 384.5, 16.0, 0.0));
    EXPECT_FALSE(IsOffScreen(784.0, 384.0, 16.0, 0.0));
    EXPECT_TRUE(IsOffScreen(768.5, 0.0, 0.0, -1.0));
    EXPECT_TRUE(IsOffScreen(0.0, 384.5, 0.0, -1.0));
    EXPECT_FALSE(IsViewPointOutsideView(-400.0, 0.0, 16.0, -1.0));
    EXPECT_TRUE(IsViewPointOutsideView(-400.5, 0.0, 16.0, -1.0));
    EXPECT_TRUE(IsViewPointOutsideView(0.0, 208.5, 16.0, -1.0));
    EXPECT_FALSE(IsViewCoordOutside(-1000.0, -1.0));
    EXPECT_TRUE(IsViewCoordOutside(-192.5, 0.0));
    // A margin of 0 is the view's own edge on either axis, not "no test"; a y margin of 0
    // is its own, not the x margin's.
    EXPECT_FALSE(IsViewPointOutsideView(-384.0, 192.0, 0.0, -1.0));
    EXPECT_TRUE(IsViewPointOutsideView(-384.5, 0.0, 0.0, -1.0));
    EXPECT_TRUE(IsViewPointOutsideView(384.5, 0.0, 0.0, -1.0));
    EXPECT_TRUE(IsViewPointOutsideView(0.0, -192.5, 0.0, -1.0));
    EXPECT_TRUE(IsViewPointOutsideView(0.0, 192.5, 0.0, 0.0));
    EXPECT_TRUE(IsViewPointOutsideView(0.0, 192.5, 16.0, 0.0));
    EXPECT_FALSE(IsViewPointOutsideView(-400.0, 0.0, 16.0, 0.0));
    EXPECT_FALSE(IsViewPointOutsideView(-1e9, 1e9, -1.0, 0.0));   // negative x margin: never
}

TEST_F(ViewCoordinates, MuzzleMayFireOnlyWellInsideAfterTheStageStart)
{
    gStageFrame = 127;
    // Before frame 128 a muzzle counts as off view even at the centre of the field.
    EXPECT_TRUE(IsMuzzleOffView(8, 384.0, 192.0));
    gStageFrame = 128;
    EXPECT_FALSE(IsMuzzleOffView(8, 384.0, 192.0));
    EXPECT_FALSE(IsMuzzleOffView(8, 8.0, 376.0));            // on the limits
    EXPECT_TRUE(IsMuzzleOffView(8, 7.9, 192.0));
    EXPECT_TRUE(IsMuzzleOffView(8, 760.1, 192.0));
    EXPECT_TRUE(IsMuzzleOffView(8, 384.0, 376.5));
    gShakeY = 2;
    // 375 + 2 = 377, which is past the 376 limit.
    EXPECT_TRUE(IsMuzzleOffView(8, 384.0, 375.0));
    // The drawn pixel: map position plus scroll plus shake, on each axis its own.
    gScrollX = -1000.0;
    gShakeX = 3;
    gScrollY = -64.0;
    gShakeY = -2;
    EXPECT_FALSE(IsMuzzleOffView(8, 1005.0, 74.0));          // pixel (8, 8)
    EXPECT_FALSE(IsMuzzleOffView(8, 1757.0, 442.0));         // pixel (760, 376)
    EXPECT_TRUE(IsMuzzleOffView(8, 1004.9, 200.0));
    EXPECT_TRUE(IsMuzzleOffView(8, 1757.1, 200.0));
    EXPECT_TRUE(IsMuzzleOffView(8, 1300.0, 73.9));
    EXPECT_TRUE(IsMuzzleOffView(8, 1300.0, 442.1));
}

TEST_F(ViewCoordinates, RadiansAndBackgroundPerspective)
{
    EXPECT_EQ(AngleToRadians(1024), 0.0);
    // Angles wrap modulo 1024, so -256 becomes 768 and -32768 becomes 0.
    EXPECT_EQ(AngleToRadians(-256), 768 * 0.006135);
    EXPECT_EQ(AngleToRadians(-32768), 0.0);
    gStage = 1;
    EXPECT_EQ(ComputeBackgroundPerspective(384, 7), 384);
    EXPECT_EQ(ComputeBackgroundPerspective(0, 192), 0);
    // (320 + 192 - 0) * (0 - 384) / 320 = -614.4, which truncates to -614, and adding 384 gives
    // -230. Stage 5 uses 360 in place of 320.
    EXPECT_EQ(ComputeBackgroundPerspective(0, 0), -230);      // division toward zero
    gStage = 5;
    EXPECT_EQ(ComputeBackgroundPerspective(0, 0), (192 + 360) * -384 / 360 + 384);
    gStage = 1;
    // The expected value is worked out in 64 bits, so at the extremes the intermediate product
    // must not overflow.
    EXPECT_EQ(ComputeBackgroundPerspective(INT32_MAX, INT32_MIN),
              static_cast<int32_t>((2147483648LL + 192 + 320) * (2147483647LL - 384) / 320 + 384));
}
