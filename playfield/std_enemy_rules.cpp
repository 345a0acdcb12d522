/*
 * Implements the shared steps of the stage-independent enemies: scoring and hit circles, movement,
 * shot gating, part attachment, coordinate conversion and the emitter cycle. StepEmitterSetUp
 * marks an emitter with frame -1, and StepEmitter then spawns its children by age. Each child's
 * ReportEndAndRemove raises the emitter's childrenEnded, through LiveParent, until it matches
 * childCount. Angles read the shared trig tables at their floored value.
 */
#include "playfield/std_enemy_rules.h"

#include <algorithm>
#include <cmath>

#include "core/run_state.h"
#include "core/play_state.h"
#include "core/sound_effects.h"
#include "core/trig_tables.h"
#include "playfield/enemy_movement.h"
#include "playfield/object_pools.h"
#include "playfield/parent_link.h"
#include "playfield/part_lists.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"

namespace {

// Child spawn codes are this plus the emitter's typeId, so a type-9 emitter spawns code 73.
constexpr int32_t BAND2_FIRST_CODE = 64;

} // namespace

Enemy* LiveParent(const Enemy* enemy)
{
    return IsParentGone(enemy) ? nullptr : enemy->parent;
}

double CosOfAngle(double angle)
{
    // The mask wraps any whole angle into the table and needs TRIG_TABLE_SIZE to be a power of
    // two; flooring makes -0.5 read entry -1, which wraps to the last entry.
    return gCosTable[static_cast<int>(std::floor(angle)) & (TRIG_TABLE_SIZE - 1)];
}

double SinOfAngle(double angle)
{
    return gSinTable[static_cast<int>(std::floor(angle)) & (TRIG_TABLE_SIZE - 1)];
}

int32_t ScoreForHitPoints(int32_t hitPoints)
{
    // Negative points count as 0. Example: 48 points give sqrt 6.93, floor 6, tens 60 and score
    // 1200; 0 or 1 point give tens 0 or 10, which is raised to 10, and score 200.
    int32_t tens = static_cast<int32_t>(std::floor(std::sqrt(static_cast<double>(std::max(hitPoints, 0))))) * 10;
    if (tens < 10) tens = 10;
    return tens / 10 * 200;
}

void SetStdHitPoints(Enemy* enemy, int32_t hitPoints)
{
    enemy->maxHitPoints = hitPoints;
    enemy->hitPoints = hitPoints;
    enemy->scoreValue = ScoreForHitPoints(hitPoints);
}

void SetHitCircles(Enemy* enemy, std::initializer_list<HitCircle> circles)
{
    int i = 0;
    for (const HitCircle& c : circles) {
        // Circles past ENEMY_HIT_CIRCLES are dropped; with fewer, a zero radius after the last one
        // marks the end, and a full list gets no marker.
        if (i >= ENEMY_HIT_CIRCLES) break;
        enemy->hitRadius[i] = static_cast<uint16_t>(c.radius);
        enemy->hitOffsetX[i] = c.x;
        enemy->hitOffsetY[i] = c.y;
        ++i;
    }
    if (i < ENEMY_HIT_CIRCLES) enemy->hitRadius[i] = 0;
}

void MoveAlongFlightDirection(Enemy* enemy, uint8_t moveMap)
{
    enemy->velX = CosOfAngle(enemy->angleF) * enemy->speed;
    enemy->velY = SinOfAngle(enemy->angleF) * enemy->speed;
    MoveWithVelocity(enemy, moveMap);
}

void MoveWithVelocity(Enemy* enemy, uint8_t moveMap)
{
    MoveWithCollision(enemy->sizeA, enemy, moveMap, 1);
}

bool StdShotConditionsHold(double muzzleX, double muzzleY, int16_t muzzleMargin)
{
    return gDifficulty > DIFF_EASY && !IsMuzzleOffView(muzzleMargin, muzzleX, muzzleY) && gStageCleared == 0;
}

void RequestStdDeathSound(int16_t id)
{
    RequestSoundEffect(1, id);
}

void ReportEndAndRemove(Enemy* enemy)
{
    // Nothing is counted once the parent has gone, so a later occupant of its slot is never
    // written.
    if (Enemy* parent = LiveParent(enemy)) {
        parent->childrenEnded += 1;
        if (enemy->state == ENEMY_DESTROYED) parent->childrenDestroyed += 1;
    }
    enemy->state = ENEMY_REMOVE;
}

Part* AttachStdPartA(Enemy* owner, int16_t listIndex, int16_t type, double dx, double dy, int32_t angle,
                     Part* parentPart, int16_t frame)
{
    AttachPart(listIndex, type, owner, dx, dy, angle, parentPart, frame);
    return OwnedPart(owner, true, listIndex);
}

Part* AttachStdPartB(Enemy* owner, int16_t listIndex, int16_t type, double dx, double dy, int32_t angle,
                     Part* parentPart, int16_t frame)
{
    AttachPartAtAngle(owner, listIndex, static_cast<int16_t>(angle), type, parentPart, frame, dx, dy);
    return OwnedPart(owner, false, listIndex);
}

bool IsPartIdle(const Part* part)
{
    return !part || part->workPhase == 0;
}

int32_t SlotSpread(uint16_t slot, int32_t base)
{
    // (slot/3)%3 adds -32, 0 or +32 and slot%4 adds -64 to +128 after the -64, so results span
    // base-96 to base+160; slot 0 gives base-96 and slot 5 gives base.
    return base + 32 * ((slot / 3) % 3 - 1) + 64 * (slot % 4) - 64;
}

void DeriveMapFromView(Enemy* enemy)
{
    enemy->mapX = ViewToMapX(enemy->viewX);
    enemy->mapY = ViewToMapY(enemy->viewY);
}

void DeriveViewFromMap(Enemy* enemy)
{
    enemy->viewX = MapToViewX(enemy->mapX);
    enemy->viewY = MapToViewY(enemy->mapY);
}

bool StepEmitterSetUp(Enemy* enemy, const EmitterForm& form, int32_t count)
{
    enemy->radius = 0.0;
    // Until ClampToView succeeds the record stays ENEMY_NEW, and the true return still keeps the
    // caller from setting it up as a flier.
    if (!ClampToView(enemy, form.xMargin, form.yMargin, 0.0)) return true;
    enemy->childCount = count;
    enemy->childrenLeft = count;
    enemy->frame = -1;
    enemy->collisionMode = 0;
    enemy->cullMargin = -1.0;
    enemy->state = ENEMY_ACTIVE;
    if (form.shiftX != 0.0) {
        enemy->viewX += form.shiftX;
        DeriveMapFromView(enemy);
    }
    return true;
}

bool IsEmitter(const Enemy* enemy)
{
    return enemy->frame < 0;
}

void StepEmitter(Enemy* enemy, const EmitterForm& form)
{
    DeriveMapFromView(enemy);
    // Releases fall on ages divisible by period; a period of 0 releases nothing.
    if (form.period > 0 && enemy->age % form.period == 0 && enemy->childrenLeft > 0) {
        const int32_t code = BAND2_FIRST_CODE + enemy->typeId;
        if (form.perRelease == 2) {
            enemy->childrenLeft -= 2;
            SpawnEnemy(code, 0, enemy->angle, enemy, 0, -1, 0, enemy->mapX, enemy->mapY);
            SpawnEnemy(code, 0, enemy->angle, enemy, 0, 1, 0, enemy->mapX, enemy->mapY);
        } else {
            enemy->childrenLeft -= 1;
            // Only the child that empties childrenLeft takes lastParam2.
            const int32_t p2 = (enemy->childrenLeft == 0 && form.lastParam2 != 0) ? form.lastParam2 : form.param2;
            SpawnEnemy(code, 0, enemy->angle, enemy, 0, p2, 0, enemy->mapX, enemy->mapY);
        }
    }
    // childrenEnded reaches childCount only after every released child has reported through
    // ReportEndAndRemove.
    if (static_cast<uint32_t>(enemy->childCount) == enemy->childrenEnded) enemy->state = ENEMY_DESTROYED;
}
