/*
 * Sets the starting values: the title (stage 0), normal play on normal difficulty, and no standard
 * set. The difficulty texts start empty, which keeps ReplayFileName empty until they are filled.
 */
#include "shell/run_state.h"

uint8_t gRunning = 1;
uint16_t gStage = 0;
int32_t gStageEnd = 0;
int32_t gEndReason = END_NONE;
uint16_t gPlayMode = PLAYMODE_NORMAL;
uint16_t gDifficulty = DIFF_NORMAL;
uint8_t gRetry = 0;
uint16_t gLastClearedStage = 0;
uint8_t gPaused = 0;
uint16_t gPauseCursor = 0;
uint8_t gShotHeldAfterPause = 0;
uint16_t gSoftRestart = 0;
uint16_t gFastForwardPhase = 0;
uint16_t gFrameMillis = 17;
int32_t gStageFrame = 0;
int16_t gFadeLevel = 0;
int32_t gStageClearTimer = 0;
uint8_t gLanguageJapanese = 1;
uint8_t gPractice = 0;
uint8_t gContinued = 0;
uint16_t gStandardSet = STDSET_NONE;
char gDifficultyLabels[6][8] = {};
char gDifficultyNames[6][8] = {};
