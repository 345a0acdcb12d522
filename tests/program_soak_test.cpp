// The whole-program soak: a seed plays the same run again, stage start for stage start,
// and a stage start whose pools hold more than the map stops the soak with a finding that
// tells where to look.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "playfield/object_pools.h"
#include "tests/kept_game_state.h"
#include "tests/temp_folder.h"
#include "tools/datagen/datagen.h"
#include "tools/soak/soak.h"

namespace {

class ProgramSoak : public GameStateTest {
protected:
    static void SetUpTestSuite()
    {
        game_ = std::make_unique<TempFolder>();
        ASSERT_GT(datagen::GenerateDataSet(game_->path().string()), 0);
    }
    static void TearDownTestSuite() { game_.reset(); }

    static soak::Result Soak(soak::Options options)
    {
        soak::Result result;
        EXPECT_TRUE(soak::Run(game_->path().string(), options, &result));
        return result;
    }

    static std::unique_ptr<TempFolder> game_;
};

std::unique_ptr<TempFolder> ProgramSoak::game_;

TEST_F(ProgramSoak, ASeedPlaysTheSameStageStartsAgain)
{
    soak::Options options;
    options.seed = 11;
    options.frames = 1500;
    const soak::Result first = Soak(options);
    const soak::Result second = Soak(options);
    EXPECT_EQ(first.finding, "");
    EXPECT_GE(first.playFrames, options.frames);
    ASSERT_GT(first.starts.size(), 2u);
    EXPECT_EQ(first.starts, second.starts);

    // Another seed starts elsewhere: its first stage starts, played for a fifth of the
    // frames, against as many of the first run's.
    options.seed = 12;
    options.frames = 300;
    const soak::Result other = Soak(options);
    const long n = static_cast<long>(std::min(other.starts.size(), first.starts.size()));
    ASSERT_GT(n, 0);
    EXPECT_NE(std::vector<soak::StageStart>(other.starts.begin(), other.starts.begin() + n),
              std::vector<soak::StageStart>(first.starts.begin(), first.starts.begin() + n))
        << "the seed decides the run";
}

// A record a stage start forgot to free: an enemy that does nothing, in the pool's last
// slot, past every band the frame updates, at the third stage start.
constexpr int32_t INERT_ENEMY_TYPE = 20;

TEST_F(ProgramSoak, ARecordLeftBehindAtAStageStartIsAFindingThatSaysWhere)
{
    soak::Options options;
    options.seed = 3;
    options.frames = 4000;
    int starts = 0;
    options.atStageStart = [&starts] {
        if (++starts != 3) return;
        Enemy& e = gEnemies[ENEMY_POOL_SIZE - 1];
        e.typeId = INERT_ENEMY_TYPE;
        e.state = ENEMY_NEW;
        e.collisionMode = 0;
        e.cullMargin = -1.0;
        e.slotIndex = static_cast<uint16_t>(ENEMY_POOL_SIZE - 1);
    };
    const soak::Result r = Soak(options);
    ASSERT_EQ(starts, 3);
    EXPECT_NE(r.finding.find("seed 3, segment "), std::string::npos) << r.finding;
    EXPECT_NE(r.finding.find("the map holds"), std::string::npos) << r.finding;
    EXPECT_LT(r.playFrames, options.frames) << "the soak stops at its finding";
    InitAllEnemies();
}

}  // namespace
