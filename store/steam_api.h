// The store client, kept locally: statistics, achievements and each leaderboard's
// best score live in a small file of the store's own (not under the game's Option
// folder). What StatsStore asks for is written in SteamAPI_RunCallbacks, at most once
// every 60 calls so that a burst of stores costs one write, and at SteamAPI_Shutdown.
// Call results are queued and delivered once each inside
// SteamAPI_RunCallbacks, on the calling thread.
#pragma once

#include <cstdint>
#include <string>

using SteamAPICall_t = uint64_t;
using SteamLeaderboard_t = uint64_t;
constexpr SteamAPICall_t k_uAPICallInvalid = 0;

struct LeaderboardFindResult_t {
    SteamLeaderboard_t m_hSteamLeaderboard;      // 0 = none
    uint8_t m_bLeaderboardFound;
};

struct LeaderboardScoreUploaded_t {
    uint8_t m_bSuccess;
    SteamLeaderboard_t m_hSteamLeaderboard;
    int32_t m_nScore;
    uint8_t m_bScoreChanged;
    int m_nGlobalRankNew;
    int m_nGlobalRankPrevious;
};

constexpr int k_ELeaderboardUploadScoreMethodKeepBest = 1;

// A bound receiver of one call's result. Deliver gets a pointer to the result
// record of the call's type and the I/O-failure flag.
class StoreCallResultBinding {
public:
    virtual ~StoreCallResultBinding() = default;
    virtual void Deliver(const void* result, bool ioFailure) = 0;
};

bool SteamAPI_Init();
void SteamAPI_RunCallbacks();
void SteamAPI_Shutdown();
void SteamAPI_RegisterCallResult(StoreCallResultBinding* binding, SteamAPICall_t call);
void SteamAPI_UnregisterCallResult(StoreCallResultBinding* binding, SteamAPICall_t call);

class ISteamUserStats {
public:
    bool StatsRequestCurrent();
    bool StatsGetInt(const char* name, int32_t* value);
    bool StatsSetInt(const char* name, int32_t value);
    bool StatsStore();
    bool AchievementIsUnlocked(const char* name, bool* unlocked);
    bool AchievementUnlock(const char* name);
    SteamAPICall_t LeaderboardFind(const char* name);
    SteamAPICall_t LeaderboardUploadScore(SteamLeaderboard_t board, int method, int32_t score,
                                          const int32_t* details, int detailCount);
};

class ISteamApps {
public:
    const char* AppsGetLanguage();
};

ISteamUserStats* SteamUserStats();
ISteamApps* SteamApps();

// Where the store keeps its file: $KORVANE_STORE_DIR, else $XDG_DATA_HOME/korvane,
// else ~/.local/share/korvane. Tests point it at a temporary folder.
void StoreSetFolder(const std::string& folder);

// The language AppsGetLanguage reports in place of the one it reads from the locale, so
// tests can hand the game any answer a store may give; null goes back to the locale.
void StoreSetLanguageForTesting(const char* language);

// Binds one pending call's result to a member function of an object. Setting it to a
// new call first drops the pending one, so an outstanding result is never delivered;
// it also drops it when destroyed.
template <class Receiver, class Result>
class StoreCallResult final : public StoreCallResultBinding {
public:
    using Handler = void (Receiver::*)(Result* result, bool ioFailure);

    StoreCallResult() = default;
    StoreCallResult(const StoreCallResult&) = delete;
    StoreCallResult& operator=(const StoreCallResult&) = delete;
    ~StoreCallResult() override { Cancel(); }

    void Set(SteamAPICall_t call, Receiver* receiver, Handler handler)
    {
        Cancel();
        call_ = call;
        receiver_ = receiver;
        handler_ = handler;
        if (call_ != k_uAPICallInvalid) SteamAPI_RegisterCallResult(this, call_);
    }

    void Cancel()
    {
        if (call_ != k_uAPICallInvalid) SteamAPI_UnregisterCallResult(this, call_);
        call_ = k_uAPICallInvalid;
    }

    bool IsActive() const { return call_ != k_uAPICallInvalid; }

    void Deliver(const void* result, bool ioFailure) override
    {
        call_ = k_uAPICallInvalid;   // delivered once: nothing left to drop
        Result copy = *static_cast<const Result*>(result);
        if (receiver_ != nullptr && handler_ != nullptr) (receiver_->*handler_)(&copy, ioFailure);
    }

private:
    SteamAPICall_t call_ = k_uAPICallInvalid;
    Receiver* receiver_ = nullptr;
    Handler handler_ = nullptr;
};
