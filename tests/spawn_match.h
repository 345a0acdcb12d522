// What an object leaves when it dies, held to what the blasts it should set off leave: the
// frame is run from a known seed on empty effect and bullet pools, then the expected blasts
// are set off from the same seed on empty pools, and the two sets of effects and debris
// bullets must be the same, piece for piece. Any other draw in the frame shows as well.
// The pools are left as the frame left them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/game_random.h"
#include "playfield/effect_pool.h"
#include "playfield/object_pools.h"

namespace spawn_match {

using Piece = std::tuple<int32_t, int, double, double, double, double, int, int>;

inline std::vector<Piece> Pieces()
{
    std::vector<Piece> pieces;
    for (const Effect& e : gEffects)
        if (e.state != EFFECT_FREE)
            pieces.emplace_back(e.kind, e.variant, e.mapX, e.mapY, e.speed, e.scale, e.drawAngle, e.moveAngle);
    for (const Bullet& b : gBullets)
        if (b.typeId >= 0) pieces.emplace_back(1000 + b.typeId, 0, b.mapX, b.mapY, b.speed, 0.0, b.angle, 0);
    return pieces;
}

// The frame is run first (it may change the object that the expected blasts read).
inline void ExpectSameSpawns(const std::function<void()>& frame, const std::function<void()>& expected,
                             const std::string& what)
{
    constexpr uint32_t seed = 31337;
    InitAllEffects();
    InitAllBullets();
    srand_game(seed);
    frame();
    const std::vector<Piece> got = Pieces();
    const std::vector<Effect> effects(std::begin(gEffects), std::end(gEffects));
    const std::vector<Bullet> bullets(std::begin(gBullets), std::end(gBullets));
    const uint32_t after = GameRandomSeed();
    InitAllEffects();
    InitAllBullets();
    srand_game(seed);
    expected();
    const std::vector<Piece> want = Pieces();
    std::copy(effects.begin(), effects.end(), std::begin(gEffects));
    std::copy(bullets.begin(), bullets.end(), std::begin(gBullets));
    EXPECT_EQ(GameRandomSeed(), after) << what << ": the frame draws just what the blasts draw";
    EXPECT_FALSE(want.empty()) << what;
    EXPECT_EQ(got, want) << what;
}

}  // namespace spawn_match
