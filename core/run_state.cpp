/*
 * Defines the shell's run state and settings with their start-up values: running, at the title
 * (stage 0), normal play mode and difficulty, full volumes, and the default key and pad bindings.
 */
#include "core/run_state.h"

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
// With no set chosen, RequestSoundEffect's selectors 1 and 2 both keep the id's own slot, since
// neither condition matches.
uint16_t gStandardSet = STDSET_NONE;
char gDifficultyLabels[6][8] = {};
char gDifficultyNames[6][8] = {};

int16_t gSeVolume = 100;
int16_t gMusicVolume = 100;
uint16_t gScreenSize = 1;
uint8_t gWindowed = 0;
int32_t gKeyLeft = 30, gKeyUp = 17, gKeyRight = 32, gKeyDown = 31;
int32_t gKeyShot = 44, gKeyWarp = 45, gKeyScreenShot = 25, gKeyReset = 19, gKeyPause = 29;
int32_t gPadDown = 0, gPadLeft = 1, gPadRight = 2, gPadUp = 3;
int32_t gPadShot = 4, gPadWarp = 6, gPadScreenShot = 10, gPadPause = 11;

int32_t gHiScores[DIFFICULTY_COUNT] = {};
int32_t gBestRanks[DIFFICULTY_COUNT] = {};
int16_t gReachedStage[DIFFICULTY_COUNT] = {};
// Zero, not negative, so screenshots are on from the first start.
int32_t gScreenShotNumber = 0;

uint8_t gTitleReturnToConfig = 0;

int32_t gResultImage = 0;
