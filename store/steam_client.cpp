// Start-up, shut-down, the store's folder and the delivery of call results.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "store/store_state.h"

StoreState& Store()
{
    static StoreState state;
    return state;
}

void StoreSetFolder(const std::string& folder)
{
    Store().folderOverride = folder;
}

std::string StoreFolder()
{
    const StoreState& s = Store();
    if (!s.folderOverride.empty()) return s.folderOverride;
    if (const char* dir = std::getenv("KORVANE_STORE_DIR"); dir && *dir) return dir;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/korvane";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/korvane";
    return ".korvane-store";   // no home at all: keep the records beside the game
}

std::string StoreFilePath()
{
    return StoreFolder() + "/store.txt";
}

std::string StoreDamagedFilePath()
{
    return StoreFilePath() + ".damaged";
}

bool StoreFlushRecords()
{
    StoreState& s = Store();
    if (!s.dirty) return true;
    if (!StoreWriteRecords(StoreFilePath(), s.records)) return false;
    s.dirty = false;
    s.storeRequested = false;
    s.callbacksSinceWrite = 0;
    return true;
}

bool SteamAPI_Init()
{
    StoreState& s = Store();
    bool damaged = false;
    s.records = StoreReadRecords(StoreFilePath(), &damaged);
    // Starting from empty records would overwrite the file at the first store: keep it
    // aside, as it may be a hand edit or a copy gone wrong of the player's records.
    if (damaged) std::rename(StoreFilePath().c_str(), StoreDamagedFilePath().c_str());
    s.boards.clear();
    s.pending.clear();
    s.bindings.clear();
    s.dirty = false;
    s.storeRequested = false;
    s.callbacksSinceWrite = kStoreWriteInterval;   // the first store is written at once
    s.initialized = true;
    return true;
}

void SteamAPI_Shutdown()
{
    StoreState& s = Store();
    if (!s.initialized) return;
    StoreFlushRecords();
    s.initialized = false;
    s.pending.clear();
    s.bindings.clear();
    s.boards.clear();
}

SteamAPICall_t StoreQueueResult(StorePendingResult result)
{
    StoreState& s = Store();
    result.call = s.nextCall++;
    s.pending.push_back(result);
    return result.call;
}

void SteamAPI_RegisterCallResult(StoreCallResultBinding* binding, SteamAPICall_t call)
{
    if (binding == nullptr || call == k_uAPICallInvalid) return;
    Store().bindings[call] = binding;
}

void SteamAPI_UnregisterCallResult(StoreCallResultBinding* binding, SteamAPICall_t call)
{
    auto& bindings = Store().bindings;
    auto it = bindings.find(call);
    if (it != bindings.end() && it->second == binding) bindings.erase(it);
}

void SteamAPI_RunCallbacks()
{
    StoreState& s = Store();
    if (!s.initialized) return;
    if (s.callbacksSinceWrite < kStoreWriteInterval) ++s.callbacksSinceWrite;
    if (s.storeRequested && s.callbacksSinceWrite >= kStoreWriteInterval) StoreFlushRecords();
    // Results of calls made while delivering wait for the next round, as a receiver
    // may start a new call from inside its own delivery.
    std::vector<StorePendingResult> ready;
    ready.swap(s.pending);
    for (const StorePendingResult& result : ready) {
        // Looked up at delivery time: an earlier delivery may have unregistered it.
        auto it = s.bindings.find(result.call);
        if (it == s.bindings.end()) continue;   // nobody bound: the result is dropped
        StoreCallResultBinding* binding = it->second;
        s.bindings.erase(it);
        if (result.kind == StoreResultKind::LeaderboardFound)
            binding->Deliver(&result.found, false);
        else
            binding->Deliver(&result.uploaded, false);
    }
}

ISteamUserStats* SteamUserStats()
{
    static ISteamUserStats stats;
    return &stats;
}

ISteamApps* SteamApps()
{
    static ISteamApps apps;
    return &apps;
}
