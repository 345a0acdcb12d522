// The fourth boss of the stage 7 chain: its phases, read by its pieces.
#pragma once

#include <cstdint>

constexpr int16_t S7B4_ENTERING = -3;
constexpr int16_t S7B4_FLYING_IN = -2;
constexpr int16_t S7B4_ARRIVING = -1;
constexpr int16_t S7B4_RIGHT = 0;       // moving right and holding: the guns fire aimed shots
constexpr int16_t S7B4_LEFT = 1;        // moving left and holding: the guns fire fans
constexpr int16_t S7B4_TIMED_OUT = 100;
constexpr int16_t S7B4_LEVELLING = 101;
constexpr int16_t S7B4_LEAVING = 102;
