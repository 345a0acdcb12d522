#include <gtest/gtest.h>

#include "playfield/object_pools.h"
#include "playfield/obstacle_collision.h"
#include "playfield/obstacle_table.h"
#include "playfield/play_state.h"
#include "playfield/tile_collision.h"
#include "shell/run_state.h"
#include "shell/trig_tables.h"
#include "tests/map_fixture.h"

namespace {

class ObstacleTest : public testing::Test {
protected:
    void SetUp() override
    {
        BuildTrigTables();
        UseCollisionGrid(std::vector<std::vector<int>>(16, std::vector<int>(16, 0)));
        InitAllEnemies();
        InitAllParts();
        ClearTable();
        gStage = 1;
        gPlayMode = PLAYMODE_NORMAL;
        gSpecialDeathKind = 0;
    }
    void TearDown() override
    {
        ClearTable();
        InitAllEnemies();
        InitAllParts();
    }
    static void ClearTable()
    {
        for (uint16_t& entry : gObstacleTable) entry = OBSTACLE_ENTRY_FREE;
        gObstacleCount = 0;
    }

    // A registered obstacle at (x, y); with sizes it is a box 2a long and b + c across.
    static Enemy* AddObstacle(int slot, double x, double y, int16_t a, int16_t b, int16_t c, int16_t angle = 0)
    {
        Enemy* e = &gEnemies[slot];
        e->slotIndex = static_cast<uint16_t>(slot);
        e->typeId = 0;
        e->state = ENEMY_ACTIVE;
        e->isObstacle = 1;
        e->collisionMode = 2;
        e->mapX = x;
        e->mapY = y;
        e->sizeA = a;
        e->sizeB = b;
        e->sizeC = c;
        e->angle = angle;
        gObstacleTable[gObstacleCount] = static_cast<uint16_t>(slot);
        e->obstacleIndex = gObstacleCount++;
        return e;
    }
};

}  // namespace

TEST_F(ObstacleTest, BoxesAnswerTheSideTheProbeMeets)
{
    AddObstacle(300, 200, 200, 32, 16, 16);   // x 168..232, y 184..216
    struct Case {
        const char* name;
        int16_t radius;
        double x0, y0, x, y;
        int16_t expected;
    };
    const Case cases[] = {
        {"into the top", 0, 200, 180, 200, 186, 0},
        {"into the left side", 0, 165, 200, 170, 200, 768},
        {"a circle stopping just above", 6, 200, 170, 200, 180, 0},
        {"a circle stopping short", 3, 200, 170, 200, 180, -1},
        {"past a corner", 0, 160, 170, 240, 175, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CollideSegmentWithObstacles(c.radius, c.x, c.y, c.x0, c.y0), c.expected);
    }
}

TEST_F(ObstacleTest, ATurnedBoxTurnsItsSurfaceAngles)
{
    AddObstacle(300, 200, 200, 32, 16, 16, 256);   // now x 184..216, y 168..232
    EXPECT_EQ(CollideSegmentWithObstacles(0, 190, 200, 180, 200), 768);
    EXPECT_EQ(CollideSegmentWithObstacles(0, 200, 171, 200, 160), 0);
    EXPECT_EQ(CollideSegmentWithObstacles(0, 180, 200, 175, 200), -1);
}

TEST_F(ObstacleTest, TheReachTestSkipsFarBoxesUnlessTheCallerSkipsIt)
{
    AddObstacle(300, 200, 200, 32, 16, 16);
    // A fast move straight through the box that ends beyond its reach.
    EXPECT_EQ(CollideSegmentWithObstacles(0, 200, 250, 200, 150), -1);
    EXPECT_EQ(CollideProbeWithObstacles(0, 1, 0, 0, NO_SHOT_SLOT, 200, 250, 200, 150), 0);
    EXPECT_EQ(CollideLineShotWithObstacles(1, 0, 0, 10, 200, 250, 200, 150), 0);
}

TEST_F(ObstacleTest, CirclesAnswerTheFoldedDirectionToTheirCentre)
{
    Enemy* e = AddObstacle(300, 200, 200, 0, 0, 0);
    e->hitRadius[0] = 10;
    e->hitOffsetX[0] = 20;   // centre (220, 200) at angle 0
    EXPECT_EQ(CollideSegmentWithObstacles(0, 220, 195, 220, 180), 255);
    EXPECT_EQ(CollideSegmentWithObstacles(0, 228, 200, 245, 200), 0);
    EXPECT_EQ(CollideSegmentWithObstacles(0, 235, 200, 245, 200), -1);
    e->angle = 512;          // the centre turns to (180, 200)
    EXPECT_EQ(CollideSegmentWithObstacles(0, 220, 195, 220, 180), -1);
    e->turnFrame = 3;        // a mirrored facing changes nothing here
    EXPECT_EQ(CollideSegmentWithObstacles(0, 180, 195, 180, 180), 255);
}

TEST_F(ObstacleTest, OnlyActiveSolidRegisteredBodiesAndLivingPartsCount)
{
    Enemy* e = AddObstacle(300, 200, 200, 32, 16, 16);
    Part& part = gParts[7];
    part.typeId = 0;
    part.state = PART_ACTIVE;
    part.collisionMode = 2;
    part.mapX = 300;
    part.mapY = 300;
    part.workWords[0] = 16;
    part.workWords[1] = 8;
    part.workWords[2] = 8;
    e->partsB[2] = 7;
    e->partCountB = 3;
    const double intoBody[4] = {200, 186, 200, 180};
    const double intoPart[4] = {300, 294, 300, 288};
    auto probe = [](const double* m) { return CollideSegmentWithObstacles(0, m[0], m[1], m[2], m[3]); };

    EXPECT_EQ(probe(intoBody), 0);
    EXPECT_EQ(probe(intoPart), 0);
    e->collisionMode = 0;
    EXPECT_EQ(probe(intoBody), -1);
    EXPECT_EQ(probe(intoPart), 0);   // the parts are tested whatever the body is
    e->collisionMode = 2;
    e->state = ENEMY_DYING;
    EXPECT_EQ(probe(intoBody), -1);
    part.state = PART_DYING;
    EXPECT_EQ(probe(intoPart), 0);
    part.state = PART_NEW;
    EXPECT_EQ(probe(intoPart), -1);
    part.state = PART_ACTIVE;
    e->isObstacle = 0;
    EXPECT_EQ(probe(intoPart), -1);
    e->isObstacle = 1;
    gObstacleTable[0] = OBSTACLE_ENTRY_FREE;
    EXPECT_EQ(probe(intoPart), -1);
}

TEST_F(ObstacleTest, PlayerShotsPassEnemiesImmuneToTheBasicWeaponFromSlot60)
{
    Enemy* e = AddObstacle(300, 200, 200, 32, 16, 16);
    e->basicShotImmune = 1;
    EXPECT_EQ(CollideLineShotWithObstacles(0, 0, 0, 10, 200, 186, 200, 180), 0);
    EXPECT_EQ(CollideLineShotWithObstacles(0, 0, 0, 60, 200, 186, 200, 180), -1);
    e->isObstacle = 0;
    EXPECT_EQ(CollideLineShotWithObstacles(0, 0, 0, 10, 200, 186, 200, 180), -1);
}

TEST_F(ObstacleTest, TouchingDeadlyMachineryIsRecordedOutsidePlayback)
{
    Enemy* e = AddObstacle(300, 200, 200, 32, 16, 16);
    struct Case {
        int stage, type, kind;
    };
    const Case cases[] = {{2, 31, 1}, {2, 32, 2}, {4, 26, 5}, {6, 25, 4}, {6, 26, 4}, {2, 26, 0}, {4, 31, 0}};
    for (const Case& c : cases) {
        gStage = static_cast<uint16_t>(c.stage);
        e->typeId = c.type;
        gSpecialDeathKind = 0;
        CollideSegmentWithObstacles(0, 200, 186, 200, 180);
        EXPECT_EQ(gSpecialDeathKind, c.kind) << "stage " << c.stage << " type " << c.type;
    }
    gStage = 2;
    e->typeId = 31;
    gSpecialDeathKind = 0;
    gPlayMode = PLAYMODE_REPLAY;
    CollideSegmentWithObstacles(0, 200, 186, 200, 180);
    EXPECT_EQ(gSpecialDeathKind, 0);
    CollideSegmentWithObstacles(0, 100, 100, 100, 90);   // a miss never records
    gPlayMode = PLAYMODE_NORMAL;
    CollideSegmentWithObstacles(0, 100, 100, 100, 90);
    EXPECT_EQ(gSpecialDeathKind, 0);
}

TEST_F(ObstacleTest, RaysStopAtObstacles)
{
    AddObstacle(300, 200, 48, 8, 8, 8);   // x 192..208
    double x = 100, y = 48, length = 300;
    CastRayToWall(&x, &y, &length, 0);
    EXPECT_DOUBLE_EQ(x, 196);
    EXPECT_EQ(length, 96);
}
