// Stage 5 turret carrier, Flyer launcher and crawler: the carrier's body that nothing harms,
// its hold on gBossSlot, its patrol's turns and its leaving run, its guns' arcs, the
// dropper's interval by difficulty and carrier, the pod's opening and bursts, the crawler's
// pulses on the screen, and the burst of a pod or crawler shot down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "playfield/aim_point.h"
#include "playfield/enemy_update.h"
#include "playfield/flyers.h"
#include "playfield/hit_detection.h"
#include "playfield/object_damage.h"
#include "playfield/part_update.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"
#include "stages/stage5-8/stage5_carrier.h"
#include "tests/cell_runs.h"
#include "tests/circle_probe.h"
#include "tests/map_fixture.h"
#include "tests/explosion_shape.h"
#include "tests/objects_fixture.h"

namespace {

class Stage5CarrierTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 5;
        gStandardSet = STDSET_2;
        gBossSlot = -1;
        gScrollX = -1000.0;
        gScrollY = -1000.0;
        gScrollSpeed = 1.0;
        UseCollisionGrid(std::vector<std::vector<int>>(60, std::vector<int>(80, 0)));
    }

    void TearDown() override
    {
        gBossSlot = -1;
        gDifficulty = DIFF_NORMAL;
        InitAllFlyers();
        ResetStageMapGrids();
        ObjectsTest::TearDown();
    }

    static Enemy* Carrier(double viewX)
    {
        Enemy* e = SpawnEnemyOfType(64, 33, 0, nullptr, 0, 0, 0, 0, ViewToMapX(viewX), ViewToMapY(0.0));
        for (int i = 0; i < 10 && e->state == ENEMY_NEW; ++i) EnemyS5_TurretCarrier(e);
        return e;
    }

    // The ship far off from a point, in the whole aim direction given, as the aim reads it
    // (the reading truncates, so the ship sits half a step to one side of the line).
    static void ShipAlong(double fromX, double fromY, int aim)
    {
        for (double nudge : {0.5, -0.5}) {
            const double a = (aim + nudge) * 2.0 * std::numbers::pi / 1024.0;
            gPlayerMapX = fromX + 3000.0 * std::cos(a);
            gPlayerMapY = fromY + 3000.0 * std::sin(a);
            if (AimAngleFromPoint(fromX, fromY) == aim) return;
        }
    }

    static int Flyers()
    {
        int n = 0;
        for (const Flyer& f : gFlyers) n += f.kind >= 0 ? 1 : 0;
        return n;
    }
};

// The hull over the deck rides the carrier from its first frame, turns its four cells every
// tenth frame, and its two end circles stop shots without ever taking harm.
TEST_F(Stage5CarrierTest, HullRidesTheCarrierAndStopsShotsAtBothEnds)
{
    Enemy* c = Carrier(0.0);
    Part* hull = PieceA(c, 0);
    ASSERT_NE(hull, nullptr);
    ASSERT_EQ(hull->typeId, 31);
    std::vector<int32_t> cells;
    for (int f = 0; f < 45; ++f) {
        UpdatePart(hull);
        ASSERT_EQ(hull->state, PART_ACTIVE) << "frame " << f;
        if (f > 0) {
            EXPECT_EQ(hull->mapX, c->mapX) << "frame " << f;
            EXPECT_EQ(hull->mapY, c->mapY - 41.0) << "frame " << f;
        }
        cells.push_back(hull->frame);
    }
    // A cell every ten frames, round the four and back to the first.
    const auto runs = SplitIntoRuns(cells);
    EXPECT_EQ(runs.order, (std::vector<int32_t>{0, 1, 2, 3, 0}));
    ASSERT_EQ(runs.lengths.size(), 5u);
    EXPECT_EQ(std::vector<int>(runs.lengths.begin() + 1, runs.lengths.end() - 1), (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(hull->collisionMode, 2);
    EXPECT_EQ(hull->hitRadius[0], 27);
    EXPECT_EQ(hull->hitOffsetX[0], -114);
    EXPECT_EQ(hull->hitOffsetY[0], 19);
    EXPECT_EQ(hull->hitRadius[1], 27);
    EXPECT_EQ(hull->hitOffsetX[1], 114);
    EXPECT_EQ(hull->hitOffsetY[1], 19);
    EXPECT_EQ(hull->hitPoints, -1) << "shots stop on it without harm";
}

// The carrier's own body cannot be hurt: a shot on it stops there with the blocked spark,
// and the ship running into it dies without harming it.
TEST_F(Stage5CarrierTest, BodyStopsShotsAndTheShipWithoutHarm)
{
    Enemy* c = Carrier(0.0);
    ASSERT_EQ(c->state, ENEMY_ACTIVE);
    UpdateEnemy(c, c->slotIndex);
    MakeShot(0, c->mapX, c->mapY - 9.0);   // on its central circle, clear of every part
    UpdateEnemy(c, c->slotIndex);
    EXPECT_EQ(gPlayerShots.state[0], SHOT_ENDING) << "the shot stops on it";
    int blocked = 0, sparks = 0;
    for (const Effect& fx : gEffects) {
        if (fx.state == EFFECT_FREE) continue;
        blocked += fx.kind == 28;
        sparks += fx.kind == 29;
    }
    EXPECT_EQ(blocked, 1);
    EXPECT_EQ(sparks, 0);
    EXPECT_EQ(c->state, ENEMY_ACTIVE);
    EXPECT_EQ(c->hitPoints, -1);

    // So does its launcher turret, on its circle 18 px out along its facing.
    Part* launcher = nullptr;
    for (Part& p : gParts)
        if (p.typeId == 32 && p.owner == c && p.frame == 0 && p.state == PART_ACTIVE) launcher = &p;
    ASSERT_NE(launcher, nullptr);
    MakeShot(1, RotateOffsetX(launcher->mapX, 18.0, 0.0, launcher->drawAngle),
             RotateOffsetY(launcher->mapY, 18.0, 0.0, launcher->drawAngle));
    UpdateEnemy(c, c->slotIndex);
    EXPECT_EQ(gPlayerShots.state[1], SHOT_ENDING) << "the shot stops on the launcher";
    EXPECT_EQ(launcher->state, PART_ACTIVE);
    EXPECT_EQ(launcher->hitPoints, -1);

    gPlayerMapX = c->mapX;
    gPlayerMapY = c->mapY - 9.0;
    UpdateEnemyRange(static_cast<int16_t>(c->slotIndex), static_cast<int16_t>(c->slotIndex + 1), gPlayerMapX,
                     gPlayerMapY);
    EXPECT_GT(gDeathTimer, 0) << "the ship dies on it";
    EXPECT_EQ(c->state, ENEMY_ACTIVE);
    EXPECT_EQ(c->hitPoints, -1);
    EXPECT_EQ(gBossSlot, c->slotIndex);
    EXPECT_EQ(gScore, 0);
}

TEST_F(Stage5CarrierTest, CarrierHoldsTheSlotUntilItDiesOrLeaves)
{
    Enemy* c = Carrier(300.0);
    ASSERT_EQ(c->state, ENEMY_ACTIVE);
    EXPECT_EQ(gBossSlot, c->slotIndex);
    EXPECT_EQ(S5CarrierOnField(), c);
    // Leaving: one pixel inside its removal margin the slot is let go.
    c->phase = 3;
    c->viewX = -384.0 - 239.5;
    c->speed = 0.0;
    c->angleF = 0.0;
    MapFromView(c);
    EnemyS5_TurretCarrier(c);
    EXPECT_EQ(gBossSlot, -1);

    InitAllEnemies();
    InitAllParts();
    c = Carrier(300.0);
    ASSERT_EQ(gBossSlot, c->slotIndex);
    c->state = ENEMY_DYING;
    InitAllEffects();
    EnemyS5_TurretCarrier(c);
    EXPECT_EQ(c->state, ENEMY_REMOVE);
    EXPECT_EQ(gBossSlot, -1);
    EXPECT_EQ(gScore, 0) << "the carrier gives no points";
    // The huge explosion (flash 16 on the second set) throws its ten debris pieces.
    EXPECT_EQ(FlashesAt(16, c->mapX, c->mapY), 1);
    EXPECT_EQ(ShowerPieces(), 10);
    // Beside the huge explosion, two medium flashes 110 px out and two small ones 130 px
    // out on its level, left before right, standing still in the back layer.
    struct Side { int32_t kind; double dx; };
    std::vector<Side> sides;
    for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
        const Effect& fx = gEffects[i];
        const double dx = fx.mapX - c->mapX;
        if (fx.state == EFFECT_FREE || fx.variant != 0 || (std::abs(dx) != 110.0 && std::abs(dx) != 130.0)) continue;
        sides.push_back({fx.kind, dx});
        EXPECT_LT(i, EFFECT_LAYER1_FIRST) << "back layer";
        EXPECT_EQ(fx.mapY, c->mapY);
        EXPECT_EQ(fx.speed, 0.0) << "kind " << fx.kind << " at " << dx;
        EXPECT_EQ(fx.velX, 0.0);
        EXPECT_EQ(fx.scale, 1.0);
    }
    ASSERT_EQ(sides.size(), 4u);
    const Side order[4] = {{17, -110.0}, {17, 110.0}, {27, -130.0}, {27, 130.0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sides[i].kind, order[i].kind) << i;
        EXPECT_EQ(sides[i].dx, order[i].dx) << i;
    }
}

// The core under the deck stays shut while the carrier comes in; past view x 96 it opens a
// cell on every third frame of its age, takes its 4700 hit points on the frame it shows
// cell 3, and is met by shots within its three circles. Shot down, it takes the carrier
// with it, for no points.
TEST_F(Stage5CarrierTest, CoreOpensOnceTheCarrierIsInAndItsDeathEndsTheCarrier)
{
    Enemy* c = Carrier(140.0);
    ASSERT_EQ(c->state, ENEMY_ACTIVE);
    Part* core = PieceA(c, 5);
    ASSERT_NE(core, nullptr);
    ASSERT_EQ(core->typeId, 33);
    std::vector<int32_t> openAges;
    bool wasIn = false;
    for (int f = 0; f < 60; ++f) {
        const int32_t age = core->age;
        const int16_t cell = core->frame;
        wasIn = c->phase >= 1;
        UpdateEnemy(c, c->slotIndex);
        ASSERT_EQ(c->state, ENEMY_ACTIVE) << "frame " << f;
        ASSERT_EQ(core->state, PART_ACTIVE) << "frame " << f;
        ASSERT_EQ(core->owner, c);
        if (f > 0) {
            EXPECT_EQ(core->mapX, c->mapX) << "frame " << f;
            EXPECT_EQ(core->mapY, c->mapY + 53.0) << "frame " << f;
        }
        if (!wasIn) {
            EXPECT_EQ(core->frame, 0) << "shut while coming in, frame " << f;
        }
        if (core->frame != cell) {
            EXPECT_EQ(core->frame, cell + 1) << "frame " << f;
            openAges.push_back(age);
        }
        EXPECT_EQ(core->hitPoints, core->frame == 3 ? 4700 : -1) << "frame " << f;
    }
    ASSERT_EQ(openAges.size(), 3u);
    EXPECT_EQ(openAges[0] % 3, 0) << openAges[0];
    EXPECT_EQ(openAges[1], openAges[0] + 3);
    EXPECT_EQ(openAges[2], openAges[0] + 6);
    EXPECT_EQ(core->maxHitPoints, 4700);
    EXPECT_EQ(core->radius, 48.0);

    ExpectMetExactlyWithinCircles(core->mapX, core->mapY + core->drawOffsetY, core->drawAngle, false,
                                  {{2, 0, 29}, {1, -23, 14}, {1, 23, 14}}, [&](double px, double py) {
                                      return HitTestPartCircles(core, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr,
                                                                nullptr) != NO_HIT;
                                  });

    DamagePart(core, 4700);
    ASSERT_EQ(core->state, PART_DYING);
    UpdateEnemy(c, c->slotIndex);
    EXPECT_EQ(c->state, ENEMY_DYING) << "the core's death is the carrier's";
    EXPECT_EQ(core->state, PART_FINISHED);
    UpdateEnemy(c, c->slotIndex);
    EXPECT_TRUE(c->state == ENEMY_REMOVE || c->typeId < 0);
    EXPECT_EQ(gBossSlot, -1);
    EXPECT_EQ(gScore, 0) << "neither the core nor the carrier gives points";
}

// It comes in leftward at 3.2, counts as in from the frame it is left of view x 96, runs on
// past view x -304, then brakes by 0.1 a frame and, the frame it stands, turns right and
// heads back at up to 1.6, each frame moving by the speed the frame before left it.
// It counts as in, and wakes its core and turrets, only once strictly left of view x 96.
TEST_F(Stage5CarrierTest, ComesInStrictlyPastViewX96)
{
    for (const double x : {96.0, 95.5}) {
        SCOPED_TRACE(testing::Message() << "at view x " << x);
        InitAllEnemies();
        InitAllParts();
        Enemy* c = Carrier(300.0);
        ASSERT_EQ(c->state, ENEMY_ACTIVE);
        c->speed = 0.0;
        c->viewX = x;
        MapFromView(c);
        UpdateEnemy(c, c->slotIndex);
        ASSERT_EQ(c->viewX, x);
        EXPECT_EQ(c->phase, x < 96.0 ? 1 : 0);
    }
}

TEST_F(Stage5CarrierTest, BelowHardItFlies32PixelsAboveItsPlacement)
{
    struct Case { uint16_t difficulty; double viewY; };
    const Case cases[] = {{DIFF_EASY, -32.0}, {DIFF_NORMAL, -32.0}, {DIFF_HARD, 0.0}, {DIFF_INSANE, 0.0}, {DIFF_ULTRA, 0.0}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gBossSlot = -1;
        gDifficulty = c.difficulty;
        const Enemy* e = Carrier(300.0);
        ASSERT_EQ(e->state, ENEMY_ACTIVE) << c.difficulty;
        EXPECT_EQ(e->viewY, c.viewY) << c.difficulty;
        EXPECT_DOUBLE_EQ(e->mapY, ViewToMapY(c.viewY)) << c.difficulty;
    }
}

TEST_F(Stage5CarrierTest, EntersAt3_2AndPastViewXMinus304BrakesAndTurnsRight)
{
    Enemy* c = Carrier(141.0);   // one frame ends at view x 96.2
    ASSERT_EQ(c->state, ENEMY_ACTIVE);
    int braking = 0, back = 0;
    for (int f = 0; f < 400 && back < 20; ++f) {
        const int16_t phase = c->phase;
        const double speed = c->speed;
        const double x = c->viewX;
        UpdateEnemy(c, c->slotIndex);
        ASSERT_EQ(c->state, ENEMY_ACTIVE) << "frame " << f;
        if (phase <= 1) {
            EXPECT_EQ(c->phase >= 1, c->viewX < 96.0) << "frame " << f;
            if (c->viewX >= -304.0) {
                EXPECT_EQ(c->speed, 3.2) << "frame " << f;
                EXPECT_EQ(c->angleF, 512.0);
            } else {
                ++braking;
                EXPECT_NEAR(c->speed, std::max(speed - 0.1, 0.0), 1e-9) << "frame " << f;
                EXPECT_EQ(c->phase == 2, c->speed == 0.0) << "frame " << f;
                EXPECT_EQ(c->angleF, c->speed == 0.0 ? 0.0 : 512.0) << "frame " << f;
            }
        } else {
            ASSERT_EQ(c->phase, 2);
            ++back;
            EXPECT_NEAR(c->speed, std::min(speed + 0.1, 1.6), 1e-9) << "frame " << f;
            EXPECT_NEAR(c->viewX - x, speed, 1e-9) << "heading right, frame " << f;
        }
    }
    EXPECT_EQ(braking, 32);
    EXPECT_EQ(back, 20);
    EXPECT_EQ(c->speed, 1.6);
}

TEST_F(Stage5CarrierTest, PastViewX304ItBrakesTurnsAndRunsBackLeftAtUpTo2_4)
{
    Enemy* c = Carrier(300.0);
    ASSERT_EQ(c->state, ENEMY_ACTIVE);
    c->phase = 2;
    c->angleF = 0.0;
    c->speed = 1.6;
    int turnedAt = -1;
    double turnedX = 0.0;
    std::vector<double> speedsBack;
    for (int f = 1; f <= 60; ++f) {
        UpdateEnemy(c, c->slotIndex);
        ASSERT_EQ(c->state, ENEMY_ACTIVE);
        if (turnedAt < 0 && c->phase == 3) {
            turnedAt = f;
            turnedX = c->viewX;
            EXPECT_EQ(c->angleF, 512.0);
            EXPECT_EQ(c->speed, 0.0);
        } else if (turnedAt > 0 && speedsBack.size() < 26) {
            speedsBack.push_back(std::round(c->speed * 10.0) / 10.0);
        }
    }
    // Two frames to cross 304 at 1.6, then 16 frames of braking by 0.1 (12 px more).
    EXPECT_EQ(turnedAt, 18);
    EXPECT_NEAR(turnedX, 300.0 + 3 * 1.6 + 12.0, 1e-9);
    std::vector<double> expected;
    for (int i = 1; i <= 24; ++i) expected.push_back(i / 10.0);
    expected.push_back(2.4);
    expected.push_back(2.4);
    EXPECT_EQ(speedsBack, expected);
    EXPECT_LT(c->viewX, turnedX) << "heading left";
}

TEST_F(Stage5CarrierTest, OnceTheViewHasReachedMapX8640TheLeftwardRunDoesNotStop)
{
    // The map x of the view's left edge -> whether the carrier turns back short of -304
    // or runs on out of the view, letting go of its slot.
    struct Case { double leftEdge; bool turns; };
    const Case cases[] = {{8639.0, true}, {8640.0, false}};
    for (const Case& k : cases) {
        InitAllEnemies();
        InitAllParts();
        gBossSlot = -1;
        gScrollX = -k.leftEdge;
        Enemy* c = Carrier(-250.0);
        ASSERT_EQ(c->state, ENEMY_ACTIVE) << k.leftEdge;
        c->phase = 3;
        c->angleF = 512.0;
        c->speed = 2.4;
        bool turned = false;
        double slowest = c->speed;
        for (int f = 0; f < 400 && c->state == ENEMY_ACTIVE && !turned; ++f) {
            UpdateEnemy(c, c->slotIndex);
            turned = c->phase == 2;
            if (c->state == ENEMY_ACTIVE) slowest = std::min(slowest, c->speed);
        }
        EXPECT_EQ(turned, k.turns) << k.leftEdge;
        EXPECT_EQ(slowest, k.turns ? 0.0 : 2.4) << k.leftEdge;
        if (k.turns) {
            EXPECT_LT(c->viewX, -304.0);
        } else {
            EXPECT_EQ(c->state, ENEMY_REMOVE) << "culled past the edge";
            EXPECT_EQ(gBossSlot, -1);
            EXPECT_LT(c->viewX, -384.0 - 239.0);
        }
    }
}

TEST_F(Stage5CarrierTest, CarrierWithoutRoomForItsPartsPublishesNoSlot)
{
    for (int i = 0; i < PART_POOL_SIZE - 3; ++i) gParts[i].typeId = 99;
    Enemy* c = Carrier(300.0);
    EXPECT_EQ(c->state, ENEMY_REMOVE);
    EXPECT_EQ(gBossSlot, -1);
    for (int i = 0; i < PART_POOL_SIZE; ++i) gParts[i].typeId = -1;
}

TEST_F(Stage5CarrierTest, GunAimingFarOutsideItsArcNeverFires)
{
    // Ship position -> whether the right gun (arc 0..160 from the carrier) ever fires.
    struct Case { double shipX, shipY; bool fires; };
    const Case cases[] = {{400.0, 150.0, true}, {-400.0, -150.0, false}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        Enemy* e = Carrier(0.0);
        e->phase = 1;
        gPlayerMapX = ViewToMapX(c.shipX);
        gPlayerMapY = ViewToMapY(c.shipY);
        Part* gun = PieceA(e, 4);
        ASSERT_NE(gun, nullptr);
        PartS5_CarrierTurret(gun);   // its set-up
        int shots = 0;
        for (int i = 0; i < 400; ++i) {
            PartS5_CarrierTurret(gun);
            ++gun->age;
            ++gun->fireClock;
            for (Bullet& b : gBullets)
                if (b.typeId == 13) {
                    ++shots;
                    InitBullet(&b);
                }
        }
        EXPECT_EQ(shots > 0, c.fires) << c.shipX;
    }
}

TEST_F(Stage5CarrierTest, GunFiresUpTo32StepsBeyondEitherEndOfItsArcAndNoFurther)
{
    // The gun rests at the arc's end nearest the aim, so its muzzle stays put and the aim
    // is exact. Right gun (list index 4): arc 0..160; left gun (3): arc 352..512.
    struct Case { int index; int end; int aim; bool fires; };
    const Case cases[] = {
        {4, 160, 192, true},  {4, 160, 193, false}, {4, 0, 992, true},   {4, 0, 991, false},
        {3, 352, 320, true},  {3, 352, 319, false}, {3, 512, 544, true}, {3, 512, 545, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gun " << c.index << " aim " << c.aim);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        Enemy* e = Carrier(0.0);
        e->phase = 1;
        Part* gun = PieceA(e, c.index);
        ASSERT_NE(gun, nullptr);
        UpdatePart(gun);   // its set-up
        ASSERT_EQ(gun->state, PART_ACTIVE);
        const int16_t spawnAngle = c.index == 3 ? 352 : 160;   // turned down and outward
        EXPECT_EQ(gun->angle, spawnAngle);
        EXPECT_EQ(gun->drawAngle, spawnAngle);
        gun->angle = c.end;
        const double side = c.index == 3 ? -132.0 : 132.0;
        const double gunX = ViewToMapX(e->viewX + side), gunY = ViewToMapY(e->viewY + 1.0);
        ShipAlong(RotateOffsetX(gunX, 31.0, 0.0, c.end), RotateOffsetY(gunY, 31.0, 0.0, c.end), c.aim);
        int shots = 0;
        for (int frame = 0; frame < 200; ++frame) {
            UpdatePart(gun);
            if (frame == 0) {
                ASSERT_EQ(AimAngleFromPoint(RotateOffsetX(gun->mapX, 31.0, 0.0, gun->angle),
                                            RotateOffsetY(gun->mapY, 31.0, 0.0, gun->angle)),
                          c.aim);
            }
            for (Bullet& b : gBullets)
                if (b.typeId == 13) {
                    ++shots;
                    InitBullet(&b);
                }
        }
        EXPECT_EQ(shots > 0, c.fires) << shots << " shots";
        EXPECT_DOUBLE_EQ(gun->angle, c.end) << "it stays at the end of its arc";
    }
}

TEST_F(Stage5CarrierTest, DropperIntervalByDifficultyAndCarrier)
{
    struct Case { uint16_t difficulty; bool carrier; int interval; };
    const Case cases[] = {{DIFF_EASY, false, 245}, {DIFF_NORMAL, false, 224}, {DIFF_HARD, false, 203},
                          {DIFF_INSANE, false, 182}, {DIFF_NORMAL, true, 336}, {DIFF_INSANE, true, 273}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gDifficulty = c.difficulty;
        gBossSlot = -1;
        if (c.carrier) Carrier(300.0);
        Enemy* d = SpawnEnemyOfType(64, 31, 0, nullptr, 0, 0, 0, 0, ViewToMapX(100.0), ViewToMapY(0.0));
        d->state = ENEMY_ACTIVE;   // as if it had entered the view
        d->childCount = 0;
        std::vector<int> spawnFrames;
        for (int frame = 0; frame < 800; ++frame) {
            int pods = 0;
            for (const Enemy& e : gEnemies) pods += e.typeId == 31 && e.frame == -1 && &e != d ? 1 : 0;
            EnemyS5_FlyerLauncher(d);
            int after = 0;
            for (const Enemy& e : gEnemies) after += e.typeId == 31 && e.frame == -1 && &e != d ? 1 : 0;
            if (after > pods) spawnFrames.push_back(frame);
        }
        ASSERT_GE(spawnFrames.size(), 2u) << c.difficulty;
        EXPECT_EQ(spawnFrames[0], 0) << "the first pod leaves at once";
        EXPECT_EQ(spawnFrames[1] - spawnFrames[0], c.interval) << c.difficulty << " " << c.carrier;
    }
}

TEST_F(Stage5CarrierTest, DropperReleasesItsFirstPodOnItsFirstActiveFrame)
{
    Enemy* d = SpawnEnemyOfType(64, 31, 0, nullptr, 0, 0, 0, 0, ViewToMapX(100.0), ViewToMapY(0.0));
    auto pods = [d] {
        int n = 0;
        for (const Enemy& e : gEnemies) n += e.typeId == 31 && &e != d ? 1 : 0;
        return n;
    };
    UpdateEnemy(d, d->slotIndex);
    EXPECT_EQ(d->state, ENEMY_ACTIVE) << "inside the view, it enters at once";
    EXPECT_EQ(pods(), 0) << "the frame it enters is its set-up only";
    UpdateEnemy(d, d->slotIndex);
    EXPECT_EQ(pods(), 1);
    // It moved 16 px down as it entered, and lets its pods go from there.
    for (const Enemy& e : gEnemies)
        if (e.typeId == 31 && &e != d) {
            EXPECT_EQ(e.mapX, ViewToMapX(100.0));
            EXPECT_EQ(e.mapY, ViewToMapY(16.0));
        }
}

// A pod that sinks onto the carrier bursts into its three homing Flyers once and is gone.
TEST_F(Stage5CarrierTest, PodSinkingOntoTheCarrierBurstsOnceIntoThreeFlyers)
{
    Enemy* c = Carrier(0.0);
    Enemy* pod = SpawnEnemyOfType(64, 31, -1, nullptr, 0, 0, 0, 0, c->mapX, c->mapY);
    EnemyS5_FlyerLauncher(pod);
    ASSERT_EQ(pod->state, ENEMY_ACTIVE);
    EnemyS5_FlyerLauncher(pod);
    EXPECT_EQ(pod->state, ENEMY_DYING);
    EXPECT_EQ(Flyers(), 3);
    EnemyS5_FlyerLauncher(pod);
    EnemyS5_FlyerLauncher(pod);
    EXPECT_EQ(Flyers(), 3) << "one burst only";
}

TEST_F(Stage5CarrierTest, PodAtAWallAndTheCarrierInOneFrameGivesSixFlyers)
{
    Enemy* c = Carrier(0.0);
    // A wall right under the pod, which sits on the carrier.
    std::vector<std::vector<int>> rows(60, std::vector<int>(80, 0));
    const int row = static_cast<int>(c->mapY / 32) + 1, column = static_cast<int>(c->mapX / 32);
    rows[row][column] = 1;
    UseCollisionGrid(rows);
    Enemy* pod = SpawnEnemyOfType(64, 31, -1, nullptr, 0, 0, 0, 0, c->mapX, row * 32.0 - 13.0);
    EnemyS5_FlyerLauncher(pod);
    ASSERT_EQ(pod->state, ENEMY_ACTIVE);
    pod->speed = 3.2;
    EnemyS5_FlyerLauncher(pod);
    EXPECT_EQ(pod->state, ENEMY_DYING);
    EXPECT_EQ(Flyers(), 6);
    // Two fans of three homing Flyers from where the pod burst.
    std::vector<int> angles;
    for (const Flyer& f : gFlyers) {
        if (f.kind < 0) continue;
        EXPECT_EQ(f.kind, 0);
        EXPECT_EQ(f.mapX, pod->mapX);
        EXPECT_EQ(f.mapY, pod->mapY);
        angles.push_back(static_cast<int>(f.angle));
    }
    EXPECT_EQ(angles, (std::vector<int>{576, 960, 768, 576, 960, 768}));
}

TEST_F(Stage5CarrierTest, PodShowsEachCellInTurnAndSinksFromTheFrameAfterItOpens)
{
    Enemy* pod = SpawnEnemyOfType(64, 31, -1, nullptr, 0, 0, 0, 0, ViewToMapX(0.0), ViewToMapY(-100.0));
    // Each cell it shows, in turn, and for how many frames.
    std::vector<int16_t> cells;
    std::vector<int> held;
    int opened = -1;
    for (int f = 0; f < 48; ++f) {
        UpdateEnemy(pod, pod->slotIndex);
        ASSERT_EQ(pod->state, ENEMY_ACTIVE);
        if (cells.empty() || cells.back() != pod->frame) {
            cells.push_back(pod->frame);
            held.push_back(0);
        }
        ++held.back();
        if (opened < 0 && pod->phase == 1) {
            opened = f;
            // Open to the ship and to shots, but not yet sinking.
            EXPECT_EQ(pod->collisionMode, 2);
            EXPECT_EQ(pod->speed, 0.0);
            EXPECT_EQ(pod->angleF, 256.0);
        } else if (opened < 0) {
            EXPECT_EQ(pod->collisionMode, 0) << "frame " << f;
        } else if (f == opened + 1) {
            EXPECT_DOUBLE_EQ(pod->speed, 0.1) << "sinking from the next frame";
            EXPECT_EQ(pod->angleF, 272.0);
        }
    }
    // Set up on frame 0; 20 frames of opening, a cell every fourth.
    EXPECT_EQ(opened, 20);
    // Undrawn, the opening cells 0..3, then 4..6 in a loop from the cell it opened with.
    EXPECT_EQ(cells, (std::vector<int16_t>{-1, 0, 1, 2, 3, 4, 5, 6, 4, 5, 6, 4}));
    EXPECT_EQ(held, (std::vector<int>{4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
}

// Open, the pod sinks by its speed a frame, swaying sideways by half its speed along its
// turning heading, and its speed eases by 0.1 toward 1.6 above the water line, 3.2 below.
TEST_F(Stage5CarrierTest, OpenPodSinksSwayingByHalfItsSpeedTowardItsSpeedOfTheWater)
{
    const double waterLevel = gWaterLevel, scrollX = gScrollX;
    struct Case { double waterLevel; double top; };
    for (const Case c : {Case{1000.0, 1.6}, Case{-1000.0, 3.2}}) {
        SCOPED_TRACE(testing::Message() << "water line " << c.waterLevel);
        InitAllEnemies();
        gWaterLevel = c.waterLevel;
        Enemy* pod = SpawnEnemyOfType(64, 31, -1, nullptr, 0, 0, 0, 0, ViewToMapX(0.0), ViewToMapY(-150.0));
        for (int f = 0; f < 21; ++f) UpdateEnemy(pod, pod->slotIndex);
        ASSERT_EQ(pod->phase, 1);
        int rising = 0;
        for (int f = 0; f < 40; ++f) {
            const double x = pod->mapX, y = pod->mapY, speed = pod->speed;
            const double heading = std::trunc(pod->angleF) * 2.0 * std::numbers::pi / 1024.0;
            gScrollX -= 1.0;   // the view moves on; the pod keeps to its own course on the map
            UpdateEnemy(pod, pod->slotIndex);
            ASSERT_EQ(pod->state, ENEMY_ACTIVE);
            EXPECT_NEAR(pod->mapX - x, std::cos(heading) * speed * 0.5, 1e-9) << "frame " << f;
            EXPECT_NEAR(pod->mapY - y, speed, 1e-9) << "frame " << f;
            EXPECT_NEAR(pod->speed, std::min(speed + 0.1, c.top), 1e-9) << "frame " << f;
            rising += pod->speed > speed;
        }
        EXPECT_EQ(rising, static_cast<int>(std::lround(c.top / 0.1))) << "from rest in steps of 0.1";
        // Right on the line it counts as above it: it eases toward 1.6 from either speed.
        for (int f = 0; f < 3; ++f) {
            const double speed = pod->speed;
            gWaterLevel = MapToViewY(pod->mapY + speed);
            UpdateEnemy(pod, pod->slotIndex);
            ASSERT_EQ(pod->viewY, gWaterLevel) << "frame " << f;
            EXPECT_NEAR(pod->speed, speed > 1.6 ? speed - 0.1 : 1.6, 1e-9) << "on the line, frame " << f;
        }
        gScrollX = scrollX;
    }
    gWaterLevel = waterLevel;
}

TEST_F(Stage5CarrierTest, CrawlerPulsesFiftyOneFastThenThirtyOneSlow)
{
    // Past the deep entry line left of the view: it enters at once, just outside the edge.
    Enemy* c = SpawnEnemyOfType(64, 32, 0, nullptr, 0, 0, 0, 0, ViewToMapX(-450.0), ViewToMapY(0.0));
    UpdateEnemy(c, c->slotIndex);
    ASSERT_EQ(c->state, ENEMY_ACTIVE);
    // The frames on which the speed starts to fall (a slow pulse begins) and to rise again
    // (a fast one begins), counted from its first active frame.
    std::vector<int> slowFrom, fastFrom;
    int falling = 0;
    // It eases by 0.2 a frame between its pulses' speeds, 3.2 and 0.4.
    double slowest = c->speed, fastest = c->speed;
    int advances = 0;
    for (int f = 1; f <= 220; ++f) {
        const double before = c->speed;
        const int32_t age = c->age;
        const int16_t cell = c->frame;
        const bool fast = c->phase == 0;
        UpdateEnemy(c, c->slotIndex);
        ASSERT_EQ(c->state, ENEMY_ACTIVE) << "frame " << f;
        // Its cells 0..2 turn on every third frame of its age while fast, every sixth while
        // slow.
        const bool turns = age % (fast ? 3 : 6) == 0;
        EXPECT_EQ(c->frame, turns ? (cell + 1) % 3 : cell) << "frame " << f << ", age " << age;
        advances += turns;
        if (c->speed != before) {
            EXPECT_NEAR(std::fabs(c->speed - before), 0.2, 1e-9) << "frame " << f;
        }
        slowest = std::min(slowest, c->speed);
        fastest = std::max(fastest, c->speed);
        const int now = c->speed < before ? 1 : c->speed > before ? -1 : 0;
        if (now == 1 && falling != 1) slowFrom.push_back(f);
        if (now == -1 && falling == 1) fastFrom.push_back(f);
        if (now != 0) falling = now;
    }
    ASSERT_GE(slowFrom.size(), 2u);
    ASSERT_GE(fastFrom.size(), 1u);
    EXPECT_EQ(slowFrom[0], 52) << "after 51 fast frames";
    EXPECT_EQ(fastFrom[0] - slowFrom[0], 31);
    EXPECT_EQ(slowFrom[1] - slowFrom[0], 82) << "fast 51 / slow 31 in turn";
    EXPECT_NEAR(fastest, 3.2, 1e-9);
    EXPECT_NEAR(slowest, 0.4, 1e-9);
    EXPECT_GT(advances, 40);
}


// The crawler moves on the screen, not on the terrain: while the view scrolls on under it,
// its view x advances by its own speed alone.
TEST_F(Stage5CarrierTest, CrawlerKeepsItsPlaceOnTheScreenWhileTheViewScrolls)
{
    Enemy* c = SpawnEnemyOfType(64, 32, 0, nullptr, 0, 0, 0, 0, ViewToMapX(-450.0), ViewToMapY(0.0));
    UpdateEnemy(c, c->slotIndex);
    ASSERT_EQ(c->state, ENEMY_ACTIVE);
    for (int f = 1; f <= 60; ++f) {
        gScrollX -= 1.0;   // the view moves a pixel right over the map
        const double before = c->viewX;
        UpdateEnemy(c, c->slotIndex);
        ASSERT_EQ(c->state, ENEMY_ACTIVE) << "frame " << f;
        EXPECT_NEAR(c->viewX - before, c->velX, 1e-9) << "frame " << f;
        EXPECT_EQ(c->viewY, 0.0) << "frame " << f;
        EXPECT_NEAR(c->mapX, ViewToMapX(c->viewX), 1e-9) << "frame " << f;
    }
}

// Shot down, a pod (open and sinking) and a crawler burst where they are on their next
// frame, with the second set's small flash, and are gone; the pod lets out no Flyers.
TEST_F(Stage5CarrierTest, ShotDownPodAndCrawlerBurstWhereTheyAreAndGo)
{
    // The pod's burst throws its three pieces of debris, the crawler's none.
    struct Row { const char* name; int32_t type; int16_t subType; double viewX; int setUpFrames; int32_t score; int debris; };
    const Row rows[] = {
        {"pod", 31, -1, 0.0, 22, 2800, 3},
        {"crawler", 32, 0, -450.0, 1, 2400, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InitAllEnemies();
        InitAllEffects();
        InitAllFlyers();
        gScore = 0;
        Enemy* e = SpawnEnemyOfType(64, r.type, r.subType, nullptr, 0, 0, 0, 0, ViewToMapX(r.viewX), ViewToMapY(-100.0));
        ASSERT_NE(e, nullptr);
        for (int f = 0; f < r.setUpFrames; ++f) UpdateEnemy(e, e->slotIndex);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        ASSERT_EQ(e->collisionMode, 2) << "open to shots";
        DamageEnemy(e, e->hitPoints);
        ASSERT_EQ(e->state, ENEMY_DYING);
        EXPECT_EQ(gScore, r.score);
        InitAllEffects();
        const double x = e->mapX, y = e->mapY;
        UpdateEnemy(e, e->slotIndex);
        EXPECT_EQ(e->state, ENEMY_REMOVE);
        int flashes = 0, debris = 0;
        for (const Effect& fx : gEffects) {
            // Debris pieces are the second set's kinds 14 and 15 in their variant form.
            debris += fx.state != EFFECT_FREE && fx.variant != 0 && (fx.kind == 14 || fx.kind == 15);
            if (fx.state == EFFECT_FREE || fx.variant != 0) continue;
            EXPECT_EQ(fx.kind, 27);
            EXPECT_EQ(fx.mapX, x);
            EXPECT_EQ(fx.mapY, y);
            ++flashes;
        }
        EXPECT_EQ(flashes, 1);
        EXPECT_EQ(debris, r.debris);
        EXPECT_EQ(Flyers(), 0);
    }
}

}  // namespace
