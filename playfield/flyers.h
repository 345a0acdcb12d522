// The small flyers some stage objects launch: homing flyers of either
// standard set and the set-2 shooter thrown out of the water.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

// The per-frame pass over the 64 flyers: ship contact, then each flyer's frame.
void UpdateFlyers();
// Takes damage off a flyer; at 0 it dies, otherwise it flashes.
void DamageFlyer(int32_t damage, Flyer* flyer);
