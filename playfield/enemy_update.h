// The per-frame update of the enemies (with their parts) and the contact test against
// the ship.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

void UpdateEnemy(Enemy* enemy, uint16_t slot);
// Slots first..end-1, each tested against the ship first.
void UpdateEnemyRange(int16_t first, int16_t end, double shipMapX, double shipMapY);

extern uint8_t gQuotaArmed;     // the kill quota counts once a quota boss has appeared
extern uint8_t gBossPresent;
