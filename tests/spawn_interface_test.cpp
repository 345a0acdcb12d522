/*
 * Checks the spawn calls for enemies, flyers, parts and bullets, and the angle helpers, through
 * their results in the global pools. Each test starts from the fixture's Reset, which empties
 * every pool and puts the scroll, clear, difficulty, balance, decoy and player globals back to
 * fixed values, so one test's spawns never reach another. Expected positions follow from those
 * globals: a view coordinate is the map coordinate less half the view (384 across, 192 down) plus
 * the scroll. Angles are on a 1024-step circle and wrap.
 */
#include <gtest/gtest.h>

#include <limits>

#include "playfield/object_pools.h"
#include "core/play_state.h"
#include "playfield/scroll_state.h"
#include "playfield/ship_position.h"
#include "playfield/spawn_interface.h"
#include "core/balance_table.h"
#include "core/run_state.h"
#include "core/trig_tables.h"

#include "tests/kept_game_state.h"

namespace {

class SpawnInterface : public GameStateTest {
protected:
    void SetUp() override
    {
        BuildTrigTables();
        Reset();
    }
    void TearDown() override { Reset(); }
    // Resets on both sides of each test: the spawn calls read every global set here, and a band's
    // end index back at its start leaves that band empty.
    static void Reset()
    {
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        InitAllFlyers();
        // Rewinds each enemy band's end marker to where the band begins.
        for (int b = 0; b < ENEMY_BAND_COUNT; ++b) gEnemyBandEnd[b] = ENEMY_BAND_START[b];
        gScrollX = 0.0;
        gScrollY = 0.0;
        gStageCleared = 0;
        gCeaseFire = 0;
        gDifficulty = DIFF_NORMAL;
        gBalance = kBuiltInBalance;
        gDecoyOut = 0;
        gDecoyMapX = gDecoyMapY = 0.0;
        gPlayerMapX = gPlayerMapY = 0.0;
    }
};

} // namespace

TEST_F(SpawnInterface, SpawnEnemySetsPositionsAngleAndParameters)
{
    gScrollX = -1000.0;
    gScrollY = -32.0;
    Enemy* e = SpawnEnemy(70, 0, 1030, nullptr, 7, 8, 3, 1500.0, 200.0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->typeId, 6);
    EXPECT_EQ(e->state, ENEMY_NEW);
    EXPECT_EQ(e->mapX, 1500.0);
    // With the scroll at -1000 and -32, the view point is 1500-384-1000 = 116 across and
    // 200-192-32 = -24 down.
    EXPECT_EQ(e->viewX, 1500.0 - 384.0 - 1000.0);
    EXPECT_EQ(e->viewY, 200.0 - 192.0 - 32.0);
    // The angle 1030 wraps once round the circle: 1030-1024 = 6.
    EXPECT_EQ(e->angle, 6);
    EXPECT_EQ(e->angleF, 6.0);
    EXPECT_EQ(e->radius, 32.0);
    EXPECT_EQ(e->spawnParam1, 7);
    EXPECT_EQ(e->spawnParam2, 8);
    EXPECT_EQ(e->frame, 3);
    EXPECT_EQ(e->parent, nullptr);
    EXPECT_EQ(e->velX, 0.0);
}

TEST_F(SpawnInterface, NegativeAngleAimsAtTheDecoyWhileItIsOut)
{
    gPlayerMapX = 100.0;   // the ship lies to the left
    gPlayerMapY = 100.0;
    gDecoyMapX = 100.0;    // the decoy straight below
    gDecoyMapY = 300.0;
    gDecoyOut = 30;
    // A negative angle means aim: with the decoy out, the target is the decoy straight below
    // (255), not the ship to the left.
    Enemy* e = SpawnEnemy(70, 0, -1, nullptr, 0, 0, 0, 100.0, 100.0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->angle, 255);
    gDecoyOut = 0;
    // With the decoy gone the aim falls back to the ship, which lies left of (300, 100), giving
    // 512.
    Enemy* f = SpawnEnemy(70, 0, -1, nullptr, 0, 0, 0, 300.0, 100.0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->angle, 512);
}

TEST_F(SpawnInterface, ChildKeepsItsSpawnPointAsTheOffsetFromItsParent)
{
    Enemy* parent = SpawnEnemy(70, 0, 0, nullptr, 0, 0, 0, 500.0, 500.0);
    // With a parent, the spawn point becomes the child's offset, held in velX and velY, and is
    // also left in mapX as given.
    Enemy* child = SpawnEnemy(70, 0, 0, parent, 0, 0, 0, -20.0, 12.0);
    ASSERT_TRUE(parent && child);
    EXPECT_EQ(child->parent, parent);
    EXPECT_EQ(child->velX, -20.0);
    EXPECT_EQ(child->velY, 12.0);
    EXPECT_EQ(child->mapX, -20.0);
}

TEST_F(SpawnInterface, SpawnEnemyOfTypeInvertsTheSpawnCode)
{
    struct Case { int32_t base, type; int slot; int32_t typeId; };
    const Case cases[] = {
        {0, 24, 0, 24}, {32, 30, 79, 30}, {64, 5, 169, 5}, {112, 5, 269, 5},
        {160, 5, 369, 5}, {208, 5, 469, 5},
    };
    for (const Case& c : cases) {
        // Each base-and-type pair must land in the slot listed and keep the type given as its
        // typeId.
        Enemy* e = SpawnEnemyOfType(c.base, c.type, 0, nullptr, 0, 0, 0, 0, 0.0, 0.0);
        ASSERT_NE(e, nullptr) << c.base;
        EXPECT_EQ(e->slotIndex, c.slot) << c.base;
        EXPECT_EQ(e->typeId, c.typeId) << c.base;
    }
    // Pairs whose combined code falls outside the range, including an INT32_MAX type, must return
    // null rather than index out of bounds.
    EXPECT_EQ(SpawnEnemyOfType(0, 0, 0, nullptr, 0, 0, 0, 0, 0.0, 0.0), nullptr);   // code -24
    EXPECT_EQ(SpawnEnemyOfType(208, 48, 0, nullptr, 0, 0, 0, 0, 0.0, 0.0), nullptr); // code 256
    EXPECT_EQ(SpawnEnemyOfType(208, INT32_MAX, 0, nullptr, 0, 0, 0, 0, 0.0, 0.0), nullptr);
}

TEST_F(SpawnInterface, SpawnFlyerTakesAFreeSlotUnlessTheStageIsCleared)
{
    gPlayerMapX = 0.0;
    gPlayerMapY = 50.0;
    SpawnFlyer(1, 100.0, 50.0, -3.0);
    const Flyer& f = gFlyers[0];
    EXPECT_EQ(f.kind, 1);
    EXPECT_EQ(f.state, FLYER_NEW);
    // The ship is 100 pixels left at the same height, so the flyer is aimed at 512.
    EXPECT_EQ(f.angle, 512.0);        // aimed at the ship
    EXPECT_EQ(f.cullMargin, -1.0);
    EXPECT_EQ(f.radius, 32.0);
    EXPECT_EQ(f.viewX, 100.0 - 384.0);

    SpawnFlyer(0, 0.0, 0.0, 1100.7);
    // 1100.7 is truncated to 1100 and wrapped to 76.
    EXPECT_EQ(gFlyers[1].angle, 76.0);

    gStageCleared = 1;
    // After the stage clear no flyer is made, so slot 2 stays free.
    SpawnFlyer(0, 0.0, 0.0, 0.0);
    EXPECT_LT(gFlyers[2].kind, 0);
    gStageCleared = 0;
    // Marks every flyer slot busy; kind 0 counts as taken.
    for (Flyer& fl : gFlyers) fl.kind = 0;
    SpawnFlyer(2, 0.0, 0.0, 0.0);     // full: nothing happens
    for (const Flyer& fl : gFlyers) EXPECT_NE(fl.kind, 2);
}

TEST_F(SpawnInterface, AttachPartFillsListAAndDimsThePart)
{
    Enemy* owner = SpawnEnemy(70, 0, 0, nullptr, 0, 0, 0, 300.0, 200.0);
    ASSERT_NE(owner, nullptr);
    gParts[0].typeId = 9;
    // Slot 0 is held by typeId 9, so the part takes slot 1 and list A's entry 5 records that slot.
    AttachPart(5, 3, owner, 10.0, -4.0, 100, nullptr, 2);
    EXPECT_EQ(owner->partsA[5], 1);
    // The list A count becomes the highest filled index plus one: 5+1 = 6.
    EXPECT_EQ(owner->partCountA, 6);
    const Part& p = gParts[1];
    EXPECT_EQ(p.typeId, 3);
    EXPECT_EQ(p.state, PART_NEW);
    EXPECT_EQ(p.owner, owner);
    EXPECT_EQ(p.ownerSlot, owner->slotIndex);
    EXPECT_EQ(p.mapX, 300.0);
    EXPECT_EQ(p.offsetX, 10.0);
    EXPECT_EQ(p.offsetY, -4.0);
    EXPECT_EQ(p.angle, 100.0);
    EXPECT_EQ(p.drawAngle, 100.0);
    EXPECT_EQ(p.radius, 32.0);
    EXPECT_EQ(p.frame, 2);
    EXPECT_EQ(p.listIndex, 5);
    EXPECT_EQ(p.inListA, 1);
    // Parts in list A are dimmed to 192; list B parts keep 255.
    EXPECT_EQ(p.brightness, 192);

    AttachPart(2, 3, owner, 0.0, 0.0, 0, nullptr, 0);
    // Filling a lower index leaves the count at 6.
    EXPECT_EQ(owner->partCountA, 6);  // only ever raised
}

TEST_F(SpawnInterface, AttachPartAtAngleFillsListBWithTheAngleWrapped)
{
    Enemy* owner = SpawnEnemy(70, 0, 0, nullptr, 0, 0, 0, 0.0, 0.0);
    ASSERT_NE(owner, nullptr);
    // Angle -1 wraps to 1023 and the part goes into list B entry 0, which holds slot 0.
    AttachPartAtAngle(owner, 0, -1, 4, nullptr, 1, 0.0, 0.0);
    ASSERT_EQ(owner->partsB[0], 0);
    EXPECT_EQ(owner->partCountB, 1);
    EXPECT_EQ(gParts[0].angle, 1023.0);
    EXPECT_EQ(gParts[0].inListA, 0);
    EXPECT_EQ(gParts[0].brightness, 255);
}

TEST_F(SpawnInterface, AFailedAttachRemovesItsOwner)
{
    Enemy* owner = SpawnEnemy(70, 0, 0, nullptr, 0, 0, 0, 0.0, 0.0);
    ASSERT_NE(owner, nullptr);
    // Every part slot busy, so the attach cannot find one.
    for (Part& p : gParts) p.typeId = 1;
    AttachPart(0, 3, owner, 0.0, 0.0, 0, nullptr, 0);
    // A failed attach marks the owner for removal and leaves its list entry empty with the count
    // unchanged.
    EXPECT_EQ(owner->state, ENEMY_REMOVE);
    EXPECT_EQ(owner->partsA[0], NO_SLOT);
    EXPECT_EQ(owner->partCountA, 0);

    owner->state = ENEMY_NEW;
    AttachPartAtAngle(owner, 0, 0, 3, nullptr, 0, 0.0, 0.0);
    EXPECT_EQ(owner->state, ENEMY_REMOVE);
    // SpawnPart reports the same lack of a free slot as -1.
    EXPECT_EQ(SpawnPart(owner, 0, 3, 0.0, 0.0, 0, nullptr, 0, 1), -1);
}

TEST_F(SpawnInterface, PartListIndicesOutsideTheListsDoNothing)
{
    Enemy* owner = SpawnEnemy(70, 0, 0, nullptr, 0, 0, 0, 0.0, 0.0);
    ASSERT_NE(owner, nullptr);
    // Indices of 48, -1 and the int16 extremes are all rejected before a part slot is taken.
    for (int16_t index : {int16_t{48}, int16_t{-1}, int16_t{-32768}, int16_t{32767}}) {
        AttachPart(index, 3, owner, 0.0, 0.0, 0, nullptr, 0);
        AttachPartAtAngle(owner, index, 0, 3, nullptr, 0, 0.0, 0.0);
    }
    EXPECT_LT(gParts[0].typeId, 0);          // no part taken
    EXPECT_EQ(owner->state, ENEMY_NEW);      // and the owner is not removed
    EXPECT_EQ(owner->partCountA, 0);
    EXPECT_EQ(owner->partCountB, 0);
    // A null owner also takes no part.
    AttachPart(0, 3, nullptr, 0.0, 0.0, 0, nullptr, 0);
    EXPECT_LT(gParts[0].typeId, 0);
}

TEST_F(SpawnInterface, SpawnBulletSetsItsFlightFromTheScaledSpeed)
{
    gScrollX = -200.0;
    Bullet* b = SpawnBullet(3, 0, 0, 0, 0, 500.0, 100.0, 4.0, -256.5, -1.0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b, &gBullets[0]);
    EXPECT_EQ(b->slotIndex, 0);
    EXPECT_EQ(b->typeId, 3);
    EXPECT_EQ(b->state, BULLET_NEW);
    // The angle -256.5 truncates to -256 and wraps to 1024-256 = 768.
    EXPECT_EQ(b->angle, 768);         // -256.5 truncated to -256, wrapped
    EXPECT_EQ(b->drawAngle, 768);
    EXPECT_EQ(b->spawnAngle, 768);
    // Expected scaled speed for base 4.0: 655*4/850*1.25, doubled, about 7.71.
    double speed = 2 * (655.0 * 4.0 / 850.0 * 1.25);
    EXPECT_EQ(b->speed, speed);
    EXPECT_EQ(b->baseSpeed, 4.0);
    EXPECT_EQ(b->velX, gCosTable[768] * speed);
    EXPECT_EQ(b->velY, gSinTable[768] * speed);
    EXPECT_EQ(b->viewX, 500.0 - 384.0 - 200.0);
    EXPECT_EQ(b->tailViewX, b->viewX);
    EXPECT_EQ(b->tailMapY, 100.0);
    EXPECT_EQ(b->hitRadius[0], 2);
    // Only the first hit radius is filled; the second is left as NO_SLOT.
    EXPECT_EQ(b->hitRadius[1], NO_SLOT);
    EXPECT_EQ(b->animFrame, 4);
    EXPECT_EQ(b->size, 16.0);
    EXPECT_EQ(b->wallMode, 1);
    EXPECT_EQ(b->hurtsPlayer, 1);
    EXPECT_EQ(b->targetMapX, BULLET_NO_TARGET);

    // With the third argument set to 1 the speed is used as given, so at angle 0 all of it goes
    // into velX.
    Bullet* raw = SpawnBullet(3, 0, 1, 0, 0, 500.0, 100.0, 4.0, 0.0, -1.0);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->speed, 4.0);
    EXPECT_EQ(raw->velX, 4.0);
}

TEST_F(SpawnInterface, SpawnBulletMarginsDecideTheViewTestAndTheCullMargin)
{
    // The spawn point lies 20 pixels left of the play field.
    struct Case { double margin; bool spawns; double cull; };
    // A margin of -1 skips the view test; 16 is too small for a point 20 pixels out, so nothing
    // spawns. The cull margin is expected to be 64 for small margins and the margin itself at 1000
    // and above.
    const Case cases[] = {
        {-1.0, true, 64.0},     // no view test
        {16.0, false, 0.0},
        {24.0, true, 64.0},
        {1000.0, true, 1000.0},
        {1001.0, true, 1001.0},
        {1002.0, true, 1002.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin);
        Bullet* b = SpawnBullet(1, 0, 1, 0, 0, -20.0, 100.0, 1.0, 0.0, c.margin);
        EXPECT_EQ(b != nullptr, c.spawns);
        if (b) {
            EXPECT_EQ(b->cullMargin, c.cull);
            // Frees the bullet so each case starts from the same empty pool.
            InitBullet(b);
        }
    }
}

TEST_F(SpawnInterface, SpawnBulletAfterTheClearOnlyForDebrisOrWhenForced)
{
    gStageCleared = 1;
    // After the clear, type 14 spawns only with the fourth argument set; type 15 spawns without
    // it.
    EXPECT_EQ(SpawnBullet(14, 0, 1, 0, 0, 100.0, 100.0, 1.0, 0.0, -1.0), nullptr);
    EXPECT_NE(SpawnBullet(14, 0, 1, 1, 0, 100.0, 100.0, 1.0, 0.0, -1.0), nullptr);
    EXPECT_NE(SpawnBullet(15, 0, 1, 0, 0, 100.0, 100.0, 1.0, 0.0, -1.0), nullptr);
}

TEST_F(SpawnInterface, SpawnBulletFallsBackToTheOtherSlotGroup)
{
    // Slots 128 to 383 and slot 0 busy: group 1 falls back to the first free slot of the other
    // group, slot 1.
    for (int s = 128; s < 384; ++s) gBullets[s].typeId = 1;
    gBullets[0].typeId = 1;
    Bullet* b = SpawnBullet(2, 1, 1, 0, 0, 100.0, 100.0, 1.0, 0.0, -1.0);
    EXPECT_EQ(b, &gBullets[1]);
    EXPECT_EQ(b->slotIndex, 1);

    for (int s = 0; s < 128; ++s) gBullets[s].typeId = 1;
    gBullets[200].typeId = -1;
    // Group 0 full, one slot free at 200: the bullet takes it.
    b = SpawnBullet(2, 0, 1, 0, 0, 100.0, 100.0, 1.0, 0.0, -1.0);
    EXPECT_EQ(b, &gBullets[200]);

    EXPECT_EQ(SpawnBullet(2, 0, 1, 0, 0, 100.0, 100.0, 1.0, 0.0, -1.0), nullptr);
    // With the pool full, and for group 7, the call returns null.
    EXPECT_EQ(SpawnBullet(2, 7, 1, 0, 0, 100.0, 100.0, 1.0, 0.0, -1.0), nullptr);
}

TEST_F(SpawnInterface, SpawnBulletWithBadAnglesOrColumnsStaysInsideTheTables)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Huge, infinite and NaN angles, and one below the int16 range, must still give an angle in
    // [0, 1024).
    const double angles[] = {1e300, -1e300, inf, -inf, std::numeric_limits<double>::quiet_NaN(), -32769.0};
    for (double a : angles) {
        Bullet* b = SpawnBullet(1, 0, 0, 0, 99, 100.0, 100.0, 1.0, a, -1.0);
        ASSERT_NE(b, nullptr);
        EXPECT_GE(b->angle, 0);
        EXPECT_LT(b->angle, 1024);
        InitBullet(b);
    }
    // A negative column gives the same scaled speed as column 0, shown by the expected value.
    Bullet* b = SpawnBullet(1, 0, 0, 0, -5, 100.0, 100.0, 1.0, 0.0, -1.0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->speed, 2 * (655.0 * 1.0 / 850.0 * 1.25));
}

TEST_F(SpawnInterface, AttachBulletToPartSetsTheLinkButNotTheAttachedFlag)
{
    Bullet* b = SpawnBullet(1, 0, 1, 0, 0, 100.0, 100.0, 1.0, 0.0, -1.0);
    ASSERT_NE(b, nullptr);
    AttachBulletToPart(b, &gParts[7], 3, 5.0, -2.0);
    EXPECT_EQ(b->parentPart, &gParts[7]);
    EXPECT_EQ(b->offsetX, 5.0);
    EXPECT_EQ(b->offsetY, -2.0);
    EXPECT_EQ(b->mode, 3);
    // Linking to a part does not set the attached flag.
    EXPECT_EQ(b->attached, 0);
    // A null bullet must be ignored without a crash.
    AttachBulletToPart(nullptr, &gParts[7], 3, 5.0, -2.0);   // nothing to attach
}

TEST_F(SpawnInterface, TurnAngleByRate)
{
    uint16_t angle = 1023;
    TurnAngleByRate(&angle, 20, 0.5);
    // From 1023, a step of 2 wraps to 1.
    EXPECT_EQ(angle, 1);               // step 1 + trunc(1.5) = 2
    TurnAngleByRate(&angle, 20, -0.5);
    EXPECT_EQ(angle, 1023);
    TurnAngleByRate(&angle, 20, 0.0);
    EXPECT_EQ(angle, 1023);
    // A zero divisor leaves the angle unchanged.
    TurnAngleByRate(&angle, 0, 5.0);   // no division by zero: no turn
    EXPECT_EQ(angle, 1023);
    // A huge rate must still leave the angle inside the circle.
    TurnAngleByRate(&angle, 10, 1e300);
    EXPECT_LT(angle, 1024);
    TurnAngleByRate(nullptr, 10, 1.0);
}

TEST_F(SpawnInterface, SpriteFrameForAngle)
{
    EXPECT_EQ(SpriteFrameForAngle(256, 0), 6);
    EXPECT_EQ(SpriteFrameForAngle(512, 0), 5);
    EXPECT_EQ(SpriteFrameForAngle(512, 3), 7);
    EXPECT_EQ(SpriteFrameForAngle(0, 0), 7);
    EXPECT_EQ(SpriteFrameForAngle(0, 2), 5);
    EXPECT_EQ(SpriteFrameForAngle(192, 0), 6);
    // 191 and 192 fall on either side of a frame boundary at offset 0.
    EXPECT_EQ(SpriteFrameForAngle(191, 0), 7);
    EXPECT_EQ(SpriteFrameForAngle(321, 1), 5);
    EXPECT_EQ(SpriteFrameForAngle(704, 1), 6);
    EXPECT_EQ(SpriteFrameForAngle(833, 1), 7);
}
