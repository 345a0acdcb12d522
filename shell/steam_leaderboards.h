// The per-difficulty leaderboards: the board is found when a difficulty is chosen,
// and a normal run's score is uploaded to it when the run ends.
#pragma once

#include <cstdint>

#include "store/steam_api.h"

enum LeaderboardState : int32_t {
    LB_IDLE = 0, LB_FINDING = 1, LB_UPLOADING = 2, LB_UPLOAD_UNCHANGED = 3, LB_UPLOAD_CHANGED = 4
};

class CSteamLeaderboards {
public:
    CSteamLeaderboards();

    void RequestLeaderboard(const char* name);
    bool SubmitScore(const int32_t details[7]);
    void OnLeaderboardFound(LeaderboardFindResult_t* result, bool ioFailure);
    void OnScoreSubmitted(LeaderboardScoreUploaded_t* result, bool ioFailure);

    int32_t error;       // 0 none, 1 board not found, 2 last upload failed
    int32_t state;       // LeaderboardState
    StoreCallResult<CSteamLeaderboards, LeaderboardFindResult_t> findCall;
    StoreCallResult<CSteamLeaderboards, LeaderboardScoreUploaded_t> uploadCall;
    SteamLeaderboard_t leaderboard;
};

// Created at start-up once the store has started; null means no board operation.
extern CSteamLeaderboards* gLeaderboards;

// The board of a difficulty, or null for one without a board (ULTRA).
const char* LeaderboardNameOf(int difficulty);
