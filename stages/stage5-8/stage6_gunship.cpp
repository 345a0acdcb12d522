// Stage 6 gun emplacement: absent on EASY; its gun slides out, turns toward the aim point
// and fires pellets; it can be hit only with the gun out, and comes back whole 160 frames
// after it is shot down.
#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/explosions.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage1-4/stage3_parts.h"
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
    if (p->state == PART_REMOVE) return;
    StepMazeTurretGun(p, p->owner);
}
