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

}  // namespace
