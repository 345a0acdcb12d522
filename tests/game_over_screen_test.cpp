#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/achievements.h"
#include "core/input.h"
#include "core/music.h"
#include "core/play_state.h"
#include "core/replay_log.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "shell/frame_end.h"
#include "shell/game_over_screen.h"
#include "shell/option_files.h"
#include "shell/replay_files.h"
#include "shell/steam_leaderboards.h"
#include "shell/win_main.h"
#include "store/steam_api.h"
#include "tests/file_fixtures.h"
#include "tests/kept_game_state.h"
#include "tests/key_script.h"
#include "tests/store_stats.h"
#include "tests/temp_folder.h"
#include "tests/wav_fixture.h"

namespace {

constexpr SDL_Scancode CONFIRM = SDL_SCANCODE_RETURN;

using GameOverMenu = GameStateTest;

TEST_F(GameOverMenu, LowestItemByPlayModeAndEnd)
{
    struct Row {
        uint16_t playMode;
        bool isGameEnd;
        uint16_t lowest;
    };
    const Row rows[] = {
        {PLAYMODE_NORMAL, false, 0},  {PLAYMODE_NORMAL, true, 0},  {PLAYMODE_RESUMED, false, 1},
        {PLAYMODE_RESUMED, true, 1},  {PLAYMODE_REPLAY, false, 2}, {PLAYMODE_REPLAY, true, 1},
    };
    for (const Row& r : rows) {
        gPlayMode = r.playMode;
        EXPECT_EQ(GameOverLowestItem(r.isGameEnd, r.playMode == PLAYMODE_NORMAL), r.lowest)
            << "mode " << r.playMode << (r.isGameEnd ? " GAME END" : " GAME OVER");
    }
    gPlayMode = PLAYMODE_NORMAL;
    EXPECT_EQ(GameOverLowestItem(false, false), 1);   // a normal run whose replay cannot be saved
}

class GameOverScreen : public GameStateTest {
protected:
    void SetUp() override
    {
        StoreSetFolder((folder_.path() / "store").string());
        ASSERT_TRUE(SteamAPI_Init());
        gLeaderboards = &boards_;
        boards_.state = LB_IDLE;
        boards_.error = 0;
        gFastForwardPhase = 0;
        gSoftRestart = 0;
        gLastFrameMillis = 1000;
        SetDefaultKeyBindings();
        SetDefaultPadBindings();
        for (uint32_t& f : gKeyFrames) f = 0;
        for (uint32_t& f : gButtonFrames) f = 0;
        gStage = 3;
        gDifficulty = DIFF_HARD;
        std::snprintf(gDifficultyNames[DIFF_HARD], sizeof gDifficultyNames[DIFF_HARD], "HARD");   // the replay's name
        gEndReason = END_GAME_OVER;
        gScore = 1234500;
        for (int d = 0; d < DIFFICULTY_COUNT; ++d) gHiScores[d] = gBestRanks[d] = 0;
        gHiScores[DIFF_HARD] = 1000;
        gBestRanks[DIFF_HARD] = 1020304;
        const uint16_t ranks[STAGE_RANK_COUNT] = {3, 2, 0, 0, 0, 0, 0};
        for (int k = 0; k < STAGE_RANK_COUNT; ++k) gStageRanks[k] = ranks[k];
        gContinues = 0;
        gContinued = 0;
        gReplayLog = {DIFF_HARD, 1, 1, 1, 0, 0, 0, 0, 16, 16, 18};
        gReplayPos = static_cast<int32_t>(gReplayLog.size());
    }
    void TearDown() override
    {
        SteamAPI_Shutdown();
        StoreSetFolder("");
    }

    bool Run(bool isGameEnd, KeyScript script)
    {
        script_ = std::move(script);
        script_.Install(clock_);
        return RunGameOverScreen(isGameEnd);
    }

    // Each sound-effect slot gets a stand-in handle of its own, so that the sounds started
    // name their slots (the music's do not count).
    static void WatchSoundSlots(std::vector<int>& started)
    {
        for (int slot = 0; slot < SE_SLOT_COUNT; ++slot) {
            gSeHandles[slot] = 7000 + slot;
            gSeRequest[slot] = 0;
            gSeCooldown[slot] = 0;
        }
        gSeVolume = 100;
        SetSoundStartWatcherForTesting([&started](int sound, int) {
            if (sound >= 7000 && sound < 7000 + SE_SLOT_COUNT) started.push_back(sound - 7000);
        });
    }

    TempFolder folder_{true};
    KitSession kit_;
    ScriptedClock clock_{1000};
    KeyScript script_;
    CSteamLeaderboards boards_;
};

struct EndCase {
    const char* name;
    uint16_t playMode;
    bool isGameEnd;
    int32_t score;
    uint16_t continuesBefore;
    bool recordsWritten;       // high score, best ranks and the upload
    bool replaySaved;
    std::vector<Achievement> unlocked;
    bool continued;            // CONTINUE chosen: the stage is played again
    int frames;
};

// The player confirms twice: at frame 20 and 22. In a normal run the first confirm saves
// the replay and moves to the next item, which the second confirm takes; elsewhere the
// first confirm takes the lowest item. A choice closes the screen 8 frames later.
TEST_F(GameOverScreen, RecordsAchievementsAndChoicesByPlayMode)
{
    const EndCase cases[] = {
        {"normal GAME OVER", PLAYMODE_NORMAL, false, 1234500, 0, true, true, {GAMEOVER}, true, 31},
        {"normal GAME END", PLAYMODE_NORMAL, true, 3000001, 0, true, true, {GAMECLEAR_1CC, GAMECLEAR_HISCORE}, false,
         31},
        {"normal GAME END at 3,000,000 after a continue", PLAYMODE_NORMAL, true, 3000000, 1, true, true, {}, false,
         31},
        {"resumed GAME OVER", PLAYMODE_RESUMED, false, 1234500, 0, false, false, {GAMEOVER}, true, 29},
        {"resumed GAME END", PLAYMODE_RESUMED, true, 3000001, 0, false, false, {}, false, 29},
        {"replay GAME OVER", PLAYMODE_REPLAY, false, 3000001, 0, false, false, {}, false, 29},
        {"replay GAME END", PLAYMODE_REPLAY, true, 3000001, 0, false, false, {}, false, 29},
    };
    const Achievement watched[] = {GAMEOVER, GAMECLEAR_1CC, GAMECLEAR_HISCORE};
    for (const EndCase& c : cases) {
        SetUp();
        gPlayMode = c.playMode;
        gScore = c.score;
        gContinues = c.continuesBefore;
        clock_ = ScriptedClock(1000);
        EXPECT_TRUE(Run(c.isGameEnd, KeyScript{}.Press(20, CONFIRM).Press(22, CONFIRM))) << c.name;

        EXPECT_EQ(FileExists("Option/score2.dat"), c.recordsWritten) << c.name;
        EXPECT_EQ(FileExists("Option/rank2.dat"), c.recordsWritten) << c.name;
        EXPECT_EQ(gHiScores[DIFF_HARD], c.recordsWritten ? c.score : 1000) << c.name;
        EXPECT_EQ(gBestRanks[DIFF_HARD], c.recordsWritten ? 1020324 : 1020304) << c.name;
        EXPECT_EQ(boards_.state, c.recordsWritten ? LB_UPLOADING : LB_IDLE) << c.name;
        EXPECT_EQ(FileExists(ReplayFileName()), c.replaySaved) << c.name;
        for (Achievement a : watched) {
            const bool expected = std::find(c.unlocked.begin(), c.unlocked.end(), a) != c.unlocked.end();
            EXPECT_EQ(Unlocked(a), expected) << c.name << ": " << gAchievementNames[a];
        }
        if (c.continued) {
            EXPECT_EQ(gStage, 3) << c.name;
            EXPECT_EQ(gEndReason, END_RESTART) << c.name;
            EXPECT_EQ(gContinued, 1) << c.name;
            EXPECT_EQ(gContinues, c.continuesBefore + 1) << c.name;
            EXPECT_EQ(Stat("STAT_CONTINUE_3"), 1) << c.name;
            EXPECT_TRUE(Unlocked(CONTINUE_1)) << c.name;
        } else {
            EXPECT_EQ(gStage, 0) << c.name;
            EXPECT_EQ(gContinued, 0) << c.name;
            EXPECT_EQ(gContinues, c.continuesBefore) << c.name;
        }
        EXPECT_EQ(clock_.Sleeps(), c.frames) << c.name;
        TearDown();
        std::filesystem::remove_all("Option");
        std::filesystem::remove_all("replay");
        std::filesystem::remove_all("store");
    }
}

TEST_F(GameOverScreen, AScoreEqualToTheHighScoreIsNotWritten)
{
    gPlayMode = PLAYMODE_NORMAL;
    gHiScores[DIFF_HARD] = gScore;
    gBestRanks[DIFF_HARD] = 1111111;
    for (uint16_t& rank : gStageRanks) rank = 1;
    EXPECT_TRUE(Run(false, KeyScript{}.Press(20, CONFIRM).Press(22, CONFIRM)));
    EXPECT_FALSE(FileExists("Option/score2.dat"));
    EXPECT_FALSE(FileExists("Option/rank2.dat"));   // no stage of this run beat its best rank
}

TEST_F(GameOverScreen, TheDemoEndsAtOnceWithoutAScreen)
{
    gPlayMode = PLAYMODE_DEMO;
    for (bool isGameEnd : {false, true}) {
        gStage = 3;
        EXPECT_TRUE(Run(isGameEnd, KeyScript{}));
        EXPECT_EQ(gStage, 0);
        EXPECT_EQ(clock_.Sleeps(), 0);
        EXPECT_FALSE(FileExists("Option/score2.dat"));
        EXPECT_FALSE(Unlocked(GAMEOVER));
    }
}

// The screen silences the sound effects still playing from the play field, plays the
// game-over tune once, and Escape leaves at once.
TEST_F(GameOverScreen, EscapeLeavesAtOnceForTheTitle)
{
    gPlayMode = PLAYMODE_RESUMED;
    WriteSilentWav("data/se/long.wav", 2000);
    gSeHandles[51] = LoadSoundFile("data/se/long.wav");
    ASSERT_GT(gSeHandles[51], 0);
    StartSound(gSeHandles[51], KIT_PLAY_BACK);
    ASSERT_EQ(IsSoundPlaying(gSeHandles[51]), 1);
    WriteSilentWav("data/music/gameover.ogg", 500);
    gMusicVolume = 100;
    gMusicSet = MUSIC_SET_NONE;
    for (int32_t& h : gMusicHandles) h = 0;
    std::vector<std::pair<int, int>> started;
    SetSoundStartWatcherForTesting([&started](int sound, int playType) { started.push_back({sound, playType}); });
    int effectPlaying = -1;
    script_ = KeyScript{}.Press(18, SDL_SCANCODE_ESCAPE);
    script_.Install(clock_, [&effectPlaying](int sleepIndex) {
        if (sleepIndex == 0) effectPlaying = IsSoundPlaying(gSeHandles[51]);
    });
    EXPECT_TRUE(RunGameOverScreen(false));
    SetSoundStartWatcherForTesting(nullptr);
    EXPECT_EQ(effectPlaying, 0) << "the play field's sound still plays over the screen";
    EXPECT_EQ(clock_.Sleeps(), 19);
    EXPECT_EQ(gStage, 0);
    EXPECT_EQ(gEndReason, END_GAME_OVER);
    EXPECT_EQ(gMusicSet, 9);
    ASSERT_GT(gMusicHandles[0], 0);
    const std::pair<int, int> tune{gMusicHandles[0], KIT_PLAY_BACK};
    EXPECT_NE(std::find(started.begin(), started.end(), tune), started.end()) << "the game-over tune was not started";
    ReleaseAllAudio();
    gMusicSet = MUSIC_SET_NONE;
}

// Escape in the 8 closing frames after CONTINUE still leaves at once, for the title.
TEST_F(GameOverScreen, EscapeAfterContinueStillLeavesForTheTitle)
{
    gPlayMode = PLAYMODE_RESUMED;
    EXPECT_TRUE(Run(false, KeyScript{}.Press(20, CONFIRM).Press(24, SDL_SCANCODE_ESCAPE)));
    EXPECT_EQ(gEndReason, END_RESTART) << "CONTINUE was taken";
    EXPECT_EQ(gStage, 0);
    EXPECT_EQ(clock_.Sleeps(), 25);
}

TEST_F(GameOverScreen, ClosingTheWindowAnswersFalse)
{
    gPlayMode = PLAYMODE_NORMAL;
    script_.Install(clock_, [](int sleepIndex) {
        if (sleepIndex == 25) KitRequestClose();
    });
    EXPECT_FALSE(RunGameOverScreen(true));
    EXPECT_EQ(gStage, 0);
    EXPECT_TRUE(FileExists("Option/score2.dat"));   // stored before the menu was shown
}

// A replay that cannot be written leaves SAVE REPLAY selected, to be tried again.
TEST_F(GameOverScreen, AReplayThatCannotBeWrittenCanBeTriedAgain)
{
    gPlayMode = PLAYMODE_NORMAL;
    PutFile("replay", "a file where the folder should be");
    std::vector<int> sounds;
    WatchSoundSlots(sounds);
    script_ = KeyScript{}.Press(20, CONFIRM).Press(22, CONFIRM).Press(24, CONFIRM);
    script_.Install(clock_, [](int sleepIndex) {
        if (sleepIndex == 21) std::filesystem::remove("replay");
    });
    EXPECT_TRUE(RunGameOverScreen(false));
    SetSoundStartWatcherForTesting(nullptr);
    EXPECT_TRUE(FileExists(ReplayFileName()));
    EXPECT_EQ(gEndReason, END_RESTART);   // the third confirm took CONTINUE
    EXPECT_EQ(clock_.Sleeps(), 33);
    EXPECT_EQ(sounds, std::vector<int>{2}) << "the failed write answers with the cancel sound, the good one is silent";
}

// The lowest item is fixed as the screen opens: after SAVE REPLAY, UP from CONTINUE comes
// back to the spent row, whose confirm does nothing at all (no sound, no second file; the
// saved one is taken away behind the screen's back to show it); DOWN then takes CONTINUE.
TEST_F(GameOverScreen, AfterASaveTheSpentRowStaysInReachAndItsConfirmDoesNothing)
{
    gPlayMode = PLAYMODE_NORMAL;
    std::vector<int> sounds, soundsOfTheConfirm;
    WatchSoundSlots(sounds);
    bool savedOnce = false;
    script_ = KeyScript{}
                  .Press(20, CONFIRM)                 // SAVE REPLAY: the cursor goes to CONTINUE
                  .Press(22, SDL_SCANCODE_UP)         // back onto the spent row
                  .Press(24, CONFIRM)                 // nothing
                  .Press(26, SDL_SCANCODE_DOWN)
                  .Press(28, CONFIRM);                // CONTINUE
    // A sound the confirm asked for would start in the frame after it.
    script_.Install(clock_, [&](int sleepIndex) {
        if (sleepIndex == 21) savedOnce = std::filesystem::remove(ReplayFileName());
        if (sleepIndex == 23) sounds.clear();
        if (sleepIndex == 25) soundsOfTheConfirm = sounds;
    });
    EXPECT_TRUE(RunGameOverScreen(false));
    SetSoundStartWatcherForTesting(nullptr);
    EXPECT_TRUE(savedOnce);
    EXPECT_FALSE(FileExists(ReplayFileName())) << "the spent row saved again";
    EXPECT_EQ(soundsOfTheConfirm, std::vector<int>{}) << "the spent row answers with no sound";
    EXPECT_EQ(gEndReason, END_RESTART) << "CONTINUE taken at the last confirm";
    EXPECT_EQ(gStage, 3);
    EXPECT_EQ(clock_.Sleeps(), 37) << "open until 8 frames after the last confirm";
}

// CONTINUE, then the end-reason step: the lost stage is played again, as a resumed run.
// The menu comes up on the screen's sixteenth frame: a choice pressed in the frame before
// it is lost, and only the later press closes the screen 8 frames on.
TEST_F(GameOverScreen, TheMenuTakesAChoiceFromItsSixteenthFrameOn)
{
    struct Case {
        int pressed;
        int frames;
    };
    for (const Case c : {Case{14, 39}, Case{15, 24}}) {
        SCOPED_TRACE(testing::Message() << "pressed at frame " << c.pressed);
        SetUp();
        gPlayMode = PLAYMODE_RESUMED;
        clock_ = ScriptedClock(1000);
        EXPECT_TRUE(Run(false, KeyScript{}.Press(c.pressed, CONFIRM).Press(30, CONFIRM)));
        EXPECT_EQ(gEndReason, END_RESTART) << "CONTINUE taken";
        EXPECT_EQ(clock_.Sleeps(), c.frames);
        TearDown();
        std::filesystem::remove_all("store");
    }
}

// GAME OVER offers CONTINUE and QUIT below SAVE REPLAY, and the cursor wraps between the
// lowest item and the last: up from CONTINUE lands on QUIT, two downs come back round.
TEST_F(GameOverScreen, TheCursorWrapsOverContinueAndQuit)
{
    struct Case {
        const char* name;
        std::vector<int> upDowns;   // frames of UP (negative) and DOWN (positive) presses
        bool continued;
        SDL_Scancode up = SDL_SCANCODE_UP, down = SDL_SCANCODE_DOWN;
    };
    const Case cases[] = {
        {"up from CONTINUE", {-17}, false},
        {"down, down", {17, 19}, true},
        {"down", {17}, false},
        {"the bound up from CONTINUE", {-17}, false, SDL_SCANCODE_W, SDL_SCANCODE_S},
        {"the bound down twice", {17, 19}, true, SDL_SCANCODE_W, SDL_SCANCODE_S},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gPlayMode = PLAYMODE_RESUMED;
        clock_ = ScriptedClock(1000);
        KeyScript keys;
        for (int f : c.upDowns) keys.Press(f < 0 ? -f : f, f < 0 ? c.up : c.down);
        EXPECT_TRUE(Run(false, std::move(keys.Press(22, CONFIRM))));
        EXPECT_EQ(gEndReason, c.continued ? END_RESTART : END_GAME_OVER);
        EXPECT_EQ(gStage, c.continued ? 3 : 0);
        EXPECT_EQ(gContinued, c.continued ? 1 : 0);
        TearDown();
        std::filesystem::remove_all("store");
    }
}

TEST_F(GameOverScreen, ContinueRestartsTheStageAsAResumedRun)
{
    gPlayMode = PLAYMODE_RESUMED;
    gRunning = 1;
    gRetry = 0;
    gLastClearedStage = 2;
    EXPECT_TRUE(Run(false, KeyScript{}.Press(20, CONFIRM)));
    gRunning = 1;
    HandleStageEnd(3);
    EXPECT_EQ(gStage, 3);
    EXPECT_EQ(gRetry, 1);
    EXPECT_EQ(gLastClearedStage, 2);
    EXPECT_EQ(gPlayMode, PLAYMODE_RESUMED);
    EXPECT_EQ(gEndReason, END_NONE);
    EXPECT_EQ(gReplayLog, (std::vector<int32_t>{DIFF_HARD}));
    EXPECT_EQ(gReplayPos, 1);
}

// The end-reason step itself shows GAME OVER; CONTINUE chosen there goes straight on to
// the restart of the lost stage, as a resumed run with a fresh replay log.
TEST_F(GameOverScreen, ContinueChosenAtTheStageEndRestartsTheLostStage)
{
    gPlayMode = PLAYMODE_RESUMED;
    gRunning = 1;
    gRetry = 0;
    gLastClearedStage = 2;
    script_ = KeyScript{}.Press(20, CONFIRM);
    script_.Install(clock_);
    HandleStageEnd(3);
    EXPECT_EQ(gRunning, 1);
    EXPECT_EQ(gContinues, 1);
    EXPECT_EQ(gStage, 3);
    EXPECT_EQ(gRetry, 1);
    EXPECT_EQ(gPlayMode, PLAYMODE_RESUMED);
    EXPECT_EQ(gEndReason, END_NONE);
    EXPECT_EQ(gReplayLog, (std::vector<int32_t>{DIFF_HARD}));
    EXPECT_EQ(gReplayPos, 1);
}

}  // namespace
