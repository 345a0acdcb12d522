// Leaderboards: a board is found by any non-empty name; each keeps this user's best
// score in the records file. Results arrive through SteamAPI_RunCallbacks.
#include <cstring>
#include <string>
#include <utility>

#include "store/store_state.h"

namespace {

// Upper bound on detailCount. The details are checked but never kept.
constexpr int kMaxDetails = 64;

}  // namespace

SteamAPICall_t ISteamUserStats::LeaderboardFind(const char* name)
{
    StoreState& s = Store();
    // Before SteamAPI_Init or after SteamAPI_Shutdown nothing is queued, and 0 is returned, so
    // StoreCallResult::Set registers nothing.
    if (!s.initialized) return k_uAPICallInvalid;
    StorePendingResult result{};
    result.kind = StoreResultKind::LeaderboardFound;
    // Names with a tab or line break would break the records file's lines. A refused name still
    // queues a result, with handle 0 and found flag 0.
    if (name != nullptr && *name != '\0' && std::strpbrk(name, "\t\r\n") == nullptr) {
        std::size_t index = 0;
        while (index < s.boards.size() && s.boards[index] != name) ++index;
        // Boards last only for the session: the first find of a name appends it. Finding "a", then
        // "b", then "a" gives handles 1, 2, 1.
        if (index == s.boards.size()) s.boards.emplace_back(name);
        result.found.m_hSteamLeaderboard = index + 1;
        result.found.m_bLeaderboardFound = 1;
    }
    return StoreQueueResult(result);
}

SteamAPICall_t ISteamUserStats::LeaderboardUploadScore(SteamLeaderboard_t board, int method, int32_t score,
                                                       const int32_t* details, int detailCount)
{
    StoreState& s = Store();
    if (!s.initialized) return k_uAPICallInvalid;
    StorePendingResult result{};
    result.kind = StoreResultKind::ScoreUploaded;
    result.uploaded.m_hSteamLeaderboard = board;
    result.uploaded.m_nScore = score;
    // Handles are index + 1, so 0 and any handle past this session's boards are unknown. An
    // unknown board or bad details still queue a result, with success 0.
    const bool knownBoard = board >= 1 && board <= s.boards.size();
    const bool detailsOk = detailCount >= 0 && detailCount <= kMaxDetails && (detailCount == 0 || details != nullptr);
    if (knownBoard && detailsOk) {
        const std::string& name = s.boards[board - 1];
        auto it = s.records.boardBests.find(name);
        const bool hadBest = it != s.records.boardBests.end();
        // With keep-best, an equal or lower score leaves the best as it is and still reports
        // success. Any other method overwrites, even with a lower score.
        const bool keepOld = method == k_ELeaderboardUploadScoreMethodKeepBest && hadBest && it->second >= score;
        // One player on a local board: rank 1 once there is any score.
        result.uploaded.m_nGlobalRankPrevious = hadBest ? 1 : 0;
        result.uploaded.m_nGlobalRankNew = 1;
        if (keepOld) {
            result.uploaded.m_bSuccess = 1;
            result.uploaded.m_bScoreChanged = 0;
        } else {
            // The change goes to a copy, so a failed write leaves the in-memory best as it was and
            // the result keeps success 0.
            StoreRecords updated = s.records;
            updated.boardBests[name] = score;
            // A score the store could not keep is reported as a failed upload.
            if (StoreWriteRecords(StoreFilePath(), updated)) {
                s.records = std::move(updated);
                // The copy also carries any unwritten stat or achievement change, so the change
                // flags and the write countdown are reset as after a flush.
                s.dirty = false;
                s.storeRequested = false;
                s.callbacksSinceWrite = 0;
                result.uploaded.m_bSuccess = 1;
                result.uploaded.m_bScoreChanged = 1;
            }
        }
    }
    return StoreQueueResult(result);
}
