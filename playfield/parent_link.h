// Whether an attached enemy's parent link still names the enemy it was spawned on. A
// parent that was culled (ENEMY_REMOVE), freed (typeId -1) or whose slot now holds a later
// enemy (another spawn serial) is gone: the child must not follow it or report into it.
#pragma once

#include "playfield/object_records.h"

inline bool IsParentGone(const Enemy* child)
{
    const Enemy* parent = child->parent;
    if (!parent) return false;
    return parent->typeId < 0 || parent->state == ENEMY_REMOVE || parent->spawnSerial != child->parentSerial;
}

// Drops a gone parent: the link is cleared and a child still in play is removed without
// an explosion (an ending already under way is left to finish). True when it was gone.
inline bool DropGoneParent(Enemy* child)
{
    if (!IsParentGone(child)) return false;
    child->parent = nullptr;
    if (child->state != ENEMY_DESTROYED && child->state != ENEMY_FINISHED) child->state = ENEMY_REMOVE;
    return true;
}
