// What the local store keeps between calls: the user's statistics, unlocked
// achievements and leaderboard bests (all saved in the store's own file), the boards
// found in this session, and the call results waiting for SteamAPI_RunCallbacks.
// Internal to store/.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "store/steam_api.h"

struct StoreRecords {
    std::map<std::string, int32_t> stats;
    std::set<std::string> achievements;
    std::map<std::string, int32_t> boardBests;
};

enum class StoreResultKind { LeaderboardFound, ScoreUploaded };

struct StorePendingResult {
    SteamAPICall_t call;
    StoreResultKind kind;
    LeaderboardFindResult_t found;
    LeaderboardScoreUploaded_t uploaded;
};

struct StoreState {
    bool initialized = false;
    std::string folderOverride;               // set by StoreSetFolder; empty = from the environment
    StoreRecords records;
    std::vector<std::string> boards;          // handle = index + 1
    std::vector<StorePendingResult> pending;  // in the order the calls were made
    std::map<SteamAPICall_t, StoreCallResultBinding*> bindings;
    SteamAPICall_t nextCall = 1;
    // Records changed since they were last written, and whether the game asked for
    // them to be stored. The write itself waits for RunCallbacks, at most once every
    // kStoreWriteInterval calls, so a burst of stores costs the frame loop one write.
    bool dirty = false;
    bool storeRequested = false;
    int callbacksSinceWrite = 0;
};

constexpr int kStoreWriteInterval = 60;

// Writes the records now when they changed; false when the write failed (they stay
// marked as changed).
bool StoreFlushRecords();

StoreState& Store();

// The folder and file the store keeps its records in.
std::string StoreFolder();
std::string StoreFilePath();

// Reads the records file; a missing or damaged file gives empty records. `damaged`
// (when given) tells whether there was a file with something in it that did not read.
StoreRecords StoreReadRecords(const std::string& path, bool* damaged = nullptr);

// Where a records file that did not read is kept, so the next store does not
// overwrite what may still be the player's records.
std::string StoreDamagedFilePath();
// Writes the records whole (temporary file renamed over the old one); false when it
// could not, and then the old file is untouched.
bool StoreWriteRecords(const std::string& path, const StoreRecords& records);

// Queues a result for delivery in the next SteamAPI_RunCallbacks; returns its handle.
SteamAPICall_t StoreQueueResult(StorePendingResult result);
