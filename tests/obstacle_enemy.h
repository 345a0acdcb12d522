// A solid enemy in the next entry of the obstacle table, for the tests of what meets
// obstacles: with sizes a box 2a long and b + c across, turned by `angle`; with a size of
// 0 its hit circles.
#pragma once

#include <cstdint>

#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"

inline Enemy* AddObstacleEnemy(int slot, double x, double y, int16_t a, int16_t b, int16_t c, int16_t angle = 0)
{
    Enemy* e = &gEnemies[slot];
    e->slotIndex = static_cast<uint16_t>(slot);
    InitEnemy(e);
    e->typeId = 0;
    e->state = ENEMY_ACTIVE;
    e->isObstacle = 1;
    e->collisionMode = 2;
    e->mapX = x;
    e->mapY = y;
    e->sizeA = a;
    e->sizeB = b;
    e->sizeC = c;
    e->angle = angle;
    gObstacleTable[gObstacleCount] = static_cast<uint16_t>(slot);
    e->obstacleIndex = gObstacleCount++;
    return e;
}
