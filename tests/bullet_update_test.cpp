/*
 * Exercises the per-frame bullet update on bullets placed by hand in the shared pool, over a 12 by
 * 24 collision grid that has one solid column. Each test builds a bullet in a chosen slot with
 * MakeBullet, sets the globals it depends on (player position, shield bar and grace, death timer,
 * scroll), runs UpdateBulletRange or StepBulletDying, and checks state, counters, angle and
 * position. Table-driven tests reuse slot 0, rebuilding it through MakeBullet for every case, so
 * one case's bullet does not carry into the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "playfield/bullet_update.h"
#include "playfield/obstacle_registration.h"
#include "tests/map_fixture.h"
#include "tests/objects_fixture.h"

namespace {

// Adds a wall column to the ObjectsTest setup and gives helpers for a hand-made bullet and a
// raised shield.
class BulletUpdateTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // A wall of full blocks in column 10 (x 320..351).
        std::vector<std::vector<int>> grid(12, std::vector<int>(24, 0));
        // Every one of the 12 rows gets a 1 in column 10, so the wall runs the full height; x 325
        // falls in tile column 325 / 32 = 10.
        for (auto& row : grid) row[10] = 1;
        UseCollisionGrid(grid);
    }

    // The view position is the map position less (384, 192), which is the map-to-view rule the
    // dying test checks when gScrollX and gScrollY are zero.
    static Bullet* MakeBullet(int slot, double x, double y)
    {
        Bullet* b = &gBullets[slot];
        InitBullet(b);
        b->slotIndex = static_cast<uint16_t>(slot);
        b->typeId = QUIET_BULLET_TYPE;
        b->state = BULLET_ACTIVE;
        b->mapX = x;
        b->mapY = y;
        b->viewX = x - 384.0;
        b->viewY = y - 192.0;
        b->hitRadius[0] = 2;
        b->cullMargin = 64;
        b->wallMode = 0;
        return b;
    }

    // Puts a shield shot at the player's map position and clears its endsOnHit flag for that slot.
    static void RaiseShield()
    {
        MakeShot(SHIELD_SHOT_SLOT, gPlayerMapX, gPlayerMapY, 48);
        gPlayerShots.endsOnHit[SHIELD_SHOT_SLOT] = 0;
    }
};

// A bullet that sits in a wall: mode 0 passes, a bouncing bullet that may bounce turns
// back from it, any other dies there.
TEST_F(BulletUpdateTest, Walls)
{
    // wallMode 0 passes through; 1 dies in the wall; 2 dies unless mode is 2, in which case the
    // angle turns to 512, bounces rises to 1 and mode drops to 0.
    struct Case {
        uint16_t wallMode;
        int32_t mode;
        uint16_t state;
        int16_t angle;
        uint32_t bounces;
    } cases[] = {
        {0, 3, BULLET_ACTIVE, 0, 0},
        {1, 3, BULLET_DYING, 0, 0},
        {2, 1, BULLET_DYING, 0, 0},
        {2, 2, BULLET_ACTIVE, 512, 1},
    };
    for (const Case& c : cases) {
        // At (325, 176) the bullet is in tile column 10, row 176 / 32 = 5, inside the wall.
        Bullet* b = MakeBullet(0, 325, 176);
        b->wallMode = c.wallMode;
        b->mode = c.mode;
        UpdateBulletRange(0, 1);
        EXPECT_EQ(b->state, c.state) << c.wallMode << "/" << c.mode;
        EXPECT_EQ(b->angle, c.angle) << c.wallMode << "/" << c.mode;
        EXPECT_EQ(b->bounces, c.bounces) << c.wallMode << "/" << c.mode;
        // Mode is checked as 0 after a bounce and unchanged in every other case.
        EXPECT_EQ(b->mode, c.bounces ? 0 : c.mode);
        // A bullet stopped by a wall does not count the frame.
        EXPECT_EQ(b->framesAlive, c.state == BULLET_DYING ? 0 : 1);
    }
}

TEST_F(BulletUpdateTest, SolidEnemiesStopBulletsToo)
{
    // The enemy stands at (100, 100), tile column 3, where the grid is open, so only the obstacle
    // registration can stop the bullet.
    Enemy* wall = MakeEnemy(200, 100, 100);
    wall->sizeA = wall->sizeB = wall->sizeC = 20;
    RegisterObstacle(wall);
    Bullet* b = MakeBullet(0, 100, 100);
    b->wallMode = 1;
    UpdateBulletRange(0, 1);
    EXPECT_EQ(b->state, BULLET_DYING);
}

TEST_F(BulletUpdateTest, TheShieldStopsABulletBeforeItReachesTheShip)
{
    // MakeBullet below places each bullet on this same point, so it overlaps the ship.
    gPlayerMapX = 100;
    gPlayerMapY = 100;
    // A death timer of 5 means the ship is already dead, ceaseFire 1 lets bullets pass, and hurts
    // 0 makes the bullet harmless even against the shield.
    struct Case {
        const char* what;
        bool shield;
        int32_t deathTimer;
        uint8_t ceaseFire;
        uint8_t hurts;
        uint16_t shieldPoints;
        uint16_t state;
        bool shipDies;
    } cases[] = {
        {"shield", true, 0, 0, 1, 0, BULLET_DYING, false},
        {"ship", false, 0, 0, 1, 0, BULLET_DYING, true},
        // A bullet is an enemy's hit: a full bar breaks in the ship's place.
        {"full bar", false, 0, 0, 1, SHIELD_FULL, BULLET_DYING, false},
        {"bar one short", false, 0, 0, 1, SHIELD_FULL - 1, BULLET_DYING, true},
        {"ship dead, shield", true, 5, 0, 1, 0, BULLET_DYING, false},
        {"ship dead", false, 5, 0, 1, 0, BULLET_ACTIVE, false},
        {"fly-out", false, 0, 1, 1, 0, BULLET_ACTIVE, false},
        {"harmless", true, 0, 0, 0, 0, BULLET_ACTIVE, false},
    };
    for (const Case& c : cases) {
        // Clears the shield slot that the previous case may have raised or turned into a burst.
        InitAllPlayerShots();
        if (c.shield) RaiseShield();
        gDeathTimer = c.deathTimer;
        gCeaseFire = c.ceaseFire;
        gShieldPoints = c.shieldPoints;
        // Resets the grace so the 2 that the full-bar case leaves does not carry into the next
        // case.
        gShieldGrace = 0;
        Bullet* b = MakeBullet(0, 100, 100);
        b->hurtsPlayer = c.hurts;
        UpdateBulletRange(0, 1);
        EXPECT_EQ(b->state, c.state) << c.what;
        // The ship counts as dying when its timer rises above the value it started with.
        EXPECT_EQ(gDeathTimer > c.deathTimer, c.shipDies) << c.what;
        if (c.shieldPoints == SHIELD_FULL) {
            EXPECT_EQ(gShieldPoints, 0) << c.what;
            EXPECT_EQ(gPlayerShots.state[SHIELD_SHOT_SLOT], SHOT_NEW) << c.what;
            EXPECT_EQ(gPlayerShots.kind[SHIELD_SHOT_SLOT], SHOT_KIND_SHIELD_BURST) << c.what;
            EXPECT_EQ(gShieldGrace, 2) << c.what;
        }
    }
}

// An attached bullet follows its part: it stays while the part is new or active and is removed in
// the same pass once the part is dying, finished or removed.
TEST_F(BulletUpdateTest, AnAttachedBulletGoesWithItsPartAtOnce)
{
    Enemy* owner = MakeEnemy(200, 300, 200);
    Part* p = MakePart(10, owner, 0, true, 300, 200);
    struct Case {
        uint16_t partState;
        uint16_t state;
    } cases[] = {{PART_ACTIVE, BULLET_ACTIVE}, {PART_NEW, BULLET_ACTIVE}, {PART_DYING, BULLET_REMOVE},
                 {PART_FINISHED, BULLET_REMOVE}, {PART_REMOVE, BULLET_REMOVE}};
    for (const Case& c : cases) {
        Bullet* b = MakeBullet(0, 300, 200);
        b->attached = 1;
        b->parentPart = p;
        b->wallMode = 1;
        // Column 330 / 32 = 10 is in the wall, yet wallMode 1 does not kill it.
        b->mapX = 330;   // in the wall: an attached bullet is not tested
        p->state = c.partState;
        UpdateBulletRange(0, 1);
        EXPECT_EQ(b->state, c.state) << c.partState;
        // Attached bullets count no frames and keep animation cell 0.
        EXPECT_EQ(b->framesAlive, 0);
        EXPECT_EQ(b->animFrame, 0);
    }
    // An attached bullet given no part here stays active.
    Bullet* b = MakeBullet(0, 300, 200);
    b->attached = 1;
    UpdateBulletRange(0, 1);
    EXPECT_EQ(b->state, BULLET_ACTIVE);
}

// At x -100 with a 16 margin the bullet is off view; it survives four passes and is removed on the
// fifth, with framesAlive 5.
TEST_F(BulletUpdateTest, OffViewRemovalWaitsForTheFourthFrame)
{
    Bullet* b = MakeBullet(0, -100, 200);
    b->cullMargin = 16;
    for (int frame = 0; frame < 4; ++frame) {
        UpdateBulletRange(0, 1);
        EXPECT_EQ(b->state, BULLET_ACTIVE) << frame;
    }
    UpdateBulletRange(0, 1);
    EXPECT_EQ(b->state, BULLET_REMOVE);
    EXPECT_EQ(b->framesAlive, 5);
    UpdateBulletRange(0, 1);
    // One pass after BULLET_REMOVE, the slot is freed and typeId becomes -1.
    EXPECT_EQ(b->typeId, -1);
}

// A new bullet still counts frames (10 to 11) and wraps its age from FRAME_COUNTER_WRAP - 1 to 0,
// but it stays BULLET_NEW although it is off view.
TEST_F(BulletUpdateTest, ANewBulletIsCountedButNotTested)
{
    Bullet* b = MakeBullet(0, -100, 200);
    b->state = BULLET_NEW;
    b->framesAlive = 10;
    b->cullMargin = 16;
    b->age = FRAME_COUNTER_WRAP - 1;
    UpdateBulletRange(0, 1);
    EXPECT_EQ(b->state, BULLET_NEW);
    EXPECT_EQ(b->framesAlive, 11);
    EXPECT_EQ(b->age, 0);
}

// Drives StepBulletDying directly: cells 8 to 11 show for 2, 3, 3 and 3 calls, then cell 12 comes
// with BULLET_REMOVE; age < 40 bounds the loop.
TEST_F(BulletUpdateTest, TheDyingAnimationShowsFrames8To11)
{
    Bullet* b = MakeBullet(0, 0, 0);
    b->state = BULLET_DYING;
    b->viewX = 10;
    b->viewY = -20;
    gScrollX = 100;
    gScrollY = 50;
    std::vector<int32_t> frames;
    for (int32_t age = 1; b->state == BULLET_DYING && age < 40; ++age) {
        b->age = age;
        StepBulletDying(b);
        frames.push_back(b->animFrame);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{8, 8, 9, 9, 9, 10, 10, 10, 11, 11, 11, 12}));
    EXPECT_EQ(b->state, BULLET_REMOVE);
    // The map position is rebuilt from view and scroll: 10 + 384 - 100 = 294 and -20 + 192 - 50 =
    // 122.
    EXPECT_DOUBLE_EQ(b->mapX, 10 + 384 - 100);
    EXPECT_DOUBLE_EQ(b->mapY, -20 + 192 - 50);
}

// A range of -50 to 30000 is clamped to the pool, so slot 0 and the last slot each count one
// frame; a reversed range (200, 100) updates nothing.
TEST_F(BulletUpdateTest, RangesStayInsideThePool)
{
    Bullet* first = MakeBullet(0, 300, 200);
    Bullet* last = MakeBullet(BULLET_POOL_SIZE - 1, 300, 200);
    last->typeId = 5000;
    UpdateBulletRange(-50, 30000);
    EXPECT_EQ(first->framesAlive, 1);
    EXPECT_EQ(last->framesAlive, 1);
    UpdateBulletRange(200, 100);
    EXPECT_EQ(first->framesAlive, 1);
}

}  // namespace

// The frame count stops at its top: a bullet kept in view for ever is still removed the
// frame it leaves.
TEST_F(BulletUpdateTest, ABulletAliveForMinutesIsStillRemovedOffView)
{
    Bullet* b = MakeBullet(0, 300, 200);
    b->cullMargin = 16;
    // Starts one below the int16 top, so the second pass reaches INT16_MAX and the count then
    // holds there.
    b->framesAlive = INT16_MAX - 1;
    UpdateBulletRange(0, 1);
    UpdateBulletRange(0, 1);
    EXPECT_EQ(b->state, BULLET_ACTIVE);
    EXPECT_EQ(b->framesAlive, INT16_MAX);
    // Moves both map and view positions off view; with the count far past four, removal comes on
    // this first pass.
    b->mapX = -100;
    b->viewX = -100 - 384.0;
    UpdateBulletRange(0, 1);
    EXPECT_EQ(b->state, BULLET_REMOVE);
}
