// The stage 7 bosses' shield: the first boss's force field, which fades up while its
// plate is broken and blocks shots only while mostly visible; and the still shield of the
// later bosses, which bursts when they take it down.
#include "playfield/approach.h"
#include "playfield/explosions.h"
#include "playfield/part_placement.h"
#include "stages/stage5-8/stage7.h"

void PartS7_BossShield(Part* p)
{
    if (p->state == PART_NEW) {
        p->radius = 96.0;
        p->state = PART_ACTIVE;
        if (p->frame < 4) {
            p->radius = 128.0;
            p->blendMode = DRAWBLEND_ADD;
            p->alpha = 0;
            p->frame = 0;
        }
        p->collisionMode = 0;
        p->ownDamage = 1;
        p->hitRadius[0] = 100;
        p->hitOffsetX[0] = p->hitOffsetY[0] = 0;
        p->hitPoints = -1;
        return;
    }
    if (p->state != PART_ACTIVE) {
        p->state = PART_REMOVE;
        return;
    }
    PlacePartOnOwner(p);
    if (p->frame >= 0 && p->frame < 4) {
        p->alpha = static_cast<uint16_t>(ApproachInt16(static_cast<int16_t>(p->alpha), p->workPhase == 1 ? 255 : 0, 8));
        if (p->age % 3 == 0) p->frame = (p->frame + 1) % 4;
        p->collisionMode = p->alpha > 128 ? 2 : 0;
        return;
    }
    if (p->workPhase >= 0) {
        p->frame = 4;
    } else if (p->frame == 4) {
        p->frame = -1;
        SpawnHugeExplosion(1, 1, p->mapX, p->mapY);
    }
}
