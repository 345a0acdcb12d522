// The enemy movement helpers: entering the view, the wall-mount push, the
// collision mover, walking to a ledge, following a parent chain and despawning off view.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "playfield/angles.h"
#include "playfield/enemy_movement.h"
#include "playfield/map_grids.h"
#include "playfield/parent_link.h"
#include "playfield/part_lists.h"
#include "playfield/spawn_interface.h"
#include "tests/map_fixture.h"
#include "tests/objects_fixture.h"

namespace {

class EnemyMovementTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        UseCollisionGrid(std::vector<std::vector<int>>(14, std::vector<int>(30, 0)));
        gScrollDir = 0;
        gScrollSpeed = 1.0;
    }
    void TearDown() override
    {
        ResetStageMapGrids();
        gScrollSpeed = 0.0;
        ObjectsTest::TearDown();
    }
    static Enemy* AtView(int slot, double viewX, double viewY)
    {
        return MakeEnemy(slot, viewX + 384.0, viewY + 192.0);
    }
    // The terrain tests' walker: at map (80, 80), bound right at 1 a frame.
    static Enemy* WalkerFacingRight()
    {
        Enemy* e = MakeEnemy(200, 80, 80);
        e->sizeB = 16;
        e->sizeC = 16;
        e->sizeD = 8;
        e->speed = 1.0;
        e->facing = 1;
        e->maxHitPoints = 100;
        return e;
    }
};

}  // namespace

TEST_F(EnemyMovementTest, ClampToViewEntryLinesAndMargins)
{
    struct Case {
        const char* name;
        double speed;
        uint16_t dir;
        double viewX, viewY;
        int16_t xMargin, yMargin;
        double depth;
        bool entered;
        double wantX, wantY;
    };
    const Case cases[] = {
        {"scroll stopped: never entered", 0.0, 0, 100, 0, 32, 32, 0, false, 100, 0},
        {"both margins negative: never entered", 1.0, 0, 100, 0, -1, -1, 0, false, 100, 0},
        {"depth 0, rightward, x 400 exactly: entered, put 32 beyond", 1.0, 0, 400, 0, 32, -1, 0, true, 416, 0},
        {"depth 0, rightward, x 400.5: not yet", 1.0, 0, 400.5, 0, 32, -1, 0, false, 400.5, 0},
        {"depth 15, rightward, x -399: not yet", 1.0, 0, -399, 0, 32, -1, 15, false, -399, 0},
        {"depth 15, rightward, x -400: entered, put 32 left", 1.0, 0, -400, 0, 32, -1, 15, true, -416, 0},
        {"leftward, 10 left of the view: entered at -416", 1.0, 512, -394, 0, 32, -1, 0, true, -416, 0},
        {"leftward, x -401: not yet", 1.0, 512, -401, 0, 32, -1, 0, false, -401, 0},
        {"downward, y 208: entered, y margin 0", 1.0, 256, 0, 208, -1, 0, 0, true, 0, 192},
        {"downward, y 100 inside: entered, untouched", 1.0, 256, 0, 100, -1, 0, 0, true, 0, 100},
        {"upward, y -209: not yet", 1.0, 768, 0, -209, -1, 0, 0, false, 0, -209},
        {"rightward with yMargin only: no x test", 1.0, 0, 0, 0, -1, 16, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gScrollSpeed = c.speed;
        gScrollDir = c.dir;
        Enemy* e = AtView(200, c.viewX, c.viewY);
        EXPECT_EQ(ClampToView(e, c.xMargin, c.yMargin, c.depth), c.entered);
        EXPECT_DOUBLE_EQ(e->viewX, c.wantX);
        EXPECT_DOUBLE_EQ(e->viewY, c.wantY);
        EXPECT_DOUBLE_EQ(e->mapX, c.wantX + 384.0);
        EXPECT_DOUBLE_EQ(e->mapY, c.wantY + 192.0);
    }
}

TEST_F(EnemyMovementTest, PinToViewAlwaysApplies)
{
    gScrollSpeed = 0.0;
    Enemy* e = AtView(200, -394, 300);
    PinToView(e, 32, -1);
    EXPECT_DOUBLE_EQ(e->viewX, -416);
    EXPECT_DOUBLE_EQ(e->viewY, 300);
    PinToView(e, -1, 8);
    EXPECT_DOUBLE_EQ(e->viewY, 200);
    EXPECT_DOUBLE_EQ(e->mapY, 392);
}

TEST_F(EnemyMovementTest, PushIntoViewByAngleTable)
{
    struct Case {
        int16_t angle;
        uint8_t alongOnly;
        double viewX, viewY;
        double dx, dy;
    };
    const Case cases[] = {
        {0, 0, 0, 0, -16, 16},        {0, 0, 0, -200, -16, -16},   {0, 1, 0, -200, -16, 0},
        {256, 0, 0, 0, 16, -16},      {256, 0, -400, 0, -16, -16}, {256, 1, -400, 0, 0, -16},
        {512, 0, 0, 0, 16, 16},       {512, 0, 0, -200, 16, -16},  {512, 1, 0, 0, 16, 0},
        {100, 0, 0, 0, 16, 16},       {768, 0, -400, 0, -16, 16},  {768, 1, -400, 0, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " alongOnly " << int(c.alongOnly) << " at ("
                                        << c.viewX << ", " << c.viewY << ")");
        Enemy* e = AtView(200, c.viewX, c.viewY);
        e->angle = c.angle;
        PushIntoViewByAngle(c.alongOnly, e);
        EXPECT_DOUBLE_EQ(e->viewX, c.viewX + c.dx);
        EXPECT_DOUBLE_EQ(e->viewY, c.viewY + c.dy);
        EXPECT_DOUBLE_EQ(e->mapX, e->viewX + 384.0);
    }
    // An enemy with a parent is not pushed.
    Enemy* parent = AtView(210, 0, 0);
    Enemy* e = AtView(200, 10, 20);
    e->parent = parent;
    PushIntoViewByAngle(0, e);
    EXPECT_DOUBLE_EQ(e->viewX, 10);
    EXPECT_DOUBLE_EQ(e->viewY, 20);
}

TEST_F(EnemyMovementTest, MoveWithCollisionRadiusAndDeath)
{
    // A full block at tile (5, 3): map x 160..191, y 96..127.
    gCollisionGrid[3][5] = 1;
    // Radius -1: moves into the wall and reports nothing.
    Enemy* e = MakeEnemy(200, 150, 110);
    e->velX = 20;
    EXPECT_EQ(MoveWithCollision(-1, e, 1, 1), -1);
    EXPECT_DOUBLE_EQ(e->mapX, 170);
    EXPECT_DOUBLE_EQ(e->viewX, 170 - 384.0);
    EXPECT_EQ(e->state, ENEMY_ACTIVE);
    // Radius 4 with death on contact: back where it was, dying, the surface reported.
    e = MakeEnemy(201, 150, 110);
    e->velX = 20;
    const int16_t surface = MoveWithCollision(4, e, 0, 1);
    EXPECT_GE(surface, 0);
    EXPECT_DOUBLE_EQ(e->mapX, 150);
    EXPECT_DOUBLE_EQ(e->mapY, 110);
    EXPECT_EQ(e->state, ENEMY_DYING);
    // Without death on contact it is only put back.
    e = MakeEnemy(202, 150, 110);
    e->velX = 20;
    EXPECT_GE(MoveWithCollision(4, e, 1, 0), 0);
    EXPECT_DOUBLE_EQ(e->mapX, 150);
    EXPECT_EQ(e->state, ENEMY_ACTIVE);
    // A free move reports -1 and keeps the new position.
    e = MakeEnemy(203, 50, 50);
    e->velY = 5;
    EXPECT_EQ(MoveWithCollision(4, e, 0, 1), -1);
    EXPECT_DOUBLE_EQ(e->mapY, 55);
    EXPECT_EQ(e->state, ENEMY_ACTIVE);
}

TEST_F(EnemyMovementTest, WalkOnTerrainTurnsAtALedge)
{
    // Floor top at y 96 under columns 0-3, at y 160 from column 4 on: a 64-pixel drop.
    std::vector<std::vector<int>> grid(8, std::vector<int>(10, 0));
    for (int c = 0; c < 10; ++c) {
        for (int r = c < 4 ? 3 : 5; r < 8; ++r) grid[r][c] = 1;
    }
    UseCollisionGrid(grid);
    Enemy* e = WalkerFacingRight();
    bool turned = false;
    for (int frame = 0; frame < 60 && !turned; ++frame) {
        WalkOnTerrain(e, 0, 0, 2.0);
        turned = e->wallSide != 0;
        EXPECT_EQ(e->airborne, 0) << "frame " << frame;
        EXPECT_DOUBLE_EQ(e->mapY, 80.0) << "frame " << frame;
    }
    ASSERT_TRUE(turned);
    EXPECT_EQ(e->wallSide, 1);
    EXPECT_EQ(e->wallHitB, 1);
    EXPECT_EQ(e->facing, -1);
    EXPECT_EQ(e->lastWallSide, 1);
    EXPECT_LE(e->mapX + e->sizeD, 128.0);   // it never stepped over the edge
    // It walks back the other way.
    const double x = e->mapX;
    for (int frame = 0; frame < 10; ++frame) WalkOnTerrain(e, 0, 0, 2.0);
    EXPECT_LT(e->mapX, x);
    EXPECT_EQ(e->facing, -1);
}

// On level ground a walker gains 0.5 a frame toward its walking speed, but stands while it
// waits or is mid-turn; a turn rate tilts its body toward the slope it last stood on.
TEST_F(EnemyMovementTest, WalkOnTerrainStandsWhileWaitingOrTurningAndTiltsByItsTurnRate)
{
    std::vector<std::vector<int>> grid(8, std::vector<int>(10, 0));
    for (int c = 0; c < 10; ++c) {
        for (int r = 3; r < 8; ++r) grid[r][c] = 1;
    }
    UseCollisionGrid(grid);
    struct Case { int16_t waitTimer; uint16_t turnFrame; int16_t turnRate; double velX; int16_t angle, offset; };
    const Case cases[] = {
        {0, 0, 0, 0.5, 50, 990},   {0, 3, 0, 0.5, 50, 990},  {1, 0, 0, 0.0, 50, 990},
        {0, 1, 0, 0.0, 50, 990},   {0, 2, 0, 0.0, 50, 990},  {0, 0, 8, 0.5, 58, 998},
        {0, 0, 100, 0.5, 100, 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wait " << c.waitTimer << " turn frame " << c.turnFrame << " rate "
                                        << c.turnRate);
        Enemy* e = WalkerFacingRight();
        e->waitTimer = c.waitTimer;
        e->turnFrame = c.turnFrame;
        e->groundAngle = 100;
        e->angle = 50;
        e->angleOffset = 990;
        WalkOnTerrain(e, c.turnRate, 0, 2.0);
        EXPECT_EQ(e->airborne, 0);
        EXPECT_DOUBLE_EQ(e->velX, c.velX);
        EXPECT_DOUBLE_EQ(e->mapX, 80.0 + c.velX);
        EXPECT_EQ(e->angle, c.angle);
        EXPECT_EQ(e->angleOffset, c.offset);
        EXPECT_EQ(e->groundAngle, 0);   // level ground
    }
}

TEST_F(EnemyMovementTest, FollowParentChainRespectsSlotOrder)
{
    Enemy* grand = MakeEnemy(12, 300, 200);
    grand->angle = 256;
    Enemy* parent = MakeEnemy(9, 0, 0);
    parent->parent = grand;
    parent->velX = 10;   // offset 10 along the grandparent's facing (down)
    Enemy* child = MakeEnemy(5, 0, 0);
    child->parent = parent;
    child->velX = 20;
    child->angleOffset = 100;
    FollowParentEnemy(child);
    EXPECT_NEAR(parent->mapX, 300, 1e-9);
    EXPECT_NEAR(parent->mapY, 210, 1e-9);
    EXPECT_EQ(parent->angle, 256);
    EXPECT_NEAR(child->mapX, 300, 1e-9);
    EXPECT_NEAR(child->mapY, 230, 1e-9);
    EXPECT_EQ(child->angle, 356);
    EXPECT_DOUBLE_EQ(child->viewY, 230 - 192.0);
    EXPECT_DOUBLE_EQ(grand->mapX, 300);

    // Child in slot 12 after its parent in slot 9: only the child moves.
    InitAllEnemies();
    Enemy* top = MakeEnemy(20, 500, 100);
    Enemy* p2 = MakeEnemy(9, 0, 0);
    p2->parent = top;
    p2->velX = 7;
    Enemy* c2 = MakeEnemy(12, 0, 0);
    c2->parent = p2;
    c2->velX = 3;
    FollowParentEnemy(c2);
    EXPECT_DOUBLE_EQ(p2->mapX, 0);
    EXPECT_NEAR(c2->mapX, 3, 1e-9);
}

TEST_F(EnemyMovementTest, ChildOfAGoneParentIsRemovedQuietly)
{
    struct Case {
        const char* name;
        int change;   // 0 none, 1 culled, 2 freed, 3 slot reused
        bool gone;
    };
    const Case cases[] = {{"parent in play", 0, false},
                          {"parent culled (ENEMY_REMOVE)", 1, true},
                          {"parent slot freed", 2, true},
                          {"parent slot holds a later enemy", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitAllEnemies();
        gEnemyBandEnd[2] = ENEMY_BAND_START[2];
        Enemy* parent = SpawnEnemy(64 + QUIET_ENEMY_TYPE, 0, 0, nullptr, 0, 0, 0, 200, 200);
        ASSERT_NE(parent, nullptr);
        parent->state = ENEMY_ACTIVE;
        Enemy* child = SpawnEnemy(64 + QUIET_ENEMY_TYPE, 0, 0, parent, 0, 0, 0, 10, 0);
        ASSERT_NE(child, nullptr);
        child->state = ENEMY_ACTIVE;
        const uint16_t parentSlot = parent->slotIndex;
        if (c.change == 1) parent->state = ENEMY_REMOVE;
        if (c.change >= 2) InitEnemy(parent);
        if (c.change == 3) {
            Enemy* again = SpawnEnemy(64 + QUIET_ENEMY_TYPE, 0, 0, nullptr, 0, 0, 0, 400, 400);
            ASSERT_EQ(again, &gEnemies[parentSlot]);
            again->state = ENEMY_ACTIVE;
        }
        FollowParentEnemy(child);
        EXPECT_EQ(child->state, c.gone ? ENEMY_REMOVE : ENEMY_ACTIVE);
        EXPECT_EQ(child->parent, c.gone ? nullptr : parent);
        if (!c.gone) {
            EXPECT_NEAR(child->mapX, 210, 1e-9);
        }
        // The end-of-update rule drops it the same way when the behaviour did not follow.
        if (c.gone) {
            child->state = ENEMY_ACTIVE;
            child->parent = &gEnemies[parentSlot];
            UpdateEnemy(child, child->slotIndex);
            EXPECT_EQ(child->state, ENEMY_REMOVE);
            EXPECT_EQ(child->parent, nullptr);
        }
    }
}

TEST_F(EnemyMovementTest, DespawnIfOffViewHeldByAVisiblePart)
{
    Enemy* e = AtView(200, -500, 0);
    e->radius = 16;
    Part* inside = MakePart(10, e, 0, true, 384, 192);   // view (0, 0)
    EXPECT_FALSE(DespawnIfOffView(e));
    EXPECT_EQ(e->state, ENEMY_ACTIVE);
    inside->frame = -1;   // hidden: does not hold it
    EXPECT_TRUE(DespawnIfOffView(e));
    EXPECT_EQ(e->state, ENEMY_REMOVE);

    e->state = ENEMY_ACTIVE;
    inside->frame = 0;
    inside->alpha = 0;
    EXPECT_TRUE(DespawnIfOffView(e));

    e->state = ENEMY_ACTIVE;
    inside->alpha = 255;
    e->partsA[0] = NO_SLOT;   // an empty entry is skipped
    EXPECT_TRUE(DespawnIfOffView(e));

    Enemy* visible = AtView(201, 0, 0);
    EXPECT_FALSE(DespawnIfOffView(visible));
}

TEST_F(EnemyMovementTest, OwnedPartAnswersNoneOutsideTheList)
{
    Enemy* e = AtView(200, 0, 0);
    Part* p = MakePart(10, e, 2, true, 0, 0);
    EXPECT_EQ(OwnedPart(e, true, 2), p);
    EXPECT_EQ(OwnedPart(e, true, 0), nullptr);          // empty entry
    EXPECT_EQ(OwnedPart(e, true, 3), nullptr);          // beyond the count
    EXPECT_EQ(OwnedPart(e, true, -1), nullptr);
    EXPECT_EQ(OwnedPart(e, true, ENEMY_PART_LIST_SIZE), nullptr);
    EXPECT_EQ(OwnedPart(e, false, 2), nullptr);
    EXPECT_EQ(OwnedPart(nullptr, true, 2), nullptr);
    e->partsA[1] = 5000;                                 // outside the pool
    EXPECT_EQ(OwnedPart(e, true, 1), nullptr);
    InitPart(p);                                         // freed slot
    EXPECT_EQ(OwnedPart(e, true, 2), nullptr);
}

TEST_F(EnemyMovementTest, TurretFramesAndAimArc)
{
    Enemy* e = MakeEnemy(200, 300, 200);
    e->angle = 768;   // pointing up
    e->scratch1 = 768;
    gPlayerMapX = 300;
    gPlayerMapY = 0;   // straight up
    const int16_t up = AngleBetween(300, 200, 300, 0);
    EXPECT_EQ(TurnTurretTowardAim(e), up);
    EXPECT_EQ(e->frame, 7);   // (768 + 1280 - 768) % 1024 / 36 = 256 / 36
    gPlayerMapY = 400;         // straight down: behind, clamped to the arc's nearer end
    for (int i = 0; i < 80; ++i) TurnTurretTowardAim(e);
    EXPECT_TRUE(std::fabs(AngleDiff(e->scratch1, 768)) <= 255.0 + 1e-9);
    EXPECT_GE(e->frame, 0);
    EXPECT_LE(e->frame, 14);
}

// An aimed part turns 8 a frame toward the aim point, held within 255 steps of its owner's
// direction: up and back from an owner facing +x lies past that, so it stops at 769.
TEST_F(EnemyMovementTest, AnAimedPartTurnsEightAFrameWithinItsOwnersArc)
{
    Enemy* owner = MakeEnemy(200, 300, 200);
    owner->angle = 0;
    Part* gun = MakePart(10, owner, 0, true, 300, 200);
    gPlayerMapX = 250;
    gPlayerMapY = 0;
    const int16_t raw = AngleBetween(300, 200, 250, 0);
    ASSERT_LT(raw, 768);
    ASSERT_GT(raw, 700);
    gun->drawAngle = 800;
    std::vector<double> turns;
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(AimPartAtAimPoint(gun), raw) << "the raw aim";
        EXPECT_DOUBLE_EQ(gun->angle, gun->drawAngle);
        turns.push_back(gun->drawAngle);
    }
    EXPECT_EQ(turns, (std::vector<double>{792, 784, 776, 769, 769}));
    gPlayerMapX = 300;
    gPlayerMapY = 400;   // straight down, 256, is one past the arc's other end
    for (int frame = 0; frame < 80; ++frame) AimPartAtAimPoint(gun);
    EXPECT_DOUBLE_EQ(gun->drawAngle, 255.0);
}

TEST_F(EnemyMovementTest, StandoffNearTheViewEdge)
{
    gScrollX = 0;
    gPlayerMapX = 100;
    gDecoyOut = 0;
    EXPECT_DOUBLE_EQ(GetStandoffX(32, 400, 200), 300);   // room enough on the right
    EXPECT_DOUBLE_EQ(GetStandoffX(32, 50, 200), 32);     // only 100 - 32 on the left

    // The view scrolled on: its edges lie at map x 128 and 896.
    struct Case { double aim, x, distance, stand; };
    const Case cases[] = {
        {800, 900, 200, 864},   // only 96 - 32 on the right
        {800, 900, -50, 850},   // room enough; the distance taken whole
        {800, 800, 200, 600},   // on the aim point counts as its left
        {200, 100, 200, 160},   // only 72 - 32 on the left
        {200, 300, 200, 400},
    };
    gScrollX = -128;
    for (const Case& c : cases) {
        gPlayerMapX = c.aim;
        EXPECT_DOUBLE_EQ(GetStandoffX(32, c.x, c.distance), c.stand) << "aim " << c.aim << " x " << c.x;
    }
}

// A walker heads for the target unless the wall it last met lies that way (then it stands),
// and a wall it meets now turns it away; a turn frame of 0 or 1 snaps to the -x rest.
TEST_F(EnemyMovementTest, AWalkerHeadsForItsTargetUnlessAWallLiesThatWay)
{
    const struct {
        const char* what;
        double target;
        int16_t lastWall, wall;
        int16_t facing, lastWallAfter;
    } cases[] = {
        {"target left", 100, 0, 0, -1, 0},
        {"target right", 500, 0, 0, 1, 0},
        {"target right on it", 300, 0, 0, 1, 0},
        {"last wall left, target left: stands", 100, -1, 0, 0, -1},
        {"last wall right, target left: goes, the wall forgotten", 100, 1, 0, -1, 0},
        {"last wall right, target right: stands", 500, 1, 0, 0, 1},
        {"wall left, target left: turned right", 100, 0, -1, 1, 0},
        {"wall left, standing: turned right", 100, -1, -1, 1, -1},
        {"wall right, standing: turned left", 500, 1, 1, -1, 1},
        {"wall right, target right: turned left", 500, 0, 1, -1, 0},
        {"wall left, target right: goes right", 500, 0, -1, 1, 0},
        {"wall right, target left: goes left", 100, 0, 1, -1, 0},
    };
    for (const auto& c : cases) {
        Enemy* e = MakeEnemy(200, 300, 200);
        e->lastWallSide = c.lastWall;
        e->wallSide = c.wall;
        ChooseWalkDirection(e, c.target);
        EXPECT_EQ(e->facing, c.facing) << c.what;
        EXPECT_EQ(e->lastWallSide, c.lastWallAfter) << c.what;
    }
    for (const uint16_t turnFrame : {0, 1, 2, 3}) {
        Enemy* e = MakeEnemy(200, 300, 200);
        e->turnFrame = turnFrame;
        SnapFacingFrames(e);
        const int rest = turnFrame <= 1 ? 0 : 5;
        EXPECT_EQ(e->frame, rest) << "turn frame " << turnFrame;
        EXPECT_EQ(e->turnTarget, rest) << "turn frame " << turnFrame;
    }
}

TEST_F(EnemyMovementTest, FlyerHomingTurnsOnlyWhileTheShipLives)
{
    Flyer f{};
    InitFlyer(&f);
    f.kind = 0;
    f.state = FLYER_ACTIVE;
    f.mapX = 100;
    f.mapY = 100;
    f.viewX = 100 - 384.0;
    f.viewY = 100 - 192.0;
    f.speed = 2.0;
    f.angle = 0;
    gPlayerMapX = 100;
    gPlayerMapY = 300;   // straight down
    EXPECT_EQ(StepFlyerHoming(&f, 8.0), AngleBetween(100, 100, 100, 300));
    EXPECT_DOUBLE_EQ(f.angle, 8.0);
    gDeathTimer = 5;
    StepFlyerHoming(&f, 8.0);
    EXPECT_DOUBLE_EQ(f.angle, 8.0);
    EXPECT_DOUBLE_EQ(f.mapX, f.viewX + 384.0);
}

// A jumping walker rises on its old speed, gravity pulling half its strength each frame,
// swings its body level by 8 steps a frame the short way round, and lands on the floor.
TEST_F(EnemyMovementTest, AJumpRisesFallsLevelsTheBodyAndLandsOnTheFloor)
{
    std::vector<std::vector<int>> grid(14, std::vector<int>(30, 0));
    for (int c = 0; c < 30; ++c) grid[10][c] = grid[11][c] = 1;   // floor top at y 320
    const struct {
        int16_t angle;
        std::vector<int16_t> angles;   // after each of the first frames
    } cases[] = {
        {100, {92, 84, 76, 68, 60, 52, 44, 36, 28, 20, 12, 4, 0, 0}},
        {1000, {1008, 1016, 0, 0}},
        {5, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from angle " << c.angle);
        UseCollisionGrid(grid);
        Enemy* e = MakeEnemy(200, 300, 200);
        e->sizeB = 16;
        e->sizeC = 16;
        e->airborne = 1;
        e->velY = -4.0;
        e->angle = c.angle;
        double y = e->mapY, vy = e->velY;
        for (size_t frame = 0; frame < c.angles.size(); ++frame) {
            StepJumpAndFall(e);
            EXPECT_EQ(e->angle, c.angles[frame]) << "frame " << frame;
            y += vy;
            vy += gGravity * 0.5;
            EXPECT_DOUBLE_EQ(e->mapY, y) << "frame " << frame;
            EXPECT_DOUBLE_EQ(e->velY, vy) << "frame " << frame;
            EXPECT_EQ(e->airborne, 1);
        }
        int frames = 0;
        while (e->airborne == 1 && frames++ < 300) StepJumpAndFall(e);
        ASSERT_EQ(e->airborne, 0);
        EXPECT_EQ(e->velY, 0.0);
        EXPECT_NEAR(e->mapY + e->sizeC, 320.0, 1.0);
        const double landed = e->mapY;
        StepJumpAndFall(e);
        StepJumpAndFall(e);
        EXPECT_NEAR(e->mapY, landed, 1.0) << "it stays on the floor";
        EXPECT_EQ(e->angle, 0);
    }
}
