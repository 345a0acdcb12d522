/*
 * A linear congruential generator whose whole state is the 32-bit seed, starting at 1; rand_game
 * returns bits 16-30.
 */
#include "core/game_random.h"

namespace {
uint32_t gRandSeed = 1;
}

void srand_game(uint32_t seed) { gRandSeed = seed; }

int rand_game()
{
    gRandSeed = gRandSeed * 214013u + 2531011u;
    return static_cast<int>((gRandSeed >> 16) & 0x7FFF);
}

uint32_t GameRandomSeed() { return gRandSeed; }
