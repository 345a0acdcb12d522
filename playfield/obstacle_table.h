// Enemies that act as solid terrain: moving boxes and circle sets that the ship, bullets,
// beams and walkers meet as walls. Entries hold gEnemies slots.
#pragma once

#include <cstdint>

struct Enemy;

constexpr int OBSTACLE_TABLE_SIZE = 131;
constexpr uint16_t OBSTACLE_ENTRY_FREE = 0xFFFF;

extern uint16_t gObstacleTable[OBSTACLE_TABLE_SIZE];
// One past the highest entry used in the stage; freeing an entry never lowers it.
extern int16_t gObstacleCount;

// The enemy of entry `index` when the entry is below gObstacleCount and holds a slot of
// the enemy pool; null otherwise.
Enemy* ObstacleEnemyAt(int index);
