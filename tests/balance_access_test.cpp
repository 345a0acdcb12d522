/*
 * Checks the difficulty-scaled lookups into gBalance. Interval, rate and bullet speed each read
 * the row that gDifficulty picks, or the INSANE row under cease-fire, and one of three columns,
 * then scale the caller's base value by that entry and keep the result in range. Before each test
 * the fixture restores the built-in table, NORMAL difficulty and no cease-fire.
 */
#include <gtest/gtest.h>

#include "playfield/balance_access.h"
#include "core/play_state.h"
#include "core/balance_table.h"
#include "core/run_state.h"
#include "tests/kept_game_state.h"

namespace {

class BalanceAccess : public GameStateTest {
protected:
    void SetUp() override
    {
        gBalance = kBuiltInBalance;
        gDifficulty = DIFF_NORMAL;
        gCeaseFire = 0;
    }
};

} // namespace

TEST_F(BalanceAccess, IntervalScalesTheRowAndNeverFallsBelowTwo)
{
    EXPECT_EQ(BalancedInterval(0, 3, 0), 23);             // 7700 * 3 / 1000
    gDifficulty = DIFF_ULTRA;
    EXPECT_EQ(BalancedInterval(2, 1, 0), 2);              // 1500 / 1000 = 1, raised
    gDifficulty = DIFF_EASY;
    // With the last argument 1 the result is the midpoint between the row's entry and the ULTRA
    // entry of the same column, here EASY 9900 and ULTRA 2450.
    EXPECT_EQ(BalancedInterval(0, 1000, 1), 6175);        // (9900 - 2450) / 2 + 2450
    EXPECT_EQ(BalancedInterval(0, -5, 0), 2);
}

TEST_F(BalanceAccess, RateDividesByTheRowAndSkipsTheTableForZero)
{
    EXPECT_DOUBLE_EQ(BalancedRate(1, 12.0, 0), 12.0 * 1000.0 / 5650);
    gBalance[DIFF_NORMAL][1] = 0;   // would divide by zero if the table were read
    EXPECT_EQ(BalancedRate(1, 0.0, 0), 0.0);
    // A zero parameter from a damaged file gives the fastest rate, not infinity.
    EXPECT_EQ(BalancedRate(1, 12.0, 0), 12000.0);
}

TEST_F(BalanceAccess, BulletSpeedFollowsTheSpeedColumnsAndIsCapped)
{
    EXPECT_DOUBLE_EQ(BalancedBulletSpeed(0, 4.0), 655.0 * 4.0 / 850.0 * 1.25);
    EXPECT_DOUBLE_EQ(BalancedBulletSpeed(2, 4.0), 880.0 * 4.0 / 850.0 * 1.25);
    gDifficulty = DIFF_ULTRA;
    // ULTRA's speed column holds 1000, so 1000 * 20 / 850 * 1.25 would give 29.4.
    EXPECT_EQ(BalancedBulletSpeed(0, 20.0), 16.0);        // 29.4 capped
}

TEST_F(BalanceAccess, StretchDelayOnlyOnTheTwoEasyLevels)
{
    // EASY and NORMAL stretch a delay of 70 to 95; HARD, INSANE and ULTRA leave it as it is.
    const int32_t expected[DIFFICULTY_COUNT] = {95, 95, 70, 70, 70};
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        gDifficulty = static_cast<uint16_t>(d);
        EXPECT_EQ(StretchDelayForEasy(70), expected[d]) << d;
    }
    gDifficulty = DIFF_EASY;
    // A delay of 1 stays 1 even on EASY, so the stretch is not a fixed addition.
    EXPECT_EQ(StretchDelayForEasy(1), 1);
}

TEST_F(BalanceAccess, CeaseFireReadsTheInsaneRowExceptForTheDelayStretch)
{
    for (uint16_t d : {DIFF_EASY, DIFF_NORMAL, DIFF_ULTRA}) {
        SCOPED_TRACE(d);
        gDifficulty = d;
        gCeaseFire = 1;
        EXPECT_EQ(BalancedInterval(0, 1000, 0), 3300);
        EXPECT_EQ(BalancedInterval(1, 1000, 1), (2550 - 1950) / 2 + 1950);
        EXPECT_DOUBLE_EQ(BalancedRate(2, 19.0, 0), 19.0 * 1000.0 / 1900);
        EXPECT_DOUBLE_EQ(BalancedBulletSpeed(1, 2.0), 925.0 * 2.0 / 850.0 * 1.25);
        // The delay stretch still follows gDifficulty under cease-fire, unlike the table reads
        // above.
        EXPECT_EQ(StretchDelayForEasy(70), d == DIFF_ULTRA ? 70 : 95);
    }
}

TEST_F(BalanceAccess, BadColumnsAndDifficultiesStayInsideTheTable)
{
    // Columns outside 0..2 are held to the nearest of the three; a difficulty past ULTRA
    // reads the ULTRA row.
    EXPECT_EQ(BalancedInterval(-7, 1000, 0), 7700);
    EXPECT_EQ(BalancedInterval(9, 1000, 0), 3700);
    EXPECT_DOUBLE_EQ(BalancedBulletSpeed(32767, 4.0), 880.0 * 4.0 / 850.0 * 1.25);
    EXPECT_DOUBLE_EQ(BalancedBulletSpeed(-32768, 4.0), 655.0 * 4.0 / 850.0 * 1.25);
    gDifficulty = 40000;
    // 40000 is past ULTRA, so column 0 of the ULTRA row applies: 2450 * 1000 / 1000.
    EXPECT_EQ(BalancedInterval(0, 1000, 0), 2450);
    // The 32-bit product wraps negative (no undefined overflow) and is raised to 2.
    EXPECT_EQ(BalancedInterval(0, 1000000, 0), 2);
    // 800000 * 2450 = 1960000000 is below 2^31, so it stays positive and divides down to 1960000.
    EXPECT_EQ(BalancedInterval(0, 800000, 0), 1960000);
}
