/*
 * These tests drive the screen shake frame by frame through the globals it shares:
 * StartScreenShake arms a shake, and each UpdateScreenShake call moves the amplitude and picks new
 * X and Y offsets. The game random seed is read before and after updates to count how many numbers
 * each update draws. The fixture stops any shake and reseeds with 1 around every test, so
 * amplitudes, offsets and draws start from a known state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "playfield/screen_shake.h"
#include "playfield/effect_pool.h"
#include "playfield/stage_start.h"
#include "core/game_random.h"

#include "tests/kept_game_state.h"

namespace {

class ScreenShake : public GameStateTest {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Also called partway through a test to clear one scenario before the next one starts.
    static void Reset()
    {
        StopScreenShake();
        srand_game(1);
    }
};

} // namespace

TEST_F(ScreenShake, AShakeSwellsToEightHoldsThenEndsAndDiesAway)
{
    StartScreenShake(16);
    // The amplitude rises by 2 on each active update and then holds at 8 for the rest of the
    // 16-frame shake.
    const int amplitudes[] = {2, 4, 6, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
    for (int n = 0; n < 16; ++n) {
        SCOPED_TRACE(n + 1);
        uint32_t before = GameRandomSeed();
        UpdateScreenShake();
        EXPECT_EQ(gShakeAmplitude, amplitudes[n]);
        EXPECT_EQ(gShakeOn, 1);
        // Offsets stay within [-half, half-1]: at amplitude 8 that is -4 to 3.
        int half = amplitudes[n] / 2;
        EXPECT_GE(gShakeX, -half);
        EXPECT_LE(gShakeX, half - 1);
        EXPECT_GE(gShakeY, -half);
        EXPECT_LE(gShakeY, half - 1);
        uint32_t after = GameRandomSeed();
        // Reseeding to the earlier seed and drawing twice must land on the same seed, which shows
        // that each active update draws exactly two numbers.
        srand_game(before);
        rand_game();
        rand_game();
        EXPECT_EQ(GameRandomSeed(), after);
    }

    // The 17th update still draws its two numbers, then ends the shake.
    uint32_t before = GameRandomSeed();
    UpdateScreenShake();
    EXPECT_EQ(gShakeOn, 0);
    EXPECT_EQ(gShakeX, 0);
    EXPECT_EQ(gShakeY, 0);
    uint32_t after = GameRandomSeed();
    srand_game(before);
    rand_game();
    rand_game();
    EXPECT_EQ(GameRandomSeed(), after);

    // Once the shake ends, the amplitude drops by one per update and stops at 0.
    for (int expected : {7, 6, 5, 4, 3, 2, 1, 0, 0}) {
        UpdateScreenShake();
        EXPECT_EQ(gShakeAmplitude, expected);
    }
}

TEST_F(ScreenShake, OffsetsSpanTheirWholeRangeAndHalveTowardZero)
{
    // Seed 1 starts with 41: at amplitude 2 the offset is trunc(-1.98) = -1, halved to 0.
    StartScreenShake(1);
    UpdateScreenShake();
    EXPECT_EQ(gShakeX, 0);

    for (int amplitude : {2, 8}) {
        SCOPED_TRACE(amplitude);
        int lowest = INT_MAX, highest = INT_MIN;
        for (int n = 0; n < 4000; ++n) {
            StartScreenShake(100);
            // Starting 2 below the target lets one update's swell land exactly on it, and 4000
            // tries reach every offset.
            gShakeAmplitude = amplitude - 2;
            UpdateScreenShake();
            ASSERT_EQ(gShakeAmplitude, amplitude);
            lowest = std::min({lowest, gShakeX, gShakeY});
            highest = std::max({highest, gShakeX, gShakeY});
        }
        EXPECT_EQ(lowest, -amplitude / 2);
        EXPECT_EQ(highest, amplitude / 2 - 1);
    }
}

TEST_F(ScreenShake, AnIdleShakeDrawsNothingAndLeavesTheOffsets)
{
    // Reset left the shake off, so updates only decay the amplitude.
    gShakeAmplitude = 9;
    gShakeX = 3;
    gShakeY = -2;
    uint32_t seed = GameRandomSeed();
    for (int expected : {8, 7}) {
        UpdateScreenShake();
        EXPECT_EQ(gShakeAmplitude, expected);
    }
    EXPECT_EQ(GameRandomSeed(), seed);
    EXPECT_EQ(gShakeX, 3);
    EXPECT_EQ(gShakeY, -2);
}

TEST_F(ScreenShake, ARestartKeepsTheAmplitudeAndAnOddLeftoverReachesNine)
{
    StartScreenShake(40);
    for (int n = 0; n < 6; ++n) UpdateScreenShake();
    // A restart resets the frame count and duration but keeps the current amplitude.
    StartScreenShake(3);
    UpdateScreenShake();
    EXPECT_EQ(gShakeAmplitude, 8);
    EXPECT_EQ(gShakeFrame, 1);
    EXPECT_EQ(gShakeDuration, 3);

    Reset();
    // 7 plus 2 goes past the usual cap of 8 and then holds at 9.
    gShakeAmplitude = 7;     // left by the decay of an earlier shake
    StartScreenShake(5);
    UpdateScreenShake();
    EXPECT_EQ(gShakeAmplitude, 9);
    UpdateScreenShake();
    EXPECT_EQ(gShakeAmplitude, 9);
}

TEST_F(ScreenShake, AnAmplitudeABossLeftFarTooLargeStaysDefined)
{
    // An amplitude far above the cap neither grows nor overflows.
    gShakeAmplitude = INT_MAX / 2;
    StartScreenShake(2);
    UpdateScreenShake();
    EXPECT_EQ(gShakeAmplitude, INT_MAX / 2);
}

// A stage that starts while a shake is at its height starts still: no offset, and the
// next shake swells from 2 again rather than carrying the old amplitude over.
TEST_F(ScreenShake, AStageStartEndsAShakeAndTheNextSwellsAfresh)
{
    StartScreenShake(60);
    for (int n = 0; n < 10; ++n) UpdateScreenShake();
    // Ten updates are enough for the swell to reach its cap.
    ASSERT_EQ(gShakeAmplitude, 8);
    InitStagePools();
    EXPECT_EQ(gShakeOn, 0);
    EXPECT_EQ(gShakeX, 0);
    EXPECT_EQ(gShakeY, 0);
    StartScreenShake(16);
    std::vector<int> amplitudes;
    for (int n = 0; n < 4; ++n) {
        UpdateScreenShake();
        amplitudes.push_back(gShakeAmplitude);
    }
    EXPECT_EQ(amplitudes, (std::vector<int>{2, 4, 6, 8}));
}
