#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/input.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "core/play_state.h"
#include "core/replay_log.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "shell/menu_cursor.h"
#include "shell/option_files.h"
#include "shell/save_slot_file.h"
#include "shell/screenshots.h"
#include "shell/title_menu.h"
#include "store/steam_api.h"
#include "tests/image_fixture.h"
#include "tests/kept_game_state.h"
#include "tests/mixer_volumes.h"
#include "tests/menu_fixture.h"
#include "tests/store_stats.h"
#include "tests/wav_fixture.h"

namespace {

using Title = MenuFixture;

namespace {
// Runs the title menu as the logo screen leaves it (faded out), drawing into a picture the
// script's frame hooks can read; the picture is let go once the menu returns.
void RunTitleOnAPicture(bool colourKeyed)
{
    gGameScreen = CreateOffscreenImage(768, 432, 0);
    SelectDrawTarget(gGameScreen);
    if (colourKeyed) SetColorKey(255, 0, 255);
    gFadeLevel = 8;   // the logo screen has just faded out
    EXPECT_FALSE(RunTitleMenu());
    ReleaseImage(gGameScreen);
    gGameScreen = 0;
}
}  // namespace

constexpr SDL_Scancode UP = SDL_SCANCODE_UP;
constexpr SDL_Scancode DOWN = SDL_SCANCODE_DOWN;
constexpr SDL_Scancode LEFT = SDL_SCANCODE_LEFT;
constexpr SDL_Scancode RIGHT = SDL_SCANCODE_RIGHT;
constexpr SDL_Scancode OK = SDL_SCANCODE_RETURN;
constexpr SDL_Scancode ESCAPE = SDL_SCANCODE_ESCAPE;

struct CursorCase {
    const char* name;
    uint16_t cursor, count, first;
    uint32_t upFrames, downFrames;
    uint16_t expected;
    bool sound;
};

void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class MenuCursorMoveTest : public GameStateTest, public testing::WithParamInterface<CursorCase> {};

TEST_P(MenuCursorMoveTest, MovesWrapsAndSounds)
{
    const CursorCase& c = GetParam();
    SetDefaultPadBindings();
    gPadDown = 0;
    gPadUp = 3;
    gSeVolume = 100;
    gSeHandles[SE_CURSOR] = 1 << 24;
    gSeRequest[SE_CURSOR] = 0;
    gSeCooldown[SE_CURSOR] = 0;
    for (uint32_t& f : gButtonFrames) f = 0;
    gButtonFrames[gPadUp] = c.upFrames;
    gButtonFrames[gPadDown] = c.downFrames;
    EXPECT_EQ(MenuCursorMove(c.cursor, c.count, c.first), c.expected);
    EXPECT_EQ(gSeRequest[SE_CURSOR] == 1, c.sound);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuCursorMoveTest,
    testing::Values(CursorCase{"UpPressed", 2, 6, 0, 1, 0, 1, true},
                    CursorCase{"DownPressed", 2, 6, 0, 0, 1, 3, true},
                    CursorCase{"UpFromTopWraps", 0, 6, 0, 1, 0, 5, true},
                    CursorCase{"DownFromBottomWraps", 5, 6, 0, 0, 1, 0, true},
                    CursorCase{"UpWinsOverDown", 2, 6, 0, 1, 1, 1, true},
                    CursorCase{"HeldSixteenFramesWaits", 3, 6, 0, 16, 0, 3, false},
                    CursorCase{"HeldSeventeenFramesRepeats", 3, 6, 0, 17, 0, 2, true},
                    CursorCase{"SaveListWrapsToRowSixty", 0, 61, 0, 1, 0, 60, true},
                    CursorCase{"FirstRowAboveZero", 1, 5, 1, 1, 0, 4, true},
                    CursorCase{"DownFromBottomWrapsToTheFirstRowAboveZero", 4, 5, 1, 0, 1, 1, true},
                    CursorCase{"OutsideTheRowsComesToFirst", 4, 2, 0, 0, 0, 0, false},
                    CursorCase{"EmptyListStaysAtFirstAndClicksUp", 0, 0, 0, 1, 0, 0, true},
                    CursorCase{"EmptyListStaysAtFirstAndClicksDown", 0, 0, 0, 0, 1, 0, true},
                    CursorCase{"EmptyListUntouchedIsSilent", 0, 0, 0, 0, 0, 0, false}),
    [](const testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });

// The title's screens in the order they appear, each once per visit.
void RecordScreensShown(MenuScript& script, std::vector<int>& shown)
{
    script.OnFrame([&shown] {
        const int s = TitleScreenShownForTesting();
        if (s >= 0 && (shown.empty() || shown.back() != s)) shown.push_back(s);
    });
}

// Every screen entered from the one before it and left by its RETURN or NO, ending with
// QUIT; the screens shown are recorded in the order they appear.
TEST_F(Title, EachOfTheNineScreensIsEnteredAndLeft)
{
    std::vector<int> shown;
    // Screenshots are off exactly while a configuration screen takes keys (from its third
    // frame, so binding the SCREEN SHOT button takes no picture) and on again on every
    // other screen.
    int shotsWrong = 0, framesOnScreen = 0;
    script_.OnFrame([&shown, &shotsWrong, &framesOnScreen] {
        const int s = TitleScreenShownForTesting();
        framesOnScreen = !shown.empty() && shown.back() == s ? framesOnScreen + 1 : 0;
        if (s >= 0 && (shown.empty() || shown.back() != s)) shown.push_back(s);
        const bool config = (s == TITLE_KEY_CONFIG || s == TITLE_PAD_CONFIG) && framesOnScreen >= 2;
        if (s >= 0 && (gScreenShotsOff == 1) != config) {
            if (shotsWrong++ == 0) ADD_FAILURE() << "screenshots off " << int(gScreenShotsOff) << " on screen " << s;
        }
    });
    script_.Taps(DOWN, 3).Tap(OK)                        // CONFIG
        .Tap(OK).Tap(UP).Tap(OK)                          // KEY CONFIG, RETURN
        .Tap(DOWN).Tap(OK).Tap(UP).Tap(OK)                // PAD CONFIG, RETURN
        .Taps(DOWN, 2).Tap(OK).Tap(UP).Tap(OK)            // SOUND, RETURN
        .Taps(DOWN, 3).Tap(OK).Tap(UP).Tap(OK)            // DISPLAY, RETURN
        .Taps(DOWN, 4).Tap(OK).Tap(DOWN).Tap(OK)          // DATA RESET, NO
        .Tap(UP).Tap(OK)                                  // RETURN to the main screen
        .Tap(OK).Taps(UP, 2).Tap(OK)                      // NEW GAME (on NORMAL), RETURN
        .Taps(DOWN, 4).Tap(OK).Tap(OK).Tap(DOWN).Tap(OK)  // PRACTICE, NORMAL, RETURN
        .Taps(UP, 2).Tap(OK)                              // RETURN from the difficulty
        .Tap(UP).Tap(OK);                                 // QUIT
    script_.Install(clock_);
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_TRUE(script_.Done());
    const std::vector<int> expected = {TITLE_MAIN,       TITLE_CONFIG, TITLE_KEY_CONFIG, TITLE_CONFIG,
                                       TITLE_PAD_CONFIG, TITLE_CONFIG, TITLE_SOUND,      TITLE_CONFIG,
                                       TITLE_DISPLAY,    TITLE_CONFIG, TITLE_DATA_RESET, TITLE_CONFIG,
                                       TITLE_MAIN,       TITLE_DIFFICULTY, TITLE_MAIN,   TITLE_DIFFICULTY,
                                       TITLE_PRACTICE,   TITLE_DIFFICULTY, TITLE_MAIN};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(gStage, 0);
    EXPECT_EQ(gStageEnd, 1);
    EXPECT_EQ(gSoftRestart, 0) << "NO resets nothing";
    EXPECT_EQ(shotsWrong, 0);
}

TEST_F(Title, NewGameStartsStageOneOfTheChosenDifficulty)
{
    int okSounds = -1;
    script_.Do([&] { sounds_.clear(); })
        .Tap(OK)   // NEW GAME
        .Do([&] { okSounds = CountOf(SE_OK); }, 3)
        .Tap(DOWN).Tap(OK);   // HARD
    script_.Install(clock_);
    EXPECT_TRUE(RunTitleMenu());
    EXPECT_EQ(okSounds, 1);
    EXPECT_EQ(gStage, 1);
    EXPECT_EQ(gDifficulty, DIFF_HARD);
    EXPECT_EQ(gDifficultyCursor, DIFF_HARD);
    EXPECT_EQ(gPlayMode, PLAYMODE_NORMAL);
    EXPECT_EQ(gPractice, 0);
    gDifficultyCursor = DIFF_NORMAL;
}

struct UltraCase {
    const char* name;
    int32_t insaneRanks;
    int downs;
    uint16_t difficulty;   // 0xFFFF: no run starts
};

void PrintTo(const UltraCase& c, std::ostream* os) { *os << c.name; }

class TitleUltra : public MenuFixture, public testing::WithParamInterface<UltraCase> {};

// From NORMAL, three steps down land on ULTRA only once INSANE's stage 7 has a rank.
TEST_P(TitleUltra, UltraIsOfferedOnlyAfterInsaneStageSeven)
{
    const UltraCase& c = GetParam();
    gBestRanks[DIFF_INSANE] = c.insaneRanks;
    script_.Tap(OK).Taps(DOWN, c.downs).Tap(UP).Tap(DOWN).Tap(OK).Tap(ESCAPE);
    script_.Install(clock_);
    const bool started = RunTitleMenu();
    EXPECT_EQ(started, c.difficulty != 0xFFFF);
    if (started) {
        EXPECT_EQ(gDifficulty, c.difficulty);
    }
    gDifficultyCursor = DIFF_NORMAL;
    gBestRanks[DIFF_INSANE] = 0;
}

// Three downs from NORMAL, then up and down again: the hidden row is stepped over both
// ways, so the last confirm lands on RETURN.
INSTANTIATE_TEST_SUITE_P(
    Records, TitleUltra,
    testing::Values(UltraCase{"SixStagesHideIt", 111111, 3, 0xFFFF},   // lands on RETURN
                    UltraCase{"StageSevenShowsIt", 1111111, 3, DIFF_ULTRA}),
    [](const testing::TestParamInfo<UltraCase>& info) { return std::string(info.param.name); });

// The bound direction keys do not move the cursor here: S (bound to DOWN) binds to LEFT
// instead, and the next key still goes to LEFT.
TEST_F(Title, KeyBindingsSwapSoNoKeyServesTwoActions)
{
    script_.Taps(DOWN, 3).Tap(OK).Tap(OK)       // CONFIG, KEY CONFIG
        .Tap(SDL_SCANCODE_S)                    // LEFT takes S; DOWN takes A
        .Tap(SDL_SCANCODE_Q)                    // LEFT takes Q (nobody held it)
        .Tap(SDL_SCANCODE_F1)                   // not a bindable key
        .Taps(DOWN, 4).Tap(SDL_SCANCODE_X)      // SHOT takes X; WARP takes Z
        .Tap(ESCAPE);
    script_.Install(clock_);
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(gKeyLeft, 16);
    EXPECT_EQ(gKeyDown, 30);
    EXPECT_EQ(gKeyShot, 45);
    EXPECT_EQ(gKeyWarp, 44);
    EXPECT_EQ(gKeyRight, 32);
    EXPECT_EQ(gKeyUp, 17);
}

// DEFAULT, two rows up from the first on both binding screens, puts every binding of its
// screen back, with the ok sound.
TEST_F(Title, DefaultPutsEveryBindingBack)
{
    struct Case {
        const char* name;
        int configRow;   // KEY CONFIG or PAD CONFIG
        std::vector<int32_t*> bindings;
        std::vector<int32_t> moved, defaults;
    };
    const Case cases[] = {
        {"keys", 0,
         {&gKeyLeft, &gKeyRight, &gKeyUp, &gKeyDown, &gKeyShot, &gKeyWarp, &gKeyScreenShot, &gKeyReset, &gKeyPause},
         {16, 18, 57, 46, 45, 44, 88, 20, 15},
         {30, 32, 17, 31, 44, 45, 25, 19, 29}},
        {"pad", 1, {&gPadShot, &gPadWarp, &gPadScreenShot, &gPadPause}, {6, 4, 7, 5}, {4, 6, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.bindings.size(); ++i) *c.bindings[i] = c.moved[i];
        int okSounds = -1;
        MenuScript script;
        script.Taps(DOWN, 3).Tap(OK).Taps(DOWN, c.configRow).Tap(OK).Taps(UP, 2)
            .Do([&] { sounds_.clear(); })
            .Tap(OK)
            .Do([&] { okSounds = CountOf(SE_OK); }, 3)
            .Tap(ESCAPE);
        script.Install(clock_);
        EXPECT_FALSE(RunTitleMenu());
        EXPECT_TRUE(script.Done());
        for (size_t i = 0; i < c.bindings.size(); ++i) EXPECT_EQ(*c.bindings[i], c.defaults[i]) << "binding " << i;
        EXPECT_EQ(okSounds, 1);
    }
}

// Confirm on the empty row of CONFIG sounds ok and puts the cursor back on its first row:
// the next confirm opens KEY CONFIG.
TEST_F(Title, ConfirmOnTheEmptyConfigRowMovesTheCursorToTheFirstRow)
{
    std::vector<int> shown;
    RecordScreensShown(script_, shown);
    int okSounds = -1;
    script_.Taps(DOWN, 3).Tap(OK).Taps(DOWN, 5)   // CONFIG, the empty row
        .Do([&] { sounds_.clear(); })
        .Tap(OK)
        .Do([&] { okSounds = CountOf(SE_OK); }, 3)
        .Tap(OK, 9)                               // the first row: KEY CONFIG
        .Tap(ESCAPE);
    script_.Install(clock_);
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(okSounds, 1);
    EXPECT_EQ(shown, (std::vector<int>{TITLE_MAIN, TITLE_CONFIG, TITLE_KEY_CONFIG}));
}

// A pad button pressed on a row takes that binding; the row that held it takes the old one.
TEST_F(Title, PadBindingsSwapLikeKeys)
{
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    auto button = [pad](int padIndex, bool down) {
        return [pad, padIndex, down] { SDL_JoystickSetVirtualButton(pad, padIndex - 4, down ? SDL_PRESSED : SDL_RELEASED); };
    };
    script_.Taps(DOWN, 3).Tap(OK).Tap(DOWN).Tap(OK)      // CONFIG, PAD CONFIG
        .Do(button(6, true), 3).Do(button(6, false), 1)   // SHOT takes button 3; WARP takes button 1
        .Taps(DOWN, 3).Do(button(11, true), 3).Do(button(11, false), 1)   // PAUSE takes button 8 (its own)
        .Tap(UP).Do(button(5, true), 3).Do(button(5, false), 1)           // SCREEN SHOT takes button 2
        .Tap(SDL_SCANCODE_P)   // its keyboard key presses the button too, but names no pad button
        .Tap(ESCAPE);
    script_.Install(clock_);
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(gPadShot, 6);
    EXPECT_EQ(gPadWarp, 4);
    EXPECT_EQ(gPadScreenShot, 5);
    EXPECT_EQ(gPadPause, 11);
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    PumpMessages();
}

struct PracticeCase {
    const char* name;
    int16_t reached;
    int rights, lefts;
    uint16_t stage;
};

void PrintTo(const PracticeCase& c, std::ostream* os) { *os << c.name; }

class TitlePractice : public MenuFixture, public testing::WithParamInterface<PracticeCase> {};

TEST_P(TitlePractice, OffersOnlyTheStagesReached)
{
    const PracticeCase& c = GetParam();
    gReachedStage[DIFF_NORMAL] = c.reached;
    gPracticeStageIndex = 0;
    int okSounds = -1;
    script_.Taps(DOWN, 4)
        .Do([&] { sounds_.clear(); })
        .Tap(OK)   // PRACTICE
        .Do([&] { okSounds = CountOf(SE_OK); }, 3)
        .Tap(OK).Taps(RIGHT, c.rights).Taps(LEFT, c.lefts).Tap(OK);
    script_.Install(clock_);
    EXPECT_TRUE(RunTitleMenu());
    EXPECT_EQ(okSounds, 1);
    EXPECT_EQ(gStage, c.stage);
    EXPECT_EQ(gUpgradePoints, 3 * (c.stage - 1));
    EXPECT_EQ(gPractice, 1);
    EXPECT_EQ(gPlayMode, PLAYMODE_RESUMED);
    gPracticeStageIndex = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Reached, TitlePractice,
    testing::Values(PracticeCase{"NoRecordOffersStageOne", 0, 2, 0, 1},
                    PracticeCase{"ThreeReachedWrapsAfterThree", 3, 4, 0, 2},
                    PracticeCase{"LeftFromStageOneWraps", 3, 0, 1, 3},
                    PracticeCase{"StageThreeGivesSixPoints", 5, 2, 0, 3},
                    PracticeCase{"DamagedRecordStopsAtSeven", 50, 7, 1, 7}),
    [](const testing::TestParamInfo<PracticeCase>& info) { return std::string(info.param.name); });

struct DisplayCase {
    const char* name;
    uint16_t row;   // 0 WINDOW MODE, 1 RESOLUTION
    uint8_t windowed;
    uint16_t size;
    SDL_Scancode key;
    uint8_t windowedAfter;
    uint16_t sizeAfter;
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class TitleDisplay : public MenuFixture, public testing::WithParamInterface<DisplayCase> {};

// Either arrow turns WINDOW MODE over; RESOLUTION steps through its four sizes and wraps
// round at both ends. A change ends the menu at once for the restart that brings it in,
// with the cursor kept on its row.
TEST_P(TitleDisplay, AChangeEndsTheMenuForARestart)
{
    const DisplayCase& c = GetParam();
    gWindowed = c.windowed;
    gScreenSize = c.size;
    script_.Taps(DOWN, 3).Tap(OK).Taps(DOWN, 3).Tap(OK)   // CONFIG, DISPLAY
        .Taps(DOWN, c.row).Tap(c.key);
    script_.Install(clock_, 300);   // a key that changed nothing would leave the menu open
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(gWindowed, c.windowedAfter);
    EXPECT_EQ(gScreenSize, c.sizeAfter);
    EXPECT_EQ(gSoftRestart, 1);
    EXPECT_EQ(gDisplayCursor, c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, TitleDisplay,
    testing::Values(DisplayCase{"RightFromTheLastSizeWrapsToTheFirst", 1, 0, 3, RIGHT, 0, 0},
                    DisplayCase{"LeftFromTheFirstSizeWrapsToTheLast", 1, 0, 0, LEFT, 0, 3},
                    DisplayCase{"RightStepsTheSize", 1, 0, 1, RIGHT, 0, 2},
                    DisplayCase{"LeftStepsTheSize", 1, 0, 2, LEFT, 0, 1},
                    DisplayCase{"LeftTurnsTheWindowOn", 0, 0, 1, LEFT, 1, 1},
                    DisplayCase{"RightTurnsTheWindowOff", 0, 1, 1, RIGHT, 0, 1}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

struct VolumeCase {
    const char* name;
    SDL_Scancode key;
    int16_t se, music;             // before
    int16_t seAfter, musicAfter;   // after 20 frames held on SE VOLUME, 60 on MUSIC VOLUME
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class TitleVolume : public MenuFixture, public testing::WithParamInterface<VolumeCase> {};

// A held arrow moves a volume at the press and then every frame from the 17th, stopping
// at 0 and 100; the new levels reach the effect and the music that are playing.
TEST_P(TitleVolume, HeldArrowMovesVolumesThatTheSoundsPlayAt)
{
    const VolumeCase& c = GetParam();
    WriteSilentWav(Path("effect.wav"), 3000);
    WriteSilentWav(Path("data/music/titl.ogg"), 3000);   // the loader goes by content
    gSeHandles[40] = LoadSoundFile("effect.wav");
    ASSERT_GT(gSeHandles[40], 0);
    StartSound(gSeHandles[40], KIT_PLAY_LOOP);
    gSeVolume = c.se;
    gMusicVolume = c.music;
    SetSoundEffectVolume(0);
    script_.Taps(DOWN, 3).Tap(OK).Taps(DOWN, 2).Tap(OK)   // SOUND
        .Press(c.key).Wait(20).Release(c.key)             // 20 frames: the press, then frames 17-20
        .Tap(DOWN).Press(c.key).Wait(60).Release(c.key)    // music: to its end
        .Tap(ESCAPE);
    script_.Install(clock_);
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(gSeVolume, c.seAfter);
    EXPECT_EQ(gMusicVolume, c.musicAfter);
    auto mixerVolume = [](int percent) { return 255 * percent / 100 * MIX_MAX_VOLUME / 255; };
    std::vector<int> expected = {mixerVolume(c.seAfter), mixerVolume(c.musicAfter)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(PlayingMixerVolumes(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TitleVolume,
    testing::Values(VolumeCase{"RightRaisesUpTo100", RIGHT, 90, 70, 95, 100},
                    VolumeCase{"LeftLowersDownTo0", LEFT, 10, 40, 5, 0}),
    [](const testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

// With no input the demo starts after 2400 frames of the main screen; a cursor move
// starts the count again.
TEST_F(Title, DemoStartsAfterIdleFramesAndAMoveRestartsTheCount)
{
    std::string demo(1 + SKILL_COUNT, '\0');
    demo[0] = DIFF_HARD;
    demo += std::string(50, '\x10');
    Put("data/mihon.rpy", demo);
    script_.Wait(999).Tap(DOWN, 0);
    script_.Install(clock_);
    KitSetDrawingEnabled(false);   // thousands of frames: the picture is not what is tested
    EXPECT_TRUE(RunTitleMenu());
    KitSetDrawingEnabled(true);
    // The tap is read in frame 1000 (counting from 0); the 2400th idle frame after it
    // is frame 3400, the 3401st frame shown.
    EXPECT_EQ(script_.Frames(), 1001 + TITLE_DEMO_IDLE_FRAMES);
    EXPECT_EQ(gPlayMode, PLAYMODE_DEMO);
    EXPECT_EQ(gStage, 1);
    EXPECT_EQ(gDifficulty, DIFF_HARD);
    EXPECT_EQ(gReplayPos, 1);
    EXPECT_EQ(gReplayLog.size(), demo.size());
}

// The idle count also runs in the frame LOAD or REPLAY came back cancelled: that frame is
// the first of the 2400.
TEST_F(Title, IdleCountRunsInTheFrameLoadOrReplayCameBackCancelled)
{
    std::string demo(1 + SKILL_COUNT, '\0');
    demo += std::string(50, '\x10');
    Put("data/mihon.rpy", demo);
    struct Case {
        const char* name;
        int row;   // LOAD or REPLAY, reached by this many DOWN taps
    };
    for (const Case c : {Case{"load cancelled", 1}, Case{"replay cancelled", 2}}) {
        SCOPED_TRACE(c.name);
        MenuScript script;
        // The title frame the sub-screen ran inside: the title counts its own frames in
        // gStageFrame, so that frame's number is seen at more than one frame end.
        int lastAct = -1, previousFrame = -1;
        script.OnFrame([&] {
            if (gStageFrame == previousFrame) lastAct = gStageFrame;
            previousFrame = gStageFrame;
        });
        script.Taps(DOWN, c.row).Tap(OK).Tap(ESCAPE);
        script.Install(clock_);
        KitSetDrawingEnabled(false);
        EXPECT_TRUE(RunTitleMenu());
        KitSetDrawingEnabled(true);
        ASSERT_EQ(gPlayMode, PLAYMODE_DEMO);
        ASSERT_GE(lastAct, 0);
        // gStageFrame has counted every title frame, the demo's own included; the frame
        // LOAD or REPLAY ran in is the first idle one.
        EXPECT_EQ(gStageFrame - 1 - lastAct, TITLE_DEMO_IDLE_FRAMES - 1);
    }
}

TEST_F(Title, WithoutADemoFileTheTitleStays)
{
    script_.Wait(TITLE_DEMO_IDLE_FRAMES + 100).Tap(ESCAPE, 0);
    script_.Install(clock_);
    KitSetDrawingEnabled(false);
    EXPECT_FALSE(RunTitleMenu());
    KitSetDrawingEnabled(true);
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(gPlayMode, PLAYMODE_NORMAL);
}

// Escape closes LOAD and REPLAY and the title goes on; only a fresh Escape on the title
// itself ends it.
TEST_F(Title, EscapeLeavesLoadAndReplayWithoutQuitting)
{
    bool back = false;
    script_.Tap(DOWN).Tap(OK).Press(ESCAPE).Wait(10).Release(ESCAPE)      // LOAD, held Escape
        .Tap(DOWN).Tap(OK).Tap(ESCAPE)                                       // REPLAY
        .Do([&] { back = TitleScreenShownForTesting() == TITLE_MAIN; }, 5)
        .Tap(ESCAPE);
    script_.Install(clock_);
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_TRUE(script_.Done());
    EXPECT_TRUE(back);
    EXPECT_EQ(CountOf(SE_CANCEL), 2);
}

struct LoadStartCase {
    const char* name;
    int32_t stage;
    uint16_t playMode;
};

void PrintTo(const LoadStartCase& c, std::ostream* os) { *os << c.name; }

// A save slot on HARD at a stage, with 4200 points, two ships and 1600 shield points.
SaveSlotFile HardSlotAtStage(int32_t stage)
{
    SaveSlotFile slot{};
    slot.year = 2024;
    slot.month = 5;
    slot.day = 6;
    slot.difficulty = DIFF_HARD;
    slot.stage = stage;
    slot.score = 4200;
    slot.lives = 2;
    slot.shieldPoints = 1600;
    return slot;
}

class TitleLoad : public MenuFixture, public testing::WithParamInterface<LoadStartCase> {
protected:
    void SetUp() override { ASSERT_TRUE(SteamAPI_Init()); }
    void TearDown() override { SteamAPI_Shutdown(); }
};

// A slot chosen on the title's LOAD list starts its run at once, on its stage and
// difficulty, and unlocks LOADSAVE. A run loaded at stage 1 is a normal one (it records a
// replay); any later stage resumes.
TEST_P(TitleLoad, ALoadedSlotStartsItsRun)
{
    const LoadStartCase& c = GetParam();
    Put("Option/sav/save00.dat", FormatSaveSlot(HardSlotAtStage(c.stage)));
    EXPECT_FALSE(Unlocked(LOADSAVE));
    script_.Tap(DOWN).Tap(OK)   // LOAD
        .Tap(OK);               // the autosave row
    script_.Install(clock_);
    EXPECT_TRUE(RunTitleMenu());
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(gStage, c.stage);
    EXPECT_EQ(gDifficulty, DIFF_HARD);
    EXPECT_EQ(gScore, 4200);
    EXPECT_EQ(gPlayMode, c.playMode);
    EXPECT_EQ(gPractice, 0);
    EXPECT_EQ(gSaveSlotLoadedInRun, 0) << "only a load in a run restarts its stage";
    EXPECT_TRUE(Unlocked(LOADSAVE));
}

INSTANTIATE_TEST_SUITE_P(
    Stages, TitleLoad,
    testing::Values(LoadStartCase{"StageOneIsANormalRun", 1, PLAYMODE_NORMAL},
                    LoadStartCase{"StageThreeResumes", 3, PLAYMODE_RESUMED}),
    [](const testing::TestParamInfo<LoadStartCase>& info) { return std::string(info.param.name); });

// PRACTICE, then RETURN from the difficulty screen, leaves the title with the practice
// flag set. A run then started by LOAD, REPLAY or the idle demo is no practice run (it
// would end after its first stage, unsaved); PRACTICE itself still starts one.
TEST_F(Title, OnlyPracticeStartsAPracticeRunAfterAVisitBackedOutOf)
{
    Put("Option/sav/save00.dat", FormatSaveSlot(HardSlotAtStage(3)));
    Put("replay/a.rpy", ReplayFileBytes(DIFF_EASY, "\x10\x10"));
    Put("data/mihon.rpy", ReplayFileBytes(DIFF_NORMAL, std::string(50, '\x10')));
    struct Case {
        const char* name;
        std::function<void(MenuScript&)> start;
        uint16_t playMode;
        uint8_t practice;
    };
    const Case cases[] = {
        {"LOAD", [](MenuScript& s) { s.Tap(DOWN).Tap(OK).Tap(OK); }, PLAYMODE_RESUMED, 0},
        {"REPLAY", [](MenuScript& s) { s.Taps(DOWN, 2).Tap(OK).Tap(OK); }, PLAYMODE_REPLAY, 0},
        {"the demo", [](MenuScript&) {}, PLAYMODE_DEMO, 0},   // left idle
        {"PRACTICE", [](MenuScript& s) { s.Taps(DOWN, 4).Tap(OK).Tap(OK).Tap(OK); }, PLAYMODE_RESUMED, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gPractice = 0;
        int practiceLeft = -1;
        MenuScript script;
        script.Taps(DOWN, 4).Tap(OK)        // PRACTICE
            .Taps(UP, 2).Tap(OK)            // RETURN, from NORMAL round to the last row
            .Do([&] { practiceLeft = gPractice; }, 3);
        c.start(script);
        clock_ = ScriptedClock(1000);
        script.Install(clock_, 4000);
        KitSetDrawingEnabled(false);   // the demo's wait: thousands of frames
        EXPECT_TRUE(RunTitleMenu());
        KitSetDrawingEnabled(true);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(practiceLeft, 1) << "the visit backed out of left the flag set";
        EXPECT_EQ(gPlayMode, c.playMode);
        EXPECT_EQ(gPractice, c.practice);
    }
}

class TitleSubScreenClosed : public MenuFixture, public testing::WithParamInterface<int> {};

// The window closed on the LOAD or REPLAY screen ends the title at once: the frame in
// which that screen saw the close is the last one shown.
TEST_P(TitleSubScreenClosed, TheTitleShowsNoFrameAfterIt)
{
    int framesAtClose = -1;
    script_.Taps(DOWN, GetParam()).Tap(OK)
        .Do([&] {
            framesAtClose = script_.Frames();
            KitRequestClose();
        }, 5);
    script_.Install(clock_);
    gStage = 4;
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(script_.Frames() - framesAtClose, 1);
    EXPECT_EQ(gStage, 0);
    EXPECT_EQ(gStageEnd, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, TitleSubScreenClosed, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 1 ? "Load" : "Replay");
                         });

// The menu's bars, backdrops, logos, noise, dialog and arrows are the title's own: it lets
// go of every one of them when it is left.
TEST_F(Title, LeavesNoImageItLoadedBehind)
{
    const Rgba grey{120, 120, 120, 255};
    for (const char* file : {"data/menu_bg.png", "data/menu_bg_.png", "data/titlelogo.png", "data/titlelogo_b.png",
                             "data/ast.png", "data/dialog_sav.png"})
        ASSERT_TRUE(WriteSolidPng(file, 64, 32, grey));
    ASSERT_TRUE(WriteSolidPng("data/demo/demoback1.png", 768, 432, grey));
    ASSERT_TRUE(WriteSolidPng("data/titleback.png", 768, 432, grey));
    ASSERT_TRUE(WriteSolidPng("data/noise.png", 320, 160, grey));
    ASSERT_TRUE(WriteSolidPng("data/select.png", 64, 32, grey));
    ASSERT_TRUE(WriteSolidPng("data/selectR.png", 64, 32, grey));
    script_.Wait(10).Close(0);
    script_.Install(clock_);
    const size_t before = kit::TheKit().images.size();
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_EQ(kit::TheKit().images.size(), before);
    // Every one of them was there to be loaded.
    for (const char* file : {"data/menu_bg.png", "data/menu_bg_.png", "data/titlelogo.png", "data/titlelogo_b.png",
                             "data/ast.png", "data/dialog_sav.png", "data/demo/demoback1.png", "data/titleback.png",
                             "data/noise.png", "data/select.png", "data/selectR.png"}) {
        const int h = LoadImageFile(file);
        EXPECT_GT(h, 0) << file;
        ReleaseImage(h);
    }
}

// The intro after the logo: the logo zooms down to its own size, then the flash starts
// over it. In the frame the zoom ends both are drawn: the zoomed logo, then the noise
// (here with a see-through corner that shows what lies below it) and the logo in place.
// The explosion sounds once, as the flash begins to fade.
TEST_F(Title, TheFrameTheZoomEndsAlsoStartsTheFlash)
{
    const Rgba back{0, 0, 255, 255}, noise{0, 255, 0, 255}, logo{255, 0, 0, 255};
    ASSERT_TRUE(WriteSolidPng("data/titleback.png", 768, 432, back));
    ASSERT_TRUE(WriteSolidPng("data/titlelogo.png", 64, 32, logo));
    ASSERT_TRUE(WriteSolidPng("data/titlelogo_b.png", 64, 32, logo));
    ASSERT_TRUE(WritePng("data/noise.png", 320, 160, [&](int x, int y) {
        return x % 160 < 40 && y % 80 >= 40 ? Rgba{255, 0, 255, 255} : noise;
    }));
    // Points of the picture: clear of both logos under opaque noise; inside the zoomed
    // logo under the see-through corner; the logo in place.
    struct Seen {
        Rgba open, zoomed, placed;
        int explosions;   // boss explosion sounds started so far
    };
    std::vector<Seen> frames;
    script_.OnFrame([&] {
        frames.push_back({ReadPixel(gGameScreen, 100, 20), ReadPixel(gGameScreen, 330, 150),
                          ReadPixel(gGameScreen, 384, 96), CountOf(21)});
    });
    script_.Wait(40).Close(0);
    script_.Install(clock_);
    RunTitleOnAPicture(true);

    size_t first = 0;
    while (first < frames.size() && frames[first].open != noise) ++first;
    ASSERT_GT(first, 0u);
    ASSERT_LT(first + 1, frames.size()) << "the flash never started";
    EXPECT_EQ(frames[first - 1].open, (Rgba{0, 0, 0, 255})) << "before it only the zooming logo is drawn";
    EXPECT_EQ(frames[first].zoomed, logo) << "the zoomed logo is drawn under the first flash";
    EXPECT_EQ(frames[first].placed, logo);
    EXPECT_EQ(frames[first + 1].zoomed, back) << "after that frame only the logo in place is drawn";
    // The flash starts to fade in the next frame, which sounds the explosion, once.
    EXPECT_EQ(frames[first].explosions, 0);
    EXPECT_EQ(frames[first + 1].explosions, 1);
    EXPECT_EQ(frames.back().explosions, 1);
}

// The flash's three copies of the logo stand off its place by offsets drawn from the C
// library's rule seeded with 1 as the title starts (41, 18467, 6334, 26500, 19169,
// 15724): at flash 255, b = 15 and each offset is r % 31 - 15, y first. A 2x2 copy is
// centred on its point, so it covers the pixels up and left of it.
TEST_F(Title, TheFlashCopiesOfTheLogoJitterByTheSeededSequence)
{
    ASSERT_TRUE(WriteSolidPng("data/titlelogo_b.png", 2, 2, Rgba{255, 255, 255, 255}));
    std::vector<std::pair<int, int>> firstLit;
    script_.OnFrame([&] {
        if (!firstLit.empty()) return;
        for (int y = 60; y < 132; ++y)
            for (int x = 350; x < 420; ++x)
                if (ReadPixel(gGameScreen, x, y)[0] > 40) firstLit.emplace_back(x, y);
    });
    script_.Wait(30).Close(0);
    script_.Install(clock_);
    RunTitleOnAPicture(false);
    std::vector<std::pair<int, int>> expected;
    for (const auto& [ry, rx] : {std::pair{41, 18467}, std::pair{6334, 26500}, std::pair{19169, 15724}}) {
        const int cx = 384 + rx % 31 - 15, cy = 96 + ry % 31 - 15;
        for (int y = cy - 1; y <= cy; ++y)
            for (int x = cx - 1; x <= cx; ++x) expected.emplace_back(x, y);
    }
    std::sort(firstLit.begin(), firstLit.end(), [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    EXPECT_EQ(firstLit, expected);
}

// After the logo the menu waits for the intro: 20 frames of zoom once the logo screen's
// last fade is gone, the flash falling 2 a frame from 255, the dim rising 8 a frame to
// 192 once the flash is below 244. The first frame the main screen takes a key is the
// one in which the dim arrives: DOWN held from the start first clicks in frame 49.
TEST_F(Title, TheMenuTakesKeysOnceTheIntroHasDimmedThePicture)
{
    // By the menu's own frame count: a first frame that ran late has no wait of its own.
    int first = -1;
    script_.OnFrame([&] {
        if (first < 0 && CountOf(SE_CURSOR) > 0) first = gStageFrame;
    });
    script_.Press(DOWN, 0).Wait(60).Release(DOWN).Close(0);
    script_.Install(clock_);
    gFadeLevel = 8;   // the logo screen has just faded out
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_EQ(first, 49);
}

// Once the dim has arrived (frame 49, above) the full-screen layer fades in over the
// title picture, 8 a frame, and stands opaque from the 32nd step on.
TEST_F(Title, TheLayerOverTheTitleFadesInOnceTheDimHasArrived)
{
    const Rgba back{0, 0, 240, 255}, layer{240, 120, 0, 255};
    ASSERT_TRUE(WriteSolidPng("data/titleback.png", 768, 432, back));
    ASSERT_TRUE(WriteSolidPng("data/ast.png", 768, 432, layer));
    // By the menu's own frame count: a first frame that ran late has no wait of its own.
    std::map<int, Rgba> seen;
    script_.OnFrame([&] { seen[gStageFrame] = ReadPixel(gGameScreen, 700, 420); });
    script_.Wait(85).Close(0);
    script_.Install(clock_);
    RunTitleOnAPicture(false);
    for (const int frame : {48, 49, 64, 79, 80, 81}) {
        ASSERT_EQ(seen.count(frame), 1u) << "frame " << frame;
        const int alpha = std::min(8 * std::max(frame - 48, 0), 255);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[frame][c], (layer[c] * alpha + back[c] * (255 - alpha)) / 255, 3)
                << "frame " << frame << " channel " << c;
    }
}

// Every screen but the main one lies under a black cover at half the dim, 96 once the
// intro is over: over the title picture on the difficulty screen, over the config
// backdrop on the config screens; the main screen has none.
TEST_F(Title, ScreensBeyondTheMainOneLieUnderHalfTheDim)
{
    ASSERT_TRUE(WriteSolidPng("data/titleback.png", 768, 432, Rgba{255, 255, 255, 255}));
    ASSERT_TRUE(WriteSolidPng("data/demo/demoback1.png", 768, 432, Rgba{0, 255, 255, 255}));
    const int covered = 255 * (255 - 96) / 255;
    const struct {
        const char* name;
        int downs;
        bool enter;
        Rgba seen;
    } cases[] = {{"main", 0, false, {255, 255, 255, 255}},
                 {"difficulty", 0, true, {uint8_t(covered), uint8_t(covered), uint8_t(covered), 255}},
                 {"config", 3, true, {0, uint8_t(covered), uint8_t(covered), 255}}};
    gGameScreen = CreateOffscreenImage(768, 432, 0);
    SelectDrawTarget(gGameScreen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rgba seen{};
        MenuScript script;
        script.Taps(DOWN, c.downs);
        if (c.enter) script.Tap(OK);
        script.Wait(4).Do([&] { seen = ReadPixel(gGameScreen, 700, 420); }).Press(ESCAPE, 0);
        script.Install(clock_);
        gFadeLevel = 0;   // no intro: the dim is full at once
        EXPECT_FALSE(RunTitleMenu());
        EXPECT_TRUE(script.Done());
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(seen[ch], c.seen[ch], 3) << "channel " << ch;
        SendKey(ESCAPE, false);
        PumpMessages();
    }
    ReleaseImage(gGameScreen);
    gGameScreen = 0;
}

// The main screen's rows stand at x 96, their bars 54 to the left of it, also once a
// config screen (whose rows stand at x 32) has been left; there, unlike on the key
// config screen, the bound keys move the cursor.
TEST_F(Title, TheMainRowsStandAtNinetySixAndFollowTheBoundKeysAfterTheConfigScreens)
{
    const Rgba white{255, 255, 255, 255}, bar{0, 255, 0, 255}, selectedBar{255, 0, 0, 255};
    ASSERT_TRUE(WriteSolidPng("data/titleback.png", 768, 432, white));
    ASSERT_TRUE(WriteSolidPng("data/menu_bg.png", 80, 8, bar));
    ASSERT_TRUE(WriteSolidPng("data/menu_bg_.png", 80, 8, selectedBar));
    gGameScreen = CreateOffscreenImage(768, 432, 0);
    SelectDrawTarget(gGameScreen);
    // Row 0 (NEW GAME, selected at first and again on coming back) has its bar from y 237;
    // S, the bound down, then selects the row below.
    std::vector<std::array<Rgba, 4>> seen;
    auto look = [&] {
        seen.push_back({ReadPixel(gGameScreen, 41, 240), ReadPixel(gGameScreen, 42, 240),
                        ReadPixel(gGameScreen, 121, 240), ReadPixel(gGameScreen, 122, 240)});
    };
    script_.Wait(4).Do(look)
        .Taps(DOWN, 3).Tap(OK)     // CONFIG
        .Tap(UP).Tap(OK)           // its RETURN
        .Tap(SDL_SCANCODE_S).Wait(4).Do(look).Press(ESCAPE, 0);
    script_.Install(clock_);
    gFadeLevel = 0;
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_TRUE(script_.Done());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::array<Rgba, 4>{white, selectedBar, selectedBar, white})) << "before the config screen";
    EXPECT_EQ(seen[1], (std::array<Rgba, 4>{white, bar, bar, white})) << "after the config screen";
    ReleaseImage(gGameScreen);
    gGameScreen = 0;
}

// The keys that can be bound, in the order they are polled: of two keys held at once the
// earlier one is taken, and no other key is ever taken.
TEST_F(Title, ConfigKeysArePolledInTheirListsOrderAndNoOtherKeyIsTaken)
{
    const std::vector<int> bindable = {
        14, 15, 28, 42, 54, 29, 157, 57,  201, 209, 207, 199, 210, 211, 12, 125, 144, 52, 53, 70, 39,
        146, 26, 27, 145, 43, 51, 183, 197, 82, 79, 80, 81, 75, 76, 77, 71, 72, 73, 55, 78, 74, 83,
        181, 156, 30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22,
        47, 17, 45, 21, 44, 11, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_EQ(bindable.size(), 81u);
    std::map<int, SDL_Scancode> keyOf;
    for (int sdl = 1; sdl < SDL_NUM_SCANCODES; ++sdl) {
        const int code = KitScanCodeFromSdl(sdl);
        if (code != 0 && keyOf.count(code) == 0) keyOf[code] = static_cast<SDL_Scancode>(sdl);
    }
    auto hold = [](std::initializer_list<SDL_Scancode> keys, bool down) {
        for (SDL_Scancode k : keys) SendKey(k, down);
        PumpMessages();
    };
    std::vector<int> reachable;
    for (int code : bindable)
        if (keyOf.count(code) != 0) reachable.push_back(code);
    ASSERT_GT(reachable.size(), 70u);
    for (size_t i = 0; i + 1 < reachable.size(); ++i) {
        const SDL_Scancode first = keyOf[reachable[i]], second = keyOf[reachable[i + 1]];
        hold({second, first}, true);
        EXPECT_EQ(PollConfigKey(), reachable[i]) << "held with " << reachable[i + 1];
        hold({second, first}, false);
    }
    for (const auto& [code, sdl] : keyOf) {
        if (std::find(bindable.begin(), bindable.end(), code) != bindable.end()) continue;
        hold({sdl}, true);
        EXPECT_EQ(PollConfigKey(), 0) << SDL_GetScancodeName(sdl);
        hold({sdl}, false);
    }
}

}  // namespace
