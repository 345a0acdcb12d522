// The big shot of the first boss's arms: a slow, large ball that loops its four cells.
#include "core/sound_effects.h"
#include "playfield/bullet_update.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7.h"

void BulletS7_Big(Bullet* b)
{
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestSoundEffect(1, 24);
        b->hitRadius[0] = 8;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->size = 64.0;
        b->cullMargin = 244.0;
        return;
    }
    if (b->state == BULLET_DYING) {
        StepBulletDying(b);
        return;
    }
    if (b->state != BULLET_ACTIVE) return;
    b->viewX += b->velX;
    b->viewY += b->velY;
    BulletMapFromView(b);
    b->tailMapX = ViewToMapX(b->tailViewX);
    b->tailMapY = ViewToMapY(b->tailViewY);
    if (b->age % 5 == 0 && ++b->animFrame > 7) b->animFrame = 4;
}
