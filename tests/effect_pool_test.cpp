/*
 * Checks the effect pool through the quiet play field fixture, which empties the pools and stills
 * the view before each test. The pool has a back layer in slots 0 to 399 and a front layer in
 * slots 400 to 439, and a spawn takes the lowest free slot of its layer or answers -1. Spawning
 * fills a record from its arguments and the scroll position. Each layer's update walks its own
 * slots in rising order, so what one effect spawns may run in the same pass.
 */
#include <gtest/gtest.h>

#include "playfield/effect_behaviours.h"
#include "playfield/effect_pool.h"
#include "playfield/stage_effect_variants.h"
#include "tests/effect_fixture.h"

using EffectPool = QuietPlayField;

TEST_F(EffectPool, BackLayerRefusesThe401stWhileTheFrontLayerHoldsForty)
{
    // Each spawn answering i shows the back layer fills from slot 0 upward with no gaps.
    for (int i = 0; i < 400; ++i) ASSERT_EQ(SpawnEffect(0, 0, 0, 0, 100, 100, 0.0, 1.0), i);
    EXPECT_EQ(SpawnEffect(0, 0, 0, 0, 100, 100, 0.0, 1.0), -1);
    EXPECT_EQ(SpawnEffect(0, 0, 0, 7, 100, 100, 0.0, 1.0), -1);   // any layer but 1 is the back one

    for (int i = 0; i < 40; ++i) ASSERT_EQ(SpawnEffect(0, 0, 0, 1, 100, 100, 0.0, 1.0), 400 + i);
    EXPECT_EQ(SpawnEffect(0, 0, 0, 1, 100, 100, 0.0, 1.0), -1);

    // A freed slot is taken again, the lowest first.
    gEffects[417].state = EFFECT_FREE;
    gEffects[403].state = EFFECT_FREE;
    // Slots 403 and 417 are both free, and 403 is returned because the search starts low; the back
    // count staying 400 shows front spawns never touch back slots.
    EXPECT_EQ(SpawnEffect(0, 0, 0, 1, 100, 100, 0.0, 1.0), 403);
    EXPECT_EQ(CountInUse(0, 400), 400);
}

TEST_F(EffectPool, SpawnSetsUpTheRecordAndTheVariantForm)
{
    gScrollX = -320.0;
    gScrollY = -64.0;
    gEffects[0].colorG = 7;      // left over from an earlier effect
    gEffects[0].growth = 3.0;

    int16_t plain = SpawnEffect(1, 300, 256, 0, 1000.0, 400.0, 8.0, 2.0);
    ASSERT_EQ(plain, 0);
    const Effect& p = gEffects[0];
    EXPECT_EQ(p.state, EFFECT_NEW);
    EXPECT_EQ(p.kind, 1);
    EXPECT_EQ(p.variant, 0);
    EXPECT_EQ(p.deceleration, 0.0);
    // The view position is the map position minus the half-view offset plus the scroll: 1000 - 384
    // + (-320) = 296, and 400 - 192 + (-64) = 144.
    EXPECT_EQ(p.viewX, 1000.0 - 384 - 320.0);
    EXPECT_EQ(p.viewY, 400.0 - 192 - 64.0);
    EXPECT_EQ(p.mapX, 1000.0);
    EXPECT_EQ(p.drawAngle, 300);
    EXPECT_EQ(p.moveAngle, 256);
    EXPECT_EQ(p.velX, gCosTable[256] * 8.0);
    EXPECT_EQ(p.velY, gSinTable[256] * 8.0);
    EXPECT_EQ(p.scale, 2.0);
    EXPECT_EQ(p.radius, 60);
    EXPECT_EQ(p.alpha, 255);
    // Spawning resets these fields instead of keeping what the slot held before.
    EXPECT_EQ(p.colorG, 255);
    EXPECT_EQ(p.growth, 0.0);
    EXPECT_EQ(p.blendMode, DRAWBLEND_NONE);

    // A kind above 100 picks the variant form of kind minus 100, here kind 1 as variant 1 with its
    // own deceleration.
    int16_t variant = SpawnEffect(101, 0, 0, 0, 0.0, 0.0, 8.0, 1.0);
    ASSERT_EQ(variant, 1);
    EXPECT_EQ(gEffects[1].kind, 1);
    EXPECT_EQ(gEffects[1].variant, 1);
    EXPECT_EQ(gEffects[1].deceleration, 0.25);
}

TEST_F(EffectPool, KindsThatNameNoEffectAreRefused)
{
    // Only 0 to 32 and 100 to 132 are taken, so 33, 99 and 133 are refused, while 132 below
    // becomes kind 32 with no slot used by the refusals.
    const int16_t refused[] = {-1, -32768, 33, 99, 133, 32767};
    for (int16_t kind : refused) EXPECT_EQ(SpawnEffect(kind, 0, 0, 0, 0, 0, 1.0, 1.0), -1) << kind;
    EXPECT_EQ(CountInUse(0, EFFECT_POOL_SIZE), 0);
    EXPECT_EQ(SpawnEffect(132, 0, 0, 0, 0, 0, 1.0, 1.0), 0);
    EXPECT_EQ(gEffects[0].kind, 32);
}

TEST_F(EffectPool, AMoveAngleBeyondATurnStillReadsInsideTheTables)
{
    int16_t slot = SpawnEffect(26, 0, 1024 + 256, 0, 0, 0, 2.0, 1.0);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(gEffects[slot].velY, gSinTable[256] * 2.0);
    EXPECT_EQ(gEffects[slot].moveAngle, 1024 + 256);   // kept as given: a few kinds read it
    // One update of kind 26 moves the stored angle of 1280 into stopFrames and clears moveAngle,
    // although the velocity read 1280 as 256.
    UpdateEffectLayer(0);
    EXPECT_EQ(gEffects[slot].stopFrames, 1024 + 256);
    EXPECT_EQ(gEffects[slot].moveAngle, 0);
}

TEST_F(EffectPool, RoutinesIgnoreSlotsOutsideThePool)
{
    const int16_t slots[] = {-1, -32768, EFFECT_POOL_SIZE, 32767};
    for (int16_t slot : slots) {
        // Every routine returns without effect for these indices, and the count below proves none
        // of them spawned anything.
        EXPECT_EQ(EffectAt(slot), nullptr);
        InitEffect(slot);
        RunEffectBehaviour(slot);
        AdvanceEffectAnimation(4, slot, 12);
        StepEffectFrames(slot, 4);
        StepEffectFramesAnchored(slot, 6);
        MoveEffectFallingDebris(4, slot, 6);
        MoveEffectBouncingDebris(slot);
        for (int kind = 0; kind < EFFECT_KIND_COUNT; ++kind)
            if (EffectBehaviour b = EffectBehaviourFor(kind)) b(slot);
        EffectS4_EggBurst(slot);
    }
    EXPECT_EQ(EffectBehaviourFor(-1), nullptr);
    EXPECT_EQ(EffectBehaviourFor(EFFECT_KIND_COUNT), nullptr);
    EXPECT_EQ(CountInUse(0, EFFECT_POOL_SIZE), 0);
}

TEST_F(EffectPool, TheUpdateSkipsRecordsWhoseKindWasChangedToNoEffect)
{
    int16_t slot = SpawnEffect(0, 0, 0, 0, 0, 0, 0.0, 1.0);
    // Kinds 40 and -3 name no behaviour, so the update leaves age and state as the spawn set them.
    gEffects[slot].kind = 40;
    UpdateEffectLayer(0);
    EXPECT_EQ(gEffects[slot].age, 0);
    gEffects[slot].kind = -3;
    UpdateEffectLayer(0);
    EXPECT_EQ(gEffects[slot].age, 0);
    EXPECT_EQ(gEffects[slot].state, EFFECT_NEW);
}

TEST_F(EffectPool, ALayerUpdatesOnlyItsOwnSlots)
{
    int16_t back = SpawnEffect(0, 0, 0, 0, 0, 0, 0.0, 1.0);
    int16_t front = SpawnEffect(0, 0, 0, 1, 0, 0, 0.0, 1.0);
    // The first update of a slot turns NEW into ACTIVE and makes age 1, and the back slot stays
    // untouched.
    UpdateEffectLayer(1);
    EXPECT_EQ(gEffects[back].age, 0);
    EXPECT_EQ(gEffects[front].age, 1);
    EXPECT_EQ(gEffects[front].state, EFFECT_ACTIVE);
    UpdateEffectLayer(0);
    EXPECT_EQ(gEffects[back].age, 1);
    EXPECT_EQ(gEffects[front].age, 1);
}

TEST_F(EffectPool, AnEffectSpawnedIntoALaterSlotRunsInTheSamePass)
{
    // The flash sends a ray on its 4th update; the ray lands after it and runs at once.
    int16_t flash = SpawnEffect(4, 0, 0, 0, 500, 300, 0.0, 1.0);
    for (int i = 0; i < 4; ++i) UpdateEffectLayer(0);
    ASSERT_EQ(gEffects[flash + 1].kind, 18);
    EXPECT_EQ(gEffects[flash + 1].age, 1);
    EXPECT_EQ(gEffects[flash + 1].state, EFFECT_ACTIVE);

    // Spawned into an earlier, freed slot, the next ray waits for the next frame.
    InitAllEffects();
    flash = SpawnEffect(4, 0, 0, 0, 500, 300, 0.0, 1.0);
    int16_t later = SpawnEffect(4, 0, 0, 0, 500, 300, 0.0, 1.0);
    // Freeing the first flash makes the second flash's ray land in the lower slot, which that pass
    // has already passed.
    gEffects[flash].state = EFFECT_FREE;
    for (int i = 0; i < 4; ++i) UpdateEffectLayer(0);
    ASSERT_EQ(gEffects[flash].kind, 18);
    EXPECT_EQ(gEffects[flash].age, 0);
    EXPECT_EQ(gEffects[later].age, 4);
}

TEST_F(EffectPool, AViewJumpPutsEveryEffectBackWhereItWasOnTheScreen)
{
    int16_t slot = SpawnEffect(19, 0, 0, 0, 600, 300, 0.0, 1.0);   // map-moved, no velocity
    double viewX = gEffects[slot].viewX;
    gScrollX -= 320.0;            // the scroll loop jumped the view back ten tiles
    gViewMoved = 1;
    UpdateEffectLayer(0);
    // With gViewMoved set, the map position is rebuilt from the kept view position: 216 + 384 +
    // 320 = 920.
    EXPECT_EQ(gEffects[slot].mapX, viewX + 384 - gScrollX);
    EXPECT_EQ(gEffects[slot].mapX, 920.0);
}
