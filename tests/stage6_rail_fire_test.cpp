// The stage 6 boss's rails alone through the enemy and bullet updates: each rail end's
// bursts of long shots, the first fire time that only counts, the right end's sweep in
// place of its first burst, and the rails held straight while the arms swing.
#include <gtest/gtest.h>

#include <vector>

#include "playfield/balance_access.h"
#include "playfield/bullet_update.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "tests/objects_fixture.h"

namespace {

class Stage6RailFireTest : public OnStage6<BossObjectsTest> {};

TEST_F(Stage6RailFireTest, BurstsOfTwelveLongShotsFourFramesApartFromTheSecondFireTime)
{
    Enemy* boss = Spawn(64 + 24, 0.0);
    Frame(boss);
    // The boss's age on each frame a long shot is made.
    std::vector<int32_t> shots;
    for (int f = 0; f < 1300 && boss->state == ENEMY_ACTIVE; ++f) {
        const int32_t age = boss->age;
        Frame(boss);
        for (const Bullet& b : gBullets)
            if (b.typeId == 22 && b.state == BULLET_NEW) shots.push_back(age);
        UpdateBulletRange(0, 128);
        UpdateBulletRange(128, 384);
    }
    // Bursts: runs of shots no more than 4 frames apart.
    std::vector<std::vector<int32_t>> bursts;
    for (int32_t age : shots) {
        if (bursts.empty() || age - bursts.back().back() > 4) bursts.emplace_back();
        bursts.back().push_back(age);
    }
    ASSERT_GE(bursts.size(), 3u);
    for (const std::vector<int32_t>& burst : bursts) {
        EXPECT_EQ(burst.size(), 12u) << "burst from age " << burst.front();
        for (size_t i = 1; i < burst.size(); ++i) EXPECT_EQ(burst[i] - burst[i - 1], 4);
    }
    // The left end's first fire time (period P, phase 0) only counts, the right end's second
    // (phase P / 2) is a sweep: the first burst is the left end's. Its fire counter starts
    // at 1 and rises in that frame already, so the shot at 28 comes 26 frames later.
    const int32_t period = BalancedInterval(2, 90, 0);
    EXPECT_EQ(bursts.front().front(), 2 * period + 26);
    // The right end's next fire time is its own phase later.
    EXPECT_EQ(bursts[1].front() - bursts[0].front(), BalancedInterval(2, 45, 0));
}

TEST_F(Stage6RailFireTest, RailBackInWaveKeepsTheFireTimeOfThatFrame)
{
    // A rail end that returns to waving on one of its fire times (from a sweep's last frame,
    // or from being held straight once the boss has left its late hover) takes that fire
    // time: its fire counter starts and rises in the same frame.
    struct Case { int32_t phase, phaseCounter; };
    const Case cases[] = {{1, 80}, {10, 0}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        Enemy* boss = Spawn(64 + 24, 0.0);
        Frame(boss);
        Part* end = PieceA(boss, 15);
        ASSERT_NE(end, nullptr);
        end->auxA[0] = c.phase;
        end->auxA[1] = c.phaseCounter;
        end->auxA[5] = 0;   // pattern counter: a burst, not a sweep
        end->auxA[6] = 1;   // the first fire time has been counted
        end->fireClock = 0;
        end->fireCooldown = 0;
        Frame(boss);
        EXPECT_EQ(end->auxA[0], 0) << c.phase;
        EXPECT_EQ(end->auxA[3], 2) << c.phase;
    }
}

TEST_F(Stage6RailFireTest, RailHeldStraightFromTheFrameTheArmsStartToSwing)
{
    Enemy* boss = Spawn(64 + 24, 0.0);
    Frame(boss);
    Part* root = PieceA(boss, 12);
    ASSERT_NE(root, nullptr);
    // Waving with no amplitude, bent 30 off straight.
    root->workF[1] = 0.0;
    root->workF[2] = 0.0;
    root->workF[3] = 30.0;
    boss->phase = 10;
    Frame(boss);
    EXPECT_EQ(root->auxA[0], 10);
    // The wave eases it by 3.2, and holding it straight by 3 more in the same frame.
    EXPECT_DOUBLE_EQ(root->workF[3], 30.0 - 3.2 - 3.0);
    Frame(boss);
    EXPECT_DOUBLE_EQ(root->workF[3], 30.0 - 3.2 - 6.0);
}

}  // namespace
