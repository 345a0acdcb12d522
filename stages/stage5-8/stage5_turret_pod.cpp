// Stage 5 turret pod: thrown by the mid-boss, it flies under gravity, lands on the ceiling
// or the floor, opens a gun that tracks the ship, and when gravity turns over it falls off
// its wall and bursts at the other side.
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/std_enemy_bullet.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"

namespace {

// Working value: the gravity at the throw in scratch1.

void SetUp(Enemy* e)
{
    e->hitPoints = e->maxHitPoints = 640;
    e->scoreValue = 5000;
    e->radius = 32.0;
    e->cullMargin = 48.0;
    e->hitRadius[0] = 24;
    e->hitOffsetX[0] = e->hitOffsetY[0] = 0;
    e->speed = 9.6;
    e->frame = 0;
    e->velX = VelocityX(e->angleF, e->speed);
    e->velY = VelocityY(e->angleF, e->speed);
    e->angle = e->angleF < 512.0 ? 768 : 256;
    e->scratch1 = gGravity;
    e->state = ENEMY_ACTIVE;
}

void Fall(Enemy* e)
{
    e->mapX += e->velX;
    e->mapY += e->velY;
    ViewFromMap(e);
    e->velY += gGravity;
}

void Land(Enemy* e, double viewY, int gunAngle)
{
    e->viewY = viewY;
    MapFromView(e);
    e->phase = 1;
    // A pod the pool refuses its gun removes itself as it lands.
    AttachPieceB(e, 0, 28, -12.0, 0.0, gunAngle, nullptr, 0);
    e->age = 0;
}

void Fly(Enemy* e)
{
    const double before = e->velY;
    Fall(e);
    if (e->velY * before <= 0.0) {
        MoveEnemyToBand4(e);
        return;
    }
    if (gGravity > 0.0 && e->viewY >= 153.0) Land(e, 155.0, 768);
    else if (gGravity <= 0.0 && e->viewY <= -153.0) Land(e, -155.0, 256);
}

void Perch(Enemy* e)
{
    e->mapX += e->velX;
    ViewFromMap(e);
    if (e->age % 3 == 0 && e->frame < 3) ++e->frame;
    e->viewY = e->angle == 768 ? 7.0 * e->frame - 155.0 : 155.0 - 7.0 * e->frame;
    MapFromView(e);
    e->mapY += e->velY;
    e->velX = e->velY = 0.0;
    // A pod thrown while gravity was 0.0 stays on its wall for good.
    if (e->scratch1 * gGravity < 0.0) e->phase = 2;
}

void DropOff(Enemy* e)
{
    if (e->age % 3 == 0 && e->frame > 0) --e->frame;
    Fall(e);
    if ((gGravity <= 0.0 && e->viewY <= -137.0) || (gGravity > 0.0 && e->viewY >= 137.0)) e->state = ENEMY_DYING;
}

}  // namespace

void EnemyS5_TurretPod(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUp(e);
        break;
    case ENEMY_ACTIVE:
        if (e->phase == 0) Fly(e);
        else if (e->phase == 1) Perch(e);
        else DropOff(e);
        break;
    case ENEMY_DYING:
        SpawnTinyExplosion(1, e->mapX, e->mapY);
        e->state = ENEMY_REMOVE;
        RequestSoundEffect(1, 20);
        break;
    default:
        break;
    }
}

void PartS5_PodTurret(Part* p)
{
    const Enemy* owner = p->owner;
    if (!owner || p->state == PART_DYING) {
        p->state = PART_REMOVE;
        return;
    }
    // The gun aims in the frame it opens: its set-up goes straight on into the first active
    // step, the one frame on which its age is still 0.
    if (p->state == PART_NEW) {
        p->radius = 32.0;
        p->state = PART_ACTIVE;
        p->frame = 0;
    }
    if (p->state != PART_ACTIVE) return;
    PlacePartOnOwner(p);
    const double aim = AngleBetween(p->mapX, p->mapY, GetAimPointMapX(), GetAimPointMapY());
    if (p->age == 0) p->angle = aim;
    if (owner->phase == 1) {
        if (++p->workInts[0] % 3 == 0 && p->frame < 3) ++p->frame;
    } else if (owner->phase == 2 && p->workPhase == 0 && p->age % 3 == 0 && p->frame > 0) {
        --p->frame;
    }
    if (p->frame == 3) ++p->workInts[1];
    if (IsPartFireTime(p, gDifficulty == DIFF_EASY ? 40 : 20, 10, 2, 0) && p->workInts[1] >= 9 && owner->phase == 1 &&
        p->workPhase == 0)
        p->workPhase = 1;
    if (p->workPhase > 0 && gStageCleared == 0) {
        SpawnStdEnemyBullet(10, RotateOffsetX(p->mapX, 21.0, 0.0, p->angle), RotateOffsetY(p->mapY, 21.0, 0.0, p->angle),
                         WrapAngleInt(static_cast<int32_t>(p->angle)), 2.8);
        p->recoil = 6.0;
        p->workPhase = 0;
    }
    p->angle = p->drawAngle = TurnAngleToward(aim, p->angle, 8.0);
}
