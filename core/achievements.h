// Achievements and statistics reported to the store. UnlockAchievement is the only
// place that unlocks; while a replay or the demo plays nothing is counted and nothing is
// unlocked but WATCHREPLAY, the stage result's STAGECLEAR_HARD, _INSANE and _SRANK,
// GETHEARTS and the ending's GOODEND or BADEND.
#pragma once

#include <cstdint>

enum Achievement : int {
    KILLBOSS_1_1, KILLBOSS_1_2, KILLBOSS_2_1, KILLBOSS_2_2, KILLBOSS_2_3, KILLBOSS_3_1,
    KILLBOSS_3_2, KILLBOSS_4_1, KILLBOSS_4_2, KILLBOSS_5_1, KILLBOSS_5_2, KILLBOSS_6_1,
    KILLBOSS_6_2, SAVESHIP, KILLBOSS_7_1, KILLBOSS_7_2, BADEND, GOODEND, GAMECLEAR_1CC,
    STAGECLEAR_HARD, STAGECLEAR_INSANE, PLAYPRACTICE, WATCHREPLAY, LOADSAVE, MAXPOWER_BASIC,
    MAXPOWER_WARP, MAXPOWER_DECOY, MAXPOWER_SHOCK, MAXPOWER_OMEGA, MAXPOWER_SHIELD,
    MAXPOWER_SLASH, GAMECLEAR_HISCORE, STAGECLEAR_SRANK, DESTROY_500, DESTROY_1500,
    DESTROY_3000, DESTROY_OMEGA_5, GETHEARTS, DEATH_1, DEATH_5, DEATH_10, DEATH_20, GAMEOVER,
    CONTINUE_1, CONTINUE_2, CONTINUE_3, WARPDEATH_ENEMY, WARPDEATH_WALL, SPECIALDEATH_1,
    SPECIALDEATH_2, SPECIALDEATH_3, SPECIALDEATH_4, SPECIALDEATH_5, ALLACHIEVEMENTS,
    ACHIEVEMENT_COUNT
};

extern const char* const gAchievementNames[ACHIEVEMENT_COUNT];

void UnlockAchievement(Achievement a);
void CountEnemyDestroyed();
void CountPlayerDeath();
void CountContinue();
// which: 1 WARP, 2 DECOY, 3 SHOCK, 4 OMEGA, 5 SHIELD, 6 SLASH, anything else BASIC.
void RaiseMaxPowerStat(int which, int32_t value, int32_t cap);
void UpdateMaxPowerStats();
