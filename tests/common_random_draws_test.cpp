// Every common object behaviour draws the same count of random numbers whether or not the
// pool it spawns into has a free slot, so that a full pool cannot change a replay: a table
// of behaviours x empty/full pools (effects, bullets and flyers all full).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/balance_table.h"
#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/effect_pool.h"
#include "playfield/flyers.h"
#include "playfield/part_update.h"
#include "playfield/spawn_interface.h"
#include "playfield/std_bullets.h"
#include "playfield/std_parts.h"
#include "tests/objects_fixture.h"
#include "tests/random_draws.h"

namespace {

// The rows switch gStandardSet to STDSET_2, so it goes back to STDSET_1 before the base teardown.
class CommonRandomDrawsTest : public ObjectsTest {
protected:
    void TearDown() override
    {
        gStandardSet = STDSET_1;
        ObjectsTest::TearDown();
    }
};

// Marks every effect active and gives type or kind 3 to every bullet and flyer slot whose value is
// negative. Slots already holding an object keep it, so the object under test must be spawned
// before this is called.
void FillPools()
{
    for (Effect& e : gEffects) e.state = EFFECT_ACTIVE;
    for (int i = 0; i < BULLET_POOL_SIZE; ++i) {
        if (gBullets[i].typeId < 0) gBullets[i].typeId = 3;
    }
    for (Flyer& f : gFlyers) {
        if (f.kind < 0) f.kind = 3;
    }
}

// Puts a quiet enemy in slot 200 at (384, 192), attaches one part of the given type and frame as
// its first part, and returns that part already in PART_DYING, with auxB[15] set to one past the
// frame.
Part* DyingPart(int16_t type, int16_t frame)
{
    Enemy* e = &gEnemies[200];
    e->slotIndex = 200;
    InitEnemy(e);
    e->typeId = QUIET_ENEMY_TYPE;
    e->state = ENEMY_ACTIVE;
    e->mapX = 384;
    e->mapY = 192;
    AttachPart(0, type, e, 0, 0, 0, nullptr, frame);
    Part* p = &gParts[e->partsA[0]];
    p->state = PART_ACTIVE;
    p->auxB[15] = frame + 1;
    p->state = PART_DYING;
    return p;
}

// Spawns a bullet of the given kind at (400, 200); only the speed, angle and margin vary between
// rows.
Bullet* NewBullet(int kind, double speed, double angle, double margin = -1.0)
{
    return SpawnBullet(kind, 1, 1, 1, 0, 400, 200, speed, angle, margin);
}

}  // namespace

// Each row runs twice, once with empty pools and once with full ones, and the draw count of both
// runs must equal the row's figure. A behaviour that skips draws when a spawn fails passes one run
// and fails the other.
TEST_F(CommonRandomDrawsTest, SameDrawsWithEmptyAndFullPools)
{
    struct Row {
        std::string name;
        uint16_t set;
        int draws;
        // The object under test is set up before FillPools, because once the pools are full it
        // could not be spawned.
        std::function<void(bool full)> run;   // sets up (before filling) and runs one step
    };
    const std::vector<Row> rows = {
        {"jumper laser dying", STDSET_1, 3,
         [](bool full) {
             Part* p = DyingPart(5, 0);
             if (full) FillPools();
             PartStd_JumperLaser(p);
         }},
        {"strider beam gun dying", STDSET_1, 3,
         [](bool full) {
             Part* p = DyingPart(18, 0);
             if (full) FillPools();
             PartStd_StriderBeamGun(p);
         }},
        {"heavy walker foot dying", STDSET_2, 2,
         [](bool full) {
             Part* p = DyingPart(6, 4);
             if (full) FillPools();
             PartStd_HeavyWalkerLeg(p);
         }},
        {"heavy walker root dying", STDSET_2, 0,
         [](bool full) {
             Part* p = DyingPart(6, 0);
             if (full) FillPools();
             PartStd_HeavyWalkerLeg(p);
         }},
        {"leg walker foot dying", STDSET_2, 1,
         [](bool full) {
             Part* p = DyingPart(14, 4);
             if (full) FillPools();
             PartStd_LegWalkerALeg(p);
         }},
        {"debris A, first frame (set-up and smoke)", STDSET_1, 2,
         [](bool full) {
             Bullet* b = NewBullet(14, 8.0, 768);
             if (full) FillPools();
             BulletStd_DebrisA(b);
         }},
        {"debris B, first frame", STDSET_1, 2,
         [](bool full) {
             Bullet* b = NewBullet(15, 9.2, 700);
             if (full) FillPools();
             BulletStd_DebrisB(b);
         }},
        {"laser segment set-up", STDSET_1, 1,
         [](bool full) {
             Bullet* b = NewBullet(8, 0.0, 0);
             if (full) FillPools();
             BulletStd_LaserSegment(b);
         }},
        {"homing flyer, trail frame", STDSET_1, 1,
         [](bool full) {
             SpawnFlyer(0, 400, 200, 0);
             Flyer* f = &gFlyers[0];
             f->state = FLYER_ACTIVE;
             f->age = 8;
             f->radius = 16;
             f->speed = 1.0;
             f->cullMargin = 128;
             f->hitRadius[0] = 8;
             gPlayerMapX = -5000;
             if (full) FillPools();
             UpdateFlyers();
         }},
        {"water shooter set-up", STDSET_2, 1,
         [](bool full) {
             SpawnFlyer(1, 400, 200, 768);
             if (full) FillPools();
             UpdateFlyers();
         }},
        {"homing flyer dying in view (its explosion)", STDSET_1, 9,
         [](bool full) {
             SpawnFlyer(0, 400, 200, 0);
             Flyer* f = &gFlyers[0];
             f->state = FLYER_DYING;
             f->radius = 16;
             f->cullMargin = 128;
             if (full) FillPools();
             UpdateFlyers();
         }},
    };
    for (const Row& row : rows) {
        for (bool full : {false, true}) {
            SCOPED_TRACE(row.name + (full ? ", pools full" : ", pools empty"));
            // SetUp runs again before every run, so objects left by the empty-pool run do not
            // count toward the full-pool run.
            SetUp();
            gBalance = kBuiltInBalance;
            gStandardSet = row.set;
            // The lambda captures the row by reference, and DrawsMadeBy counts only the draws made
            // while the row's step runs.
            EXPECT_EQ(DrawsMadeBy([&] { row.run(full); }), row.draws);
        }
    }
}
