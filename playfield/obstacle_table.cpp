/*
 * Holds the obstacle table and turns an entry into its enemy, rejecting indices past the count or
 * table and slots outside the pool.
 */
#include "playfield/obstacle_table.h"

#include "playfield/object_pools.h"

uint16_t gObstacleTable[OBSTACLE_TABLE_SIZE] = {};
int16_t gObstacleCount = 0;

Enemy* ObstacleEnemyAt(int index)
{
    if (index < 0 || index >= gObstacleCount || index >= OBSTACLE_TABLE_SIZE) return nullptr;
    const uint16_t slot = gObstacleTable[index];
    if (slot >= ENEMY_POOL_SIZE) return nullptr;
    return &gEnemies[slot];
}
