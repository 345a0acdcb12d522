// A soak on the stage 1 and 2 fixture stages: random input through the real input path
// for many frames (KORVANE_SOAK_FRAMES, 3,000 per stage by default so that the sanitizer
// build stays quick; set it to 100000 for the long run), with the pools checked every
// frame for records that name freed ones, and after every death and restart at a
// checkpoint for exactly what a start at that checkpoint holds. A run that ends in GAME
// OVER or a clear, or has had its share of the frames, starts again on the next
// difficulty, so that every difficulty is played at any budget: the first run (NORMAL, long
// enough for the ship to die and restart) has half of them, each later one an equal share
// of the rest. Every other run keeps the ship's shield grace up so that it reaches the
// bosses.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "core/replay_log.h"
#include "shell/stage_frame_step.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/soak_keys.h"
#include "tests/stage12_fixture.h"

namespace {

using stage_run_fixture::Census;
using stage_run_fixture::Count;
using stage_run_fixture::PoolsConsistent;

class Stage12SoakTest : public GameStateTest, public testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        UpdateInput(0, 1);
        gStage = 0;
        gStandardSet = STDSET_1;
        gPlayMode = PLAYMODE_NORMAL;
        gCheckpointIndex = 0;
        gReplayLog.clear();
        gReplayPos = 0;
    }

    Census Start(uint16_t difficulty)
    {
        stage12_fixture::StartRun(GetParam(), PLAYMODE_NORMAL, difficulty);
        gLives = 3;
        gLivesShown = 3;
        for (uint16_t level : play_fixture::FULL_SKILL_LEVELS) gReplayLog.push_back(level);
        gReplayPos = static_cast<int32_t>(gReplayLog.size());
        return Count();
    }

    KitSession kit_;
};

TEST_P(Stage12SoakTest, RandomInputKeepsThePoolsWholeAndRestartsRefillThemAsTheMapHolds)
{
    const char* env = std::getenv("KORVANE_SOAK_FRAMES");
    const int frames = env ? std::atoi(env) : 3000;
    SoakKeys keys(7919u * static_cast<uint32_t>(GetParam()));
    uint16_t difficulty = DIFF_NORMAL;
    // What a restart at each checkpoint holds: the start's own census for checkpoint 0,
    // the first restart's for a later one (stage 1's drill ride sets checkpoint 1).
    std::map<int16_t, Census> fresh{{0, Start(difficulty)}};
    int restarts = 0, runs = 1, bossFrames = 0;
    const int firstShare = std::max(frames / 2, 1);
    const int laterShare = std::max((frames - firstShare) / (DIFFICULTY_COUNT - 1), 1);
    int runStart = 0;
    std::set<uint16_t> played{difficulty};
    for (int frame = 0; frame < frames; ++frame) {
        keys.Step(frame);
        if (runs % 2 == 0) gShieldGrace = 2;
        const int32_t deathBefore = gDeathTimer;
        const bool goesOn = RunStageFramePass(FrameEndWithoutWindow);
        ASSERT_TRUE(PoolsConsistent()) << "frame " << frame;
        bossFrames += gBossGaugeVisible ? 1 : 0;
        if (deathBefore > 0 && gDeathTimer == 0 && goesOn) {
            ++restarts;
            const auto known = fresh.find(gCheckpointIndex);
            if (known == fresh.end()) fresh[gCheckpointIndex] = Count();
            else EXPECT_EQ(Count(), known->second) << "restart at checkpoint " << gCheckpointIndex << ", frame " << frame;
        }
        const bool shareUsed = frame + 1 - runStart >= (runs == 1 ? firstShare : laterShare) && frame + 1 < frames;
        if (!goesOn || gStageClearTimer > 300 || shareUsed) {
            difficulty = static_cast<uint16_t>((difficulty + 1) % DIFFICULTY_COUNT);
            fresh = {{0, Start(difficulty)}};
            played.insert(difficulty);
            runStart = frame + 1;
            ++runs;
        }
    }
    RecordProperty("restarts", restarts);
    RecordProperty("runs", runs);
    RecordProperty("bossFrames", bossFrames);
    std::printf("stage %d: %d frames, %d runs, %d restarts, %d frames with a boss gauge\n", GetParam(), frames, runs,
                restarts, bossFrames);
    if (frames >= 3000) {
        EXPECT_GT(restarts, 0) << "the soak never saw the ship restart";
        EXPECT_EQ(played.size(), static_cast<size_t>(DIFFICULTY_COUNT)) << "a difficulty was never played";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, Stage12SoakTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) { return "Stage" + std::to_string(info.param); });

}  // namespace
