#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <vector>

#include "kit/kit.h"
#include "shell/frame_end.h"
#include "core/input.h"
#include "core/run_state.h"
#include "shell/logo_screen.h"
#include "shell/option_files.h"
#include "shell/screenshots.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class ScreenShotTest : public GameStateTest {
protected:
    void SetUp() override
    {
        gGameScreen = CreateOffscreenImage(GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0);
        gShotScreen = CreateOffscreenImage(GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0);
        ASSERT_GT(gGameScreen, 0);
        SelectDrawTarget(gGameScreen);
        DrawRectangle(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, PackColor(0, 0, 0), 1);
        DrawRectangle(10, 20, 30, 40, PackColor(255, 0, 0), 1);
        gScreenShotsOff = 0;
        for (uint32_t& f : gButtonFrames) f = 0;
    }
    void TearDown() override
    {
        ReleaseImage(gGameScreen);
        ReleaseImage(gShotScreen);
        gGameScreen = gShotScreen = 0;
        gScreenShotNumber = 0;
        for (uint32_t& f : gButtonFrames) f = 0;
    }
    TempFolder folder_{true};
    KitSession kit_;
};

TEST_F(ScreenShotTest, SavesTheGamePictureUnderTheNextNumber)
{
    gScreenShotNumber = 7;
    gButtonFrames[gPadScreenShot] = 1;
    TakeScreenShot();
    EXPECT_EQ(gScreenShotNumber, 8);
    ASSERT_TRUE(fs::exists("ScreenShots/SS0007.png"));

    SDL_Surface* picture = IMG_Load("ScreenShots/SS0007.png");
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 768);
    EXPECT_EQ(picture->h, 432);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    auto pixel = [&](int x, int y) { return static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4; };
    EXPECT_EQ(pixel(15, 25)[0], 255);
    EXPECT_EQ(pixel(5, 5)[0], 0);
    // The picture lands on the file's own pixels: the red box keeps its exact edges.
    EXPECT_EQ(pixel(10, 20)[0], 255);
    EXPECT_EQ(pixel(29, 39)[0], 255);
    EXPECT_EQ(pixel(9, 20)[0], 0);
    EXPECT_EQ(pixel(30, 39)[0], 0);
    EXPECT_EQ(pixel(10, 19)[0], 0);
    EXPECT_EQ(pixel(29, 40)[0], 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(picture);

    gScreenShotNumber = 12345;
    TakeScreenShot();
    EXPECT_TRUE(fs::exists("ScreenShots/SS12345.png"));
    EXPECT_EQ(gScreenShotNumber, 12346);
}

// Only the frame in which SCREEN SHOT went down takes a picture, and neither a binding
// screen nor a negative counter takes any.
TEST_F(ScreenShotTest, TakesNothingUnlessJustPressedAndAllowed)
{
    struct Case {
        uint32_t frames;
        uint8_t off;
        int32_t number;
    };
    for (const Case& c : {Case{0, 0, 3}, Case{2, 0, 3}, Case{60, 0, 3}, Case{1, 1, 3}, Case{1, 0, -1}}) {
        gButtonFrames[gPadScreenShot] = c.frames;
        gScreenShotsOff = c.off;
        gScreenShotNumber = c.number;
        TakeScreenShot();
        EXPECT_EQ(gScreenShotNumber, c.number);
    }
    EXPECT_FALSE(fs::exists("ScreenShots") && !fs::is_empty("ScreenShots"));
}

// After a crash the counter may lag behind the files on disk: pictures already taken
// are kept, and the new one goes to the first free number, however many are taken.
TEST_F(ScreenShotTest, StepsOverPicturesAlreadyTaken)
{
    struct Case {
        std::vector<int> taken;
        int32_t from;
        const char* saved;
        int32_t next;
    };
    const Case cases[] = {
        {{0, 1}, 0, "ScreenShots/SS0002.png", 3},
        {{0}, 0, "ScreenShots/SS0001.png", 2},
        {{4, 5, 6}, 4, "ScreenShots/SS0007.png", 8},
        {{1}, 0, "ScreenShots/SS0000.png", 1},   // a later picture is no reason to move
        // The last number is kept for every later picture rather than running over into
        // the negatives, which would turn screenshots off.
        {{}, INT32_MAX, "ScreenShots/SS2147483647.png", INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        TempFolder folder(true);
        fs::create_directories("ScreenShots");
        for (int n : c.taken) {
            char name[64];
            std::snprintf(name, sizeof name, "ScreenShots/SS%04d.png", n);
            std::ofstream(name) << "older picture";
        }
        gScreenShotNumber = c.from;
        gButtonFrames[gPadScreenShot] = 1;
        TakeScreenShot();
        EXPECT_EQ(gScreenShotNumber, c.next);
        ASSERT_TRUE(fs::exists(c.saved));
        EXPECT_GT(fs::file_size(c.saved), 13u) << "no picture written there";
        for (int n : c.taken) {
            char name[64];
            std::snprintf(name, sizeof name, "ScreenShots/SS%04d.png", n);
            EXPECT_EQ(fs::file_size(name), 13u) << name;
        }
    }
}

// The logo is the first screen the program shows, before the title menu has ever cleared
// the lock its binding screens put on screenshots: SCREEN SHOT takes a picture there too.
using ScreenShotAtStart = GameStateTest;

TEST_F(ScreenShotAtStart, TheFirstLogoTakesAPicture)
{
    TempFolder folder(true);
    KitSession kit;
    gFastForwardPhase = 0;
    gSoftRestart = 0;
    gFrameMillis = 17;
    gLastFrameMillis = 1000;
    gScreenShotNumber = 0;
    SetDefaultKeyBindings();
    SetDefaultPadBindings();
    for (uint32_t& f : gKeyFrames) f = 0;
    for (uint32_t& f : gButtonFrames) f = 0;
    gGameScreen = CreateOffscreenImage(GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0);
    gShotScreen = CreateOffscreenImage(GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0);
    SelectDrawTarget(KIT_BACK_BUFFER);
    ScriptedClock clock(1000);
    clock.Install([](int sleepIndex, int) {
        if (sleepIndex == 40 || sleepIndex == 41) {
            SendKey(SDL_SCANCODE_P, sleepIndex == 40);   // P: SCREEN SHOT by default
            PumpMessages();
        }
    });
    EXPECT_TRUE(RunLogoScreen());
    EXPECT_TRUE(fs::exists("ScreenShots/SS0000.png"));
    EXPECT_EQ(gScreenShotNumber, 1);
    ReleaseImage(gGameScreen);
    ReleaseImage(gShotScreen);
    gGameScreen = gShotScreen = 0;
}

}  // namespace
