// A reset record checked field by field against the defaults, starting from a record full
// of garbage so that a field the reset forgets shows up.
#include <gtest/gtest.h>

#include <cstring>

#include "playfield/object_pools.h"

namespace {

// Checks every element of a fixed-size array against one value. N comes from the array's own type,
// so the whole array is walked. The value is cast to the element type, so a literal such as 0xFFFF
// or 0.0 is compared as that type. A failure names the array and the index that differs.
template <typename T, size_t N, typename V>
void ExpectAll(const T (&array)[N], V value, const char* name)
{
    for (size_t i = 0; i < N; ++i) EXPECT_EQ(array[i], static_cast<T>(value)) << name << "[" << i << "]";
}

} // namespace

TEST(ObjectRecords, InitEnemyGivesEveryDefaultAndKeepsTheSlotIndex)
{
    Enemy e;
    // Every byte is set to 0xA5, so no field starts at 0, -1, 255, 0xFFFF, 100.0 or null. Any
    // default the reset fails to write then breaks its expectation below.
    std::memset(&e, 0xA5, sizeof e);
    // This is set after the fill and before the reset, because InitEnemy is expected to leave
    // slotIndex alone. 321 differs from both the fill pattern and 0, so the check catches the
    // field being cleared as well as being overwritten.
    e.slotIndex = 321;
    InitEnemy(&e);

    EXPECT_EQ(e.parent, nullptr);
    EXPECT_EQ(e.prevMapX, 0.0); EXPECT_EQ(e.prevMapY, 0.0);
    EXPECT_EQ(e.viewX, 0.0); EXPECT_EQ(e.viewY, 0.0);
    EXPECT_EQ(e.mapX, 0.0); EXPECT_EQ(e.mapY, 0.0);
    EXPECT_EQ(e.velX, 0.0); EXPECT_EQ(e.velY, 0.0);
    EXPECT_EQ(e.drawOffsetY, 0); EXPECT_EQ(e.lastDrawOffsetY, 0);
    EXPECT_EQ(e.airborne, 0); EXPECT_EQ(e.wasAirborne, 0);
    EXPECT_EQ(e.waitTimer, 0);
    // The cast makes the check hold whatever the field's signedness. A 16-bit -1 and 0xFFFF both
    // become 0xFFFF.
    EXPECT_EQ(static_cast<uint16_t>(e.standingObstacle), 0xFFFF);
    // Every hit circle's radius is reset to 0xFFFF while its offsets go to 0. A record therefore
    // starts with no circle of radius 0.
    ExpectAll(e.hitRadius, 0xFFFF, "hitRadius");
    ExpectAll(e.hitOffsetX, 0, "hitOffsetX");
    ExpectAll(e.hitOffsetY, 0, "hitOffsetY");
    EXPECT_EQ(e.sizeA, 0); EXPECT_EQ(e.sizeB, 0); EXPECT_EQ(e.sizeC, 0); EXPECT_EQ(e.sizeD, 0);
    EXPECT_EQ(e.isObstacle, 0); EXPECT_EQ(e.basicShotImmune, 0); EXPECT_EQ(e.survivesStageClear, 0);
    // The state after a reset is the remove state, not the active one.
    EXPECT_EQ(e.state, ENEMY_REMOVE);
    EXPECT_EQ(e.age, 0); EXPECT_EQ(e.fireClock, 0); EXPECT_EQ(e.fireCooldown, 0);
    EXPECT_EQ(e.hitPoints, 0); EXPECT_EQ(e.maxHitPoints, 0);
    EXPECT_EQ(e.spawnParam1, -1); EXPECT_EQ(e.spawnParam2, -1);
    EXPECT_EQ(e.scoreValue, 0);
    // A typeId of -1 is the negative marker that PoolsStartFree treats as a free slot.
    EXPECT_EQ(e.typeId, -1);
    EXPECT_EQ(e.angleF, 0.0);
    EXPECT_EQ(e.angle, 0); EXPECT_EQ(e.angleOffset, 0); EXPECT_EQ(e.groundAngle, 0);
    EXPECT_EQ(e.frame, 0);
    EXPECT_EQ(e.turnFrame, 0); EXPECT_EQ(e.turnTarget, 0); EXPECT_EQ(e.turnState, -1);
    EXPECT_EQ(e.partsBehind, 0);
    EXPECT_EQ(e.brightness, 255);
    EXPECT_EQ(e.speed, 0.0);
    EXPECT_EQ(e.phase, 0); EXPECT_EQ(e.facing, 0); EXPECT_EQ(e.walkWork, 0);
    EXPECT_EQ(e.lastWallSide, 0); EXPECT_EQ(e.wallSide, 0);
    EXPECT_EQ(e.restoreFacing, 0);
    EXPECT_EQ(e.wallHitPrevA, 0); EXPECT_EQ(e.wallHitPrevB, 0);
    EXPECT_EQ(e.wallHitA, 0); EXPECT_EQ(e.wallHitB, 0);
    EXPECT_EQ(e.childCount, 0); EXPECT_EQ(e.childrenEnded, 0u);
    EXPECT_EQ(e.childrenDestroyed, 0u); EXPECT_EQ(e.childrenLeft, 0);
    EXPECT_EQ(e.scratch1, 0.0); EXPECT_EQ(e.scratch2, 0.0);
    EXPECT_EQ(e.scratch3, 0.0); EXPECT_EQ(e.scratch4, 0.0);
    EXPECT_EQ(e.collisionMode, 2);
    EXPECT_EQ(e.radius, 0.0); EXPECT_EQ(e.cullMargin, 0.0);
    EXPECT_EQ(e.flashTimer, 0); EXPECT_EQ(e.blendMode, 0); EXPECT_EQ(e.alpha, 255);
    EXPECT_EQ(e.scalePercent, 100.0);
    EXPECT_EQ(e.scratch5, 0.0); EXPECT_EQ(e.scratch6, 0.0);
    EXPECT_EQ(e.countsForQuota, 0);
    EXPECT_EQ(e.timeLimit, 0);
    EXPECT_EQ(e.frameScratch, 0.0);
    EXPECT_EQ(e.soundSet, 1);
    EXPECT_EQ(e.partCountA, 0); EXPECT_EQ(e.partCountB, 0);
    // The part lists are filled with 0xFFFF in every entry, while partCountA and partCountB are 0.
    ExpectAll(e.partsA, 0xFFFF, "partsA");
    ExpectAll(e.partsB, 0xFFFF, "partsB");
    ExpectAll(e.auxA, 0, "auxA");
    ExpectAll(e.auxB, 0, "auxB");
    // This is the only field that keeps the value it had before InitEnemy ran.
    EXPECT_EQ(e.slotIndex, 321);
    EXPECT_EQ(e.obstacleIndex, -1);
}

TEST(ObjectRecords, InitPartGivesEveryDefault)
{
    Part p;
    // No field is preset before this reset, so every checked field must come from InitPart itself.
    std::memset(&p, 0xA5, sizeof p);
    InitPart(&p);

    EXPECT_EQ(p.owner, nullptr); EXPECT_EQ(p.parentPart, nullptr);
    EXPECT_EQ(p.prevMapX, 0.0); EXPECT_EQ(p.prevMapY, 0.0);
    EXPECT_EQ(p.viewX, 0.0); EXPECT_EQ(p.viewY, 0.0);
    EXPECT_EQ(p.mapX, 0.0); EXPECT_EQ(p.mapY, 0.0);
    EXPECT_EQ(p.offsetX, 0.0); EXPECT_EQ(p.offsetY, 0.0);
    EXPECT_EQ(p.drawOffsetY, 0); EXPECT_EQ(p.limbWork, 0);
    EXPECT_EQ(p.recoil, 0.0);
    ExpectAll(p.hitRadius, 0xFFFF, "hitRadius");
    ExpectAll(p.hitOffsetX, 0, "hitOffsetX");
    ExpectAll(p.hitOffsetY, 0, "hitOffsetY");
    ExpectAll(p.workWords, 0, "workWords");
    EXPECT_EQ(p.state, PART_REMOVE);
    EXPECT_EQ(p.placed, 0);
    EXPECT_EQ(p.listIndex, 0); EXPECT_EQ(p.ownerSlot, 0);
    EXPECT_EQ(p.age, 0); EXPECT_EQ(p.fireClock, 0); EXPECT_EQ(p.fireCooldown, 0);
    EXPECT_EQ(p.hitPoints, 0); EXPECT_EQ(p.maxHitPoints, 0); EXPECT_EQ(p.scoreValue, 0);
    // A negative typeId marks the part slot free; PoolsStartFree reads this on the last part.
    EXPECT_EQ(p.typeId, -1);
    EXPECT_EQ(p.angle, 0.0); EXPECT_EQ(p.drawAngle, 0.0);
    EXPECT_EQ(p.jointAngle, 0);
    EXPECT_EQ(p.lifted, 0); EXPECT_EQ(p.wasLifted, 0);
    EXPECT_EQ(p.workWord, 0);
    EXPECT_EQ(p.blendMode, 0); EXPECT_EQ(p.alpha, 255);
    EXPECT_EQ(p.scalePercent, 100.0);
    EXPECT_EQ(p.frame, 0);
    EXPECT_EQ(p.inListA, 0);
    EXPECT_EQ(p.turnFrame, 0);
    EXPECT_EQ(p.showWhileTurning, 0);
    EXPECT_EQ(p.frontWhenTurned, 0); EXPECT_EQ(p.behindWhenTurned, 0);
    // brightness starts at full 255, while brightnessOverride starts at -1, not 0.
    EXPECT_EQ(p.brightness, 255); EXPECT_EQ(p.brightnessOverride, -1);
    EXPECT_EQ(p.scratchF, 0.0);
    EXPECT_EQ(p.workPhase, 0);
    ExpectAll(p.workInts, 0, "workInts");
    ExpectAll(p.workF, 0.0, "workF");
    EXPECT_EQ(p.collisionMode, 0);
    EXPECT_EQ(p.ownDamage, 1);
    EXPECT_EQ(p.radius, 0.0);
    EXPECT_EQ(p.soundSet, 1);
    ExpectAll(p.auxA, 0, "auxA");
    ExpectAll(p.auxB, 0, "auxB");
    EXPECT_EQ(p.flashTimer, 0);
}

TEST(ObjectRecords, InitBulletGivesEveryDefault)
{
    Bullet b;
    std::memset(&b, 0xA5, sizeof b);
    InitBullet(&b);

    // Unlike InitEnemy, InitBullet clears slotIndex to 0 instead of keeping it.
    EXPECT_EQ(b.slotIndex, 0);
    EXPECT_EQ(b.parentPart, nullptr); EXPECT_EQ(b.leader, nullptr);
    EXPECT_EQ(b.viewX, 0.0); EXPECT_EQ(b.viewY, 0.0);
    EXPECT_EQ(b.mapX, 0.0); EXPECT_EQ(b.mapY, 0.0);
    EXPECT_EQ(b.velX, 0.0); EXPECT_EQ(b.velY, 0.0);
    ExpectAll(b.hitRadius, 0xFFFF, "hitRadius");
    ExpectAll(b.hitOffsetX, 0, "hitOffsetX");
    ExpectAll(b.hitOffsetY, 0, "hitOffsetY");
    EXPECT_EQ(b.state, BULLET_REMOVE);
    EXPECT_EQ(b.age, 0);
    EXPECT_EQ(b.typeId, -1);
    EXPECT_EQ(b.angle, 0); EXPECT_EQ(b.drawAngle, 0);
    EXPECT_EQ(b.animFrame, 0);
    EXPECT_EQ(b.speed, 0.0); EXPECT_EQ(b.baseSpeed, 0.0);
    EXPECT_EQ(b.mode, 0); EXPECT_EQ(b.bounces, 0u); EXPECT_EQ(b.workInt, 0);
    ExpectAll(b.workF, 0.0, "workF");
    EXPECT_EQ(b.blendMode, 0); EXPECT_EQ(b.alpha, 255);
    EXPECT_EQ(b.scalePercent, 100.0);
    EXPECT_EQ(b.wallMode, 1);
    EXPECT_EQ(b.hurtsPlayer, 1);
    EXPECT_EQ(b.cullMargin, 0.0); EXPECT_EQ(b.size, 0.0);
    EXPECT_EQ(b.attached, 0);
    EXPECT_EQ(b.length, 0.0);
    ExpectAll(b.workF2, 0.0, "workF2");
    EXPECT_EQ(b.offsetX, 0.0); EXPECT_EQ(b.offsetY, 0.0);
    // The target position resets to -9999.0 on both axes rather than 0. beamImage and beamWidth
    // reset to -1 on the next line.
    EXPECT_EQ(b.targetMapX, -9999.0); EXPECT_EQ(b.targetMapY, -9999.0);
    EXPECT_EQ(b.beamImage, -1); EXPECT_EQ(b.beamWidth, -1);
    EXPECT_EQ(b.tailViewX, 0.0); EXPECT_EQ(b.tailViewY, 0.0);
    EXPECT_EQ(b.tailMapX, 0.0); EXPECT_EQ(b.tailMapY, 0.0);
    EXPECT_EQ(b.spawnAngle, 0);
    EXPECT_EQ(b.framesAlive, 0);
}

TEST(ObjectRecords, InitFlyerGivesEveryDefault)
{
    Flyer f;
    std::memset(&f, 0xA5, sizeof f);
    InitFlyer(&f);

    EXPECT_EQ(f.viewX, 0.0); EXPECT_EQ(f.viewY, 0.0);
    EXPECT_EQ(f.mapX, 0.0); EXPECT_EQ(f.mapY, 0.0);
    EXPECT_EQ(f.velX, 0.0); EXPECT_EQ(f.velY, 0.0);
    ExpectAll(f.hitRadius, 0xFFFF, "hitRadius");
    ExpectAll(f.hitOffsetX, 0, "hitOffsetX");
    ExpectAll(f.hitOffsetY, 0, "hitOffsetY");
    EXPECT_EQ(f.state, FLYER_REMOVE);
    EXPECT_EQ(f.age, 0); EXPECT_EQ(f.hitPoints, 0);
    // A flyer carries its free marker in kind, not typeId. This is why PoolsStartFree tests kind
    // for the flyer pool.
    EXPECT_EQ(f.kind, -1);
    EXPECT_EQ(f.angle, 0.0); EXPECT_EQ(f.drawAngle, 0);
    EXPECT_EQ(f.frame, 0); EXPECT_EQ(f.brightness, 255);
    EXPECT_EQ(f.speed, 0.0); EXPECT_EQ(f.workWord, 0);
    EXPECT_EQ(f.phase, 0); EXPECT_EQ(f.frameInterval, 0); EXPECT_EQ(f.phaseTimer, 0);
    EXPECT_EQ(f.turnRate, 0.0); EXPECT_EQ(f.turnDecay, 0.0); EXPECT_EQ(f.targetSpeed, 0.0);
    EXPECT_EQ(f.collisionMode, 2);
    EXPECT_EQ(f.cullMargin, 0.0); EXPECT_EQ(f.radius, 0.0);
    EXPECT_EQ(f.flashTimer, 0);
}

TEST(ObjectRecords, PoolsStartFree)
{
    // Nothing has reset the pools in this test: they must be free from program start.
    for (const Flyer& f : gFlyers) ASSERT_LT(f.kind, 0);
    // Only the flyer pool is walked in full. The enemy, part and bullet pools are checked at their
    // first or last slot, with the last index taken from the pool-size constants.
    EXPECT_LT(gEnemies[0].typeId, 0);
    EXPECT_LT(gParts[PART_POOL_SIZE - 1].typeId, 0);
    EXPECT_LT(gBullets[BULLET_POOL_SIZE - 1].typeId, 0);
}
