// The turn-end test the stage 6 crawler and the mid-boss share.
#pragma once

#include <cstdint>

// True when a and b are less than a quarter turn apart and target lies between them, ends
// included.
bool IsAngleBetween(int16_t target, double a, double b);

// Records a position in a 16-entry track history, [0] the newest, for the next piece of
// the body to follow.
void PushTrack(int32_t* xs, int32_t* ys, double x, double y);
