/*
 * Takes an enemy record of the given code from the pool and places it at a map point with the
 * matching view position; a refused allocation returns null.
 */
#include "stages/stage5-8/allocated_enemy.h"

#include "playfield/object_pools.h"
#include "playfield/view_coordinates.h"

Enemy* AllocateEnemyAt(int32_t code, int16_t searchOffset, double mapX, double mapY)
{
    Enemy* e = AllocEnemy(searchOffset, code);
    if (e == nullptr) return nullptr;
    e->mapX = mapX;
    e->mapY = mapY;
    e->viewX = MapToViewX(mapX);
    e->viewY = MapToViewY(mapY);
    e->angleF = 0.0;
    e->angle = 0;
    e->frame = 0;
    e->spawnParam1 = e->spawnParam2 = 0;
    e->parent = nullptr;
    e->radius = 32.0;
    return e;
}
