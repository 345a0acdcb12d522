// The determinism tests of replay_determinism_test.cpp on the standard-enemy fixture
// stage (tests/standard_stage_fixture.h), under both standard sets: every standard enemy
// type with its parts, bullets and flyers must replay frame for frame, with and without
// drawing, and twice in one process.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/kept_game_state.h"
#include "tests/play_fixture.h"
#include "tests/stage_replay_harness.h"
#include "tests/standard_stage_fixture.h"

namespace {

using namespace play_fixture;

constexpr int SCRIPT_PASSES = 2000;

// The state hashes after the last frame of the scripted run, set 1 and set 2. They change
// whenever the behaviour of a standard object changes; update them only on purpose.
constexpr uint64_t GOLDEN_FINAL_HASH[2] = {0x8fc5e790e7cdb7b0ull, 0x4c45711c0b8b8303ull};

class StandardDeterminismTest : public GameStateTest, public testing::WithParamInterface<uint16_t>, public StageReplayHarness {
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
        seeded_ = -1;
        standard_stage_fixture::StartRun(playMode, GetParam());
        gLives = 99;   // long enough a run whatever the guns do to the ship
        gLivesShown = 99;
    }

    // The common objects are put into play at the same play frames of every run (a pass
    // that plays no frame, as in the pause, does not seed again).
    void BeforePass() override
    {
        if (gStageFrame % standard_stage_fixture::SEED_EVERY != 1 || gStageFrame == seeded_) return;
        seeded_ = gStageFrame;
        standard_stage_fixture::SeedCommonObjects();
    }

    int32_t seeded_ = -1;
};

TEST_P(StandardDeterminismTest, PlaybackFollowsTheRecordedRunFrameForFrame)
{
    std::vector<int32_t> log;
    const std::vector<uint64_t> recorded = Record(PausingScript(SCRIPT_PASSES), &log);
    ASSERT_GT(recorded.size(), 1900u);
    EXPECT_EQ(log.size(), 1 + SKILL_COUNT + recorded.size()) << "one byte for every frame played";

    ExpectPlaybacksAndRerunFollow(PausingScript(SCRIPT_PASSES), log, recorded);

    char text[32];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, recorded.back());
    EXPECT_EQ(recorded.back(), GOLDEN_FINAL_HASH[GetParam() == STDSET_1 ? 0 : 1]) << "final state hash is " << text;
}

INSTANTIATE_TEST_SUITE_P(BothSets, StandardDeterminismTest, testing::Values(uint16_t{STDSET_1}, uint16_t{STDSET_2}),
                         [](const testing::TestParamInfo<uint16_t>& info) {
                             return info.param == STDSET_1 ? std::string("Set1") : std::string("Set2");
                         });

}  // namespace
