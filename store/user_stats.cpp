// Statistics and achievements, kept in the store's records file.
#include <cstring>
#include <string>

#include "store/store_state.h"

namespace {

// Names go into a tab-separated line file: refuse what would break a line.
bool UsableName(const char* name)
{
    // Null and empty names are refused as well.
    if (name == nullptr || *name == '\0') return false;
    return std::strpbrk(name, "\t\r\n") == nullptr;
}

}  // namespace

bool ISteamUserStats::StatsRequestCurrent()
{
    // Nothing is fetched, because the records were read at SteamAPI_Init. This only reports
    // whether the store is running.
    return Store().initialized;
}

bool ISteamUserStats::StatsGetInt(const char* name, int32_t* value)
{
    StoreState& s = Store();
    if (!s.initialized || !UsableName(name) || value == nullptr) return false;
    auto it = s.records.stats.find(name);
    *value = it == s.records.stats.end() ? 0 : it->second;
    return true;
}

bool ISteamUserStats::StatsSetInt(const char* name, int32_t value)
{
    StoreState& s = Store();
    if (!s.initialized || !UsableName(name)) return false;
    auto [it, added] = s.records.stats.try_emplace(name, value);
    // Only a real change marks the records dirty, so setting a stat to its current value causes no
    // write.
    if (added || it->second != value) s.dirty = true;
    it->second = value;
    return true;
}

bool ISteamUserStats::StatsStore()
{
    StoreState& s = Store();
    if (!s.initialized) return false;
    // This only flags the request, and only when something changed. SteamAPI_RunCallbacks writes
    // once kStoreWriteInterval calls have passed since the last write.
    if (s.dirty) s.storeRequested = true;
    return true;
}

bool ISteamUserStats::AchievementIsUnlocked(const char* name, bool* unlocked)
{
    StoreState& s = Store();
    if (!s.initialized || !UsableName(name) || unlocked == nullptr) return false;
    *unlocked = s.records.achievements.count(name) != 0;
    return true;
}

bool ISteamUserStats::AchievementUnlock(const char* name)
{
    StoreState& s = Store();
    if (!s.initialized || !UsableName(name)) return false;
    // A second unlock of the same name changes nothing.
    if (s.records.achievements.insert(name).second) s.dirty = true;
    return true;
}
