/*
 * Keeps angles (1024 to a turn) while gGravity is positive; otherwise mirrors them, e.g. 256
 * becomes 768.
 */
#include "playfield/gravity_mirror.h"

#include "playfield/play_state.h"

int16_t MirrorAngleForGravity(int16_t angle)
{
    int a = gGravity > 0 ? angle : 1024 - angle;
    return static_cast<int16_t>(a & 1023);
}
