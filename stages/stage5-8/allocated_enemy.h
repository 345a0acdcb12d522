// How the stage 7 and 8 scripts bring in a record they allocate themselves (a boss of the
// chain, the drill car, the actors of the ending): at a map position, angle 0, sub-type
// and spawn parameters 0, no parent, radius 32.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

// Null when the band is full.
Enemy* AllocateEnemyAt(int32_t code, int16_t searchOffset, double mapX, double mapY);
