// What the store recorded, read back for tests: a stat's value and whether an achievement
// is unlocked. The store must be up (SteamAPI_Init) when these are called.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/achievements.h"
#include "store/steam_api.h"

inline int32_t Stat(const char* name)
{
    int32_t value = -1;
    EXPECT_TRUE(SteamUserStats()->StatsGetInt(name, &value));
    return value;
}

inline bool Unlocked(Achievement a)
{
    bool unlocked = false;
    EXPECT_TRUE(SteamUserStats()->AchievementIsUnlocked(gAchievementNames[a], &unlocked));
    return unlocked;
}
