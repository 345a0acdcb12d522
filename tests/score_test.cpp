/*
 * Checks how AddScore changes the shared play state: score, extend progress, lives, lives shown
 * and sound requests. Each test begins from zero score and progress with three lives, and expects
 * one life per call once progress reaches a million, with the rest carried and the score held at
 * 99999999.
 */
#include <gtest/gtest.h>

#include "core/play_state.h"
#include "playfield/score.h"

#include "tests/kept_game_state.h"
#include "tests/sound_requests.h"

namespace {

class Score : public GameStateTest {
protected:
    void SetUp() override
    {
        gScore = 0;
        gExtendProgress = 0;
        gLives = 3;
        gLivesShown = 3;
    }
};

} // namespace

TEST_F(Score, CrossingAMillionGivesOneLife)
{
    SoundRequests sounds;
    AddScore(999999);
    EXPECT_EQ(gLives, 3);
    EXPECT_TRUE(sounds.Requested().empty());
    // Traced: 999999 + 2 makes progress 1000001, so one million is taken off, leaving 1, and the
    // expected chime is sound 12.
    AddScore(2);
    EXPECT_EQ(sounds.Requested(), (std::vector<int>{12})) << "the extra life's chime";
    EXPECT_EQ(gScore, 1000001);
    EXPECT_EQ(gExtendProgress, 1);
    EXPECT_EQ(gLives, 4);
    EXPECT_EQ(gLivesShown, 4);
}

TEST_F(Score, ProgressOfExactlyAMillionGivesTheLifeAtOnce)
{
    SoundRequests sounds;
    AddScore(999999);
    AddScore(1);
    EXPECT_EQ(gLives, 4);
    EXPECT_EQ(gLivesShown, 4);
    EXPECT_EQ(gExtendProgress, 0);
    EXPECT_EQ(sounds.Requested(), (std::vector<int>{12}));
}

TEST_F(Score, AtMostOneLifePerCallAndTheRestCarriesOver)
{
    // Traced: 3000000 gives one life and leaves 2000000; adding 10 gives 2000010, another life,
    // and leaves 1000010.
    AddScore(3000000);
    EXPECT_EQ(gLives, 4);
    EXPECT_EQ(gExtendProgress, 2000000);
    AddScore(10);
    EXPECT_EQ(gLives, 5);
    EXPECT_EQ(gExtendProgress, 1000010);
}

TEST_F(Score, ScoreStopsAtTheCapWhileProgressCounts)
{
    gScore = 99999000;
    gExtendProgress = 500000;
    AddScore(5000);
    EXPECT_EQ(gScore, 99999999);
    EXPECT_EQ(gExtendProgress, 505000);
    AddScore(600000);
    EXPECT_EQ(gScore, 99999999);
    EXPECT_EQ(gLives, 4);
}

TEST_F(Score, HugeAmountsDoNotOverflow)
{
    // Traced: progress is expected to stop at 2147483647 before one million is taken off.
    gExtendProgress = 2147000000;
    AddScore(2147483647);
    EXPECT_EQ(gScore, 99999999);
    EXPECT_EQ(gExtendProgress, 2147483647 - 1000000);
    EXPECT_EQ(gLives, 4);
}
