#include <gtest/gtest.h>

#include "core/play_state.h"
#include "core/run_state.h"
#include "shell/steam_leaderboards.h"
#include "store/steam_api.h"
#include "tests/kept_game_state.h"
#include "tests/temp_folder.h"

namespace {

class Leaderboards : public GameStateTest {
protected:
    void SetUp() override
    {
        StoreSetFolder(folder.path().string());
        ASSERT_TRUE(SteamAPI_Init());
        gScore = 0;
    }
    void TearDown() override
    {
        SteamAPI_Shutdown();
        StoreSetFolder("");
    }

    TempFolder folder;
    const int32_t details[7] = {3, 18, 2, 1, 120, 1, 0};
};

TEST_F(Leaderboards, FindThenUploadThroughCallResults)
{
    CSteamLeaderboards boards;
    EXPECT_EQ(boards.state, LB_IDLE);
    boards.RequestLeaderboard(LeaderboardNameOf(DIFF_HARD));
    EXPECT_EQ(boards.state, LB_FINDING);
    EXPECT_EQ(boards.leaderboard, 0u);   // nothing arrives before RunCallbacks
    SteamAPI_RunCallbacks();
    ASSERT_NE(boards.leaderboard, 0u);
    EXPECT_EQ(boards.error, 0);

    gScore = 1234500;
    EXPECT_TRUE(boards.SubmitScore(details));
    EXPECT_EQ(boards.state, LB_UPLOADING);
    SteamAPI_RunCallbacks();
    EXPECT_EQ(boards.state, LB_UPLOAD_CHANGED);

    gScore = 1000;   // worse than the stored best
    EXPECT_TRUE(boards.SubmitScore(details));
    SteamAPI_RunCallbacks();
    EXPECT_EQ(boards.state, LB_UPLOAD_UNCHANGED);
    EXPECT_EQ(boards.error, 0);
}

TEST_F(Leaderboards, NoBoardNoUpload)
{
    CSteamLeaderboards boards;
    EXPECT_FALSE(boards.SubmitScore(details));   // never searched
    EXPECT_EQ(boards.state, LB_UPLOADING);
    boards.RequestLeaderboard("");                 // the title's main screen clears the board
    SteamAPI_RunCallbacks();
    EXPECT_EQ(boards.leaderboard, 0u);
    EXPECT_EQ(boards.error, 1);
    EXPECT_FALSE(boards.SubmitScore(details));
    EXPECT_EQ(boards.error, 1);                    // a missing board stays reported
    SteamAPI_RunCallbacks();
    EXPECT_EQ(boards.state, LB_UPLOADING);         // no result ever arrives
}

TEST_F(Leaderboards, ABoardChosenThenClearedBeforeTheResultUploadsNothing)
{
    CSteamLeaderboards boards;
    boards.RequestLeaderboard(LeaderboardNameOf(DIFF_NORMAL));
    SteamAPI_RunCallbacks();
    ASSERT_NE(boards.leaderboard, 0u);
    boards.RequestLeaderboard("");
    SteamAPI_RunCallbacks();
    EXPECT_FALSE(boards.SubmitScore(details));
}

TEST_F(Leaderboards, ASecondSearchDropsTheFirst)
{
    CSteamLeaderboards boards;
    boards.RequestLeaderboard(LeaderboardNameOf(DIFF_HARD));
    boards.RequestLeaderboard("");   // before the first result arrived
    SteamAPI_RunCallbacks();
    SteamAPI_RunCallbacks();
    EXPECT_EQ(boards.leaderboard, 0u);   // only the second result was delivered
    EXPECT_EQ(boards.error, 1);

    boards.RequestLeaderboard("");
    boards.RequestLeaderboard(LeaderboardNameOf(DIFF_EASY));
    SteamAPI_RunCallbacks();
    EXPECT_NE(boards.leaderboard, 0u);
    EXPECT_EQ(boards.error, 0);
}

TEST_F(Leaderboards, FailedResultsAreRecordedAndKeepNoBoard)
{
    struct FindCase {
        uint8_t found;
        bool ioFailure;
        SteamLeaderboard_t board;
        int32_t error;
    };
    const FindCase finds[] = {
        {1, false, 7, 0},
        {1, true, 0, 1},    // an I/O failure is a failed search even when it says found
        {0, false, 0, 1},
    };
    for (const FindCase& c : finds) {
        CSteamLeaderboards boards;
        boards.state = LB_FINDING;
        LeaderboardFindResult_t result{7, c.found};
        boards.OnLeaderboardFound(&result, c.ioFailure);
        EXPECT_EQ(boards.leaderboard, c.board) << int{c.found} << c.ioFailure;
        EXPECT_EQ(boards.error, c.error) << int{c.found} << c.ioFailure;
        EXPECT_EQ(boards.state, LB_FINDING);
    }

    struct UploadCase {
        uint8_t success, changed;
        bool ioFailure;
        int32_t state, error;
    };
    const UploadCase uploads[] = {
        {1, 1, false, LB_UPLOAD_CHANGED, 0},
        {1, 0, false, LB_UPLOAD_UNCHANGED, 0},
        {1, 1, true, LB_UPLOAD_UNCHANGED, 2},
        {0, 1, false, LB_UPLOAD_UNCHANGED, 2},
    };
    for (const UploadCase& c : uploads) {
        CSteamLeaderboards boards;
        boards.state = LB_UPLOADING;
        LeaderboardScoreUploaded_t result{};
        result.m_bSuccess = c.success;
        result.m_bScoreChanged = c.changed;
        boards.OnScoreSubmitted(&result, c.ioFailure);
        EXPECT_EQ(boards.state, c.state) << int{c.success} << int{c.changed} << c.ioFailure;
        EXPECT_EQ(boards.error, c.error) << int{c.success} << int{c.changed} << c.ioFailure;
        // A failed upload is forgotten at the next submit; only a missing board stays.
        boards.SubmitScore(details);
        EXPECT_EQ(boards.error, 0) << int{c.success} << int{c.changed} << c.ioFailure;
    }
}

TEST_F(Leaderboards, AnObjectGoneBeforeItsResultIsNeverCalled)
{
    {
        CSteamLeaderboards boards;
        boards.RequestLeaderboard(LeaderboardNameOf(DIFF_INSANE));
    }
    SteamAPI_RunCallbacks();   // under the sanitizers a delivery here would be a use after free
    SUCCEED();
}

TEST(LeaderboardNames, OneBoardForEachDifficultyButUltra)
{
    EXPECT_STREQ(LeaderboardNameOf(DIFF_EASY), "All Stages - Easy");
    EXPECT_STREQ(LeaderboardNameOf(DIFF_NORMAL), "All Stages - Normal");
    EXPECT_STREQ(LeaderboardNameOf(DIFF_HARD), "All Stages - Hard");
    EXPECT_STREQ(LeaderboardNameOf(DIFF_INSANE), "All Stages - Insane");
    EXPECT_EQ(LeaderboardNameOf(DIFF_ULTRA), nullptr);
}

}  // namespace
