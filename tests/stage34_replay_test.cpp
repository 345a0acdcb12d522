// Replays on the stage 3 to 6 fixture stages: a run recorded through the real
// input path and played back from its log passes through the same states frame for
// frame, with the drawing skipped as in fast-forward too, and the same run made twice in
// one process gives the same states. A golden final hash per stage changes only on purpose.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "tests/kept_game_state.h"
#include "tests/stage34_fixture.h"
#include "tests/stage_replay_harness.h"
#include "tools/datagen/datagen.h"

namespace {

using namespace play_fixture;

constexpr int SCRIPT_PASSES = 5000;

// The state hash after the last frame of each stage's scripted run. It changes whenever
// the game's behaviour on these stages changes; update it only after making sure the
// change was meant. They moved with the ring gates' wrapped angle and again when the
// standard bullets, parts and flyers of the common library came in (the flash timers
// falling in fast-forwarded frames too left them as they were); the plain and the
// sanitized builds give the same values.
constexpr uint64_t GOLDEN_FINAL_HASH_STAGE3 = 0x232f46ab338a0856ull;
constexpr uint64_t GOLDEN_FINAL_HASH_STAGE4 = 0xf20d1db96ae50d4bull;
// The same on the stand-in data set's maps (map_e.fmf); they move when the data set does.
constexpr uint64_t GOLDEN_FINAL_HASH_DATASET_STAGE3 = 0x9c891b3595746a6aull;
constexpr uint64_t GOLDEN_FINAL_HASH_DATASET_STAGE4 = 0x9a5257d837673cb1ull;
// Stages 5 and 6, on the fixture stages and on the data set's maps.
constexpr uint64_t GOLDEN_FINAL_HASH_STAGE5 = 0x18ea21c0383b7ba5ull;
constexpr uint64_t GOLDEN_FINAL_HASH_STAGE6 = 0xeb4538642fb676f3ull;
constexpr uint64_t GOLDEN_FINAL_HASH_DATASET_STAGE5 = 0xa4b94c39186664aaull;
constexpr uint64_t GOLDEN_FINAL_HASH_DATASET_STAGE6 = 0x0621161cfc5c2b4full;

uint64_t GoldenFinalHash(int param)
{
    switch (param) {
    case 3: return GOLDEN_FINAL_HASH_STAGE3;
    case 4: return GOLDEN_FINAL_HASH_STAGE4;
    case 5: return GOLDEN_FINAL_HASH_STAGE5;
    case 6: return GOLDEN_FINAL_HASH_STAGE6;
    case 13: return GOLDEN_FINAL_HASH_DATASET_STAGE3;
    case 14: return GOLDEN_FINAL_HASH_DATASET_STAGE4;
    case 15: return GOLDEN_FINAL_HASH_DATASET_STAGE5;
    default: return GOLDEN_FINAL_HASH_DATASET_STAGE6;
    }
}

class Stage34ReplayTest : public GameStateTest, public testing::WithParamInterface<int>, public StageReplayHarness {
protected:
    void SetUp() override
    {
        // 3-6: the fixture stages; 13-16: the stand-in data set's maps of stages 3-6.
        if (GetParam() == 3) data_ = std::make_unique<stage34_fixture::DataFolder>();
        if (GetParam() > 10) {
            game_ = std::make_unique<TempFolder>(true);
            ASSERT_GT(datagen::WriteMaps((game_->path() / "data").string()), 0);
            std::snprintf(mapFile_, sizeof mapFile_, "data/map/stage%02d/map_e.fmf", Stage());
        }
    }

    void TearDown() override
    {
        EndReplayRun();
        data_.reset();
        game_.reset();
    }

    int Stage() const { return GetParam() % 10; }
    const char* MapFile() const { return GetParam() > 10 ? mapFile_ : nullptr; }

    void StartRun(uint16_t playMode) override
    {
        stage34_fixture::StartRun(Stage(), playMode, DIFF_NORMAL, false, MapFile());
        gLives = 9;
        gLivesShown = 9;
    }

    std::unique_ptr<stage34_fixture::DataFolder> data_;
    std::unique_ptr<TempFolder> game_;
    char mapFile_[64] = {};
};

TEST_P(Stage34ReplayTest, PlaybackFollowsTheRecordedRunFrameForFrame)
{
    const std::vector<uint8_t> script = stage_run_fixture::ReplayScript(GetParam() * 7919u, SCRIPT_PASSES);
    std::vector<int32_t> log;
    const std::vector<uint64_t> recorded = Record(script, &log);
    ASSERT_GT(recorded.size(), 1000u);

    ExpectPlaybacksAndRerunFollow(PassesOf(script), log, recorded);

    char text[32];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, recorded.back());
    const uint64_t golden = GoldenFinalHash(GetParam());
    EXPECT_EQ(recorded.back(), golden) << "final state hash is " << text << " after " << recorded.size() << " frames";
}

INSTANTIATE_TEST_SUITE_P(Stages, Stage34ReplayTest, testing::Values(3, 4, 5, 6, 13, 14, 15, 16),
                         [](const testing::TestParamInfo<int>& info) {
                             return (info.param > 10 ? "DataSetStage" : "Stage") + std::to_string(info.param % 10);
                         });

}  // namespace
