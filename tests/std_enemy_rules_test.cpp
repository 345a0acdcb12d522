#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "playfield/balance_access.h"
#include "playfield/object_damage.h"
#include "playfield/part_lists.h"
#include "core/sound_effects.h"
#include "playfield/std_enemy_bullet.h"
#include "playfield/std_enemy_rules.h"
#include "playfield/hit_detection.h"
#include "tests/circle_probe.h"
#include "tests/sound_requests.h"
#include "tests/std_enemy_fixture.h"

namespace {

class StdEnemyRulesTest : public StdEnemyTest {
protected:
    // One row of a table over the types: its type alone in emptied pools, in its set.
    static Enemy* SpawnAlone(uint16_t set, int32_t type, int16_t subType, double x, double y)
    {
        InitAllEnemies();
        InitAllParts();
        gStandardSet = set;
        return Spawn(type, subType, x, y);
    }
};

TEST(StdEnemyScore, TwoHundredTimesTheWholeSquareRootOfTheHitPointsAtLeastOnce)
{
    const struct {
        int32_t hitPoints, score;
    } cases[] = {{0, 200},     {1, 200},     {3, 200},     {4, 400},   {48, 1200},   {55, 1400},
                 {64, 1600},   {80, 1600},   {96, 1800},   {120, 2000}, {240, 3000}, {320, 3400},
                 {360, 3600},  {640, 5000},  {1440, 7400}, {2400, 9600}, {3000, 10800}};
    for (const auto& c : cases) EXPECT_EQ(ScoreForHitPoints(c.hitPoints), c.score) << "H " << c.hitPoints;
}

TEST(StdEnemySlotSpread, NeighbouringSlotsKeepDifferentDistances)
{
    const struct {
        uint16_t slot;
        int32_t base, distance;
    } cases[] = {{169, 280, 312}, {170, 280, 376}, {171, 280, 376}, {172, 280, 184}, {172, 320, 224}};
    for (const auto& c : cases) EXPECT_EQ(SlotSpread(c.slot, c.base), c.distance) << "slot " << c.slot;
    // Every slot lies within base - 96 .. base + 160.
    for (uint16_t s = 0; s < ENEMY_POOL_SIZE; ++s) {
        EXPECT_GE(SlotSpread(s, 280), 184);
        EXPECT_LE(SlotSpread(s, 280), 440);
    }
}

// Every hit circle of each type after its first frame, offset and radius, and none after
// the last; mirrored with its facing, a probe meets the body exactly within them.
TEST_F(StdEnemyRulesTest, EachTypeIsMetExactlyOnItsTablesHitCircles)
{
    const struct {
        uint16_t set;
        int32_t type;
        int16_t subType;
        bool upright;   // set up at angle 0 whatever angle it was placed at
        std::vector<ProbeCircle> circles;
    } rows[] = {
        {STDSET_1, 0, 0, false, {{0, 0, 14}}},
        {STDSET_1, 1, 0, true, {{0, -8, 22}, {0, 24, 15}}},
        {STDSET_1, 2, 0, false, {{-24, -30, 33}, {29, -38, 27}, {-4, 2, 25}}},
        {STDSET_1, 3, 0, true, {{0, -16, 30}, {0, 15, 20}, {0, 35, 14}}},
        {STDSET_1, 5, 0, true, {{0, -3, 12}}},
        {STDSET_1, 6, 0, false, {{-5, 0, 14}}},
        {STDSET_1, 7, 0, false, {{4, -12, 12}, {4, 12, 12}, {16, 0, 18}}},
        {STDSET_1, 8, 0, true, {{-2, -12, 24}, {0, 28, 16}, {28, -18, 15}}},
        {STDSET_1, 9, 0, false, {{0, 0, 14}}},
        {STDSET_1, 10, 0, true, {{0, 0, 13}}},
        {STDSET_1, 11, 0, false, {{5, 0, 13}}},
        {STDSET_1, 12, 0, true, {{0, 0, 37}}},
        {STDSET_1, 13, 0, false, {{-69, -12, 21}, {-22, -20, 32}, {15, -26, 48}, {-38, -19, 30}}},
        {STDSET_1, 14, 0, false, {{0, 0, 22}}},
        {STDSET_1, 15, 0, false, {{0, 0, 18}}},
        {STDSET_1, 23, 0, false, {{0, 0, 16}}},
        {STDSET_1, 23, 1, false, {{0, 0, 32}}},
        {STDSET_2, 0, 0, false, {{0, 0, 8}, {-12, 0, 5}, {12, 0, 5}}},
        {STDSET_2, 4, 0, true, {{-15, 5, 22}, {15, 5, 22}, {0, -4, 22}}},
        {STDSET_2, 4, 4, true, {{-15, -5, 22}, {15, -5, 22}, {0, 4, 22}}},
        {STDSET_2, 8, 0, false, {{0, 0, 13}, {-17, -15, 4}, {17, -15, 4}, {0, 19, 4}}},
        {STDSET_2, 10, 0, true, {{0, 0, 13}}},
        {STDSET_2, 12, -1, false, {{-7, 0, 15}, {5, 0, 15}}},
        {STDSET_2, 15, 0, false, {{-10, 0, 21}, {16, 0, 30}}},
        {STDSET_2, 16, 0, true, {{0, 6, 18}}},
        {STDSET_2, 17, 0, true, {{0, -6, 18}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "set " << r.set + 1 << " type " << r.type << " sub-type " << r.subType);
        Enemy* e = SpawnAlone(r.set, r.type, r.subType, 500.0, 200.0);
        RunFrames(1);
        ASSERT_GE(e->state, ENEMY_ACTIVE);
        for (size_t i = 0; i < r.circles.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "circle " << i);
            EXPECT_EQ(e->hitRadius[i], r.circles[i].radius);
            EXPECT_EQ(e->hitOffsetX[i], r.circles[i].dx);
            EXPECT_EQ(e->hitOffsetY[i], r.circles[i].dy);
        }
        if (r.circles.size() < ENEMY_HIT_CIRCLES) {
            EXPECT_LT(e->hitRadius[r.circles.size()], 1) << "the list ends";
        }
        // Placed as the map places them, facing back along the scroll.
        if (r.upright) {
            EXPECT_EQ(e->angle, 0);
        }
        const int16_t angle = r.upright ? 0 : e->angle;
        ExpectMetExactlyWithinCircles(e->mapX, e->mapY + e->drawOffsetY, angle, e->turnFrame >= 2, r.circles,
                                      [&](double px, double py) {
                                          return HitTestEnemyCircles(e, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr,
                                                                     nullptr);
                                      });
    }
    gStandardSet = STDSET_1;
}

TEST_F(StdEnemyRulesTest, TheShotTakesTheUpperSlotsFirstAtTwiceTheBalancedSpeed)
{
    Bullet* b = SpawnStdEnemyBullet(5, 300.0, 100.0, 1030.0, 2.8);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b - gBullets, 128);
    EXPECT_EQ(b->typeId, 5);
    EXPECT_EQ(b->angle, 6);
    EXPECT_EQ(b->baseSpeed, 2.8);
    EXPECT_EQ(b->speed, 2.0 * BalancedBulletSpeed(0, 2.8));
    EXPECT_EQ(b->cullMargin, 64.0);

    for (int i = 128; i < BULLET_POOL_SIZE; ++i) gBullets[i].typeId = 7;
    Bullet* lower = SpawnStdEnemyBullet(5, 300.0, 100.0, 0.0, 2.8);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower - gBullets, 0);
    for (int i = 0; i < 128; ++i) gBullets[i].typeId = 7;
    EXPECT_EQ(SpawnStdEnemyBullet(5, 300.0, 100.0, 0.0, 2.8), nullptr) << "pool full";
}

TEST_F(StdEnemyRulesTest, NoShotWhileTheStageIsClearedOrFromMoreThan16PixelsOutside)
{
    EXPECT_NE(SpawnStdEnemyBullet(1, -16.0, 100.0, 0.0, 2.0), nullptr);
    EXPECT_EQ(SpawnStdEnemyBullet(1, -16.5, 100.0, 0.0, 2.0), nullptr);
    EXPECT_NE(SpawnStdEnemyBullet(1, 300.0, 400.0, 0.0, 2.0), nullptr);
    EXPECT_EQ(SpawnStdEnemyBullet(1, 300.0, 401.0, 0.0, 2.0), nullptr);
    gStageCleared = 1;
    EXPECT_EQ(SpawnStdEnemyBullet(1, 300.0, 100.0, 0.0, 2.0), nullptr);
    EXPECT_EQ(LiveBullets(1), 2);
}

// What each type writes at set-up: hit points and score, drawing radius and cull margin,
// the four movement extents and its first hit circle.
TEST_F(StdEnemyRulesTest, EachTypeSetsUpWithItsTableValues)
{
    const struct {
        uint16_t set;
        int32_t type;
        int16_t subType;
        int32_t hitPoints, score;
        double radius, cullMargin;
        int16_t a, b, c, d;
        uint16_t circle;
    } rows[] = {
        {STDSET_1, 0, 0, 1, 200, 24, -1, 16, 16, 16, 16, 14},
        {STDSET_1, 1, 0, 64, 1600, 40, 60, 8, 16, 40, 16, 22},
        {STDSET_1, 2, 0, 2400, 9600, 96, 144, 24, 16, 32, 64, 33},
        {STDSET_1, 3, 0, 240, 3000, 48, 96, 8, 16, 48, 16, 30},
        {STDSET_1, 5, 0, 64, 1600, 32, 48, 16, 16, 16, 16, 12},
        {STDSET_1, 6, 0, 48, 1200, 16, 32, 0, 0, 0, 0, 14},
        {STDSET_1, 7, 0, 360, 3600, 32, 96, 0, 0, 0, 0, 12},
        {STDSET_1, 8, 0, 320, 3400, 48, 96, 8, 24, 48, 16, 24},
        {STDSET_1, 9, 0, 1, 200, 24, 36, 16, 16, 16, 16, 14},
        {STDSET_1, 10, 0, 1, 200, 16, -1, 8, 8, 8, 8, 13},
        {STDSET_1, 11, 0, 1, 200, 32, 48, 16, 16, 16, 16, 13},
        {STDSET_1, 12, 0, 96, 1800, 64, -1, 8, 8, 8, 8, 37},
        {STDSET_1, 13, 0, 3000, 10800, 96, 144, 24, 16, 32, 64, 21},
        {STDSET_1, 14, 0, 80, 1600, 32, 48, 16, 16, 16, 16, 22},
        {STDSET_1, 15, 0, 1, 200, 24, 36, 8, 12, 24, 16, 18},
        {STDSET_1, 23, 0, 1, 200, 16, 24, 16, 16, 16, 16, 16},
        {STDSET_1, 23, 1, 120, 2000, 32, 48, 32, 32, 32, 32, 32},
        {STDSET_2, 0, 0, 1, 200, 24, -1, 16, 16, 16, 16, 8},
        {STDSET_2, 4, 0, 1440, 7400, 40, 200, 8, 16, 64, 96, 22},
        {STDSET_2, 4, 4, 1440, 7400, 40, 200, 8, 64, 16, 96, 22},
        {STDSET_2, 8, 0, 120, 2000, 24, 36, 12, 12, 12, 12, 13},
        {STDSET_2, 10, 0, 1, 200, 16, -1, 8, 8, 8, 8, 13},
        {STDSET_2, 12, -1, 55, 1400, 24, -1, 12, 12, 12, 12, 15},
        {STDSET_2, 15, 0, 640, 5000, 48, 72, 16, 16, 16, 16, 21},
        {STDSET_2, 16, 0, 64, 1600, 40, 70, 8, 16, 35, 32, 18},
        {STDSET_2, 17, 0, 64, 1600, 40, 70, 8, 35, 16, 32, 18},
    };
    for (const auto& r : rows) {
        Enemy* e = SpawnAlone(r.set, r.type, r.subType, 500.0, 200.0);
        RunFrames(1);
        const std::string what = "set " + std::to_string(r.set + 1) + " type " + std::to_string(r.type);
        ASSERT_GE(e->state, ENEMY_ACTIVE) << what;
        EXPECT_EQ(e->maxHitPoints, r.hitPoints) << what;
        EXPECT_EQ(e->scoreValue, r.score) << what;
        EXPECT_EQ(e->radius, r.radius) << what;
        EXPECT_EQ(e->cullMargin, r.cullMargin) << what;
        EXPECT_EQ(e->sizeA, r.a) << what;
        EXPECT_EQ(e->sizeB, r.b) << what;
        EXPECT_EQ(e->sizeC, r.c) << what;
        EXPECT_EQ(e->sizeD, r.d) << what;
        EXPECT_EQ(e->hitRadius[0], r.circle) << what;
    }
}

// The frame each type dies in: its own death sound (19 or 20, the second set's copies 35
// and 36 under set 2), and the state it leaves.
TEST_F(StdEnemyRulesTest, EachTypeDiesWithItsOwnSoundIntoItsOwnState)
{
    constexpr int NONE = -1;
    const struct {
        uint16_t set;
        int32_t type;
        int16_t subType;
        int sound;
        uint16_t after;
    } rows[] = {
        {STDSET_1, 0, 0, 20, ENEMY_DESTROYED},  {STDSET_1, 1, 0, 19, ENEMY_REMOVE},
        {STDSET_1, 2, 0, NONE, ENEMY_FINISHED}, {STDSET_1, 3, 0, 19, ENEMY_REMOVE},
        {STDSET_1, 5, 0, NONE, ENEMY_REMOVE},   {STDSET_1, 6, 0, 20, ENEMY_REMOVE},
        {STDSET_1, 7, 0, NONE, ENEMY_REMOVE},   {STDSET_1, 8, 0, 19, ENEMY_REMOVE},
        {STDSET_1, 9, 0, 20, ENEMY_REMOVE},     {STDSET_1, 10, 0, 20, ENEMY_DESTROYED},
        {STDSET_1, 11, 0, 20, ENEMY_REMOVE},    {STDSET_1, 12, 0, NONE, ENEMY_DESTROYED},
        {STDSET_1, 13, 0, NONE, ENEMY_FINISHED}, {STDSET_1, 14, 0, 20, ENEMY_REMOVE},
        {STDSET_1, 15, 0, 19, ENEMY_REMOVE},    {STDSET_1, 23, 0, NONE, ENEMY_REMOVE},
        {STDSET_1, 23, 1, NONE, ENEMY_REMOVE},  {STDSET_2, 0, 0, 36, ENEMY_DESTROYED},
        {STDSET_2, 4, 0, 35, ENEMY_FINISHED},   {STDSET_2, 8, 0, 36, ENEMY_REMOVE},
        {STDSET_2, 10, 0, 36, ENEMY_DESTROYED}, {STDSET_2, 12, -1, 36, ENEMY_DESTROYED},
        {STDSET_2, 15, 0, 36, ENEMY_REMOVE},    {STDSET_2, 16, 0, 35, ENEMY_REMOVE},
        {STDSET_2, 17, 0, 35, ENEMY_REMOVE},
    };
    SoundRequests sounds;
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "set " << r.set + 1 << " type " << r.type << " sub-type " << r.subType);
        InitAllEffects();
        InitAllBullets();
        Enemy* e = SpawnAlone(r.set, r.type, r.subType, 500.0, 200.0);
        RunFrames(1);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        e->state = ENEMY_DYING;
        SoundRequests::Clear();
        RunFrames(1);
        // The explosions ask for their own sound besides, 20 or 36 for most of them, so only
        // the death sound asked for is looked for.
        if (r.sound != NONE) {
            EXPECT_TRUE(gSeRequest[r.sound]) << "sound " << r.sound;
        }
        EXPECT_EQ(e->state, r.after);
    }
    SoundRequests::Clear();
    gStandardSet = STDSET_1;
}

// The parts each type hangs in its two lists as it sets up: the part's type, its offset
// from the body or from the part it hangs on, its first frame, and in list A brightness 192.
TEST_F(StdEnemyRulesTest, EachTypeHangsItsOwnPartsInItsLists)
{
    struct Entry {
        char list;
        int index;
        int32_t type;
        int x, y;
        int32_t frame;   // ANY: a walking leg, which shows its own pose from its first frame
        int parent;      // index in the same list, -1: the body
    };
    constexpr int32_t ANY = -99;
    const auto legs = [](char list, int32_t type, int x1, int x2, int y, int step) {
        return std::vector<Entry>{{list, 0, type, x1, y, 0, -1},   {list, 1, type, step, 0, 2, 0},
                                  {list, 2, type, step, 0, 4, 1},  {list, 3, type, x2, y, 1, -1},
                                  {list, 4, type, step, 0, 3, 3},  {list, 5, type, step, 0, 5, 4}};
    };
    const auto join = [](std::vector<Entry> a, const std::vector<Entry>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The heavy walker's nine: two legs of type 6 from (-31, y0) and (31, y0) and the spine of
    // type 7 from (0, y0), each chained on by (27, 0) twice.
    const auto heavy = [](char list, int y0, std::vector<int32_t> f) {
        return std::vector<Entry>{{list, 0, 6, -31, y0, f[0], -1}, {list, 1, 6, 27, 0, f[1], 0},
                                  {list, 2, 6, 27, 0, f[2], 1},    {list, 3, 6, 31, y0, f[3], -1},
                                  {list, 4, 6, 27, 0, f[4], 3},    {list, 5, 6, 27, 0, f[5], 4},
                                  {list, 6, 7, 0, y0, f[6], -1},   {list, 7, 7, 27, 0, f[7], 6},
                                  {list, 8, 7, 27, 0, f[8], 7}};
    };
    const std::vector<int32_t> floorFrames{0, 2, 4, 1, 3, 5, 0, 1, 2}, ceilingFrames{6, 8, 10, 7, 9, 11, 3, 4, 5};
    const struct {
        uint16_t set;
        int32_t type;
        int16_t subType;
        std::vector<Entry> entries;
    } rows[] = {
        {STDSET_2, 4, 0, join(heavy('A', 17, floorFrames), heavy('B', 17, floorFrames))},
        {STDSET_2, 4, 4, join(heavy('A', -17, ceilingFrames), heavy('B', -17, ceilingFrames))},
        {STDSET_1, 0, 0, {{'B', 0, 0, 0, 0, 0, -1}}},
        {STDSET_1, 5, 0, {{'B', 0, 1, 0, 0, 0, -1}}},
        {STDSET_1, 9, 0, {{'B', 0, 0, 0, 0, 1, -1}}},
        {STDSET_1, 1, 0, {{'A', 0, 2, 0, 8, ANY, -1}, {'B', 0, 2, 0, 8, ANY, -1}, {'B', 1, 3, 3, -19, 0, -1}}},
        {STDSET_1, 2, 0, {{'A', 0, 4, 0, 0, 0, -1}, {'A', 1, 4, 74, 0, 1, 0}, {'A', 2, 4, 86, 0, 2, 1},
                          {'A', 3, 5, -57, -24, 0, -1}, {'B', 0, 4, 0, 0, 0, -1}, {'B', 1, 4, 74, 0, 1, 0},
                          {'B', 2, 4, 86, 0, 2, 1}}},
        {STDSET_1, 3, 0, {{'A', 0, 11, 0, 16, ANY, -1}, {'B', 0, 11, 0, 16, ANY, -1}, {'B', 1, 11, 4, -22, 8, -1}}},
        {STDSET_1, 8, 0, {{'A', 0, 13, 0, 0, ANY, -1}, {'B', 0, 13, 0, 0, ANY, -1}, {'B', 1, 13, -9, -18, 8, -1}}},
        {STDSET_1, 13, 0, {{'A', 0, 17, 0, 0, 0, -1}, {'A', 1, 17, 32, 0, 1, 0}, {'A', 2, 17, 51, 0, 2, 1},
                           {'A', 3, 18, -65, -32, 0, -1}, {'B', 0, 17, 0, 0, 0, -1}, {'B', 1, 17, 32, 0, 1, 0},
                           {'B', 2, 17, 51, 0, 2, 1}}},
        {STDSET_1, 15, 0, {{'A', 0, 12, 0, 0, ANY, -1}, {'B', 0, 12, 0, 0, ANY, -1}}},
        {STDSET_2, 8, 0, {{'B', 0, 17, 0, 0, 0, -1}}},
        {STDSET_2, 12, -1, {{'B', 0, 12, 8, 0, 0, -1}}},
        {STDSET_2, 15, 0, {{'B', 0, 16, 0, 0, 0, -1}}},
        {STDSET_2, 16, 0,
         join(join(legs('A', 14, -9, 9, 9, 13), {{'A', 6, 14, 4, -8, 6, -1}}), legs('B', 14, -9, 9, 9, 13))},
        {STDSET_2, 17, 0,
         join(join(legs('A', 15, -9, 9, -9, 13), {{'A', 6, 15, 4, 8, 6, -1}}), legs('B', 15, -9, 9, -9, 13))},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "set " << r.set + 1 << " type " << r.type << " sub-type " << r.subType);
        Enemy* e = SpawnAlone(r.set, r.type, r.subType, 500.0, 200.0);
        RunFrames(1);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        int counted[2] = {0, 0};
        for (int list = 0; list < 2; ++list)
            for (uint16_t slot : list == 0 ? e->partsA : e->partsB) counted[list] += slot != NO_SLOT;
        int wanted[2] = {0, 0};
        for (const Entry& n : r.entries) {
            SCOPED_TRACE(testing::Message() << "list " << n.list << " entry " << n.index);
            const uint16_t* list = n.list == 'A' ? e->partsA : e->partsB;
            ++wanted[n.list == 'A' ? 0 : 1];
            const Part* p = PartOfEntry(list[n.index]);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->typeId, n.type);
            EXPECT_EQ(p->offsetX, n.x);
            EXPECT_EQ(p->offsetY, n.y);
            if (n.frame != ANY) {
                EXPECT_EQ(p->frame, n.frame);
            }
            EXPECT_EQ(p->parentPart, n.parent < 0 ? nullptr : PartOfEntry(list[n.parent]));
            if (n.list == 'A') {
                EXPECT_EQ(p->brightness, 192);
            }
        }
        EXPECT_EQ(counted[0], wanted[0]) << "list A holds no more";
        EXPECT_EQ(counted[1], wanted[1]) << "list B holds no more";
    }
    gStandardSet = STDSET_1;
}

// The types that wait for the view: on a rightward scroll each comes in once its view x is
// at most 400 - depth x 800 / 15 (depth: its sub-type, or 0 where the type fixes it), and
// one that comes in past the right edge is put its own x margin beyond it. Sub-type 3 puts
// the line at 240 where the depth is the sub-type; the heavy walker's 3 is its floor form.
TEST_F(StdEnemyRulesTest, EachWaitingTypeEntersAtItsLineAndItsMarginBeyondTheEdge)
{
    const struct {
        uint16_t set;
        int32_t type;
        int16_t subType;
        double line;
        double xMargin;   // -1: it came in inside the view and stays where it was
    } rows[] = {
        {STDSET_1, 1, 0, 400.0, 48.0},   {STDSET_1, 1, 3, 240.0, -1.0},  {STDSET_1, 2, 0, 400.0, 80.0},
        {STDSET_1, 3, 0, 400.0, 48.0},   {STDSET_1, 3, 3, 240.0, -1.0},  {STDSET_1, 5, 0, 400.0, 32.0},
        {STDSET_1, 5, 3, 240.0, -1.0},   {STDSET_1, 8, 0, 400.0, 48.0},  {STDSET_1, 11, 0, 400.0, 16.0},
        {STDSET_1, 11, 3, 240.0, -1.0},  {STDSET_1, 13, 0, 400.0, 80.0}, {STDSET_1, 13, 3, 240.0, -1.0},
        {STDSET_1, 14, 0, 400.0, 16.0},  {STDSET_1, 14, 3, 240.0, -1.0}, {STDSET_1, 15, 0, 400.0, 32.0},
        {STDSET_1, 15, 3, 240.0, -1.0},  {STDSET_2, 4, 3, 400.0, 128.0}, {STDSET_2, 4, 7, 400.0, 128.0},
        {STDSET_2, 8, 0, 400.0, 24.0},   {STDSET_2, 8, 3, 240.0, -1.0},  {STDSET_2, 15, 3, 400.0, 48.0},
        {STDSET_2, 16, 0, 400.0, 48.0},  {STDSET_2, 16, 3, 240.0, -1.0}, {STDSET_2, 17, 0, 400.0, 48.0},
        {STDSET_2, 17, 3, 240.0, -1.0},
    };
    gScrollDir = 0;
    gScrollSpeed = 1.0;
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "set " << r.set + 1 << " type " << r.type << " sub-type " << r.subType);
        Enemy* e = SpawnAlone(r.set, r.type, r.subType, 384.0 + r.line + 0.5, 200.0);
        ASSERT_NE(e, nullptr);
        RunFrames(3);
        EXPECT_EQ(e->state, ENEMY_NEW) << "half a pixel short of its line";
        e->mapX = 384.0 + r.line;
        RunFrames(1);
        ASSERT_EQ(e->state, ENEMY_ACTIVE) << "on its line";
        EXPECT_EQ(e->mapX - 384.0, r.xMargin < 0 ? r.line : 384.0 + r.xMargin);
    }
    gStandardSet = STDSET_1;
}

// The same on a downward scroll, in y: the line is 208 - depth x 416 / 15, and one that
// comes in past the bottom (depth 0) or the top (depth 15) edge is put its y margin beyond
// that edge, the walkers then shifted by their set-up's own amount. The two striders
// have no y margin and so never come in on a scroll that does not move across.
TEST_F(StdEnemyRulesTest, EachWaitingTypeEntersAtItsLineInYAndItsYMarginBeyondTheEdge)
{
    const struct {
        uint16_t set;
        int32_t type;
        int16_t subType;
        double line;
        double viewY;   // where it stands once in, NAN: it never comes in
    } rows[] = {
        {STDSET_1, 1, 0, 208.0, 192 + 48 - 24},    {STDSET_1, 14, 15, -208.0, -192 - 16},
        {STDSET_1, 2, 0, 208.0, NAN},              {STDSET_1, 3, 0, 208.0, 192 + 48 - 32},
        {STDSET_1, 5, 0, 208.0, 192 + 32},         {STDSET_1, 5, 15, -208.0, -192 - 32},
        {STDSET_1, 8, 0, 208.0, 192 + 48 - 32},    {STDSET_1, 11, 15, -208.0, -192 - 16},
        {STDSET_1, 13, 0, 208.0, NAN},             {STDSET_1, 14, 0, 208.0, 192 + 16},
        {STDSET_1, 15, 0, 208.0, 192 + 32 - 8},    {STDSET_2, 4, 3, 208.0, 192 + 128},
        {STDSET_2, 4, 7, 208.0, 192 + 128},        {STDSET_2, 8, 0, 208.0, 192 + 24},
        {STDSET_2, 8, 15, -208.0, -192 - 24},      {STDSET_2, 15, 3, 208.0, 192 + 48},
        {STDSET_2, 16, 0, 208.0, 192 + 48 - 19},   {STDSET_2, 17, 15, -208.0, -192 - 48 + 19},
    };
    gScrollDir = 256;
    gScrollSpeed = 1.0;
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "set " << r.set + 1 << " type " << r.type << " sub-type " << r.subType);
        Enemy* e = SpawnAlone(r.set, r.type, r.subType, 384.0, 192.0 + r.line + 0.5);
        ASSERT_NE(e, nullptr);
        RunFrames(3);
        EXPECT_EQ(e->state, ENEMY_NEW) << "half a pixel short of its line";
        e->mapY = 192.0 + r.line;
        RunFrames(1);
        if (std::isnan(r.viewY)) {
            EXPECT_EQ(e->state, ENEMY_NEW);
            continue;
        }
        ASSERT_EQ(e->state, ENEMY_ACTIVE) << "on its line";
        EXPECT_EQ(e->mapY - 192.0, r.viewY);
    }
    gScrollDir = 0;
    gStandardSet = STDSET_1;
}

// The jet sets itself up in its first frame: its values in order, its gun last, so that a
// full part pool removes it before it is ever active.
TEST_F(StdEnemyRulesTest, SetUpWritesTheTypesValuesAndAFullPartPoolRemovesTheEnemyUnscored)
{
    Enemy* jet = Spawn(0, 0, 400.0, 200.0);
    ASSERT_NE(jet, nullptr);
    RunFrames(1);
    EXPECT_EQ(jet->state, ENEMY_ACTIVE);
    EXPECT_EQ(jet->hitPoints, 1);
    EXPECT_EQ(jet->maxHitPoints, 1);
    EXPECT_EQ(jet->scoreValue, 200);
    EXPECT_EQ(jet->radius, 24.0);
    EXPECT_EQ(jet->cullMargin, -1.0);
    EXPECT_EQ(jet->hitRadius[0], 14);
    EXPECT_EQ(jet->hitRadius[1], 0);
    EXPECT_EQ(jet->speed, 3.2);
    ASSERT_EQ(jet->partCountB, 1);
    EXPECT_EQ(gParts[jet->partsB[0]].typeId, 0);
    EXPECT_EQ(jet->partCountA, 0);

    InitAllEnemies();
    InitAllParts();
    for (Part& p : gParts) p.typeId = QUIET_PART_TYPE;
    Enemy* unlucky = Spawn(0, 0, 400.0, 200.0);
    const int slot = static_cast<int>(unlucky - gEnemies);
    RunFrames(1);
    EXPECT_EQ(unlucky->state, ENEMY_REMOVE);
    RunFrames(1);
    EXPECT_EQ(gEnemies[slot].typeId, -1) << "gone on the next frame";
    EXPECT_EQ(gScore, 0);
    for (const Effect& fx : gEffects) EXPECT_EQ(fx.state, EFFECT_FREE) << "no explosion";
}

TEST_F(StdEnemyRulesTest, AChildReportsItsEndToItsParentOnlyWhileTheParentIsStillThere)
{
    Enemy* parent = MakeEnemy(170, 300.0, 200.0);
    Enemy* child = Spawn(0, 0, 400.0, 200.0, 512, parent);
    child->state = ENEMY_DESTROYED;
    ReportEndAndRemove(child);
    EXPECT_EQ(parent->childrenEnded, 1u);
    EXPECT_EQ(parent->childrenDestroyed, 1u);
    EXPECT_EQ(child->state, ENEMY_REMOVE);

    Enemy* escaped = Spawn(0, 0, 400.0, 200.0, 512, parent);
    escaped->state = ENEMY_FINISHED;
    ReportEndAndRemove(escaped);
    EXPECT_EQ(parent->childrenEnded, 2u);
    EXPECT_EQ(parent->childrenDestroyed, 1u);

    Enemy* orphan = Spawn(0, 0, 400.0, 200.0, 512, parent);
    InitEnemy(parent);    // the parent's slot was freed
    orphan->state = ENEMY_DESTROYED;
    ReportEndAndRemove(orphan);
    EXPECT_EQ(parent->childrenEnded, 0u);
    EXPECT_EQ(orphan->state, ENEMY_REMOVE);
}

struct HitSoundCase { int32_t type; uint16_t set; int slot; };

class StdHitSound : public StdEnemyTest, public testing::WithParamInterface<HitSoundCase> {};

// The second set's types that carry selector 2 ask for the hit sound of the set that is not
// loaded; the others that of the loaded set.
TEST_P(StdHitSound, AHitAsksForTheSoundOfTheTypesSelector)
{
    gSeVolume = 100;
    gSeHandles[17] = gSeHandles[33] = -1;
    for (uint8_t& r : gSeRequest) r = 0;
    for (uint16_t& c : gSeCooldown) c = 0;
    gStandardSet = GetParam().set;
    gPlayerMapX = 100.0;
    Enemy* e = Spawn(GetParam().type, 0, 400.0, 192.0);
    ASSERT_NE(e, nullptr);
    UpdateEnemyRange(0, ENEMY_POOL_SIZE, gPlayerMapX, gPlayerMapY);
    ASSERT_EQ(e->state, ENEMY_ACTIVE);
    DamageEnemy(e, 1);
    EXPECT_EQ(gSeRequest[GetParam().slot], 1);
    EXPECT_EQ(gSeRequest[GetParam().slot == 17 ? 33 : 17], 0);
}

INSTANTIATE_TEST_SUITE_P(Types, StdHitSound,
                         testing::Values(HitSoundCase{5, STDSET_2, 17}, HitSoundCase{6, STDSET_2, 17},
                                         HitSoundCase{7, STDSET_2, 17}, HitSoundCase{1, STDSET_2, 33},
                                         HitSoundCase{3, STDSET_2, 33}, HitSoundCase{6, STDSET_1, 17},
                                         HitSoundCase{5, STDSET_1, 17}));

} // namespace
