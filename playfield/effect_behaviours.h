// What each of the 33 effect kinds does once a frame: it sets itself up on its first
// update (radius, blend, alpha; then active), animates and moves, and frees its slot when
// it is done. Every routine takes a gEffects slot and does nothing for a slot outside the
// pool.
//
// Ways of moving:
//   world-fixed:  keeps its place on the map while the view scrolls, plus its velocity;
//   map-moved:    the map position moves by the velocity, the view position is left alone;
//   screen-fixed: keeps its place on the screen.
#pragma once

#include <cstdint>

using EffectBehaviour = void (*)(int16_t slot);

// The behaviour of a kind, or null for a kind outside 0..32 and for kind 20, which has none.
EffectBehaviour EffectBehaviourFor(int32_t kind);
// Runs the behaviour of the slot's kind, if it has one.
void RunEffectBehaviour(int16_t slot);

// One cell every `interval` frames of age, the late fade toward alpha 160 and then 64 on the
// last two cells, freed once the cell reaches `frames`; world-fixed; a variant effect slows
// to rest, rests 24 frames and then drifts back along its direction.
void AdvanceEffectAnimation(int16_t interval, int16_t slot, int16_t frames);
// One cell every `ticks` frames of age, freed at cell 6; map-moved.
void StepEffectFrames(int16_t slot, int16_t ticks);
// One cell every 2 frames of age, freed at cell `frames`; screen-fixed.
void StepEffectFramesAnchored(int16_t slot, int16_t frames);
// Debris that falls: a cycling cell (or the fixed cell `count` when interval is negative),
// a fade from age 9, a third of the step in water, gravity, and an end at any wall or
// obstacle.
void MoveEffectFallingDebris(int16_t interval, int16_t slot, int16_t count);
// Debris that spins, falls and bounces off walls at half speed, fading from age 112.
void MoveEffectBouncingDebris(int16_t slot);

void Effect_ExplosionLarge(int16_t slot);         // 0
void Effect_ExplosionMedium(int16_t slot);        // 1
void Effect_ExplosionSmall(int16_t slot);         // 2
void Effect_ExplosionTiny(int16_t slot);          // 3
void Effect_BossDeathFlash(int16_t slot);         // 4
void Effect_DebrisLarge(int16_t slot);            // 5
void Effect_DebrisSmall(int16_t slot);            // 6, 7
void Effect_PlayerExplosion(int16_t slot);        // 8
void Effect_SlashLarge(int16_t slot);             // 9
void Effect_WallBlastLarge(int16_t slot);         // 10
void Effect_WallBlastMedium(int16_t slot);        // 11
void Effect_WallBlastSmall(int16_t slot);         // 12
void Effect_FleshChunkA(int16_t slot);            // 13
void Effect_FleshChunkB(int16_t slot);            // 14
void Effect_FleshChunkC(int16_t slot);            // 15
void Effect_ExplosionLargeSet2(int16_t slot);     // 16
void Effect_ExplosionMediumSet2(int16_t slot);    // 17
void Effect_BossDeathRays(int16_t slot);          // 18
void Effect_Puff(int16_t slot);                   // 19
void Effect_SlashSmall(int16_t slot);             // 21
void Effect_CollapseDebris(int16_t slot);         // 22, 23, 24
void Effect_SlashMedium(int16_t slot);            // 25
void Effect_HomingTrail(int16_t slot);            // 26
void Effect_ExplosionSmallSet2(int16_t slot);     // 27
void Effect_HitSparkB(int16_t slot);              // 28
void Effect_HitSpark(int16_t slot);               // 29
// Kinds 30..32 carry the current stage's own effects; on a stage without one the effect
// stays new, is never drawn and keeps its slot until the pool is cleared.
void Effect_StageSlot30(int16_t slot);
void Effect_StageSlot31(int16_t slot);
void Effect_StageSlot32(int16_t slot);
