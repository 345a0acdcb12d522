// The one way an enemy or a part loses hit points, dies and pays its score.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

// Nothing for an invulnerable enemy (negative hit points) or for damage of 0 or less. At 0
// hit points the enemy starts dying and pays its score once; further damage to a dying
// enemy pays nothing.
void DamageEnemy(Enemy* enemy, int32_t damage);

// Callers damage only parts whose hit points are 0 or more.
void DamagePart(Part* part, int32_t damage);

// With apply set, the score of a part worth `hitPoints`: 200 x max(1, trunc(sqrt)).
void SetPartScoreFromHitPoints(Part* part, int32_t hitPoints, uint8_t apply);
