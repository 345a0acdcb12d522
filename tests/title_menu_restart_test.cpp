// The title's settings that restart the program softly, run through the whole program:
// the logo, the title, the restart with its option files, and the title again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/run_state.h"
#include "shell/title_menu.h"
#include "shell/win_main.h"
#include "tests/menu_fixture.h"

namespace {

using TitleRestart = MenuFixture;

constexpr SDL_Scancode UP = SDL_SCANCODE_UP;
constexpr SDL_Scancode DOWN = SDL_SCANCODE_DOWN;
constexpr SDL_Scancode RIGHT = SDL_SCANCODE_RIGHT;
constexpr SDL_Scancode OK = SDL_SCANCODE_RETURN;

// The logo skipped, and the title's intro over so that its menu takes input.
void ReachTitleMenu(MenuScript& script)
{
    script.Tap(OK, 5).WaitUntil([] { return TitleScreenShownForTesting() == TITLE_MAIN; }).Wait(120);
}

TEST_F(TitleRestart, DisplayChangeWritesTheOptionsAndReopensTheDisplayScreen)
{
    int screenAfterRestart = -1;
    std::string screenFile;
    ReachTitleMenu(script_);
    script_.Taps(DOWN, 3).Tap(OK).Taps(DOWN, 3).Tap(OK)   // CONFIG, DISPLAY
        .Tap(DOWN).Tap(RIGHT)                              // RESOLUTION 1024*768 -> 1280*800
        .Do([&] {
            screenAfterRestart = TitleScreenShownForTesting();
            screenFile = FileBytes(Path("Option/screen.dat").string());
        }, 5)
        .Tap(RIGHT)                                        // still on RESOLUTION: -> 1280*720
        .Close(10);
    script_.Install(clock_);
    EXPECT_EQ(WinMain(), 0);
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(screenAfterRestart, TITLE_DISPLAY);
    EXPECT_EQ(screenFile, "20\r\n");
    EXPECT_EQ(FileBytes(Path("Option/screen.dat").string()), "30\r\n");
    EXPECT_EQ(gScreenSize, 3);
    EXPECT_EQ(gWindowed, 0);
}

TEST_F(TitleRestart, DataResetDeletesTheFilesAndReopensTheConfigScreen)
{
    Put("Option/volumese.dat", "80\r\n");
    Put("Option/start2.dat", "5\r\n");
    Put("Option/score1.dat", "123400\r\n");
    Put("Option/sav/save01.dat", "junk");
    Put("replay/NORMAL-000000100pts.rpy", "\x01");
    Put("replay/kept.rpy/inside.rpy", "\x01");
    Put("ScreenShots/SS0001.png", "png");
    int screenAfterRestart = -1;
    ReachTitleMenu(script_);
    script_.Taps(DOWN, 3).Tap(OK).Taps(DOWN, 4).Tap(OK)   // CONFIG, DATA RESET
        .Tap(OK)                                           // YES
        .Do([&] { screenAfterRestart = TitleScreenShownForTesting(); }, 5)
        .Close(5);
    script_.Install(clock_);
    EXPECT_EQ(WinMain(), 0);
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(screenAfterRestart, TITLE_CONFIG);
    EXPECT_TRUE(std::filesystem::is_empty(Path("Option/sav")));
    EXPECT_TRUE(std::filesystem::is_empty(Path("ScreenShots")));
    EXPECT_FALSE(FileExists(Path("replay/NORMAL-000000100pts.rpy").string()));
    EXPECT_TRUE(FileExists(Path("replay/kept.rpy/inside.rpy").string())) << "sub-folders stay";
    for (int d = 0; d < 5; ++d)
        EXPECT_EQ(FileBytes(Path("Option/start" + std::to_string(d) + ".dat").string()), "1\r\n") << d;
    EXPECT_EQ(FileBytes(Path("Option/score1.dat").string()), "0\r\n");
    EXPECT_EQ(FileBytes(Path("Option/savess.dat").string()), "1\r\n");
    EXPECT_EQ(FileBytes(Path("Option/volumese.dat").string()), "50\r\n");
    EXPECT_EQ(gSeVolume, 50);
    EXPECT_EQ(gMusicVolume, 50);
}

// What the title started once it has handed over to the run: the run is not played.
struct StartedRun {
    uint16_t difficulty = 0xFFFF;
    uint16_t stage = 0;
};

void CloseWhenARunStarts(MenuScript& script, StartedRun& run)
{
    script.WaitUntil([] { return TitleScreenShownForTesting() == -1; })
        .Do([&run] {
            run.difficulty = gDifficulty;
            run.stage = gStage;
        })
        .Close(1);
}

// ULTRA chosen last (through practice, so no run starts), then DATA RESET locks it again:
// after the restart NEW GAME opens on NORMAL, and Enter starts a NORMAL run.
TEST_F(TitleRestart, DataResetPutsTheDifficultyCursorBackOnNormal)
{
    Put("Option/rank3.dat", "1000000\r\n");   // INSANE's stage 7 ranked: ULTRA offered
    StartedRun run;
    ReachTitleMenu(script_);
    script_.Taps(DOWN, 4).Tap(OK)                          // PRACTICE
        .Taps(DOWN, 3).Tap(OK)                             // ULTRA
        .Tap(DOWN).Tap(OK)                                 // RETURN to the difficulty
        .Tap(DOWN).Tap(OK)                                 // from ULTRA down to RETURN
        .Taps(DOWN, 3).Tap(OK).Taps(DOWN, 4).Tap(OK)       // CONFIG, DATA RESET
        .Tap(OK)                                           // YES: restart at CONFIG
        .WaitUntil([] { return TitleScreenShownForTesting() == TITLE_CONFIG; })
        .Tap(UP).Tap(OK)                                   // RETURN to the main screen
        .Tap(OK).Tap(OK);                                  // NEW GAME, the row the cursor is on
    CloseWhenARunStarts(script_, run);
    EXPECT_EQ(RunProgramUndrawn(6000), 0);
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(gBestRanks[DIFF_INSANE], 0) << "ULTRA is locked again";
    EXPECT_EQ(run.difficulty, DIFF_NORMAL);
    EXPECT_EQ(run.stage, 1);
}

// Practice stage 3 chosen on the way into the display settings; after the restart a
// display change causes, practice offers stage 1 first again.
TEST_F(TitleRestart, DisplayRestartPutsThePracticeStageBackOnStageOne)
{
    Put("Option/start1.dat", "5\r\n");   // NORMAL has reached stage 5
    StartedRun run;
    ReachTitleMenu(script_);
    script_.Taps(DOWN, 4).Tap(OK).Tap(OK)                  // PRACTICE, NORMAL
        .Tap(RIGHT).Tap(RIGHT)                             // stage 3
        .Tap(DOWN).Tap(OK).Taps(DOWN, 3).Tap(OK)           // RETURN, RETURN (ULTRA hidden)
        .Taps(DOWN, 3).Tap(OK).Taps(DOWN, 3).Tap(OK)       // CONFIG, DISPLAY
        .Tap(DOWN).Tap(RIGHT)                              // RESOLUTION: restart
        .WaitUntil([] { return TitleScreenShownForTesting() == TITLE_DISPLAY; })
        .Tap(DOWN).Tap(OK).Tap(UP).Tap(OK)                 // RETURN, RETURN
        .Taps(DOWN, 4).Tap(OK).Tap(OK).Tap(OK);            // PRACTICE, NORMAL, the stage shown
    CloseWhenARunStarts(script_, run);
    EXPECT_EQ(RunProgramUndrawn(6000), 0);
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(run.difficulty, DIFF_NORMAL);
    EXPECT_EQ(run.stage, 1);
}

}  // namespace
