// The ending's scenery on a quiet field: the storm's effects come from its draws in a
// fixed order; its burst calls the flash once however long it lives and the storm goes
// when the flash is full; the planet's bombardment comes
// at intervals of 8, 6, 4 and 2 frames (never from a planet that cannot have its damage:
// it goes at once), each explosion lives 42 frames, and the damage
// over the planet becomes opaque 255 frames after the planet's age 80; the rescued ship's
// eight shots leave at ages 40 to 96; the returning boss, once stopped, drifts back with the
// scroll from the 96th frame after the one it stopped in and blows up with the first set's
// flash and pieces; its arm turns toward the angles
// of its motion and facing by 3.0, 4.5 and 6.0 a frame, and by 1.0 near them, and trails
// backward only when it drifts back faster than 0.8.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <cmath>
#include <utility>
#include <vector>

#include "core/game_random.h"
#include "playfield/aim_point.h"
#include "playfield/bullet_update.h"
#include "playfield/effect_pool.h"
#include "playfield/map_scroll.h"
#include "playfield/screen_shake.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage8_ending.h"
#include "tests/cell_runs.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

constexpr int32_t STORM_CODE = 236, PLANET_CODE = 94, RESCUED_SHIP_CODE = 137, RETURNING_BOSS_CODE = 138;
constexpr int32_t FLASH = 29, BOMBARDMENT = 31, RESCUE_SHOT = 27;

class Stage8SceneryTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 8;
        gBgMode = 0;
        gBossSlot = -1;
        gSavedScrollSpeed = 10000.0;   // no boss in the way of the rescue shots
        srand_game(1);
    }
    void TearDown() override
    {
        gBgMode = 0;
        ObjectsTest::TearDown();
    }
    static void Frame() { UpdateEnemyRange(0, ENEMY_POOL_SIZE, gPlayerMapX, gPlayerMapY); }

    // The returning boss comes in from the left of the view once the ship is saved, with the
    // scroll running at the given speed.
    static Enemy* ReturningBoss(double scroll)
    {
        gShipSaved = 1;
        gBossSlot = 0;
        gScrollSpeed = scroll;
        return AllocateEnemyAt(RETURNING_BOSS_CODE, 0, ViewToMapX(-480.0), ViewToMapY(88.0));
    }

    // The ages of a record at which records of a type were allocated, over some frames.
    static std::vector<int32_t> AllocationAges(const Enemy* watched, int32_t type, int frames)
    {
        std::vector<int32_t> ages;
        std::vector<int32_t> seen(ENEMY_POOL_SIZE, -1);
        for (int f = 0; f < frames; ++f) {
            const int32_t age = watched->age;
            Frame();
            for (int i = 0; i < ENEMY_POOL_SIZE; ++i) {
                if (gEnemies[i].typeId == type && seen[i] != type) ages.push_back(age);
                seen[i] = gEnemies[i].typeId;
            }
        }
        return ages;
    }
};

TEST_F(Stage8SceneryTest, TheStormBurstsOnceAndGoesWhenTheFlashIsFull)
{
    gScrollX = -(2624.0 - 768.0);   // the view's right edge at map x 2624
    Enemy* storm = AllocateEnemyAt(STORM_CODE, 1, 0.0, 0.0);
    ASSERT_NE(storm, nullptr);
    const std::vector<int32_t> flashes = AllocationAges(storm, FLASH, 60);
    EXPECT_EQ(flashes, std::vector<int32_t>{1}) << "one burst, in the storm's first active frame";
    EXPECT_EQ(storm->phase, 1);
    EXPECT_EQ(gBgMode, 0);
    int frames = 0;
    while (storm->typeId >= 0 && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(gBgMode, 1) << "the flash is full";
    EXPECT_LT(storm->typeId, 0);
    // Frames: the set-up, the burst (the flash sets itself up in the same update), 64
    // frames of fading in, the storm's removal and its freeing.
    EXPECT_EQ(60 + frames, 1 + 1 + 64 + 1 + 1);
}

// The storm, the planet, a bombardment, the returning boss, the rescued ship and its shot are
// drawn while within their radius of the view; the storm, the boss and the ship are never
// culled (the boss is made far left of the view), a rescue shot only 256 beyond it. The
// storm's fire, the planet's damage, the boss's arm and the ship's jet hang on them.
TEST_F(Stage8SceneryTest, TheStormPlanetAndBombardmentSetUpTheirRadiiAndMargins)
{
    // The part looked at is list B's first, or list A's (the rescued ship's jet behind it).
    struct Case { int32_t code; double radius, cullMargin, partRadius; bool partInA = false; };
    const Case cases[] = {{STORM_CODE, 192.0, -1.0, 128.0},
                          {PLANET_CODE, 256.0, 256.0, 256.0},
                          {143, 64.0, 64.0, 0.0},
                          {RETURNING_BOSS_CODE, 48.0, -1.0, 32.0},
                          {RESCUED_SHIP_CODE, 128.0, -1.0, 128.0, true},
                          {139, 48.0, 256.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        InitAllEnemies();
        InitAllParts();
        Enemy* e = AllocateEnemyAt(c.code, 1, 0.0, 0.0);
        ASSERT_NE(e, nullptr);
        Frame();
        EXPECT_EQ(e->state, ENEMY_ACTIVE);
        EXPECT_EQ(e->radius, c.radius);
        EXPECT_EQ(e->cullMargin, c.cullMargin);
        if (c.partRadius > 0.0) {
            const uint16_t slot = c.partInA ? e->partsA[0] : e->partsB[0];
            ASSERT_NE(slot, NO_SLOT);
            EXPECT_EQ(gParts[slot].radius, c.partRadius);
        }
    }
}

// The storm is drawn at 1200 % from view (-704, 0), its fire 192 right of its centre at its
// own size; it creeps right at 0.2 a frame and, from the first frame it is right of view x
// -584, speeds up by 0.05 a frame and lets the scroll run past the map's first loop. It
// shakes the screen for 16 frames anew in every frame it lives.
TEST_F(Stage8SceneryTest, TheStormCreepsInAtAFifthAndSpeedsUpOnceRightOfMinus584)
{
    gScrollX = 0.0;
    gLoopDone[0] = 0;
    Enemy* storm = AllocateEnemyAt(STORM_CODE, 1, 0.0, 0.0);
    ASSERT_NE(storm, nullptr);
    Frame();   // the set-up
    EXPECT_EQ(storm->viewX, -704.0);
    EXPECT_EQ(storm->viewY, 0.0);
    EXPECT_EQ(storm->scalePercent, 1200.0);
    const Part* fire = PieceB(storm, 0);
    ASSERT_NE(fire, nullptr);
    EXPECT_NEAR(fire->scalePercent * 12.0, 100.0, 1e-9) << "its own size under the storm's scale";
    EXPECT_EQ(fire->drawAngle, 0.0) << "upright";
    double x = -704.0, v = 0.2;
    int creeping = 0, speeding = 0;
    for (int f = 0; f < 640; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        gShakeOn = 0;
        gShakeFrame = 5;
        gShakeDuration = 0;
        Frame();
        ASSERT_EQ(storm->state, ENEMY_ACTIVE);
        x += v;
        EXPECT_EQ(storm->viewX, x);
        EXPECT_EQ(storm->viewY, 0.0);
        EXPECT_NEAR(fire->mapX, storm->mapX + 192.0, 1e-9);
        EXPECT_NEAR(fire->mapY, storm->mapY, 1e-9);
        EXPECT_EQ(fire->drawAngle, 0.0);
        EXPECT_EQ(gShakeOn, 1);
        EXPECT_EQ(gShakeFrame, 0);
        EXPECT_EQ(gShakeDuration, 16);
        if (x > -584.0) {
            v += 0.05;
            ++speeding;
            EXPECT_EQ(gLoopDone[0], 1) << "released once right of -584";
        } else {
            ++creeping;
            EXPECT_EQ(gLoopDone[0], 0) << "held while it creeps";
        }
        EXPECT_NEAR(storm->velX, v, 1e-9);
    }
    EXPECT_GE(creeping, 599);
    EXPECT_LE(creeping, 601);
    EXPECT_GT(speeding, 30);
}

// Every effect the storm throws draws five numbers in the order speed, y, x, move angle,
// draw angle: a storm frame played from a known seed throws exactly these effects. Kinds 0
// and 2 go to layer 1, the others and the whole burst to layer 0.
TEST_F(Stage8SceneryTest, TheStormThrowsItsEffectsFromItsDrawsInTheirOrder)
{
    struct Throw {
        int16_t kind;
        uint16_t layer;
        bool burst;
    };
    for (const bool burst : {false, true}) {
        SCOPED_TRACE(burst ? "burst frame" : "plain frame");
        InitAllEnemies();
        InitAllParts();
        gScrollX = burst ? -(2624.0 - 768.0) : 0.0;
        Enemy* storm = AllocateEnemyAt(STORM_CODE, 1, 0.0, 0.0);
        ASSERT_NE(storm, nullptr);
        Frame();   // the set-up
        while (!burst && storm->age % 4 != 0) Frame();
        std::vector<Throw> throws;
        if (burst) {
            for (const auto& [kind, count] : {std::pair<int16_t, int>{0, 6}, {1, 5}, {2, 6}, {3, 5}})
                for (int i = 0; i < count; ++i) throws.push_back({kind, 0, true});
        }
        if (storm->age % 4 == 0) throws.push_back({0, 1, false});
        if (storm->age % 2 == 0) throws.push_back({1, 0, false});
        throws.push_back({2, 1, false});
        throws.push_back({3, 0, false});
        InitAllEffects();
        srand_game(4242);
        Frame();
        ASSERT_EQ(storm->phase, burst ? 1 : 0);
        srand_game(4242);
        std::vector<const Effect*> layers[2];
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i)
            if (gEffects[i].state != EFFECT_FREE) layers[i < EFFECT_LAYER1_FIRST ? 0 : 1].push_back(&gEffects[i]);
        size_t next[2] = {0, 0};
        for (const Throw& t : throws) {
            const int s = rand_game() % 32 + 32;
            const double speed = t.burst ? s / 3 + 8 : s / 6 + 6;
            const double y = storm->mapY - 192 + rand_game() % 385;
            const double x = storm->mapX - 32 + rand_game() % 65;
            const int move = (rand_game() % 65 - 32 + 1024) % 1024;
            const int draw = rand_game() % 1024;
            ASSERT_LT(next[t.layer], layers[t.layer].size()) << "kind " << t.kind;
            const Effect* fx = layers[t.layer][next[t.layer]++];
            EXPECT_EQ(fx->kind, t.kind);
            EXPECT_DOUBLE_EQ(fx->speed, speed) << "kind " << t.kind;
            EXPECT_DOUBLE_EQ(fx->mapY, y) << "kind " << t.kind;
            EXPECT_DOUBLE_EQ(fx->mapX, x) << "kind " << t.kind;
            EXPECT_EQ(fx->moveAngle, move) << "kind " << t.kind;
            EXPECT_EQ(fx->drawAngle, draw) << "kind " << t.kind;
        }
        EXPECT_EQ(next[0], layers[0].size()) << "nothing more in layer 0";
        EXPECT_EQ(next[1], layers[1].size()) << "nothing more in layer 1";
    }
    gScrollX = 0.0;
}

// The storm's three sound timers each count up a frame at a time to their own interval,
// start again from 0 there and draw the next interval: first 16-31, 12-23 and 8-15
// frames, afterwards 24-47, 18-35 and 12-23.
TEST_F(Stage8SceneryTest, TheStormsThreeSoundTimersRunToIntervalsOfTheirOwnRanges)
{
    Enemy* storm = AllocateEnemyAt(STORM_CODE, 1, 0.0, 0.0);
    ASSERT_NE(storm, nullptr);
    Frame();   // the set-up
    const auto timers = [storm] {
        return std::vector<int64_t>{storm->childCount, storm->childrenEnded, storm->childrenDestroyed};
    };
    const int first[3][2] = {{16, 31}, {12, 23}, {8, 15}};
    const int later[3][2] = {{24, 47}, {18, 35}, {12, 23}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(timers()[i], 0) << "timer " << i;
        EXPECT_GE(storm->auxA[i], first[i][0]) << "timer " << i;
        EXPECT_LE(storm->auxA[i], first[i][1]) << "timer " << i;
    }
    int restarts[3] = {};
    int lowest[3] = {1000, 1000, 1000}, highest[3] = {};
    for (int f = 0; f < 3000; ++f) {
        const std::vector<int64_t> before = timers();
        const int32_t interval[3] = {storm->auxA[0], storm->auxA[1], storm->auxA[2]};
        Frame();
        ASSERT_EQ(storm->state, ENEMY_ACTIVE);
        const std::vector<int64_t> after = timers();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "timer " << i << ", frame " << f);
            if (before[i] + 1 == interval[i]) {
                EXPECT_EQ(after[i], 0);
                EXPECT_GE(storm->auxA[i], later[i][0]);
                EXPECT_LE(storm->auxA[i], later[i][1]);
                lowest[i] = std::min(lowest[i], storm->auxA[i]);
                highest[i] = std::max(highest[i], storm->auxA[i]);
                ++restarts[i];
            } else {
                EXPECT_EQ(after[i], before[i] + 1);
                EXPECT_EQ(storm->auxA[i], interval[i]);
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "timer " << i);
        EXPECT_GE(restarts[i], 3000 / (2 * later[i][0]));
        // Enough draws from a fixed seed to meet both ends of each range.
        EXPECT_EQ(lowest[i], later[i][0]);
        EXPECT_EQ(highest[i], later[i][1]);
    }
}

// A bombardment explosion is put at distance d = rand%331 and angle 768 + rand%256 (the
// quarter up and to the right) from the point 256 left of and 192 below the planet, which
// stands at view (-128, 0).
TEST_F(Stage8SceneryTest, ABombardmentExplosionLiesOnItsQuarterDiscBelowLeftOfThePlanet)
{
    Enemy* planet = AllocateEnemyAt(PLANET_CODE, 0, 900.0, 300.0);
    ASSERT_NE(planet, nullptr);
    Frame();
    // It stands at view (-128, 0) on the map, whatever map point it was made at.
    EXPECT_EQ(planet->mapX, ViewToMapX(-128.0));
    EXPECT_EQ(planet->mapY, ViewToMapY(0.0));
    for (const uint32_t seed : {5u, 77u, 1234u}) {
        SCOPED_TRACE(seed);
        while (planet->age % 8 != 0 || planet->age > 80) Frame();
        std::vector<int32_t> before(ENEMY_POOL_SIZE);
        for (int i = 0; i < ENEMY_POOL_SIZE; ++i) before[i] = gEnemies[i].typeId;
        srand_game(seed);
        Frame();
        srand_game(seed);
        const int d = rand_game() % 331;
        const int a = 768 + rand_game() % 256;
        const Enemy* bomb = nullptr;
        for (int i = 0; i < ENEMY_POOL_SIZE; ++i)
            if (gEnemies[i].typeId == BOMBARDMENT && before[i] != BOMBARDMENT) bomb = &gEnemies[i];
        ASSERT_NE(bomb, nullptr);
        EXPECT_DOUBLE_EQ(bomb->mapX, planet->mapX - 256.0 + d * gCosTable[a]);
        EXPECT_DOUBLE_EQ(bomb->mapY, planet->mapY + 192.0 + d * gSinTable[a]);
    }
}

TEST_F(Stage8SceneryTest, TheBombardmentQuickensAndTheDamageFadesIn)
{
    Enemy* planet = AllocateEnemyAt(PLANET_CODE, 0, 0.0, 0.0);
    ASSERT_NE(planet, nullptr);
    const std::vector<int32_t> ages = AllocationAges(planet, BOMBARDMENT, 131);
    std::vector<int32_t> expected;
    for (int32_t age = 0; age <= 130; ++age) {
        const int interval = age > 120 ? 2 : age > 100 ? 4 : age > 80 ? 6 : 8;
        if (age % interval == 0) expected.push_back(age);
    }
    EXPECT_EQ(ages, expected);
    // The planet throws its explosions unturned: each is drawn upright all its life.
    int bombs = 0;
    for (const Enemy& bomb : gEnemies) {
        if (bomb.typeId != BOMBARDMENT) continue;
        ++bombs;
        EXPECT_EQ(bomb.angle, 0) << "explosion at age " << bomb.age;
    }
    EXPECT_GT(bombs, 0);
    const Part* damage = &gParts[planet->partsB[0]];
    while (planet->age <= 80 + 254) Frame();
    EXPECT_EQ(damage->blendMode, DRAWBLEND_ALPHA) << "it fades in over the planet, not lighting it up";
    EXPECT_EQ(damage->alpha, 254);
    Frame();
    EXPECT_EQ(damage->alpha, 255);
    Frame();
    EXPECT_EQ(damage->alpha, 255);
}

// With no part slot for its damage the planet goes in its first frame, before its first
// bombardment: no planet, no explosions.
TEST_F(Stage8SceneryTest, APlanetWithoutItsDamageGoesWithoutBombarding)
{
    for (Part& p : gParts) {
        p.typeId = QUIET_PART_TYPE;
        p.state = PART_REMOVE;
    }
    Enemy* planet = AllocateEnemyAt(PLANET_CODE, 0, 0.0, 0.0);
    ASSERT_NE(planet, nullptr);
    const std::vector<int32_t> ages = AllocationAges(planet, BOMBARDMENT, 4);
    EXPECT_TRUE(ages.empty());
    EXPECT_LT(planet->typeId, 0) << "freed";
}

TEST_F(Stage8SceneryTest, AnExplosionOfTheBombardmentLastsFortyTwoFrames)
{
    Enemy* bomb = AllocateEnemyAt(143, 0, 100.0, 100.0);
    ASSERT_NE(bomb, nullptr);
    int frames = 0;
    std::vector<int16_t> cells;   // shown after each frame while it is active
    while (bomb->typeId >= 0 && frames < 100) {
        Frame();
        ++frames;
        if (bomb->state == ENEMY_ACTIVE) cells.push_back(bomb->frame);
    }
    EXPECT_EQ(frames, 44) << "shown at ages 0-41, removed at 42, freed in the next update";
    // Cell 1 from its first frame, a cell more every sixth frame, through cell 7.
    const auto runs = SplitIntoRuns(cells);
    EXPECT_EQ(runs.order, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(runs.lengths, (std::vector<int>{6, 6, 6, 6, 6, 6, 6}));
}

TEST_F(Stage8SceneryTest, TheRescuedShipFiresEightShotsFromAgeFortyToNinetySix)
{
    Enemy* ship = AllocateEnemyAt(RESCUED_SHIP_CODE, 0, ViewToMapX(-512.0), ViewToMapY(88.0));
    ASSERT_NE(ship, nullptr);
    const std::vector<int32_t> ages = AllocationAges(ship, RESCUE_SHOT, 200);
    EXPECT_EQ(ages, (std::vector<int32_t>{40, 48, 56, 64, 72, 80, 88, 96}));
    EXPECT_EQ(gBossSlot, 0) << "no shot reached a boss";
}

// Each shot leaves the rescued ship's nose, 83 ahead of it and 5 above its line, and keeps
// to that line on the screen as it flies, its picture opening from cell 0 to 4 a cell on
// each even frame of its age.
TEST_F(Stage8SceneryTest, TheRescuedShipsShotsFlyAlongALineFiveAboveIt)
{
    Enemy* ship = AllocateEnemyAt(RESCUED_SHIP_CODE, 0, ViewToMapX(-512.0), ViewToMapY(88.0));
    ASSERT_NE(ship, nullptr);
    std::vector<bool> seen(ENEMY_POOL_SIZE, false);
    std::vector<int16_t> cellBefore(ENEMY_POOL_SIZE, -1);   // of a shot active before the frame
    std::vector<int32_t> ageBefore(ENEMY_POOL_SIZE, 0);
    int shots = 0, steps = 0;
    for (int f = 0; f < 120; ++f) {
        const double shipX = ship->viewX;
        for (const Enemy& e : gEnemies) {
            const bool flying = e.typeId == RESCUE_SHOT && e.state == ENEMY_ACTIVE;
            cellBefore[e.slotIndex] = flying ? e.frame : -1;
            ageBefore[e.slotIndex] = e.age;
        }
        Frame();
        for (const Enemy& e : gEnemies) {
            if (e.typeId != RESCUE_SHOT || e.state != ENEMY_ACTIVE) continue;
            // Its cell steps on even ages up to 4 and stays there.
            if (const int16_t cell = cellBefore[e.slotIndex]; cell >= 0) {
                const bool steps_now = ageBefore[e.slotIndex] % 2 == 0 && cell < 4;
                EXPECT_EQ(e.frame, steps_now ? cell + 1 : cell) << "age " << ageBefore[e.slotIndex];
                steps += steps_now;
            } else {
                EXPECT_EQ(e.frame, 0) << "made on its first cell";
            }
            EXPECT_EQ(e.viewY, 83.0) << "frame " << f;
            EXPECT_NEAR(e.mapY, ViewToMapY(83.0), 1e-9);
            if (seen[e.slotIndex]) continue;
            seen[e.slotIndex] = true;
            ++shots;
            // Set up in the frame it is made; moving from the next.
            EXPECT_NEAR(e.viewX, shipX + 1.6 + 83.0, 1e-9) << "frame " << f;
        }
    }
    EXPECT_GT(shots, 3);
    EXPECT_GE(steps, 4 * 3) << "shots that ran through their cells";
}

// The rescued ship comes in from the left at 1.6 a frame, its shots leaving 83 ahead of it and
// 5 up; 96 frames after its eighth it speeds up by 0.06 a frame to leave. After the flash it
// crosses once more, 8 lower, speeding up by 0.03 a frame from the start and firing nothing.
TEST_F(Stage8SceneryTest, TheRescuedShipDriftsInAtOnePointSixAndLeavesSpeedingUp)
{
    struct Case { uint16_t bgMode; double y; };
    const Case cases[] = {{0, 88.0}, {1, 96.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bgMode);
        InitAllEnemies();
        InitAllParts();
        gBgMode = c.bgMode;
        Enemy* ship = AllocateEnemyAt(RESCUED_SHIP_CODE, 0, ViewToMapX(0.0), ViewToMapY(0.0));
        ASSERT_NE(ship, nullptr);
        Frame();
        ASSERT_EQ(ship->state, ENEMY_ACTIVE);
        EXPECT_EQ(ship->viewX, -512.0);
        EXPECT_EQ(ship->viewY, c.y);
        double x = -512.0, v = 1.6;
        int shots = 0, sinceLast = 0;
        std::vector<bool> seen(ENEMY_POOL_SIZE, false);
        for (int f = 1; f <= 260; ++f) {
            Frame();
            x += v;
            ASSERT_NEAR(ship->viewX, x, 1e-9) << "frame " << f;
            EXPECT_EQ(ship->viewY, c.y);
            for (int i = 0; i < ENEMY_POOL_SIZE; ++i) {
                const bool shot = gEnemies[i].typeId == RESCUE_SHOT;
                if (shot && !seen[i]) {
                    ++shots;
                    EXPECT_DOUBLE_EQ(gEnemies[i].mapX, ship->mapX + 83.0) << "shot " << shots;
                    EXPECT_DOUBLE_EQ(gEnemies[i].mapY, ship->mapY - 5.0) << "shot " << shots;
                }
                seen[i] = shot;
            }
            if (c.bgMode != 0) v += 0.03;
            else if (shots == 8 && ++sinceLast > 96) v += 0.06;
        }
        EXPECT_EQ(shots, c.bgMode == 0 ? 8 : 0);
        EXPECT_GT(v, 1.6 + 0.06 * 20) << "it has sped up";
    }
    gBgMode = 0;
}

// The rescued ship's jet rides 110 behind it and 5 up, turned back, glowing additively at
// full strength and 125 percent; it steps through its cells 1 to 4 on even ages and from 4
// back to 1, each cell shown for two frames.
TEST_F(Stage8SceneryTest, TheRescuedShipsJetCyclesThroughItsFourCellsBehindIt)
{
    Enemy* ship = AllocateEnemyAt(RESCUED_SHIP_CODE, 0, ViewToMapX(-512.0), ViewToMapY(88.0));
    ASSERT_NE(ship, nullptr);
    Frame();
    const Part* jet = PieceA(ship, 0);
    ASSERT_NE(jet, nullptr);
    EXPECT_EQ(jet->frame, 0) << "made on cell 0, it steps to 1 as it starts cycling";
    std::vector<int> shown;
    int held = 0;
    for (int f = 0; f < 40; ++f) {
        const auto age = jet->age;   // the age its step sees
        const int16_t cell = jet->frame;
        Frame();
        ASSERT_EQ(jet->state, PART_ACTIVE);
        EXPECT_EQ(jet->frame != cell, age % 2 == 0) << "it steps on even ages only, age " << age;
        EXPECT_DOUBLE_EQ(jet->mapX, ship->mapX - 110.0);
        EXPECT_DOUBLE_EQ(jet->mapY, ship->mapY - 5.0);
        EXPECT_EQ(jet->drawAngle, 512.0);
        EXPECT_EQ(jet->blendMode, DRAWBLEND_ADD);
        EXPECT_EQ(jet->alpha, 255);
        EXPECT_EQ(jet->scalePercent, 125.0);
        if (!shown.empty() && shown.back() == jet->frame) {
            ++held;
            continue;
        }
        if (shown.size() > 1) {
            EXPECT_EQ(held, 2) << "cell " << shown.back();
        }
        shown.push_back(jet->frame);
        held = 1;
    }
    ASSERT_GE(shown.size(), 10u);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 1] % 4 + 1) << i;
}

// A rescue shot flies at 9.6 a frame and hits the boss in the first frame it is at the boss's
// view x less 16 or right of it: exactly there counts, a hair short does not.
TEST_F(Stage8SceneryTest, ARescueShotHitsOnceItIsWithinSixteenOfTheBoss)
{
    struct Case {
        double pastLine;   // the hit line's distance left of the shot's position after k moves
        int k;
        int hitMove;
    };
    for (const Case c : {Case{0.0, 5, 5}, Case{-0.5, 5, 6}, Case{0.5, 5, 5}}) {
        SCOPED_TRACE(c.pastLine);
        InitAllEnemies();
        gBossSlot = 0;
        gScrollX = 0.0;
        Enemy* shot = AllocateEnemyAt(139, 0, ViewToMapX(-48.0), ViewToMapY(88.0));
        ASSERT_NE(shot, nullptr);
        ASSERT_EQ(shot->viewX, -48.0);
        double x = -48.0;
        for (int i = 0; i < c.k; ++i) x += 9.6;
        gSavedScrollSpeed = x - c.pastLine + 16.0;
        ASSERT_EQ(gSavedScrollSpeed - 16.0, x - c.pastLine);
        Frame();   // the set-up
        InitAllEffects();
        int moves = 0;
        while (gBossSlot == 0 && moves < 20) {
            Frame();
            ++moves;
        }
        EXPECT_EQ(moves, c.hitMove);
        EXPECT_EQ(gBossSlot, 1) << "one hit";
        // Where it hits it leaves one puff of smoke (kind 3) standing still at its own size.
        int puffs = 0;
        for (const Effect& fx : gEffects) {
            if (fx.state == EFFECT_FREE) continue;
            ++puffs;
            EXPECT_EQ(fx.kind, 3);
            EXPECT_EQ(fx.mapX, shot->mapX);
            EXPECT_EQ(fx.mapY, shot->mapY);
            EXPECT_EQ(fx.speed, 0.0);
            EXPECT_EQ(fx.moveAngle, 0);
            EXPECT_EQ(fx.scale, 1.0);
        }
        EXPECT_EQ(puffs, 1);
        Frame();
        EXPECT_LT(shot->typeId, 0) << "gone after its hit";
        EXPECT_EQ(gBossSlot, 1);
    }
    gSavedScrollSpeed = 10000.0;
}

// Without the saved ship the returning boss comes to rest and its gun fires the one fatal
// shot, which rings with the enemy shot sound in its first frame.
TEST_F(Stage8SceneryTest, TheFatalShotRingsWithTheEnemyShotSound)
{
    gShipSaved = 0;
    gBossSlot = -1;
    gScrollSpeed = 2.0;
    Enemy* boss = AllocateEnemyAt(RETURNING_BOSS_CODE, 0, ViewToMapX(-480.0), ViewToMapY(88.0));
    ASSERT_NE(boss, nullptr);
    SoundRequests sounds;
    std::vector<int> heard;
    int shots = 0;
    for (int i = 0; i < 400 && shots == 0; ++i) {
        Frame();
        SoundRequests::Clear();
        UpdateBulletRange(0, BULLET_POOL_SIZE);
        for (const Bullet& b : gBullets) shots += b.typeId == 16 && b.state == BULLET_ACTIVE ? 1 : 0;
        if (shots > 0) heard = SoundRequests::Requested();
    }
    ASSERT_EQ(shots, 1);
    EXPECT_EQ(heard, std::vector<int>{24});
}

// Standing, the returning boss holds out through seven rescue hits and blows up at the eighth.
TEST_F(Stage8SceneryTest, TheReturningBossBlowsUpAtTheEighthRescueHit)
{
    Enemy* boss = ReturningBoss(2.0);
    ASSERT_NE(boss, nullptr);
    for (int i = 0; i < 400 && boss->phase == 0; ++i) Frame();
    ASSERT_EQ(boss->phase, 1);
    gBossSlot = 7;
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(boss->state, ENEMY_ACTIVE) << "seven hits";
    gBossSlot = 8;
    Frame();
    EXPECT_EQ(boss->state, ENEMY_DYING) << "the eighth";
}

TEST_F(Stage8SceneryTest, TheReturningBossDriftsBackInThe96thFrameAfterItStops)
{
    Enemy* boss = ReturningBoss(2.0);
    ASSERT_NE(boss, nullptr);
    for (int i = 0; i < 400 && boss->phase == 0; ++i) Frame();
    ASSERT_EQ(boss->phase, 1);
    ASSERT_EQ(boss->velX, 0.0) << "it stopped in this frame";
    int frames = 0, puffs = 0;
    while (boss->velX == 0.0 && frames < 200) {
        // Standing, every fifth frame of its age it leaves a puff where it is: its flight's
        // angle drawn first, then its draw angle.
        const int32_t age = boss->age;
        std::vector<uint32_t> held(EFFECT_POOL_SIZE);
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) held[i] = gEffects[i].state;
        srand_game(300u + static_cast<uint32_t>(frames));
        Frame();
        srand_game(300u + static_cast<uint32_t>(frames));
        const int move = rand_game() % 1024, draw = rand_game() % 1024;
        int made = 0;
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
            const Effect& fx = gEffects[i];
            if (held[i] != EFFECT_FREE || fx.state == EFFECT_FREE || fx.kind != 3) continue;
            ++made;
            EXPECT_EQ(fx.moveAngle, move) << "age " << age;
            EXPECT_EQ(fx.drawAngle, draw) << "age " << age;
        }
        EXPECT_EQ(made, age % 5 == 0 ? 1 : 0) << "age " << age;
        puffs += made;
        ++frames;
    }
    EXPECT_EQ(frames, 96);
    EXPECT_GE(puffs, 19);
    EXPECT_LT(boss->velX, 0.0) << "back with the scroll";
}

// The returning boss comes in at 4.8 until it is at view x -192 or right of it, then brakes
// by 0.1 to a stand; 96 frames from the one it stopped in it drifts back with the scroll, its
// speed easing by 0.04 to the scroll's, whichever way the scroll runs, and blows up once it
// is left of -264.
TEST_F(Stage8SceneryTest, TheReturningBossBrakesByATenthAndDriftsBackAtTheScrollsSpeed)
{
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    for (double scroll : {2.0, -3.0}) {
        SCOPED_TRACE(scroll);
        InitAllEnemies();
        InitAllParts();
        Enemy* boss = ReturningBoss(scroll);
        ASSERT_NE(boss, nullptr);
        Frame();
        ASSERT_EQ(boss->state, ENEMY_ACTIVE);
        double v = 4.8;
        int braking = 0, resting = 0, drifting = 0, atScroll = 0;
        for (int f = 0; f < 1000 && boss->state == ENEMY_ACTIVE; ++f) {
            const int16_t phase = boss->phase;
            const double x = boss->viewX;
            Frame();
            if (boss->state != ENEMY_ACTIVE) {
                EXPECT_LT(x + v, -264.0) << "it blows up the frame it is left of -264";
                break;
            }
            EXPECT_NEAR(boss->viewX - x, v, 1e-9) << "frame " << f;
            if (phase == 0) {
                if (boss->viewX >= -192.0) {
                    v = toward(v, 0.1, 0.0);
                    ++braking;
                }
                EXPECT_EQ(boss->phase == 1, v == 0.0) << "frame " << f;
            } else if (resting < 95) {
                ++resting;
                EXPECT_EQ(v, 0.0);
            } else {
                v = toward(v, 0.04, -std::abs(scroll));
                ++drifting;
                atScroll += v == -std::abs(scroll);
                EXPECT_GE(boss->viewX, -264.0);
            }
            EXPECT_NEAR(boss->velX, v, 1e-9) << "frame " << f;
        }
        EXPECT_EQ(boss->state, ENEMY_DYING);
        EXPECT_GE(braking, 48);
        EXPECT_LE(braking, 49);
        EXPECT_EQ(resting, 95) << "the frame it stops counts as its first at rest";
        EXPECT_GT(atScroll, 10) << "it drifts at the scroll's speed before it goes";
    }
}

// The returning boss's three arm segments turn toward the angles of the boss's motion (going
// forward, backward or neither) by 3.0, 4.5 and 6.0 a frame from root to tip, by 1.0 once
// within 16, and come to rest on them; facing right (its own turn frame 3) the angles are
// mirrored; facing left (turn frame 1), or half turned (2, which picks its rows as facing
// right does), they are not. Its motion runs through all three:
// in at 4.8, stopping, and back with the scroll at 2.0.
TEST_F(Stage8SceneryTest, TheReturningBossArmTurnsByThreeFourPointFiveAndSixThenByOneNearItsGoal)
{
    // Row by the boss's velocity x and facing; columns root, middle, tip.
    const double going[3][3] = {{448, 256, 64}, {384, 128, 0}, {416, 320, 32}};
    const double rate[3] = {3.0, 4.5, 6.0};
    const auto target = [&](int cell, double v, int f) {
        const int row = (v > 0.8 && f < 2) || (v < -0.8 && f >= 2)   ? 0
                        : (v < -0.8 && f < 2) || (v > 0.8 && f >= 2) ? 1
                                                                      : 2;
        const double t = going[row][cell];
        return f == 3 ? std::fmod(1024.0 - t, 1024.0) : t;
    };
    const auto wrap = [](double a) { return a - 1024.0 * std::floor(a / 1024.0); };
    for (int16_t facing : {int16_t{3}, int16_t{1}, int16_t{2}}) {
        SCOPED_TRACE(facing);
        InitAllEnemies();
        InitAllParts();
        Enemy* boss = ReturningBoss(2.0);
        ASSERT_NE(boss, nullptr);
        Frame();
        Part* arm[3] = {PieceB(boss, 0), PieceB(boss, 1), PieceB(boss, 2)};
        for (Part* p : arm) ASSERT_NE(p, nullptr);
        // Made in the boss's first frame, the segments hang at 512, 384 and 64 until their
        // first turn, which (facing right) starts by turning them over.
        const double made[3] = {512, 384, 64};
        for (int k = 0; k < 3; ++k) EXPECT_EQ(arm[k]->drawAngle, made[k]) << "segment " << k;
        if (facing != 3) {
            Frame();
            boss->turnFrame = facing;
        }
        int far[3] = {}, near[3] = {};
        bool sawRow[3] = {};
        for (int f = 0; f < 800 && boss->state == ENEMY_ACTIVE; ++f) {
            double before[3];
            int16_t turnBefore[3];
            for (int k = 0; k < 3; ++k) {
                before[k] = arm[k]->drawAngle;
                turnBefore[k] = arm[k]->turnFrame;
            }
            Frame();
            if (boss->state != ENEMY_ACTIVE) break;
            const double v = boss->velX;
            sawRow[v > 0.8 ? 0 : v < -0.8 ? 1 : 2] = true;
            for (int k = 0; k < 3; ++k) {
                double a = before[k];
                // The frame the facing changes the segment is turned over first.
                if ((turnBefore[k] < 2) != (arm[k]->turnFrame < 2)) a = wrap(512.0 - wrap(a + 512.0));
                const double goal = target(k, v, arm[k]->turnFrame);
                const double step = std::fabs(a - goal) <= 16.0 ? 1.0 : rate[k];
                double diff = wrap(goal - a);
                if (diff > 512.0) diff -= 1024.0;
                const double want = std::fabs(diff) <= step ? goal : wrap(a + (diff > 0 ? step : -step));
                EXPECT_NEAR(arm[k]->drawAngle, want, 1e-9) << "segment " << k << ", frame " << f << ", v " << v;
                far[k] += std::fabs(diff) > step && step == rate[k];
                near[k] += std::fabs(diff) > step && step == 1.0;
            }
        }
        EXPECT_EQ(boss->state, ENEMY_DYING) << "it drifted back off to the left";
        EXPECT_TRUE(sawRow[0] && sawRow[1] && sawRow[2]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GT(far[k], 5) << "segment " << k;
            EXPECT_GT(near[k], 5) << "segment " << k;
            EXPECT_EQ(arm[k]->drawAngle, target(k, -2.0, facing)) << "segment " << k << " at rest on its goal";
        }
    }
}

// The returning boss blows up with the look of the ending's own standard set (the first):
// the large explosion's flash (kind 1) where it was and its eight falling pieces of kinds
// 5 to 7, beside the boss's own blast 32 to the right (kind 4).
TEST_F(Stage8SceneryTest, TheReturningBossBlowsUpWithTheFirstSetsFlashAndPieces)
{
    gStandardSet = STDSET_1;
    Enemy* boss = ReturningBoss(2.0);
    ASSERT_NE(boss, nullptr);
    Frame();
    for (int f = 0; f < 1000 && boss->state == ENEMY_ACTIVE; ++f) Frame();
    ASSERT_EQ(boss->state, ENEMY_DYING) << "it drifted back off to the left";
    const double x = boss->mapX, y = boss->mapY;
    std::vector<uint32_t> held(EFFECT_POOL_SIZE);
    for (int i = 0; i < EFFECT_POOL_SIZE; ++i) held[i] = gEffects[i].state;
    Frame();
    std::vector<std::pair<int, double>> plain;   // kind and x offset of the plain effects made
    std::vector<int> pieces;
    for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
        const Effect& fx = gEffects[i];
        if (held[i] != EFFECT_FREE || fx.state == EFFECT_FREE) continue;
        if (fx.variant == 0 && fx.mapY == y) plain.push_back({fx.kind, fx.mapX - x});
        if (fx.variant == 1 && fx.speed < 6.0 && fx.moveAngle >= 640 && fx.moveAngle <= 896 &&
            fx.kind != 1 && fx.kind != 2 && fx.kind != 17 && fx.kind != 27)
            pieces.push_back(fx.kind);   // falling pieces, not sparks
    }
    std::sort(plain.begin(), plain.end());
    EXPECT_EQ(plain, (std::vector<std::pair<int, double>>{{1, 0.0}, {4, 32.0}}));
    EXPECT_EQ(pieces.size(), 8u);
    for (int kind : pieces) EXPECT_TRUE(kind >= 5 && kind <= 7) << "the first set's pieces, not " << kind;
}

// The returning boss's core glows through cells 4 to 7, a cell every fourth frame, then
// vanishes on the empty cell 8 for 24 frames and starts again at 4.
TEST_F(Stage8SceneryTest, TheReturningBossCoreBlinksFromFourToSevenAndVanishesOnEight)
{
    Enemy* boss = ReturningBoss(2.0);
    ASSERT_NE(boss, nullptr);
    Frame();
    const Part* core = PieceB(boss, 4);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->frame, 4) << "it starts on its first cell";
    std::vector<std::pair<int, int>> runs;   // cell, frames shown in a row
    for (int f = 0; f < 160 && boss->state == ENEMY_ACTIVE; ++f) {
        Frame();
        if (!runs.empty() && runs.back().first == core->frame) ++runs.back().second;
        else runs.push_back({core->frame, 1});
    }
    ASSERT_GE(runs.size(), 9u);
    runs.erase(runs.begin());   // the first run may have started before the watch
    runs.resize(8);
    EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{5, 4}, {6, 4}, {7, 4}, {8, 24}, {4, 4}, {5, 4}, {6, 4}, {7, 4}}));
}

// The fatal shot flies at 9.6 and blows the ship up in the first frame its map x is at the
// aim point's less 4 or right of it: exactly there counts, a hair short does not. The ship
// is put at view x 512, standing.
TEST_F(Stage8SceneryTest, TheFatalShotHitsOnceItIsWithinFourOfTheShipsX)
{
    struct Case {
        double pastLine;   // the hit line's distance left of the shot's x after k moves
        int hitMove;
    };
    constexpr int K = 5;
    for (const Case c : {Case{0.0, K}, Case{-0.5, K + 1}, Case{0.5, K}}) {
        SCOPED_TRACE(c.pastLine);
        InitAllBullets();
        gShipSaved = 0;
        gPlayerX = 100.0;
        gPlayerVelX = 1.6;
        Bullet* shot = SpawnBullet(16, 1, 1, 1, 0, 100.0, 300.0, 9.6, 0.0, 32.0);
        ASSERT_NE(shot, nullptr);
        ASSERT_EQ(shot->velX, 9.6);
        double v = shot->viewX;
        for (int i = 0; i < K; ++i) v += 9.6;
        const double x = ViewToMapX(v);
        gPlayerMapX = x - c.pastLine + 4.0;
        gPlayerMapY = 500.0;   // only x counts
        ASSERT_EQ(GetAimPointMapX() - 4.0, x - c.pastLine);
        const double shipMapX = gPlayerMapX;
        UpdateBulletRange(0, BULLET_POOL_SIZE);   // the set-up
        int moves = 0;
        while (shot->state == BULLET_ACTIVE && moves < 20) {
            UpdateBulletRange(0, BULLET_POOL_SIZE);
            ++moves;
            if (shot->state == BULLET_ACTIVE) {
                EXPECT_EQ(gPlayerMapX, shipMapX) << "not yet hit, move " << moves;
            }
        }
        EXPECT_EQ(moves, c.hitMove);
        EXPECT_EQ(shot->state, BULLET_DYING);
        EXPECT_EQ(gPlayerX, 512.0);
        EXPECT_EQ(gPlayerVelX, 0.0);
    }
}

// In flight the fatal shot shows cells 4 to 7, a cell more on every third frame of its age
// and from 7 back to 4; it hurts on one circle of radius 5 at its centre.
TEST_F(Stage8SceneryTest, TheFatalShotFliesThroughCellsFourToSevenOnEveryThirdFrame)
{
    gShipSaved = 0;
    gPlayerX = 300.0;
    gPlayerMapX = ViewToMapX(300.0);   // far ahead: it flies on through the frames watched
    Bullet* shot = SpawnBullet(16, 1, 1, 1, 0, ViewToMapX(-300.0), ViewToMapY(0.0), 1.0, 0.0, 32.0);
    ASSERT_NE(shot, nullptr);
    UpdateBulletRange(0, BULLET_POOL_SIZE);   // the set-up
    EXPECT_EQ(shot->hitRadius[0], 5);
    EXPECT_EQ(shot->hitOffsetX[0], 0);
    EXPECT_EQ(shot->hitOffsetY[0], 0);
    std::vector<int32_t> cells;
    for (int f = 0; f < 40; ++f) {
        const int32_t age = shot->age, cell = shot->animFrame;
        UpdateBulletRange(0, BULLET_POOL_SIZE);
        ASSERT_EQ(shot->state, BULLET_ACTIVE);
        if (age % 3 == 0) {
            EXPECT_EQ(shot->animFrame, cell + 1 > 7 ? 4 : cell + 1) << "age " << age;
        } else {
            EXPECT_EQ(shot->animFrame, cell) << "age " << age;
        }
        cells.push_back(shot->animFrame);
    }
    // Whatever cell it was made with, within a dozen frames it runs 4 to 7 and round again.
    std::set<int32_t> shown(cells.begin() + 12, cells.end());
    EXPECT_EQ(shown, (std::set<int32_t>{4, 5, 6, 7}));
}

// Held at rest and pushed right at a fixed speed, the boss swings its arm by its facing:
// facing right that is going forward (384, 128, 0, mirrored), facing left going backward
// (448, 256, 64), but only beyond 0.8 a frame; at exactly 0.8 the arm hangs as at a stand.
TEST_F(Stage8SceneryTest, TheReturningBossArmSwingsForMotionToTheRightOnlyBeyondPointEight)
{
    struct Case {
        int16_t facing;
        double v;
        double rest[3];   // root, middle, tip
    };
    const Case cases[] = {{3, 0.8, {608, 704, 992}}, {3, 1.0, {640, 896, 0}},
                          {1, 0.8, {416, 320, 32}},  {1, 1.0, {448, 256, 64}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing << ", " << c.v);
        InitAllEnemies();
        InitAllParts();
        Enemy* boss = ReturningBoss(2.0);
        ASSERT_NE(boss, nullptr);
        for (int i = 0; i < 400 && boss->phase == 0; ++i) Frame();
        ASSERT_EQ(boss->phase, 1);
        boss->turnFrame = c.facing;
        const Part* arm[3] = {PieceB(boss, 0), PieceB(boss, 1), PieceB(boss, 2)};
        for (const Part* p : arm) ASSERT_NE(p, nullptr);
        // Its first 96 frames at rest leave its speed to the test.
        for (int f = 0; f < 90; ++f) {
            boss->velX = c.v;
            Frame();
            ASSERT_EQ(boss->velX, c.v);
        }
        for (int k = 0; k < 3; ++k) EXPECT_EQ(arm[k]->drawAngle, c.rest[k]) << "segment " << k;
    }
}

// Facing right and drifting back with the scroll, the boss trails its arm backward (448,
// 256, 64, mirrored) only while it goes faster than 0.8 a frame; at exactly 0.8, or
// slower, the arm hangs as when the boss stands (416, 320, 32, mirrored). Turned to face
// left (turn frame 1), the same drift is going forward: the arm reaches ahead (384, 128, 0)
// only beyond 0.8.
TEST_F(Stage8SceneryTest, TheReturningBossArmTrailsBackOnlyWhenItDriftsFasterThanPointEight)
{
    struct Case {
        double scroll;
        double rest[3];   // root, middle, tip
        int16_t facing = 3;
    };
    const Case cases[] = {{0.5, {608, 704, 992}}, {0.8, {608, 704, 992}}, {1.0, {576, 768, 960}},
                          {0.8, {416, 320, 32}, 1},   {1.0, {384, 128, 0}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scroll << ", facing " << c.facing);
        InitAllEnemies();
        InitAllParts();
        Enemy* boss = ReturningBoss(c.scroll);
        ASSERT_NE(boss, nullptr);
        Frame();
        const Part* arm[3] = {PieceB(boss, 0), PieceB(boss, 1), PieceB(boss, 2)};
        for (const Part* p : arm) ASSERT_NE(p, nullptr);
        if (c.facing != 3) {
            Frame();
            boss->turnFrame = c.facing;
        }
        int drifting = 0;
        double angles[3] = {-1.0, -1.0, -1.0};
        for (int f = 0; f < 2000 && boss->state == ENEMY_ACTIVE; ++f) {
            Frame();
            if (boss->state != ENEMY_ACTIVE || boss->velX != -c.scroll) continue;
            ASSERT_EQ(boss->turnFrame, c.facing);
            ++drifting;
            for (int k = 0; k < 3; ++k) angles[k] = arm[k]->drawAngle;
        }
        EXPECT_GT(drifting, 60) << "long enough at the scroll's speed for the arm to settle";
        for (int k = 0; k < 3; ++k) EXPECT_EQ(angles[k], c.rest[k]) << "segment " << k;
    }
}

}  // namespace
