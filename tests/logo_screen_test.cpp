#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/frame_end.h"
#include "core/input.h"
#include "shell/logo_screen.h"
#include "core/run_state.h"
#include "kit/kit_internal.h"
#include "tests/glyph_picture.h"
#include "tests/image_fixture.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/temp_folder.h"

namespace {

struct LogoCase {
    const char* name;
    SDL_Scancode key;
    int pressBeforeFrame;   // -1: never pressed
    int frames;
};

void PrintTo(const LogoCase& c, std::ostream* os) { *os << c.name; }

class LogoScreenTest : public GameStateTest, public testing::WithParamInterface<LogoCase> {
protected:
    void SetUp() override
    {
        gFastForwardPhase = 0;
        gSoftRestart = 0;
        gFrameMillis = 17;
        // The logo also follows a game or a demo, which leaves the frame counter where its
        // last stage ended; the screen counts its own frames from nothing all the same.
        gStageFrame = 5321;
        for (uint32_t& f : gKeyFrames) f = 0;
        for (uint32_t& f : gButtonFrames) f = 0;
    }
    KitSession kit_;
};

// Each frame ends with one paced wait, so the sleeps count the frames shown; a key
// pressed during a frame's wait is read by the next frame.
TEST_P(LogoScreenTest, LastsItsFramesUnlessSkipped)
{
    const LogoCase& c = GetParam();
    gLastFrameMillis = 1000;
    ScriptedClock clock(1000);
    clock.Install([&](int sleepIndex, int) {
        if (sleepIndex + 1 == c.pressBeforeFrame) {
            SendKey(c.key, true);
            PumpMessages();
        }
    });
    if (c.pressBeforeFrame == 0) {
        SendKey(c.key, true);
        PumpMessages();
    }
    EXPECT_TRUE(RunLogoScreen());
    EXPECT_EQ(clock.Sleeps(), c.frames);
    EXPECT_EQ(gFadeLevel, 255);
    SendKey(c.key, false);
    PumpMessages();
}

INSTANTIATE_TEST_SUITE_P(
    Skips, LogoScreenTest,
    testing::Values(LogoCase{"NoInput", SDL_SCANCODE_ESCAPE, -1, 160},
                    LogoCase{"EscapeAtOnce", SDL_SCANCODE_ESCAPE, 0, 32},
                    LogoCase{"EscapeInFadeIn", SDL_SCANCODE_ESCAPE, 10, 42},
                    LogoCase{"ReturnInHold", SDL_SCANCODE_RETURN, 100, 132},
                    LogoCase{"ShotKeyInHold", SDL_SCANCODE_Z, 60, 92},
                    LogoCase{"WarpKeyInHold", SDL_SCANCODE_X, 127, 159},
                    LogoCase{"EscapeInFadeOutIgnored", SDL_SCANCODE_ESCAPE, 140, 160},
                    LogoCase{"OtherKeyIgnored", SDL_SCANCODE_Q, 10, 160}),
    [](const testing::TestParamInfo<LogoCase>& info) { return std::string(info.param.name); });

using LogoScreenClose = GameStateTest;

TEST_F(LogoScreenClose, ClosingTheWindowEndsTheLogoWithFalse)
{
    KitSession kit;
    gFastForwardPhase = 0;
    gSoftRestart = 0;
    gLastFrameMillis = 1000;
    ScriptedClock clock(1000);
    clock.Install([](int sleepIndex, int) {
        if (sleepIndex == 5) KitRequestClose();
    });
    EXPECT_FALSE(RunLogoScreen());
    EXPECT_EQ(clock.Sleeps(), 7);
}

// The logo as the screen draws it, read back from the frames: a 200x100 logo of four
// coloured quarters must stand centred on the picture, (284, 166) to (483, 265), under a
// black cover that fades it in over the first 32 frames and out after frame 128.
TEST_F(LogoScreenClose, TheLogoStandsCentredUnderItsFadingCover)
{
    TempFolder folder(true);
    KitSession kit;
    gFastForwardPhase = 0;
    gSoftRestart = 0;
    gFrameMillis = 17;
    gLastFrameMillis = 1000;
    const Rgba topLeft{200, 40, 40, 255}, topRight{40, 200, 40, 255}, bottomLeft{40, 40, 200, 255},
        bottomRight{200, 200, 40, 255};
    ASSERT_TRUE(WritePng("data/demo/logo.png", 200, 100, [&](int x, int y) {
        return y < 50 ? (x < 100 ? topLeft : topRight) : (x < 100 ? bottomLeft : bottomRight);
    }));
    gGameScreen = CreateOffscreenImage(768, 432, 0);
    SelectDrawTarget(gGameScreen);
    ClearTarget();
    Picture fadingIn, held, fadingOut;
    ScriptedClock clock(1000);
    clock.Install([&](int sleepIndex, int) {
        // The wait of frame t comes after its picture was drawn and before it is cleared.
        if (sleepIndex == 16) fadingIn = Picture(gGameScreen);
        if (sleepIndex == 64) held = Picture(gGameScreen);
        if (sleepIndex == 144) fadingOut = Picture(gGameScreen);
    });
    const size_t imagesBefore = kit::TheKit().images.size();
    EXPECT_TRUE(RunLogoScreen());
    EXPECT_EQ(kit::TheKit().images.size(), imagesBefore) << "the logo is let go of with the screen";
    ASSERT_TRUE(fadingIn.Taken() && held.Taken() && fadingOut.Taken());
    const struct {
        int x, y;
        Rgba colour;   // fully shown
    } points[] = {
        {284, 166, topLeft},   {383, 215, topLeft},     {384, 166, topRight},     {483, 215, topRight},
        {284, 216, bottomLeft}, {383, 265, bottomLeft}, {384, 216, bottomRight}, {483, 265, bottomRight},
        {283, 166, {0, 0, 0, 255}}, {284, 165, {0, 0, 0, 255}}, {484, 265, {0, 0, 0, 255}},
        {483, 266, {0, 0, 0, 255}},
    };
    const struct {
        const char* name;
        const Picture* shot;
        int cover;   // the black cover's opacity
    } frames[] = {{"frame 16", &fadingIn, 128}, {"frame 64", &held, 0}, {"frame 144", &fadingOut, 128}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.name);
        for (const auto& p : points) {
            const Rgba got = f.shot->At(p.x, p.y);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], p.colour[c] * (255 - f.cover) / 255, 3) << "(" << p.x << ", " << p.y << ") channel " << c;
        }
    }
    ReleaseImage(gGameScreen);
    gGameScreen = 0;
}

}  // namespace
