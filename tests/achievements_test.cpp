/*
 * Tests the game's achievement and statistic code against the local store, with each fixture test
 * writing to its own temporary folder. SetUp points the store at that folder before starting it,
 * and TearDown shuts it down, which flushes pending changes. Persistence is checked in two ways:
 * by shutting down and starting again, or by reading store.txt directly while
 * SteamAPI_RunCallbacks runs frame by frame. Other tests cover each counter's thresholds and caps,
 * the max-power statistics, and which unlocks replay and demo play allow.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/play_state.h"
#include "core/achievements.h"
#include "core/run_state.h"
#include "store/steam_api.h"
#include "tests/kept_game_state.h"
#include "tests/store_stats.h"
#include "tests/temp_folder.h"

namespace {

// Each test gets a fresh TempFolder, so no records carry over between tests.
class Achievements : public GameStateTest {
protected:
    void SetUp() override
    {
        // The folder must be set before SteamAPI_Init, which reads the records file from it.
        StoreSetFolder(folder.path().string());
        ASSERT_TRUE(SteamAPI_Init());
        gPlayMode = PLAYMODE_NORMAL;
    }
    void TearDown() override
    {
        SteamAPI_Shutdown();
        // An empty override sends later code back to the folder taken from the environment.
        StoreSetFolder("");
        gPlayMode = PLAYMODE_NORMAL;
    }
    static int UnlockedCount()
    {
        int count = 0;
        // Walks every achievement index from 0 to ACHIEVEMENT_COUNT - 1.
        for (int a = 0; a < ACHIEVEMENT_COUNT; ++a) count += Unlocked(static_cast<Achievement>(a)) ? 1 : 0;
        return count;
    }

    TempFolder folder;
};

TEST(AchievementNames, FiftyFourNamesInStoreOrder)
{
    EXPECT_EQ(ACHIEVEMENT_COUNT, 54);
    EXPECT_STREQ(gAchievementNames[KILLBOSS_1_1], "KILLBOSS_1_1");
    EXPECT_STREQ(gAchievementNames[SAVESHIP], "SAVESHIP");
    EXPECT_STREQ(gAchievementNames[KILLBOSS_7_1], "KILLBOSS_7_1");
    EXPECT_STREQ(gAchievementNames[MAXPOWER_DECOY], "MAXPOWER_DECOY");
    EXPECT_STREQ(gAchievementNames[MAXPOWER_SLASH], "MAXPOWER_SLASH");
    EXPECT_STREQ(gAchievementNames[DESTROY_OMEGA_5], "DESTROY_OMEGA_5");
    EXPECT_STREQ(gAchievementNames[WARPDEATH_WALL], "WARPDEATH_WALL");
    EXPECT_STREQ(gAchievementNames[ALLACHIEVEMENTS], "ALLACHIEVEMENTS");
    // ALLACHIEVEMENTS is the last of the 54 indices.
    EXPECT_EQ(static_cast<int>(ALLACHIEVEMENTS), 53);
    // Compares every pair, 1431 comparisons for 54 names. Two equal names would share one entry in
    // the store's achievement set.
    for (int a = 0; a < ACHIEVEMENT_COUNT; ++a)
        for (int b = a + 1; b < ACHIEVEMENT_COUNT; ++b)
            EXPECT_STRNE(gAchievementNames[a], gAchievementNames[b]);
}

TEST_F(Achievements, UnlockReachesTheStoreAndPersists)
{
    UnlockAchievement(LOADSAVE);
    UnlockAchievement(LOADSAVE);   // already unlocked: only stores
    EXPECT_TRUE(Unlocked(LOADSAVE));
    EXPECT_EQ(UnlockedCount(), 1);
    // Shutdown writes the records and Init reads them back, so the check below sees what came from
    // the file.
    SteamAPI_Shutdown();
    ASSERT_TRUE(SteamAPI_Init());
    EXPECT_TRUE(Unlocked(LOADSAVE));
}

// What play earns is written to the records file while the game runs, within a second of
// frames, so that a game killed afterwards keeps it: an unlock on its own as much as a
// counted or raised statistic.
TEST_F(Achievements, WhatPlayEarnsReachesTheRecordsFileWithoutAShutDown)
{
    const struct {
        const char* what;
        void (*earn)();
        const char* line;
    } cases[] = {
        {"unlock", [] { UnlockAchievement(LOADSAVE); }, "achievement\tLOADSAVE"},
        {"destroy count", [] { CountEnemyDestroyed(); }, "STAT_DESTROY_3000\t1"},
        {"death count", [] { CountPlayerDeath(); }, "achievement\tDEATH_1"},
        {"continue count", [] { CountContinue(); }, "achievement\tCONTINUE_1"},
        {"max power", [] { RaiseMaxPowerStat(1, 3, 5); }, "STAT_MAXPOWER_WARP\t3"},
    };
    // This matches StoreFilePath, because SetUp set the folder override.
    const std::filesystem::path file = folder.path() / "store.txt";
    auto fileHolds = [&](const std::string& text) {
        std::ifstream in(file, std::ios::binary);
        const std::string content(std::istreambuf_iterator<char>(in), {});
        return content.find(text) != std::string::npos;
    };
    for (const auto& c : cases) {
        // Something else was written just before, so the records are on file and clean.
        SteamUserStats()->StatsSetInt("STAT_PLAY_FRAMES", 1);
        SteamUserStats()->StatsStore();
        // These calls use up a full write interval, so the earn below starts with the countdown
        // already at kStoreWriteInterval.
        for (int frame = 0; frame < 60; ++frame) SteamAPI_RunCallbacks();
        ASSERT_TRUE(fileHolds("STAT_PLAY_FRAMES\t1")) << c.what;
        // The line must be absent here, so finding it later shows that this earn wrote it.
        ASSERT_FALSE(fileHolds(c.line)) << c.what;

        c.earn();
        // In the first case, the flush at the first setup call leaves the countdown at 59 after
        // those 60 calls. The first call here then brings it to 60 and writes the change.
        for (int frame = 0; frame < 60; ++frame) SteamAPI_RunCallbacks();
        EXPECT_TRUE(fileHolds(c.line)) << c.what;
    }
}

TEST_F(Achievements, DestroyCounterUnlocksAtItsThresholdsAndStopsAtItsCap)
{
    // Setting the stat directly skips the unlocks in between. At 500 only DESTROY_500 unlocks, and
    // DESTROY_1500 stays locked.
    SteamUserStats()->StatsSetInt("STAT_DESTROY_3000", 499);
    CountEnemyDestroyed();
    EXPECT_EQ(Stat("STAT_DESTROY_3000"), 500);
    EXPECT_TRUE(Unlocked(DESTROY_500));
    EXPECT_FALSE(Unlocked(DESTROY_1500));

    SteamUserStats()->StatsSetInt("STAT_DESTROY_3000", 2999);
    CountEnemyDestroyed();
    // This count goes past the cap, so the stat stays at 3000.
    CountEnemyDestroyed();
    EXPECT_EQ(Stat("STAT_DESTROY_3000"), 3000);
    EXPECT_TRUE(Unlocked(DESTROY_1500));
    EXPECT_TRUE(Unlocked(DESTROY_3000));
}

// Each counter's achievements unlock on the very count that reaches their figure: the
// count one short leaves them locked.
TEST_F(Achievements, EachCounterUnlocksEachAchievementExactlyAtItsFigure)
{
    const struct {
        const char* stat;
        void (*count)();
        Achievement achievement;
        int32_t figure;
    } rows[] = {
        {"STAT_DESTROY_3000", CountEnemyDestroyed, DESTROY_500, 500},
        {"STAT_DESTROY_3000", CountEnemyDestroyed, DESTROY_1500, 1500},
        {"STAT_DESTROY_3000", CountEnemyDestroyed, DESTROY_3000, 3000},
        {"STAT_DEATH_20", CountPlayerDeath, DEATH_1, 1},
        {"STAT_DEATH_20", CountPlayerDeath, DEATH_5, 5},
        {"STAT_DEATH_20", CountPlayerDeath, DEATH_10, 10},
        {"STAT_DEATH_20", CountPlayerDeath, DEATH_20, 20},
        {"STAT_CONTINUE_3", CountContinue, CONTINUE_1, 1},
        {"STAT_CONTINUE_3", CountContinue, CONTINUE_2, 2},
        {"STAT_CONTINUE_3", CountContinue, CONTINUE_3, 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(gAchievementNames[r.achievement]);
        // Starts two below the figure and counts once to reach one short. For DESTROY_1500: 1498,
        // then 1499 (locked), then 1500 (unlocked). For a figure of 1 the stat starts at 0 and no
        // count is made.
        SteamUserStats()->StatsSetInt(r.stat, r.figure >= 2 ? r.figure - 2 : 0);
        if (r.figure >= 2) r.count();
        EXPECT_EQ(Stat(r.stat), r.figure - 1);
        EXPECT_FALSE(Unlocked(r.achievement)) << "one short";
        r.count();
        EXPECT_EQ(Stat(r.stat), r.figure);
        EXPECT_TRUE(Unlocked(r.achievement)) << "at the figure";
    }
}

TEST_F(Achievements, ADeathAtTheCapStillUnlocksAnyThresholdLeft)
{
    // The stat is at the cap with no death achievement unlocked yet. The count leaves the stat at
    // 20 but still unlocks all four.
    SteamUserStats()->StatsSetInt("STAT_DEATH_20", 20);
    CountPlayerDeath();
    EXPECT_EQ(Stat("STAT_DEATH_20"), 20);
    for (Achievement a : {DEATH_1, DEATH_5, DEATH_10, DEATH_20}) EXPECT_TRUE(Unlocked(a)) << gAchievementNames[a];
}

TEST_F(Achievements, ContinuesCountToThree)
{
    // Four continues against a cap of three. The stat stops at 3, and only the three continue
    // achievements unlock.
    for (int i = 1; i <= 4; ++i) CountContinue();
    EXPECT_EQ(Stat("STAT_CONTINUE_3"), 3);
    for (Achievement a : {CONTINUE_1, CONTINUE_2, CONTINUE_3}) EXPECT_TRUE(Unlocked(a));
    EXPECT_EQ(UnlockedCount(), 3);
}

TEST_F(Achievements, SkillPowersAndMaxPowerStatistics)
{
    // The levels are in skill-index order. The warp statistic takes index 1 (3), and omega takes
    // the last one (4).
    const uint16_t levels[SKILL_COUNT] = {8, 3, 5, 1, 2, 5, 4};
    for (int i = 0; i < SKILL_COUNT; ++i) gSkillLevels[i] = levels[i];
    // Omega's level of 4 is below the stored 5, and the expectation below keeps 5.
    SteamUserStats()->StatsSetInt("STAT_MAXPOWER_OMEGA", 5);   // never lowered
    UpdateMaxPowerStats();
    EXPECT_EQ(gSkillPowers[SKILL_WARP], 18);
    EXPECT_EQ(gSkillPowers[SKILL_DECOY], 120);
    EXPECT_EQ(gSkillPowers[SKILL_SHOT], 8);
    // 8 + 3 + 5 + 1 + 2 + 5 + 4 = 28.
    EXPECT_EQ(gTotalSkillLevel, 28);
    EXPECT_EQ(Stat("STAT_MAXPOWER_BASIC"), 8);
    EXPECT_EQ(Stat("STAT_MAXPOWER_WARP"), 3);
    EXPECT_EQ(Stat("STAT_MAXPOWER_SLASH"), 5);
    EXPECT_EQ(Stat("STAT_MAXPOWER_SHOCK"), 1);
    EXPECT_EQ(Stat("STAT_MAXPOWER_DECOY"), 2);
    EXPECT_EQ(Stat("STAT_MAXPOWER_SHIELD"), 5);
    EXPECT_EQ(Stat("STAT_MAXPOWER_OMEGA"), 5);
    EXPECT_EQ(UnlockedCount(), 0);   // the statistics unlock nothing by themselves
    // Asking for 9 on the warp statistic is expected to store 5.
    RaiseMaxPowerStat(1, 9, 5);      // capped
    EXPECT_EQ(Stat("STAT_MAXPOWER_WARP"), 5);
}

TEST_F(Achievements, OnlyWatchingTheStageResultTheHeartsAndTheEndingUnlockDuringAReplayOrTheDemo)
{
    // Replay and demo modes go through the same steps and must give the same result.
    for (uint16_t mode : {uint16_t{PLAYMODE_REPLAY}, uint16_t{PLAYMODE_DEMO}}) {
        gPlayMode = mode;
        const uint16_t levels[SKILL_COUNT] = {5, 3, 1, 1, 2, 1, 1};
        for (int i = 0; i < SKILL_COUNT; ++i) gSkillLevels[i] = levels[i];
        // Set directly, so 499 is in the records. The count that would reach 500 must leave it
        // there.
        SteamUserStats()->StatsSetInt("STAT_DESTROY_3000", 499);
        CountEnemyDestroyed();
        CountPlayerDeath();
        CountContinue();
        UpdateMaxPowerStats();
        UnlockAchievement(KILLBOSS_1_1);
        EXPECT_EQ(Stat("STAT_DESTROY_3000"), 499);
        EXPECT_EQ(Stat("STAT_DEATH_20"), 0);
        EXPECT_EQ(Stat("STAT_CONTINUE_3"), 0);
        EXPECT_EQ(Stat("STAT_MAXPOWER_WARP"), 0);
        // Powers are still computed in these modes. Only the statistics and unlocks are held back.
        EXPECT_EQ(gSkillPowers[SKILL_WARP], 18);   // the run itself still needs its powers
        EXPECT_EQ(UnlockedCount(), 0);
    }
    // Starting to watch a replay is what that achievement is for, and a replay whose stage
    // result, hearts or ending earn one earns it as the run did.
    gPlayMode = PLAYMODE_REPLAY;
    // In replay mode, each of these seven unlocks through UnlockAchievement.
    for (Achievement a : {WATCHREPLAY, STAGECLEAR_HARD, STAGECLEAR_INSANE, STAGECLEAR_SRANK, GETHEARTS, GOODEND, BADEND}) {
        UnlockAchievement(a);
        EXPECT_TRUE(Unlocked(a)) << gAchievementNames[a];
    }
}

TEST_F(Achievements, ResumedRunsCountLikeNormalOnes)
{
    // A resumed run counts deaths just as normal play does.
    gPlayMode = PLAYMODE_RESUMED;
    CountPlayerDeath();
    EXPECT_TRUE(Unlocked(DEATH_1));
}

}  // namespace
