// The state a run, a stage and every respawn begin from, the checkpoint the ship comes
// back at, and the stage's rank on the result screen.
#pragma once

#include <cstdint>

// The start of a run (a new game).
void InitNewGame();
// The ship for a new stage or a retry; a continue keeps the checkpoint reached.
void ResetPlayerForStage();
// Every object pool and per-stage value back to the stage start.
void InitStagePools();
// View, ship and pools at checkpoint gCheckpointIndex, and the enemies placed in view.
// Nothing at all when that checkpoint is absent from the map.
void StartStageAtCheckpoint();
// gStageRank (rank + 1), gStageBonus and the run's gStageRanks from hearts, deaths and the
// boss time limit.
void ComputeStageRank();

constexpr int32_t STAGE_RANK_BONUS = 100000;   // per rank step
