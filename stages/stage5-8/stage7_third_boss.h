// The third boss of the stage 7 chain: where its pieces sit in its list B and its steps.
#pragma once

#include <cstdint>

constexpr int S7B3_GUN = 3;
constexpr int S7B3_SHIELD = 4;
constexpr int S7B3_STILL_PICTURE = 5;
constexpr int S7B3_FORCE_FIELD = 6;

constexpr int16_t S7B3_ARRIVING = -3;
constexpr int16_t S7B3_ARRIVED = -1;
constexpr int16_t S7B3_STALKING = 0;
constexpr int16_t S7B3_WIND_UP = 1;
constexpr int16_t S7B3_CHARGE = 2;
constexpr int16_t S7B3_REST = 3;
constexpr int16_t S7B3_SIDE_WIND_UP = 10;
constexpr int16_t S7B3_SIDE_DASH = 11;
constexpr int16_t S7B3_TURN_VERTICAL = 12;
constexpr int16_t S7B3_CROSSING = 13;
constexpr int16_t S7B3_SLOWING = 14;
