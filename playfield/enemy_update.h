// The frame of every enemy: its behaviour by type, then the steps that are the same for
// every type (stage-clear deaths, off-view removal, its parts, drawing, counters, the
// player's shots, its parent's end and the stage's kill quota).
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

// Slots [first, end) in order, each tested against the ship first while it lives and no
// stage clear holds fire. A range is kept inside the pool.
void UpdateEnemyRange(int16_t first, int16_t end, double shipMapX, double shipMapY);

// One enemy; slot is its index in gEnemies (it decides the stage-clear deaths).
void UpdateEnemy(Enemy* enemy, uint16_t slot);

// Moves an enemy placed in another band to the drawing depth of band 4: the whole record
// goes to a new band-4 slot, together with its parts and its obstacle entry, and the old
// slot is removed. With band 4 full the enemy starts dying instead.
void MoveEnemyToBand4(Enemy* enemy);

// Whether the kill quota may clear the stage: a quota boss arms it as it ends.
extern uint8_t gQuotaArmed;
// Set while a boss is in play.
extern uint8_t gBossPresent;
