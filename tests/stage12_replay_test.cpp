// Replays on the stage 1 and stage 2 fixture stages: a run recorded through the real
// input path and played back from its log passes through the same states frame for
// frame, with the drawing skipped as in fast-forward too, and the same run made twice in
// one process gives the same states. A golden final hash per stage changes only on purpose.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "playfield/screen_shake.h"
#include "tests/kept_game_state.h"
#include "tests/stage12_fixture.h"
#include "tests/stage_replay_harness.h"

namespace {

using namespace play_fixture;

constexpr int SCRIPT_PASSES = 5000;

// The state hash after the last frame of each stage's scripted run. It changes whenever
// the game's behaviour on these stages changes; update it only after making sure the
// change was meant.
constexpr uint64_t GOLDEN_FINAL_HASH_STAGE1 = 0x89b8cdb5586bc5c7ull;
constexpr uint64_t GOLDEN_FINAL_HASH_STAGE2 = 0xfee5909223c5f71full;

class Stage12ReplayTest : public GameStateTest, public testing::WithParamInterface<int>, public StageReplayHarness {
protected:
    void TearDown() override
    {
        EndReplayRun();
    }

    void StartRun(uint16_t playMode) override
    {
        stage12_fixture::StartRun(GetParam(), playMode);
        gLives = 9;
        gLivesShown = 9;
    }
};

TEST_P(Stage12ReplayTest, PlaybackFollowsTheRecordedRunFrameForFrame)
{
    const std::vector<uint8_t> script = stage_run_fixture::ReplayScript(GetParam() * 7919u, SCRIPT_PASSES);
    std::vector<int32_t> log;
    const std::vector<uint64_t> recorded = Record(script, &log);
    ASSERT_GT(recorded.size(), 1000u);

    ExpectPlaybacksAndRerunFollow(PassesOf(script), log, recorded);

    char text[32];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, recorded.back());
    const uint64_t golden = GetParam() == 1 ? GOLDEN_FINAL_HASH_STAGE1 : GOLDEN_FINAL_HASH_STAGE2;
    EXPECT_EQ(recorded.back(), golden) << "final state hash is " << text << " after " << recorded.size() << " frames";
}

// A replay is often watched right after a run of one's own in the same process; what that
// run left going when it ended (a decoy out after a warp, a shake) must not reach the
// playback, which is compared with a recording made with nothing before it.
TEST_P(Stage12ReplayTest, PlaybackAfterARunThatEndedWithADecoyOutFollowsTheRecording)
{
    const std::vector<uint8_t> script = stage_run_fixture::ReplayScript(GetParam() * 7919u, 600);
    std::vector<int32_t> log;
    const std::vector<uint64_t> recorded = Record(script, &log);
    ASSERT_GT(recorded.size(), 100u);

    std::vector<uint8_t> warpThenStop(10, 0);
    warpThenStop.insert(warpThenStop.end(), 40, INPUT_WARP);
    warpThenStop.push_back(0);
    std::vector<int32_t> otherLog;
    Record(warpThenStop, &otherLog);
    ASSERT_GT(gDecoyOut, 0) << "the run before must end with its decoy out";
    StartScreenShake(600);
    gShakeAmplitude = 9;
    gShakeX = 5;
    gShakeY = -4;

    const std::vector<uint64_t> played = PlayBack(log, false, nullptr);
    EXPECT_EQ(played.size(), recorded.size());
    EXPECT_EQ(FirstDifference(recorded, played), recorded.size()) << "first frame out of step";
}

INSTANTIATE_TEST_SUITE_P(Stages, Stage12ReplayTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) { return "Stage" + std::to_string(info.param); });

}  // namespace
