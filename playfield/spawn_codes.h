// Spawn codes: one byte that names an enemy type and the band of enemy slots it may take.
// The band is also the enemy's update order and drawing depth.
#pragma once

#include <cstdint>

constexpr int ENEMY_BAND_COUNT = 6;
constexpr int32_t SPAWN_CODE_COUNT = 256;

// Per band: the first code, the first slot and one past the last slot.
constexpr int32_t ENEMY_BAND_FIRST_CODE[ENEMY_BAND_COUNT] = {0, 32, 64, 112, 160, 208};
constexpr int16_t ENEMY_BAND_START[ENEMY_BAND_COUNT] = {0, 79, 169, 269, 369, 469};
constexpr int16_t ENEMY_BAND_LIMIT[ENEMY_BAND_COUNT] = {79, 169, 269, 369, 469, 600};

// Band of a code, or -1 for a code outside 0..255.
int EnemyBandOfCode(int32_t code);

// Enemy.typeId of an enemy allocated with a code (band 5 gives code - 208); -1 for a code
// outside 0..255.
int32_t EnemyTypeOfCode(int32_t code);

// The base code and type as the spawn-by-type routine names them: every code from 160
// up decodes with base 160, so codes 208-255 give types 48-95 here.
void DecodeSpawnCode(int32_t code, uint16_t* base, uint16_t* type);
