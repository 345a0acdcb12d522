/*
 * Gives an enemy a facing toward the aim point if it has none yet, then sets its turn frame and
 * turn target to match.
 */
#include "playfield/enemy_facing.h"

#include "playfield/aim_point.h"

void FaceAimPoint(Enemy* enemy)
{
    if (!enemy) return;
    if (enemy->facing != 1 && enemy->facing != -1) enemy->facing = GetAimPointMapX() < enemy->mapX ? -1 : 1;
    if (enemy->facing == -1) {
        enemy->turnFrame = 0;
        enemy->turnTarget = 0;
    } else {
        enemy->turnFrame = 3;
        enemy->turnTarget = 5;
    }
}
