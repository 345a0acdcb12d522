// Walking the two part lists of an enemy. A list's count and its entries are plain record
// fields that behaviours write; an entry is used only when it names a slot of the part
// pool, and never beyond the list, whatever the fields hold.
#pragma once

#include <algorithm>
#include <cstdint>

#include "playfield/object_pools.h"

// How many entries of a list are in use, kept inside the list.
inline int PartListLength(int16_t count)
{
    return std::clamp<int>(count, 0, ENEMY_PART_LIST_SIZE);
}

// The part named by a list entry; null for an empty entry (top bit set) or one outside the
// pool.
inline Part* PartOfEntry(uint16_t entry)
{
    if (entry >= PART_POOL_SIZE) return nullptr;
    return &gParts[entry];
}

// The part at an index of an owner's list A (listA) or B: the one helper through which
// behaviours read their parts by index. None (null) for a null owner, an index outside
// the list's used entries, an empty entry, an entry outside the pool, or a freed slot.
// Behaviours treat none as "no such part" and stay idle, never reading a freed record.
inline Part* OwnedPart(const Enemy* owner, bool listA, int index)
{
    if (!owner) return nullptr;
    const int16_t count = listA ? owner->partCountA : owner->partCountB;
    if (index < 0 || index >= PartListLength(count)) return nullptr;
    Part* part = PartOfEntry(listA ? owner->partsA[index] : owner->partsB[index]);
    if (!part || part->typeId < 0) return nullptr;
    return part;
}

// Calls visit(part, entry) for list A's used entries in order, then list B's, and stops at
// the first visit that returns true; answers whether one did.
template <typename Visit>
bool VisitListedParts(Enemy* enemy, Visit visit)
{
    // The counts are read afresh at every step: a visit may attach further parts.
    for (int i = 0; i < PartListLength(enemy->partCountA); ++i) {
        const uint16_t entry = enemy->partsA[i];
        if (Part* part = PartOfEntry(entry); part && visit(part, entry)) return true;
    }
    for (int i = 0; i < PartListLength(enemy->partCountB); ++i) {
        const uint16_t entry = enemy->partsB[i];
        if (Part* part = PartOfEntry(entry); part && visit(part, entry)) return true;
    }
    return false;
}
