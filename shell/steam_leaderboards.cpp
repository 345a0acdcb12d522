/*
 * Wraps the store's leaderboard calls in one object. RequestLeaderboard starts an asynchronous
 * find whose reply reaches OnLeaderboardFound through findCall and stores the board handle or sets
 * error 1. SubmitScore then uploads gScore with seven detail values, keeping the best, and
 * OnScoreSubmitted turns the reply into the upload state.
 */
#include "shell/steam_leaderboards.h"

#include "core/play_state.h"
#include "core/run_state.h"

CSteamLeaderboards* gLeaderboards = nullptr;

CSteamLeaderboards::CSteamLeaderboards() : error(0), state(LB_IDLE), leaderboard(0) {}

void CSteamLeaderboards::RequestLeaderboard(const char* name)
{
    state = LB_FINDING;
    error = 0;
    leaderboard = 0;
    findCall.Set(SteamUserStats()->LeaderboardFind(name != nullptr ? name : ""), this,
                 &CSteamLeaderboards::OnLeaderboardFound);
}

void CSteamLeaderboards::OnLeaderboardFound(LeaderboardFindResult_t* result, bool ioFailure)
{
    if (result->m_bLeaderboardFound && !ioFailure)
        leaderboard = result->m_hSteamLeaderboard;
    else
        error = 1;
}

bool CSteamLeaderboards::SubmitScore(const int32_t details[7])
{
    // A failed find (error 1) is kept while an earlier upload failure is cleared. With no handle
    // yet, nothing is sent and false comes back.
    if (error != 1) error = 0;
    state = LB_UPLOADING;
    if (leaderboard == 0) return false;
    uploadCall.Set(SteamUserStats()->LeaderboardUploadScore(leaderboard, k_ELeaderboardUploadScoreMethodKeepBest,
                                                           gScore, details, 7),
                   this, &CSteamLeaderboards::OnScoreSubmitted);
    return true;
}

void CSteamLeaderboards::OnScoreSubmitted(LeaderboardScoreUploaded_t* result, bool ioFailure)
{
    if (result->m_bSuccess && !ioFailure) {
        state = result->m_bScoreChanged ? LB_UPLOAD_CHANGED : LB_UPLOAD_UNCHANGED;
    } else {
        error = 2;
        state = LB_UPLOAD_UNCHANGED;
    }
}

const char* LeaderboardNameOf(int difficulty)
{
    static const char* const names[] = {"All Stages - Easy", "All Stages - Normal", "All Stages - Hard",
                                        "All Stages - Insane"};
    if (difficulty < 0 || difficulty >= 4) return nullptr;
    return names[difficulty];
}
