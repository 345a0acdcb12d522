// The chain of bosses at the end of stage 7: which boss comes after which on each
// difficulty, the type-24 placement that brings in the boss of the chain's phase, and the
// hand-over by which a beaten (or timed-out) boss brings in the next one.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

// The bosses of the chain by their Enemy type on stage 7.
constexpr int32_t S7_FIRST_BOSS = 24;
constexpr int32_t S7_FOURTH_BOSS = 25;
constexpr int32_t S7_THIRD_BOSS = 26;
constexpr int32_t S7_SECOND_BOSS_NORMAL = 28;
constexpr int32_t S7_SECOND_BOSS_HARD = 29;
constexpr int32_t S7_SECOND_BOSS_ULTRA = 30;

struct ChainStep {
    int16_t phase;      // what gBossChainPhase becomes; -1 = left as it is
    int32_t spawnCode;  // the next boss, -1 = none: this boss ends the stage
};

// What follows a boss of the chain on a difficulty.
ChainStep NextInChain(int32_t bossType, uint16_t difficulty);

// A type-24 record on its first frame while the phase names a later boss: it waits for the
// view to reach the phase's threshold, brings that boss in and removes itself. False when
// the phase is 0 (or no boss's): the record is then the first boss itself.
bool RunChainSpawner(Enemy* e);

// Run once by an ending boss: writes the next phase and brings in the next boss at the
// ending boss's map position (none when the band is full; the phase is written anyway).
void HandOverChain(const Enemy* ending);
