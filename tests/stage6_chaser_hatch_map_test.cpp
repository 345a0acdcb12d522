// The chaser hatch of the data set's stage 6 map, played headless from the checkpoint
// before it: its chasers follow the chips through the ceiling out into the corridor and
// hunt there, and once a wall bounce or a re-aim has slowed one, its runs top out at the
// NORMAL top speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "tests/dataset_stage_fixture.h"

namespace {

using namespace dataset_stage;

constexpr int PASS_LIMIT = 6000;
constexpr int32_t CHASER = 31;
constexpr int32_t HATCH = 33;
constexpr int32_t MID_BOSS = 30;
constexpr double CORRIDOR_TOP = 61 * 32.0;   // the first open row under the hatch's ceiling

class Stage6ChaserHatchMapTest : public DataSetStageTest {};

TEST_F(Stage6ChaserHatchMapTest, ItsChasersLeaveTheCeilingAndHuntAtTheNormalTopSpeed)
{
    ASSERT_TRUE(StartDataSetStage(6, PLAYMODE_NORMAL, DIFF_NORMAL, 2));
    // Per record: whether the chaser in it has waited (bounce or re-aim) since it left the
    // wall; only the runs after a wait start slow enough to show where the speed tops out.
    std::array<bool, ENEMY_POOL_SIZE> waited{};
    bool hatchSeen = false, hatchGone = false;
    int hunting = 0;
    double topSpeed = 0.0;
    int passes = 0;
    for (; passes < PASS_LIMIT; ++passes) {
        gShieldGrace = 2;
        gShieldPoints = 0;
        gLives = 9;
        ASSERT_TRUE(Pass());
        // The mid-boss shot down as it comes, so that the scroll runs on to the hatch.
        if (Enemy* boss = FindEnemy(MID_BOSS); boss && boss->state == ENEMY_ACTIVE) boss->state = ENEMY_DYING;
        for (size_t i = 0; i < waited.size(); ++i) {
            const Enemy& e = gEnemies[i];
            if (e.typeId != CHASER || e.state != ENEMY_ACTIVE || e.phase == 0) {
                waited[i] = false;
                continue;
            }
            if (e.phase == 10 && e.scalePercent == 50.0) {   // the frame it left the wall
                ++hunting;
                EXPECT_EQ(e.collisionMode, 2);
                EXPECT_GE(e.mapY, CORRIDOR_TOP) << "it hunts in the open corridor";
            }
            if (e.phase == 11 || e.phase == 12) waited[i] = true;
            else if (waited[i]) topSpeed = std::max(topSpeed, e.speed);
        }
        const bool hatchThere = FindEnemy(HATCH) != nullptr;
        hatchSeen = hatchSeen || hatchThere;
        hatchGone = hatchSeen && !hatchThere;
        if (hatchGone) break;
    }
    ASSERT_TRUE(hatchGone) << "after " << passes << " passes";
    EXPECT_GE(hunting, 2);
    EXPECT_DOUBLE_EQ(topSpeed, 2.7);
}

}  // namespace
