/*
 * Checks the fixed-size pools for enemies, parts and bullets. A spawn code from 0 to 255 picks one
 * of six enemy bands, a type and a collision mode. AllocEnemy scans a band from its start plus an
 * offset and raises gEnemyBandEnd. AllocPart and FindFreeBulletSlot report a free slot through an
 * out parameter. Every test starts and ends with all pools and band ends reset, so slots taken in
 * one test never reach the next.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "playfield/object_pools.h"

#include "tests/kept_game_state.h"

namespace {

class ObjectPools : public GameStateTest {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll()
    {
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        InitAllFlyers();
        // An empty band has its end at its own start.
        for (int b = 0; b < ENEMY_BAND_COUNT; ++b) gEnemyBandEnd[b] = ENEMY_BAND_START[b];
    }
};

} // namespace

// Band starts are 0, 79, 169, 269, 369 and 469. Band 0 gives type code+24 and band 1 gives code-8,
// so 40 gives 32. Bands 2 to 5 give types 0 to 47 counted from their first code, with collision
// mode 2.
TEST_F(ObjectPools, SpawnCodeBandsSlotsAndTypes)
{
    struct Case { int32_t code; int band; int slot; int32_t type; uint16_t collision; };
    const Case cases[] = {
        {0, 0, 0, 24, 0},      {31, 0, 0, 55, 0},
        {32, 1, 79, 24, 0},    {40, 1, 79, 32, 0},    {63, 1, 79, 55, 0},
        {64, 2, 169, 0, 2},    {111, 2, 169, 47, 2},
        {112, 3, 269, 0, 2},   {159, 3, 269, 47, 2},
        {160, 4, 369, 0, 2},   {207, 4, 369, 47, 2},
        {208, 5, 469, 0, 2},   {255, 5, 469, 47, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(EnemyBandOfCode(c.code), c.band);
        Enemy* e = AllocEnemy(0, c.code);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e - gEnemies, c.slot);
        EXPECT_EQ(e->slotIndex, c.slot);
        EXPECT_EQ(e->typeId, c.type);
        EXPECT_EQ(e->state, ENEMY_NEW);
        EXPECT_EQ(e->collisionMode, c.collision);
        EXPECT_EQ(gEnemyBandEnd[c.band], c.slot + 1);
        InitEnemy(e);   // free it again so the next code of the band gets the same slot
    }
}

// Unlike AllocEnemy, codes 208 to 255 keep base 160 with types 48 to 95, so 210 gives 50. Codes
// 112 to 159 give base 112, so 135 gives 23.
TEST_F(ObjectPools, DecodeSpawnCodeFoldsBandFiveIntoBaseOneSixty)
{
    struct Case { int32_t code; uint16_t base; uint16_t type; };
    const Case cases[] = {
        {0, 0, 24}, {31, 0, 55}, {32, 32, 24}, {63, 32, 55}, {64, 64, 0}, {111, 64, 47},
        {112, 112, 0}, {135, 112, 23}, {159, 112, 47}, {160, 160, 0}, {207, 160, 47}, {210, 160, 50}, {255, 160, 95},
    };
    for (const Case& c : cases) {
        // Both outputs start as 0xAAAA, so an output the call leaves unwritten shows as a
        // mismatch.
        uint16_t base = 0xAAAA, type = 0xAAAA;
        DecodeSpawnCode(c.code, &base, &type);
        EXPECT_EQ(base, c.base) << c.code;
        EXPECT_EQ(type, c.type) << c.code;
    }
}

// Slot 79 is taken, so code 40 gets slot 80. An offset of 50 starts the scan at 79+50=129, which
// raises the band end to 130.
TEST_F(ObjectPools, AllocEnemyTakesTheFirstFreeSlotAndRaisesTheBandEndOnlyUpward)
{
    gEnemies[79].typeId = 5;           // taken
    gEnemyBandEnd[1] = 120;            // an earlier allocation reached 119
    Enemy* e = AllocEnemy(0, 40);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->slotIndex, 80);
    EXPECT_EQ(gEnemyBandEnd[1], 120);  // slot 80 lies below it: not lowered

    Enemy* far = AllocEnemy(50, 40);   // from slot 129 on
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->slotIndex, 129);
    EXPECT_EQ(gEnemyBandEnd[1], 130);
}

TEST_F(ObjectPools, AllocEnemyOnAFullBandChangesNothing)
{
    for (int s = 469; s < 600; ++s) gEnemies[s].typeId = 3;
    gEnemyBandEnd[5] = 600;
    // The snapshot of the whole pool proves a failed allocation writes no slot at all.
    Enemy before[ENEMY_POOL_SIZE];
    std::memcpy(before, gEnemies, sizeof before);
    for (int32_t code : {208, 230, 255}) EXPECT_EQ(AllocEnemy(0, code), nullptr) << code;
    EXPECT_EQ(std::memcmp(before, gEnemies, sizeof before), 0);
    EXPECT_EQ(gEnemyBandEnd[5], 600);
}

TEST_F(ObjectPools, AllocEnemyRejectsBadCodesAndOffsets)
{
    // Codes beyond one byte, negative codes, offsets below the band or past its end.
    EXPECT_EQ(AllocEnemy(0, -1), nullptr);
    EXPECT_EQ(AllocEnemy(0, 256), nullptr);
    EXPECT_EQ(AllocEnemy(0, 4094), nullptr);
    EXPECT_EQ(AllocEnemy(-1, 64), nullptr);     // would start in band 1
    EXPECT_EQ(AllocEnemy(-32768, 0), nullptr);  // would start before the pool
    EXPECT_EQ(AllocEnemy(131, 208), nullptr);   // starts at 600, the pool's end
    EXPECT_EQ(AllocEnemy(32767, 255), nullptr); // would wrap in 16 bits
    EXPECT_EQ(AllocEnemy(100, 64), nullptr);    // starts at 269, past band 2
    // 169+99=268. The band end rises to 269 only for band 2, and the loop below confirms that
    // every rejected call left every band end at its start.
    ASSERT_NE(AllocEnemy(99, 64), nullptr);     // the band's last slot, 268
    for (int b = 0; b < ENEMY_BAND_COUNT; ++b)
        EXPECT_EQ(gEnemyBandEnd[b], b == 2 ? 269 : ENEMY_BAND_START[b]);
}

// Code 70 lands in slot 169 with type 6 and code 170 in slot 369 with type 10. The copy brings
// across the type and all data fields but keeps slotIndex 369, and it returns dst.
TEST_F(ObjectPools, CopyEnemyKeepsTheDestinationSlotIndex)
{
    Enemy* src = AllocEnemy(0, 70);
    Enemy* dst = AllocEnemy(0, 170);
    ASSERT_TRUE(src && dst);
    src->hitPoints = 1234;
    src->partsA[3] = 77;
    src->scratch6 = 2.5;
    EXPECT_EQ(CopyEnemy(dst, src), dst);
    EXPECT_EQ(dst->slotIndex, 369);
    EXPECT_EQ(dst->typeId, 6);
    EXPECT_EQ(dst->hitPoints, 1234);
    EXPECT_EQ(dst->partsA[3], 77);
    EXPECT_EQ(dst->scratch6, 2.5);
    EXPECT_EQ(src->slotIndex, 169);
}

// Slot 0 is taken, so the allocator returns slot 1 and writes 1 to index. When every part is taken
// it returns nullptr and writes -1.
TEST_F(ObjectPools, AllocPartReportsTheSlotOrMinusOneWhenFull)
{
    gParts[0].typeId = 1;
    int32_t index = 99;
    Part* p = AllocPart(&index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(p, &gParts[1]);
    EXPECT_EQ(p->typeId, -1);   // not taken or reset by the allocator itself

    for (Part& part : gParts) part.typeId = 2;
    EXPECT_EQ(AllocPart(&index), nullptr);
    EXPECT_EQ(index, -1);
}

// The range is half-open: start 128 and end 128 scan nothing. A failed search writes 0xFFFF to
// index.
TEST_F(ObjectPools, FindFreeBulletSlotSearchesOnlyItsRange)
{
    uint16_t index = 0;
    EXPECT_EQ(FindFreeBulletSlot(128, 128, &index), nullptr);
    EXPECT_EQ(index, 0xFFFF);

    gBullets[128].typeId = 1;
    EXPECT_EQ(FindFreeBulletSlot(128, 384, &index), &gBullets[129]);
    EXPECT_EQ(index, 129);

    for (int s = 0; s < 128; ++s) gBullets[s].typeId = 1;
    EXPECT_EQ(FindFreeBulletSlot(0, 128, &index), nullptr);
    EXPECT_EQ(index, 0xFFFF);

    // Ranges reaching outside the pool are cut to it.
    EXPECT_EQ(FindFreeBulletSlot(-50, 129, &index), nullptr);
    // Slots 0 to 128 are all taken, so the range clipped from -50 finds nothing. An end of 32767
    // is cut down, and slot 383 is still found.
    EXPECT_EQ(FindFreeBulletSlot(383, 32767, &index), &gBullets[383]);
    EXPECT_EQ(index, 383);
}
