#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/scripted_play_fixture.h"

namespace {

// The ship holds still for the first eight frames of a stage start and of a respawn, so it
// cannot be steered into anything before the player sees where it is.
class ShipStartStillnessTest : public ScriptedPlayTest {
protected:
    struct Step {
        int32_t stageFrame;
        double moveX;
    };
    // RIGHT held for the given passes: the stage frame each one played and how far the
    // ship moved in it.
    static std::vector<Step> HoldRight(int passes)
    {
        std::vector<Step> steps;
        for (int i = 0; i < passes; ++i) {
            const double before = gPlayerX;
            Play({INPUT_RIGHT});
            steps.push_back({gStageFrame, gPlayerX - before});
        }
        return steps;
    }
    // Frames firstFrame.. in order, still through frame 7 and at full speed from frame 8.
    static void ExpectStillThenMoving(const std::vector<Step>& steps, int32_t firstFrame)
    {
        for (size_t i = 0; i < steps.size(); ++i) {
            const int32_t frame = firstFrame + static_cast<int32_t>(i);
            EXPECT_EQ(steps[i].stageFrame, frame);
            EXPECT_NEAR(steps[i].moveX, frame < 8 ? 0.0 : 3.6, 1e-9) << "stage frame " << frame;
        }
    }
};

TEST_F(ShipStartStillnessTest, StandsStillForEightFramesAfterTheStageStart)
{
    ASSERT_EQ(gStageFrame, 0);
    ExpectStillThenMoving(HoldRight(12), 1);
}

// The respawn puts the stage frame back to 0 in the frame it happens, so the ship is
// placed and then held still exactly as at the stage start.
TEST_F(ShipStartStillnessTest, StandsStillForEightFramesAfterARespawn)
{
    const double checkpointX = gPlayerX;
    HoldRight(20);
    ASSERT_GT(gPlayerX, checkpointX);
    ASSERT_GT(gLives, 0);
    HitPlayer(HIT_BY_WALL);
    ASSERT_EQ(gDeathTimer, 1);
    int passes = 0;
    while (gDeathTimer != 0 && passes < 100) {
        HoldRight(1);
        ++passes;
    }
    ASSERT_EQ(gDeathTimer, 0) << "no respawn";
    EXPECT_EQ(gStageFrame, 0) << "the respawning frame";
    EXPECT_EQ(gPlayerX, checkpointX) << "placed at the checkpoint and held there";
    ExpectStillThenMoving(HoldRight(12), 1);
}

}  // namespace
