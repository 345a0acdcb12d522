// Stage 6 chaser: direction chips steer it inside a wall, a full-block chip removes it,
// leaving the wall starts the hunt, and standing still on a still screen bursts it.
#include <gtest/gtest.h>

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

}  // namespace
