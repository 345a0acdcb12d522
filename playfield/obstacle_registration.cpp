/*
 * Keeps each obstacle enemy's entry in gObstacleTable tied to the enemy's own slot. Registering
 * takes the first free entry. Releasing frees an entry only while it still names the enemy, and
 * moving hands the entry to a copy in another slot. HeldEntry is the check that both of the latter
 * use.
 */
#include "playfield/obstacle_registration.h"

#include "playfield/obstacle_table.h"

namespace {

// The entry an enemy holds, or -1 when its index is none, out of the table, or an entry
// that names another slot.
int HeldEntry(const Enemy* enemy)
{
    const int index = enemy->obstacleIndex;
    if (index < 0 || index >= OBSTACLE_TABLE_SIZE) return -1;
    return gObstacleTable[index] == enemy->slotIndex ? index : -1;
}

} // namespace

void RegisterObstacle(Enemy* enemy)
{
    if (!enemy) return;
    enemy->isObstacle = 1;
    for (int i = 0; i < OBSTACLE_TABLE_SIZE; ++i) {
        if (gObstacleTable[i] != OBSTACLE_ENTRY_FREE) continue;
        gObstacleTable[i] = enemy->slotIndex;
        enemy->obstacleIndex = static_cast<int16_t>(i);
        enemy->hitPoints = -1;
        enemy->maxHitPoints = -1;
        // Only raises the count, so entries below a freed one are still scanned by the table
        // walkers.
        if (gObstacleCount < i + 1) gObstacleCount = static_cast<int16_t>(i + 1);
        return;
    }
    // Reached when the loop found no free entry among all OBSTACLE_TABLE_SIZE entries.
    enemy->state = ENEMY_REMOVE;
}

void ReleaseObstacleEntry(Enemy* enemy)
{
    if (!enemy || enemy->isObstacle != 1) return;
    const int index = HeldEntry(enemy);
    if (index >= 0) gObstacleTable[index] = OBSTACLE_ENTRY_FREE;
}

void MoveObstacleEntry(Enemy* from, Enemy* to)
{
    if (!from || !to || from->isObstacle != 1) return;
    const int index = HeldEntry(from);
    if (index < 0) return;
    gObstacleTable[index] = to->slotIndex;
    to->obstacleIndex = static_cast<int16_t>(index);
    from->obstacleIndex = -1;
}
