// Stage 5 mid-boss: stops the scroll, shadows the ship from the right, and every 240
// frames rams the ceiling or the floor, turning gravity toward it; a launcher then throws
// seven turret pods and twelve guns fire homing shots. Its core carries the hit points.
#include <algorithm>
#include <cmath>

#include "core/achievements.h"
#include "core/play_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/score.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"
#include "stages/stage5-8/hit_circles.h"

namespace {

// CORE is the index of the piece whose state ends the fight and whose hit points feed the boss
// gauge.
constexpr int CORE = 0;
// PIECES is both the number of pieces attached and the number of free parts SetUp requires before
// it builds anything.
constexpr int PIECES = 15;
constexpr int32_t FINAL_SCORE = 50000;

// Working values: the side in childrenLeft, the frame counter in childCount.

void SetUp(Enemy* e)
{
    // Built whole or it waits: a mid-boss without its core could never be beaten.
    if (CountFreeParts() < PIECES) return;
    e->state = ENEMY_ACTIVE;
    gScrollSpeed = 0.0;
    e->radius = 128.0;
    e->hitPoints = -1;
    e->cullMargin = -1.0;
    // These arrays describe five hit circles: a large central one of radius 64 at x 32, and two
    // pairs mirrored above and below.
    static constexpr uint16_t R[5] = {28, 28, 64, 32, 32};
    static constexpr int16_t X[5] = {-42, -42, 32, 0, 0};
    static constexpr int16_t Y[5] = {-44, 44, 0, -40, 40};
    SetHitCircles(e, R, X, Y);
    e->speed = 0.0;
    e->angleF = 512.0;
    e->frame = 0;
    e->viewX += 128.0;
    e->viewY += 16.0;
    MapFromView(e);
    e->angle = 0;
    struct Piece { double dx, dy; int angle, cell; };
    // Piece 0 is the core. Two cell-4 pieces sit straight above and below it, and twelve cell-8
    // pieces form mirrored arcs, each turned 64 from its neighbour.
    static constexpr Piece LAYOUT[PIECES] = {
        {-48, 0, 512, 0},   {0, -55, 768, 4},   {0, 55, 256, 4},    {-74, -45, 576, 8}, {-60, -61, 640, 8},
        {-40, -72, 704, 8}, {74, -45, 960, 8},  {60, -61, 896, 8},  {40, -72, 832, 8},  {-74, 45, 448, 8},
        {-60, 61, 384, 8},  {-40, 72, 320, 8},  {74, 45, 64, 8},    {60, 61, 128, 8},   {40, 72, 192, 8},
    };
    for (int i = 0; i < PIECES; ++i) {
        // If any attach fails, the whole boss is removed rather than left partly built.
        if (!AttachPieceA(e, i, 27, LAYOUT[i].dx, LAYOUT[i].dy, LAYOUT[i].angle, nullptr, LAYOUT[i].cell)) {
            e->state = ENEMY_REMOVE;
            return;
        }
    }
    // childrenLeft records the side as +1 when gravity is zero or downward, and -1 otherwise.
    // timeLimit gives 3600 frames before the boss retreats.
    e->phase = -2;
    e->childCount = 0;
    e->childrenLeft = gGravity >= 0.0 ? 1 : -1;
    e->timeLimit = 3600;
}

void Move(Enemy* e)
{
    e->velX = VelocityX(e->angleF, e->speed);
    e->velY = VelocityY(e->angleF, e->speed);
    MoveWithCollision(-1, e, 0, 0);
}

void PlaceSwitch(double viewY)
{
    // If the pool has no free slot, no switch is placed. The new enemy has frame 0 and no parent.
    Enemy* s = AllocEnemy(0, 234);
    if (!s) return;
    s->mapX = 0.0;
    s->mapY = ViewToMapY(viewY);
    ViewFromMap(s);
    s->angle = 0;
    s->angleF = 0.0;
    s->spawnParam1 = s->spawnParam2 = 0;
    s->frame = 0;
    s->radius = 32.0;
    s->parent = nullptr;
}

// One frame of a ram; true once it has hit its wall.
bool Ram(Enemy* e, bool floor, bool switchOnlyWhileUp)
{
    e->angleF = floor ? 256.0 : 768.0;
    // The speed rises by 1.6 per frame to 12.8, reaching full speed in 8 frames.
    e->speed = Approach(e->speed, 1.6, 12.8);
    const double wall = floor ? 160.0 : -160.0;
    if (floor ? e->viewY < wall : e->viewY > wall) return false;
    ShakeScreenFor(64);
    RequestSoundEffect(1, 50);
    e->viewY = wall;
    MapFromView(e);
    // When switchOnlyWhileUp is set, as it is for the fall to the floor, a switch is placed only
    // while gravity points upward.
    if (!switchOnlyWhileUp || gGravity < 0.0) PlaceSwitch(floor ? 32.0 : -32.0);
    e->speed = 0.0;
    return true;
}

// Stops, turns its heading down and rams the floor; true once it has hit it.
bool FallToFloor(Enemy* e)
{
    // First the boss brakes by 1.6 per frame. Only once it has stopped does it turn to heading
    // 256, and on later frames it rams the floor.
    if (static_cast<int32_t>(e->angleF) != 256) {
        e->speed = Approach(e->speed, 1.6, 0.0);
        if (e->speed == 0.0) e->angleF = 256.0;
        return false;
    }
    return Ram(e, true, true);
}

void Chase(Enemy* e)
{
    // The boss aims 280 to the right of the aim point, at view y 0, capped at x 224. For example,
    // an aim point at -100 gives 180, and one at 0 gives 280, which the cap reduces to 224.
    const double tx = std::min(224.0, GetAimPointX() + 280.0);
    const double toTarget = AngleBetween(e->viewX, e->viewY, tx, 0.0);
    e->angleF = TurnAngleToward(toTarget, e->angleF, 8.0);
    // The target speed scales with how closely the heading faces the target. An aligned heading
    // gives 2.4, a 256 difference gives 1.2, and a 512 difference gives 0.
    e->speed = Approach(e->speed, 0.8, (512.0 - std::fabs(AngleDiff(e->angleF, toTarget))) * 2.4 / 512.0);
    // Every 241 frames the side flips. A new side of +1 selects phase 20, a floor ram, and -1
    // selects phase 10, a ceiling ram. With downward gravity at set-up, the first ram goes to the
    // ceiling.
    if (++e->childCount > 240) {
        e->childrenLeft = -e->childrenLeft;
        e->childCount = 0;
        e->phase = e->childrenLeft == 1 ? 20 : 10;
    }
}

void StepActive(Enemy* e)
{
    const Part* core = PieceA(e, CORE);
    // The fight ends if the core is missing, removed, or dying.
    if (!core || core->state == PART_REMOVE || core->state >= PART_DYING) {
        e->state = ENEMY_DYING;
        return;
    }
    // The frame the time runs out is the frame it gives up.
    if (e->timeLimit > 0) --e->timeLimit;
    // Phase 100 and the phases after it are never pulled back to 100. Those phases are the
    // retreat.
    if (e->timeLimit <= 0 && e->phase < 100) e->phase = 100;
    e->velX = VelocityX(e->angleF, e->speed);
    e->velY = VelocityY(e->angleF, e->speed);
    if (e->phase != 102) MoveWithCollision(-1, e, 0, 0);
    switch (e->phase) {
    case -2:
        // The boss waits until the scroll stops. Then it sits at view y 0 and moves at speed 8
        // along heading 512 until its map x passes view x 192.
        if (gScrollSpeed == 0.0) {
            e->viewY = 0.0;
            MapFromView(e);
            e->speed = 8.0;
            if (e->mapX < ViewToMapX(192.0)) {
                e->phase = -1;
                e->childCount = 0;
            }
        }
        break;
    case -1:
        // Braking at 0.8 per frame brings the speed from 8 to 0 in 10 frames.
        e->speed = Approach(e->speed, 0.8, 0.0);
        if (e->speed == 0.0) {
            e->angleF = 0.0;
            e->phase = 0;
            e->childCount = 0;
        }
        break;
    case 0: Chase(e); break;
    case 10:
    case 20:
        if (Ram(e, e->phase == 20, false)) ++e->phase;
        break;
    case 11:
    case 21:
        // The boss rests against the wall for 161 frames.
        if (++e->childCount > 160) {
            e->childCount = 0;
            ++e->phase;
        }
        break;
    case 12:
    case 22: {
        // Phase 12 follows the ceiling ram, so the boss heads down. Phase 22 follows the floor
        // ram, so it heads up. Either way it returns to chasing once it crosses view y 0.
        const bool down = e->phase == 12;
        e->angleF = down ? 256.0 : 768.0;
        e->speed = Approach(e->speed, 0.4, 2.4);
        if (down ? e->viewY > 0.0 : e->viewY < 0.0) e->phase = 0;
        break;
    }
    case 100:
        e->angle = static_cast<int16_t>(TurnAngleToward(0.0, e->angle, 8.0));
        e->speed = Approach(e->speed, 1.6, 0.0);
        if (e->speed == 0.0 && e->angle == 0) {
            e->angleF = 256.0;
            e->phase = 101;
        }
        break;
    case 101:
        // Only after the floor ram does the scroll restart. In phase 102 the boss is carried off
        // with the map.
        if (FallToFloor(e)) {
            e->phase = 102;
            gScrollSpeed = 1.0;
        }
        break;
    case 102:
        ViewFromMap(e);
        DespawnIfOffView(e);
        break;
    default:
        break;
    }
    // The gauge is fed from the core's hit points, and only on frames where the boss is still
    // active.
    if (e->state == ENEMY_ACTIVE) AddToBossGauge(core->hitPoints, core->maxHitPoints, 1);
}

}  // namespace

void EnemyS5_MidBoss(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUp(e);
        break;
    case ENEMY_ACTIVE:
        StepActive(e);
        break;
    case ENEMY_DYING:
        SpawnHugeExplosion(1, 1, e->mapX, e->mapY);
        // ENEMY_FINISHED drops the wreck to the floor. The final explosion, score and scroll
        // restart wait for ENEMY_DESTROYED.
        e->state = ENEMY_FINISHED;
        break;
    case ENEMY_FINISHED:
        Move(e);
        if (FallToFloor(e)) e->state = ENEMY_DESTROYED;
        break;
    case ENEMY_DESTROYED:
        SpawnHugeExplosion(1, 1, e->mapX, e->mapY);
        SpawnEffect(4, 0, 0, 0, e->mapX, e->mapY, 1.0, 1.0);
        RequestSoundEffect(1, 21);
        e->state = ENEMY_REMOVE;
        AddScore(FINAL_SCORE);
        gScrollSpeed = 1.0;
        UnlockUnlessReplay(KILLBOSS_5_1);
        break;
    default:
        break;
    }
}
