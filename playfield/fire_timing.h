// When an enemy or a part fires: every scaled period, at a scaled phase within it, never
// while its cooldown runs and never in the middle of a facing turn.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

// period and phase go through BalancedInterval with the balance parameter; a phase not
// below the period fires at the period's last frame. A period of 0 never fires.
bool IsFireTime(Enemy* enemy, int16_t period, int16_t phase, int32_t balanceParam);

// The same for a part, judged by its owner's turn. Only a phase equal to the period is
// moved to the period's last frame; a larger phase never fires.
bool IsPartFireTime(Part* part, int16_t period, int16_t phase, int32_t balanceParam, uint8_t blend);
