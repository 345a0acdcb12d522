/*
 * Tests how probes, shots and rays meet enemies registered in the obstacle table, and what the hit
 * costs. It covers the surface angle reported for a box side or circle, and the reach test that
 * skips far boxes. It also covers which bodies and parts count, basic-shot immunity by slot,
 * recording a special death, ray clipping, and damage with slash sparks. The fixture starts each
 * test with an empty 16 by 16 collision grid, empty obstacle table, enemy, part, effect and shot
 * pools, stage 1 and normal play. TearDown empties them again. The segment calls take the probe's
 * end point before its start point, which is why the case tables reorder their fields.
 */
#include <gtest/gtest.h>

#include "playfield/effect_pool.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_collision.h"
#include "playfield/obstacle_table.h"
#include "core/play_state.h"
#include "playfield/player_shots.h"
#include "playfield/tile_collision.h"
#include "core/game_random.h"
#include "core/run_state.h"
#include "core/trig_tables.h"
#include "tests/kept_game_state.h"
#include "tests/map_fixture.h"
#include "tests/obstacle_enemy.h"

namespace {

class ObstacleTest : public GameStateTest {
protected:
    void SetUp() override
    {
        BuildTrigTables();
        // The collision grid is all zeros, so any hit seen in these tests comes from an obstacle,
        // not from tiles.
        UseCollisionGrid(std::vector<std::vector<int>>(16, std::vector<int>(16, 0)));
        InitAllEnemies();
        InitAllParts();
        ClearTable();
        gStage = 1;
        gPlayMode = PLAYMODE_NORMAL;
        gSpecialDeathKind = 0;
        InitAllEffects();
        InitAllPlayerShots();
    }
    void TearDown() override
    {
        ClearTable();
        InitAllEnemies();
        InitAllParts();
        InitAllEffects();
        InitAllPlayerShots();
    }
    static void ClearTable()
    {
        for (uint16_t& entry : gObstacleTable) entry = OBSTACLE_ENTRY_FREE;
        gObstacleCount = 0;
    }
};

}  // namespace

TEST_F(ObstacleTest, BoxesAnswerTheSideTheProbeMeets)
{
    // The box's reach is 32 either side of x 200 and 16 either side of y 200.
    AddObstacleEnemy(300, 200, 200, 32, 16, 16);   // x 168..232, y 184..216
    struct Case {
        const char* name;
        int16_t radius;
        double x0, y0, x, y;
        int16_t expected;
    };
    // Take the cases "a circle stopping just below" and "a circle stopping short". 221 - 6 = 215
    // reaches the bottom face at 216, so the first hits. 180 + 3 = 183 stays short of the top face
    // at 184, so the second misses. Top and bottom answer 0, and the left and right sides answer
    // 768. "past a corner" keeps y between 170 and 175 and never reaches 184.
    const Case cases[] = {
        {"into the top", 0, 200, 180, 200, 186, 0},
        {"into the left side", 0, 165, 200, 170, 200, 768},
        {"into the bottom", 0, 200, 222, 200, 214, 0},
        {"into the right side", 0, 240, 200, 230, 200, 768},
        // Stopping outside, a circle is answered by the side it touches.
        {"a circle stopping just below", 6, 200, 230, 200, 221, 0},
        {"a circle stopping just right of it", 6, 250, 200, 237, 200, 768},
        {"a circle stopping just left of it", 6, 150, 200, 163, 200, 768},
        {"a circle stopping just above", 6, 200, 170, 200, 180, 0},
        {"a circle stopping short", 3, 200, 170, 200, 180, -1},
        {"past a corner", 0, 160, 170, 240, 175, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The end point c.x, c.y goes first and the start point c.x0, c.y0 second, the reverse of
        // the Case field order.
        EXPECT_EQ(CollideSegmentWithObstacles(c.radius, c.x, c.y, c.x0, c.y0), c.expected);
    }
}

TEST_F(ObstacleTest, ATurnedBoxTurnsItsSurfaceAngles)
{
    // After the 256 turn the box is 32 high and 16 wide.
    AddObstacleEnemy(300, 200, 200, 32, 16, 16, 256);   // now x 184..216, y 168..232
    // Moving right from x 180 to 190 crosses the side that is now at x 184.
    EXPECT_EQ(CollideSegmentWithObstacles(0, 190, 200, 180, 200), 768);
    EXPECT_EQ(CollideSegmentWithObstacles(0, 200, 171, 200, 160), 0);
    // This move ends at x 180, four short of the turned side at 184, so it misses.
    EXPECT_EQ(CollideSegmentWithObstacles(0, 180, 200, 175, 200), -1);
}

TEST_F(ObstacleTest, TheReachTestSkipsFarBoxesUnlessTheCallerSkipsIt)
{
    AddObstacleEnemy(300, 200, 200, 32, 16, 16);
    // A fast move straight through the box that ends beyond its reach.
    EXPECT_EQ(CollideSegmentWithObstacles(0, 200, 250, 200, 150), -1);
    // These two calls are made so that they skip the reach test, so they find the box the same
    // move crosses.
    EXPECT_EQ(CollideProbeWithObstacles(0, 1, 0, 0, NO_SHOT_SLOT, 200, 250, 200, 150), 0);
    EXPECT_EQ(CollideLineShotWithObstacles(1, 0, 0, 10, 200, 250, 200, 150), 0);
}

TEST_F(ObstacleTest, CirclesAnswerTheFoldedDirectionToTheirCentre)
{
    // The box has zero size, so only the circle set up below can be met.
    Enemy* e = AddObstacleEnemy(300, 200, 200, 0, 0, 0);
    e->hitRadius[0] = 10;
    e->hitOffsetX[0] = 20;   // centre (220, 200) at angle 0
    // Coming down, the probe ends 5 from the centre (220, 200), inside radius 10, and the answer
    // is 255. Coming in from the right, it ends 8 from the centre and the answer is 0. Ending at x
    // 235, 15 away, is a miss.
    EXPECT_EQ(CollideSegmentWithObstacles(0, 220, 195, 220, 180), 255);
    EXPECT_EQ(CollideSegmentWithObstacles(0, 228, 200, 245, 200), 0);
    EXPECT_EQ(CollideSegmentWithObstacles(0, 235, 200, 245, 200), -1);
    // A probe with a radius meets the circle that much earlier.
    EXPECT_EQ(CollideSegmentWithObstacles(4, 220, 187, 220, 180), 255);
    EXPECT_EQ(CollideSegmentWithObstacles(4, 220, 185, 220, 180), -1);
    e->angle = 512;          // the centre turns to (180, 200)
    EXPECT_EQ(CollideSegmentWithObstacles(0, 220, 195, 220, 180), -1);
    e->turnFrame = 3;        // a mirrored facing changes nothing here
    EXPECT_EQ(CollideSegmentWithObstacles(0, 180, 195, 180, 180), 255);

    // A list filled to its last circle ends there: nothing past it is read as one more.
    e->angle = 0;
    e->turnFrame = 0;
    // Every entry is now a real circle with no unused one left. The circle loop has to stop at
    // ENEMY_HIT_CIRCLES on its own.
    for (int i = 0; i < ENEMY_HIT_CIRCLES; ++i) {
        e->hitRadius[i] = 10;
        e->hitOffsetX[i] = 20;
        e->hitOffsetY[i] = 0;
    }
    EXPECT_EQ(CollideSegmentWithObstacles(0, 220, 195, 220, 180), 255);
    EXPECT_EQ(CollideSegmentWithObstacles(0, 200, 195, 200, 180), -1) << "20 from the circles' centre";
}

TEST_F(ObstacleTest, OnlyActiveSolidRegisteredBodiesAndLivingPartsCount)
{
    Enemy* e = AddObstacleEnemy(300, 200, 200, 32, 16, 16);
    // Part 7 is entry 2 of the body's list B. partCountB is 3 so the list walk reaches it, and the
    // probe ending at (300, 294) lands in the part.
    Part& part = gParts[7];
    part.typeId = 0;
    part.state = PART_ACTIVE;
    part.collisionMode = 2;
    part.mapX = 300;
    part.mapY = 300;
    part.workWords[0] = 16;
    part.workWords[1] = 8;
    part.workWords[2] = 8;
    e->partsB[2] = 7;
    e->partCountB = 3;
    const double intoBody[4] = {200, 186, 200, 180};
    const double intoPart[4] = {300, 294, 300, 288};
    auto probe = [](const double* m) { return CollideSegmentWithObstacles(0, m[0], m[1], m[2], m[3]); };

    EXPECT_EQ(probe(intoBody), 0);
    EXPECT_EQ(probe(intoPart), 0);
    // Switching off the body's collision removes the body but leaves its parts in play.
    e->collisionMode = 0;
    EXPECT_EQ(probe(intoBody), -1);
    EXPECT_EQ(probe(intoPart), 0);   // the parts are tested whatever the body is
    e->collisionMode = 2;
    e->state = ENEMY_DYING;
    EXPECT_EQ(probe(intoBody), -1);
    // A dying part still blocks, but a new one does not.
    part.state = PART_DYING;
    EXPECT_EQ(probe(intoPart), 0);
    part.state = PART_NEW;
    EXPECT_EQ(probe(intoPart), -1);
    part.state = PART_ACTIVE;
    // Clearing isObstacle, or freeing the body's table entry, hides the parts too. Parts are
    // reached only through a registered obstacle body. The freed entry is 0 because
    // AddObstacleEnemy put this body first in the emptied table.
    e->isObstacle = 0;
    EXPECT_EQ(probe(intoPart), -1);
    e->isObstacle = 1;
    gObstacleTable[0] = OBSTACLE_ENTRY_FREE;
    EXPECT_EQ(probe(intoPart), -1);
}

TEST_F(ObstacleTest, PlayerShotsPassEnemiesImmuneToTheBasicWeaponFromSlot60)
{
    Enemy* e = AddObstacleEnemy(300, 200, 200, 32, 16, 16);
    e->basicShotImmune = 1;
    // Slots below 60 still hit an immune body; slot 60 and above pass it. Once the body is no
    // longer an obstacle, even slot 10 passes.
    EXPECT_EQ(CollideLineShotWithObstacles(0, 0, 0, 10, 200, 186, 200, 180), 0);
    EXPECT_EQ(CollideLineShotWithObstacles(0, 0, 0, 59, 200, 186, 200, 180), 0) << "the last basic shot slot";
    EXPECT_EQ(CollideLineShotWithObstacles(0, 0, 0, 60, 200, 186, 200, 180), -1);
    e->isObstacle = 0;
    EXPECT_EQ(CollideLineShotWithObstacles(0, 0, 0, 10, 200, 186, 200, 180), -1);
}

TEST_F(ObstacleTest, TouchingDeadlyMachineryIsRecordedOutsidePlayback)
{
    Enemy* e = AddObstacleEnemy(300, 200, 200, 32, 16, 16);
    struct Case {
        int stage, type, kind;
    };
    // Each case gives a stage, a type and the kind recorded. The same types record 0 on another
    // stage, as stage 2 with type 26 and stage 4 with type 31 show.
    const Case cases[] = {{2, 31, 1}, {2, 32, 2}, {4, 26, 5}, {6, 25, 4}, {6, 26, 4}, {2, 26, 0}, {4, 31, 0}};
    for (const Case& c : cases) {
        gStage = static_cast<uint16_t>(c.stage);
        e->typeId = c.type;
        gSpecialDeathKind = 0;
        CollideSegmentWithObstacles(0, 200, 186, 200, 180);
        EXPECT_EQ(gSpecialDeathKind, c.kind) << "stage " << c.stage << " type " << c.type;
    }
    gStage = 2;
    e->typeId = 31;
    gSpecialDeathKind = 0;
    // In replay the same hit on type 31 of stage 2 records nothing.
    gPlayMode = PLAYMODE_REPLAY;
    CollideSegmentWithObstacles(0, 200, 186, 200, 180);
    EXPECT_EQ(gSpecialDeathKind, 0);
    CollideSegmentWithObstacles(0, 100, 100, 100, 90);   // a miss never records
    gPlayMode = PLAYMODE_NORMAL;
    // A probe at (100, 90) to (100, 100) is far from the box, so even in normal play nothing is
    // recorded.
    CollideSegmentWithObstacles(0, 100, 100, 100, 90);
    EXPECT_EQ(gSpecialDeathKind, 0);
}

TEST_F(ObstacleTest, RaysStopAtObstacles)
{
    // The box is 16 wide around x 200, at the ray's height y 48.
    AddObstacleEnemy(300, 200, 48, 8, 8, 8);   // x 192..208
    double x = 100, y = 48, length = 300;
    CastRayToWall(&x, &y, &length, 0);
    // The ray from x 100 stops at 196, four past the face at 192. The length becomes the 96
    // actually travelled, down from 300.
    EXPECT_DOUBLE_EQ(x, 196);
    EXPECT_EQ(length, 96);
}

namespace {

// BODY probes the body's box. SHARED_PART is a part with ownDamage 0, whose hits go to the body.
// OWN_PART has ownDamage 1 and loses its own hit points.
enum class Target { BODY, SHARED_PART, OWN_PART };

// The slash uses slot 61, above the basic-shot slots that end at 59. The basic shot uses slot 5.
constexpr int16_t SLASH_SLOT = 61;
constexpr int16_t BASIC_SLOT = 5;
constexpr uint16_t SLASH_HIT_ANGLE = 100;

// A hit-point value of -1 is the invulnerable case in the table below, and 0 is a target already
// shot down.
struct DamageCase {
    const char* name;
    Target target;
    int32_t enemyHp, partHp;
    int16_t slot, damage;
    int32_t wantEnemyHp, wantPartHp;
    bool wantSpark;
};

}  // namespace

// A shot that meets a solid obstacle deals its damage there, to the body or to a part that
// has hit points of its own, and a slash leaves its spark where the target is drawn; an
// invulnerable target and a probe without damage change nothing, not even the generator.
TEST_F(ObstacleTest, ShotsDamageTheObstacleOrPartTheyMeetAndSlashesLeaveASpark)
{
    const DamageCase cases[] = {
        {"a slash cuts the body", Target::BODY, 100, 50, SLASH_SLOT, 10, 90, 50, true},
        {"a basic shot leaves no spark", Target::BODY, 100, 50, BASIC_SLOT, 10, 90, 50, false},
        {"an invulnerable body", Target::BODY, -1, 50, SLASH_SLOT, 10, -1, 50, false},
        {"a body already shot down to 0", Target::BODY, 0, 50, SLASH_SLOT, 10, 0, 50, true},
        {"a bullet or ray", Target::BODY, 100, 50, NO_SHOT_SLOT, 0, 100, 50, false},
        {"a plain part passes the cut to the body", Target::SHARED_PART, 100, 50, SLASH_SLOT, 10, 90, 50, true},
        {"a plain part of an invulnerable body", Target::SHARED_PART, -1, 50, SLASH_SLOT, 10, -1, 50, false},
        {"a plain part of a body shot down to 0", Target::SHARED_PART, 0, 50, SLASH_SLOT, 10, 0, 50, true},
        {"a part with its own hit points", Target::OWN_PART, 100, 50, SLASH_SLOT, 10, 100, 40, true},
        // A second shot of the same frame meets the part already shot down to 0.
        {"a part already shot down to 0", Target::OWN_PART, 100, 0, SLASH_SLOT, 10, 100, 0, true},
        {"an invulnerable part, even on a mortal body", Target::OWN_PART, 100, -1, SLASH_SLOT, 10, 100, -1, false},
        {"a part hit by a basic shot", Target::OWN_PART, 100, 50, BASIC_SLOT, 10, 100, 40, false},
        {"a bullet or ray on a part", Target::OWN_PART, 100, 50, NO_SHOT_SLOT, 0, 100, 50, false},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Running TearDown and SetUp between cases empties the pools, effects and shots, so each
        // case starts from the fixture's state.
        TearDown();
        SetUp();
        Enemy* e = AddObstacleEnemy(300, 200, 200, 32, 16, 16);   // x 168..232, y 184..216
        e->hitPoints = c.enemyHp;
        // The spark's map y is the target's y plus its drawOffsetY. For the body that gives 200 +
        // 7 = 207, and for the part 300 - 5 = 295.
        e->drawOffsetY = 7;
        Part& part = gParts[7];
        part.typeId = 0;
        part.state = PART_ACTIVE;
        part.collisionMode = 2;
        part.mapX = 300;
        part.mapY = 300;
        part.drawOffsetY = -5;
        part.workWords[0] = 16;
        part.workWords[1] = 8;
        part.workWords[2] = 8;
        part.hitPoints = c.partHp;
        // This flag alone separates the two part cases; everything else about part 7 is the same.
        part.ownDamage = c.target == Target::OWN_PART ? 1 : 0;
        e->partsA[0] = 7;
        e->partCountA = 1;

        gPlayerShots.state[SLASH_SLOT] = SHOT_FLYING;
        gPlayerShots.kind[SLASH_SLOT] = SHOT_KIND_SLASH;
        gPlayerShots.level[SLASH_SLOT] = 3;
        gPlayerShots.hitAngle[SLASH_SLOT] = SLASH_HIT_ANGLE;
        gPlayerShots.state[BASIC_SLOT] = SHOT_FLYING;
        gPlayerShots.kind[BASIC_SLOT] = SHOT_KIND_MAIN_0;

        // The spark's angle is the slash's hit angle spread by the next draw.
        srand_game(77);
        // One draw from seed 77 gives both the expected spark angle and the seed after exactly one
        // draw. The angle spreads 120 either side of the hit angle, wrapped into 0..1023. If draw
        // % 241 were 0, the angle would be (100 - 120 + 1024) % 1024 = 1004.
        const int draw = rand_game();
        const uint32_t afterOneDraw = GameRandomSeed();
        const uint16_t sparkAngle = static_cast<uint16_t>((SLASH_HIT_ANGLE + draw % 241 - 120 + 1024) % 1024);
        // The generator is reseeded so the collision call starts from the same state the expected
        // angle was computed from.
        srand_game(77);
        const uint32_t untouched = GameRandomSeed();

        const bool body = c.target == Target::BODY;
        // The body probe ends at y 186, two inside the top face at 184. Both probes start 6 above
        // their end point.
        const double x = body ? 200 : 300, y = body ? 186 : 294, y0 = y - 6;
        // Cases without a shot slot use the plain segment probe with radius 4, which deals no
        // damage.
        const int16_t s = c.slot == NO_SHOT_SLOT ? CollideSegmentWithObstacles(4, x, y, x, y0)
                                                 : CollideLineShotWithObstacles(0, 0, c.damage, c.slot, x, y, x, y0);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(e->hitPoints, c.wantEnemyHp);
        EXPECT_EQ(part.hitPoints, c.wantPartHp);
        // The seed check shows that a spark takes exactly one draw and that every case without a
        // spark takes none.
        EXPECT_EQ(GameRandomSeed(), c.wantSpark ? afterOneDraw : untouched);

        int sparks = 0;
        for (int i = 0; i < EFFECT_POOL_SIZE; i++) {
            const Effect& fx = gEffects[i];
            if (fx.state == EFFECT_FREE) continue;
            sparks++;
            // The spark has to land at index EFFECT_LAYER1_FIRST or higher in the effect pool.
            EXPECT_GE(i, EFFECT_LAYER1_FIRST) << "the spark belongs in front";
            EXPECT_EQ(fx.kind, 25);
            EXPECT_EQ(fx.speed, 6.0);
            EXPECT_EQ(fx.drawAngle, sparkAngle);
            EXPECT_EQ(fx.mapX, body ? 200.0 : 300.0);
            EXPECT_EQ(fx.mapY, body ? 207.0 : 295.0);
        }
        EXPECT_EQ(sparks, c.wantSpark ? 1 : 0);
    }
}
