// The state hash of everything a replay must reproduce: every pool, the ship and its
// weapons, the scroll, score, lives, quota and the generator's seed. The replay checker
// prints it at each stage end, and the tests compare it frame by frame. The values are
// listed once, in AddGameState, for any hasher with Add (the replay checker's per-frame
// digest, state_digest.h, takes the same values).
#pragma once

#include <cstdint>
#include <cstring>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/effect_pool.h"
#include "playfield/hearts_and_banners.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "playfield/screen_shake.h"
#include "playfield/scroll_state.h"

namespace replay_check {

// FNV-1a over the values a replay must reproduce.
class StateHash {
public:
    // Takes the value's bytes as they lie in memory, so the result depends on the type's size: the
    // same number held in an int16_t and in an int32_t hashes differently.
    template <typename T>
    void Add(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            // Each byte is XORed in before the multiply, the order that makes this FNV-1a rather
            // than FNV-1.
            hash_ ^= b;
            hash_ *= 1099511628211ull;
        }
    }
    // Can be read at any point; further Adds go on from the current value.
    uint64_t Value() const { return hash_; }

private:
    // FNV-1a's 64-bit offset basis, so a hash that was given nothing returns this value.
    uint64_t hash_ = 14695981039346656037ull;
};

// A pool pointer becomes its slot index (gEnemies + 3 gives 3, null gives -1), so runs whose pools
// lie at other addresses still hash alike.
inline int32_t SlotOf(const Enemy* e) { return e ? static_cast<int32_t>(e - gEnemies) : -1; }
inline int32_t SlotOf(const Part* p) { return p ? static_cast<int32_t>(p - gParts) : -1; }

// Every hasher receives the values in exactly this order, so moving, adding or dropping an Add
// changes every hash and digest, and lists printed earlier for --expect stop matching.
template <typename Hasher>
void AddGameState(Hasher& h)
{
    // A free slot (typeId below 0) adds only its typeId: fields left behind in a freed slot don't
    // count, but a slot being taken or freed does.
    for (const Enemy& e : gEnemies) {
        h.Add(e.typeId);
        if (e.typeId < 0) continue;
        h.Add(e.state); h.Add(e.age); h.Add(e.mapX); h.Add(e.mapY); h.Add(e.viewX); h.Add(e.viewY);
        h.Add(e.velX); h.Add(e.velY); h.Add(e.angleF); h.Add(e.angle); h.Add(e.hitPoints); h.Add(e.frame);
        h.Add(e.phase); h.Add(e.fireClock); h.Add(e.speed); h.Add(e.scratch1); h.Add(e.scratch2);
        h.Add(e.scratch3); h.Add(e.scratch4); h.Add(e.scratch5); h.Add(e.scratch6); h.Add(e.flashTimer);
        h.Add(e.turnFrame); h.Add(e.childCount); h.Add(e.partCountA); h.Add(e.partCountB);
        h.Add(SlotOf(e.parent));
    }
    for (const Part& p : gParts) {
        h.Add(p.typeId);
        if (p.typeId < 0) continue;
        h.Add(p.state); h.Add(p.age); h.Add(p.mapX); h.Add(p.mapY); h.Add(p.angle); h.Add(p.drawAngle);
        h.Add(p.hitPoints); h.Add(p.frame); h.Add(p.workPhase); h.Add(p.ownerSlot); h.Add(p.brightness);
        h.Add(p.flashTimer); h.Add(SlotOf(p.owner)); h.Add(SlotOf(p.parentPart));
    }
    for (const Bullet& b : gBullets) {
        h.Add(b.typeId);
        if (b.typeId < 0) continue;
        h.Add(b.state); h.Add(b.age); h.Add(b.mapX); h.Add(b.mapY); h.Add(b.velX); h.Add(b.velY);
        h.Add(b.angle); h.Add(b.speed); h.Add(SlotOf(b.parentPart));
    }
    for (const Flyer& f : gFlyers) {
        h.Add(f.kind);
        if (f.kind < 0) continue;
        h.Add(f.state); h.Add(f.mapX); h.Add(f.mapY); h.Add(f.angle);
    }
    for (const Effect& fx : gEffects) {
        h.Add(fx.state);
        // Effects mark a free slot by state rather than by a negative id.
        if (fx.state == EFFECT_FREE) continue;
        h.Add(fx.kind); h.Add(fx.age); h.Add(fx.animFrame); h.Add(fx.mapX); h.Add(fx.mapY); h.Add(fx.velX);
        h.Add(fx.velY); h.Add(fx.scale); h.Add(fx.alpha); h.Add(fx.drawAngle);
    }
    // Player shots are held as parallel arrays indexed by slot; of hitRadius only the first entry
    // of each slot is taken.
    for (int i = 0; i < PLAYER_SHOT_COUNT; ++i) {
        h.Add(gPlayerShots.state[i]);
        if (gPlayerShots.state[i] == SHOT_FREE) continue;
        h.Add(gPlayerShots.kind[i]); h.Add(gPlayerShots.mapX[i]); h.Add(gPlayerShots.mapY[i]);
        h.Add(gPlayerShots.age[i]); h.Add(gPlayerShots.frame[i]); h.Add(gPlayerShots.power[i]);
        h.Add(gPlayerShots.damaging[i]); h.Add(gPlayerShots.scale[i]); h.Add(gPlayerShots.hitAngle[i]);
        h.Add(gPlayerShots.hitRadius[i][0]); h.Add(gPlayerShots.halfAge[i]);
    }
    // Hearts and banners have no free-slot test and are hashed whole, whatever their state.
    for (const Heart& heart : gHearts) {
        h.Add(heart.state); h.Add(heart.kind); h.Add(heart.mapX); h.Add(heart.mapY);
    }
    for (const Banner& b : gBanners) {
        h.Add(b.state); h.Add(b.timer); h.Add(b.kind);
    }
    // Ship, scroll, score and run globals follow. The generator's seed is taken last, so a run
    // that drew one more random number differs here even when nothing else does.
    h.Add(gPlayerX); h.Add(gPlayerY); h.Add(gPlayerMapX); h.Add(gPlayerMapY); h.Add(gPlayerVelX);
    h.Add(gPlayerVelY); h.Add(gPlayerBankFrame); h.Add(gPlayerRecoil); h.Add(gShieldPoints); h.Add(gShieldGrace);
    h.Add(gDeathTimer); h.Add(gWarpAiming); h.Add(gWarpGauge); h.Add(gWarpTargetX); h.Add(gWarpTargetY);
    h.Add(gDecoyOut); h.Add(gDecoyX); h.Add(gDecoyY); h.Add(gVolleyStep); h.Add(gVolleyTimer);
    h.Add(gShotHoldTimer); h.Add(gScrollX); h.Add(gScrollY); h.Add(gScrollDir); h.Add(gScrollSpeed);
    h.Add(gCheckpointIndex); h.Add(gScore); h.Add(gExtendProgress); h.Add(gLives); h.Add(gDeaths);
    h.Add(gKillQuota); h.Add(gKillCount); h.Add(gStageCleared); h.Add(gCeaseFire); h.Add(gStageClearTimer);
    h.Add(gHeartsCollected); h.Add(gStageFrame); h.Add(gShakeX); h.Add(gShakeY); h.Add(GameRandomSeed());
}

// The single FNV-1a pass printed at each stage end and at the last frame; the per-frame chained
// digest feeds the same values through its own hasher.
inline uint64_t GameStateHash()
{
    StateHash h;
    AddGameState(h);
    return h.Value();
}

}  // namespace replay_check
