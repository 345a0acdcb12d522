// Stage 6 pipe and gun emplacement: a pipe's length, solid bar and debris by sub-type, the
// bar still where walkers meet it after the view jumps at a loop's end, and the
// emplacement's absence on EASY, its slide-out, and its return after being shot down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/game_random.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/object_damage.h"
#include "playfield/obstacle_table.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "playfield/walker_movement.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"
#include "playfield/hit_detection.h"
#include "tests/circle_probe.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

// The kinds of the effects standing, in pool order, each with its variant.
std::vector<std::pair<int32_t, uint8_t>> EffectKinds()
{
    std::vector<std::pair<int32_t, uint8_t>> kinds;
    for (const Effect& fx : gEffects)
        if (fx.state != EFFECT_FREE) kinds.emplace_back(fx.kind, fx.variant);
    return kinds;
}

class Stage6PipeGunshipTest : public Stage6ObjectsTest {
protected:
    static int Debris()
    {
        int n = 0;
        for (const Effect& fx : gEffects) n += fx.state != EFFECT_FREE ? 1 : 0;
        return n;
    }
};

TEST_F(Stage6PipeGunshipTest, PipeLengthBarAndDebrisFollowItsSections)
{
    // Sub-type, angle -> sections: bar half length, debris pieces (three per section).
    struct Case { int sub; int32_t angle; int16_t halfLength; int debris; };
    const Case cases[] = {{5, 0, 82, 15}, {3, 0, 50, 9}, {8, 0, 130, 24}, {2, 0, 130, 24}, {12, 0, 130, 24},
                          {4, 256, 66, 12}, {6, 160, 98, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub-type " << c.sub << " angle " << c.angle);
        InitAllEnemies();
        InitAllEffects();
        FreeAllObstacles();
        Enemy* pipe = SpawnEnemyOfType(64, 32, static_cast<int16_t>(c.sub), nullptr, c.angle, 0, 0, 0, 300.0, 200.0);
        EnemyS6_SteamPipe(pipe);
        ASSERT_EQ(pipe->state, ENEMY_ACTIVE);
        EXPECT_EQ(pipe->sizeA, c.halfLength) << c.sub;
        EXPECT_EQ(pipe->hitPoints, 964);
        {
            // A hit that does not burst it rings with the first set's hit sound (17), not the
            // second set's copy this stage's other enemies use.
            SoundRequests sounds;
            DamageEnemy(pipe, 1);
            EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{17}) << c.sub;
        }
        DamageEnemy(pipe, 963);
        EXPECT_EQ(gScore, 0) << "a pipe is worth nothing";
        srand_game(5);
        EnemyS6_SteamPipe(pipe);
        EXPECT_EQ(pipe->state, ENEMY_FINISHED);
        EXPECT_EQ(Debris(), c.debris) << c.sub;
        // The debris lies along the pipe, 32 px a section either side of its centre, each
        // piece within 12 of its section: nothing past either end, none bunched to one side.
        const int sections = c.debris / 3;
        // (The put-off is square on the map, so a turned pipe's reaches more across it.)
        const double along = c.angle * M_PI / 512.0;
        const double spread = 12.0 * (std::fabs(std::cos(along)) + std::fabs(std::sin(along)));
        const double end = (sections - 1) * 16.0 + spread;
        double sum = 0.0;
        for (const Effect& fx : gEffects) {
            if (fx.state == EFFECT_FREE) continue;
            const double dx = fx.mapX - pipe->mapX, dy = fx.mapY - pipe->mapY;
            const double length = dx * std::cos(along) + dy * std::sin(along);
            const double across = dy * std::cos(along) - dx * std::sin(along);
            EXPECT_LE(std::fabs(length), end + 1e-9) << c.sub;
            EXPECT_LE(std::fabs(across), spread + 1e-9) << c.sub;
            sum += length;
        }
        EXPECT_LE(std::fabs(sum / c.debris), 6.0) << c.sub;
        // Piece by piece, in the order made: on its section's centre, put off by whole pixels
        // drawn from the generator after its two angles.
        srand_game(5);
        int piece = 0;
        for (const Effect& fx : gEffects) {
            if (fx.state == EFFECT_FREE) continue;
            const double dx = -(sections - 1) * 16.0 + 32.0 * (piece / 3);
            rand_game();
            rand_game();
            const int ox = rand_game() % 25 - 12;
            const int oy = rand_game() % 25 - 12;
            rand_game();
            rand_game();
            EXPECT_DOUBLE_EQ(fx.mapX, RotateOffsetX(pipe->mapX, dx, 0.0, c.angle) + ox) << "piece " << piece;
            EXPECT_DOUBLE_EQ(fx.mapY, RotateOffsetY(pipe->mapY, dx, 0.0, c.angle) + oy) << "piece " << piece;
            ++piece;
        }
    }
}

// When the view jumps back at a scroll loop's end the pipe keeps its place on the screen, its
// place on the map moving with the jump; a walker coming at its side is still stopped there,
// as before the jump, not lifted onto it nor thrown under it.
TEST_F(Stage6PipeGunshipTest, AfterTheViewJumpsAtALoopEndItStillStopsAWalkerAtItsSide)
{
    // The view's move along the map at the jump, in pixels.
    struct Jump { double x, y; };
    const Jump jumps[] = {{0.0, 0.0}, {0.0, 320.0}, {0.0, -320.0}, {320.0, 0.0}, {-320.0, 0.0}};
    for (const Jump& jump : jumps) {
        SCOPED_TRACE(testing::Message() << "jump " << jump.x << ", " << jump.y);
        InitAllEnemies();
        FreeAllObstacles();
        gScrollX = gScrollY = 0.0;
        Enemy* pipe = SpawnEnemyOfType(64, 32, 3, nullptr, 0, 0, 0, 0, 300.0, 200.0);
        ASSERT_NE(pipe, nullptr);
        // A walker 16 px tall either way at the pipe's height, stepping 6 px right into its
        // left end.
        const auto expectWalkerStoppedAtItsSide = [pipe](const char* when) {
            const double left = pipe->mapX - pipe->sizeA;
            double x = left + 2.0, y = pipe->mapY;
            int16_t push = 0, standing = -1;
            uint8_t crush = 0, carried = 0;
            const int16_t result = MoveWalkerOnObstacles(&x, &y, 0, &push, &crush, &standing, &carried, 16.0, 16.0,
                                                         left - 4.0, pipe->mapY);
            EXPECT_EQ(x, left) << when << ": stopped at the pipe's end";
            EXPECT_EQ(y, pipe->mapY) << when << ": neither on it nor under it";
            EXPECT_EQ(push, -1) << when;
            EXPECT_EQ(result, 0) << when;
            EXPECT_EQ(standing, -1) << when;
        };
        UpdateEnemy(pipe, pipe->slotIndex);
        // From its first frame it stands where it was set up, not moved there from elsewhere.
        expectWalkerStoppedAtItsSide("set up");
        UpdateEnemy(pipe, pipe->slotIndex);
        ASSERT_EQ(pipe->state, ENEMY_ACTIVE);
        // The view scrolls on both axes first: the pipe holds its map place and its place on
        // the screen follows the scroll every frame.
        const double placedX = pipe->mapX, placedY = pipe->mapY;
        for (int f = 1; f <= 2; ++f) {
            gScrollX -= 3.0;
            gScrollY -= 5.0;
            UpdateEnemy(pipe, pipe->slotIndex);
            EXPECT_EQ(pipe->mapX, placedX) << "scroll frame " << f;
            EXPECT_EQ(pipe->mapY, placedY) << "scroll frame " << f;
            EXPECT_EQ(pipe->viewX, MapToViewX(placedX)) << "scroll frame " << f;
            EXPECT_EQ(pipe->viewY, MapToViewY(placedY)) << "scroll frame " << f;
        }
        const double viewX = pipe->viewX, viewY = pipe->viewY, mapX = pipe->mapX, mapY = pipe->mapY;
        // The jump as the scroll makes it: the view moves back by whole tiles, and in that
        // frame every object takes its map place from where it stands on the screen.
        gScrollX += jump.x;
        gScrollY += jump.y;
        gViewMoved = 1;
        UpdateEnemy(pipe, pipe->slotIndex);
        gViewMoved = 0;
        for (int f = 0; f < 3; ++f) UpdateEnemy(pipe, pipe->slotIndex);
        ASSERT_EQ(pipe->state, ENEMY_ACTIVE);
        EXPECT_EQ(pipe->viewX, viewX);
        EXPECT_EQ(pipe->viewY, viewY);
        EXPECT_EQ(pipe->mapX, mapX - jump.x);
        EXPECT_EQ(pipe->mapY, mapY - jump.y);
        expectWalkerStoppedAtItsSide("after the jump");
    }
    gScrollX = gScrollY = 0.0;
}

// Every piece of a burst pipe flies off to the right, from 127 above level to 64 below it
// (in 1024ths of a turn), at 1.0 to 1.8; over many bursts each end of both ranges turns up.
TEST_F(Stage6PipeGunshipTest, DebrisFliesOffRightwardBetween127UpAnd64DownAtOneToOnePointEight)
{
    srand_game(11);
    int lowest = 512, highest = -512;
    double slowest = 99.0, fastest = 0.0;
    int pieces = 0;
    int cells[4] = {};
    for (int burst = 0; burst < 100; ++burst) {
        InitAllEnemies();
        InitAllEffects();
        FreeAllObstacles();
        Enemy* pipe = SpawnEnemyOfType(64, 32, 8, nullptr, 0, 0, 0, 0, 300.0, 200.0);
        UpdateEnemy(pipe, pipe->slotIndex);
        ASSERT_EQ(pipe->state, ENEMY_ACTIVE);
        DamageEnemy(pipe, 964);
        UpdateEnemy(pipe, pipe->slotIndex);
        ASSERT_EQ(pipe->state, ENEMY_FINISHED);
        for (const Effect& fx : gEffects) {
            if (fx.state == EFFECT_FREE) continue;
            ++pieces;
            const double speed = fx.speed;
            const int index = fx.moveAngle;
            ASSERT_LT(index, 1024);
            const int heading = index >= 512 ? index - 1024 : index;
            // It moves at that heading and speed from its first frame.
            EXPECT_EQ(fx.velX, gCosTable[index] * speed) << heading;
            EXPECT_EQ(fx.velY, gSinTable[index] * speed) << heading;
            EXPECT_EQ(fx.scale, 1.0) << "drawn at its own size";
            EXPECT_LT(&fx - gEffects, EFFECT_LAYER1_FIRST) << "behind the bullets";
            EXPECT_GE(heading, -127);
            EXPECT_LE(heading, 64);
            // Each piece shows one of its four cells, drawn at random.
            ASSERT_LT(fx.animFrame, 4);
            ++cells[fx.animFrame];
            lowest = std::min(lowest, heading);
            highest = std::max(highest, heading);
            slowest = std::min(slowest, speed);
            fastest = std::max(fastest, speed);
        }
    }
    EXPECT_EQ(pieces, 100 * 24);
    for (int cell = 0; cell < 4; ++cell) EXPECT_GT(cells[cell], 0) << "cell " << cell;
    EXPECT_EQ(lowest, -127);
    EXPECT_EQ(highest, 64);
    EXPECT_NEAR(slowest, 1.0, 1e-9);
    EXPECT_NEAR(fastest, 1.8, 1e-9);
}

// A burst pipe bursts once: the next frame it is gone, and with it the solid bar that
// held the ship and the shots back.
TEST_F(Stage6PipeGunshipTest, ABurstPipeIsRemovedWithItsBar)
{
    FreeAllObstacles();
    Enemy* pipe = SpawnEnemyOfType(64, 32, 3, nullptr, 0, 0, 0, 0, 300.0, 200.0);
    UpdateEnemy(pipe, pipe->slotIndex);
    ASSERT_EQ(pipe->state, ENEMY_ACTIVE);
    ASSERT_EQ(ObstacleEnemyAt(0), pipe) << "an active pipe is a bar";
    DamageEnemy(pipe, 964);
    UpdateEnemy(pipe, pipe->slotIndex);
    ASSERT_EQ(pipe->state, ENEMY_FINISHED);
    const int debris = Debris();
    UpdateEnemy(pipe, pipe->slotIndex);
    EXPECT_EQ(pipe->state, ENEMY_REMOVE);
    EXPECT_EQ(Debris(), debris) << "no second burst";
    EXPECT_EQ(ObstacleEnemyAt(0), pipe) << "the bar holds until the slot is let go";
    UpdateEnemy(pipe, pipe->slotIndex);
    EXPECT_LT(pipe->typeId, 0);
    EXPECT_EQ(ObstacleEnemyAt(0), nullptr);
}

// A pipe is placed by the centre of its first section: its set-up moves it along its
// length by 16 for every further section, right when it lies at angle 0, else down, and
// it stays there.
TEST_F(Stage6PipeGunshipTest, SetUpMovesThePipeFromItsFirstSectionToItsCentre)
{
    struct Case { int sub; int32_t angle; double dx, dy; };
    const Case cases[] = {{3, 0, 32.0, 0.0},  {5, 0, 64.0, 0.0},   {8, 0, 112.0, 0.0},  {2, 0, 112.0, 0.0},
                          {4, 256, 0.0, 48.0}, {7, 768, 0.0, 96.0}, {3, 512, 0.0, 32.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub-type " << c.sub << " angle " << c.angle);
        InitAllEnemies();
        FreeAllObstacles();
        gScrollX = -40.0;   // a view away from the map's corner: the map position follows the view
        gScrollY = -24.0;
        Enemy* pipe = SpawnEnemyOfType(64, 32, static_cast<int16_t>(c.sub), nullptr, c.angle, 0, 0, 0, 300.0, 200.0);
        ASSERT_NE(pipe, nullptr);
        const double placedX = pipe->mapX;
        const double placedY = pipe->mapY;
        for (int frame = 0; frame < 3; ++frame) {
            UpdateEnemy(pipe, pipe->slotIndex);
            ASSERT_EQ(pipe->state, ENEMY_ACTIVE);
            EXPECT_DOUBLE_EQ(pipe->mapX - placedX, c.dx) << "frame " << frame;
            EXPECT_DOUBLE_EQ(pipe->mapY - placedY, c.dy) << "frame " << frame;
        }
        // Drawn half see-through.
        EXPECT_EQ(pipe->blendMode, DRAWBLEND_ALPHA);
        EXPECT_EQ(pipe->alpha, 128);
    }
    gScrollX = gScrollY = 0.0;
}

TEST_F(Stage6PipeGunshipTest, BurstDrawsADebrisFrameOnlyForDebrisThatWasMade)
{
    // Effect layer 0 full or free -> random draws of the burst of a three-section pipe:
    // five per debris piece, and the frame only for a piece that was made.
    struct Case { bool poolFull; int draws; int debris; };
    const Case cases[] = {{false, 9 * 6, 9}, {true, 9 * 5, 0}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllEffects();
        FreeAllObstacles();
        SoundRequests sounds;
        Enemy* pipe = SpawnEnemyOfType(64, 32, 3, nullptr, 0, 0, 0, 0, 300.0, 200.0);
        UpdateEnemy(pipe, pipe->slotIndex);
        ASSERT_EQ(pipe->state, ENEMY_ACTIVE);
        DamageEnemy(pipe, 964);
        if (c.poolFull)
            for (int slot = 0; slot < 400; ++slot) gEffects[slot].state = 1;
        srand_game(7);
        UpdateEnemy(pipe, pipe->slotIndex);
        const int next = rand_game();
        srand_game(7);
        for (int i = 0; i < c.draws; ++i) rand_game();
        EXPECT_EQ(next, rand_game()) << c.poolFull;
        EXPECT_EQ(pipe->state, ENEMY_FINISHED);
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{54});
        if (!c.poolFull) {
            EXPECT_EQ(Debris(), c.debris);
        }
    }
}

TEST_F(Stage6PipeGunshipTest, GunshipIsAbsentOnEasyAndHittableOnlyWithItsGunOut)
{
    gDifficulty = DIFF_EASY;
    Enemy* e = SpawnEnemyOfType(64, 34, 0, nullptr, 0, 0, 0, 0, 300.0, 200.0);
    EnemyS6_Gunship(e);
    EXPECT_EQ(e->state, ENEMY_REMOVE);

    gDifficulty = DIFF_NORMAL;
    InitAllEnemies();
    InitAllParts();
    e = SpawnEnemyOfType(64, 34, 0, nullptr, 0, 0, 0, 0, 300.0, 200.0);
    EnemyS6_Gunship(e);
    Part* gun = PieceA(e, 0);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->offsetX, -32.0) << "the gun starts drawn in, 32 behind the body's centre";
    EXPECT_EQ(gun->offsetY, 0.0);
    int frames = 0;
    while (e->collisionMode == 0 && frames < 100) {
        EnemyS6_Gunship(e);
        PartS6_ShipPiece(gun);
        ++frames;
    }
    EXPECT_EQ(frames, 21) << "20 frames of sliding out, hittable from the next";
    // Its body is met within one circle of 16 on its centre; the gun has none.
    ExpectMetExactlyWithinCircles(e->mapX, e->mapY, e->angle, false, {{0.0, 0.0, 16}}, [&](double px, double py) {
        return HitTestEnemyCircles(e, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr) ||
               HitTestPartCircles(gun, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr) != NO_HIT;
    });
    {
        SoundRequests sounds;
        DamageEnemy(e, 1);
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{17}) << "the first set's hit sound, as a pipe's";
        e->hitPoints = 48;
    }
    for (int round = 1; round <= 2; ++round) {
        DamageEnemy(e, 48);
        EXPECT_EQ(gScore, 1200 * round);
        InitAllEffects();
        EnemyS6_Gunship(e);
        EXPECT_EQ(e->state, ENEMY_FINISHED);
        // It bursts in the tiny explosion of neither set's colours.
        const std::vector<std::pair<int32_t, uint8_t>> burst = EffectKinds();
        InitAllEffects();
        SpawnTinyExplosion(0, e->mapX, e->mapY);
        EXPECT_EQ(burst, EffectKinds());
        // Wrecked it keeps its place on the map while the view scrolls on, and comes back
        // on the 160th frame after its burst.
        for (int i = 0; i < 160; ++i) {
            ++e->age;
            gScrollX += 1.0;
            EnemyS6_Gunship(e);
            PartS6_ShipPiece(gun);
            ASSERT_EQ(e->mapX, 300.0);
            ASSERT_EQ(e->viewX, MapToViewX(300.0)) << "round " << round << ", frame " << i;
            ASSERT_EQ(e->state, i < 159 ? ENEMY_FINISHED : ENEMY_ACTIVE) << "round " << round << ", frame " << i;
        }
        EXPECT_EQ(e->state, ENEMY_ACTIVE);
        EXPECT_EQ(e->hitPoints, 48);
        EXPECT_EQ(e->collisionMode, 0);
        EXPECT_LT(gun->offsetX, -30.0) << "the gun was drawn in and slides out again";
        while (e->collisionMode == 0) {
            EnemyS6_Gunship(e);
            PartS6_ShipPiece(gun);
        }
    }
    // Taken down with a parent it would go at once; the gun goes with it.
    e->state = ENEMY_DESTROYED;
    EnemyS6_Gunship(e);
    EXPECT_EQ(e->state, ENEMY_REMOVE);
}

// A gun emplacement stays while it is within 32 of the view's edge and is let go beyond.
TEST_F(Stage6PipeGunshipTest, GunshipIsLetGoMoreThan32OutsideTheView)
{
    struct Case { double out; uint32_t state; };
    const Case cases[] = {{32.0, ENEMY_ACTIVE}, {32.5, ENEMY_REMOVE}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gScrollX = 0.0;
        Enemy* e = SpawnEnemyOfType(64, 34, 0, nullptr, 0, 0, 0, 0, 300.0, 200.0);
        UpdateEnemy(e, e->slotIndex);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        gScrollX = -300.0 - c.out;   // its screen x is the scroll plus its map x
        UpdateEnemy(e, e->slotIndex);
        EXPECT_EQ(e->state, c.state) << c.out;
    }
    gScrollX = 0.0;
}

}  // namespace
