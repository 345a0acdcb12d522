// The state of the run in play that crosses from the play field into the shell's
// screens and files: score and lives, shield, skills, the stage-start snapshot that a
// retry restores, the stage ranks, and the stage-clear state.
#pragma once

#include <cstdint>

enum SkillId : int {
    SKILL_SHOT = 0, SKILL_WARP, SKILL_SLASH, SKILL_SHOCK, SKILL_DECOY, SKILL_SHIELD, SKILL_OMEGA
};
constexpr int SKILL_COUNT = 7;
constexpr int STAGE_RANK_COUNT = 7;       // stages 1..7

extern int32_t gScore;                    // 0..99,999,999
extern int32_t gExtendProgress;           // progress toward the next extra life
extern uint16_t gLives;
extern uint16_t gLivesShown;
extern uint16_t gShieldPoints;            // 0..3200
extern uint16_t gSkillLevels[SKILL_COUNT];
extern int16_t gSkillPowers[SKILL_COUNT];
extern uint16_t gUpgradePoints;
extern uint16_t gUpgradePointsGained;
extern uint8_t gShipSaved;
extern uint8_t gShipSavedAtStageStart;

// Stage-start snapshot.
extern int32_t gStageStartScore;
extern int32_t gStageStartExtend;
extern uint16_t gStageStartLives;
extern uint16_t gStageStartShield;
extern uint16_t gStageStartPointsGained;
extern uint16_t gStageStartUpgradePoints;
extern uint16_t gStageStartSkillLevels[SKILL_COUNT];

// Stage result: rank + 1 of each stage of this run, 0 = not cleared.
extern uint16_t gStageRanks[STAGE_RANK_COUNT];
extern uint16_t gStageRank;
extern int32_t gStageBonus;

extern int32_t gDeathTimer;               // 0 while the ship lives
extern uint16_t gKillQuota;
extern uint16_t gHeartsInStage;           // hearts placed on the map (a heart block holds 1 or 4)
extern uint16_t gKillCount;
extern uint8_t gStageCleared;
extern uint8_t gCeaseFire;
extern int32_t gBossInTime;

// Gravity of the stage, pixels a frame per frame; negative while it is inverted.
constexpr double GRAVITY_DEFAULT = 0.23999999463558197;   // the single-precision 0.24
extern double gGravity;
extern uint16_t gSkillMaxLevels[SKILL_COUNT];   // 8, 5, 5, 5, 8, 5, 5
extern int32_t gTotalSkillLevel;                // sum of gSkillLevels

// The stage machinery the ship last ran into (1, 2, 4 or 5; 0 none): the ship's wall death
// turns it into an achievement and clears it.
extern int32_t gSpecialDeathKind;
// Index of the latest checkpoint the view has reached (0..8).
extern int16_t gCheckpointIndex;

// Skills: the levels a new game starts from and which skills the skill screen offers.
extern uint16_t gSkillBaseLevels[SKILL_COUNT];  // 1, 1, 1, 0, 0, 0, 0
extern uint8_t gSkillUnlocked[SKILL_COUNT];     // 1, 1, 1, 0, 1, 1, 0
extern uint16_t gContinues;                     // continues taken in this run

// This stage: deaths, hearts picked up, enemies destroyed, and the frames the small-heart
// notice stays lit.
extern uint16_t gDeaths;
extern uint16_t gHeartsCollected;
extern uint16_t gDestroyCount;
extern int16_t gHeartGetTimer;

// Which way the ship leaves the view after a clear: 0 toward +x, 768 upward; 0xFFFF until
// the clear sets it.
extern uint16_t gExitDirection;

// Values stage objects hand to the engine (all reset at every stage start and respawn).
extern int16_t gWaterSide;                      // 0 none, 1 water below the level, -1 above
extern double gWaterLevel;                      // view y of the water surface
extern uint8_t gDrillRide;                      // the ship rides the drill car, drawn behind it
extern int16_t gStage7BossPhase;
extern int16_t gBossWallMode;
extern int16_t gBossWallPattern;
extern int16_t gExtraHammersFlag;

// The boss health bar: hidden by the scroll update every frame, shown again by each boss.
extern int16_t gBossGauge;
extern uint8_t gBossGaugeVisible;
