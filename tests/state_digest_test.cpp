// The digest the replay checker chains over every play frame: a state that strays on one
// frame and comes back by the next leaves the state hash at the end as it was, and must
// not leave the digest so; the same frames give the same digest.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "core/game_random.h"
#include "core/run_state.h"
#include "playfield/effect_pool.h"
#include "playfield/object_pools.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "tools/replay_check/game_state_hash.h"
#include "tools/replay_check/state_digest.h"

#include "tests/kept_game_state.h"

namespace {

using replay_check::GameStateHash;
using replay_check::StateDigest;

// Fixture that gives the state a few non-zero values before each test, so that every detour below
// changes something, and clears the pools and globals again afterwards.
class StateDigestTest : public GameStateTest {
protected:
    void SetUp() override
    {
        // Enemies are cleared first so that slot 5 is the only one taken and slot 6 starts free
        // for the case that takes it and then sets its typeId back to -1.
        InitAllEnemies();
        gEnemies[5].typeId = 3;
        gEnemies[5].hitPoints = 40;
        gPlayerX = -120.0;
        // The map position differs from the view position, so moving both by a pixel shifts two
        // different values by the same amount.
        gPlayerMapX = 264.0;
        // The two velocities are non-zero and of opposite sign, so turning both round changes only
        // their sign bits, giving -3.6 and 3.6.
        gPlayerVelX = 3.6;
        gPlayerVelY = -3.6;
        gScore = 1200;
    }
    void TearDown() override
    {
        // Every pool is cleared, not only enemies, because the second test puts values into part,
        // bullet, flyer, effect and shot slots.
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        InitAllFlyers();
        InitAllEffects();
        InitAllPlayerShots();
        gPlayerX = gPlayerMapX = gPlayerVelX = gPlayerVelY = 0.0;
        gScore = 0;
    }

    // Three frames of the state as it is, the second one changed by detour and put back
    // after it; the hash at the end, and the digest.
    static std::pair<uint64_t, uint64_t> ThreeFrames(const std::function<void()>& detour,
                                                     const std::function<void()>& back)
    {
        // The digest is fresh on each call; the detour holds only for the middle of the three
        // frames it takes.
        StateDigest digest;
        digest.AddFrame();
        detour();
        digest.AddFrame();
        back();
        // The hash is taken after back() has run, so it sees the restored state, while the digest
        // has already taken the changed middle frame.
        digest.AddFrame();
        return {GameStateHash(), digest.Value()};
    }
};

TEST_F(StateDigestTest, AFrameThatStraysAndComesBackChangesTheDigestAlone)
{
    // Baseline: nothing changes on any frame.
    const auto [plainHash, plainDigest] = ThreeFrames([] {}, [] {});
    // Repeating the same three frames must give the same pair.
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
    // For each case, the final hash must match the baseline, which shows the change was undone,
    // while the digest must differ.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [hash, digest] = ThreeFrames(c.detour, c.back);
        EXPECT_EQ(hash, plainHash) << "the detour is undone by the end";
        EXPECT_NE(digest, plainDigest);
    }
}

// The lowest bit of a value flipped: done twice, the value is back.
template <typename T>
void Flip(T& value)
{
    // Flips bit 0 of the first byte of the value's bytes. This works the same for integers,
    // doubles and bools, and doing it twice restores the exact bytes.
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    bytes[0] ^= 1;
    std::memcpy(&value, bytes, sizeof(T));
}

template <typename T>
void Swap(T*& link, T* other)
{
    // Toggles a pointer between null and other. Done twice, it restores the link only when the
    // link started null or at other.
    link = link == nullptr ? other : nullptr;
}

// Every value the digest takes, each changed on one frame alone: leaving any one out of
// the digest lets a fault in it through.
TEST_F(StateDigestTest, EveryValueItTakesChangesItOnAnyOneFrame)
{
    // Each pool is cleared, then one slot in each is given a type, kind or state, so that the
    // changes below fall on a slot set apart from the cleared ones.
    InitAllParts();
    InitAllBullets();
    InitAllFlyers();
    InitAllEffects();
    InitAllPlayerShots();
    gParts[4].typeId = 1;
    gBullets[9].typeId = 1;
    gFlyers[2].kind = 0;
    gEffects[3].state = 1;
    gPlayerShots.state[6] = SHOT_FLYING;
    // These references keep the case list short. Hearts and banners are not cleared here, so their
    // slots are used as they stand.
    Enemy& e = gEnemies[5];
    Part& p = gParts[4];
    Bullet& b = gBullets[9];
    Flyer& f = gFlyers[2];
    Effect& fx = gEffects[3];
    PlayerShotPool& s = gPlayerShots;
    Heart& heart = gHearts[7];
    Banner& banner = gBanners[1];
    struct Case {
        const char* name;
        std::function<void()> change;   // done once strays, done again comes back
    };
// Uses the spelled-out expression as the case's trace name, and flips the named object itself
// through a by-reference capture.
#define VALUE(v) Case{#v, [&] { Flip(v); }}
    // Pointer fields use Swap rather than Flip. The seed case re-seeds with bit 0 of the current
    // seed flipped, and the second run flips it back.
    const std::vector<Case> cases = {
        VALUE(e.typeId), VALUE(e.state), VALUE(e.age), VALUE(e.mapX), VALUE(e.mapY), VALUE(e.viewX),
        VALUE(e.viewY), VALUE(e.velX), VALUE(e.velY), VALUE(e.angleF), VALUE(e.angle), VALUE(e.hitPoints),
        VALUE(e.frame), VALUE(e.phase), VALUE(e.fireClock), VALUE(e.speed), VALUE(e.scratch1),
        VALUE(e.scratch2), VALUE(e.scratch3), VALUE(e.scratch4), VALUE(e.scratch5), VALUE(e.scratch6),
        VALUE(e.flashTimer), VALUE(e.turnFrame), VALUE(e.childCount), VALUE(e.partCountA), VALUE(e.partCountB),
        Case{"e.parent", [&] { Swap(e.parent, &gEnemies[8]); }},
        VALUE(p.typeId), VALUE(p.state), VALUE(p.age), VALUE(p.mapX), VALUE(p.mapY), VALUE(p.angle),
        VALUE(p.drawAngle), VALUE(p.hitPoints), VALUE(p.frame), VALUE(p.workPhase), VALUE(p.ownerSlot),
        VALUE(p.brightness), VALUE(p.flashTimer),
        Case{"p.owner", [&] { Swap(p.owner, &gEnemies[8]); }},
        Case{"p.parentPart", [&] { Swap(p.parentPart, &gParts[9]); }},
        VALUE(b.typeId), VALUE(b.state), VALUE(b.age), VALUE(b.mapX), VALUE(b.mapY), VALUE(b.velX),
        VALUE(b.velY), VALUE(b.angle), VALUE(b.speed),
        Case{"b.parentPart", [&] { Swap(b.parentPart, &gParts[9]); }},
        VALUE(f.kind), VALUE(f.state), VALUE(f.mapX), VALUE(f.mapY), VALUE(f.angle),
        VALUE(fx.state), VALUE(fx.kind), VALUE(fx.age), VALUE(fx.animFrame), VALUE(fx.mapX), VALUE(fx.mapY),
        VALUE(fx.velX), VALUE(fx.velY), VALUE(fx.scale), VALUE(fx.alpha), VALUE(fx.drawAngle),
        VALUE(s.state[6]), VALUE(s.kind[6]), VALUE(s.mapX[6]), VALUE(s.mapY[6]), VALUE(s.age[6]),
        VALUE(s.frame[6]), VALUE(s.power[6]), VALUE(s.damaging[6]), VALUE(s.scale[6]), VALUE(s.hitAngle[6]),
        VALUE(s.hitRadius[6][0]), VALUE(s.halfAge[6]),
        VALUE(heart.state), VALUE(heart.kind), VALUE(heart.mapX), VALUE(heart.mapY),
        VALUE(banner.state), VALUE(banner.timer), VALUE(banner.kind),
        VALUE(gPlayerX), VALUE(gPlayerY), VALUE(gPlayerMapX), VALUE(gPlayerMapY), VALUE(gPlayerVelX),
        VALUE(gPlayerVelY), VALUE(gPlayerBankFrame), VALUE(gPlayerRecoil), VALUE(gShieldPoints),
        VALUE(gShieldGrace), VALUE(gDeathTimer), VALUE(gWarpAiming), VALUE(gWarpGauge), VALUE(gWarpTargetX),
        VALUE(gWarpTargetY), VALUE(gDecoyOut), VALUE(gDecoyX), VALUE(gDecoyY), VALUE(gVolleyStep),
        VALUE(gVolleyTimer), VALUE(gShotHoldTimer), VALUE(gScrollX), VALUE(gScrollY), VALUE(gScrollDir),
        VALUE(gScrollSpeed), VALUE(gCheckpointIndex), VALUE(gScore), VALUE(gExtendProgress), VALUE(gLives),
        VALUE(gDeaths), VALUE(gKillQuota), VALUE(gKillCount), VALUE(gStageCleared), VALUE(gCeaseFire),
        VALUE(gStageClearTimer), VALUE(gHeartsCollected), VALUE(gStageFrame), VALUE(gShakeX), VALUE(gShakeY),
        Case{"the generator's seed", [] { srand_game(GameRandomSeed() ^ 1u); }},
    };
#undef VALUE
    // The baseline is taken after the slots above are set, so it matches the state every case
    // starts from.
    const auto [plainHash, plainDigest] = ThreeFrames([] {}, [] {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same change serves as both detour and return, relying on it undoing itself.
        const auto [hash, digest] = ThreeFrames(c.change, c.change);
        EXPECT_EQ(hash, plainHash) << "the change is undone by the end";
        EXPECT_NE(digest, plainDigest);
    }
}

}  // namespace
