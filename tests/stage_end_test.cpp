/*
 * Tests how HandleStageEnd handles a restart request. Each case sets the global run state, calls
 * HandleStageEnd with the stage the run started on, then checks the retry flag, the play mode and
 * the last cleared stage. It also checks that the end reason is cleared and that the replay log
 * starts over holding only the difficulty. A second test checks that a run ending without
 * END_RESTART keeps its log and play mode.
 */
#include <gtest/gtest.h>

#include "core/game_random.h"
#include "core/replay_log.h"
#include "core/run_state.h"
#include "shell/win_main.h"

#include "tests/kept_game_state.h"

namespace {

struct RestartCase {
    const char* name;
    uint16_t stage;           // stage after the frame loop
    uint16_t stageAtStart;
    uint8_t continued;
    uint8_t expectedRetry;
    uint16_t expectedPlayMode;
    uint16_t expectedLastCleared;
};

class StageEndRestart : public GameStateTest, public testing::WithParamInterface<RestartCase> {};

TEST_P(StageEndRestart, SetsRetryPlayModeAndAFreshReplayLog)
{
    const RestartCase& c = GetParam();
    gRunning = 1;
    gStage = c.stage;
    gContinued = c.continued;
    gRetry = 0;
    gLastClearedStage = 4;
    gDifficulty = DIFF_HARD;
    gPlayMode = PLAYMODE_NORMAL;
    gEndReason = END_RESTART;
    // Ten bytes at position 10, so a reset to one byte can be seen.
    gReplayLog = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    gReplayPos = 10;
    srand_game(77);

    HandleStageEnd(c.stageAtStart);

    EXPECT_EQ(gRetry, c.expectedRetry);
    EXPECT_EQ(gPlayMode, c.expectedPlayMode);
    EXPECT_EQ(gLastClearedStage, c.expectedLastCleared);
    EXPECT_EQ(gEndReason, END_NONE);
    ASSERT_EQ(gReplayLog.size(), 1u);
    EXPECT_EQ(gReplayLog[0], DIFF_HARD);
    EXPECT_EQ(gReplayPos, 1);
    EXPECT_EQ(rand_game(), 41) << "the restarted run is seeded with 1";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageEndRestart,
    testing::Values(
        RestartCase{"RestartOfStageOneKeepsTheRunNormal", 1, 1, 0, 1, PLAYMODE_NORMAL, 4},
        RestartCase{"RestartAfterAContinueIsResumed", 1, 1, 1, 1, PLAYMODE_RESUMED, 4},
        RestartCase{"RestartOfALaterStageIsResumed", 3, 3, 0, 1, PLAYMODE_RESUMED, 4},
        RestartCase{"LoadingAnotherStageIsNoRetry", 5, 3, 0, 0, PLAYMODE_RESUMED, 0}),
    [](const testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

using StageEnd = GameStateTest;

// With END_NONE, the three-byte log and the normal play mode stay as they were.
TEST_F(StageEnd, ANormalEndLeavesTheRunAlone)
{
    gRunning = 1;
    gStage = 0;
    gRetry = 0;
    gPlayMode = PLAYMODE_NORMAL;
    gEndReason = END_NONE;
    gReplayLog = {1, 2, 3};
    HandleStageEnd(2);
    EXPECT_EQ(gReplayLog.size(), 3u);
    EXPECT_EQ(gPlayMode, PLAYMODE_NORMAL);
}

}  // namespace
