// The turn-end test the stage 6 crawler and the mid-boss share.
#pragma once

#include <cstdint>

// True when a and b are less than a quarter turn apart and target lies between them, ends
// included.
bool IsAngleBetween(int16_t target, double a, double b);
