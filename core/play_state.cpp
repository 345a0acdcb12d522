/*
 * Defines the run-in-play state with its starting values: three lives, no score or shield, the
 * default gravity, the skill maxima and the skill tables a new game begins from. Every value here
 * is reset or overwritten elsewhere at run or stage start.
 */
#include "core/play_state.h"

int32_t gScore = 0;
int32_t gExtendProgress = 0;
uint16_t gLives = 3;
uint16_t gLivesShown = 3;
uint16_t gShieldPoints = 0;
uint16_t gSkillLevels[SKILL_COUNT] = {};
int16_t gSkillPowers[SKILL_COUNT] = {};
uint16_t gUpgradePoints = 0;
uint16_t gUpgradePointsGained = 3;
uint8_t gShipSaved = 0;
uint8_t gShipSavedAtStageStart = 0;

int32_t gStageStartScore = 0;
int32_t gStageStartExtend = 0;
uint16_t gStageStartLives = 3;
uint16_t gStageStartShield = 0;
uint16_t gStageStartPointsGained = 0;
uint16_t gStageStartUpgradePoints = 0;
uint16_t gStageStartSkillLevels[SKILL_COUNT] = {};

uint16_t gStageRanks[STAGE_RANK_COUNT] = {};
uint16_t gStageRank = 0;
int32_t gStageBonus = 0;

int32_t gDeathTimer = 0;
uint16_t gKillQuota = 1;
uint16_t gHeartsInStage = 0;
uint16_t gKillCount = 0;
uint8_t gStageCleared = 0;
uint8_t gCeaseFire = 0;
int32_t gBossInTime = 3;

double gGravity = GRAVITY_DEFAULT;
// TakeReplaySkillLevels checks each replayed level against these maxima, so lowering one makes
// replays that used the higher level stop loading.
uint16_t gSkillMaxLevels[SKILL_COUNT] = {8, 5, 5, 5, 8, 5, 5};
// Starts at 3, the sum of gSkillBaseLevels (1 + 1 + 1), while gSkillLevels itself starts all zero.
int32_t gTotalSkillLevel = 3;

int32_t gSpecialDeathKind = 0;
int16_t gCheckpointIndex = 0;

uint16_t gSkillBaseLevels[SKILL_COUNT] = {1, 1, 1, 0, 0, 0, 0};
uint8_t gSkillUnlocked[SKILL_COUNT] = {1, 1, 1, 0, 1, 1, 0};
uint16_t gContinues = 0;

uint16_t gDeaths = 0;
uint16_t gHeartsCollected = 0;
uint16_t gDestroyCount = 0;
int16_t gHeartGetTimer = 0;

// 0xFFFF is neither direction the header names, so it stands for no exit chosen yet.
uint16_t gExitDirection = 0xFFFF;

int16_t gWaterSide = 0;
double gWaterLevel = -224.0;
uint8_t gDrillRide = 0;
int16_t gStage7BossPhase = 0;
int16_t gBossWallMode = -1;
int16_t gBossWallPattern = -1;
int16_t gExtraHammersFlag = -1;

int16_t gBossGauge = 0;
uint8_t gBossGaugeVisible = 0;
