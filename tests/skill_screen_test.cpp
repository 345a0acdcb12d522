/*
 * Drives the skill screen with scripted key presses and a scripted clock, then checks the levels,
 * the points and the replay log it leaves behind. Each clock sleep is one frame, so Sleeps()
 * counts the frames shown. The fixture sets up a new game with three points to spend and a log
 * holding only the difficulty entry. RunSkillScreen appends the seven chosen levels to that log,
 * or reads them from it in replay and demo modes. It also reads the skill text files and loads a
 * background image, which it frees when it closes. It returns false only when the window is asked
 * to close.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/play_state.h"
#include "core/replay_log.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "shell/frame_end.h"
#include "shell/option_files.h"
#include "shell/skill_screen.h"
#include "tests/file_fixtures.h"
#include "tests/kept_game_state.h"
#include "tests/key_script.h"
#include "kit/kit_internal.h"
#include "tests/image_fixture.h"
#include "tests/temp_folder.h"

namespace {

using Levels = std::array<uint16_t, SKILL_COUNT>;
// Levels of a new game, one per skill row. Row 0 stops at 8 and row 1 at 5, as the maximum case
// below shows.
constexpr Levels NEW_GAME_LEVELS = {1, 1, 1, 0, 0, 0, 0};
constexpr SDL_Scancode SHOT = SDL_SCANCODE_Z;
constexpr SDL_Scancode UP = SDL_SCANCODE_UP;
constexpr SDL_Scancode DOWN = SDL_SCANCODE_DOWN;

// Copies the globals into an array so that one EXPECT_EQ compares and prints all seven levels.
Levels CurrentLevels()
{
    Levels levels{};
    for (int i = 0; i < SKILL_COUNT; ++i) levels[i] = gSkillLevels[i];
    return levels;
}

void SetLevels(const Levels& levels)
{
    for (int i = 0; i < SKILL_COUNT; ++i) gSkillLevels[i] = levels[i];
}

class SkillScreen : public GameStateTest {
protected:
    void SetUp() override
    {
        gFastForwardPhase = 0;
        gSoftRestart = 0;
        gLastFrameMillis = 1000;
        gLanguageJapanese = 0;
        SetDefaultKeyBindings();
        SetDefaultPadBindings();
        for (uint32_t& f : gKeyFrames) f = 0;
        for (uint32_t& f : gButtonFrames) f = 0;
        gPlayMode = PLAYMODE_NORMAL;
        gRetry = 0;
        // Rows 3 and 6 start locked. The cases show row 3 opening when row 1 reaches 3, and row 6
        // opening when row 5 reaches 1. A press on a locked row spends nothing.
        const uint8_t unlocked[SKILL_COUNT] = {1, 1, 1, 0, 1, 1, 0};
        for (int i = 0; i < SKILL_COUNT; ++i) gSkillUnlocked[i] = unlocked[i];
        SetLevels(NEW_GAME_LEVELS);
        gUpgradePoints = 0;
        gUpgradePointsGained = 3;
        // The screen appends the levels after the difficulty entry, so the position ends at 1 + 7
        // = 8.
        gReplayLog = {DIFF_NORMAL};
        gReplayPos = 1;
    }

    // Runs the screen with the presses given; answers its result.
    bool Run(KeyScript script)
    {
        // The script is kept as a member so it outlives the clock it is installed into while the
        // screen runs.
        script_ = std::move(script);
        script_.Install(clock_);
        return RunSkillScreen();
    }

    TempFolder folder_{true};
    KitSession kit_;
    ScriptedClock clock_{1000};
    KeyScript script_;
};

struct SpendCase {
    const char* name;
    Levels before;
    uint16_t pointsLeft;
    uint16_t pointsGained;
    std::vector<std::pair<int, SDL_Scancode>> presses;
    Levels after;
    uint16_t pointsAfter;
    // Each expected count is the frame of the last press plus the 31 frames the glow takes to
    // fade.
    int frames;   // frames shown
};

// Each purchase is a SHOT press on the selected row; UP and DOWN move the row and wrap.
// Spending the last point ends the input, and the screen closes 31 frames later, when
// the purchase's glow has faded.
TEST_F(SkillScreen, SpendingAndOffers)
{
    // In the maximum case, two presses on row 0 at level 8 are refused. Row 1 then goes from 4 to
    // 5 and refuses the next press, and row 2 takes the last two points, going from 1 to 3, so all
    // 3 points are spent by frame 14.
    const SpendCase cases[] = {
        {"three shot levels on a new game", NEW_GAME_LEVELS, 0, 3,
         {{0, SHOT}, {2, SHOT}, {4, SHOT}}, {4, 1, 1, 0, 0, 0, 0}, 0, 4 + 31},
        {"warp raised to 3 offers shockwave in the same visit", {1, 2, 1, 0, 0, 0, 0}, 0, 3,
         {{0, DOWN}, {2, SHOT}, {4, DOWN}, {6, DOWN}, {8, SHOT}, {10, SHOT}}, {1, 3, 1, 2, 0, 0, 0}, 0, 10 + 31},
        {"shockwave refused while warp is below 3", {1, 2, 1, 0, 0, 0, 0}, 0, 1,
         {{0, DOWN}, {2, DOWN}, {4, DOWN}, {6, SHOT}, {8, UP}, {10, SHOT}}, {1, 2, 2, 0, 0, 0, 0}, 0, 10 + 31},
        {"up from the top wraps; shield 1 opens omega crash", NEW_GAME_LEVELS, 0, 3,
         {{0, UP}, {2, SHOT}, {4, UP}, {6, SHOT}, {8, DOWN}, {10, SHOT}, {12, SHOT}}, {1, 1, 1, 0, 0, 1, 2}, 0,
         12 + 31},
        {"down from the bottom wraps to the top", NEW_GAME_LEVELS, 0, 1,
         {{0, UP}, {2, DOWN}, {4, SHOT}}, {2, 1, 1, 0, 0, 0, 0}, 0, 4 + 31},
        {"a skill at its maximum is refused", {8, 4, 1, 0, 0, 0, 0}, 0, 3,
         {{0, SHOT}, {2, SHOT}, {4, DOWN}, {6, SHOT}, {8, SHOT}, {10, DOWN}, {12, SHOT}, {14, SHOT}},
         {8, 5, 3, 0, 0, 0, 0}, 0, 14 + 31},
        {"the bound S and W move the row as the arrows do", NEW_GAME_LEVELS, 0, 2,
         {{0, SDL_SCANCODE_S}, {2, SHOT}, {4, SDL_SCANCODE_W}, {6, SHOT}}, {2, 2, 1, 0, 0, 0, 0}, 0, 6 + 31},
        {"points left from the last visit are spent too", NEW_GAME_LEVELS, 2, 0,
         {{0, SHOT}, {2, SHOT}}, {3, 1, 1, 0, 0, 0, 0}, 0, 2 + 31},
        {"decoy and shield stop at their maximum", {1, 1, 1, 0, 7, 4, 0}, 1, 3,
         {{0, UP}, {2, SHOT}, {4, UP}, {6, SHOT}, {8, SHOT}, {10, UP}, {12, SHOT}, {14, SHOT}, {16, DOWN},
          {18, DOWN}, {20, SHOT}},
         {1, 1, 1, 0, 8, 5, 2}, 0, 20 + 31},
    };
    for (const SpendCase& c : cases) {
        SetLevels(c.before);
        gUpgradePoints = c.pointsLeft;
        gUpgradePointsGained = c.pointsGained;
        KeyScript script;
        for (const auto& [frame, key] : c.presses) script.Press(frame, key);
        // A fresh clock each time, so that Sleeps() counts only this case's frames.
        clock_ = ScriptedClock(1000);
        EXPECT_TRUE(Run(script)) << c.name;
        EXPECT_EQ(CurrentLevels(), c.after) << c.name;
        EXPECT_EQ(gUpgradePoints, c.pointsAfter) << c.name;
        EXPECT_EQ(clock_.Sleeps(), c.frames) << c.name;
    }
}

// A purchase sounds the ok effect in its frame; a press on a skill at its maximum buys
// nothing and is silent.
TEST_F(SkillScreen, APurchaseSoundsOkARefusalIsSilent)
{
    std::vector<int> started;   // frames in which the ok sound started
    SetSoundStartWatcherForTesting([&](int sound, int) {
        // The number of sleeps so far is the frame in which the sound started.
        if (sound == 1001) started.push_back(clock_.Sleeps());
    });
    gSeVolume = 100;
    gSeHandles[1] = 1001;   // any non-empty handle
    // Row 0 is already at its maximum, so the press at frame 0 buys nothing. The press at frame
    // 14, after DOWN, raises row 1.
    SetLevels({8, 1, 1, 0, 0, 0, 0});
    gUpgradePointsGained = 1;
    KeyScript script;
    script.Press(0, SHOT).Press(12, DOWN).Press(14, SHOT);
    EXPECT_TRUE(Run(script));
    // Cleared so that the watcher and the made-up handle cannot reach later tests.
    SetSoundStartWatcherForTesting(nullptr);
    gSeHandles[1] = 0;
    EXPECT_EQ(CurrentLevels(), (Levels{8, 2, 1, 0, 0, 0, 0}));
    EXPECT_EQ(started, std::vector<int>{14});
}

TEST_F(SkillScreen, InputEndsAfter9600FramesWithPointsKept)
{
    KitSetDrawingEnabled(false);   // only the count of frames matters here
    EXPECT_TRUE(Run(KeyScript{}));
    // With nothing bought, there is no glow to wait for after the input times out, and all 3
    // points are kept.
    EXPECT_EQ(clock_.Sleeps(), SKILL_INPUT_FRAMES);
    EXPECT_EQ(gUpgradePoints, 3);
    EXPECT_EQ(CurrentLevels(), NEW_GAME_LEVELS);
    KitSetDrawingEnabled(true);
}

TEST_F(SkillScreen, WithoutPointsNothingIsShownButTheLevelsAreLogged)
{
    gUpgradePointsGained = 0;
    SetLevels({2, 3, 1, 1, 0, 1, 0});
    EXPECT_TRUE(Run(KeyScript{}));
    // With no points gained or left, the screen shows no frames at all.
    EXPECT_EQ(clock_.Sleeps(), 0);
    EXPECT_EQ(gReplayLog, (std::vector<int32_t>{DIFF_NORMAL, 2, 3, 1, 1, 0, 1, 0}));
    EXPECT_EQ(gReplayPos, 8);
}

// A retried stage (RESTART, or CONTINUE after GAME OVER) starts the screen from the
// points and levels of its first visit.
TEST_F(SkillScreen, ARetryStartsFromTheFirstVisitsSnapshot)
{
    for (uint8_t continued : {0, 1}) {
        // SetUp is called again so that each pass starts from a new game with 3 points.
        SetUp();
        gContinued = continued;
        clock_ = ScriptedClock(1000);
        EXPECT_TRUE(Run(KeyScript{}.Press(0, SHOT).Press(2, SHOT).Press(4, SHOT)));
        EXPECT_EQ(CurrentLevels(), (Levels{4, 1, 1, 0, 0, 0, 0}));
        // The first visit stores its starting levels and points, taken before the purchases.
        EXPECT_EQ(gStageStartPointsGained, 3);
        EXPECT_EQ(gStageStartUpgradePoints, 0);
        for (int i = 0; i < SKILL_COUNT; ++i) EXPECT_EQ(gStageStartSkillLevels[i], NEW_GAME_LEVELS[i]);

        // On a retry, gaining no points still leaves 3 to spend, because the visit restarts from
        // the snapshot: row 0 goes back to 1 and row 1 is bought up to 4.
        gRetry = 1;
        gUpgradePointsGained = 0;
        clock_ = ScriptedClock(1000);
        EXPECT_TRUE(Run(KeyScript{}.Press(0, DOWN).Press(2, SHOT).Press(4, SHOT).Press(6, SHOT)));
        EXPECT_EQ(CurrentLevels(), (Levels{1, 4, 1, 0, 0, 0, 0}));
        EXPECT_EQ(gUpgradePoints, 0);
        EXPECT_EQ(gStageStartPointsGained, 3);
        EXPECT_EQ(gStageStartUpgradePoints, 0);
        for (int i = 0; i < SKILL_COUNT; ++i) EXPECT_EQ(gStageStartSkillLevels[i], NEW_GAME_LEVELS[i]);
    }
}

TEST_F(SkillScreen, ANormalRunAppendsTheChosenLevelsToTheReplayLog)
{
    EXPECT_TRUE(Run(KeyScript{}.Press(0, DOWN).Press(2, SHOT).Press(4, SHOT).Press(6, SHOT)));
    EXPECT_EQ(gReplayLog, (std::vector<int32_t>{DIFF_NORMAL, 1, 4, 1, 0, 0, 0, 0}));
    EXPECT_EQ(gReplayPos, 8);
}

TEST_F(SkillScreen, PlaybackTakesTheLevelsFromTheLogWithoutShowingAnything)
{
    for (uint16_t mode : {PLAYMODE_REPLAY, PLAYMODE_DEMO}) {
        gPlayMode = mode;
        // The difficulty entry, seven levels and two more entries: reading from position 1 stops
        // at 8 and leaves the last two entries unread.
        gReplayLog = {DIFF_HARD, 3, 2, 2, 1, 4, 1, 0, 16, 16};
        gReplayPos = 1;
        SetLevels(NEW_GAME_LEVELS);
        EXPECT_TRUE(Run(KeyScript{}));
        EXPECT_EQ(clock_.Sleeps(), 0);
        EXPECT_EQ(CurrentLevels(), (Levels{3, 2, 2, 1, 4, 1, 0}));
        EXPECT_EQ(gReplayPos, 8);
        EXPECT_FALSE(IsReplayLogExhausted());
        // Playback only reads the log and never appends to it.
        EXPECT_EQ(gReplayLog.size(), 10u);
    }
}

// Levels out of range in a replay are refused, not used: the levels stay, and the log
// counts as run out so that the playback ends with the stage's first frame.
TEST_F(SkillScreen, PlaybackRefusesLevelsOutOfRange)
{
    // Each log is checked from position 1, just past the difficulty entry.
    const std::vector<std::vector<int32_t>> logs = {
        {DIFF_NORMAL, 9, 1, 1, 0, 0, 0, 0, 16},    // SHOT above 8
        {DIFF_NORMAL, 1, 1, 1, 0, 0, 0, -1, 16},   // a negative level
        {DIFF_NORMAL, 1, 1, 1},                    // fewer than seven left
    };
    gPlayMode = PLAYMODE_REPLAY;
    for (const auto& log : logs) {
        gReplayLog = log;
        gReplayPos = 1;
        SetLevels(NEW_GAME_LEVELS);
        EXPECT_TRUE(Run(KeyScript{}));
        EXPECT_EQ(CurrentLevels(), NEW_GAME_LEVELS);
        EXPECT_TRUE(IsReplayLogExhausted());
    }
}

// The text file of the game's language: four lines a skill, a separator line between two
// skills. A file that ends early keeps the lines it has; every line after is empty.
TEST_F(SkillScreen, SkillTextsAreFourLinesASkillBetweenSeparators)
{
    struct Case {
        const char* name;
        uint8_t japanese;
        int lines;   // of the file's 34
    };
    const Case cases[] = {
        {"English", 0, 34},
        {"Japanese", 1, 34},
        {"ends after WARP's second line", 0, 7},
        {"ends on the separator after SHOT", 0, 5},
    };
    // Builds a file of the given number of lines. Every fifth line is a separator, and the rest
    // read prefix, skill, dot, line. For example, line n = 6 becomes "E1.1", and 7 skills × 5 − 1
    // = 34 lines fill the whole file.
    auto fileText = [](char prefix, int lines) {
        std::string text;
        for (int n = 0; n < lines; ++n) {
            if (n % 5 == 4) {
                text += "--\r\n";
            } else {
                text += prefix + std::to_string(n / 5) + "." + std::to_string(n % 5) + "\r\n";
            }
        }
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written, so the language flag alone decides which file is read.
        PutFile("data/txt/skill.txt", fileText('J', c.lines));
        PutFile("data/txt/skill_en.txt", fileText('E', c.lines));
        gLanguageJapanese = c.japanese;
        SkillTexts texts;
        // Filling every line with "old" shows that lines past the file's end are emptied, not left
        // as they were.
        for (auto& skill : texts)
            for (auto& line : skill) std::snprintf(line, sizeof line, "old");
        ReadSkillTexts(texts);
        for (int skill = 0; skill < SKILL_COUNT; ++skill) {
            for (int line = 0; line < SKILL_TEXT_LINES; ++line) {
                const bool inFile = 5 * skill + line < c.lines;
                const std::string expected =
                    inFile ? (c.japanese ? "J" : "E") + std::to_string(skill) + "." + std::to_string(line) : "";
                EXPECT_EQ(texts[skill][line], expected) << "skill " << skill << " line " << line;
            }
        }
    }
}

// The background is the screen's own: it is let go of when the points are spent and the
// screen closes.
TEST_F(SkillScreen, LeavesNoImageItLoadedBehind)
{
    ASSERT_TRUE(WriteSolidPng("data/skill/bg.png", 768, 432, Rgba{30, 60, 30, 255}));
    // Loading and freeing the image once proves the file loads, so the later count check is not
    // empty.
    const int h = LoadImageFile("data/skill/bg.png", 0);
    ASSERT_GT(h, 0) << "nothing to let go of";
    ReleaseImage(h);
    const size_t before = kit::TheKit().images.size();
    EXPECT_TRUE(Run(KeyScript{}.Press(0, SHOT).Press(2, SHOT).Press(4, SHOT)));
    EXPECT_EQ(gUpgradePoints, 0);
    EXPECT_EQ(kit::TheKit().images.size(), before);
}

TEST_F(SkillScreen, ClosingTheWindowStillLogsTheLevelsChosen)
{
    script_ = KeyScript{}.Press(0, SHOT);
    // The window is asked to close at the fourth sleep, after the SHOT at frame 0 has bought one
    // level of row 0, leaving 2 points.
    script_.Install(clock_, [](int sleepIndex) {
        if (sleepIndex == 3) KitRequestClose();
    });
    EXPECT_FALSE(RunSkillScreen());
    EXPECT_EQ(gReplayLog, (std::vector<int32_t>{DIFF_NORMAL, 2, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(gUpgradePoints, 2);
}

}  // namespace
