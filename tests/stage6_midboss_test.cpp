// Stage 6 mid-boss: the turn-end test at its bounds, the choice at a grid point by run,
// quadrant, rhythm and aim, its absence on EASY, and the kill with score and achievement.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "playfield/enemy_update.h"
#include "playfield/object_damage.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage5-8/stage6.h"
#include "stages/stage5-8/stage6_snake.h"
#include "tests/objects_fixture.h"

namespace {

class Stage6MidBossTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 6;
        gStandardSet = STDSET_2;
        gBossSlot = -1;
        gScrollX = -400.0;
        gScrollY = -400.0;
        gScrollSpeed = 0.0;
    }

    void TearDown() override
    {
        gDifficulty = DIFF_NORMAL;
        gBossSlot = -1;
        ObjectsTest::TearDown();
    }

    static Enemy* Snake()
    {
        Enemy* e = SpawnEnemyOfType(112, 30, 0, nullptr, 0, 0, 0, 0, 400.0, 400.0);
        EnemyS6_MidBoss(e);
        return e;
    }
};

TEST(IsAngleBetweenTest, BoundsIncludedAndQuarterTurnApartRefused)
{
    struct Case { int16_t target; double a, b; bool between; };
    const Case cases[] = {
        {256, 250.0, 260.0, true},   {256, 256.0, 260.0, true},  {256, 250.0, 256.0, true},
        {256, 257.0, 260.0, false},  {0, 1020.0, 4.0, true},      {0, 4.0, 1020.0, true},
        {0, 1000.0, 1020.0, false},  {256, 100.0, 356.0, false},  {256, 130.0, 385.0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAngleBetween(c.target, c.a, c.b), c.between) << c.target << " " << c.a << " " << c.b;
}

TEST_F(Stage6MidBossTest, GridChoiceByRunQuadrantRhythmAndAim)
{
    // Run, head position, grid points counted before, aim point -> next phase and, for a
    // dash, how far the grid point moves.
    struct Case { int16_t run; double x, y; uint32_t count; double aimX, aimY; int16_t phase; double gridShift; };
    const Case cases[] = {
        {10, -96.0, -96.0, 0, -300.0, 150.0, 1, 0.0},    // right, upper left: clockwise, down
        {10, -96.0, 96.0, 0, -300.0, 150.0, 7, 0.0},     // lower left: counter-clockwise, up
        {10, -96.0, -96.0, 4, -300.0, 150.0, 10, 288.0}, // fifth of ten: dash
        {10, -96.0, 96.0, 0, 300.0, 100.0, 10, 288.0},   // ship far ahead and level: dash
        {10, 96.0, -96.0, 4, 300.0, -96.0, 1, 0.0},      // right half: never dashes
        {12, 96.0, 96.0, 0, -300.0, 100.0, 12, 288.0},   // left run, ship far ahead: dash
        {12, 96.0, -96.0, 0, 300.0, 100.0, 5, 0.0},
        {11, -192.0, 0.0, 0, 300.0, 0.0, 4, 0.0},        // down run left of middle: to the right
        {11, 192.0, 0.0, 0, -300.0, 0.0, 2, 0.0},
        {11, 0.0, 0.0, 0, 300.0, 0.0, 4, 0.0},           // middle, toward the ship
        {11, 0.0, 0.0, 5, 300.0, 0.0, 2, 0.0},           // middle, away from it
        {13, 0.0, 0.0, 0, -300.0, 0.0, 6, 0.0},
        {13, 0.0, 0.0, 5, -300.0, 0.0, 0, 0.0},
    };
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        Enemy* e = Snake();
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        e->phase = c.run;
        e->angleF = (c.run - 10) * 256.0;
        e->viewX = e->scratch5 = c.x;
        e->viewY = e->scratch6 = c.y;
        e->mapX = ViewToMapX(c.x);
        e->mapY = ViewToMapY(c.y);
        e->childrenDestroyed = c.count;
        gPlayerX = c.aimX;
        gPlayerY = c.aimY;
        gPlayerMapX = ViewToMapX(c.aimX);
        gPlayerMapY = ViewToMapY(c.aimY);
        EnemyS6_MidBoss(e);
        EXPECT_EQ(e->phase, c.phase) << c.run << " " << c.x << "," << c.y << " count " << c.count;
        if (c.gridShift > 0.0) {
            const double moved = std::fabs(e->scratch5 - c.x) + std::fabs(e->scratch6 - c.y);
            EXPECT_EQ(moved, c.gridShift);
        }
    }
}

TEST_F(Stage6MidBossTest, OnEasyItRemovesItselfAndTheScrollGoesOn)
{
    gDifficulty = DIFF_EASY;
    gBossSlot = 3;
    Enemy* e = Snake();
    EXPECT_EQ(e->state, ENEMY_REMOVE);
    EXPECT_EQ(gScrollSpeed, 1.0);
    EXPECT_EQ(gBossSlot, -1);
    EXPECT_EQ(e->partCountA, 0);
}

TEST_F(Stage6MidBossTest, KilledWhenOpenItPaysOnceAndFreesTheSlot)
{
    Enemy* e = Snake();
    ASSERT_EQ(e->partCountA, 23);
    EXPECT_EQ(gBossSlot, e->slotIndex);
    for (int i = 0; i < 200 && e->hitPoints < 0; ++i) EnemyS6_MidBoss(e), ++e->age;
    ASSERT_EQ(e->hitPoints, 7000) << "the mouth opens once it is on the grid";
    DamageEnemy(e, 7000);
    ASSERT_EQ(e->state, ENEMY_DYING);
    for (int i = 0; i < 3; ++i) {
        EnemyS6_MidBoss(e);
        for (int k = 0; k < e->partCountA; ++k)
            if (Part* p = &gParts[e->partsA[k]]; e->partsA[k] != NO_SLOT) {
                if (p->state < PART_DYING) p->state = PART_DYING;   // as the dispatcher does
                PartS6_MidBossPart(p);
            }
    }
    EXPECT_EQ(e->state, ENEMY_REMOVE);
    EXPECT_EQ(gScore, 16600 + 50000) << "paid once: the tail gun does not revive its head";
    EXPECT_EQ(gBossSlot, -1);
    EXPECT_EQ(gScrollSpeed, 1.0);
    EXPECT_TRUE(Unlocked(KILLBOSS_6_1));
}

TEST_F(Stage6MidBossTest, ArmedSegmentAnimatesFromTheFrameItFires)
{
    // An armed segment that fires shows cell 2 and counts that frame as its first animation
    // step: cell 3 two frames later, back to cell 1 eight frames after the shot.
    gDifficulty = DIFF_HARD;
    Enemy* e = SpawnEnemyOfType(112, 30, 0, nullptr, 0, 0, 0, 0, 400.0, 400.0);
    Part* fired = nullptr;
    std::vector<int16_t> cells;
    for (int f = 0; f < 400 && cells.size() < 9; ++f) {
        UpdateEnemy(e, e->slotIndex);
        if (!fired) {
            for (int k = 11; k <= 20; ++k)
                if (Part* p = &gParts[e->partsA[k]]; e->partsA[k] != NO_SLOT && p->frame == 2) fired = p;
        }
        if (fired) cells.push_back(fired->frame);
    }
    ASSERT_NE(fired, nullptr) << "on HARD the armed segments fire once the mouth is open";
    EXPECT_EQ(cells, (std::vector<int16_t>{2, 2, 3, 3, 3, 4, 4, 4, 1}));
}

}  // namespace
