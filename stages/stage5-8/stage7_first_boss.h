// The first boss of the stage 7 chain: where its pieces sit in its lists, shared by the
// boss, its pieces and the drill car that breaks its plate.
#pragma once

#include <cstdint>

// List A: the arms (the upper arm's root, the lower arm's root).
constexpr int S7B1_UPPER_ARM = 0;
constexpr int S7B1_LOWER_ARM = 8;
// List B.
constexpr int S7B1_CORE = 0;
constexpr int S7B1_PLATE = 1;
constexpr int S7B1_UPPER_BIG_TURRET = 2;
constexpr int S7B1_LOWER_BIG_TURRET = 3;
constexpr int S7B1_UPPER_WING = 4;
constexpr int S7B1_LOWER_WING = 5;
constexpr int S7B1_SHIELD = 10;

// Boss phases.
constexpr int16_t S7B1_OPENING = 0;
constexpr int16_t S7B1_PLATE_BROKEN = 1;
constexpr int16_t S7B1_LATE_OPENING = 19;
constexpr int16_t S7B1_MAIN = 20;
constexpr int16_t S7B1_TIMED_OUT = 100;

// A wing that has flown out of the view writes this into the boss's counter.
constexpr int32_t S7B1_WING_GONE = 1000;
