// A run recorded through the real input path and played back from its log must pass
// through the same states, frame for frame: the generator's seed, every pool, the ship,
// the scroll, score, lives and quota. So must the same run made twice in one process,
// and a playback with the drawing skipped as in fast-forward.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "tests/kept_game_state.h"
#include "tests/play_fixture.h"
#include "tests/stage_replay_harness.h"

namespace {

using namespace play_fixture;

constexpr int SCRIPT_PASSES = 3000;

// The state hash after the last frame of the scripted run. It changes whenever the
// game's behaviour changes; update it only after making sure the change was meant.
constexpr uint64_t GOLDEN_FINAL_HASH = 0x611e937a20e79344ull;

class ReplayDeterminismTest : public GameStateTest, public StageReplayHarness {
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

// A log cut short after any frame, a play frame or an aiming frame, plays back through
// the recorded states up to that frame and ends right after it.
class CutLogTest : public ReplayDeterminismTest {
protected:
    void BeforePass() override { aimingBefore_.push_back(gWarpAiming); }
    std::vector<uint8_t> aimingBefore_;
};

TEST_F(CutLogTest, ACutLogEndsInTheStateTheRunHadAfterItsLastFrame)
{
    // A warp held while the aim point is steered up and right, then let go.
    std::vector<uint8_t> buttons(20, INPUT_RIGHT);
    buttons.insert(buttons.end(), 6, INPUT_WARP | INPUT_UP | INPUT_RIGHT);
    buttons.insert(buttons.end(), 4, 0);
    std::vector<int32_t> log;
    const std::vector<uint64_t> recorded = Record(buttons, &log);
    ASSERT_EQ(recorded.size(), buttons.size());
    const std::vector<uint8_t> aiming = aimingBefore_;

    // The count of frames kept: a play frame, the one that starts the warp, the first
    // aiming frame, a later one, the one whose WARP let go releases the warp, the play
    // frame after it.
    for (size_t kept : {10u, 21u, 22u, 24u, 27u, 28u}) {
        SCOPED_TRACE(kept);
        const bool lastAimed = aiming[kept - 1] != 0;
        EXPECT_EQ(lastAimed, kept >= 22 && kept <= 27) << "the script aims where it means to";
        const std::vector<int32_t> cut(log.begin(), log.begin() + 1 + SKILL_COUNT + static_cast<long>(kept));
        const std::vector<uint64_t> played = PlayBack(cut, false, nullptr);
        EXPECT_EQ(played.size(), kept);
        EXPECT_EQ(FirstDifference(recorded, played), kept);
        EXPECT_EQ(gStage, 0);
    }
}

}  // namespace
