// Stage 5 arm trap: hung on a parent such as the gravity maze, it springs toward a ship
// that comes within range on its side, opens, swings its two arms out and back, and closes
// again, keeping its remaining hit points from one opening to the next.
#include <cstdlib>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"

namespace {

constexpr int32_t TRAP_HIT_POINTS = 240;

// Working values: home, sprung and current offset y in scratch1..3; the real hit points
// while closed in childCount; the armed count in childrenEnded, the animation count in
// childrenDestroyed.

void SetUp(Enemy* e)
{
    e->radius = 16.0;
    e->cullMargin = -1.0;
    e->state = ENEMY_ACTIVE;
    e->collisionMode = 0;
    e->angleOffset = e->angle;
    e->velX += 32.0;
    e->velY += 32.0;
    FollowParentEnemy(e);
    if (!AttachPieceB(e, 0, 34, 0.0, -32.0, 0, nullptr, 0) || !AttachPieceB(e, 1, 34, 0.0, 32.0, 0, nullptr, 1)) {
        e->state = ENEMY_REMOVE;
        return;
    }
    e->maxHitPoints = TRAP_HIT_POINTS;
    e->scoreValue = 3000;
    e->hitRadius[0] = 31;
    e->hitOffsetX[0] = e->hitOffsetY[0] = 0;
    e->scratch1 = e->velY;
    e->scratch2 = e->velY + (e->angle == 256 ? 64.0 : -64.0);
    e->scratch3 = e->velY;
    e->frame = 0;
    e->childCount = TRAP_HIT_POINTS;
    e->hitPoints = -1;
    e->childrenEnded = e->childrenDestroyed = 0;
}

bool ShipInRange(const Enemy* e, bool below)
{
    const double ax = GetAimPointX(), ay = GetAimPointY();
    const double dx = ax - e->viewX, dy = ay - e->viewY;
    if (!(dx < 128.0 && dx > -128.0 && dy < 160.0 && dy > -160.0)) return false;
    return below ? ay > e->viewY : ay < e->viewY;
}

void StepActive(Enemy* e)
{
    e->velY = e->scratch3;
    FollowParentEnemy(e);
    const bool facingDown = e->angle == 256;
    // The phases run in order within a frame: the frame the ship is seen is the first of
    // the spring, and the frame the trap is fully open hands over to the arms.
    if (e->phase == 0 && (facingDown || gGravity < 0.0)) {
        ++e->childrenEnded;
        if (e->childrenEnded >= 60 && ShipInRange(e, facingDown)) e->phase = 1;
    }
    if (e->phase == 1) {
        e->scratch3 = Approach(e->scratch3, 4.0, e->scratch2);
        if (e->scratch3 == e->scratch2 && ++e->childrenDestroyed % 3 == 0) {
            if (++e->frame == 1) {
                e->hitPoints = e->childCount;
                e->collisionMode = 2;
            }
            if (e->frame == 3) {
                e->phase = 2;
                e->childrenDestroyed = 0;
            }
        }
    }
    if (e->phase == 3) e->childrenDestroyed = 0;
    if (e->phase == 4) {
        e->scratch3 = Approach(e->scratch3, 4.0, e->scratch1);
        ++e->childrenDestroyed;
        if (e->frame > 0 && e->childrenDestroyed % 3 == 0 && --e->frame == 2) {
            e->childCount = e->hitPoints;
            e->hitPoints = -1;
            e->collisionMode = 0;
        }
        if (e->frame == 0 && e->scratch3 == e->scratch1) {
            e->phase = 0;
            e->childrenEnded = 0;
        }
    }
}

}  // namespace

void EnemyS5_ArmTrap(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUp(e);
        break;
    case ENEMY_ACTIVE:
        StepActive(e);
        break;
    case ENEMY_DYING:
        SpawnSmallExplosionB(1, 1, e->mapX, e->mapY);
        RequestSoundEffect(1, 20);
        e->state = ENEMY_DESTROYED;
        break;
    case ENEMY_DESTROYED:
        e->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}

void PartS5_TrapArm(Part* p)
{
    Enemy* trap = p->owner;
    if (!trap) {
        p->state = PART_REMOVE;
        return;
    }
    const double side = p->frame == 0 ? -1.0 : 1.0;
    if (p->state == PART_NEW) {
        p->radius = 96.0;
        p->hitPoints = p->maxHitPoints = -1;
        p->ownDamage = 1;
        static constexpr int16_t X[3] = {6, 3, 2};
        static constexpr int16_t Y[3] = {59, 42, 9};
        static constexpr uint16_t R[3] = {16, 22, 12};
        for (int i = 0; i < 3; ++i) {
            p->hitRadius[i] = R[i];
            p->hitOffsetX[i] = X[i];
            p->hitOffsetY[i] = static_cast<int16_t>(side * Y[i]);
        }
        p->workF[1] = p->frame == 0 ? 256.0 : 768.0;
        p->jointAngle = static_cast<int16_t>(p->drawAngle);
        p->workF[0] = p->jointAngle;
        p->workInts[0] = 0;
        p->state = PART_ACTIVE;
        return;
    }
    if (p->state == PART_REMOVE) return;
    if (p->state >= PART_DYING) {
        for (int i = 0; i < 3; ++i) {
            const double x = RotateOffsetX(p->mapX, p->hitOffsetX[i], p->hitOffsetY[i], p->drawAngle);
            const double y = RotateOffsetY(p->mapY, p->hitOffsetX[i], p->hitOffsetY[i], p->drawAngle);
            SpawnEffect(17, static_cast<uint16_t>(rand_game() % 1024), 0, 0, x, y, 0.0, 1.0);
        }
        p->state = PART_REMOVE;
        return;
    }
    p->collisionMode = trap->collisionMode;
    PlacePartOnOwner(p);
    p->jointAngle = static_cast<int16_t>(p->workF[0]);
    p->drawAngle = WrapAngle(trap->angle + p->jointAngle);
    if (trap->phase == 2) {
        p->workF[0] = TurnAngleToward(p->workF[1], p->workF[0], 16.0);
        if (p->workF[0] == p->workF[1] && ++p->workInts[0] >= 12) trap->phase = 3;
    } else {
        p->workInts[0] = 0;
        p->workF[0] = TurnAngleToward(0.0, p->workF[0], 8.0);
        if (trap->phase == 3 && p->workF[0] == 0.0) trap->phase = 4;
    }
}
