/*
 * Checks that the game's random generator, seeded with 1, gives a fixed sequence, and that seeding
 * again restarts it from the first value.
 */
#include <gtest/gtest.h>

#include "core/game_random.h"

#include "tests/kept_game_state.h"

using GameRandom = GameStateTest;

TEST_F(GameRandom, SeedOneGivesTheClassicSequence)
{
    srand_game(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected) EXPECT_EQ(rand_game(), value);
}

TEST_F(GameRandom, ReseedingRestartsTheSequence)
{
    srand_game(1);
    rand_game();
    rand_game();
    // The two draws above moved the state on, so reading 41 again shows the reseed reset it.
    srand_game(1);
    EXPECT_EQ(rand_game(), 41);
}
