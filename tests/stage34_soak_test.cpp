// A soak on the stage 3 to 6 fixture stages: random input through the real input path
// for many frames (KORVANE_SOAK_FRAMES, 3,000 per stage by default so that the sanitizer
// build stays quick; tools/test.sh and CI run that; set it to 100000 for the long run),
// with the pools checked every frame for records that name freed ones, and after every
// death and restart at the checkpoint for exactly what a fresh start at that checkpoint
// holds. A run that ends in GAME OVER or a clear starts again, on the next difficulty;
// every other run keeps the ship's shield grace up so that it reaches the bosses.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/replay_log.h"
#include "playfield/effect_pool.h"
#include "shell/stage_frame_step.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/soak_keys.h"
#include "tests/stage34_fixture.h"
#include "tests/stage_run_fixture.h"
#include "tools/datagen/datagen.h"

namespace {

using stage_run_fixture::Census;
using stage_run_fixture::Count;
using stage_run_fixture::PoolsConsistent;

class Stage34SoakTest : public GameStateTest, public testing::WithParamInterface<int> {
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
        UpdateInput(0, 1);
        gStage = 0;
        gStandardSet = STDSET_1;
        gPlayMode = PLAYMODE_NORMAL;
        gReplayLog.clear();
        gReplayPos = 0;
        data_.reset();
        game_.reset();
    }

    int Stage() const { return GetParam() % 10; }
    const char* MapFile() const { return GetParam() > 10 ? mapFile_ : nullptr; }

    Census Start(uint16_t difficulty)
    {
        stage34_fixture::StartRun(Stage(), PLAYMODE_NORMAL, difficulty, false, MapFile());
        gLives = 3;
        gLivesShown = 3;
        for (uint16_t level : play_fixture::FULL_SKILL_LEVELS) gReplayLog.push_back(level);
        gReplayPos = static_cast<int32_t>(gReplayLog.size());
        return Count();
    }

    KitSession kit_;
    std::unique_ptr<stage34_fixture::DataFolder> data_;
    std::unique_ptr<TempFolder> game_;
    char mapFile_[64] = {};
};

TEST_P(Stage34SoakTest, RandomInputKeepsThePoolsWholeAndRestartsRefillThemAsTheMapHolds)
{
    const char* env = std::getenv("KORVANE_SOAK_FRAMES");
    const int frames = env ? std::atoi(env) : 3000;
    SoakKeys keys(977u * static_cast<uint32_t>(GetParam()));
    uint16_t difficulty = DIFF_NORMAL;
    Census fresh = Start(difficulty);
    int restarts = 0, runs = 1, bossFrames = 0;
    for (int frame = 0; frame < frames; ++frame) {
        keys.Step(frame);
        if (runs % 2 == 0) gShieldGrace = 2;
        const int32_t deathBefore = gDeathTimer;
        const bool goesOn = RunStageFramePass(FrameEndWithoutWindow);
        ASSERT_TRUE(PoolsConsistent()) << "frame " << frame;
        bossFrames += gBossGaugeVisible ? 1 : 0;
        if (deathBefore > 0 && gDeathTimer == 0 && goesOn) {
            ++restarts;
            EXPECT_EQ(Count(), fresh) << "restart at frame " << frame;
        }
        if (!goesOn || gStageClearTimer > 300) {
            difficulty = static_cast<uint16_t>((difficulty + 1) % DIFFICULTY_COUNT);
            fresh = Start(difficulty);
            ++runs;
        }
    }
    RecordProperty("restarts", restarts);
    RecordProperty("runs", runs);
    RecordProperty("bossFrames", bossFrames);
    std::printf("param %d: %d frames, %d runs, %d restarts, %d frames with a boss gauge\n", GetParam(), frames, runs,
                restarts, bossFrames);
    if (frames >= 3000) {
        EXPECT_GT(restarts + runs, 1) << "the soak never saw the ship restart";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, Stage34SoakTest, testing::Values(3, 4, 5, 6, 13, 14, 15, 16),
                         [](const testing::TestParamInfo<int>& info) {
                             return (info.param > 10 ? "DataSetStage" : "Stage") + std::to_string(info.param % 10);
                         });

}  // namespace
