/*
 * Runs the real WinMain headless under a scripted clock whose callback fires at each sleep and
 * serves as a frame hook. One test reads the window caption at the tenth sleep and requests a
 * close at the 200th, then checks what start-up loaded and shut-down left behind, including the
 * option files. The other writes a screen option per case and probes the back buffer's edge pixels
 * at the second sleep. After WinMain returns, each run clears the kit's clock and sleep hooks.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <string>

#include "kit/kit.h"
#include "shell/frame_end.h"
#include "core/run_state.h"
#include "shell/pause_menu_texts.h"
#include "shell/win_main.h"
#include "store/steam_api.h"
#include "tests/file_fixtures.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/temp_folder.h"

namespace {

// Scans window IDs 1 to 63 for the first live window instead of holding a handle. It returns a
// marker string when none exists, so the caption check fails with a readable value.
std::string KitWindowCaption()
{
    for (Uint32 id = 1; id < 64; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) return SDL_GetWindowTitle(window);
    }
    return "(no window)";
}

using WinMainTest = GameStateTest;

// The whole program headless: start-up, the logo, the stand-in title, and a window close
// that goes through the normal shut-down.
TEST_F(WinMainTest, RunsUntilTheWindowClosesThenShutsDownNormally)
{
    TempFolder folder(true);
    StoreSetFolder((folder.path() / "store").string());
    for (const char* name : {"data/txt/PauseMenu1_en.txt", "data/txt/PauseMenu1.txt"}) {
        PutFile(name, "Back to the game.\r\n");
    }
    // Emptied beforehand, so the later check shows that start-up loaded the text rather than it
    // being left over from an earlier test.
    gPauseTexts[0][0] = '\0';
    gRunning = 1;
    std::string caption;
    int framesWhenClosed = 0;
    ScriptedClock clock(1000);
    // Sleep 10 reads the caption once the window exists. Sleep 200 requests a close, so WinMain
    // leaves through its normal shut-down and returns 0.
    clock.Install([&](int sleepIndex, int) {
        if (sleepIndex == 10) caption = KitWindowCaption();
        if (sleepIndex == 200) {
            framesWhenClosed = sleepIndex;
            KitRequestClose();
        }
    });
    EXPECT_EQ(WinMain(), 0);
    KitSetClockForTesting(nullptr);
    KitSetSleepForTesting(nullptr);

    EXPECT_EQ(caption, "TALVORIN");
    EXPECT_EQ(framesWhenClosed, 200);
    EXPECT_EQ(gRunning, 0);
    EXPECT_EQ(gGameScreen, 0);
    EXPECT_EQ(gShotScreen, 0);
    EXPECT_STREQ(gPauseTexts[0], "Back to the game.") << "the pause texts are loaded at start-up";
    EXPECT_STREQ(gDifficultyLabels[0], "  EASY");
    EXPECT_STREQ(gDifficultyNames[4], "ULTRA");
    EXPECT_STREQ(gDifficultyNames[5], "");
    for (const char* name : {"volumese", "volumemusic", "screen", "confKey0", "confKey8", "confPad3",
                             "savess", "start0", "start4"}) {
        EXPECT_TRUE(std::filesystem::exists(folder.path() / "Option" / (std::string(name) + ".dat"))) << name;
    }
}

// The back buffer the program draws into, by the screen option read at start-up (its
// size times ten, plus the window flag).
TEST_F(WinMainTest, TheScreenOptionChoosesTheBackBufferSize)
{
    struct Case {
        const char* option;
        int width, height;
    };
    // Each option is the size times ten plus the window flag: "0" and "1" are size 0 either way,
    // both 640x480, while "21" is size 2 with the flag set, 1280x800.
    const Case cases[] = {
        {"0", 640, 480}, {"1", 640, 480}, {"10", 1024, 768}, {"21", 1280, 800}, {"30", 1280, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        TempFolder folder(true);
        StoreSetFolder((folder.path() / "store").string());
        PutFile("Option/screen.dat", std::string(c.option) + "\r\n");
        gRunning = 1;
        bool lastPixelIn = false, rightOfItOut = false, belowItOut = false;
        ScriptedClock clock(1000);
        clock.Install([&](int sleepIndex, int) {
            if (sleepIndex != 2) return;
            uint8_t rgba[4];
            // KitReadPixel returns 0 for a point inside the buffer. The bottom-right pixel must
            // read, and the points one past it to the right and below must fail, which pins the
            // exact width and height.
            lastPixelIn = KitReadPixel(KIT_BACK_BUFFER, c.width - 1, c.height - 1, rgba) == 0;
            rightOfItOut = KitReadPixel(KIT_BACK_BUFFER, c.width, c.height - 1, rgba) != 0;
            belowItOut = KitReadPixel(KIT_BACK_BUFFER, c.width - 1, c.height, rgba) != 0;
            KitRequestClose();
        });
        EXPECT_EQ(WinMain(), 0);
        KitSetClockForTesting(nullptr);
        KitSetSleepForTesting(nullptr);
        StoreSetFolder("");
        EXPECT_TRUE(lastPixelIn);
        EXPECT_TRUE(rightOfItOut);
        EXPECT_TRUE(belowItOut);
    }
}

}  // namespace
