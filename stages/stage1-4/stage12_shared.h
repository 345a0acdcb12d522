// Small steps that the stage 1 and stage 2 behaviours share: moving between view and map
// positions, velocity from a travel angle, the boss gauge, firing a standard bullet the
// stages' usual way, and an achievement that only a played run earns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "playfield/object_records.h"
#include "core/achievements.h"

namespace stage12 {

struct HitCircle { int16_t x, y; uint16_t r; };

// Sets a record's hit circles; the list ends after the last one.
template <typename Record, std::size_t N>
void SetHitCircles(Record* record, const HitCircle (&circles)[N])
{
    static_assert(N < sizeof(record->hitRadius) / sizeof(record->hitRadius[0]));
    std::size_t i = 0;
    for (const HitCircle& c : circles) {
        record->hitOffsetX[i] = c.x;
        record->hitOffsetY[i] = c.y;
        record->hitRadius[i] = c.r;
        ++i;
    }
    record->hitRadius[i] = 0;
}

void DeriveMapFromView(Enemy* enemy);
void DeriveViewFromMap(Enemy* enemy);

// velX, velY from the truncated travel angle (angleF) and the speed; the index is wrapped.
void SetVelocityFromTravel(Enemy* enemy);
double CosOf(int32_t angle);
double SinOf(int32_t angle);

// Entry `index` of list A or B; null for an empty or out-of-range entry or a freed slot.
Part* ListedPartA(const Enemy* enemy, int index);
Part* ListedPartB(const Enemy* enemy, int index);

// A part spawned into entry `index` of list A (drawn at brightness 192) or B, the list's
// count raised to cover it. Null, with the owner removed, when the pool is full.
Part* SpawnListedPart(Enemy* owner, bool listA, int16_t index, int16_t type, double dx, double dy, int32_t angle,
                      Part* parentPart, int16_t firstFrame);

// The same, but a full pool leaves the owner as it is.
Part* TrySpawnListedPart(Enemy* owner, bool listA, int16_t index, int16_t type, double dx, double dy, int32_t angle,
                         Part* parentPart, int16_t firstFrame);

// A core that has gone (freed, or dying and beyond) no longer holds its owner up.
bool IsPartDown(const Part* part);

// Adds the cores' remaining share to the boss gauge: H the sum of their hit points (a
// closed core counts -1), M the sum of their full hit points; nothing unless both are
// above 0. Missing cores count nothing.
void FillBossGauge(const Part* const* cores, int count);

// A standard bullet with the difficulty's speed, balance column 0, not forced, refused more
// than 16 pixels outside the view. Group 1 tries slots 128-383 first.
Bullet* FireBullet(int32_t kind, uint16_t group, double x, double y, double speed, double angle);

// Stage 2's weak points (the serpent's head, the second mid-boss's core): closed (hit
// points -1) while the owner is in a negative phase, opening a cell every third frame of
// their age from phase 0 and taking their full hit points on reaching cell 3, closing for
// good from phase 100. Destroyed, they burst (`burst`) and go the next frame.
void StepStage2WeakPoint(Part* part, const Enemy* owner, double radius, const HitCircle& circle,
                         int32_t fullHitPoints, void (*burst)(const Part* part));

// The end of a boss's wreck: the death flash (effect kind 4) at (x, y), the boss-death
// sound, a 60-frame shake and the boss's score.
void SpawnBossDeathFlash(double x, double y, int32_t score);

// A stage sound played through the kit rather than requested: started looping unless it
// plays already, or halted while it plays. Both do nothing with the effects muted or a slot
// without a sound.
void LoopStageSound(int slot);
void HaltStageSound(int slot);

// The unlock that a replay or the demo never earns.
void UnlockUnlessPlayback(Achievement achievement);

int16_t TruncAngle(double angle);

// A stage 1 core, first cell in workInts[0], open cell in workInts[1]: by the owner's
// phase, closed (hit points -1) during the entry, opening one cell every third frame of
// its age from phase 0 and taking its full hit points once open, and closing again from
// the escape phase 100.
void StepArmouredCore(Part* part, int16_t ownerPhase);   // truncated and wrapped into 0..1023

} // namespace stage12
