#include <gtest/gtest.h>

#include <vector>

#include "playfield/map_grids.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"
#include "playfield/tile_collision.h"
#include "playfield/walker_movement.h"
#include "core/run_state.h"
#include "tests/kept_game_state.h"
#include "tests/map_fixture.h"

namespace {

using Grid = std::vector<std::vector<int>>;

// 6 x 6 tiles; a floor whose top is at y 96 (row 3) unless said otherwise.
const Grid LEVEL = {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
                    {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}};
// Column 2 of row 3 rises from the floor of row 4 (y 128) to y 96 (shape 2).
const Grid SLOPE32 = {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
                      {0, 0, 2, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}};
// Column 2 of row 3 rises 16 (shape 4: y 128 at its left edge, 112 at its right).
const Grid SLOPE16 = {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
                      {0, 0, 4, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}};
// A ceiling whose underside is at y 64 over the level floor.
const Grid CEILING = {{1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0},
                      {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}};

// A ceiling whose underside falls 8 a tile from y 64 (shapes 24 to 27 in row 2, under the
// full blocks of rows 0 and 1), over a floor at y 128.
const Grid CEILING8 = {{1, 1, 1, 1, 1, 1},   {1, 1, 1, 1, 1, 1}, {24, 25, 26, 27, 0, 0},
                       {0, 0, 0, 0, 0, 0},   {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}};

constexpr double STEP_UP = 16.0;
constexpr double STEP_DOWN = 16.0;

}  // namespace

using WalkerMovement = GameStateTest;

TEST_F(WalkerMovement, GroundMovesAgainstTheTiles)
{
    struct Case {
        const char* name;
        const Grid* grid;
        bool ceiling, airborne;
        double oldX, oldY, x, y;
        double wantX, wantY;
        int result, wallSide, angle;
        double speed;   // after a start speed of 1.0
    };
    const Case cases[] = {
        {"on the ground, 10 above a floor: snaps down", &LEVEL, false, false, 47, 70, 48, 70, 48, 80, 1, 0, 0, 1.0},
        {"on the ground, 20 above a floor: in the air", &LEVEL, false, false, 47, 60, 48, 60, 48, 60, 0, 0, 0, 1.0},
        {"on the ground, 20 inside a floor: back to the old y", &LEVEL, false, false, 48, 80, 48, 100, 48, 80, 1, 0, 0, 1.0},
        {"on the ground into a slope: no wall, lifted, slowed", &SLOPE32, false, false, 63, 112, 70, 112, 70, 106, 1, 0, 896, 0.7},
        {"in the air into the slope's full side: stopped", &SLOPE32, false, true, 100, 80, 95, 80, 100, 80, 1, 1, 0, 1.0},
        {"on the ground over a 2:1 slope: speed x 0.9", &SLOPE16, false, false, 79, 104, 80, 104, 80, 104, 1, 0, 960, 0.9},
        {"landing on the 2:1 slope from the air keeps the speed", &SLOPE16, false, true, 79, 100, 80, 106, 80, 104, 1, 0, 960, 1.0},
        {"falling 5 past the floor at the old x: lands", &LEVEL, false, true, 48, 85, 48, 90, 48, 80, 1, 0, 0, 1.0},
        {"falling more than 5 past the floor at the old x: does not", &LEVEL, false, true, 48, 86, 48, 90, 48, 90, 0, 0, 0, 1.0},
        {"rising into a ceiling: head bump", &CEILING, false, true, 48, 84, 48, 78, 48, 80, -1, 0, 0, 1.0},
        {"on the ground into a full block: stopped", &SLOPE32, false, false, 60, 112, 97, 112, 60, 112, 1, -1, 0, 1.0},
        {"hanging under a ceiling, 5 into it: snaps to it", &CEILING, true, false, 47, 75, 48, 75, 48, 80, 1, 0, 0, 1.0},
        {"ceiling walker falling away meets the floor: head bump", &CEILING, true, true, 48, 76, 48, 82, 48, 80, -1, 0, 0, 1.0},
        // Under shape 24 the underside is at y 68 at x 16: a walker hangs at 84, its top in
        // the very row of that piece.
        {"hanging under a sloped ceiling, 1 below it: snaps up, slowed", &CEILING8, true, false, 15, 85, 16, 85, 16, 84, 1, 0, 40, 0.96},
        {"a ceiling walker jumping up onto a sloped ceiling", &CEILING8, true, true, 16, 90, 16, 82, 16, 84, 1, 0, 40, 1.0},
        {"beyond the map's left edge: nothing to stand on", &LEVEL, false, false, -40, 80, -41, 80, -41, 80, 0, 0, 0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseCollisionGrid(*c.grid);
        double x = c.x, y = c.y, speed = 1.0;
        uint16_t angle = 77;
        int16_t wallSide = 9;
        const int16_t result = MoveWalkerOnGround(&x, &y, c.airborne, &speed, &angle, &wallSide, c.ceiling, STEP_UP,
                                                  STEP_DOWN, c.oldX, c.oldY);
        EXPECT_EQ(result, c.result);
        EXPECT_DOUBLE_EQ(x, c.wantX);
        EXPECT_DOUBLE_EQ(y, c.wantY);
        EXPECT_EQ(wallSide, c.wallSide);
        EXPECT_EQ(angle, c.angle);
        EXPECT_DOUBLE_EQ(speed, c.speed);
    }
}

TEST_F(WalkerMovement, PointInWallForWalkersInTheAir)
{
    UseCollisionGrid({{1, 2, 3, 5, 6, 11, 12, 4}});
    struct Case {
        int column;
        double direction;
        bool wall;
    };
    const Case cases[] = {
        {0, -1, true}, {0, 1, true},  {0, 0, false},   // a full block, but no direction
        {1, -1, true}, {1, 1, false}, {2, 1, true},  {2, -1, false}, {3, -1, true}, {4, 1, true},
        {5, -1, true}, {6, 1, true},  {7, -1, false}, {7, 1, false}, {8, 1, false},  // beyond the map
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyPointInWall(c.direction, c.column * 32 + 10, 10), c.wall)
            << "column " << c.column << " direction " << c.direction;
}

TEST_F(WalkerMovement, SlopeFrictionByHeightStep)
{
    const double cases[][3] = {{0, 32, 0.7}, {32, 0, 0.7}, {8, 24, 0.9}, {16, 0, 0.9},
                               {0, 8, 0.96}, {8, 0, 0.96}, {5, 5, 1.0},  {0, 24, 1.0}};
    for (const auto& c : cases) {
        double speed = 2.0;
        uint16_t angle = 0;
        SlopeFrictionFactor(&speed, &angle, c[0], c[1]);
        EXPECT_DOUBLE_EQ(speed, 2.0 * c[2]) << c[0] << " to " << c[1];
        EXPECT_EQ(angle, SlopeAngleFromHeightStep(c[0], c[1]));
    }
}

TEST_F(WalkerMovement, SurfaceProbes)
{
    UseCollisionGrid({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {1, 1, 2, 0}, {1, 1, 1, 0}});
    uint16_t angle = 99;
    EXPECT_DOUBLE_EQ(ProbeWalkerSurfaceB(&angle, 16, 40, 16), 96 - 16);
    EXPECT_EQ(angle, 0);
    // Starting inside the floor, the probe climbs out of it first.
    EXPECT_DOUBLE_EQ(ProbeWalkerSurfaceB(&angle, 16, 140, 0), 96);
    EXPECT_DOUBLE_EQ(ProbeWalkerSurfaceB(&angle, 72, 40, 0), 96 + 24);   // shape 2 at x 72
    EXPECT_EQ(angle, 896);
    EXPECT_DOUBLE_EQ(ProbeWalkerSurfaceB(&angle, 100, 40, 0), 5 * 32);   // no floor: the map's bottom
    EXPECT_EQ(angle, 0);
    EXPECT_DOUBLE_EQ(ProbeWalkerSurfaceB(&angle, -40, 40, 0), 40);       // outside the map

    EXPECT_DOUBLE_EQ(ProbeWalkerSurfaceA(48, 80, 4), 64 + 4);
    EXPECT_DOUBLE_EQ(ProbeWalkerSurfaceA(16, 80, 4), 0.0);   // a ceiling in row 0 is never found
    EXPECT_DOUBLE_EQ(ProbeWalkerSurfaceA(100, 80, 4), 0.0);
    EXPECT_DOUBLE_EQ(ProbeWalkerSurfaceA(16, 80, 200), 80);   // the probe starts above the map
}

namespace {

Enemy* MakeBox(int slot, int entry, double x, double y)
{
    Enemy* e = &gEnemies[slot];
    InitEnemy(e);
    e->slotIndex = static_cast<uint16_t>(slot);
    e->typeId = 0;
    e->state = ENEMY_ACTIVE;
    e->isObstacle = 1;
    e->collisionMode = 2;
    e->sizeA = 32;
    e->sizeB = 16;
    e->sizeC = 16;
    e->mapX = e->scratch5 = x;
    e->mapY = e->scratch6 = y;
    gObstacleTable[entry] = static_cast<uint16_t>(slot);
    if (gObstacleCount <= entry) gObstacleCount = static_cast<int16_t>(entry + 1);
    return e;
}

struct ObstacleRun {
    double x, y;
    int16_t result, push, standing;
    uint8_t crush, carried;
};

ObstacleRun RunOnObstacles(bool airborne, int16_t standing, double oldX, double oldY, double x, double y)
{
    ObstacleRun r{x, y, 0, 0, standing, 0, 0};
    r.result = MoveWalkerOnObstacles(&r.x, &r.y, airborne, &r.push, &r.crush, &r.standing, &r.carried, STEP_UP, STEP_DOWN,
                                     oldX, oldY);
    return r;
}

class WalkerOnObstacles : public GameStateTest {
protected:
    void SetUp() override
    {
        UseCollisionGrid({{0}});
        InitAllEnemies();
        for (uint16_t& entry : gObstacleTable) entry = OBSTACLE_ENTRY_FREE;
        gObstacleCount = 0;
        gStageFrame = 100;
    }
    void TearDown() override
    {
        for (uint16_t& entry : gObstacleTable) entry = OBSTACLE_ENTRY_FREE;
        gObstacleCount = 0;
        InitAllEnemies();
    }
};

}  // namespace

// A box at (200, 200), 64 wide and 32 tall: a walker stands on it at y 168.
TEST_F(WalkerOnObstacles, RidesACarriesLandsAndBumps)
{
    Enemy* box = MakeBox(300, 0, 200, 200);

    box->velY = -3;   // rising 3 this frame
    ObstacleRun r = RunOnObstacles(false, 300, 200, 168, 200, 168);
    EXPECT_EQ(r.result, 1);
    EXPECT_DOUBLE_EQ(r.y, 165);
    EXPECT_EQ(r.standing, 300);

    box->velY = 0;
    box->velX = 2;   // moving right 2
    r = RunOnObstacles(false, 300, 200, 168, 200, 168);
    EXPECT_EQ(r.result, 1);
    EXPECT_DOUBLE_EQ(r.x, 202);
    EXPECT_EQ(r.carried, 1);

    box->velX = 0;
    r = RunOnObstacles(true, -1, 200, 160, 200, 172);   // falling onto it, 4 into its top
    EXPECT_EQ(r.result, 1);
    EXPECT_DOUBLE_EQ(r.y, 168);
    EXPECT_EQ(r.standing, 300);
    EXPECT_DOUBLE_EQ(r.x, 200);
    EXPECT_EQ(r.push, 0) << "a landing is no side contact";
    EXPECT_EQ(r.crush, 0) << "a landing is no side contact";

    r = RunOnObstacles(true, -1, 164, 160, 170, 172);   // falling onto it across its left edge
    EXPECT_EQ(r.result, 1);
    EXPECT_DOUBLE_EQ(r.x, 170) << "not pushed back out";
    EXPECT_DOUBLE_EQ(r.y, 168);
    EXPECT_EQ(r.push, 0);
    EXPECT_EQ(r.crush, 0);

    r = RunOnObstacles(true, -1, 200, 240, 200, 228);   // jumping into its underside
    EXPECT_EQ(r.result, -1);
    EXPECT_DOUBLE_EQ(r.y, 232);
    EXPECT_EQ(r.standing, -1);

    r = RunOnObstacles(true, -1, 200, 232, 200, 228);   // rising from right at its underside
    EXPECT_EQ(r.result, -1);
    EXPECT_DOUBLE_EQ(r.y, 232);
    EXPECT_DOUBLE_EQ(r.x, 200);
    EXPECT_EQ(r.crush, 0) << "a bump from below is no side contact";

    r = RunOnObstacles(true, -1, 300, 160, 300, 172);   // beside it
    EXPECT_EQ(r.result, 0);
    EXPECT_DOUBLE_EQ(r.y, 172);
    EXPECT_EQ(r.standing, -1);
}

// A walker standing on the very edge of a box that slides 2 from under it this frame: the
// box it stood on last frame still counts (edges included), so it is carried along and stays
// on the box's new edge.
TEST_F(WalkerOnObstacles, AWalkerOnTheVeryEdgeOfASlidingBoxIsCarriedAlong)
{
    struct Case {
        const char* name;
        double edgeX, velX;
    };
    const Case cases[] = {
        {"on the right edge, the box sliding left", 232, -2},
        {"on the left edge, the box sliding right", 168, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* box = MakeBox(300, 0, 200 + c.velX, 200);
        box->scratch5 = 200;
        box->velX = c.velX;
        const ObstacleRun r = RunOnObstacles(false, 300, c.edgeX, 168, c.edgeX, 168);
        EXPECT_EQ(r.result, 1);
        EXPECT_DOUBLE_EQ(r.x, c.edgeX + c.velX);
        EXPECT_DOUBLE_EQ(r.y, 168);
        EXPECT_EQ(r.carried, 1);
        EXPECT_EQ(r.standing, 300);
    }
}

// Two boxes closing in on a walker at x 100 push it out to either side in the same frame:
// crushed, whichever of them the table holds first.
TEST_F(WalkerOnObstacles, PushedFromBothSidesIsCrushed)
{
    struct Case {
        const char* name;
        int leftEntry, rightEntry;
        double leftX, leftVelX;   // the left box's right edge moves from 96 by its velocity
        int16_t push;
        double x;
    };
    const Case cases[] = {
        {"pushed left, then right", 1, 0, 66, 2, 1, 100},
        {"pushed right, then left", 0, 1, 69, 5, -1, 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitAllEnemies();
        Enemy* right = MakeBox(300, c.rightEntry, 131, 168);
        right->scratch5 = 133;   // its left edge moved from 101 to 99 this frame
        right->velX = -2;
        Enemy* left = MakeBox(301, c.leftEntry, c.leftX, 168);
        left->scratch5 = 64;
        left->velX = c.leftVelX;

        const ObstacleRun r = RunOnObstacles(false, -1, 100, 168, 100, 168);
        EXPECT_EQ(r.push, c.push);
        EXPECT_EQ(r.crush, 1);
        EXPECT_DOUBLE_EQ(r.x, c.x);

        left->state = ENEMY_DYING;   // only active boxes push
        const ObstacleRun single = RunOnObstacles(false, -1, 100, 168, 100, 168);
        EXPECT_EQ(single.push, -1);
        EXPECT_EQ(single.crush, 0);
        EXPECT_DOUBLE_EQ(single.x, 97);
    }
}

// A walker on the ground walking into either side of a still box is pushed back out onto
// that edge, no further, only when it lies more than one pixel into the box's height: feet
// half a pixel below the box's top pass into it untouched, two pixels below they do not.
TEST_F(WalkerOnObstacles, ASideContactNeedsMoreThanOnePixelOfTheBoxsHeight)
{
    MakeBox(300, 0, 200, 200);   // edges 168 and 232; a walker's feet at its top stand at y 168
    struct Case {
        double feetBelowTop;
        double fromX, toX;
        double x;
        int16_t push;
    };
    const Case cases[] = {
        {0.5, 160, 172, 172, 0}, {1.0, 160, 172, 172, 0}, {2.0, 160, 172, 168, -1}, {20.0, 160, 172, 168, -1},
        {0.5, 240, 228, 228, 0}, {1.0, 240, 228, 228, 0}, {2.0, 240, 228, 232, 1},  {20.0, 240, 228, 232, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.feetBelowTop << " below the top, walking from " << c.fromX);
        const double y = 168 + c.feetBelowTop;
        const ObstacleRun r = RunOnObstacles(false, -1, c.fromX, y, c.toX, y);
        EXPECT_DOUBLE_EQ(r.x, c.x);
        EXPECT_EQ(r.push, c.push);
        EXPECT_EQ(r.crush, 0);
        EXPECT_EQ(r.result, 0) << "not standing on it";
        EXPECT_DOUBLE_EQ(r.y, y);
    }
}

// In the air, a walker meets a box's side only when it stood on no obstacle last frame: one
// that has just left a box (whichever slot, the first included) passes into the next box's
// side untouched that frame.
TEST_F(WalkerOnObstacles, InTheAirASideContactCountsOnlyForAWalkerThatStoodOnNothing)
{
    MakeBox(300, 0, 200, 200);   // left edge 168
    const struct {
        int16_t standing;
        double x;
        int16_t push;
    } cases[] = {{-1, 168, -1}, {0, 172, 0}, {1, 172, 0}, {301, 172, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stood on " << c.standing);
        const ObstacleRun r = RunOnObstacles(true, c.standing, 160, 188, 172, 188);
        EXPECT_DOUBLE_EQ(r.x, c.x);
        EXPECT_EQ(r.push, c.push);
        EXPECT_EQ(r.crush, 0);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.standing, -1);
    }
}

TEST_F(WalkerOnObstacles, NoObstaclesLeavesTheWalkerStandingOnNothing)
{
    const ObstacleRun r = RunOnObstacles(false, 12, 10, 10, 11, 10);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.standing, -1);
    EXPECT_DOUBLE_EQ(r.x, 11);
}
