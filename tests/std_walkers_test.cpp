#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/ballistics.h"
#include "playfield/hit_detection.h"
#include "playfield/object_damage.h"
#include "playfield/screen_shake.h"
#include "core/sound_effects.h"
#include "playfield/enemy_movement.h"
#include "playfield/part_lists.h"
#include "playfield/rotated_offsets.h"
#include "playfield/std_enemy_rules.h"
#include "tests/circle_probe.h"
#include "tests/map_fixture.h"
#include "tests/obstacle_enemy.h"
#include "tests/std_enemy_fixture.h"

namespace {

constexpr int32_t TYPE_WALKER = 1;
constexpr int32_t TYPE_JUMPING_WALKER = 2;
constexpr int32_t TYPE_HEAVY_WALKER = 4;
constexpr int32_t TYPE_TURRET = 6;
constexpr int32_t TYPE_MORTAR_WALKER = 8;
constexpr int32_t TYPE_GUN_WALKER = 15;
constexpr double FLOOR_TOP = 352.0;      // the last row the view shows is floor
constexpr double GROUND_ROW_Y = 336.0;   // a placement in the tile row on the floor

class StdWalkersTest : public StdEnemyTest {
protected:
    void SetUp() override
    {
        StdEnemyTest::SetUp();
        UseCollisionGrid(BaseGrid());
        gShieldGrace = 60000;
    }
    // A ceiling and a floor across 30 tiles, the top and bottom rows of the view.
    static std::vector<std::vector<int>> BaseGrid()
    {
        std::vector<std::vector<int>> grid(12, std::vector<int>(30, 0));
        for (int c = 0; c < 30; ++c) {
            grid[0][c] = 1;
            grid[11][c] = 1;
        }
        return grid;
    }
    void TearDown() override
    {
        gShieldGrace = 0;
        StdEnemyTest::TearDown();
    }
    static void ShipAt(double x, double y)
    {
        gPlayerMapX = x;
        gPlayerMapY = y;
        gPlayerX = x - 384.0;
        gPlayerY = y - 192.0;
    }
    // A walker of the type standing on the ground at its distance from the ship, then the
    // ship moved across it: answered once its turn has shown the sprite frame given (null
    // when it never does).
    static Enemy* TurnedPartWay(int32_t type, double shipFrom, double shipTo, int16_t frame)
    {
        ShipAt(shipFrom, 250.0);
        Enemy* e = Spawn(type, 0, 400.0, GROUND_ROW_Y, 0);
        RunFrames(200);
        if (e->state != ENEMY_ACTIVE || e->airborne != 0) return nullptr;
        ShipAt(shipTo, 250.0);
        for (int f = 0; f < 40 && e->frame != frame; ++f) RunFrames(1);
        return e->frame == frame ? e : nullptr;
    }
};

TEST_F(StdWalkersTest, WalkersInSlots169To172KeepTheirSpreadDistancesFromTheShip)
{
    ShipAt(700.0, 300.0);
    const double distances[] = {312.0, 376.0, 376.0, 184.0};
    std::vector<Enemy*> walkers;
    for (int i = 0; i < 4; ++i) walkers.push_back(Spawn(TYPE_WALKER, 0, 100.0 + 20.0 * i, GROUND_ROW_Y, 0));
    RunFrames(400);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(walkers[i]->slotIndex, 169 + i);
        EXPECT_EQ(walkers[i]->state, ENEMY_ACTIVE);
        EXPECT_NEAR(700.0 - walkers[i]->mapX, distances[i], 20.0) << "slot " << 169 + i;
        EXPECT_NEAR(walkers[i]->mapY, FLOOR_TOP - 40.0, 1.0) << "on the floor";
    }
}

// A walker steps down a drop of less than 32 pixels as ground; a drop of 32 or more ahead
// is a wall that turns it back. The floor (top at y 352) ends at x 320; beyond it lies a
// sloped tile whose top starts 16 or 24 pixels lower, or nothing down to y 384.
TEST_F(StdWalkersTest, AWalkerTakesADropBelow32PixelsAsGroundAndTurnsAtA32PixelDrop)
{
    const struct {
        const char* name;
        int shape;   // tile at column 10 in the floor row, 0 none
        bool down;
    } cases[] = {{"16-pixel drop", 7, true}, {"24-pixel drop", 15, true}, {"32-pixel drop", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitAllEnemies();
        InitAllParts();
        std::vector<std::vector<int>> grid(14, std::vector<int>(30, 0));
        for (int col = 0; col < 30; ++col) {
            grid[0][col] = 1;
            if (col < 10) grid[11][col] = 1;
            if (col > 10) grid[12][col] = 1;
        }
        grid[11][10] = c.shape;
        grid[12][10] = c.shape == 0 ? 1 : 0;
        UseCollisionGrid(grid);
        ShipAt(900.0, 250.0);
        Enemy* walker = Spawn(TYPE_WALKER, 0, 200.0, GROUND_ROW_Y, 0);
        double furthest = 0.0;
        RunFrames(300, [&](int) { furthest = std::max(furthest, walker->mapX); });
        ASSERT_EQ(walker->state, ENEMY_ACTIVE);
        if (c.down) {
            EXPECT_GT(furthest, 400.0) << "it walked on down the step";
            EXPECT_NEAR(walker->mapY, 384.0 - 40.0, 1.0) << "standing on the lower floor";
        } else {
            EXPECT_LE(furthest + walker->sizeD, 320.0) << "it never stepped over the edge";
            EXPECT_NEAR(walker->mapY, FLOOR_TOP - 40.0, 1.0);
        }
    }
}

// A walker whose ground gives way halfway through a turn does not choose a new facing in
// the air: it finishes toward the rest nearer its turn frame, one step every third frame,
// even when that turns it back from the ship. The floor under it opens onto a lower one.
TEST_F(StdWalkersTest, AWalkerAirborneMidTurnFinishesTowardTheNearerRest)
{
    const struct {
        const char* name;
        double shipFrom, shipTo;
        int16_t midFrame, rest;
    } cases[] = {
        {"turning from -x, one step in: back to -x", 100.0, 900.0, 1, 0},
        {"turning from +x, one step in: back to +x", 900.0, 100.0, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartCaseAt(DIFF_EASY);   // its gun stays shut, so nothing but the ship holds the turn
        std::vector<std::vector<int>> grid(14, std::vector<int>(30, 0));
        for (int col = 0; col < 30; ++col) grid[0][col] = grid[11][col] = grid[13][col] = 1;
        UseCollisionGrid(grid);
        Enemy* walker = TurnedPartWay(TYPE_WALKER, c.shipFrom, c.shipTo, c.midFrame);
        ASSERT_NE(walker, nullptr);
        const int column = static_cast<int>(walker->mapX) / 32;
        for (int col = column - 3; col <= column + 3; ++col) gCollisionGrid[11][col] = 0;
        std::vector<int> frames;
        RunFrames(12, [&](int f) {
            frames.push_back(walker->frame);
            if (f > 0) {
                EXPECT_EQ(walker->airborne, 1) << "frame " << f;
            }
        });
        // The frame it loses its footing still chooses; the next step is the third frame on.
        std::vector<int> want(12, c.rest);
        want[0] = want[1] = c.midFrame;
        EXPECT_EQ(frames, want);
    }
}

// The same for a strider, whose six-step turn stops choosing while it stands on a slope:
// with a slope laid under it mid-turn it steps back to the nearer rest every fifth frame.
TEST_F(StdWalkersTest, AStriderOnASlopeMidTurnFinishesTowardTheNearerRest)
{
    const struct {
        const char* name;
        double shipFrom, shipTo;
        int16_t midStep;
        std::vector<int> steps;   // its frame (the turn step) on the 15 frames after
    } cases[] = {
        {"from -x, two steps in: back to -x", 100.0, 900.0, 2,
         {2, 2, 2, 2, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {"from +x, two steps in: back to +x", 900.0, 100.0, 3,
         {3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartCaseAt(DIFF_EASY);
        UseCollisionGrid(BaseGrid());
        Enemy* strider = TurnedPartWay(TYPE_JUMPING_WALKER, c.shipFrom, c.shipTo, c.midStep);
        ASSERT_NE(strider, nullptr);
        // A gentle rise (0 to 8 pixels up across each tile) under it and its neighbours.
        const int column = static_cast<int>(strider->mapX) / 32;
        for (int col = column - 2; col <= column + 2; ++col) gCollisionGrid[11][col] = 12;
        std::vector<int> steps;
        RunFrames(15, [&](int) { steps.push_back(strider->frame); });
        EXPECT_EQ(steps, c.steps);
        EXPECT_NE(strider->groundAngle, 0) << "it stood on the slope throughout";
    }
}

// A strider's whole turn: its step moves by one every fifth frame from 0 to 5 (or back),
// and its turn frame follows the step: 0 at step 0, 1 at steps 1-2, 2 at 3-4, 3 at 5.
TEST_F(StdWalkersTest, AStridersSixStepTurnStepsEveryFifthFrameAndShowsItsTurnFrame)
{
    const struct {
        const char* name;
        double shipFrom, shipTo;
        int from, to;
    } cases[] = {
        {"from -x to +x", 100.0, 900.0, 0, 5},
        {"from +x to -x", 900.0, 100.0, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartCaseAt(DIFF_EASY);
        UseCollisionGrid(BaseGrid());
        ShipAt(c.shipFrom, 250.0);
        Enemy* strider = Spawn(TYPE_JUMPING_WALKER, 0, 400.0, GROUND_ROW_Y, 0);
        RunFrames(200);
        ASSERT_EQ(strider->state, ENEMY_ACTIVE);
        ASSERT_EQ(strider->frame, c.from);
        ShipAt(c.shipTo, 250.0);
        std::vector<int> steps{strider->frame};   // the last frame before the ship crossed
        RunFrames(40, [&](int f) {
            steps.push_back(strider->frame);
            const int step = strider->frame;
            const int want = step == 0 ? 0 : step <= 2 ? 1 : step <= 4 ? 2 : 3;
            EXPECT_EQ(strider->turnFrame, want) << "frame " << f << ", step " << step;
            // Mid-turn the body dips to its lower extent less 96 and is drawn unturned.
            if (want % 3 != 0) {
                EXPECT_EQ(strider->drawOffsetY, 32 - 96) << "frame " << f;
                EXPECT_EQ(strider->lastDrawOffsetY, 32 - 96) << "frame " << f;
                EXPECT_EQ(strider->angle, 0) << "frame " << f;
            }
        });
        // Runs of one step: the first may be cut short, the inner ones last 5 frames.
        std::vector<std::pair<int, int>> runs;
        for (int v : steps) {
            if (runs.empty() || runs.back().first != v) runs.push_back({v, 0});
            ++runs.back().second;
        }
        ASSERT_EQ(runs.size(), 6u);
        const int dir = c.to > c.from ? 1 : -1;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].first, c.from + dir * static_cast<int>(i)) << "run " << i;
            if (i > 0 && i + 1 < runs.size()) {
                EXPECT_EQ(runs[i].second, 5) << "run " << i;
            }
        }
        EXPECT_LE(runs.front().second, 5);
    }
}

// Held by both a solid box and the floor, a walker stands on whichever is higher. A low box
// (top 8 above the floor) reaches half way into a tile whose floor rises 32 across it: the
// walker rides the box until the rising floor passes the box's top, then climbs the floor.
TEST_F(StdWalkersTest, AWalkerHeldByABoxAndTheFloorStandsOnTheHigher)
{
    constexpr int SLOPE_COLUMN = 12;                 // x 384..416, rising from y 352 to 320
    constexpr double SLOPE_LEFT = SLOPE_COLUMN * 32.0;
    constexpr double BOX_TOP = FLOOR_TOP - 8.0;
    std::vector<std::vector<int>> grid = BaseGrid();
    grid[10][SLOPE_COLUMN] = 2;
    for (int col = SLOPE_COLUMN + 1; col < 30; ++col) grid[10][col] = 1;
    UseCollisionGrid(grid);
    // x 200..400, y 344..352: lying on the floor up to the slope's middle.
    Enemy* box = AddObstacleEnemy(10, 300.0, BOX_TOP + 4.0, 100, 4, 4);
    box->typeId = QUIET_ENEMY_TYPE;
    box->cullMargin = -1.0;
    box->scratch5 = box->mapX;
    box->scratch6 = box->mapY;
    ShipAt(900.0, 250.0);
    Enemy* walker = Spawn(TYPE_WALKER, 0, 250.0, GROUND_ROW_Y - 8.0, 0);
    int onBox = 0, onSlopeAboveBox = 0;
    RunFrames(150, [&](int f) {
        if (walker->state != ENEMY_ACTIVE || f == 0) return;
        const double x = walker->mapX;
        const double floor = x < SLOPE_LEFT ? FLOOR_TOP : x < SLOPE_LEFT + 32 ? FLOOR_TOP - (x - SLOPE_LEFT) : 320.0;
        const double feet = walker->mapY + walker->sizeC;
        EXPECT_EQ(walker->airborne, 0) << "frame " << f;
        EXPECT_NEAR(feet, std::min(floor, BOX_TOP), 1e-9) << "frame " << f << " at x " << x;
        onBox += x < SLOPE_LEFT;
        onSlopeAboveBox += floor < BOX_TOP && x < SLOPE_LEFT + 32;
    });
    ASSERT_EQ(walker->state, ENEMY_ACTIVE);
    EXPECT_GT(onBox, 0);
    EXPECT_GT(onSlopeAboveBox, 0);
    EXPECT_GT(walker->mapX, SLOPE_LEFT + 32) << "it walked on past the box";
}

// A tall box standing on the floor, moved by hand by velX a frame: each frame it
// remembers where it stood before it moves, as every moving obstacle does.
struct MovingBox {
    Enemy* box;
    MovingBox(int slot, double left, double velX)
    {
        box = AddObstacleEnemy(slot, left + 16.0, FLOOR_TOP - 32.0, 16, 32, 32);
        box->typeId = QUIET_ENEMY_TYPE;
        box->cullMargin = -1.0;
        box->velX = velX;
        box->scratch5 = box->mapX;
        box->scratch6 = box->mapY;
    }
    double Left() const { return box->mapX - box->sizeA; }
    double Right() const { return box->mapX + box->sizeA; }
    void Step() const
    {
        box->scratch5 = box->mapX;
        box->scratch6 = box->mapY;
        box->mapX += box->velX;
    }
};

// A walker meeting a box that moves into it side-on is held at the box's edge and pushed
// along, a frame's motion ahead of it, for as long as nothing stands behind it; with a
// wall or a second box behind, it is crushed the frame it is squeezed.
TEST_F(StdWalkersTest, AWalkerMetByAMovingBoxIsPushedAlongUntilItIsSqueezed)
{
    constexpr double WALL_RIGHT = 160.0;   // full blocks in column 4, floor to ceiling
    struct Case {
        const char* name;
        double walkerX, shipX;
        double pusherEdge, pusherVel;       // the edge of the box that meets the walker
        bool wall;
        double otherLeft;                   // a second, resting box behind it (0: none)
    };
    const Case cases[] = {
        {"walking right, box coming left", 420.0, 900.0, 470.0, -1.0, false, 0.0},
        {"walking left, box coming right", 480.0, 30.0, 430.0, 1.0, false, 0.0},
        {"walking right, box coming left fast", 420.0, 900.0, 470.0, -3.0, false, 0.0},
        {"pushed into a wall", 240.0, 900.0, 290.0, -1.0, true, 0.0},
        {"pushed into a resting box", 480.0, 30.0, 430.0, 1.0, false, 520.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCaseAt(DIFF_NORMAL);
        gObstacleCount = 0;
        std::vector<std::vector<int>> grid = BaseGrid();
        if (c.wall)
            for (int r = 0; r < 12; ++r) grid[r][4] = 1;
        UseCollisionGrid(grid);
        const bool fromRight = c.pusherVel < 0;
        const MovingBox pusher(10, fromRight ? c.pusherEdge : c.pusherEdge - 32.0, c.pusherVel);
        if (c.otherLeft > 0.0) MovingBox(11, c.otherLeft, 0.0);
        ShipAt(c.shipX, 250.0);
        Enemy* walker = Spawn(TYPE_WALKER, 0, c.walkerX, GROUND_ROW_Y, 0);
        int pushed = 0, crushedAt = -1;
        double lastFree = 0.0;
        for (int f = 0; f < 150 && crushedAt < 0; ++f) {
            RunFrames(1);
            if (walker->state != ENEMY_ACTIVE) {
                crushedAt = f;
                break;
            }
            const double edge = fromRight ? pusher.Left() : pusher.Right();
            if (fromRight ? walker->mapX >= edge - 1e-9 + c.pusherVel : walker->mapX <= edge + 1e-9 + c.pusherVel) {
                ++pushed;
                EXPECT_DOUBLE_EQ(walker->mapX, edge + c.pusherVel) << "frame " << f;
            }
            EXPECT_TRUE(fromRight ? walker->mapX <= edge + c.pusherVel : walker->mapX >= edge + c.pusherVel)
                << "frame " << f << ": inside the box";
            EXPECT_EQ(walker->airborne, 0) << "frame " << f;
            lastFree = walker->mapX;
            pusher.Step();
        }
        EXPECT_GT(pushed, 20);
        if (c.wall) {
            ASSERT_GE(crushedAt, 0) << "never crushed against the wall";
            EXPECT_NEAR(lastFree + c.pusherVel, WALL_RIGHT - 1.0, 1.0) << "crushed the frame the wall stops the push";
        } else if (c.otherLeft > 0.0) {
            ASSERT_GE(crushedAt, 0) << "never crushed between the boxes";
            EXPECT_NEAR(lastFree + c.pusherVel, c.otherLeft, 1.0) << "crushed the frame the boxes meet it";
        } else {
            EXPECT_LT(crushedAt, 0) << "crushed while free";
        }
    }
}

// A walker rising under a resting box stops with its head on the box's underside.
TEST_F(StdWalkersTest, AWalkerRisingUnderABoxBumpsItsHeadOnTheUnderside)
{
    ShipAt(900.0, 250.0);
    Enemy* walker = Spawn(TYPE_WALKER, 0, 300.0, GROUND_ROW_Y, 0);
    RunFrames(20);
    ASSERT_EQ(walker->airborne, 0);
    const double top = walker->mapY - walker->sizeB;
    Enemy* box = AddObstacleEnemy(10, walker->mapX, top - 4.0 - 20.0, 200, 20, 20);
    box->typeId = QUIET_ENEMY_TYPE;
    box->cullMargin = -1.0;
    box->scratch5 = box->mapX;
    box->scratch6 = box->mapY;
    walker->airborne = 1;
    walker->velY = -8.0;
    RunFrames(1);
    EXPECT_DOUBLE_EQ(walker->mapY - walker->sizeB, box->mapY + box->sizeC) << "the head meets the underside";
    EXPECT_EQ(walker->airborne, 1);
    EXPECT_DOUBLE_EQ(walker->velY, gGravity) << "the rise stops; it falls from there";
    EXPECT_EQ(walker->state, ENEMY_ACTIVE);
}

TEST_F(StdWalkersTest, MortarWalkerStandsWithin4PixelsOfItsThrowingDistance)
{
    ShipAt(650.0, 250.0);
    Enemy* mortar = Spawn(TYPE_MORTAR_WALKER, 0, 150.0, GROUND_ROW_Y, 0);
    RunFrames(400);
    ASSERT_EQ(mortar->state, ENEMY_ACTIVE);
    const double range = BallisticRange(7.6, gPlayerMapY - mortar->mapY);
    ASSERT_GT(range, 32.0);
    EXPECT_NEAR(650.0 - mortar->mapX, range, 4.0);
}

// Three shots 6 frames apart, all in the direction aimed when the burst began.
// A burst is three shots 6 frames apart, all along the gun as it is drawn (its direction
// held through the burst), each from 21 px out along it and 6 px to the side away from
// the ship's half of the turn, at the balanced 2.0; none on EASY.
TEST_F(StdWalkersTest, GunWalkerFiresBurstsOfThreeInOneDirectionAndNoneOnEasy)
{
    const struct {
        const char* name;
        uint16_t difficulty;
        double walkerX, shipX;
        bool facingRight;
    } cases[] = {
        {"ship to the right", DIFF_NORMAL, 200.0, 600.0, true},
        {"ship to the left", DIFF_HARD, 600.0, 150.0, false},
        {"EASY", DIFF_EASY, 200.0, 600.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gDifficulty = c.difficulty;
        ShipAt(c.shipX, 250.0);
        const Enemy* walker = Spawn(TYPE_GUN_WALKER, 0, c.walkerX, GROUND_ROW_Y, 0);
        struct Shot {
            int frame;
            int16_t angle;
        };
        std::vector<Shot> shots;
        std::vector<bool> seen(BULLET_POOL_SIZE, false);
        int activeFrames = 0;
        RunFrames(900, [&](int f) {
            // Set up with no aim, its first aim is taken from the gun point itself, clamped
            // to the arc of the side it faces.
            if (walker->state == ENEMY_ACTIVE && ++activeFrames <= 2) {
                if (activeFrames == 1) {
                    EXPECT_EQ(walker->scratch1, -1.0);
                } else if (walker->turnFrame % 3 == 0) {
                    const bool left = walker->turnFrame <= 1;
                    const int16_t toShip = AimAngleFromPoint(walker->mapX, walker->mapY + walker->drawOffsetY);
                    EXPECT_DOUBLE_EQ(walker->scratch1,
                                     ClampAngleToArc(0, left ? 512 : 832, left ? 704 : 1024, toShip));
                }
            }
            for (int s = 0; s < BULLET_POOL_SIZE; ++s) {
                const Bullet& b = gBullets[s];
                if (b.typeId != 1 || seen[s]) continue;
                seen[s] = true;
                shots.push_back({f, b.angle});
                // The walker as it stood when it fired, and its gun as drawn.
                ASSERT_EQ(walker->turnFrame > 1, c.facingRight);
                const int along = WrapAngleInt(walker->angle - (c.facingRight ? 0 : 512));
                EXPECT_EQ(b.angle, along);
                if (c.facingRight) {
                    EXPECT_GE(b.angle, 832);
                } else {
                    EXPECT_GE(b.angle, 512);
                    EXPECT_LE(b.angle, 704);
                }
                const double side = c.facingRight ? -6.0 : 6.0;
                EXPECT_NEAR(b.mapX, RotateOffsetX(walker->mapX, 21.0, side, walker->scratch1), 1e-9);
                EXPECT_NEAR(b.mapY, RotateOffsetY(walker->mapY + walker->drawOffsetY, 21.0, side, walker->scratch1), 1e-9);
                EXPECT_EQ(b.baseSpeed, 2.0);
                EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, 2.0));
            }
        });
        // It walks at 2.4 and is halted by the first frame that finds it within 16 of its
        // standoff point; that frame's step still carries it, so it rests a step or two
        // inside the line.
        const double target =
            GetStandoffX(static_cast<int16_t>(2 * walker->sizeA), walker->mapX, SlotSpread(walker->slotIndex, 280));
        EXPECT_GE(std::fabs(walker->mapX - target), 16.0 - 3 * 2.4);
        EXPECT_LE(std::fabs(walker->mapX - target), 16.0 - 2.4);
        if (c.difficulty == DIFF_EASY) {
            EXPECT_TRUE(shots.empty());
            continue;
        }
        ASSERT_GE(shots.size(), 6u) << "two bursts at least";
        ASSERT_EQ(shots.size() % 3, 0u);
        for (size_t i = 0; i + 2 < shots.size(); i += 3) {
            EXPECT_EQ(shots[i + 1].frame - shots[i].frame, 6);
            EXPECT_EQ(shots[i + 2].frame - shots[i + 1].frame, 6);
            EXPECT_EQ(shots[i + 1].angle, shots[i].angle);
            EXPECT_EQ(shots[i + 2].angle, shots[i].angle);
        }
    }
}

// Turning round, the gun walker drops its aim and is drawn unturned until it faces the
// other way; then it aims afresh from the new side's arc.
TEST_F(StdWalkersTest, GunWalkerMidTurnHoldsNoAimAndIsDrawnUnturned)
{
    StartCaseAt(DIFF_EASY);
    UseCollisionGrid(BaseGrid());
    ShipAt(100.0, 250.0);
    const Enemy* walker = Spawn(TYPE_GUN_WALKER, 0, 400.0, GROUND_ROW_Y, 0);
    RunFrames(120);
    ASSERT_EQ(walker->state, ENEMY_ACTIVE);
    ASSERT_LE(walker->turnFrame, 1);
    ShipAt(900.0, 250.0);
    int midTurn = 0;
    RunFrames(80, [&](int f) {
        if (walker->turnFrame % 3 == 0) return;
        ++midTurn;
        EXPECT_EQ(walker->angle, 0) << "frame " << f;
        EXPECT_EQ(walker->scratch1, -1.0) << "frame " << f;
    });
    EXPECT_GT(midTurn, 0);
    ASSERT_GE(walker->turnFrame, 2) << "turned to face the ship";
    EXPECT_GE(walker->scratch1, 832.0);
    EXPECT_LE(walker->scratch1, 1024.0);
    EXPECT_EQ(walker->angle, WrapAngleInt(static_cast<int32_t>(std::floor(walker->scratch1))));
}

TEST_F(StdWalkersTest, DyingJumpingWalkerFallsFromItsBodyHeightAndEndsOnLanding)
{
    ShipAt(600.0, 250.0);
    Enemy* strider = Spawn(TYPE_JUMPING_WALKER, 0, 300.0, GROUND_ROW_Y, 0);
    RunFrames(30);
    ASSERT_EQ(strider->state, ENEMY_ACTIVE);
    ASSERT_EQ(strider->airborne, 0);
    gScore = 0;
    DamageEnemy(strider, strider->hitPoints);
    EXPECT_EQ(gScore, 9600);
    const double standing = strider->mapY;
    std::vector<double> heights;
    int frames = 0;
    while (strider->state != ENEMY_REMOVE && frames < 200) {
        RunFrames(1);
        heights.push_back(strider->mapY);
        ++frames;
    }
    ASSERT_LT(frames, 200);
    ASSERT_GE(heights.size(), 3u);
    EXPECT_GT(heights.back(), standing + 16.0) << "it fell";
    for (size_t i = 1; i < heights.size(); ++i) EXPECT_GE(heights[i], heights[i - 1]);
    int effects = 0;
    for (const Effect& fx : gEffects) {
        if (fx.state != EFFECT_FREE) ++effects;
    }
    EXPECT_GT(effects, 0);
}

// Each footfall of the strider's leg (its root swinging through the horizontal) starts a
// rest of 8 frames, counted down one a frame, in which the strider takes no step.
TEST_F(StdWalkersTest, JumpingWalkerRestsEightFramesAfterEachFootfall)
{
    ShipAt(900.0, 250.0);
    Enemy* strider = Spawn(TYPE_JUMPING_WALKER, 0, 150.0, GROUND_ROW_Y, 0);
    RunFrames(1);
    const Part* root = OwnedPart(strider, false, 0);
    ASSERT_NE(root, nullptr);
    std::vector<int> rests;
    int rest = 0;
    int16_t last = 0;
    RunFrames(400, [&](int) {
        const int16_t now = root->workPhase;
        if (now == 8 && last != 8) {
            if (rest > 0) rests.push_back(rest);
            rest = 0;
        }
        if (now > 0) {
            ++rest;
            if (last > 0 && now != 8) {
                EXPECT_EQ(now, last - 1) << "counted down a frame at a time";
            }
        } else if (rest > 0) {
            rests.push_back(rest);
            rest = 0;
        }
        last = now;
    });
    ASSERT_EQ(strider->state, ENEMY_ACTIVE);
    ASSERT_GE(rests.size(), 3u) << "it walked several steps";
    for (int r : rests) EXPECT_EQ(r, 8);
}

// A strider brakes while its near root pauses after a footfall, and each footfall of a knee
// asks for the stamp (sound 31) with a one-frame shake.
TEST_F(StdWalkersTest, StriderBrakesThroughEachFootfallPauseAndStampsWithItsSound)
{
    gSeVolume = 100;
    gSeHandles[31] = -1;
    ShipAt(700.0, 250.0);
    Enemy* strider = Spawn(TYPE_JUMPING_WALKER, 0, 150.0, GROUND_ROW_Y, 0);
    RunFrames(2);
    ASSERT_EQ(strider->state, ENEMY_ACTIVE);
    int footfalls = 0, stamps = 0, moving = 0;
    double lastMove = strider->frameScratch, fastest = 0.0;
    for (int f = 0; f < 400; ++f) {
        const Part* root = PartOfEntry(strider->partsB[0]);
        ASSERT_NE(root, nullptr);
        const int16_t pause = root->workPhase;
        for (uint8_t& r : gSeRequest) r = 0;
        for (uint16_t& c : gSeCooldown) c = 0;
        gShakeOn = 0;
        RunFrames(1);
        if (pause > 0) {   // it brakes at the walk's 0.5 a frame
            EXPECT_LE(std::fabs(strider->frameScratch), std::max(0.0, std::fabs(lastMove) - 0.5) + 1e-9) << "frame " << f;
        }
        lastMove = strider->frameScratch;
        fastest = std::max(fastest, std::fabs(strider->frameScratch));
        moving += strider->frameScratch != 0.0;
        footfalls += root->workPhase == 8;
        if (gSeRequest[31] == 1) {
            ++stamps;
            EXPECT_EQ(gShakeOn, 1);
            EXPECT_EQ(gShakeDuration, 0);
        }
    }
    EXPECT_GT(moving, 0);
    EXPECT_GT(footfalls, 0);
    EXPECT_GT(stamps, 0);
    // Its stride: 3.8 a frame, 0.4 less or more by its slot's place in threes.
    EXPECT_NEAR(fastest, 3.8 + 0.4 * (strider->slotIndex % 3 - 1), 1e-9) << "slot " << strider->slotIndex;
    for (const int16_t searchOffset : {1, 2}) {
        StartCaseAt(DIFF_NORMAL);
        Enemy* other = SpawnEnemy(BAND2 + TYPE_JUMPING_WALKER, searchOffset, 0, nullptr, 0, 0, 0, 150.0, GROUND_ROW_Y);
        ASSERT_NE(other, nullptr);
        double widest = 0.0;
        RunFrames(200, [&](int) { widest = std::max(widest, std::fabs(other->frameScratch)); });
        EXPECT_NEAR(widest, 3.8 + 0.4 * (other->slotIndex % 3 - 1), 1e-9) << "slot " << other->slotIndex;
    }
}

// Found dying, each leg takes one last step: the falling body is airborne, so each root's
// joint turns 8 toward its side (256 far, 768 near) before the leg breaks off. Broken off,
// a root sinks toward the ground by 2 a frame and a foot stays where it was.
TEST_F(StdWalkersTest, ADeadStridersLegsBreakOffRootsSinkingAndFeetStaying)
{
    ShipAt(600.0, 250.0);
    Enemy* strider = Spawn(TYPE_JUMPING_WALKER, 0, 300.0, GROUND_ROW_Y, 0);
    RunFrames(30);
    ASSERT_EQ(strider->state, ENEMY_ACTIVE);
    DamageEnemy(strider, strider->hitPoints);
    RunFrames(1);
    Part* root = PartOfEntry(strider->partsA[0]);
    Part* tip = PartOfEntry(strider->partsA[2]);
    Part* nearRoot = PartOfEntry(strider->partsB[0]);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(nearRoot, nullptr);
    ASSERT_EQ(root->state, PART_DYING);
    ASSERT_EQ(nearRoot->state, PART_DYING);
    const int16_t farJoint = root->jointAngle, nearJoint = nearRoot->jointAngle;
    ASSERT_GT(std::fabs(AngleDiff(256.0, farJoint)), 8.0);
    ASSERT_GT(std::fabs(AngleDiff(768.0, nearJoint)), 8.0);
    RunFrames(1);
    EXPECT_NEAR(std::fabs(AngleDiff(256.0, farJoint)) - std::fabs(AngleDiff(256.0, root->jointAngle)), 8.0, 1e-9);
    EXPECT_NEAR(std::fabs(AngleDiff(768.0, nearJoint)) - std::fabs(AngleDiff(768.0, nearRoot->jointAngle)), 8.0, 1e-9);
    ASSERT_EQ(root->state, 4);
    ASSERT_EQ(tip->state, 4);
    const double target = strider->turnFrame >= 2 ? 512.0 : 0.0;
    const double tipX = tip->mapX, tipY = tip->mapY;
    for (int f = 0; f < 5; ++f) {
        const double before = root->drawAngle;
        RunFrames(1);
        if (strider->state == ENEMY_REMOVE) break;
        if (before != target) {
            EXPECT_NEAR(std::fabs(AngleDiff(target, root->drawAngle) - AngleDiff(target, before)), 2.0, 1e-9);
        }
        EXPECT_EQ(tip->mapX, tipX);
        EXPECT_EQ(tip->mapY, tipY);
    }
}

// Each form shuts its hatch first, opens it a frame every third count and fires its fan
// of 19 grenades on the eighth frame of being open: the floor form upward from 16 px over
// its body, the ceiling form downward from 16 px under it, 20 steps apart, at 4.4 unscaled
// (the enemies alone are stepped here: the grenades stay where they were thrown).
TEST_F(StdWalkersTest, HeavyWalkerShutsOpensAndFiresItsFanOnTheEighthOpenFrameOnEasyToo)
{
    gStandardSet = STDSET_2;
    const struct {
        const char* name;
        int16_t subType;
        double y, muzzleY;
        int16_t open, shut;
        int firstAngle;
    } forms[] = {
        {"floor", 3, FLOOR_TOP - 64.0, -16.0, 3, 0, 588},
        {"ceiling", 7, 32.0 + 64.0, 16.0, 7, 4, 76},
    };
    for (const auto& form : forms) {
        for (uint16_t difficulty : {uint16_t{DIFF_NORMAL}, uint16_t{DIFF_EASY}}) {
            SCOPED_TRACE(testing::Message() << form.name << ", difficulty " << difficulty);
            InitAllEnemies();
            InitAllParts();
            InitAllBullets();
            gDifficulty = difficulty;
            ShipAt(584.0, 150.0);
            // Placed at a slant: the body still stands upright on the flat ground from its
            // first frame, not turning back from the placement's angle.
            Enemy* walker = Spawn(TYPE_HEAVY_WALKER, form.subType, 584.0, form.y, 300);
            std::vector<int16_t> frames;
            std::vector<int32_t> ages;   // as the behaviour saw it, a frame before its count
            std::vector<bool> firing;
            int fanFrame = -1;
            double fanX = 0.0, fanY = 0.0;
            int tiltedFrame = -1;
            RunFrames(400, [&](int f) {
                if (tiltedFrame < 0 && walker->angle != 0) tiltedFrame = f;
                frames.push_back(walker->frame);
                firing.push_back(walker->childCount > 0);
                ages.push_back(walker->age - 1);
                if (fanFrame < 0 && LiveBullets(6) > 0) {
                    fanFrame = f;
                    fanX = walker->mapX;
                    fanY = walker->mapY;
                }
            });
            ASSERT_EQ(walker->state, ENEMY_ACTIVE);
            EXPECT_EQ(tiltedFrame, -1) << "upright on flat ground";
            ASSERT_GT(fanFrame, 10);
            for (int f = fanFrame - 7; f <= fanFrame; ++f) EXPECT_EQ(frames[f], form.open) << "open, frame " << f;
            EXPECT_EQ(frames[fanFrame - 8], form.open - 1);
            // Open for 12 frames; then it shuts a step on every frame whose age is a
            // multiple of 3.
            for (int f = fanFrame + 1; f <= fanFrame + 3; ++f) EXPECT_EQ(frames[f], form.open) << "open, frame " << f;
            EXPECT_TRUE(firing[fanFrame + 3]);
            EXPECT_FALSE(firing[fanFrame + 4]) << "done on its twelfth open frame";
            int16_t hatch = form.open;
            for (int f = fanFrame + 4; f <= fanFrame + 16; ++f) {
                if (ages[f] % 3 == 0 && hatch > form.shut) --hatch;
                EXPECT_EQ(frames[f], hatch) << "shutting, frame " << f;
            }
            EXPECT_EQ(hatch, form.shut);
            EXPECT_EQ(frames[1], form.open) << "placed open";
            EXPECT_EQ(frames[20], form.shut) << "shut before it first fires";
            std::vector<int16_t> angles;
            for (const Bullet& b : gBullets) {
                if (b.typeId != 6) continue;
                angles.push_back(b.angle);
                EXPECT_EQ(b.mapX, fanX);
                EXPECT_EQ(b.mapY, fanY + form.muzzleY);
                EXPECT_EQ(b.speed, 4.4);
                EXPECT_EQ(b.baseSpeed, 4.4);
            }
            ASSERT_EQ(angles.size(), 19u);
            for (int i = 0; i < 19; ++i) EXPECT_EQ(angles[i], form.firstAngle + 20 * i);
        }
    }
}

// The heavy walker's fans come every 128 balanced frames on EASY and every 64 on the other
// difficulties, the balance table's first fire-period column stretching the count. Its
// fire clock starts with it: the hatch shuts on the balanced phase (32 on EASY, 16 on the
// others) and opens a step every third frame, so the first fan comes 14 frames after that.
TEST_F(StdWalkersTest, HeavyWalkerFansComeAtTheDifficultysBalancedPeriod)
{
    gStandardSet = STDSET_2;
    const struct {
        uint16_t difficulty;
        int period, phase;
    } cases[] = {{DIFF_EASY, 128, 32}, {DIFF_NORMAL, 64, 16}, {DIFF_ULTRA, 64, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gDifficulty = c.difficulty;
        ShipAt(584.0, 150.0);
        const int every = kBuiltInBalance.values[c.difficulty][0] * c.period / 1000;
        Enemy* walker = Spawn(TYPE_HEAVY_WALKER, 3, 584.0, FLOOR_TOP - 64.0, 0);
        std::vector<int> fans;
        int bullets = 0;
        RunFrames(2 * every + 400, [&](int f) {
            const int now = LiveBullets(6);
            if (now > bullets) fans.push_back(f);
            bullets = now;
        });
        ASSERT_EQ(walker->state, ENEMY_ACTIVE);
        ASSERT_GE(fans.size(), 2u);
        EXPECT_EQ(fans[0], kBuiltInBalance.values[c.difficulty][0] * c.phase / 1000 + 14);
        EXPECT_EQ(fans[1] - fans[0], every);
    }
}

// Legs and joints alike take one last limb step when found dying and end in it (their age
// restarts there), before the owner's release would clear them.
TEST_F(StdWalkersTest, HeavyWalkerLegsAndJointsEndByTheirOwnStepWhenTheStageClears)
{
    gStandardSet = STDSET_2;
    ShipAt(584.0, 150.0);
    Enemy* walker = Spawn(TYPE_HEAVY_WALKER, 3, 584.0, FLOOR_TOP - 64.0, 0);
    RunFrames(30);
    ASSERT_EQ(walker->state, ENEMY_ACTIVE);
    gStageCleared = 1;
    RunFrames(1);   // the clear makes it dying, and its parts after it
    int joints = 0;
    VisitListedParts(walker, [&](Part* p, uint16_t) {
        EXPECT_EQ(p->state, PART_DYING);
        joints += p->typeId == 7;
        return false;
    });
    EXPECT_EQ(joints, 6);
    std::vector<Part*> parts;
    VisitListedParts(walker, [&](Part* p, uint16_t) {
        parts.push_back(p);
        return false;
    });
    RunFrames(1);
    ASSERT_EQ(parts.size(), 18u);
    for (const Part* p : parts) {
        EXPECT_EQ(p->state, PART_REMOVE) << "type " << p->typeId;
        EXPECT_EQ(p->age, 1) << "type " << p->typeId;
    }
    gStageCleared = 0;
}

TEST_F(StdWalkersTest, TurretNeverFiresBackwardsAndFiresOnEasy)
{
    gDifficulty = DIFF_EASY;
    ShipAt(100.0, 200.0);    // straight behind a turret mounted at angle 0
    Enemy* turret = Spawn(TYPE_TURRET, 0, 400.0, 200.0, 0);
    RunFrames(300);
    EXPECT_EQ(turret->state, ENEMY_ACTIVE);
    EXPECT_EQ(LiveBullets(1), 0);
    EXPECT_LE(std::fabs(AngleDiff(turret->scratch1, 0.0)), 255.0) << "held at the edge of its arc";

    ShipAt(700.0, 120.0);
    RunFrames(300);
    EXPECT_GT(LiveBullets(1), 0);
    for (const Bullet& b : gBullets) {
        if (b.typeId == 1) {
            EXPECT_LE(std::fabs(AngleDiff(b.angle, 0.0)), 255.0);
        }
    }
}

} // namespace

namespace {

// Kinds of the effects now in the pool: (kind, variant) pairs, sorted and without repeats.
std::vector<std::pair<int, int>> EffectLook()
{
    std::vector<std::pair<int, int>> look;
    for (const Effect& fx : gEffects)
        if (fx.state != EFFECT_FREE) look.emplace_back(fx.kind, fx.variant);
    std::sort(look.begin(), look.end());
    look.erase(std::unique(look.begin(), look.end()), look.end());
    return look;
}

}  // namespace

// A small enemy shot down bursts in its set's look: the first set's sparks and flash, or
// the second set's sparks beside the first set's flash where the turret mixes the two.
TEST_F(StdWalkersTest, SmallEnemiesBurstInTheirSetsLook)
{
    using Look = std::vector<std::pair<int, int>>;
    const struct Case {
        const char* what;
        uint16_t set;
        int32_t type;
        double y;
        Look look;
    } cases[] = {
        {"gun walker", STDSET_1, TYPE_GUN_WALKER, GROUND_ROW_Y, {{3, 0}, {3, 1}}},
        {"turret, first set", STDSET_1, TYPE_TURRET, 200.0, {{3, 0}, {3, 1}}},
        {"turret, second set", STDSET_2, TYPE_TURRET, 200.0, {{3, 0}, {27, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartCaseAt(DIFF_NORMAL);
        InitAllEffects();
        gStandardSet = c.set;
        ShipAt(600.0, 250.0);
        Enemy* e = Spawn(c.type, 0, 300.0, c.y, 0);
        RunFrames(2);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        ASSERT_TRUE(EffectLook().empty());
        const double x = e->mapX, y = e->mapY;
        DamageEnemy(e, 10000);
        RunFrames(1);
        EXPECT_EQ(EffectLook(), c.look);
        for (const Effect& fx : gEffects)
            if (fx.state != EFFECT_FREE && fx.variant == 0) {
                EXPECT_EQ(fx.mapX, x) << "the flash stands where it died";
                EXPECT_EQ(fx.mapY, y);
            }
    }
    gStandardSet = STDSET_1;
}

// A strider's body takes a shot on each of its circles and nowhere across its middle
// line from them: the mirror of each circle's centre below or above is open air.
TEST_F(StdWalkersTest, StridersAreHitOnTheirBodyCirclesOnly)
{
    struct Circle {
        uint16_t radius;
        double x, y;
    };
    const struct Case {
        const char* what;
        int32_t type;
        std::vector<Circle> circles;
    } cases[] = {
        {"jumping walker", TYPE_JUMPING_WALKER, {{33, -24, -30}, {27, 29, -38}, {25, -4, 2}}},
        {"beam strider", 13, {{21, -69, -12}, {32, -22, -20}, {48, 15, -26}, {30, -38, -19}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartCaseAt(DIFF_NORMAL);
        ShipAt(700.0, 250.0);
        Enemy* e = Spawn(c.type, 0, 300.0, GROUND_ROW_Y, 0);
        RunFrames(1);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        ASSERT_EQ(e->angle, 0);
        // Facing the ship on its right, the body is drawn mirrored; it sits at its drawn height.
        ASSERT_EQ(e->turnFrame, 3);
        const double x0 = e->mapX, y0 = e->mapY + e->drawOffsetY;
        const auto onBody = [&](double x, double y) {
            for (const Circle& k : c.circles)
                if (std::hypot(x - k.x, y - k.y) <= k.radius + 1.0) return true;
            return false;
        };
        for (const Circle& k : c.circles) {
            SCOPED_TRACE(testing::Message() << "circle at " << k.x << ", " << k.y);
            for (const double y : {k.y, -k.y, k.y - k.radius + 1.0, k.y + k.radius - 1.0}) {
                double cx = 0.0, cy = 0.0;
                uint16_t r = 0;
                EXPECT_EQ(HitTestEnemyCircles(e, 1, x0 - k.x, y0 + y, &cx, &cy, &r), onBody(k.x, y)) << y;
            }
        }
    }
}

// The jumping walker's and the strider's leg segments are met exactly on their own circles,
// turned with the segment and, on the middle segment, swung to the side the walker faces.
TEST_F(StdWalkersTest, JumpingLegSegmentsAreMetExactlyOnTheirCircles)
{
    using Circles = std::vector<ProbeCircle>;
    const struct Case {
        const char* what;
        int32_t type;
        double shipX;
        Circles segments[3];   // root, middle, tip
    } cases[] = {
        {"jumping walker facing -x", TYPE_JUMPING_WALKER, 100.0,
         {{{6, 0, 16}, {36, 0, 16}, {66, 0, 16}}, {{10, -5, 18}, {38, -8, 14}, {66, -5, 14}}, {{6, 0, 18}}}},
        {"jumping walker facing +x", TYPE_JUMPING_WALKER, 700.0,
         {{{6, 0, 16}, {36, 0, 16}, {66, 0, 16}}, {{10, 5, 18}, {38, 8, 14}, {66, 5, 14}}, {{6, 0, 18}}}},
        {"beam strider facing -x", 13, 100.0,
         {{}, {{-4, -5, 24}, {33, -9, 18}, {54, -8, 13}}, {{2, 4, 17}, {47, 16, 27}, {61, 48, 11}}}},
        {"beam strider facing +x", 13, 700.0,
         {{}, {{-4, 5, 24}, {33, -9, 18}, {54, 8, 13}}, {{2, 4, 17}, {47, 16, 27}, {61, 48, 11}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartCaseAt(DIFF_NORMAL);
        ShipAt(c.shipX, 250.0);
        Enemy* e = Spawn(c.type, 0, 400.0, GROUND_ROW_Y, 0);
        RunFrames(12);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        ASSERT_EQ(e->turnFrame % 3, 0);
        int legs = 0;
        VisitListedParts(e, [&](Part* p, uint16_t) {
            if (p->typeId != 4 && p->typeId != 17) return false;
            ++legs;
            const int segment = p->workInts[1];
            SCOPED_TRACE(testing::Message() << "segment " << segment << ", drawn at " << p->drawAngle);
            if (c.segments[segment].empty()) {
                const double y = p->mapY + p->drawOffsetY;
                EXPECT_EQ(HitTestPartCircles(p, 40, p->mapX, y, nullptr, nullptr, nullptr), NO_HIT);
            }
            ExpectMetExactlyWithinCircles(p->mapX, p->mapY + p->drawOffsetY, p->drawAngle, p->turnFrame >= 2,
                                          c.segments[segment], [&](double px, double py) {
                                              return HitTestPartCircles(p, CIRCLE_PROBE_RADIUS, px, py, nullptr,
                                                                        nullptr, nullptr) != NO_HIT;
                                          });
            return false;
        });
        EXPECT_EQ(legs, 6);
    }
}

// The heavy walker's body, shut, is three circles of radius 22: two beside each other on
// the legs' side of its centre and one on the other side. A shot of radius 1 meets each of
// them up to 22.5 out from its centre, and no further.
TEST_F(StdWalkersTest, HeavyWalkersShutBodyIsHitOnItsThreeCirclesAndNoFurther)
{
    gStandardSet = STDSET_2;
    struct Circle {
        double x, y;      // from the body's centre
        double outX, outY;   // away from the other two
    };
    const struct Case {
        const char* form;
        int16_t subType;
        double y;
        int16_t shut;
        std::vector<Circle> circles;
    } cases[] = {
        {"floor", 3, FLOOR_TOP - 64.0, 0, {{-15, 5, -1, 0}, {15, 5, 1, 0}, {0, -4, 0, -1}}},
        {"ceiling", 7, 32.0 + 64.0, 4, {{-15, -5, -1, 0}, {15, -5, 1, 0}, {0, 4, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        StartCaseAt(DIFF_NORMAL);
        ShipAt(584.0, 200.0);
        Enemy* walker = Spawn(TYPE_HEAVY_WALKER, c.subType, 584.0, c.y, 0);
        RunFrames(25);
        ASSERT_EQ(walker->state, ENEMY_ACTIVE);
        ASSERT_EQ(walker->frame, c.shut);
        ASSERT_EQ(walker->angle, 0);
        const double x0 = walker->mapX, y0 = walker->mapY + walker->drawOffsetY;
        for (const Circle& k : c.circles) {
            SCOPED_TRACE(testing::Message() << "circle at " << k.x << ", " << k.y);
            for (const double out : {0.0, 21.0, 22.5}) {
                EXPECT_TRUE(HitTestEnemyCircles(walker, 1, x0 + k.x + out * k.outX, y0 + k.y + out * k.outY, nullptr,
                                                nullptr, nullptr))
                    << out << " out";
            }
            EXPECT_FALSE(HitTestEnemyCircles(walker, 1, x0 + k.x + 23.5 * k.outX, y0 + k.y + 23.5 * k.outY, nullptr,
                                             nullptr, nullptr));
        }
    }
    gStandardSet = STDSET_1;
}

// Each of the heavy walker's chains shows its own pictures, the ceiling form's apart from
// the floor form's; when the stage clears each foot breaks off in a plate and a scrap
// thrown from its two ends, the outer foot's mirrored across the leg.
TEST_F(StdWalkersTest, HeavyWalkerChainsShowTheirPicturesAndFeetBreakWhereTheyStand)
{
    gStandardSet = STDSET_2;
    const struct Case {
        const char* what;
        int16_t subType;
        double y;
        std::vector<int> legFrames;     // both sides
        std::vector<int> jointFrames;
        int mirroredFoot;
    } cases[] = {
        {"floor", 3, FLOOR_TOP - 64.0, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}, {0, 0, 1, 1, 2, 2}, 5},
        {"ceiling", 7, 16.0 + 64.0, {6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11}, {3, 3, 4, 4, 5, 5}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartCaseAt(DIFF_NORMAL);
        InitAllEffects();
        ShipAt(584.0, 200.0);
        Enemy* walker = Spawn(TYPE_HEAVY_WALKER, c.subType, 584.0, c.y, 0);
        RunFrames(30);
        ASSERT_EQ(walker->state, ENEMY_ACTIVE);
        std::vector<int> legs, joints;
        std::vector<Part*> feet;
        VisitListedParts(walker, [&](Part* p, uint16_t) {
            (p->typeId == 6 ? legs : joints).push_back(p->frame);
            if (p->typeId == 6 && (p->frame % 6) >= 4) feet.push_back(p);
            return false;
        });
        std::sort(legs.begin(), legs.end());
        std::sort(joints.begin(), joints.end());
        EXPECT_EQ(legs, c.legFrames);
        EXPECT_EQ(joints, c.jointFrames);
        ASSERT_EQ(feet.size(), 4u);

        gStageCleared = 1;
        RunFrames(2);
        gStageCleared = 0;
        std::set<int> debrisAngles;   // each piece turned its own random way, within a turn
        for (const Part* foot : feet) {
            SCOPED_TRACE(testing::Message() << "foot frame " << foot->frame);
            ASSERT_EQ(foot->state, PART_REMOVE);
            const double s = foot->frame == c.mirroredFoot ? -1.0 : 1.0;
            const double a = foot->drawAngle * M_PI / 512.0;
            const struct {
                int kind;
                double along, across;
            } pieces[] = {{17, 7.0, 6.0 * s}, {27, 44.0, 22.0 * s}};
            for (const auto& piece : pieces) {
                const double x = foot->mapX + piece.along * std::cos(a) - piece.across * std::sin(a);
                const double y = foot->mapY + piece.along * std::sin(a) + piece.across * std::cos(a);
                int found = 0;
                for (const Effect& fx : gEffects)
                    if (fx.state != EFFECT_FREE && fx.variant == 0 && fx.kind == piece.kind && std::fabs(fx.mapX - x) < 0.05 &&
                        std::fabs(fx.mapY - y) < 0.05) {
                        ++found;
                        debrisAngles.insert(fx.drawAngle);
                    }
                // The near and the far side's feet stand on the same spot.
                EXPECT_EQ(found, 2) << "kind " << piece.kind << " at " << x << ", " << y;
            }
        }
        EXPECT_GE(debrisAngles.size(), 4u);
        EXPECT_LT(*debrisAngles.rbegin(), 1024);
    }
    gStandardSet = STDSET_1;
}

// A strider's legs are drawn for the side it faces, and turn with it.
TEST_F(StdWalkersTest, StriderLegsShowTheSideTheStriderFaces)
{
    for (const int32_t type : {TYPE_JUMPING_WALKER, 13}) {
        SCOPED_TRACE(type);
        StartCaseAt(DIFF_NORMAL);
        ShipAt(700.0, 250.0);
        Enemy* e = Spawn(type, 0, 300.0, GROUND_ROW_Y, 0);
        const auto legFrames = [&] {
            std::vector<int> frames;
            VisitListedParts(e, [&](Part* p, uint16_t) {
                if (p->typeId == 4 || p->typeId == 17) frames.push_back(p->frame);
                return false;
            });
            std::sort(frames.begin(), frames.end());
            return frames;
        };
        RunFrames(2);
        ASSERT_EQ(e->turnFrame, 3);
        EXPECT_EQ(legFrames(), (std::vector<int>{3, 3, 4, 4, 5, 5}));
        ShipAt(-300.0, 250.0);
        for (int f = 0; f < 60 && e->turnFrame != 0; ++f) RunFrames(1);
        ASSERT_EQ(e->turnFrame, 0);
        RunFrames(1);
        EXPECT_EQ(legFrames(), (std::vector<int>{0, 0, 1, 1, 2, 2}));
    }
}

// The mortar throws volleys of eight grenades 8 frames apart, raised toward the side it
// faces, a volley every 60 frames stretched by the difficulty's first fire-period column.
TEST_F(StdWalkersTest, MortarThrowsVolleysOfEightTowardTheSideItFacesAtItsBalancedPeriod)
{
    const struct {
        uint16_t difficulty;
        double walkerX, shipX;
        int16_t raise;
    } cases[] = {
        {DIFF_NORMAL, 150.0, 650.0, 864}, {DIFF_NORMAL, 650.0, 150.0, 672},
        {DIFF_EASY, 150.0, 650.0, 864},   {DIFF_INSANE, 650.0, 150.0, 672},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " ship at " << c.shipX);
        StartCaseAt(c.difficulty);
        ShipAt(c.shipX, 250.0);
        const int every = kBuiltInBalance.values[c.difficulty][0] * 60 / 1000;
        Enemy* mortar = Spawn(TYPE_MORTAR_WALKER, 0, c.walkerX, GROUND_ROW_Y, 0);
        std::vector<int> throws;
        std::vector<bool> seen(BULLET_POOL_SIZE, false);
        RunFrames(3 * every + 200, [&](int f) {
            for (int s = 0; s < BULLET_POOL_SIZE; ++s) {
                const Bullet& b = gBullets[s];
                if (b.typeId != 6 || seen[s]) continue;
                seen[s] = true;
                throws.push_back(f);
                EXPECT_EQ(b.angle, c.raise);
                EXPECT_EQ(b.speed, 8.0);
            }
        });
        ASSERT_EQ(mortar->state, ENEMY_ACTIVE);
        ASSERT_GE(throws.size(), 16u);
        for (size_t i = 0; i + 1 < 16; ++i) {
            if (i % 8 == 7) EXPECT_EQ(throws[i + 1] - throws[i - 7], every) << "volleys " << every << " apart";
            else EXPECT_EQ(throws[i + 1] - throws[i], 8) << i;
        }
    }
}

// The heavy walker's chains walk with it: on each side the roots of its two legs and of its
// spine hang 17 under its centre (over it, on a ceiling), the legs' 31 to either side of it
// (the first leg's on its left), every frame of the walk; the spine's second joint 27 along from the first, the third
// within its reach of 48 from the second.
TEST_F(StdWalkersTest, HeavyWalkerChainsFollowTheBodyAsItWalks)
{
    gStandardSet = STDSET_2;
    const struct {
        const char* form;
        int16_t subType;
        double y, rootY;
    } cases[] = {{"floor", 3, FLOOR_TOP - 64.0, 17.0}, {"ceiling", 7, 32.0 + 64.0, -17.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        StartCaseAt(DIFF_NORMAL);
        ShipAt(100.0, 200.0);
        Enemy* walker = Spawn(TYPE_HEAVY_WALKER, c.subType, 584.0, c.y, 0);
        RunFrames(2);
        ASSERT_EQ(walker->state, ENEMY_ACTIVE);
        const double startX = walker->mapX;
        int checked = 0;
        int legRoots = 0;
        // The spine's foot lifts by 2 a frame up to 16 while its joint swings inside 64..384
        // with the body walking, and sets down by 8.
        std::map<const Part*, int32_t> lift;
        int topped = 0, setDown = 0;
        RunFrames(80, [&](int f) {
            Part* spine[2][3] = {};
            VisitListedParts(walker, [&](Part* p, uint16_t) {
                if (p->typeId == 7) spine[p->inListA == 1 ? 0 : 1][p->frame % 3] = p;
                // The legs' roots, the first of each leg's three segments.
                if (p->typeId == 6 && p->frame % 6 < 2) {
                    const double x = walker->mapX + (p->frame % 2 == 0 ? -31.0 : 31.0);
                    EXPECT_NEAR(p->mapX, x, 1e-9) << "frame " << f << ", leg " << p->frame;
                    EXPECT_NEAR(p->mapY, walker->mapY + c.rootY, 1e-9) << "frame " << f << ", leg " << p->frame;
                    ++legRoots;
                }
                return false;
            });
            for (auto& chain : spine) {
                ASSERT_NE(chain[0], nullptr);
                ASSERT_NE(chain[1], nullptr);
                ASSERT_NE(chain[2], nullptr);
                EXPECT_NEAR(chain[0]->mapX, walker->mapX, 1e-9) << "frame " << f;
                EXPECT_NEAR(chain[0]->mapY, walker->mapY + c.rootY, 1e-9) << "frame " << f;
                EXPECT_NEAR(std::hypot(chain[1]->mapX - chain[0]->mapX, chain[1]->mapY - chain[0]->mapY), 27.0, 1e-6)
                    << "frame " << f;
                EXPECT_LE(std::hypot(chain[2]->mapX - chain[1]->mapX, chain[2]->mapY - chain[1]->mapY), 48.0)
                    << "frame " << f;
                const Part* foot = chain[2];
                if (auto was = lift.find(foot); was != lift.end()) {
                    const int32_t k = was->second;
                    const bool swinging = foot->jointAngle > 64 && foot->jointAngle < 384 && walker->velX != 0.0;
                    EXPECT_EQ(foot->workInts[0], swinging ? std::min(k + 2, 16) : std::max(k - 8, 0)) << "frame " << f;
                    topped += swinging && foot->workInts[0] == 16;
                    setDown += !swinging && k > 0 && foot->workInts[0] == 0;
                }
                lift[foot] = foot->workInts[0];
                ++checked;
            }
        });
        EXPECT_EQ(checked, 160);
        EXPECT_GT(topped, 0);
        EXPECT_GT(setDown, 0);
        EXPECT_EQ(legRoots, 4 * 80);
        EXPECT_LT(walker->mapX, startX - 150.0) << "it walked";
    }
    gStandardSet = STDSET_1;
}

// The leg walkers' gun rides on the body 4 ahead of its centre, 8 over it (under it for
// the walker that hangs from the ceiling), at the body's drawn height: ahead to the left
// while it faces the ship on its left, to the right while it faces one on its right. Its
// legs hang from the body 9 to either side of its centre, the first on its left whichever
// way it faces, and 9 toward the ground it walks on.
// Each walker's weapon is the second part of its list B, of its own part type, and shows
// the cell it was given; the walker's gun keeps that cell through a walk with shots.
TEST_F(StdWalkersTest, AWalkersWeaponIsItsSecondListBPartShowingItsFirstCell)
{
    const struct {
        const char* name;
        int32_t type;
        int16_t partType, firstFrame;
    } cases[] = {
        {"walker's gun", TYPE_WALKER, 3, 0},
        {"cannon walker's cannon", 3, 11, 8},
        {"mortar walker's mortar", TYPE_MORTAR_WALKER, 13, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartCaseAt(DIFF_HARD);
        ShipAt(150.0, 250.0);
        Enemy* walker = Spawn(c.type, 0, 500.0, GROUND_ROW_Y, 0);
        RunFrames(1);
        ASSERT_EQ(walker->state, ENEMY_ACTIVE);
        ASSERT_NE(walker->partsB[1], NO_SLOT);
        const Part& weapon = gParts[walker->partsB[1]];
        EXPECT_EQ(weapon.typeId, c.partType);
        EXPECT_EQ(weapon.frame, c.firstFrame);
        if (c.type != TYPE_WALKER) continue;
        int shots = 0, otherCellAt = -1;
        RunFrames(300, [&](int f) {
            if (weapon.frame != 0 && otherCellAt < 0) otherCellAt = f;
            shots = std::max(shots, LiveBullets(10));
        });
        EXPECT_EQ(otherCellAt, -1) << "the first frame showing another cell";
        EXPECT_GT(shots, 0) << "the gun fired meanwhile";
    }
}

TEST_F(StdWalkersTest, LegWalkersGunAndLegsRideTheirPlacesOnTheBody)
{
    gStandardSet = STDSET_2;
    const struct {
        const char* name;
        int32_t type;
        double y, shipX;
        double ahead, off;
    } cases[] = {
        {"floor walker, ship on the left", 16, GROUND_ROW_Y, 100.0, 4.0, -8.0},
        {"floor walker, ship on the right", 16, GROUND_ROW_Y, 700.0, -4.0, -8.0},
        {"ceiling walker, ship on the left", 17, 48.0, 100.0, 4.0, 8.0},
        {"ceiling walker, ship on the right", 17, 48.0, 700.0, -4.0, 8.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartCaseAt(DIFF_NORMAL);
        ShipAt(c.shipX, 200.0);
        Enemy* walker = Spawn(c.type, 0, 400.0, c.y, 0);
        RunFrames(2);
        ASSERT_EQ(walker->state, ENEMY_ACTIVE);
        int checked = 0, legRoots = 0, turning = 0;
        int16_t farJoint = 0;   // the far leg's joint angle at the end of the frame before
        double recoilBefore = 0.0;   // what the frame placed the gun with
        RunFrames(300, [&](int f) {
            if (f == 200) ShipAt(800.0 - c.shipX, 200.0);   // it turns round
            const Part* gun = nullptr;
            std::vector<const Part*> roots;
            VisitListedParts(walker, [&](Part* p, uint16_t) {
                if (p->frame == 6) gun = p;
                if (p->frame == 0 || p->frame == 1) roots.push_back(p);
                return false;
            });
            ASSERT_NE(gun, nullptr);
            ASSERT_EQ(roots.size(), 4u);
            const double recoil = recoilBefore;
            recoilBefore = gun->recoil;
            // The legs take the body's turn frame, facing right shown unmirrored, so that
            // mid-turn they have no circles to be hit on.
            const uint16_t turn = walker->turnFrame;
            VisitListedParts(walker, [&](Part* p, uint16_t) {
                if (p->frame != 6) {
                    EXPECT_EQ(p->turnFrame, turn == 3 ? 0 : turn) << "frame " << f << ", leg frame " << p->frame;
                }
                return false;
            });
            // The body bobs by the far leg's swing as the frame began, c = |4 cos j|, and the
            // walker's wait: the floor walker c + wait - 4, the ceiling walker 4 - wait - c;
            // mid-turn it is held 11 px off the ground.
            const Part* far = OwnedPart(walker, false, 0);
            ASSERT_NE(far, nullptr);
            const double swing = RotateOffsetX(0.0, 4.0, 0.0, WrapAngleInt(farJoint));
            const int c4 = static_cast<int>(std::floor(std::fabs(swing)));
            if (f > 0 && walker->turnFrame % 3 == 0) {
                EXPECT_EQ(walker->drawOffsetY, c.type == 16 ? c4 + walker->waitTimer - 4 : 4 - walker->waitTimer - c4)
                    << "frame " << f << ", joint " << farJoint << ", wait " << walker->waitTimer;
            } else if (f > 0) {
                EXPECT_EQ(walker->drawOffsetY, c.type == 16 ? 11 : -11) << "frame " << f;
            }
            farJoint = far->jointAngle;
            if (walker->turnFrame % 3 != 0) ++turning;
            if (f >= 200 || walker->turnFrame % 3 != 0) return;   // turning round
            for (const Part* leg : roots) {
                EXPECT_NEAR(leg->mapX, walker->mapX + (leg->frame == 0 ? -9.0 : 9.0), 1e-9) << "frame " << f;
                EXPECT_NEAR(leg->mapY, walker->mapY + (c.type == 16 ? 9.0 : -9.0), 1e-9) << "frame " << f;
                ++legRoots;
            }
            if (recoil != 0.0) return;   // pulled back by its last shot
            EXPECT_NEAR(gun->mapX, walker->mapX + c.ahead, 1e-9) << "frame " << f;
            EXPECT_NEAR(gun->mapY, walker->mapY + c.off + walker->drawOffsetY, 1e-9) << "frame " << f;
            ++checked;
        });
        EXPECT_GT(checked, 150);
        EXPECT_GT(legRoots, 4 * 150);
        EXPECT_GT(turning, 0) << "it turned at least once";
    }
    gStandardSet = STDSET_1;
}

// Walking, each leg's root joint swings at rate 4, 1 + trunc(|v| / 3 x 9 x 20 / 4) steps a
// frame the way the body moves, on the floor and on the ceiling alike.
TEST_F(StdWalkersTest, LegWalkersJointsSwingAtRate4WithTheWalk)
{
    gStandardSet = STDSET_2;
    for (const int32_t type : {16, 17}) {
        SCOPED_TRACE(type);
        StartCaseAt(DIFF_NORMAL);
        ShipAt(750.0, 200.0);
        Enemy* walker = Spawn(type, 0, 100.0, type == 16 ? GROUND_ROW_Y : 48.0, 0);
        std::map<const Part*, int16_t> joints;
        int strides = 0;
        RunFrames(120, [&](int f) {
            VisitListedParts(walker, [&](Part* p, uint16_t) {
                if (p->frame != 0 && p->frame != 1) return false;
                const auto before = joints.find(p);
                const double v = walker->velX;
                if (before != joints.end() && v != 0.0 && walker->airborne == 0) {
                    const int step = 1 + static_cast<int>(std::fabs(v) / 3.0 * 9.0 * (20.0 / 4.0));
                    EXPECT_EQ(WrapAngleInt(p->jointAngle - before->second), WrapAngleInt(v > 0 ? step : -step))
                        << "frame " << f << ", velocity " << v;
                    ++strides;
                }
                joints[p] = p->jointAngle;
                return false;
            });
        });
        EXPECT_GT(strides, 40);
    }
    gStandardSet = STDSET_1;
}

// The feet of the jointed walkers are shot along their whole length, on their circles
// (radius at along, across the foot, from its joint, by its drawn angle; the heavy
// walker's outer floor foot and inner ceiling foot have theirs on the other side): around
// every foot a shot of radius 1 meets it wherever it comes within 1 of a circle, and
// nowhere else. The rest of their chains (the gun apart) is never met.
TEST_F(StdWalkersTest, WalkersFeetAreShotOnTheirCircles)
{
    gStandardSet = STDSET_2;
    struct Circle {
        double radius, along, across;
    };
    const std::vector<Circle> legWalkerFoot = {{7, 4, 0}, {7, 14, 0}, {7, 24, 0}};
    const std::vector<Circle> heavyFoot = {{12, 7, 6}, {12, 27, 16}, {11, 44, 22}};
    const struct Case {
        const char* name;
        int32_t type;
        int16_t subType;
        double y;
        std::vector<int16_t> feet;   // the feet's frames, each once per side
        int16_t otherSide;           // the foot frame whose circles lie across the other way
        const std::vector<Circle>* circles;
    } cases[] = {
        {"leg walker A", 16, 0, GROUND_ROW_Y, {4, 5}, -1, &legWalkerFoot},
        {"leg walker B", 17, 0, 48.0, {4, 5}, -1, &legWalkerFoot},
        {"heavy walker, floor", TYPE_HEAVY_WALKER, 3, FLOOR_TOP - 64.0, {4, 5}, 5, &heavyFoot},
        {"heavy walker, ceiling", TYPE_HEAVY_WALKER, 7, 32.0 + 64.0, {10, 11}, 10, &heavyFoot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCaseAt(DIFF_NORMAL);
        ShipAt(100.0, 200.0);
        Enemy* walker = Spawn(c.type, c.subType, 400.0, c.y, 0);
        RunFrames(40);
        ASSERT_EQ(walker->state, ENEMY_ACTIVE);
        std::vector<Part*> feet;
        std::vector<int16_t> frames;
        VisitListedParts(walker, [&](Part* p, uint16_t) {
            if (std::find(c.feet.begin(), c.feet.end(), p->frame) == c.feet.end()) return false;
            feet.push_back(p);
            frames.push_back(p->frame);
            return false;
        });
        std::sort(frames.begin(), frames.end());
        EXPECT_EQ(frames, (std::vector<int16_t>{c.feet[0], c.feet[0], c.feet[1], c.feet[1]}));
        int chainParts = 0;
        VisitListedParts(walker, [&](Part* p, uint16_t) {
            const bool gun = c.type != TYPE_HEAVY_WALKER && p->frame == 6;
            if (gun || std::find(feet.begin(), feet.end(), p) != feet.end()) return false;
            ++chainParts;
            SCOPED_TRACE(testing::Message() << "chain part type " << p->typeId << ", frame " << p->frame);
            const double x0 = p->mapX, y0 = p->mapY + p->drawOffsetY;
            for (double dx = -60.25; dx < 60.0; dx += 2.0) {
                for (double dy = -60.25; dy < 60.0; dy += 2.0) {
                    if (HitTestPartCircles(p, 1, x0 + dx, y0 + dy, nullptr, nullptr, nullptr) != NO_HIT) {
                        ADD_FAILURE() << "met at " << dx << ", " << dy;
                        return true;
                    }
                }
            }
            return false;
        });
        EXPECT_EQ(chainParts, c.type == TYPE_HEAVY_WALKER ? 14 : 8);
        for (Part* foot : feet) {
            SCOPED_TRACE(testing::Message() << "foot, frame " << foot->frame << ", angle " << foot->drawAngle);
            ASSERT_EQ(foot->turnFrame % 3, 0) << "not mid-turn";
            EXPECT_EQ(foot->collisionMode, 2);
            EXPECT_EQ(foot->ownDamage, 0) << "its hits are the walker's";
            const double side = foot->frame == c.otherSide ? -1.0 : 1.0;
            const double mirror = foot->turnFrame >= 2 ? -1.0 : 1.0;
            const double x0 = foot->mapX, y0 = foot->mapY + foot->drawOffsetY;
            int hits = 0;
            for (double along = -20.25; along < 70.0; along += 1.5) {
                for (double across = -40.25; across < 40.0; across += 1.5) {
                    const double x = RotateOffsetX(x0, mirror * along, across, foot->drawAngle);
                    const double y = RotateOffsetY(y0, mirror * along, across, foot->drawAngle);
                    bool onFoot = false;
                    for (const Circle& k : *c.circles) {
                        const double cx = RotateOffsetX(x0, mirror * k.along, side * k.across, foot->drawAngle);
                        const double cy = RotateOffsetY(y0, mirror * k.along, side * k.across, foot->drawAngle);
                        onFoot = onFoot || std::hypot(x - cx, y - cy) < k.radius + 1.0;
                    }
                    hits += onFoot;
                    EXPECT_EQ(HitTestPartCircles(foot, 1, x, y, nullptr, nullptr, nullptr) != NO_HIT, onFoot)
                        << along << " along, " << across << " across";
                }
            }
            EXPECT_GT(hits, 100);
        }
    }
    gStandardSet = STDSET_1;
}
