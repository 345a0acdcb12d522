// Stage 6's two plain straight shots: the wall crusher's small shot and the mid-boss's
// straight side shot.
#include "core/sound_effects.h"
#include "playfield/bullet_update.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"

namespace {

void Fly(Bullet* b)
{
    b->mapX += b->velX;
    b->mapY += b->velY;
    BulletViewFromMap(b);
}

void Animate(Bullet* b, int32_t first)
{
    if (b->age % 3 == 0 && ++b->animFrame > first + 3) b->animFrame = first;
}

}  // namespace

void BulletS6_Small(Bullet* b)
{
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestSoundEffect(1, 23);
        b->hitRadius[0] = 3;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->size = 16.0;
        b->cullMargin = 16.0;
        b->framesAlive = 99;
        // It keeps the cell it was made with until its first step, which wraps it into its
        // flight loop 0-3.
        return;
    }
    if (b->state == BULLET_ACTIVE) {
        Fly(b);
        Animate(b, 0);
    } else if (b->state == BULLET_DYING) {
        if (b->animFrame < 4) b->animFrame = 4;
        if (b->age % 3 == 0 && ++b->animFrame > 7) b->state = BULLET_REMOVE;
    }
}

void BulletS6_Straight(Bullet* b)
{
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestSoundEffect(1, 24);
        b->hitRadius[0] = 3;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->size = 32.0;
        return;
    }
    if (b->state == BULLET_ACTIVE) {
        Fly(b);
        b->tailMapX = ViewToMapX(b->tailViewX);
        b->tailMapY = ViewToMapY(b->tailViewY);
        Animate(b, 4);
    } else if (b->state == BULLET_DYING) {
        StepBulletDying(b);
    }
}
