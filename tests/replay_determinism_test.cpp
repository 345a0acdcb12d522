// A run recorded through the real input path and played back from its log must pass
// through the same states, frame for frame: the generator's seed, every pool, the ship,
// the scroll, score, lives and quota. So must the same run made twice in one process,
// and a playback with the drawing skipped as in fast-forward.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "tests/play_fixture.h"
#include "tests/stage_replay_harness.h"

namespace {

using namespace play_fixture;

constexpr int SCRIPT_PASSES = 3000;

// The state hash after the last frame of the scripted run. It changes whenever the
// game's behaviour changes; update it only after making sure the change was meant.
constexpr uint64_t GOLDEN_FINAL_HASH = 0x611e937a20e79344ull;

class ReplayDeterminismTest : public testing::Test, public StageReplayHarness {
protected:
    void TearDown() override
    {
        HoldKeys({});
        UpdateInput(0, 1);
        gStage = 0;
        gPaused = 0;
        gShotHeldAfterPause = 0;
        gPlayMode = PLAYMODE_NORMAL;
        gFastForwardPhase = 0;
        gReplayLog.clear();
        gReplayPos = 0;
    }

    void StartRun(uint16_t playMode) override
    {
        StartFixtureRun(playMode);
        gLives = 9;    // long enough a run whatever the pillars do to the ship
        gLivesShown = 9;
    }
};

TEST_F(ReplayDeterminismTest, PlaybackFollowsTheRecordedRunFrameForFrame)
{
    std::vector<int32_t> log;
    const std::vector<uint64_t> recorded = Record(PausingScript(SCRIPT_PASSES), &log);
    ASSERT_GT(recorded.size(), 2900u);
    EXPECT_EQ(log.size(), 1 + SKILL_COUNT + recorded.size()) << "one byte for every frame played";

    ExpectPlaybacksAndRerunFollow(PausingScript(SCRIPT_PASSES), log, recorded);

    char text[32];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, recorded.back());
    EXPECT_EQ(recorded.back(), GOLDEN_FINAL_HASH) << "final state hash is " << text;
}

}  // namespace
