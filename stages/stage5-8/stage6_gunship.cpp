// Stage 6 gun emplacement: absent on EASY; its gun slides out, turns toward the aim point
// and fires pellets; it can be hit only with the gun out, and comes back whole 160 frames
// after it is shot down.
#include <cmath>

#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/std_shots.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"
#include "stages/stage5-8/stage6_gunship.h"

void EnemyS6_Gunship(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        if (gDifficulty == DIFF_EASY) {
            e->state = ENEMY_REMOVE;
            return;
        }
        e->radius = 16.0;
        e->cullMargin = 32.0;
        e->state = ENEMY_ACTIVE;
        e->hitPoints = e->maxHitPoints = 48;
        e->scoreValue = 1200;
        e->hitRadius[0] = 16;
        e->hitOffsetX[0] = e->hitOffsetY[0] = 0;
        e->collisionMode = 0;
        if (!AttachPieceA(e, 0, 34, -32.0, 0.0, 0, nullptr, 1)) e->state = ENEMY_REMOVE;
        e->soundSet = 2;
        break;
    case ENEMY_ACTIVE: {
        ViewFromMap(e);
        const Part* gun = PieceA(e, 0);
        if (gun && gun->offsetX >= 0.0) e->collisionMode = 2;
        break;
    }
    case ENEMY_DYING:
        ViewFromMap(e);
        SpawnTinyExplosion(0, e->mapX, e->mapY);
        e->state = ENEMY_FINISHED;
        e->age = 0;
        break;
    case ENEMY_FINISHED:
        ViewFromMap(e);
        if (e->age >= 160) {
            e->hitPoints = e->maxHitPoints;
            e->collisionMode = 0;
            e->state = ENEMY_ACTIVE;
        }
        break;
    case ENEMY_DESTROYED:
        e->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}

void StepGunshipGun(Part* p)
{
    const Enemy* owner = p->owner;
    if (p->state == PART_REMOVE) return;
    p->state = PART_ACTIVE;
    p->radius = 32.0;
    PlacePartOnOwner(p);
    if (owner->state != ENEMY_ACTIVE) {
        p->offsetX = -32.0;
        p->drawAngle = owner->angle;
        return;
    }
    if (p->offsetX < 0.0) {
        p->offsetX = Approach(p->offsetX, 1.6, 0.0);
        p->drawAngle = owner->angle;
        return;
    }
    const int16_t aim = AimPartAtAimPoint(p);
    const double mx = RotateOffsetX(p->mapX, 23.0, 0.0, p->angle);
    const double my = RotateOffsetY(p->mapY, 23.0, 0.0, p->angle);
    if (IsPartFireTime(p, 30, 0, 1, 0) && std::fabs(AngleDiff(aim, p->angle)) < 16.0 && !IsMuzzleOffView(8, mx, my)) {
        p->recoil = 4.0;
        SpawnStdPartShot(10, mx, my, WrapAngleInt(static_cast<int32_t>(p->angle)), 2.4);
    }
}
