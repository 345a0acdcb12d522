/*
 * Runs one frame of a part. A slot whose type was cleared is reset, and its owner's list entry is
 * emptied. Removed parts, and active parts whose owner is still in set-up, are skipped. Otherwise
 * the map position is refreshed after a view move and the type's behaviour runs. Counters then
 * advance, player shots are tested, and the part follows its owner's and parent part's ending.
 */
#include "playfield/part_update.h"

#include "playfield/approach.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "core/play_state.h"
#include "playfield/player_shot_hits.h"
#include "playfield/type_dispatch.h"
#include "playfield/view_coordinates.h"
#include "core/run_state.h"

namespace {

constexpr uint16_t FLASH_COPIED_ABOVE = 128;

void StepCounters(Part* part)
{
    // Age and a non-negative fireClock both wrap at FRAME_COUNTER_WRAP; a negative fireClock
    // counts up to 0 first.
    part->age = (part->age + 1) % FRAME_COUNTER_WRAP;
    part->recoil = Approach(part->recoil, 0.5, 0.0);
    if (part->fireClock < 0) part->fireClock += 1;
    else part->fireClock = (part->fireClock + 1) % FRAME_COUNTER_WRAP;
    if (part->fireCooldown > 0) part->fireCooldown -= 1;
    if (const Enemy* owner = part->owner) {
        // An owner flash of 128 or less is not copied to its parts.
        if (owner->flashTimer > FLASH_COPIED_ABOVE) part->flashTimer = owner->flashTimer;
        // While gDeathTimer is non-zero, an owned part's fire clock is held at 0.
        if (gDeathTimer != 0) part->fireClock = 0;
    }
}

// A part goes when its owner or the part it hangs on goes, and dies with either of them.
void FollowOwner(Part* part)
{
    const Enemy* owner = part->owner;
    const Part* parent = part->parentPart;
    // Removal is tested first, so a part that goes this frame is not also marked dying.
    if (part->state != PART_REMOVE &&
        ((owner && owner->state == ENEMY_REMOVE) || (parent && parent->state == PART_REMOVE)))
        part->state = PART_REMOVE;
    // Dying is set only from NEW or ACTIVE, leaving an ending already under way untouched.
    if ((part->state == PART_NEW || part->state == PART_ACTIVE) &&
        ((owner && owner->state >= ENEMY_DYING) || (parent && parent->state >= PART_DYING)))
        part->state = PART_DYING;
}

} // namespace

void UpdatePart(Part* part)
{
    if (!part) return;
    if (part->typeId < 0) {
        part->state = PART_REMOVE;
        // listIndex bounds the write, and inListA picks the list the part was entered in.
        if (Enemy* owner = part->owner; owner && part->listIndex < ENEMY_PART_LIST_SIZE) {
            uint16_t* list = part->inListA == 1 ? owner->partsA : owner->partsB;
            list[part->listIndex] = NO_SLOT;
        }
        InitPart(part);
        return;
    }
    // A removed part waits to be freed with its owner.
    if (part->state == PART_REMOVE) return;
    // Its owner is still being set up.
    if (part->owner && part->owner->state == ENEMY_NEW && part->state == PART_ACTIVE) return;

    if (gViewMoved) {
        part->mapX = ConvertX(COORD_VIEW_TO_MAP, part->viewX);
        part->mapY = ConvertY(COORD_VIEW_TO_MAP, part->viewY);
    }
    // prevMap keeps the position from before the behaviour moves the part.
    part->prevMapX = part->mapX;
    part->prevMapY = part->mapY;

    if (PartBehaviour behaviour = PartBehaviourFor(part->typeId, gStandardSet, gStage)) behaviour(part);

    StepCounters(part);
    if (const Part* parent = part->parentPart) {
        part->frontWhenTurned = parent->frontWhenTurned;
        part->behindWhenTurned = parent->behindWhenTurned;
    }
    // Shots are tested on this frame's position, after the behaviour and counters.
    TestPlayerShotsOnPart(part);
    FollowOwner(part);
}
