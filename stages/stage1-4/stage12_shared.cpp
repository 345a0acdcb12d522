/*
 * Shared steps for the stage 1 and stage 2 behaviours. Most are thin wrappers over coordinate
 * conversion, the trig tables and the object pools. A part list is an array of pool slot numbers
 * on an enemy: TrySpawnListedPart fills an entry and raises the list's count, and ListedPartA and
 * ListedPartB read entries back. StepStage2WeakPoint and StepArmouredCore open and close a core's
 * cells according to its owner's phase.
 */
#include "stages/stage1-4/stage12_shared.h"

#include <algorithm>

#include "core/play_state.h"
#include "core/replay_playback.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "kit/kit.h"
#include "core/trig_tables.h"
#include "playfield/angles.h"
#include "playfield/effect_pool.h"
#include "playfield/part_placement.h"
#include "playfield/score.h"
#include "playfield/screen_shake.h"
#include "playfield/object_pools.h"
#include "playfield/part_lists.h"
#include "playfield/spawn_interface.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"

namespace stage12 {

namespace {

// The gauge share that cores at full hit points give.
constexpr int32_t GAUGE_FULL = 150;
constexpr double BULLET_MARGIN = 16.0;

// Entries at or past PartListLength(count) give null, as do slots whose part has a negative
// typeId.
Part* ListedPart(const uint16_t* list, int16_t count, int index)
{
    if (index < 0 || index >= PartListLength(count)) return nullptr;
    Part* part = PartOfEntry(list[index]);
    if (!part || part->typeId < 0) return nullptr;
    return part;
}

} // namespace

void DeriveMapFromView(Enemy* enemy)
{
    enemy->mapX = ConvertX(COORD_VIEW_TO_MAP, enemy->viewX);
    enemy->mapY = ConvertY(COORD_VIEW_TO_MAP, enemy->viewY);
}

void DeriveViewFromMap(Enemy* enemy)
{
    enemy->viewX = ConvertX(COORD_MAP_TO_VIEW, enemy->mapX);
    enemy->viewY = ConvertY(COORD_MAP_TO_VIEW, enemy->mapY);
}

int16_t TruncAngle(double angle)
{
    return WrapAngleInt(TruncToInt32(angle));
}

// Both wrap the angle first, so negative or oversized angles index the table safely within its
// range.
double CosOf(int32_t angle) { return gCosTable[WrapAngleInt(angle)]; }
double SinOf(int32_t angle) { return gSinTable[WrapAngleInt(angle)]; }

void SetVelocityFromTravel(Enemy* enemy)
{
    const int16_t a = TruncAngle(enemy->angleF);
    enemy->velX = gCosTable[a] * enemy->speed;
    enemy->velY = gSinTable[a] * enemy->speed;
}

Part* ListedPartA(const Enemy* enemy, int index)
{
    return enemy ? ListedPart(enemy->partsA, enemy->partCountA, index) : nullptr;
}

Part* ListedPartB(const Enemy* enemy, int index)
{
    return enemy ? ListedPart(enemy->partsB, enemy->partCountB, index) : nullptr;
}

Part* SpawnListedPart(Enemy* owner, bool listA, int16_t index, int16_t type, double dx, double dy, int32_t angle,
                      Part* parentPart, int16_t firstFrame)
{
    if (!owner || index < 0 || index >= ENEMY_PART_LIST_SIZE) return nullptr;
    Part* part = TrySpawnListedPart(owner, listA, index, type, dx, dy, angle, parentPart, firstFrame);
    // Removing the owner makes a partly built enemy drop out, which its set-up can check after
    // each spawn.
    if (!part) owner->state = ENEMY_REMOVE;
    return part;
}

Part* TrySpawnListedPart(Enemy* owner, bool listA, int16_t index, int16_t type, double dx, double dy, int32_t angle,
                         Part* parentPart, int16_t firstFrame)
{
    if (!owner || index < 0 || index >= ENEMY_PART_LIST_SIZE) return nullptr;
    const int32_t slot = SpawnPart(owner, static_cast<uint16_t>(index), type, dx, dy, angle, parentPart, firstFrame,
                                   listA ? 1 : 0);
    if (slot < 0) return nullptr;
    uint16_t* list = listA ? owner->partsA : owner->partsB;
    int16_t* count = listA ? &owner->partCountA : &owner->partCountB;
    list[index] = static_cast<uint16_t>(slot);
    // The count only grows. For example, spawning into entry 5 of a list with count 2 raises the
    // count to 6 and leaves entries 2 to 4 as they were.
    if (*count < index + 1) *count = static_cast<int16_t>(index + 1);
    if (listA) gParts[slot].brightness = 192;
    return &gParts[slot];
}

bool IsPartDown(const Part* part)
{
    return !part || part->state == PART_REMOVE || part->state >= PART_DYING;
}

// Adds to gBossGauge rather than setting it. For example, cores at 1500, -1 and -1 of 3000, 300
// and 300 give 1498 × 150 / 3600 = 62 after integer division. The max keeps a nearly destroyed
// boss at 1 instead of 0.
void FillBossGauge(const Part* const* cores, int count)
{
    int64_t have = 0;
    int64_t full = 0;
    for (int i = 0; i < count; ++i) {
        if (!cores[i]) continue;
        have += cores[i]->hitPoints;
        full += cores[i]->maxHitPoints;
    }
    if (have <= 0 || full <= 0) return;
    gBossGauge = static_cast<int16_t>(gBossGauge + std::max<int64_t>(1, have * GAUGE_FULL / full));
    gBossGaugeVisible = 1;
}

Bullet* FireBullet(int32_t kind, uint16_t group, double x, double y, double speed, double angle)
{
    return SpawnBullet(kind, group, 0, 0, 0, x, y, speed, angle, BULLET_MARGIN);
}

void StepStage2WeakPoint(Part* part, const Enemy* owner, double radius, const HitCircle& circle,
                         int32_t fullHitPoints, void (*burst)(const Part* part))
{
    constexpr int16_t CLOSING_PHASE = 100;
    constexpr int32_t OPEN_CELL = 3;
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->radius = radius;
        const HitCircle circles[] = {circle};
        SetHitCircles(part, circles);
        part->maxHitPoints = fullHitPoints;
        // Starts closed: a hit-point value of -1 is what marks the part as closed.
        part->hitPoints = -1;
        part->collisionMode = 2;
        part->ownDamage = 1;
    }
    switch (part->state) {
    case PART_ACTIVE:
        PlacePartOnOwner(part);
        part->drawAngle = owner->angle;
        // From phase 100 the part stays closed, and its cell steps back down every third frame of
        // its age until it reaches 0.
        if (owner->phase >= CLOSING_PHASE) {
            part->hitPoints = -1;
            if (part->age % 3 == 0 && part->frame > 0) part->frame -= 1;
        } else if (owner->phase >= 0 && part->age % 3 == 0 && part->frame < OPEN_CELL) {
            part->frame += 1;
            // Hit points are only restored on the frame the cell reaches 3. A part starting at
            // cell 0 therefore opens after three steps, within nine frames.
            if (part->frame == OPEN_CELL) part->hitPoints = fullHitPoints;
        }
        break;
    case PART_DYING:
        burst(part);
        part->state = PART_DESTROYED;
        break;
    case PART_DESTROYED:
        part->state = PART_REMOVE;
        break;
    default:
        break;
    }
}

void SpawnBossDeathFlash(double x, double y, int32_t score)
{
    constexpr int16_t EFFECT_DEATH_FLASH = 4;
    constexpr int16_t SE_BOSS_DEATH = 21;
    SpawnEffect(EFFECT_DEATH_FLASH, 0, 0, 0, x, y, 0.0, 1.0);
    RequestSoundEffect(1, SE_BOSS_DEATH);
    StartScreenShake(60);
    AddScore(score);
}

namespace {

// Gives -1 when the effects are muted, the slot is out of range or it holds no handle; otherwise
// it gives the kit's handle.
int KitSoundOf(int slot)
{
    if (gSeVolume == 0 || slot < 0 || slot >= SE_SLOT_COUNT || gSeHandles[slot] <= 0) return -1;
    return gSeHandles[slot];
}

} // namespace

void LoopStageSound(int slot)
{
    const int sound = KitSoundOf(slot);
    // Checking first means calling this every frame does not start the loop over again.
    if (sound > 0 && IsSoundPlaying(sound) != 1) StartGameSound(sound, KIT_PLAY_LOOP);
}

void HaltStageSound(int slot)
{
    const int sound = KitSoundOf(slot);
    if (sound > 0 && IsSoundPlaying(sound) == 1) HaltSound(sound);
}

void UnlockUnlessPlayback(Achievement achievement)
{
    if (!IsReplayPlayback()) UnlockAchievement(achievement);
}

// The cell rises every third frame of age until it reaches workInts[1], and hit points are
// restored when it gets there. From phase 100 the cell falls back toward workInts[0] with hit
// points -1. Once it is back at the first cell the branch does nothing, so the hit points stay at
// -1. A core whose first cell is 4 opens at 7 after three steps.
void StepArmouredCore(Part* part, int16_t ownerPhase)
{
    constexpr int16_t ESCAPE_PHASE = 100;
    const int32_t firstFrame = part->workInts[0];
    const int32_t openFrame = part->workInts[1];
    if (ownerPhase >= ESCAPE_PHASE) {
        if (part->frame > firstFrame) {
            part->hitPoints = -1;
            if (part->age % 3 == 0) part->frame -= 1;
        }
    } else if (ownerPhase >= 0 && part->frame < openFrame) {
        if (part->age % 3 == 0) part->frame += 1;
        if (part->frame >= openFrame) part->hitPoints = part->maxHitPoints;
    }
}

} // namespace stage12
