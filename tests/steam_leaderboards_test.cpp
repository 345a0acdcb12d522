#include <gtest/gtest.h>

#include "playfield/play_state.h"
#include "shell/run_state.h"
#include "shell/steam_leaderboards.h"
#include "store/steam_api.h"
#include "tests/temp_folder.h"

namespace {

class Leaderboards : public testing::Test {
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
        gScore = 0;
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
