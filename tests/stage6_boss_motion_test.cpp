// The stage 6 boss's body alone through the enemy update: its entry from above, step by
// step at each step's rate, to where it stands; its arms and rails waving; its tilt toward
// the ship's side; its glide to the top centre after the cannon is lost and where that
// glide stops; and the carrier that brings the saved ship into the view and takes it away
// under its jet flame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "playfield/angles.h"
#include "playfield/effect_pool.h"
#include "playfield/hit_detection.h"
#include "playfield/object_damage.h"
#include "playfield/player_shot_hits.h"
#include "playfield/rotated_offsets.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6_boss_layout.h"
#include "tests/explosion_shape.h"
#include "tests/objects_fixture.h"
#include "tests/cell_runs.h"
#include "tests/circle_probe.h"
#include "tests/sound_requests.h"

namespace {

constexpr int32_t CODE_BOSS = 64 + 24;

double Toward(double from, double step, double goal)
{
    return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
}

class Stage6BossMotionTest : public OnStage6<BossObjectsTest> {
protected:
    // The saved ship it carries shows ten alpha steps for each percent the carrier has
    // grown past 100, whole steps only, and full from 250 on.
    static void ExpectShipFadedInBy(const Enemy* carrier, double scale, int frame)
    {
        const Part* ship = PieceB(carrier, 0);
        ASSERT_NE(ship, nullptr);
        const int alpha = static_cast<int>((scale - 100.0) * 10.0);
        EXPECT_EQ(ship->alpha, alpha >= 250 ? 255 : alpha) << "frame " << frame;
        EXPECT_EQ(ship->frame, 2);
        EXPECT_EQ(ship->scalePercent, 80.0);
        EXPECT_EQ(ship->blendMode, DRAWBLEND_ALPHA);
    }

    static void ExpectMetOn(Part* p, const std::vector<ProbeCircle>& circles)
    {
        SCOPED_TRACE(testing::Message() << "part type " << p->typeId << " cell " << p->frame);
        EXPECT_EQ(p->state, PART_ACTIVE);
        EXPECT_EQ(p->collisionMode, 2);
        EXPECT_EQ(p->ownDamage, 1);
        // The view looks at the part, so that its circles can be met wherever it hangs.
        const double scrollX = gScrollX, scrollY = gScrollY;
        gScrollX = PLAYFIELD_WIDTH / 2 - p->mapX;
        gScrollY = PLAYFIELD_HEIGHT / 2 - p->mapY;
        ExpectMetExactlyWithinCircles(p->mapX, p->mapY, p->drawAngle, false, circles, [&](double px, double py) {
            return HitTestPartCircles(p, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr) != NO_HIT;
        });
        gScrollX = scrollX;
        gScrollY = scrollY;
    }

    static void ExpectWeaponsMetOnTheirCircles(Enemy* boss)
    {
        Part* cannon = PieceA(boss, S6B_CANNON);
        ExpectMetOn(cannon, {{-35, -10, 50}, {35, -10, 50}, {0, -7, 55}});
        EXPECT_EQ(cannon->radius, 112.0);
        struct Blade { int index; double side; };
        for (const Blade b : {Blade{S6B_LEFT_BLADE, 1.0}, Blade{S6B_RIGHT_BLADE, -1.0}}) {
            static constexpr int R[8] = {23, 21, 18, 14, 10, 8, 7, 6};
            static constexpr double X[8] = {0, 11, 31, 54, 78, 94, 112, 125};
            static constexpr double Y[8] = {5, 45, 77, 95, 107, 113, 118, 119};
            std::vector<ProbeCircle> circles;
            for (int i = 0; i < 8; ++i) circles.push_back({b.side * X[i], Y[i], R[i]});
            Part* blade = PieceA(boss, b.index);
            ExpectMetOn(blade, circles);
            EXPECT_EQ(blade->radius, 160.0);
            EXPECT_EQ(blade->hitPoints, -1);
        }
        std::vector<ProbeCircle> segment;
        for (int i = 0; i < 11; ++i) segment.push_back({20.0 * i, 0, 24});
        for (const int index : {12, 13, 14, 16, 17, 18}) {
            Part* rail = PieceA(boss, index);
            ExpectMetOn(rail, segment);
            EXPECT_EQ(rail->radius, 256.0);
            EXPECT_EQ(rail->hitPoints, -1);
        }
        struct End { int index; double side; };
        for (const End e : {End{S6B_LEFT_RAIL_END, 1.0}, End{S6B_RIGHT_RAIL_END, -1.0}}) {
            static constexpr int R[6] = {39, 20, 17, 15, 12, 10};
            static constexpr double X[6] = {11, 64, 96, 124, 149, 171};
            static constexpr double Y[6] = {-1, 0, 2, 3, 5, 6};
            std::vector<ProbeCircle> circles;
            for (int i = 0; i < 6; ++i) circles.push_back({X[i], e.side * Y[i], R[i]});
            Part* end = PieceA(boss, e.index);
            ExpectMetOn(end, circles);
            EXPECT_EQ(end->radius, 224.0);
            EXPECT_EQ(end->hitPoints, 6400);
            EXPECT_EQ(end->maxHitPoints, 6400);
            EXPECT_EQ(end->soundSet, 2);
        }
        Part* left = PieceA(boss, S6B_LEFT_RAIL_END);
        Part* right = PieceA(boss, S6B_RIGHT_RAIL_END);
        DamagePart(left, left->hitPoints);
        DamagePart(right, right->hitPoints);
        for (int f = 0; f < 3; ++f) Frame(boss);
        for (const End e : {End{S6B_LEFT_RAIL_END, -1.0}, End{S6B_RIGHT_RAIL_END, 1.0}}) {
            Part* wreck = PieceA(boss, e.index);
            EXPECT_EQ(wreck->frame, e.index == S6B_LEFT_RAIL_END ? 8 : 9);
            ExpectMetOn(wreck, {{11, e.side, 39}, {64, 0, 20}});
            EXPECT_EQ(wreck->radius, 96.0);
            EXPECT_EQ(wreck->hitPoints, -1);
            EXPECT_EQ(wreck->maxHitPoints, -1);
        }
    }

    // What huge explosions of the second set's colours left right on (x, y) since the pools
    // were emptied: their unturned flashes (kind 16) and their debris shots (type 15, kept
    // to 1001 outside the view); and the debris shower pieces made anywhere.
    struct HugeBurst {
        int flashes, debris, shower;
        bool operator==(const HugeBurst&) const = default;
    };
    static HugeBurst HugeBurstAt(double x, double y)
    {
        HugeBurst seen{0, 0, 0};
        for (const Effect& fx : gEffects) {
            if (fx.state == EFFECT_FREE) continue;
            if (IsShowerPiece(fx)) ++seen.shower;
            if (fx.variant == 0 && fx.kind == 16 && fx.drawAngle == 0 && fx.mapX == x && fx.mapY == y) ++seen.flashes;
        }
        for (const Bullet& b : gBullets)
            if (b.typeId == 15 && b.state == BULLET_NEW && b.cullMargin == 1001.0 && b.mapX == x && b.mapY == y) ++seen.debris;
        return seen;
    }

    static void PutShip(double viewX, double viewY)
    {
        gPlayerX = viewX;
        gPlayerY = viewY;
        gPlayerMapX = ViewToMapX(viewX);
        gPlayerMapY = ViewToMapY(viewY);
    }
};

// Built in its first frame: plate, two jointed arms of four, the cannon, two blades, two
// rails of four with their sight tips, and the holder over the left arm's end, each where
// the body's layout hangs it, on what it hangs on, with the cell that names its role.
TEST_F(Stage6BossMotionTest, ItsFirstFrameHangsEveryPieceWhereTheLayoutPutsIt)
{
    struct Piece { int index, type, cell; double dx, dy; int angle, parent; };
    const Piece pieces[] = {
        {8, 32, 0, 0, 80, 0, -1},         {1, 33, 0, -160, 320, 448, 8}, {2, 33, 2, 152, 0, 960, 1},
        {3, 33, 4, 152, 0, 960, 2},       {0, 33, 6, 152, 0, 960, 3},    {5, 33, 1, 160, 40, 64, 8},
        {6, 33, 3, 152, 0, 64, 5},        {7, 33, 5, 152, 0, 64, 6},     {4, 33, 7, 152, 0, 64, 7},
        {9, 24, 0, 0, 128, 0, -1},        {10, 24, 4, 0, 135, 256, -1},  {11, 24, 5, 0, 135, 768, -1},
        {12, 25, 0, -183, 73, 512, -1},   {13, 25, 2, 202, 0, 896, 12},  {14, 25, 4, 202, 0, 896, 13},
        {15, 25, 6, 202, 0, 924, 14},     {16, 25, 1, 183, 73, 0, -1},   {17, 25, 3, 202, 0, 128, 16},
        {18, 25, 5, 202, 0, 128, 17},     {19, 25, 7, 202, 0, 100, 18},  {20, 25, 10, 672, 0, 0, 15},
        {21, 25, 10, 672, 0, 0, 19},      {22, 34, 3, 0, 0, 0, 0},
    };
    // Placed turned, it still starts level.
    Enemy* boss = SpawnEnemy(CODE_BOSS, 0, 100, nullptr, 0, 0, 0, 384.0, 192.0);
    ASSERT_NE(boss, nullptr);
    Frame(boss);
    ASSERT_EQ(boss->state, ENEMY_ACTIVE);
    EXPECT_EQ(boss->angle, 0);
    for (const Piece& c : pieces) {
        const Part* p = PieceA(boss, c.index);
        ASSERT_NE(p, nullptr) << c.index;
        EXPECT_EQ(p->typeId, c.type) << "A" << c.index;
        EXPECT_EQ(p->offsetX, c.dx) << "A" << c.index;
        EXPECT_EQ(p->offsetY, c.dy) << "A" << c.index;
        EXPECT_EQ(p->parentPart, c.parent < 0 ? nullptr : PieceA(boss, c.parent)) << "A" << c.index;
        EXPECT_EQ(p->angle, c.angle) << "A" << c.index << ": hung at its spawn angle";
        if (c.type != 32) {
            EXPECT_EQ(p->frame, c.cell) << "A" << c.index;
        }
    }
}

// The body cannot be hurt but is solid to shots: one that touches it stops there with the
// spark of something that takes no damage, and the body keeps its hit points.
TEST_F(Stage6BossMotionTest, ItsBodyStopsAShotAndTakesNoDamage)
{
    Enemy* boss = Spawn(CODE_BOSS, 0.0);
    ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 0; }, 1000), 0);
    ASSERT_EQ(boss->hitPoints, -1);
    InitAllEffects();
    MakeShot(0, RotateOffsetX(boss->mapX, 0.0, -54.0, boss->angle), RotateOffsetY(boss->mapY, 0.0, -54.0, boss->angle));
    TestPlayerShotsOnEnemy(boss);
    EXPECT_EQ(gPlayerShots.state[0], SHOT_ENDING);
    EXPECT_EQ(boss->hitPoints, -1);
    EXPECT_EQ(boss->state, ENEMY_ACTIVE);
    int sparks = 0;
    for (const Effect& fx : gEffects) sparks += fx.state != EFFECT_FREE && fx.kind == 28;
    EXPECT_EQ(sparks, 1);
    // Its hull is met on three circles, two side by side and the larger one higher up.
    boss->angle = 40;
    ExpectMetExactlyWithinCircles(boss->mapX, boss->mapY, boss->angle, false, {{-121, 23, 110}, {121, 23, 110}, {0, -54, 127}},
                                  [&](double px, double py) {
                                      return HitTestEnemyCircles(boss, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr);
                                  });
}

// Every arm and rail segment bends against what it hangs on by its own wave: amplitude x
// cos(wave angle) less the amplitude on its step's side, the wave angle moving on by the
// step each frame from its start. An arm segment takes that bend at once and is drawn with
// it; a rail segment is drawn first and then eases its bend toward the wave by 3.2 a frame
// from straight. (The rail ends aim at the ship instead.) A piece is updated in the order
// of its owner's list, so one listed before what it hangs on follows that as it was drawn
// the frame before.
TEST_F(Stage6BossMotionTest, EachArmAndRailSegmentBendsOnItsOwnWave)
{
    // List A index, the one it hangs on (-1: the body), its spawn angle; the wave's start
    // angle, amplitude and step; how far its bend moves a frame at most.
    struct Segment { int index, parent; double spawnAngle, wave, amplitude, step, rate; };
    constexpr double AT_ONCE = 1e9;
    const Segment segments[] = {
        {1, 8, 448, 0, 32, 4, AT_ONCE},     {2, 1, 960, 256, 40, 5, AT_ONCE},  {3, 2, 960, 512, 48, 6, AT_ONCE},
        {0, 3, 960, 768, 40, 5, AT_ONCE},   {5, 8, 64, 512, 32, -4, AT_ONCE},  {6, 5, 64, 256, 40, -5, AT_ONCE},
        {7, 6, 64, 0, 48, -6, AT_ONCE},     {4, 7, 64, 256, 40, -5, AT_ONCE},  {12, -1, 512, 512, 32, 4, 3.2},
        {13, 12, 896, 768, 40, 5, 3.2},     {14, 13, 896, 0, 48, 6, 3.2},      {16, -1, 0, 0, 32, -4, 3.2},
        {17, 16, 128, 768, 40, -5, 3.2},    {18, 17, 128, 512, 48, -6, 3.2},
    };
    Enemy* boss = Spawn(CODE_BOSS, 0.0);
    Frame(boss);   // the body's set-up, which hangs the pieces and sets them up
    double drawn[S6B_PIECES] = {};
    for (int i = 0; i < S6B_PIECES; ++i) drawn[i] = PieceA(boss, i)->drawAngle;
    std::vector<double> bend(std::size(segments), 0.0);
    // Through the entry, while the body hangs level and the arms and rails only wave.
    for (int f = 1; f <= 240; ++f) {
        Frame(boss);
        ASSERT_EQ(boss->angle, 0);
        ASSERT_LT(boss->phase, 0);
        for (size_t k = 0; k < std::size(segments); ++k) {
            const Segment& c = segments[k];
            const Part* p = PieceA(boss, c.index);
            ASSERT_NE(p, nullptr) << c.index;
            const double wave = std::fmod(c.wave + f * c.step + 1024.0 * 8, 1024.0);
            const double side = c.step > 0 ? 1.0 : -1.0;
            const double natural = c.amplitude * gCosTable[static_cast<int>(wave)] - side * c.amplitude;
            const bool arm = c.rate == AT_ONCE;
            const double before = bend[k];
            bend[k] = Toward(bend[k], c.rate, natural);
            const double parentAngle = c.parent < 0            ? boss->angle
                                       : c.parent > c.index ? drawn[c.parent]
                                                               : PieceA(boss, c.parent)->drawAngle;
            const double seen = std::remainder(p->drawAngle - parentAngle - c.spawnAngle, 1024.0);
            EXPECT_NEAR(seen, arm ? bend[k] : before, 1e-6) << "A" << c.index << ", frame " << f;
        }
        for (int i = 0; i < S6B_PIECES; ++i) drawn[i] = PieceA(boss, i)->drawAngle;
    }
}

// Eighty frames into the wreck's glide its jointed arms break off and fly apart, each
// segment its own way at 3.2 across (the end holding the ship leaves with the carrier).
TEST_F(Stage6BossMotionTest, ItsArmSegmentsBreakOffAndFlyApartEachItsOwnWay)
{
    Enemy* boss = Spawn(CODE_BOSS, 0.0);
    ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 0; }, 1000), 0);
    PieceA(boss, S6B_CANNON)->state = PART_DYING;
    ASSERT_GT(RunUntil(boss, [&] { return boss->state == ENEMY_DESTROYED && boss->age > 84; }, 2000), 0);
    // List A index -> the heading it flies off on.
    struct Segment { int index; int32_t heading; };
    const Segment segments[] = {{1, 576}, {5, 960}, {2, 512}, {6, 0}, {3, 448}, {7, 64}};
    std::vector<double> x;
    for (const Segment& c : segments) {
        const Part* p = PieceA(boss, c.index);
        ASSERT_NE(p, nullptr) << c.index;
        ASSERT_EQ(p->state, PART_DESTROYED) << c.index;
        x.push_back(p->mapX);
    }
    Frame(boss);
    for (size_t k = 0; k < std::size(segments); ++k) {
        const Part* p = PieceA(boss, segments[k].index);
        EXPECT_NEAR(p->mapX - x[k], 3.2 * std::cos(segments[k].heading * M_PI / 512.0), 1e-6) << "A" << segments[k].index;
    }
}

// While the wreck drifts and glides its left arm folds: the segments of cells 0, 2, 4 and 6
// turn toward 448, 192, 32 and 896 by 3 a frame, the short way round, and rest there.
TEST_F(Stage6BossMotionTest, ItsLeftArmFoldsByThreeAFrameTowardItsFourAnglesAsItDies)
{
    Enemy* boss = Spawn(CODE_BOSS, 0.0);
    ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 0; }, 1000), 0);
    PieceA(boss, S6B_CANNON)->state = PART_DYING;
    // List A index -> the angle it folds to.
    struct Segment { int index; double goal; };
    const Segment segments[] = {{1, 448}, {2, 192}, {3, 32}, {0, 896}};
    int turned = 0, rested = 0;
    for (int f = 0; f < 400 && !(boss->state == ENEMY_DESTROYED && boss->age >= 79); ++f) {
        double before[4];
        bool dying[4];
        for (int k = 0; k < 4; ++k) {
            before[k] = PieceA(boss, segments[k].index)->drawAngle;
            dying[k] = PieceA(boss, segments[k].index)->state == PART_DYING && boss->state != ENEMY_ACTIVE;
        }
        Frame(boss);
        for (int k = 0; k < 4; ++k) {
            const Part* p = PieceA(boss, segments[k].index);
            if (!dying[k] || p->state != PART_DYING) continue;
            SCOPED_TRACE(testing::Message() << "A" << segments[k].index << ", frame " << f);
            const double left = std::remainder(segments[k].goal - before[k], 1024.0);
            if (std::fabs(left) <= 3.0) {
                EXPECT_NEAR(p->drawAngle, segments[k].goal, 1e-9);
                ++rested;
            } else {
                EXPECT_NEAR(std::remainder(p->drawAngle - before[k], 1024.0), left > 0 ? 3.0 : -3.0, 1e-9);
                ++turned;
            }
        }
    }
    ASSERT_EQ(boss->state, ENEMY_DESTROYED);
    EXPECT_GT(turned, 40);
    EXPECT_GT(rested, 0);
}

// Its rails go with it too: every segment flies off on its own heading at 3.2 across, falling
// by half the gravity a frame more, and trails smoke while it is in the view.
TEST_F(Stage6BossMotionTest, ItsRailSegmentsFlyOffEachItsOwnWayAndFall)
{
    Enemy* boss = Spawn(CODE_BOSS, 0.0);
    ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 0; }, 1000), 0);
    PieceA(boss, S6B_CANNON)->state = PART_DYING;
    // List A index (the left rail's cells 0, 2, 4, 6, the right's 1, 3, 5, 7) -> heading.
    struct Segment { int index; int32_t heading; };
    const Segment segments[] = {{12, 576}, {13, 512}, {14, 448}, {15, 384},
                                {16, 960}, {17, 0},   {18, 64},  {19, 128}};
    ASSERT_GT(RunUntil(boss, [&] {
        for (const Segment& c : segments)
            if (PieceA(boss, c.index)->state != PART_DESTROYED) return false;
        return true;
    }, 20), 0);
    std::vector<double> x, y, dy;
    for (const Segment& c : segments) {
        x.push_back(PieceA(boss, c.index)->mapX);
        y.push_back(PieceA(boss, c.index)->mapY);
    }
    int smoke = 0;
    std::vector<bool> had(EFFECT_POOL_SIZE);
    for (int f = 1; f <= 8; ++f) {
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) had[i] = gEffects[i].state != EFFECT_FREE;
        Frame(boss);
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) smoke += !had[i] && gEffects[i].state != EFFECT_FREE && gEffects[i].kind == 17;
        for (size_t k = 0; k < std::size(segments); ++k) {
            const Part* p = PieceA(boss, segments[k].index);
            SCOPED_TRACE(testing::Message() << "A" << segments[k].index << ", frame " << f);
            ASSERT_EQ(p->state, PART_DESTROYED);
            EXPECT_NEAR(p->mapX - x[k], 3.2 * gCosTable[segments[k].heading], 1e-9);
            const double fall = p->mapY - y[k];
            if (f > 1) {
                EXPECT_NEAR(fall - dy[k], gGravity * 0.5, 1e-9);
            }
            if (dy.size() < std::size(segments)) dy.push_back(fall);
            else dy[k] = fall;
            x[k] = p->mapX;
            y[k] = p->mapY;
        }
    }
    EXPECT_GT(smoke, 0) << "smoke behind them";
}

// A piece flying off trails its smoke, one puff every fourth frame, only while it is no
// farther outside the view than its own size: an arm segment 192, a rail segment 256, a
// rail's end 224. Held a half pixel within that past the left edge it puffs; a half pixel
// beyond, it does not.
TEST_F(Stage6BossMotionTest, AFlyingPieceSmokesOnlyWithinItsSizeOfTheView)
{
    Enemy* boss = Spawn(CODE_BOSS, 0.0);
    ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 0; }, 1000), 0);
    PieceA(boss, S6B_CANNON)->state = PART_DYING;
    ASSERT_GT(RunUntil(boss, [&] { return boss->state == ENEMY_DESTROYED && boss->age > 81; }, 2000), 0);
    // List A index, the smoke's kind, how far outside the view it still smokes.
    struct Piece { int index; int16_t kind; double reach; };
    const Piece pieces[] = {{1, 27, 192.0}, {13, 17, 256.0}, {15, 17, 224.0}};
    for (const Piece& c : pieces) {
        Part* p = PieceA(boss, c.index);
        ASSERT_NE(p, nullptr) << c.index;
        ASSERT_EQ(p->state, PART_DESTROYED) << c.index;
        for (const double out : {-0.5, 0.5}) {
            InitAllEffects();   // room for the puffs beside the wreck's own smoke
            int puffs = 0;
            for (int f = 0; f < 4; ++f) {
                // Where this frame's step will take it: that far left of the view's edge,
                // level with the view's middle.
                p->mapX = -(c.reach + out) - gScrollX - gShakeX - p->workF[0];
                p->mapY = 216.0 - gScrollY - gShakeY - p->workF[1];
                std::vector<bool> had(EFFECT_POOL_SIZE);
                for (int i = 0; i < EFFECT_POOL_SIZE; ++i) had[i] = gEffects[i].state != EFFECT_FREE;
                Frame(boss);
                ASSERT_EQ(p->state, PART_DESTROYED) << c.index;
                ASSERT_NEAR(MapToViewX(p->mapX), -384.0 - c.reach - out, 1e-6) << c.index;
                for (int i = 0; i < EFFECT_POOL_SIZE; ++i)
                    puffs += !had[i] && gEffects[i].state != EFFECT_FREE && gEffects[i].kind == c.kind &&
                             gEffects[i].mapX == p->mapX && gEffects[i].mapY == p->mapY;
            }
            EXPECT_EQ(puffs, out < 0 ? 1 : 0) << "A" << c.index << (out < 0 ? " just within" : " just beyond");
        }
    }
}

// Straight down all the way: at 6.4 until it is 400 below its start; braking by 0.4 to a
// stand, where it waits 101 frames counting the one it stopped in; then closing in at a speed
// climbing by 0.4 to 4.8 while the arm folds up by 2.5 a frame from 320 to 40, until it is
// above -192 with the arm folded; then braking by 0.4 again to hover.
TEST_F(Stage6BossMotionTest, ItComesDownStandsForAHundredAndOneFramesClosesInAndStops)
{
    // As it comes, or with the arm already folded when it starts to close in, so that the
    // line at -192 decides when it brakes.
    for (bool folded : {false, true}) {
        SCOPED_TRACE(folded);
        InitAllEnemies();
        InitAllParts();
        Enemy* boss = Spawn(CODE_BOSS, 0.0);
        Frame(boss);
        ASSERT_EQ(boss->phase, -4);
        EXPECT_EQ(boss->viewY, -1152.0);
        Part* arm = PieceA(boss, S6B_LEFT_ARM_ROOT);
        ASSERT_NE(arm, nullptr);
        EXPECT_EQ(arm->offsetY, 320.0);
        // The holder over the arm's end stays whole while the boss comes down and stands,
        // then fades by 4 a frame and goes.
        Part* holder = PieceA(boss, 22);
        ASSERT_NE(holder, nullptr);
        ASSERT_EQ(holder->frame, 3);
        EXPECT_EQ(holder->alpha, 255);
        int fading = 0;
        bool holderGone = false;
        int standing = 0, frames = 0;
        int inPhase[4] = {};
        double top = 0.0;
        while (boss->phase < 0 && frames < 1000) {
            const int16_t phase = boss->phase;
            if (folded && phase == -2) arm->offsetY = 40.0;
            const double y = boss->viewY, speed = boss->speed, armY = arm->offsetY;
            const int holderAlpha = holder->alpha;
            Frame(boss);
            ++frames;
            ++inPhase[phase + 4];
            if (!holderGone) {
                if (boss->phase <= -3) {
                    EXPECT_EQ(holder->alpha, 255) << "frame " << frames;
                } else if (holder->state == PART_REMOVE) {
                    EXPECT_LE(holderAlpha, 4) << "frame " << frames;
                    holderGone = true;
                    ++fading;
                } else {
                    EXPECT_EQ(holder->alpha, holderAlpha - 4) << "frame " << frames;
                    ++fading;
                }
            }
            EXPECT_EQ(boss->angleF, 256.0);
            EXPECT_NEAR(boss->viewY - y, speed, 1e-9) << "frame " << frames;
            switch (phase) {
            case -4:
                EXPECT_EQ(boss->speed, 6.4);
                EXPECT_EQ(boss->phase == -3, boss->viewY > -752.0) << "frame " << frames;
                break;
            case -3:
                EXPECT_NEAR(boss->speed, Toward(speed, 0.4, 0.0), 1e-9) << "frame " << frames;
                standing += boss->speed == 0.0;
                EXPECT_EQ(boss->phase == -2, standing == 101) << "frame " << frames;
                break;
            case -2:
                EXPECT_NEAR(boss->speed, Toward(speed, 0.4, 4.8), 1e-9) << "frame " << frames;
                EXPECT_EQ(arm->offsetY, Toward(armY, 2.5, 40.0)) << "frame " << frames;
                EXPECT_EQ(boss->phase == -1, boss->viewY > -192.0 && arm->offsetY <= 40.0) << "frame " << frames;
                top = std::max(top, boss->speed);
                break;
            case -1:
                EXPECT_NEAR(boss->speed, Toward(speed, 0.4, 0.0), 1e-9) << "frame " << frames;
                EXPECT_EQ(arm->offsetY, 40.0);
                EXPECT_EQ(boss->phase == 0, boss->speed == 0.0) << "frame " << frames;
                break;
            default:
                break;
            }
        }
        ASSERT_EQ(boss->phase, 0);
        EXPECT_EQ(standing, 101);
        EXPECT_EQ(top, 4.8);
        EXPECT_EQ(inPhase[-4 + 4], 63) << "400 pixels at 6.4";
        if (!folded) {
            EXPECT_GE(inPhase[-2 + 4], 112) << "the arm folds 280 pixels at 2.5";
        }
        EXPECT_GE(inPhase[-1 + 4], 12) << "4.8 by 0.4, and one more for what the doubles leave";
        EXPECT_LE(inPhase[-1 + 4], 13);
        EXPECT_EQ(arm->offsetY, 40.0);
        EXPECT_TRUE(holderGone);
        EXPECT_EQ(fading, 64) << "63 steps of 4 from 255, gone on the next";
    }
}

// Once it hovers its cannon opens a cell every third frame; closed it cannot be hurt, and
// the frame it stands open it has its full 7200 hit points, and what a hit takes stays taken.
TEST_F(Stage6BossMotionTest, ItsCannonTakesHitsOnlyOnceOpenAndKeepsTheirDamage)
{
    Enemy* boss = Spawn(CODE_BOSS, 0.0);
    Frame(boss);
    Part* cannon = PieceA(boss, S6B_CANNON);
    ASSERT_NE(cannon, nullptr);
    ASSERT_GT(RunUntil(boss, [&] {
        EXPECT_EQ(cannon->hitPoints, -1) << "closed through the entry";
        return boss->phase == 0;
    }, 1000), 0);
    int frames = 0;
    while (cannon->frame < 3 && frames < 20) {
        EXPECT_EQ(cannon->hitPoints, -1) << "cell " << cannon->frame;
        Frame(boss);
        ++frames;
    }
    ASSERT_EQ(cannon->frame, 3);
    EXPECT_LE(frames, 9);
    EXPECT_EQ(cannon->hitPoints, 7200);
    EXPECT_EQ(cannon->maxHitPoints, 7200);
    DamagePart(cannon, 1000);
    for (int f = 0; f < 30; ++f) Frame(boss);
    EXPECT_EQ(cannon->hitPoints, 6200);
    EXPECT_EQ(boss->state, ENEMY_ACTIVE);
    gBossGauge = 0;
    gBossGaugeVisible = 0;
    Frame(boss);
    EXPECT_EQ(gBossGauge, 6200 * 150 / 7200) << "the gauge weighs what is left of the cannon";
    EXPECT_EQ(gBossGaugeVisible, 1);
    // Open, every weapon is met on its own circles, turned with it; the rail ends hold 6400
    // and sound from the second set; a destroyed end stays on as a wreck of two circles.
    ExpectWeaponsMetOnTheirCircles(boss);
    // Out of time it gives up: from the frame it starts braking the cannon cannot be hurt,
    // and it closes a cell on every third frame of its age.
    boss->timeLimit = 1;
    boss->speed = 6.0;   // braking from here holds it in its give-up phase for a few frames
    std::vector<int16_t> cells;
    for (int f = 0; f < 12; ++f) {
        const auto age = cannon->age;   // the age its step sees
        Frame(boss);
        if (f == 0) {
            EXPECT_EQ(boss->phase, 100);
            EXPECT_EQ(cannon->hitPoints, -1) << "closing it cannot be hurt";
        }
        const int16_t before = cells.empty() ? 3 : cells.back();
        EXPECT_EQ(cannon->frame, before > 0 && age % 3 == 0 ? before - 1 : before) << "frame " << f;
        cells.push_back(cannon->frame);
    }
    EXPECT_EQ(cells.back(), 0);
}

// Hovering, the boss tilts toward the side the ship is on, by 1 on every second frame, and
// no further than 64 off straight down either way.
TEST_F(Stage6BossMotionTest, HoveringItTiltsByOneEverySecondFrameUpTo64TowardTheShipsSide)
{
    // Ship's place -> the tilt it ends on; where it hovers: a third of the ship's x on the
    // other side, 440 above the ship, but no higher than -270.
    struct Case { double shipX, shipY; int16_t tilt; double hoverY; };
    const Case cases[] = {{-300.0, 169.5, 64, -270.0}, {300.0, 170.5, 960, -269.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shipX);
        InitAllEnemies();
        InitAllParts();
        PutShip(c.shipX, c.shipY);
        Enemy* boss = Spawn(CODE_BOSS, 0.0);
        ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 0; }, 1000), 0);
        // Its 3600 frames count down from the frame after its set-up.
        EXPECT_EQ(boss->timeLimit, 3600 - (boss->age - 1));
        int16_t prev = boss->angle;
        EXPECT_EQ(prev, 0);
        const int sign = c.tilt == 64 ? 1 : -1;
        int moved = 0, held = 0;
        bool movedLast = false;
        for (int f = 0; f < 400 && boss->phase == 0; ++f) {
            // It steers for the hover point it had set itself, as seen from where it has
            // just moved: the heading by 8 at most, the speed by 0.8 toward 1.5 scaled down
            // by how far off that heading is.
            const double heading = boss->angleF, speed = boss->speed, goalX = boss->scratch5, goalY = boss->scratch6;
            Frame(boss);
            const double toGoal = AngleBetween(boss->viewX, boss->viewY, goalX, goalY);
            const double turned = TurnAngleToward(toGoal, heading, 8.0);
            EXPECT_EQ(boss->angleF, turned) << "frame " << f;
            EXPECT_EQ(boss->scratch5, -c.shipX / 3.0) << "frame " << f;
            EXPECT_EQ(boss->scratch6, c.hoverY) << "frame " << f;
            EXPECT_NEAR(boss->speed, Toward(speed, 0.8, (512.0 - std::fabs(AngleDiff(turned, toGoal))) * 1.5 / 512.0), 1e-9)
                << "frame " << f;
            const int d = ((boss->angle - prev) % 1024 + 1024 + 512) % 1024 - 512;
            if (prev == c.tilt) {
                EXPECT_EQ(boss->angle, c.tilt) << "it stays at its limit, frame " << f;
                ++held;
            } else {
                EXPECT_TRUE(d == 0 || d == sign) << "frame " << f << ": " << prev << " to " << boss->angle;
                if (f > 0) {
                    EXPECT_NE(d != 0, movedLast) << "every second frame, frame " << f;
                }
                movedLast = d != 0;
                moved += d != 0;
            }
            prev = boss->angle;
        }
        EXPECT_EQ(moved, 64);
        EXPECT_GT(held, 100);
    }
}

// The cannon lost, the boss brakes by 0.5 to a stand, its tilt going back to 0 by 2 from
// either side; it then glides toward the top centre (0, -256) at 3.2 until it has covered
// the distance it stood from there, brakes by 0.2 and stands 24.0 to 27.2 beyond, for good.
TEST_F(Stage6BossMotionTest, TheWreckBrakesGlidesAt3Point2ToTheTopCentreAndStandsJustBeyond)
{
    struct Case { int16_t tilt; int sign; double speed; };
    const Case cases[] = {{41, -1, 3.0}, {983, +1, 2.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilt);
        InitAllEnemies();
        InitAllParts();
        PutShip(-300.0, 150.0);
        Enemy* boss = Spawn(CODE_BOSS, 0.0);
        ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 0; }, 1000), 0);
        // Off to the side, over toward where it hovers, so that the glide runs at a slant.
        ASSERT_GT(RunUntil(boss, [&] { return boss->viewX > 60.0; }, 600), 0);
        boss->angle = c.tilt;
        boss->speed = c.speed;
        Part* cannon = PieceA(boss, S6B_CANNON);
        cannon->state = PART_DYING;
        const double cannonX = cannon->mapX, cannonY = cannon->mapY;
        InitAllEffects();
        InitAllBullets();
        Frame(boss);
        ASSERT_EQ(boss->state, ENEMY_DYING);
        // The cannon bursts huge where it hangs, without the debris shower; the frame after,
        // the body bursts huge 32 to its right, with it.
        EXPECT_EQ(HugeBurstAt(cannonX, cannonY), (HugeBurst{1, 5, 0})) << "the cannon's burst";
        InitAllEffects();
        InitAllBullets();
        Frame(boss);
        ASSERT_EQ(boss->state, ENEMY_FINISHED);
        const HugeBurst body = HugeBurstAt(boss->mapX + 32.0, boss->mapY);
        EXPECT_EQ(body.flashes, 1) << "the body's burst";
        EXPECT_EQ(body.debris, 5) << "the body's burst";
        EXPECT_GE(body.shower, 10) << "the body's burst";
        int16_t tilt = boss->angle;
        double speed = boss->speed;
        const auto tiltStep = [&](int16_t from) {
            const int d = std::min<int>(from, 1024 - from);
            return d <= 2 ? int16_t{0} : static_cast<int16_t>((from + 2 * c.sign + 1024) % 1024);
        };
        int braking = 0;
        while (boss->state == ENEMY_FINISHED && braking < 20) {
            const double x = boss->viewX, y = boss->viewY;
            Frame(boss);
            ++braking;
            const double want = Toward(speed, 0.5, 0.0);
            EXPECT_NEAR(std::hypot(boss->viewX - x, boss->viewY - y), want, 1e-9) << "braking frame " << braking;
            EXPECT_EQ(boss->angle, tiltStep(tilt)) << "braking frame " << braking;
            tilt = boss->angle;
            speed = want;
        }
        ASSERT_EQ(boss->state, ENEMY_DESTROYED);
        EXPECT_EQ(braking, static_cast<int>(std::ceil(c.speed / 0.5 - 1e-9)));
        const double x0 = boss->viewX, y0 = boss->viewY;
        const double distance = std::hypot(x0, y0 + 256.0);
        ASSERT_GT(distance, 32.0);
        EXPECT_EQ(boss->speed, 3.2);
        double gone = 0.0;
        speed = 3.2;
        int gliding = 0;
        SoundRequests sounds;
        while (boss->state == ENEMY_DESTROYED && gliding < 300) {
            const double x = boss->viewX, y = boss->viewY;
            InitAllEffects();
            InitAllBullets();
            SoundRequests::Clear();
            Frame(boss);
            ++gliding;
            if (boss->state != ENEMY_DESTROYED) break;
            EXPECT_NEAR(std::hypot(boss->viewX - x, boss->viewY - y), speed, 1e-9) << "gliding frame " << gliding;
            gone += speed;
            if (gone >= distance) speed = Toward(speed, 0.2, 0.0);
            EXPECT_NEAR(boss->speed, speed, 1e-9) << "gliding frame " << gliding;
            EXPECT_EQ(boss->angle, tiltStep(tilt)) << "gliding frame " << gliding;
            tilt = boss->angle;
        }
        EXPECT_EQ(boss->state, ENEMY_REMOVE) << "it bursts where it stands";
        // Its last blast: huge, 40 below its centre, with the debris shower, and the boss
        // death sound beside the explosion's own (both the second set's).
        EXPECT_EQ(HugeBurstAt(boss->mapX, boss->mapY + 40.0), (HugeBurst{1, 5, 10}));
        EXPECT_EQ(SoundRequests::Requested(), (std::vector<int>{18 + 16, 21 + 16}));
        EXPECT_EQ(tilt, 0);
        const double travelled = std::hypot(boss->viewX - x0, boss->viewY - y0);
        EXPECT_EQ(AngleBetween(x0, y0, boss->viewX, boss->viewY), AngleBetween(x0, y0, 0.0, -256.0))
            << "straight through the top centre";
        EXPECT_NEAR(travelled, gone, 1e-6);
        EXPECT_GE(travelled - distance, 24.0 - 1e-6);
        EXPECT_LT(travelled - distance, 27.2);
    }
}

// The carrier levels its tilt by 2 a frame and eases each velocity by 0.4: x toward 1.6
// while it is left of -304, else 0; y toward 1.6 down while it is above -112, 1.6 up while it
// is below 112, else 0. Once level, still and older than 96 frames it leaves to the right at
// a speed climbing by 0.2 to 16, growing by 0.25 a frame to 125 percent.
TEST_F(Stage6BossMotionTest, TheCarrierSettlesIntoTheViewThenLeavesRightAtUpTo16)
{
    // Where it appears and its tilt then: high and far left, low and left, or already inside
    // and level, when only its age holds it.
    struct Case { double x, y; int16_t tilt; int sign; };
    const Case cases[] = {{-520.0, -300.0, 896, +1}, {-420.0, 300.0, 100, -1}, {-250.0, 0.0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        InitAllEnemies();
        InitAllParts();
        Enemy* carrier = SpawnEnemy(64 + 24, 0, c.tilt, nullptr, 0, 0, 4, ViewToMapX(c.x), ViewToMapY(c.y));
        ASSERT_NE(carrier, nullptr);
        Frame(carrier);
        ASSERT_EQ(carrier->state, ENEMY_ACTIVE);
        EXPECT_EQ(gShipSaved, 1);
        carrier->angle = c.tilt;
        double vx = carrier->velX, vy = carrier->velY, scale = carrier->scalePercent;
        int16_t tilt = carrier->angle;
        int frames = 0;
        while (carrier->phase == 0 && frames < 400) {
            const double x = carrier->viewX, y = carrier->viewY;
            const int32_t age = carrier->age;
            Frame(carrier);
            ++frames;
            vx = Toward(vx, 0.4, x < -304.0 ? 1.6 : 0.0);
            vy = Toward(vy, 0.4, y < -112.0 ? 1.6 : y > 112.0 ? -1.6 : 0.0);
            EXPECT_NEAR(carrier->velX, vx, 1e-9) << "frame " << frames;
            EXPECT_NEAR(carrier->velY, vy, 1e-9) << "frame " << frames;
            EXPECT_NEAR(carrier->viewX - x, vx, 1e-9) << "frame " << frames;
            EXPECT_NEAR(carrier->viewY - y, vy, 1e-9) << "frame " << frames;
            const int d = std::min<int>(tilt, 1024 - tilt);
            EXPECT_EQ(carrier->angle, d <= 2 ? 0 : (tilt + 2 * c.sign + 1024) % 1024) << "frame " << frames;
            tilt = carrier->angle;
            scale = Toward(scale, 0.25, 125.0);
            EXPECT_NEAR(carrier->scalePercent, scale, 1e-9);
            ExpectShipFadedInBy(carrier, scale, frames);
            const bool settled = tilt == 0 && vx == 0.0 && vy == 0.0 && age > 96;
            EXPECT_EQ(carrier->phase == 1, settled) << "frame " << frames;
        }
        ASSERT_EQ(carrier->phase, 1);
        if (c.sign != 0) {
            // It crosses each line at 1.6 and then brakes: 1.2 + 0.8 + 0.4 more, so it stands
            // 2.4 to 4.0 past it.
            EXPECT_GE(carrier->viewX, -304.0 + 2.4 - 1e-9);
            EXPECT_LT(carrier->viewX, -304.0 + 4.0);
            EXPECT_LE(std::abs(carrier->viewY), 112.0 - 2.4 + 1e-9);
            EXPECT_GT(std::abs(carrier->viewY), 112.0 - 4.0);
        } else {
            EXPECT_EQ(frames, 97) << "it waits out its first 96 frames";
        }
        int atTop = 0;
        while (carrier->state == ENEMY_ACTIVE && frames < 800) {
            const double x = carrier->viewX, y = carrier->viewY;
            Frame(carrier);
            ++frames;
            if (carrier->state != ENEMY_ACTIVE) break;
            vx = Toward(vx, 0.2, 16.0);
            EXPECT_NEAR(carrier->velX, vx, 1e-9) << "frame " << frames;
            EXPECT_NEAR(carrier->viewX - x, vx, 1e-9) << "frame " << frames;
            EXPECT_EQ(carrier->viewY, y);
            scale = Toward(scale, 0.25, 125.0);
            EXPECT_NEAR(carrier->scalePercent, scale, 1e-9);
            ExpectShipFadedInBy(carrier, scale, frames);
            atTop += vx == 16.0;
        }
        EXPECT_EQ(carrier->state, ENEMY_REMOVE);
        EXPECT_GT(atTop, 5) << "it reaches 16 before it is gone";
        EXPECT_EQ(scale, 125.0);
    }
}

// The jet flame the carrier lights as it leaves rides 27 behind and 17 above its centre,
// grown with it, and runs through its cells 10 to 15 three frames each, then flickers
// between 10 and 11.
TEST_F(Stage6BossMotionTest, TheCarriersJetFlameRidesBehindItAndBurnsThroughItsCellsThenFlickers)
{
    Enemy* carrier = SpawnEnemy(64 + 24, 0, 0, nullptr, 0, 0, 4, ViewToMapX(-250.0), ViewToMapY(0.0));
    ASSERT_NE(carrier, nullptr);
    ASSERT_GT(RunUntil(carrier, [&] { return carrier->phase == 1; }, 200), 0);
    Part* flame = PieceA(carrier, 0);
    ASSERT_NE(flame, nullptr);
    ASSERT_EQ(flame->typeId, 33);
    std::vector<int16_t> cells;   // one entry a frame
    for (int f = 1; f <= 60 && carrier->state == ENEMY_ACTIVE; ++f) {
        Frame(carrier);
        const double scale = carrier->scalePercent / 100.0;
        EXPECT_EQ(flame->placed, 1) << "frame " << f;
        EXPECT_NEAR(flame->viewX, carrier->viewX - 27.0 * scale, 1e-9) << "frame " << f;
        EXPECT_NEAR(flame->viewY, carrier->viewY - 17.0 * scale, 1e-9) << "frame " << f;
        EXPECT_EQ(flame->drawAngle, 512.0);
        cells.push_back(flame->frame);
    }
    ASSERT_EQ(cells.size(), 60u);
    // Runs of one cell: the order of the cells and how long each lasts.
    const auto [order, lengths] = SplitIntoRuns(cells);
    ASSERT_GE(order.size(), 12u);
    const std::vector<int16_t> start = {10, 11, 12, 13, 14, 15, 10, 11, 10, 11, 10, 11};
    EXPECT_EQ(std::vector<int16_t>(order.begin(), order.begin() + 12), start);
    for (size_t k = 0; k < order.size(); ++k) {
        if (k == 0) {
            EXPECT_LE(lengths[k], 3);
        } else if (k + 1 < order.size()) {
            EXPECT_EQ(lengths[k], 3) << "run " << k << " of cell " << order[k];
        }
        if (k >= 6) {
            EXPECT_EQ(order[k], k % 2 == 0 ? 10 : 11) << "run " << k;
        }
    }
}

}  // namespace
