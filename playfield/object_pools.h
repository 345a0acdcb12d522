// The four fixed object pools of the play field and the operations that take, reset and
// copy their slots. Nothing is allocated per object: a slot is taken by giving it a type
// and freed by resetting it.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"
#include "playfield/spawn_codes.h"

extern Enemy gEnemies[ENEMY_POOL_SIZE];
extern Part gParts[PART_POOL_SIZE];
extern Bullet gBullets[BULLET_POOL_SIZE];
extern Flyer gFlyers[FLYER_POOL_SIZE];

// One past the highest slot ever taken in each band since the stage was loaded; the stage
// loader sets them to the band starts and only AllocEnemy raises them.
extern int16_t gEnemyBandEnd[ENEMY_BAND_COUNT];

// First free slot of the code's band from band start + search offset; null when the band
// has none, the code is outside 0..255 or the offset is negative.
Enemy* AllocEnemy(int16_t searchOffset, int32_t code);
void InitEnemy(Enemy* enemy);                  // every field but slotIndex to its default
void InitAllEnemies();
Enemy* CopyEnemy(Enemy* destination, const Enemy* source);   // keeps destination's slotIndex

// First free part slot, not reset; writes its index, or -1 and returns null when full.
Part* AllocPart(int32_t* index);
void InitPart(Part* part);
void InitAllParts();

// First free bullet slot in [from, to); writes its index, or 0xFFFF and returns null.
Bullet* FindFreeBulletSlot(int16_t from, int16_t to, uint16_t* index);
void InitBullet(Bullet* bullet);
void InitAllBullets();

void InitFlyer(Flyer* flyer);
void InitAllFlyers();
