// The digest the replay checker chains over every play frame: a state that strays on one
// frame and comes back by the next leaves the state hash at the end as it was, and must
// not leave the digest so; the same frames give the same digest.
#include <gtest/gtest.h>

#include <functional>

#include "core/run_state.h"
#include "playfield/object_pools.h"
#include "playfield/player_ship.h"
#include "tools/replay_check/game_state_hash.h"
#include "tools/replay_check/state_digest.h"

namespace {

using replay_check::GameStateHash;
using replay_check::StateDigest;

class StateDigestTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitAllEnemies();
        gEnemies[5].typeId = 3;
        gEnemies[5].hitPoints = 40;
        gPlayerX = -120.0;
        gPlayerMapX = 264.0;
        gPlayerVelX = 3.6;
        gPlayerVelY = -3.6;
        gScore = 1200;
    }
    void TearDown() override
    {
        InitAllEnemies();
        gPlayerX = gPlayerMapX = gPlayerVelX = gPlayerVelY = 0.0;
        gScore = 0;
    }

    // Three frames of the state as it is, the second one changed by detour and put back
    // after it; the hash at the end, and the digest.
    static std::pair<uint64_t, uint64_t> ThreeFrames(const std::function<void()>& detour,
                                                     const std::function<void()>& back)
    {
        StateDigest digest;
        digest.AddFrame();
        detour();
        digest.AddFrame();
        back();
        digest.AddFrame();
        return {GameStateHash(), digest.Value()};
    }
};

TEST_F(StateDigestTest, AFrameThatStraysAndComesBackChangesTheDigestAlone)
{
    const auto [plainHash, plainDigest] = ThreeFrames([] {}, [] {});
    EXPECT_EQ(ThreeFrames([] {}, [] {}), std::make_pair(plainHash, plainDigest)) << "the same frames, the same digest";

    const struct {
        const char* name;
        std::function<void()> detour, back;
    } cases[] = {
        {"the ship a pixel to the side", [] { gPlayerX += 1.0; }, [] { gPlayerX -= 1.0; }},
        // Two values that differ by the same amount must not cancel in the mixing.
        {"the ship and its map position a pixel to the side",
         [] { gPlayerX += 1.0; gPlayerMapX += 1.0; }, [] { gPlayerX -= 1.0; gPlayerMapX -= 1.0; }},
        {"both velocities turned round (the sign bits alone)",
         [] { gPlayerVelX = -gPlayerVelX; gPlayerVelY = -gPlayerVelY; },
         [] { gPlayerVelX = -gPlayerVelX; gPlayerVelY = -gPlayerVelY; }},
        {"an enemy's hit points", [] { gEnemies[5].hitPoints -= 1; }, [] { gEnemies[5].hitPoints += 1; }},
        {"a free enemy slot taken", [] { gEnemies[6].typeId = 3; }, [] { gEnemies[6].typeId = -1; }},
        {"the score", [] { gScore += 100; }, [] { gScore -= 100; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [hash, digest] = ThreeFrames(c.detour, c.back);
        EXPECT_EQ(hash, plainHash) << "the detour is undone by the end";
        EXPECT_NE(digest, plainDigest);
    }
}

}  // namespace
