#include <gtest/gtest.h>

#include <cmath>

#include "playfield/balance_access.h"
#include "playfield/std_enemy_bullet.h"
#include "playfield/std_enemy_rules.h"
#include "tests/std_enemy_fixture.h"

namespace {

class StdEnemyRulesTest : public StdEnemyTest {};

TEST(StdEnemyScore, TwoHundredTimesTheWholeSquareRootOfTheHitPointsAtLeastOnce)
{
    const struct {
        int32_t hitPoints, score;
    } cases[] = {{0, 200},     {1, 200},     {3, 200},     {4, 400},   {48, 1200},   {55, 1400},
                 {64, 1600},   {80, 1600},   {96, 1800},   {120, 2000}, {240, 3000}, {320, 3400},
                 {360, 3600},  {640, 5000},  {1440, 7400}, {2400, 9600}, {3000, 10800}};
    for (const auto& c : cases) EXPECT_EQ(ScoreForHitPoints(c.hitPoints), c.score) << "H " << c.hitPoints;
}

TEST(StdEnemySlotSpread, NeighbouringSlotsKeepDifferentDistances)
{
    const struct {
        uint16_t slot;
        int32_t base, distance;
    } cases[] = {{169, 280, 312}, {170, 280, 376}, {171, 280, 376}, {172, 280, 184}, {172, 320, 224}};
    for (const auto& c : cases) EXPECT_EQ(SlotSpread(c.slot, c.base), c.distance) << "slot " << c.slot;
    // Every slot lies within base - 96 .. base + 160.
    for (uint16_t s = 0; s < ENEMY_POOL_SIZE; ++s) {
        EXPECT_GE(SlotSpread(s, 280), 184);
        EXPECT_LE(SlotSpread(s, 280), 440);
    }
}

TEST_F(StdEnemyRulesTest, TheShotTakesTheUpperSlotsFirstAtTwiceTheBalancedSpeed)
{
    Bullet* b = SpawnStdEnemyBullet(5, 300.0, 100.0, 1030.0, 2.8);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b - gBullets, 128);
    EXPECT_EQ(b->typeId, 5);
    EXPECT_EQ(b->angle, 6);
    EXPECT_EQ(b->baseSpeed, 2.8);
    EXPECT_EQ(b->speed, 2.0 * BalancedBulletSpeed(0, 2.8));
    EXPECT_EQ(b->cullMargin, 64.0);

    for (int i = 128; i < BULLET_POOL_SIZE; ++i) gBullets[i].typeId = 7;
    Bullet* lower = SpawnStdEnemyBullet(5, 300.0, 100.0, 0.0, 2.8);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower - gBullets, 0);
    for (int i = 0; i < 128; ++i) gBullets[i].typeId = 7;
    EXPECT_EQ(SpawnStdEnemyBullet(5, 300.0, 100.0, 0.0, 2.8), nullptr) << "pool full";
}

TEST_F(StdEnemyRulesTest, NoShotWhileTheStageIsClearedOrFromMoreThan16PixelsOutside)
{
    EXPECT_NE(SpawnStdEnemyBullet(1, -16.0, 100.0, 0.0, 2.0), nullptr);
    EXPECT_EQ(SpawnStdEnemyBullet(1, -16.5, 100.0, 0.0, 2.0), nullptr);
    EXPECT_NE(SpawnStdEnemyBullet(1, 300.0, 400.0, 0.0, 2.0), nullptr);
    EXPECT_EQ(SpawnStdEnemyBullet(1, 300.0, 401.0, 0.0, 2.0), nullptr);
    gStageCleared = 1;
    EXPECT_EQ(SpawnStdEnemyBullet(1, 300.0, 100.0, 0.0, 2.0), nullptr);
    EXPECT_EQ(LiveBullets(1), 2);
}

// The jet sets itself up in its first frame: its values in order, its gun last, so that a
// full part pool removes it before it is ever active.
TEST_F(StdEnemyRulesTest, SetUpWritesTheTypesValuesAndAFullPartPoolRemovesTheEnemyUnscored)
{
    Enemy* jet = Spawn(0, 0, 400.0, 200.0);
    ASSERT_NE(jet, nullptr);
    RunFrames(1);
    EXPECT_EQ(jet->state, ENEMY_ACTIVE);
    EXPECT_EQ(jet->hitPoints, 1);
    EXPECT_EQ(jet->maxHitPoints, 1);
    EXPECT_EQ(jet->scoreValue, 200);
    EXPECT_EQ(jet->radius, 24.0);
    EXPECT_EQ(jet->cullMargin, -1.0);
    EXPECT_EQ(jet->hitRadius[0], 14);
    EXPECT_EQ(jet->hitRadius[1], 0);
    EXPECT_EQ(jet->speed, 3.2);
    ASSERT_EQ(jet->partCountB, 1);
    EXPECT_EQ(gParts[jet->partsB[0]].typeId, 0);
    EXPECT_EQ(jet->partCountA, 0);

    InitAllEnemies();
    InitAllParts();
    for (Part& p : gParts) p.typeId = QUIET_PART_TYPE;
    Enemy* unlucky = Spawn(0, 0, 400.0, 200.0);
    const int slot = static_cast<int>(unlucky - gEnemies);
    RunFrames(1);
    EXPECT_EQ(unlucky->state, ENEMY_REMOVE);
    RunFrames(1);
    EXPECT_EQ(gEnemies[slot].typeId, -1) << "gone on the next frame";
    EXPECT_EQ(gScore, 0);
    for (const Effect& fx : gEffects) EXPECT_EQ(fx.state, EFFECT_FREE) << "no explosion";
}

TEST_F(StdEnemyRulesTest, AChildReportsItsEndToItsParentOnlyWhileTheParentIsStillThere)
{
    Enemy* parent = MakeEnemy(170, 300.0, 200.0);
    Enemy* child = Spawn(0, 0, 400.0, 200.0, 512, parent);
    child->state = ENEMY_DESTROYED;
    ReportEndAndRemove(child);
    EXPECT_EQ(parent->childrenEnded, 1u);
    EXPECT_EQ(parent->childrenDestroyed, 1u);
    EXPECT_EQ(child->state, ENEMY_REMOVE);

    Enemy* escaped = Spawn(0, 0, 400.0, 200.0, 512, parent);
    escaped->state = ENEMY_FINISHED;
    ReportEndAndRemove(escaped);
    EXPECT_EQ(parent->childrenEnded, 2u);
    EXPECT_EQ(parent->childrenDestroyed, 1u);

    Enemy* orphan = Spawn(0, 0, 400.0, 200.0, 512, parent);
    InitEnemy(parent);    // the parent's slot was freed
    orphan->state = ENEMY_DESTROYED;
    ReportEndAndRemove(orphan);
    EXPECT_EQ(parent->childrenEnded, 0u);
    EXPECT_EQ(orphan->state, ENEMY_REMOVE);
}

} // namespace
