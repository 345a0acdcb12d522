// The stage 7 first boss's big turrets on a quiet field, the boss brought in by its placement
// at the chain's start: each launches four ring drones a burst, one every balanced interval.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "playfield/balance_access.h"
#include "playfield/spawn_interface.h"
#include "stages/stage5-8/stage7_chain.h"
#include "tests/objects_fixture.h"

namespace {

constexpr int32_t RING_DRONE = 31, RING_DRONE_LARGE = 32;

class Stage7FirstBossTurretsTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 7;
        gStandardSet = STDSET_2;
        gStage7BossPhase = 0;
        gBossScrollDir = -1;
        gScrollSpeed = 0.0;
    }
    void TearDown() override
    {
        gStage7BossPhase = 0;
        gBossScrollDir = -1;
        gDifficulty = DIFF_NORMAL;
        ObjectsTest::TearDown();
    }

    static Enemy* Boss()
    {
        Enemy* boss = SpawnEnemy(112 + 24, 0, 0, nullptr, 0, 0, 0, 600.0, 200.0);
        EXPECT_NE(boss, nullptr);
        return boss;
    }

    // Only the enemies move: drones launched stay where they are counted.
    static void Frame() { UpdateEnemyRange(0, ENEMY_POOL_SIZE, gPlayerMapX, gPlayerMapY); }
};

TEST_F(Stage7FirstBossTurretsTest, EachBigTurretBurstLaunchesFourDronesOneAnIntervalApart)
{
    for (uint16_t difficulty : {DIFF_NORMAL, DIFF_ULTRA}) {
        SCOPED_TRACE(difficulty);
        InitAllEnemies();
        InitAllParts();
        gDifficulty = difficulty;
        ASSERT_NE(Boss(), nullptr);
        std::vector<bool> seen(ENEMY_POOL_SIZE, false);
        std::map<double, std::vector<int>> launches;   // by launch height (turret): the frames
        for (int f = 0; f < 1400; ++f) {
            Frame();
            for (int slot = 0; slot < ENEMY_POOL_SIZE; ++slot) {
                const Enemy& e = gEnemies[slot];
                const bool drone = e.typeId == RING_DRONE || e.typeId == RING_DRONE_LARGE;
                // A drone moved to another band keeps its age: only a fresh one is a launch.
                if (drone && !seen[slot] && e.age <= 1) launches[e.mapY].push_back(f);
                seen[slot] = drone;
            }
        }
        ASSERT_FALSE(launches.empty());
        const int interval = BalancedInterval(2, 6, 0);
        for (const auto& [y, frames] : launches) {
            SCOPED_TRACE(y);
            // The first burst: launches no further apart than the interval.
            size_t n = 1;
            while (n < frames.size() && frames[n] - frames[n - 1] <= interval) ++n;
            EXPECT_EQ(n, 4u);
            for (size_t i = 1; i < n; ++i) EXPECT_EQ(frames[i] - frames[i - 1], interval);
        }
    }
}

}  // namespace
