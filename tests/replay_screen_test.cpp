#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/replay_log.h"
#include "core/run_state.h"
#include "shell/menu_cursor.h"
#include "shell/replay_files.h"
#include "shell/replay_screen.h"
#include "shell/stage_frame_step.h"
#include "kit/kit_internal.h"
#include "tests/image_fixture.h"
#include "tests/menu_fixture.h"
#include "tests/play_fixture.h"

namespace {

constexpr SDL_Scancode DOWN = SDL_SCANCODE_DOWN;
constexpr SDL_Scancode OK = SDL_SCANCODE_RETURN;
constexpr SDL_Scancode ESCAPE = SDL_SCANCODE_ESCAPE;

std::vector<int32_t> LogOf(const std::string& bytes)
{
    std::vector<int32_t> log;
    for (char c : bytes) log.push_back(static_cast<int8_t>(c));
    return log;
}

class ReplayScreen : public MenuFixture {
protected:
    ~ReplayScreen() override
    {
        gReplayLog.clear();
        gReplayPos = 0;
        gPlayMode = PLAYMODE_NORMAL;
        gStage = 0;
        gFastForwardPhase = 0;
    }
};

TEST_F(ReplayScreen, TheListIsSortedByNameAndTheChosenReplayLoads)
{
    const std::string second = ReplayFileBytes(DIFF_EASY, "\x10\x10\x02");
    Put("replay/b.rpy", ReplayFileBytes(DIFF_HARD, "\x01"));
    Put("replay/a.rpy", second);
    Put("replay/C.rpy", ReplayFileBytes(DIFF_NORMAL, ""));
    // The list follows the bound movement keys as it does the arrows: S (down) twice and
    // UP come to the second row.
    script_.Tap(SDL_SCANCODE_S).Tap(SDL_SCANCODE_S).Tap(SDL_SCANCODE_UP).Tap(OK);
    script_.Install(clock_);
    bool cancelled = true;
    EXPECT_TRUE(RunReplayScreen(&cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_STREQ(gReplayNames[0], "C.rpy");
    EXPECT_STREQ(gReplayNames[1], "a.rpy");
    EXPECT_STREQ(gReplayNames[2], "b.rpy");
    EXPECT_EQ(gReplayLog, LogOf(second));
    EXPECT_EQ(gReplayPos, 1);
    EXPECT_EQ(gDifficulty, DIFF_EASY);
    EXPECT_EQ(CountOf(SE_OK), 1);
}

// A file that is not a replay of this game is refused with the cancel sound; the list
// stays, and the log is untouched.
TEST_F(ReplayScreen, DamagedOrForeignFilesAreRefused)
{
    Put("replay/a-foreign.rpy", ReplayFileBytes(9, "\x10"));
    Put("replay/b-short.rpy", std::string("\x01\x02\x03", 3));
    std::string badLevel = ReplayFileBytes(DIFF_NORMAL, "");
    badLevel[3] = 60;
    Put("replay/c-level.rpy", badLevel);
    gReplayLog = {7, 7};
    gDifficulty = DIFF_NORMAL;
    script_.Tap(OK, 12).Tap(DOWN).Tap(OK, 12).Tap(DOWN).Tap(OK, 12).Tap(ESCAPE, 12);
    script_.Install(clock_);
    bool cancelled = false;
    EXPECT_TRUE(RunReplayScreen(&cancelled));
    EXPECT_TRUE(script_.Done());
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(gReplayLog, (std::vector<int32_t>{7, 7}));
    EXPECT_EQ(gDifficulty, DIFF_NORMAL);
    EXPECT_EQ(CountOf(SE_CANCEL), 4);
    EXPECT_EQ(CountOf(SE_OK), 0);
}

// The RESET key, whichever key the player gave it, leaves the list as Escape and the WARP
// key do: cancelled, with the cancel sound, and the replay under the cursor not loaded.
TEST_F(ReplayScreen, ResetLeavesTheListAsEscapeDoes)
{
    struct Case {
        const char* name;
        int32_t resetKey;   // the RESET key's setting (a DirectInput code)
        SDL_Scancode tapped;
    };
    constexpr int32_t KEY_R = 19, KEY_T = 20;
    const Case cases[] = {
        {"RESET on R", KEY_R, SDL_SCANCODE_R},
        {"RESET moved to T", KEY_T, SDL_SCANCODE_T},
        {"Escape", KEY_R, ESCAPE},
        {"WARP", KEY_R, SDL_SCANCODE_X},
    };
    Put("replay/a.rpy", ReplayFileBytes(DIFF_EASY, "\x10"));
    Put("replay/b.rpy", ReplayFileBytes(DIFF_HARD, "\x01\x02"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sounds_.clear();
        gKeyReset = c.resetKey;
        gReplayLog = {7, 7};
        gReplayPos = 0;
        gDifficulty = DIFF_NORMAL;
        ScriptedClock clock(1000);
        MenuScript script;
        script.Tap(DOWN).Tap(c.tapped);
        script.Install(clock, 40);
        bool cancelled = false;
        // A screen the key did not end is closed when the script runs out, and the close
        // holds for the cases after.
        ASSERT_TRUE(RunReplayScreen(&cancelled)) << "the key did not end the screen";
        EXPECT_TRUE(script.Done());
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(gReplayLog, (std::vector<int32_t>{7, 7}));
        EXPECT_EQ(gReplayPos, 0);
        EXPECT_EQ(gDifficulty, DIFF_NORMAL);
        EXPECT_EQ(CountOf(SE_CANCEL), 1);
        EXPECT_EQ(CountOf(SE_OK), 0);
        SendKey(SDL_SCANCODE_R, false);
        SendKey(SDL_SCANCODE_T, false);
        PumpMessages();
    }
    gKeyReset = KEY_R;
}

// The list takes its keys from its third frame on: a confirm read in the second frame is
// let pass (the screen stays, to be left with Escape), one read in the third loads.
TEST_F(ReplayScreen, TheListTakesKeysFromItsThirdFrame)
{
    const std::string only = ReplayFileBytes(DIFF_HARD, "\x01\x02");
    Put("replay/a.rpy", only);
    for (const int readInFrame : {1, 2}) {
        SCOPED_TRACE("confirm read in frame " + std::to_string(readInFrame));
        const bool taken = readInFrame >= 2;
        sounds_.clear();
        gReplayLog = {7, 7};
        gReplayPos = 0;
        ScriptedClock clock(1000);
        MenuScript script;
        script.Tap(OK, readInFrame - 1);
        if (!taken) script.Tap(ESCAPE);
        script.Install(clock, 40);
        bool cancelled = !taken;
        ASSERT_TRUE(RunReplayScreen(&cancelled));
        EXPECT_TRUE(script.Done()) << "the screen ended before its script";
        EXPECT_EQ(cancelled, !taken);
        EXPECT_EQ(gReplayLog, taken ? LogOf(only) : (std::vector<int32_t>{7, 7}));
        EXPECT_EQ(CountOf(SE_OK), taken ? 1 : 0);
        EXPECT_EQ(CountOf(SE_CANCEL), taken ? 0 : 1);
    }
}

// The window closed on the list ends the screen with false and the stage loop with it;
// the replay under the cursor is not loaded.
TEST_F(ReplayScreen, ClosingTheWindowEndsTheScreenWithFalse)
{
    Put("replay/a.rpy", ReplayFileBytes(DIFF_EASY, "\x10"));
    gReplayLog = {7, 7};
    gStage = 3;
    gStageEnd = 0;
    script_.Close();
    script_.Install(clock_);
    bool cancelled = false;
    EXPECT_FALSE(RunReplayScreen(&cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(gStage, 0);
    EXPECT_EQ(gStageEnd, 1);
    EXPECT_EQ(gReplayLog, (std::vector<int32_t>{7, 7}));
}

// The arrows' two sheets of cells and the backdrop are the screen's own: it lets go of every
// one of them when it ends, chosen or left, so that coming back to it again and again
// holds no more images than before.
TEST_F(ReplayScreen, LeavesNoImageItLoadedBehind)
{
    ASSERT_TRUE(WritePng("data/selectU.png", 64, 32, [](int x, int) { return Rgba{uint8_t(x < 32 ? 250 : 40), 220, 150, 255}; }));
    ASSERT_TRUE(WritePng("data/selectD.png", 64, 32, [](int x, int) { return Rgba{uint8_t(x < 32 ? 250 : 220), 40, 150, 255}; }));
    ASSERT_TRUE(WriteSolidPng("data/demo/demoback1.png", 768, 432, Rgba{20, 20, 60, 255}));
    for (const char* file : {"data/selectU.png", "data/selectD.png", "data/demo/demoback1.png"}) {
        const int h = LoadImageFile(file);
        ASSERT_GT(h, 0) << file << " would not load: nothing to let go of";
        ReleaseImage(h);
    }
    Put("replay/a.rpy", ReplayFileBytes(DIFF_EASY, "\x10"));
    for (const SDL_Scancode key : {ESCAPE, OK}) {
        SCOPED_TRACE(key == OK ? "chosen" : "left");
        const size_t before = kit::TheKit().images.size();
        ScriptedClock clock(1000);
        MenuScript script;
        script.Tap(key);
        script.Install(clock, 40);
        bool cancelled = key == OK;
        ASSERT_TRUE(RunReplayScreen(&cancelled));
        EXPECT_EQ(cancelled, key == ESCAPE);
        EXPECT_EQ(kit::TheKit().images.size(), before);
    }
}

TEST_F(ReplayScreen, AnEmptyListIsLeftCancelled)
{
    script_.Tap(DOWN).Tap(OK);
    script_.Install(clock_);
    bool cancelled = false;
    EXPECT_TRUE(RunReplayScreen(&cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(CountOf(SE_CANCEL), 1);
}

// A run recorded and saved as the GAME OVER screen saves it, chosen on the replay
// screen, played to the end of its log (and again fast-forwarded), and the list shown
// again afterwards.
TEST_F(ReplayScreen, AChosenReplayPlaysToItsEndAndTheListComesBack)
{
    using namespace play_fixture;
    StartFixtureRun(PLAYMODE_NORMAL);
    gLives = 9;
    for (uint16_t level : FULL_SKILL_LEVELS) gReplayLog.push_back(level);
    gReplayPos = static_cast<int32_t>(gReplayLog.size());
    SendKey(SDL_SCANCODE_RIGHT, true);
    SendKey(SDL_SCANCODE_Z, true);
    PumpMessages();
    for (int pass = 0; pass < 400 && RunStageFramePass(FrameEndWithoutWindow); ++pass) {
    }
    SendKey(SDL_SCANCODE_RIGHT, false);
    SendKey(SDL_SCANCODE_Z, false);
    PumpMessages();
    UpdateInput(0, 1);
    const uint64_t recordedEnd = GameStateHash();
    const std::vector<int32_t> recordedLog = gReplayLog;
    ASSERT_TRUE(SaveReplayFile());

    gReplayLog.clear();
    script_.Tap(OK);
    script_.Install(clock_);
    bool cancelled = true;
    ASSERT_TRUE(RunReplayScreen(&cancelled));
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(gReplayLog, recordedLog);

    // Played once as it is, and once with SHOT held, which only fast-forwards a replay.
    for (bool fast : {false, true}) {
        const std::vector<int32_t> log = gReplayLog;
        StartFixtureRun(PLAYMODE_REPLAY);
        gLives = 9;
        gReplayPos = 1;
        uint16_t levels[SKILL_COUNT] = {};
        ASSERT_TRUE(TakeReplaySkillLevels(levels));
        SendKey(SDL_SCANCODE_Z, fast);
        PumpMessages();
        int passes = 0, fastForwarded = 0;
        bool goesOn = true;
        while (goesOn && passes < 1000) {
            goesOn = RunStageFramePass(FrameEndWithoutWindow);
            ++passes;
            if (gFastForwardPhase != 0) ++fastForwarded;
        }
        const uint16_t phaseAtEnd = gFastForwardPhase;
        // The stage loop clears the phase once a stage's passes end; left set, the list
        // screen below would take every frame as fast-forwarded and never wait for a key.
        gFastForwardPhase = 0;
        SendKey(SDL_SCANCODE_Z, false);
        PumpMessages();
        UpdateInput(0, 1);
        EXPECT_EQ(passes, 400) << "the pass that plays the last byte ends the replay";
        EXPECT_EQ(gStage, 0);
        EXPECT_EQ(GameStateHash(), recordedEnd) << "the replay ends where the run ended";
        if (fast) {
            EXPECT_EQ(fastForwarded, 400 - 400 / 8) << "every eighth frame comes round to phase 0 and is shown";
            EXPECT_EQ(phaseAtEnd, 0) << "the 400th pass is the 50th shown";
        } else {
            EXPECT_EQ(fastForwarded, 0);
        }
        gReplayLog = log;
    }

    MenuScript again;
    again.Tap(ESCAPE);
    again.Install(clock_);
    ASSERT_TRUE(RunReplayScreen(&cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(BuildReplayNameList(), 1);
}

}  // namespace
