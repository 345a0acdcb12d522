// The only readers of the balance table: they turn a tuning parameter into a fire
// interval, a turn rate or a bullet speed for the difficulty being played. During the
// stage-clear fly-out the INSANE row is read whatever the difficulty.
#pragma once

#include <cstdint>

// Fire interval in frames, never below 2. column 0..2; with blend the midpoint between
// the row and the ULTRA row is used.
int32_t BalancedInterval(int16_t column, int32_t factor, uint8_t blend);
// Turn rate in angle steps a frame: larger fire-period parameters turn slower.
double BalancedRate(int16_t column, double x, uint8_t blend);
// Bullet speed from a bullet-speed parameter (column 0..2), at most 16.0.
double BalancedBulletSpeed(int16_t column, double speed);
// Charge-up and pause times lengthened by 19/14 on EASY and NORMAL.
int32_t StretchDelayForEasy(int32_t frames);
