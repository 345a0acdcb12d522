/*
 * Reports achievements and integer stats to the store through SteamUserStats. Each counter keeps
 * its count in the stat named "STAT_" plus one achievement's name, raises it by one up to a cap
 * and stores it, then unlocks every listed achievement whose threshold the count has reached.
 * Every unlock goes through UnlockAchievement, which drops ids outside the table and, during
 * replay playback, any achievement EarnedInPlayback does not list. Max-power stats only ever rise,
 * and UpdateMaxPowerStats rebuilds the skill power table and the total skill level on every call.
 */
#include "core/achievements.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "core/play_state.h"
#include "core/replay_playback.h"
#include "core/run_state.h"
#include "store/steam_api.h"

// Indexed by Achievement, in the enum's order; the store knows each achievement by its string
// here, and StatOf builds each stat name from it.
const char* const gAchievementNames[ACHIEVEMENT_COUNT] = {
    "KILLBOSS_1_1", "KILLBOSS_1_2", "KILLBOSS_2_1", "KILLBOSS_2_2", "KILLBOSS_2_3", "KILLBOSS_3_1",
    "KILLBOSS_3_2", "KILLBOSS_4_1", "KILLBOSS_4_2", "KILLBOSS_5_1", "KILLBOSS_5_2", "KILLBOSS_6_1",
    "KILLBOSS_6_2", "SAVESHIP", "KILLBOSS_7_1", "KILLBOSS_7_2", "BADEND", "GOODEND", "GAMECLEAR_1CC",
    "STAGECLEAR_HARD", "STAGECLEAR_INSANE", "PLAYPRACTICE", "WATCHREPLAY", "LOADSAVE", "MAXPOWER_BASIC",
    "MAXPOWER_WARP", "MAXPOWER_DECOY", "MAXPOWER_SHOCK", "MAXPOWER_OMEGA", "MAXPOWER_SHIELD",
    "MAXPOWER_SLASH", "GAMECLEAR_HISCORE", "STAGECLEAR_SRANK", "DESTROY_500", "DESTROY_1500",
    "DESTROY_3000", "DESTROY_OMEGA_5", "GETHEARTS", "DEATH_1", "DEATH_5", "DEATH_10", "DEATH_20", "GAMEOVER",
    "CONTINUE_1", "CONTINUE_2", "CONTINUE_3", "WARPDEATH_ENEMY", "WARPDEATH_WALL", "SPECIALDEATH_1",
    "SPECIALDEATH_2", "SPECIALDEATH_3", "SPECIALDEATH_4", "SPECIALDEATH_5", "ALLACHIEVEMENTS",
};

namespace {

struct StatName {
    // Sized to hold "STAT_" plus the longest name in gAchievementNames with its terminator;
    // snprintf would cut a longer name short rather than overrun.
    char text[40];
};

StatName StatOf(Achievement a)
{
    StatName name{};
    std::snprintf(name.text, sizeof name.text, "STAT_%s", gAchievementNames[a]);
    return name;
}

int32_t ReadStat(Achievement a)
{
    int32_t value = 0;
    // A failed read counts as 0, so Count would then write 1.
    if (!SteamUserStats()->StatsGetInt(StatOf(a).text, &value)) return 0;
    return value;
}

bool IsUnlocked(Achievement a)
{
    bool unlocked = false;
    // A failed query reads as locked, so UnlockAchievement asks the store to unlock again.
    if (!SteamUserStats()->AchievementIsUnlocked(gAchievementNames[a], &unlocked)) return false;
    return unlocked;
}

// stat is the counter's key and the cap is its largest threshold. For example, CountPlayerDeath
// with 4 stored writes 5 and then unlocks DEATH_5, and DEATH_1 too if it is still locked. With 20
// stored nothing is written, but the thresholds are still checked, so an unlock that failed before
// is tried again.
void Count(Achievement stat, int32_t cap, std::initializer_list<std::pair<Achievement, int32_t>> thresholds)
{
    // During playback the stat is neither read nor raised.
    if (IsReplayPlayback()) return;
    int32_t s = ReadStat(stat);
    const int32_t n = s >= cap ? cap : s + 1;
    if (n > s) {
        SteamUserStats()->StatsSetInt(StatOf(stat).text, n);
        SteamUserStats()->StatsStore();
        s = n;
    }
    for (const auto& [achievement, threshold] : thresholds)
        if (!IsUnlocked(achievement) && s >= threshold) UnlockAchievement(achievement);
}

bool EarnedInPlayback(Achievement a)
{
    switch (a) {
    case WATCHREPLAY:
    case STAGECLEAR_HARD:
    case STAGECLEAR_INSANE:
    case STAGECLEAR_SRANK:
    case GETHEARTS:
    case GOODEND:
    case BADEND:
        return true;
    default:
        return false;
    }
}

}  // namespace

void UnlockAchievement(Achievement a)
{
    // A value outside the table would index past gAchievementNames.
    if (a < 0 || a >= ACHIEVEMENT_COUNT) return;
    // Watching a replay or idling into the demo earns nothing, except the achievement for
    // starting to watch a replay, and the stage result's, the hearts' and the ending's own,
    // which a replay reaches as a run does.
    if (IsReplayPlayback() && !EarnedInPlayback(a)) return;
    if (!IsUnlocked(a)) SteamUserStats()->AchievementUnlock(gAchievementNames[a]);
    // Stores even when the achievement was already unlocked.
    SteamUserStats()->StatsStore();
}

void CountEnemyDestroyed()
{
    // The counter lives in DESTROY_3000's own stat and stops at 3000, the highest threshold.
    Count(DESTROY_3000, 3000, {{DESTROY_500, 500}, {DESTROY_1500, 1500}, {DESTROY_3000, 3000}});
}

void CountPlayerDeath()
{
    Count(DEATH_20, 20, {{DEATH_1, 1}, {DEATH_5, 5}, {DEATH_10, 10}, {DEATH_20, 20}});
}

void CountContinue()
{
    Count(CONTINUE_3, 3, {{CONTINUE_1, 1}, {CONTINUE_2, 2}, {CONTINUE_3, 3}});
}

void RaiseMaxPowerStat(int which, int32_t value, int32_t cap)
{
    // Any which outside 1-6 leaves BASIC.
    Achievement stat = MAXPOWER_BASIC;
    switch (which) {
    case 1: stat = MAXPOWER_WARP; break;
    case 2: stat = MAXPOWER_DECOY; break;
    case 3: stat = MAXPOWER_SHOCK; break;
    case 4: stat = MAXPOWER_OMEGA; break;
    case 5: stat = MAXPOWER_SHIELD; break;
    case 6: stat = MAXPOWER_SLASH; break;
    default: break;
    }
    const int32_t stored = ReadStat(stat);
    // Capped first: value 7 with cap 5 gives 5, and with 5 already stored nothing is written.
    const int32_t v = value < cap ? value : cap;
    if (v > stored) {
        SteamUserStats()->StatsSetInt(StatOf(stat).text, v);
        SteamUserStats()->StatsStore();
    }
}

void UpdateMaxPowerStats()
{
    for (int i = 0; i < SKILL_COUNT; ++i) gSkillPowers[i] = static_cast<int16_t>(gSkillLevels[i]);
    // Warp power is 6 per level and decoy power 60 per level; every other skill's power equals its
    // level. At level 3 that gives 18 and 180.
    gSkillPowers[SKILL_WARP] = static_cast<int16_t>(6 * gSkillLevels[SKILL_WARP]);
    gSkillPowers[SKILL_DECOY] = static_cast<int16_t>(60 * gSkillLevels[SKILL_DECOY]);

    // Playback still updates the powers and the total; only the store's stats are left alone.
    if (!IsReplayPlayback()) {
        // BASIC, WARP, SLASH, SHOCK, DECOY, SHIELD, OMEGA, by RaiseMaxPowerStat's numbers.
        const struct { int which; SkillId skill; } order[] = {
            {0, SKILL_SHOT}, {1, SKILL_WARP}, {6, SKILL_SLASH}, {3, SKILL_SHOCK},
            {2, SKILL_DECOY}, {5, SKILL_SHIELD}, {4, SKILL_OMEGA},
        };
        for (const auto& entry : order)
            RaiseMaxPowerStat(entry.which, gSkillLevels[entry.skill], gSkillMaxLevels[entry.skill]);
    }

    int32_t total = 0;
    for (int i = 0; i < SKILL_COUNT; ++i) total += gSkillLevels[i];
    gTotalSkillLevel = total;
}
