// Stage 6 chaser: direction chips steer it inside a wall, a full-block chip removes it,
// leaving the wall starts the hunt, standing still on a still screen bursts it, and its
// top speed after a re-aim follows the difficulty.
#include <gtest/gtest.h>

#include <algorithm>

#include "playfield/enemy_update.h"
#include "playfield/spawn_interface.h"
#include "stages/stage5-8/stage6.h"
#include "tests/map_fixture.h"
#include "tests/objects_fixture.h"

namespace {

class Stage6ChaserTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 6;
        gStandardSet = STDSET_2;
        // A wall along row 5 from column 1 to 6; row 6 below column 4 is open.
        std::vector<std::vector<int>> rows(10, std::vector<int>(20, 0));
        for (int c = 1; c <= 6; ++c) rows[5][c] = 1;
        UseCollisionGrid(rows);
    }

    void TearDown() override
    {
        ResetStageMapGrids();
        ObjectsTest::TearDown();
    }

    static Enemy* ChaserAt(double x, double y, int angle)
    {
        Enemy* e = SpawnEnemyOfType(64, 31, 0, nullptr, angle, 0, 0, 0, x, y);
        EnemyS6_Chaser(e);
        e->angleF = angle;
        return e;
    }
};

TEST_F(Stage6ChaserTest, DirectionChipTurnsItAtTheTileCentreAndOpenSpaceStartsTheHunt)
{
    gSlopeGrid[5][4] = 48 + 4;   // a chip pointing down (256)
    Enemy* e = ChaserAt(2 * 32 + 16, 5 * 32 + 16, 0);
    ASSERT_EQ(e->state, ENEMY_ACTIVE);
    int frames = 0;
    while (e->angleF == 0.0 && frames++ < 40) EnemyS6_Chaser(e);
    EXPECT_EQ(e->angleF, 256.0);
    EXPECT_EQ(e->mapX, 4 * 32 + 16.0) << "put on the tile centre";
    EXPECT_EQ(e->mapY, 5 * 32 + 16.0);
    EXPECT_EQ(e->phase, 0);
    frames = 0;
    while (e->phase == 0 && frames++ < 40) {
        EnemyS6_Chaser(e);
        if (e->phase == 0) {
            EXPECT_TRUE(e->mapY < 6 * 32 + 16 + 8) << "not hunting before it is 8 px past the centre";
        }
    }
    EXPECT_EQ(e->phase, 10);
    EXPECT_GE(e->mapY, 6 * 32 + 16 + 8.0);
    EXPECT_EQ(e->collisionMode, 2);
}

TEST_F(Stage6ChaserTest, FullBlockChipRemovesItSilently)
{
    gSlopeGrid[5][4] = 64;
    Enemy* e = ChaserAt(2 * 32 + 16, 5 * 32 + 16, 0);
    int frames = 0;
    while (e->state == ENEMY_ACTIVE && frames++ < 40) EnemyS6_Chaser(e);
    EXPECT_EQ(e->state, ENEMY_REMOVE);
    EXPECT_GE(e->mapX, 4 * 32.0);
}

TEST_F(Stage6ChaserTest, StandingStillOnAStillScreenBurstsOnTheFifthFrame)
{
    Enemy* e = ChaserAt(10 * 32 + 16, 2 * 32 + 16, 0);
    e->phase = 11;   // waiting after a wall contact
    e->speed = 0.0;
    e->childCount = 512;
    int frames = 0;
    while (e->state == ENEMY_ACTIVE && frames < 40) {
        EnemyS6_Chaser(e);
        ++frames;
    }
    EXPECT_EQ(e->state, ENEMY_DYING);
    EXPECT_EQ(frames, 5);
}

// After a re-aim the chaser runs at up to 2.0 + 0.7 x difficulty pixels a frame (2.0 on
// EASY to 4.8 on ULTRA). The view keeps moving so that its waits do not burst it.
TEST_F(Stage6ChaserTest, ARunAfterAReAimTopsOutAtTheDifficultysSpeed)
{
    const struct {
        uint16_t difficulty;
        double top;
    } cases[] = {{DIFF_EASY, 2.0}, {DIFF_NORMAL, 2.7}, {DIFF_HARD, 3.4}, {DIFF_INSANE, 4.1}, {DIFF_ULTRA, 4.8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        InitAllEnemies();
        InitAllParts();
        gScrollX = 0.0;
        gDifficulty = c.difficulty;
        gPlayerMapX = 600.0;   // far along the open rows above the wall
        gPlayerMapY = 80.0;
        Enemy* e = SpawnEnemy(64 + 31, 0, 0, nullptr, 0, 0, 0, 48.0, 80.0);
        ASSERT_NE(e, nullptr);
        UpdateEnemy(e, e->slotIndex);
        bool reAimed = false;
        double fastest = 0.0;
        for (int f = 0; f < 200 && e->state == ENEMY_ACTIVE; ++f) {
            gScrollX += 1.0;
            const int16_t before = e->phase;
            UpdateEnemy(e, e->slotIndex);
            if (before == 12 && e->phase == 10) reAimed = true;
            if (reAimed && e->phase == 10) fastest = std::max(fastest, e->speed);
            if (reAimed && e->phase != 10) break;
        }
        ASSERT_TRUE(reAimed);
        EXPECT_NEAR(fastest, c.top, 1e-9);
    }
    gScrollX = 0.0;
    gDifficulty = DIFF_NORMAL;
}

}  // namespace
