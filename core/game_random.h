// The game's one random generator: the C library rule of the original platform, kept
// here because the host's rand() follows another rule and replays depend on this one.
#pragma once

#include <cstdint>

constexpr int GAME_RAND_MAX = 0x7FFF;

void srand_game(uint32_t seed);
int rand_game();                 // 0..32767
uint32_t GameRandomSeed();       // the generator's state, for state hashes
