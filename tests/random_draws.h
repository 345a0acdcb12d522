// How many numbers of the game's one generator an action draws, found by stepping a second
// run of the generator from the same seed until the two agree (-1: more than 1000).
#pragma once

#include <cstdint>
#include <functional>

#include "core/game_random.h"

inline int DrawsMadeBy(const std::function<void()>& action)
{
    const uint32_t seed = 4242;
    srand_game(seed);
    action();
    const uint32_t after = GameRandomSeed();
    srand_game(seed);
    for (int n = 0; n <= 1000; ++n) {
        if (GameRandomSeed() == after) return n;
        rand_game();
    }
    return -1;
}
