#include <gtest/gtest.h>

#include "shell/frame_end.h"
#include "core/input.h"
#include "shell/logo_screen.h"
#include "core/run_state.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"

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

}  // namespace
