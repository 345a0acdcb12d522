#include "playfield/enemy_update.h"

#include <algorithm>
#include <iterator>

#include "playfield/hit_detection.h"
#include "playfield/kill_quota.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_registration.h"
#include "playfield/parent_link.h"
#include "playfield/part_lists.h"
#include "playfield/part_update.h"
#include "core/play_state.h"
#include "playfield/player_shot_hits.h"
#include "playfield/scene_drawing.h"
#include "playfield/spawn_interface.h"
#include "playfield/type_dispatch.h"
#include "playfield/view_coordinates.h"
#include "core/run_state.h"

uint8_t gQuotaArmed = 0;
uint8_t gBossPresent = 0;

namespace {

// Bands 2 to 4 die with a stage clear; the scenery bands and the front band do not.
constexpr uint16_t FIRST_CLEARED_SLOT = 169;
constexpr uint16_t LAST_CLEARED_SLOT = 468;
constexpr int32_t BAND4_FIRST_CODE = 160;

// On stage 5 a gravity switch of sub-type 2 is no object at all: it turns gravity upside
// down and goes.
constexpr int STAGE_GRAVITY_SWITCH = 5;
constexpr int32_t TYPE_GRAVITY_SWITCH = 26;
constexpr int16_t GRAVITY_INVERTER = 2;

// An entry of a part list naming the part's slot in its owner's list A or B.
void ClearOwnersEntry(Part* part)
{
    Enemy* owner = part->owner;
    if (!owner || part->listIndex >= ENEMY_PART_LIST_SIZE) return;
    uint16_t* list = part->inListA == 1 ? owner->partsA : owner->partsB;
    list[part->listIndex] = NO_SLOT;
}

// Frees the enemy's obstacle entry and every part it lists, then the enemy itself.
void ReleaseEnemy(Enemy* enemy)
{
    ReleaseObstacleEntry(enemy);
    VisitListedParts(enemy, [](Part* part, uint16_t) {
        ClearOwnersEntry(part);
        InitPart(part);
        return false;
    });
    InitEnemy(enemy);
}

void RunBehaviour(Enemy* enemy)
{
    if (gStage == STAGE_GRAVITY_SWITCH && enemy->typeId == TYPE_GRAVITY_SWITCH && enemy->frame == GRAVITY_INVERTER) {
        gGravity = -GRAVITY_DEFAULT;
        enemy->state = ENEMY_REMOVE;
        return;
    }
    if (EnemyBehaviour behaviour = EnemyBehaviourFor(enemy->typeId, gStandardSet, gStage)) behaviour(enemy);
}

void StepCounters(Enemy* enemy)
{
    enemy->age = (enemy->age + 1) % FRAME_COUNTER_WRAP;
    enemy->fireClock = (enemy->fireClock + 1) % FRAME_COUNTER_WRAP;
    if (enemy->fireCooldown > 0) enemy->fireCooldown -= 1;
    if (gDeathTimer != 0) enemy->fireClock = 0;
}

// Children follow their parent's end: a destroyed parent destroys them, a dying or
// finished one makes them die.
void FollowParent(Enemy* enemy)
{
    // A parent culled or replaced in its slot is not followed: the child goes quietly
    // rather than trail whatever now holds the slot.
    if (DropGoneParent(enemy)) return;
    const Enemy* parent = enemy->parent;
    if (!parent) return;
    if (enemy->state != ENEMY_REMOVE && parent->state == ENEMY_DESTROYED) enemy->state = ENEMY_DESTROYED;
    if ((enemy->state == ENEMY_NEW || enemy->state == ENEMY_ACTIVE) &&
        (parent->state == ENEMY_DYING || parent->state == ENEMY_FINISHED))
        enemy->state = ENEMY_DYING;
}

} // namespace

void UpdateEnemyRange(int16_t first, int16_t end, double shipMapX, double shipMapY)
{
    const int from = std::max<int>(first, 0);
    const int to = std::min<int>(end, ENEMY_POOL_SIZE);
    for (int slot = from; slot < to; ++slot) {
        Enemy* enemy = &gEnemies[slot];
        if (gDeathTimer == 0 && gCeaseFire == 0) TestPlayerContact(enemy, shipMapX, shipMapY);
        UpdateEnemy(enemy, static_cast<uint16_t>(slot));
    }
}

void UpdateEnemy(Enemy* enemy, uint16_t slot)
{
    if (!enemy) return;
    if (enemy->typeId < 0) {
        enemy->state = ENEMY_REMOVE;
        return;
    }
    if (enemy->state == ENEMY_REMOVE) {
        ReleaseEnemy(enemy);
        return;
    }
    if (enemy->waitTimer > 0) enemy->waitTimer -= 1;
    enemy->frameScratch = 0.0;

    // A dying enemy snaps out of any facing turn.
    if (enemy->state == ENEMY_DYING) {
        const bool mirrored = enemy->turnFrame > 1;
        enemy->turnFrame = mirrored ? 3 : 0;
        enemy->turnTarget = mirrored ? 5 : 0;
    }

    if (gViewMoved) {
        enemy->mapX = ConvertX(COORD_VIEW_TO_MAP, enemy->viewX);
        enemy->mapY = ConvertY(COORD_VIEW_TO_MAP, enemy->viewY);
    }
    enemy->prevMapX = enemy->mapX;
    enemy->prevMapY = enemy->mapY;

    RunBehaviour(enemy);

    if (gStageCleared == 1 && enemy->state == ENEMY_ACTIVE && enemy->survivesStageClear == 0 &&
        enemy->isObstacle == 0 && slot >= FIRST_CLEARED_SLOT && slot <= LAST_CLEARED_SLOT)
        enemy->state = ENEMY_DYING;

    enemy->wallHitPrevA = enemy->wallHitA;
    enemy->wallHitPrevB = enemy->wallHitB;
    enemy->wallHitA = 0;
    enemy->wallHitB = 0;

    if (enemy->state >= ENEMY_ACTIVE &&
        IsOutsideView(enemy->mapX, enemy->mapY + enemy->drawOffsetY, enemy->cullMargin, -1.0))
        enemy->state = ENEMY_REMOVE;

    VisitListedParts(enemy, [](Part* part, uint16_t) {
        UpdatePart(part);
        return false;
    });
    DrawEnemy(enemy);
    StepCounters(enemy);
    TestPlayerShotsOnEnemy(enemy);
    FollowParent(enemy);
    CountQuotaEnd(enemy);
}

void MoveEnemyToBand4(Enemy* enemy)
{
    if (!enemy) return;
    Enemy* moved = nullptr;
    // Only a type that band 4 can hold; any other has nowhere to go.
    if (enemy->typeId >= 0 && enemy->typeId < ENEMY_BAND_FIRST_CODE[5] - BAND4_FIRST_CODE)
        moved = SpawnEnemy(enemy->typeId + BAND4_FIRST_CODE, 0, enemy->angle, nullptr, 0, 0, 0, enemy->mapX,
                           enemy->mapY);
    if (!moved) {
        enemy->state = ENEMY_DYING;
        return;
    }
    CopyEnemy(moved, enemy);
    // The parts and the obstacle entry go with the copy; left listed here, the old slot's
    // release would free what the copy still uses.
    MoveObstacleEntry(enemy, moved);
    VisitListedParts(moved, [enemy, moved](Part* part, uint16_t) {
        if (part->owner == enemy) {
            part->owner = moved;
            part->ownerSlot = moved->slotIndex;
        }
        return false;
    });
    std::fill(std::begin(enemy->partsA), std::end(enemy->partsA), NO_SLOT);
    std::fill(std::begin(enemy->partsB), std::end(enemy->partsB), NO_SLOT);
    enemy->partCountA = 0;
    enemy->partCountB = 0;
    enemy->state = ENEMY_REMOVE;
}
