// A run whose live values all differ from their stage-start twins, and a good slot line,
// for the save-slot tests.
#pragma once

#include <cstdint>

#include "core/play_state.h"
#include "core/run_state.h"

inline const char* const kGoodSlot = "2015 2 3 9 5 2 4 1234500 234500 1 3 1600 3 2 4 3 2 1 2 1 0 6 5 4 0 0 0 0\r\n";

// Every live value differs from its stage-start twin, so a field taken from the wrong
// side shows in the written line.
inline void SetLiveAndStageStartState()
{
    gDifficulty = DIFF_HARD;
    gStage = 4;
    gScore = 2000000;
    gExtendProgress = 5;
    gShipSaved = 0;
    gLives = 2;
    gShieldPoints = 400;
    gUpgradePointsGained = 7;
    gUpgradePoints = 1;
    const uint16_t live[SKILL_COUNT] = {5, 4, 3, 2, 3, 2, 1};
    for (int i = 0; i < SKILL_COUNT; ++i) gSkillLevels[i] = live[i];
    gStageStartScore = 1234500;
    gStageStartExtend = 234500;
    gShipSavedAtStageStart = 1;
    gStageStartLives = 3;
    gStageStartShield = 1600;
    gStageStartPointsGained = 3;
    gStageStartUpgradePoints = 2;
    const uint16_t start[SKILL_COUNT] = {4, 3, 2, 1, 2, 1, 0};
    for (int i = 0; i < SKILL_COUNT; ++i) gStageStartSkillLevels[i] = start[i];
    const uint16_t ranks[STAGE_RANK_COUNT] = {6, 5, 4, 0, 0, 0, 0};
    for (int i = 0; i < STAGE_RANK_COUNT; ++i) gStageRanks[i] = ranks[i];
}
