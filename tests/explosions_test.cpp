/*
 * Checks the explosion spawners through the state they leave behind: how many random numbers each
 * one draws, which spark, flash, debris and bullet kinds it produces for a set and colour, where
 * gravity sends its debris, how far its pieces reach, and which sound it requests. A table of
 * named spawners gives every spawner one call signature, so each test can loop over all of them or
 * pick a few by name. LookOfPools sorts the live effects and bullets into a summary that the tests
 * compare with expected rows. SetUp() is called again before each case, so every spawn starts from
 * fresh pools and globals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "playfield/effect_pool.h"
#include "playfield/explosions.h"
#include "core/trig_tables.h"
#include "tests/effect_fixture.h"
#include "tests/map_fixture.h"
#include "tests/random_draws.h"
#include "tests/sound_requests.h"

using Explosions = QuietPlayField;

namespace {

// One entry per spawner. Spawners that take fewer arguments are wrapped in lambdas that ignore the
// extraDebris flag, the colour, or both, so every entry is called the same way.
struct Spawner {
    const char* name;
    std::function<void(uint8_t extraDebris, int16_t colour, double x, double y)> spawn;
};

// Built once, on the first call, as a function-local static. Its order is the order in which the
// loops below visit the spawners.
const std::vector<Spawner>& Spawners()
{
    static const std::vector<Spawner> spawners = {
        {"huge", SpawnHugeExplosion},
        {"large", SpawnLargeExplosion},
        {"largeB", SpawnLargeExplosionB},
        {"medium", SpawnMediumExplosion},
        {"small", [](uint8_t, int16_t, double x, double y) { SpawnSmallExplosion(x, y); }},
        {"smallB", SpawnSmallExplosionB},
        {"smallC", SpawnSmallExplosionC},
        {"tiny", [](uint8_t, int16_t colour, double x, double y) { SpawnTinyExplosion(colour, x, y); }},
        {"flyer", [](uint8_t, int16_t, double x, double y) { SpawnFlyerExplosion(x, y); }},
        {"deathBurst", [](uint8_t, int16_t, double x, double y) { SpawnDeathBurst(x, y); }},
    };
    return spawners;
}

// Linear search by name. An unknown name throws std::invalid_argument, so a mistyped name in a
// case table fails the test rather than quietly selecting a spawner.
const Spawner& SpawnerNamed(const std::string& name)
{
    for (const Spawner& s : Spawners())
        if (name == s.name) return s;
    throw std::invalid_argument(name);
}

// Makes both pools look full: every effect is marked active and every bullet gets a non-negative
// type, which LookOfPools counts as live.
void FillEffectsAndBullets()
{
    for (Effect& e : gEffects) e.state = EFFECT_ACTIVE;
    for (Bullet& b : gBullets) b.typeId = 3;
}

// Summary of the pools after a spawn. Effects with variant 1 are split into debris (kinds 5-7 or
// 13-15) and sparks. Any other live effect counts as the flash. Bullets with a non-negative type
// are the debris bullets.
struct Look {
    std::multiset<int> sparkKinds;    // variant explosion kinds
    int flashKind = -1;
    int flashCount = 0;
    uint16_t flashAngle = 0;
    std::multiset<int> showerKinds;   // variant debris kinds
    std::vector<const Bullet*> bullets;
};

// The flash fields keep the kind and angle of the last non-variant effect found, so they describe
// a single flash only when flashCount is 1, which the tests check.
Look LookOfPools()
{
    Look look;
    for (const Effect& e : gEffects) {
        if (e.state == EFFECT_FREE) continue;
        bool debris = (e.kind >= 5 && e.kind <= 7) || (e.kind >= 13 && e.kind <= 15);
        if (e.variant == 1 && debris) look.showerKinds.insert(e.kind);
        else if (e.variant == 1) look.sparkKinds.insert(e.kind);
        else {
            look.flashKind = e.kind;
            look.flashAngle = e.drawAngle;
            ++look.flashCount;
        }
    }
    for (const Bullet& b : gBullets)
        if (b.typeId >= 0) look.bullets.push_back(&b);
    return look;
}

} // namespace

// The expected pairs hold the draw counts with and without the debris shower. For example, the
// huge shower costs 105 - 45 = 60 extra draws. The small, tiny, flyer and death-burst entries
// ignore extraDebris, so both of their counts are equal.
TEST_F(Explosions, EachSpawnerDrawsTheSameRandomNumbersWhetherThePoolsHaveRoomOrNot)
{
    // Random numbers each spawner draws with and without its debris shower.
    const std::map<std::string, std::pair<int, int>> expected = {
        {"huge", {105, 45}},   {"large", {89, 41}},  {"largeB", {89, 41}}, {"medium", {82, 40}},
        {"small", {53, 53}},   {"smallB", {47, 23}}, {"smallC", {33, 15}}, {"tiny", {17, 17}},
        {"flyer", {9, 9}},     {"deathBurst", {1, 1}},
    };
    // Each state changes one condition a spawner could look at before drawing: no room in the
    // pools, a position far outside the view, reversed gravity, or a cleared stage. The draw count
    // must be the same in all of them.
    enum PoolState { EMPTY, FULL, OFF_VIEW, GRAVITY_INVERTED, STAGE_CLEARED };
    for (const Spawner& s : Spawners()) {
        for (int state = EMPTY; state <= STAGE_CLEARED; ++state) {
            for (uint8_t extra : {uint8_t{1}, uint8_t{0}}) {
                for (int16_t colour : {int16_t{1}, int16_t{2}, int16_t{0}}) {
                    SCOPED_TRACE(testing::Message() << s.name << " pools " << state << " debris " << int(extra)
                                                    << " colour " << colour);
                    SetUp();
                    double x = 400.0, y = 200.0;
                    if (state == FULL) FillEffectsAndBullets();
                    if (state == OFF_VIEW) x = -5000.0;
                    if (state == GRAVITY_INVERTED) gGravity = -GRAVITY_DEFAULT;
                    if (state == STAGE_CLEARED) gStageCleared = 1;
                    // Counts the random draws made while the spawn runs. Comparing counts across
                    // the states shows that no condition skips or adds a draw.
                    int draws = DrawsMadeBy([&] { s.spawn(extra, colour, x, y); });
                    const auto& counts = expected.at(s.name);
                    EXPECT_EQ(draws, extra == 1 ? counts.first : counts.second);
                }
            }
        }
    }
}

TEST_F(Explosions, TheColourSelectorPicksTheLookOfOneSetOrTheMix)
{
    struct Case {
        const char* spawner;
        uint16_t set;
        int16_t colour;
        std::set<int> sparks;
        int sparkCount;
        int flash;
        int showerLow, showerHigh, showerCount;
        double margin;
        int bulletCount;
    };
    // Each row holds the set, the colour, the expected spark kinds and their count, the flash
    // kind, the debris kind range and count, the bullet cull margin and the bullet count. Colour 1
    // keeps the loaded set's look and colour 2 switches to the other set. For example, huge with
    // STDSET_1 and colour 2 matches huge with STDSET_2 and colour 1: sparks 17, flash 16, debris
    // 13-15, margin 1001. Colour 0 mixes the two, with sparks 17, flash 0 and margin 1002.
    const Case cases[] = {
        {"huge", STDSET_1, 1, {1}, 10, 0, 5, 7, 10, 1000.0, 5},
        {"huge", STDSET_2, 1, {17}, 10, 16, 13, 15, 10, 1001.0, 5},
        {"huge", STDSET_1, 2, {17}, 10, 16, 13, 15, 10, 1001.0, 5},
        {"huge", STDSET_2, 2, {1}, 10, 0, 5, 7, 10, 1000.0, 5},
        {"huge", STDSET_1, 0, {17}, 10, 0, 5, 7, 10, 1002.0, 5},
        {"large", STDSET_1, 1, {1, 2}, 9, 0, 5, 7, 8, 1000.0, 4},
        {"largeB", STDSET_2, 1, {17, 27}, 9, 17, 13, 15, 8, 1001.0, 4},
        {"medium", STDSET_1, 1, {2, 3}, 9, 1, 6, 7, 7, 1000.0, 3},
        {"medium", STDSET_2, 1, {27}, 9, 17, 14, 15, 7, 1001.0, 3},
        {"small", STDSET_1, 1, {2, 3}, 5, 1, 6, 7, 5, 1000.0, 2},
        {"smallB", STDSET_1, 0, {27}, 5, 2, 6, 7, 4, 1002.0, 2},
        {"smallC", STDSET_2, 1, {27}, 3, 27, 14, 15, 3, 1001.0, 2},
        {"tiny", STDSET_1, 0, {27}, 4, 3, 0, 0, 0, 0.0, 0},
        {"tiny", STDSET_2, 0, {27}, 4, 3, 0, 0, 0, 0.0, 0},
        {"tiny", STDSET_1, 1, {3}, 4, 3, 0, 0, 0, 0.0, 0},
        {"flyer", STDSET_2, 0, {27}, 2, 27, 0, 0, 0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spawner << " set " << c.set << " colour " << c.colour);
        SetUp();
        gStandardSet = c.set;
        SpawnerNamed(c.spawner).spawn(1, c.colour, 400.0, 200.0);
        Look look = LookOfPools();
        // Comparing as a std::set checks which kinds appear. The multiset size on the next line
        // checks how many sparks there are in total.
        EXPECT_EQ(std::set<int>(look.sparkKinds.begin(), look.sparkKinds.end()), c.sparks);
        EXPECT_EQ(static_cast<int>(look.sparkKinds.size()), c.sparkCount);
        EXPECT_EQ(look.flashCount, 1);
        EXPECT_EQ(look.flashKind, c.flash);
        EXPECT_EQ(static_cast<int>(look.showerKinds.size()), c.showerCount);
        for (int k : look.showerKinds) {
            EXPECT_GE(k, c.showerLow);
            EXPECT_LE(k, c.showerHigh);
        }
        EXPECT_EQ(static_cast<int>(look.bullets.size()), c.bulletCount);
        for (const Bullet* b : look.bullets) {
            EXPECT_EQ(b->typeId, 15);
            EXPECT_EQ(b->cullMargin, c.margin);
            // Debris bullets are placed in the second slot group first, so each one's slot index
            // is 128 or more.
            EXPECT_GE(b->slotIndex, 128);   // the second slot group first
        }
    }
}

TEST_F(Explosions, TheHugeFlashIsUnturnedAndTheDebrisShowerIsOptional)
{
    SpawnHugeExplosion(0, 1, 400.0, 200.0);
    Look look = LookOfPools();
    EXPECT_EQ(look.flashAngle, 0);
    EXPECT_TRUE(look.showerKinds.empty());
    EXPECT_EQ(look.bullets.size(), 5u);

    SetUp();
    // Only an extraDebris value of exactly 1 throws the shower. Any other non-zero value, such as
    // 7, leaves it out just as 0 does.
    SpawnHugeExplosion(7, 1, 400.0, 200.0);   // only 1 asks for the shower
    EXPECT_TRUE(LookOfPools().showerKinds.empty());
}

TEST_F(Explosions, DebrisBulletsFlyEvenAfterTheStageIsCleared)
{
    gStageCleared = 1;
    SpawnMediumExplosion(0, 1, 400.0, 200.0);
    EXPECT_EQ(LookOfPools().bullets.size(), 3u);
    SetUp();
    // The bullets' cull margin is 1000 or so, so a spawn 2000 pixels to the left produces no
    // bullets. The cleared-stage spawn above still produces all 3.
    SpawnMediumExplosion(0, 1, 400.0 - 2000.0, 200.0);   // far beyond the cull margin
    EXPECT_TRUE(LookOfPools().bullets.empty());
}

TEST_F(Explosions, InvertedGravityThrowsDebrisDownExceptFromTheLargeExplosion)
{
    struct Case { const char* spawner; double gravity; bool down; };
    // A positive sine means a downward throw. Gravity of 0 also throws down, as the smallC row
    // shows. The large explosion throws up whatever the gravity.
    const Case cases[] = {
        {"huge", GRAVITY_DEFAULT, false},  {"huge", -GRAVITY_DEFAULT, true},
        {"largeB", -GRAVITY_DEFAULT, true}, {"medium", -GRAVITY_DEFAULT, true},
        {"small", -GRAVITY_DEFAULT, true},  {"smallC", 0.0, true},
        {"large", GRAVITY_DEFAULT, false}, {"large", -GRAVITY_DEFAULT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spawner << " gravity " << c.gravity);
        SetUp();
        gGravity = c.gravity;
        SpawnerNamed(c.spawner).spawn(1, 1, 400.0, 200.0);
        int pieces = 0;
        for (const Effect& e : gEffects) {
            if (e.state == EFFECT_FREE || e.variant != 1 || !((e.kind >= 5 && e.kind <= 7))) continue;
            ++pieces;
            EXPECT_EQ(gSinTable[e.moveAngle] > 0, c.down) << e.moveAngle;
        }
        EXPECT_GT(pieces, 0);
        Look look = LookOfPools();
        EXPECT_FALSE(look.bullets.empty());
        for (const Bullet* b : look.bullets) {
            // The angle is checked to be in 0..1023 before it indexes gSinTable, so a bad angle
            // fails the test instead of reading outside the table.
            ASSERT_GE(b->angle, 0);
            ASSERT_LT(b->angle, 1024);
            EXPECT_EQ(gSinTable[b->angle] > 0, c.down) << b->angle;
        }
    }
}

TEST_F(Explosions, SelectEffectKindVariantTranslatesOnlyTheSparkKinds)
{
    // Each row is {kind, colour, expected}. Kinds 0-3 and 101-103 are translated: 0 with colour 1
    // becomes 16, but with colour 2 it stays 0, and 101 becomes 117 with colour 1 or 2. Colour 0
    // leaves every kind as it is. Kinds outside those ranges, such as 4, 100, -5 and 117, always
    // pass through unchanged.
    const int16_t cases[][3] = {
        {0, 1, 16},    {0, 2, 0},      {1, 1, 17},     {1, 2, 1},     {2, 1, 27},   {3, 1, 27},
        {3, 0, 3},     {101, 2, 117},  {101, 1, 117},  {101, 0, 101}, {102, 2, 127}, {103, -1, 127},
        {103, 0, 103}, {4, 1, 4},      {100, 1, 100},  {-5, 1, -5},   {117, 1, 117},
    };
    for (const auto& c : cases) EXPECT_EQ(SelectEffectKindVariant(c[0], c[1]), c[2]) << c[0] << ", " << c[1];
}

TEST_F(Explosions, AfterAStormHasPlayedOutBothLayersAreEmptyAgain)
{
    // Debris lands on a floor or falls away; the pools overflow for a while.
    std::vector<std::vector<int>> rows(12, std::vector<int>(30, 0));
    // The bottom row of the 12-by-30 grid is solid, giving falling debris a floor to land on.
    rows[11] = std::vector<int>(30, 1);
    UseCollisionGrid(rows);
    gStage = 4;
    for (int frame = 0; frame < 120; ++frame) {
        // The positions cycle deterministically. x steps by 37 modulo 600 across 100..699, and y
        // steps by 53 modulo 280 across 60..339, so spawns spread over the view.
        double x = 100.0 + (frame * 37) % 600;
        double y = 60.0 + (frame * 53) % 280;
        int16_t colour = static_cast<int16_t>(frame % 3);
        for (const Spawner& s : Spawners()) s.spawn(1, colour, x, y);
        if (frame % 10 == 0) SpawnEffect(4, 0, 0, 0, x, y, frame % 20 == 0 ? 1.0 : 0.0, 1.0);
        for (int16_t kind : {9, 21, 25, 28, 29, 30}) SpawnEffect(kind, 0, 0, 1, x, y, 1.0, 1.0);
        SpawnEffect(22, 0, 700, 0, x, y, 3.0, 1.0);
        SpawnEffect(126, 0, 0, 0, x, y, 2.0, 1.0);
        if (frame == 60) {
            // By the middle of the storm every entry of the back layer is in use: the count over
            // 0..EFFECT_LAYER1_FIRST equals that layer's size.
            EXPECT_EQ(CountInUse(0, EFFECT_LAYER1_FIRST), EFFECT_LAYER1_FIRST);
        }
        RunFrames(1);
    }
    // Four hundred quiet frames give every effect time to land, burn out or leave, so both layers
    // must drain to zero.
    RunFrames(400);
    EXPECT_EQ(CountInUse(0, EFFECT_LAYER1_FIRST), 0);
    EXPECT_EQ(CountInUse(EFFECT_LAYER1_FIRST, EFFECT_POOL_SIZE), 0);
}

// Over many explosions each recipe's sparks fill exactly their ring (the first sparks out
// to d - 1, the second to half that) and their range of speeds, and each debris bullet
// fills exactly its slice: 32
// steps below the bases 624 and 688, 32 above 752, 816 and 880.
TEST_F(Explosions, SparksAndDebrisBulletsFillExactlyTheirRecipesReach)
{
    struct Case {
        const char* spawner;
        double nearest, farthest;           // spark distance from the centre
        int speedLow, speedHigh;            // the speed numerator's range
        std::vector<int> bases;
        double bulletSpeed;
    };
    // In the speed checks, the slowest spark comes from the second sparks, so speedLow is divided
    // by 20; the fastest comes from the first sparks, so speedHigh is divided by 10. For huge this
    // gives 80 / 20 = 4.0 and 119 / 10 = 11.9. The tiny and flyer sparks start at least 4 pixels
    // from the centre and throw no bullets.
    const Case cases[] = {
        {"huge", 0.0, 15.0, 80, 119, {624, 688, 752, 816, 880}, 9.8},
        {"large", 0.0, 11.0, 60, 89, {624, 688, 816, 880}, 9.2},
        {"largeB", 0.0, 11.0, 60, 89, {624, 688, 816, 880}, 9.2},
        {"medium", 0.0, 13.0, 48, 71, {624, 752, 880}, 8.6},
        {"small", 0.0, 7.0, 36, 53, {624, 880}, 8.0},
        {"smallB", 0.0, 7.0, 36, 53, {624, 880}, 8.0},
        {"smallC", 0.0, 7.0, 36, 53, {624, 880}, 8.0},
        {"tiny", 4.0, 10.0, 32, 47, {}, 0.0},
        {"flyer", 4.0, 10.0, 32, 47, {}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spawner);
        double nearest = 1e9, farthest = -1.0, slowest = 1e9, fastest = -1.0;
        std::map<int, std::pair<int, int>> slices;   // base -> lowest, highest angle
        SetUp();
        for (int round = 0; round < 400; ++round) {
            InitAllEffects();
            InitAllBullets();
            SpawnerNamed(c.spawner).spawn(0, 1, 400.0, 200.0);
            for (const Effect& e : gEffects) {
                const bool debris = (e.kind >= 5 && e.kind <= 7) || (e.kind >= 13 && e.kind <= 15);
                if (e.state == EFFECT_FREE || e.variant != 1 || debris) continue;
                // Thrown along the table's direction, whose length is not quite 1.
                const double d = std::hypot(e.mapX - 400.0, e.mapY - 200.0) /
                                 std::hypot(gCosTable[e.moveAngle], gSinTable[e.moveAngle]);
                nearest = std::min(nearest, d);
                farthest = std::max(farthest, d);
                slowest = std::min(slowest, e.speed);
                fastest = std::max(fastest, e.speed);
            }
            for (const Bullet& b : gBullets) {
                if (b.typeId < 0) continue;
                int base = -1;
                for (int candidate : c.bases) {
                    // Bases below 700 cover base-32..base, and the others cover base..base+32. For
                    // example, angle 600 falls in 592..624 and belongs to 624, while 770 falls in
                    // 752..784 and belongs to 752.
                    const int low = candidate < 700 ? candidate - 32 : candidate;
                    if (b.angle >= low && b.angle <= low + 32) base = candidate;
                }
                ASSERT_NE(base, -1) << "a bullet at " << b.angle << " belongs to no base";
                EXPECT_DOUBLE_EQ(b.speed, c.bulletSpeed);
                // try_emplace seeds a base's slice with the first angle seen. The next two lines
                // widen it to the lowest and highest angles over all 400 rounds.
                auto [it, fresh] = slices.try_emplace(base, b.angle, b.angle);
                it->second.first = std::min<int>(it->second.first, b.angle);
                it->second.second = std::max<int>(it->second.second, b.angle);
            }
        }
        EXPECT_NEAR(nearest, c.nearest, 1e-9);
        EXPECT_NEAR(farthest, c.farthest, 1e-9);
        // The second sparks fly at half the speed of the first.
        EXPECT_DOUBLE_EQ(slowest, c.speedLow / 20.0);
        EXPECT_DOUBLE_EQ(fastest, c.speedHigh / 10.0);
        // Every base must have received at least one bullet, and no bullet may fall outside the
        // listed bases.
        EXPECT_EQ(slices.size(), c.bases.size());
        for (int base : c.bases) {
            const std::pair<int, int> want = base < 700 ? std::pair{base - 32, base} : std::pair{base, base + 32};
            EXPECT_EQ(slices[base], want) << "base " << base;
        }
    }
}

// The debris shower: its count of pieces, how far from the centre each lands on either
// axis, the speed each is thrown at and the upward arc it flies along.
TEST_F(Explosions, TheDebrisShowerFillsExactlyItsRecipesReach)
{
    struct Case {
        const char* spawner;
        int pieces;
        int xReach;                 // x offsets -xReach..xReach
        int speedLow, speedHigh;    // the speed numerator's range
        double divisor;
    };
    // The speed of each piece is its numerator divided by the divisor: huge ranges from 64 / 12 to
    // 95 / 12. Medium uses a divisor of 24, so its pieces fly at half the speed of small's pieces,
    // whose numerators are the same.
    const Case cases[] = {
        {"huge", 10, 60, 64, 95, 12.0},  {"large", 8, 40, 48, 71, 12.0},  {"largeB", 8, 40, 48, 71, 12.0},
        {"medium", 7, 20, 36, 53, 24.0}, {"small", 5, 20, 36, 53, 12.0},  {"smallB", 4, 20, 36, 53, 12.0},
        {"smallC", 3, 20, 36, 53, 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spawner);
        SetUp();
        int left = 1000, right = -1000, top = 1000, bottom = -1000, lowAngle = 1024, highAngle = -1;
        double slowest = 1e9, fastest = -1.0;
        for (int round = 0; round < 600; ++round) {
            InitAllEffects();
            InitAllBullets();
            SpawnerNamed(c.spawner).spawn(1, 1, 400.0, 200.0);
            int pieces = 0;
            for (const Effect& e : gEffects) {
                const bool debris = (e.kind >= 5 && e.kind <= 7) || (e.kind >= 13 && e.kind <= 15);
                if (e.state == EFFECT_FREE || e.variant != 1 || !debris) continue;
                ++pieces;
                // Offsets are truncated to int, so the extremes compare exactly with the
                // whole-pixel reach, such as -60..60 for huge.
                left = std::min(left, static_cast<int>(e.mapX - 400.0));
                right = std::max(right, static_cast<int>(e.mapX - 400.0));
                top = std::min(top, static_cast<int>(e.mapY - 200.0));
                bottom = std::max(bottom, static_cast<int>(e.mapY - 200.0));
                lowAngle = std::min<int>(lowAngle, e.moveAngle);
                highAngle = std::max<int>(highAngle, e.moveAngle);
                slowest = std::min(slowest, e.speed);
                fastest = std::max(fastest, e.speed);
            }
            // The piece count is fixed for each recipe, not random, so it is checked on every one
            // of the 600 rounds.
            ASSERT_EQ(pieces, c.pieces);
        }
        EXPECT_EQ(left, -c.xReach);
        EXPECT_EQ(right, c.xReach);
        EXPECT_EQ(top, -20);
        EXPECT_EQ(bottom, 20);
        EXPECT_EQ(lowAngle, 640);
        EXPECT_EQ(highAngle, 896);
        EXPECT_DOUBLE_EQ(slowest, c.speedLow / c.divisor);
        EXPECT_DOUBLE_EQ(fastest, c.speedHigh / c.divisor);
    }
}

// Each spawner's blast is heard once, in the loaded set's copy of its sound unless the
// colour asks for the other set's look; the mixed look (any other colour) sounds like the
// first set whichever set is loaded.
TEST_F(Explosions, EachSpawnerRequestsItsOwnSoundInTheSetItsColourPicks)
{
    // Base sound number of each spawner. A spawn whose look comes from the second set requests the
    // base number plus 16.
    const std::map<std::string, int> sounds = {
        {"huge", 18},  {"large", 19},  {"largeB", 19}, {"medium", 20}, {"small", 20},
        {"smallB", 20}, {"smallC", 20}, {"tiny", 20},  {"flyer", 20},
    };
    SoundRequests requests;
    for (const Spawner& s : Spawners()) {
        if (sounds.count(s.name) == 0) continue;
        for (uint16_t set : {STDSET_1, STDSET_2}) {
            for (int16_t colour : {int16_t{0}, int16_t{1}, int16_t{2}, int16_t{5}}) {
                SCOPED_TRACE(testing::Message() << s.name << " set " << set << " colour " << colour);
                SetUp();
                SoundRequests::Clear();
                gStandardSet = set;
                s.spawn(0, colour, 400.0, 200.0);
                // The two spawners that take no colour always ask for the loaded set's look.
                const int16_t asked = std::string(s.name) == "small" || std::string(s.name) == "flyer" ? 1 : colour;
                // The +16 copy is chosen for colour 1 on STDSET_2 or colour 2 on STDSET_1. For
                // example, medium with colour 1 on STDSET_2 requests 36. Colours 0 and 5 give the
                // mixed look and always request the base sound.
                const bool otherSet = (asked == 1 && set == STDSET_2) || (asked == 2 && set == STDSET_1);
                const int sound = sounds.at(s.name);
                EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{otherSet ? sound + 16 : sound});
            }
        }
    }
    // The ship's death burst has its own sound, the same on either set.
    for (uint16_t set : {STDSET_1, STDSET_2}) {
        SetUp();
        SoundRequests::Clear();
        gStandardSet = set;
        SpawnDeathBurst(400.0, 200.0);
        // The death burst requests sound 7 once, on either set.
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{7}) << "set " << set;
    }
}
